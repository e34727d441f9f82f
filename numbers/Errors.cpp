/*
 * Builds the French messages of the program's error types and turns a system error number into the
 * cause shown for a file that could not be read or written. FloatError takes its message from its
 * kind, InvalidValue assembles its text from the three parts it is given, and fileErrorCause names
 * the usual causes itself, leaving every other number to the system's own wording.
 */
#include "numbers/Errors.h"

#include <cerrno>
#include <system_error>

namespace frangeur {

namespace {
const char* floatMessage(FloatError::Kind kind) {
    switch (kind) {
    case FloatError::Kind::ZeroDivide:
        return "Division par zéro en virgule flottante";
    case FloatError::Kind::Invalid:
        return "Opération en virgule flottante incorrecte";
    case FloatError::Kind::Overflow:
        return "Débordement en virgule flottante";
    }
    // Reached only by a value outside the three enumerators, which then gets an empty message.
    return "";
}
} // namespace

FloatError::FloatError(Kind kind) : Error(floatMessage(kind)), kind_(kind) {}

// For example name "--cote", expected "un nombre" and given "abc" give "--cote attend un nombre,
// pas « abc »".
InvalidValue::InvalidValue(std::string_view name, std::string_view expected, std::string_view given)
    : Error(std::string(name) + " attend " + std::string(expected) + ", pas « " +
            std::string(given) + " »") {}

std::string fileErrorCause(int error, FileAccess access) {
    switch (error) {
    case ENOENT:
        // A file written need not exist: only its folder can be missing.
        return access == FileAccess::Reading ? "fichier absent" : "dossier absent";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EROFS:
        return "système de fichiers en lecture seule";
    case ENOSPC:
        return "disque plein";
    case EDQUOT:
        return "quota de disque dépassé";
    case EFBIG:
        return "taille de fichier maximale dépassée";
    case ENAMETOOLONG:
        return "nom trop long";
    case ELOOP:
        return "trop de liens symboliques";
    case EISDIR:
        return "c'est un dossier";
    case ENXIO:
    case ENODEV:
        // What opening a socket or a device without its driver says.
        return "ce n'est pas un fichier ordinaire";
    case EIO:
        return "erreur d'entrée-sortie";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts";
    case ENOMEM:
        return "mémoire insuffisante";
    default:
        // Any number not listed above gets the system category's own text for it.
        return std::system_category().message(error);
    }
}

} // namespace frangeur
