#pragma once
// What a project file takes from the main window and gives back to it: six
// option states, five field texts and the user's decimal separator. The
// window implements this over its controls; ProjectValues is a plain record.

#include <array>
#include <cstdint>
#include <string>

namespace frangeur {

// The six options a project keeps, each valued as its bit in the flags byte.
// The window maps them to its option controls.
enum class ProjectFlag : uint8_t {
    ExtentSmallestFringe = 0x01, // extent mode "Taille min lambda"
    ExtentWavelengths = 0x02,    // extent mode "Nb lambdas"
    ExtentRadius = 0x04,         // extent mode "Rayon (pix)"
    EmissionLimit = 0x08,        // "Limiter émission"
    InvertColours = 0x10,        // "Inverser couleurs"
    WhiteBackground = 0x20,      // "Fond blanc"
};

inline constexpr uint8_t mask(ProjectFlag flag) {
    return static_cast<uint8_t>(flag);
}

// The order in which a read applies the flags. Each call acts as a click, so
// with several extent modes in a file the last one applied (the lowest bit)
// is the one left checked.
inline constexpr std::array<ProjectFlag, 6> kFlagsReadOrder{
    ProjectFlag::WhiteBackground, ProjectFlag::InvertColours,     ProjectFlag::EmissionLimit,
    ProjectFlag::ExtentRadius,    ProjectFlag::ExtentWavelengths, ProjectFlag::ExtentSmallestFringe,
};

// The parameter fields a project keeps; the window maps them to its fields.
enum class ProjectField {
    HologramSide,   // "Taille holo (pix) :", a whole number
    ObjectSize,     // "Taille objet (%) :", a whole number
    ObjectDistance, // "Position Z (m) :"
    ObjectDepth,    // "Taille Z (m) :"
    Extent,         // "Etendue :"
};

class ProjectControls {
  public:
    virtual ~ProjectControls() = default;

    virtual bool checked(ProjectFlag flag) const = 0;
    // Sets one control with the effects of a click: checking an extent mode
    // unchecks the other two and runs the mode's rule.
    virtual void setChecked(ProjectFlag flag, bool on) = 0;

    virtual std::string text(ProjectField field) const = 0;
    // Replaces the text only, not the value a field gives back on Escape.
    virtual void setText(ProjectField field, const std::string& text) = 0;

    // The user's decimal separator, the one the field texts are written with.
    virtual char decimalSeparator() const = 0;
};

} // namespace frangeur
