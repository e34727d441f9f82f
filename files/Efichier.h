#pragma once
// The file error of the two readers: a damaged, short or unreadable file.

#include "numbers/Errors.h"

namespace frangeur {

inline constexpr const char* kEfichierMessage = "Il s'est produit une erreur fichier";

class Efichier : public Error {
  public:
    Efichier() : Error(kEfichierMessage) {}
};

} // namespace frangeur
