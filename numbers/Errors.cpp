#include "numbers/Errors.h"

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
    return "";
}
} // namespace

FloatError::FloatError(Kind kind) : Error(floatMessage(kind)), kind_(kind) {}

} // namespace frangeur
