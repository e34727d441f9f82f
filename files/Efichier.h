#pragma once
// The file error of the two readers: a damaged, short or unreadable file.
// The windows show the program's one message; the command line names the
// file and the cause.

#include "numbers/Errors.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace frangeur {

inline constexpr const char* kEfichierMessage = "Il s'est produit une erreur fichier";

class Efichier : public FileError {
  public:
    // The cause ("fichier tronqué"), when known; the name is added by whoever
    // opened the file.
    explicit Efichier(std::string cause = {})
        : FileError(kEfichierMessage,
                    cause.empty() ? kEfichierMessage : kEfichierMessage + (" : " + cause)),
          cause_(std::move(cause)) {}
    Efichier(const std::filesystem::path& name, std::string cause)
        : FileError(kEfichierMessage,
                    "Impossible de lire le fichier « " + name.string() + " » : " + cause),
          cause_(std::move(cause)) {}

    const std::string& cause() const noexcept { return cause_; }

  private:
    std::string cause_;
};

// The cause given for a file that is not a regular file, by its kind.
inline std::string notRegularCause(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "un dossier"
                       : S_ISFIFO(mode)                 ? "un tube nommé"
                       : S_ISSOCK(mode)                 ? "une socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "un périphérique"
                                                        : nullptr;
    return kind ? std::string("ce n'est pas un fichier ordinaire mais ") + kind
                : "ce n'est pas un fichier ordinaire";
}

} // namespace frangeur
