/*
 * Holds the project's controls in memory: one byte of flags, read and written through mask, and
 * five texts indexed by ProjectField. The constructor starts from the start-up values and sets the
 * extent flag through setChecked. That way the three extent modes behave like a radio group from
 * the start: checking any of them clears the others first, while unchecking touches only the one
 * flag.
 */
#include "files/ProjectValues.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "numbers/StartValues.h"

namespace frangeur {

namespace {
// The three flags of the extent radio group.
constexpr uint8_t kExtentModes = mask(ProjectFlag::ExtentSmallestFringe) |
                                 mask(ProjectFlag::ExtentWavelengths) |
                                 mask(ProjectFlag::ExtentRadius);

size_t indexOf(ProjectField field) {
    // texts_ is indexed by the enum's value, so the constructor's initialisers must follow
    // ProjectField's order.
    return static_cast<size_t>(field);
}

ProjectFlag extentFlag(start::ExtentMode mode) {
    switch (mode) {
    case start::ExtentMode::Radius:
        return ProjectFlag::ExtentRadius;
    case start::ExtentMode::Wavelengths:
        return ProjectFlag::ExtentWavelengths;
    case start::ExtentMode::SmallestFringe:
        // SmallestFringe breaks out of the switch and reaches the final return, as does any other
        // value.
        break;
    }
    return ProjectFlag::ExtentSmallestFringe;
}
} // namespace

ProjectValues::ProjectValues(char separator)
    : flags_(0), texts_{start::kHologramSide, start::kObjectSize, start::kObjectDistance,
                        start::startText(start::kObjectDepth, separator),
                        start::extentValue(start::kExtentMode)},
      separator_(separator) {
    // flags_ starts at 0, so only the flags set here are checked.
    setChecked(extentFlag(start::kExtentMode), true);
    setChecked(ProjectFlag::EmissionLimit, start::kEmissionLimit);
    setChecked(ProjectFlag::InvertColours, start::kInvertColours);
    setChecked(ProjectFlag::WhiteBackground, start::kWhiteBackground);
}

bool ProjectValues::checked(ProjectFlag flag) const {
    return (flags_ & mask(flag)) != 0;
}

void ProjectValues::setChecked(ProjectFlag flag, bool on) {
    if (!on) {
        flags_ &= static_cast<uint8_t>(~mask(flag));
        return;
    }
    // Checking Radius clears SmallestFringe and Wavelengths first; checking a flag outside the
    // group leaves the group alone.
    if ((mask(flag) & kExtentModes) != 0) flags_ &= static_cast<uint8_t>(~kExtentModes);
    flags_ |= mask(flag);
}

std::string ProjectValues::text(ProjectField field) const {
    return texts_[indexOf(field)];
}

void ProjectValues::setText(ProjectField field, const std::string& text) {
    texts_[indexOf(field)] = text;
}

void checkObjectSizeStorable(const ProjectValues& values) {
    const std::string objectSize = values.text(ProjectField::ObjectSize);
    // A text that is no whole number fails in StrToInt itself; 65535 passes, while 65536 and -1
    // throw.
    const int32_t percent = StrToInt(objectSize);
    if (percent < 0 || percent > 0xFFFF)
        throw Error("Impossible d'enregistrer dans un projet une taille d'objet hors de 0 à "
                    "65535 % (« " +
                    objectSize + " »)");
}

} // namespace frangeur
