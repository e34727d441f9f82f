#pragma once
// The end of a long piece of work (a run, an image being written, a file
// being read) that the user asked for: it leaves nothing behind, and nobody
// reports it as an error.

#include <exception>

namespace frangeur {

class RunStopped : public std::exception {
  public:
    const char* what() const noexcept override { return "Calcul interrompu"; }
};

} // namespace frangeur
