#pragma once
// The program's errors. Every failure a user can cause is one of these; the
// windows show its message in one box, the command-line renderer prints it.

#include <stdexcept>
#include <string>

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

// A size that the data model or the machine cannot hold.
class ResourceError : public Error {
  public:
    using Error::Error;
};

} // namespace frangeur
