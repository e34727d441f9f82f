#include "files/ProjectValues.h"

namespace frangeur {

namespace {
constexpr uint8_t kExtentModes = mask(ProjectFlag::ExtentSmallestFringe) |
                                 mask(ProjectFlag::ExtentWavelengths) |
                                 mask(ProjectFlag::ExtentRadius);

size_t indexOf(ProjectField field) {
    return static_cast<size_t>(field);
}
} // namespace

ProjectValues::ProjectValues(char separator)
    : flags_(mask(ProjectFlag::ExtentWavelengths) | mask(ProjectFlag::EmissionLimit)),
      texts_{"300", "60", "1", std::string("0") + separator + "5", "6"}, separator_(separator) {}

bool ProjectValues::checked(ProjectFlag flag) const {
    return (flags_ & mask(flag)) != 0;
}

void ProjectValues::setChecked(ProjectFlag flag, bool on) {
    if (!on) {
        flags_ &= static_cast<uint8_t>(~mask(flag));
        return;
    }
    if ((mask(flag) & kExtentModes) != 0) flags_ &= static_cast<uint8_t>(~kExtentModes);
    flags_ |= mask(flag);
}

std::string ProjectValues::text(ProjectField field) const {
    return texts_[indexOf(field)];
}

void ProjectValues::setText(ProjectField field, const std::string& text) {
    texts_[indexOf(field)] = text;
}

} // namespace frangeur
