#pragma once
// The program's errors. Every failure a user can cause is one of these; the
// windows show its message in one box, the command-line renderer prints it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace frangeur {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A field text that is not a number of the kind asked for.
class ConversionError : public Error {
  public:
    using Error::Error;
};

// A floating-point fault of a synthesis run, with the message of its kind.
class FloatError : public Error {
  public:
    enum class Kind { ZeroDivide, Invalid, Overflow };
    explicit FloatError(Kind kind);
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// A value given from outside (an option of the command-line renderer, an
// argument of a binding) that the program cannot take. Its message names the
// value as its giver does ("--cote", "cote") and says what it must be.
class InvalidValue : public Error {
  public:
    using Error::Error;
    // "<name> attend <expected>, pas « <given> »".
    InvalidValue(std::string_view name, std::string_view expected, std::string_view given);
};

// A size that the data model or the machine cannot hold.
class ResourceError : public Error {
  public:
    using Error::Error;
};

// A file that could not be read or written. what() is the message the
// windows show; detailed() names the file and says what went wrong, for the
// command-line renderers.
class FileError : public Error {
  public:
    FileError(const std::string& shown, std::string detailed)
        : Error(shown), detailed_(std::move(detailed)) {}
    const std::string& detailed() const noexcept { return detailed_; }

  private:
    std::string detailed_;
};

enum class FileAccess { Reading, Writing };

// What the system's error number says of a file being read or written: in
// French for the usual causes ("fichier absent", "permission refusée",
// "disque plein", "nom trop long" ...), else the system's own text.
std::string fileErrorCause(int error, FileAccess access);

} // namespace frangeur
