#pragma once
// The project file's view of the main window: the six option controls and
// the five parameter fields a project keeps, mapped from the project's own
// names. Setting a control acts as the user's click, so the option rules
// follow.

#include "files/ProjectControls.h"

namespace frangeur {

struct ParameterControls;
class OptionRules;

class WindowProjectControls : public ProjectControls {
  public:
    WindowProjectControls(ParameterControls& controls, OptionRules& options, char decimalSeparator)
        : controls_(controls), options_(options), separator_(decimalSeparator) {}

    bool checked(ProjectFlag flag) const override;
    void setChecked(ProjectFlag flag, bool on) override;
    std::string text(ProjectField field) const override;
    void setText(ProjectField field, const std::string& text) override;
    char decimalSeparator() const override { return separator_; }

  private:
    ParameterControls& controls_;
    OptionRules& options_;
    char separator_;
};

} // namespace frangeur
