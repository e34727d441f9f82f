#pragma once
// The project file's view of the main window: the six option controls and
// the five parameter fields a project keeps. Setting a control acts as the
// user's click, so the option rules follow.

#include "files/ProjectControls.h"

namespace frangeur {

class TF;

class WindowProjectControls : public ProjectControls {
  public:
    explicit WindowProjectControls(TF& F) : F_(F) {}

    bool checked(ProjectFlag flag) const override;
    void setChecked(ProjectFlag flag, bool on) override;
    std::string text(ProjectField field) const override;
    void setText(ProjectField field, const std::string& text) override;
    char decimalSeparator() const override;

  private:
    TF& F_;
};

} // namespace frangeur
