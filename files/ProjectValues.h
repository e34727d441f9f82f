#pragma once
// The project's controls as a plain record, for the command-line renderer and
// the tests: the start-up states and texts of the main window, and the one
// rule of the extent-mode radio group.

#include "files/ProjectControls.h"

#include <array>
#include <cstdint>
#include <string>

namespace frangeur {

class ProjectValues : public ProjectControls {
  public:
    // The start-up values (numbers/StartValues.h), Taille Z written with the
    // given separator.
    explicit ProjectValues(char separator = '.');

    bool checked(ProjectFlag flag) const override;
    void setChecked(ProjectFlag flag, bool on) override;
    std::string text(ProjectField field) const override;
    void setText(ProjectField field, const std::string& text) override;
    char decimalSeparator() const override { return separator_; }

    friend bool operator==(const ProjectValues& a, const ProjectValues& b) {
        return a.flags_ == b.flags_ && a.texts_ == b.texts_ && a.separator_ == b.separator_;
    }

  private:
    uint8_t flags_;
    std::array<std::string, 5> texts_;
    char separator_;
};

// Throws Error when the object size is a whole number outside 0 to 65535 %
// (or no whole number): a project keeps it in 16 bits, and would give back
// another value. The side's range is the run's (checkedSide).
void checkObjectSizeStorable(const ProjectValues& values);

} // namespace frangeur
