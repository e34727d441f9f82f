#pragma once
// What the scene editing shows and asks of the main window, on its real
// controls: the selection group and its fields, the delete button, the point
// commands, the pointer read-out, the depth fields and the keyboard focus.

#include "scene/EditorView.h"

namespace frangeur {

class TF;

class MainEditorView final : public EditorView {
  public:
    explicit MainEditorView(TF& window) : F_(window) {}

    void setSelectionGroupEnabled(bool enabled) override;
    bool selectionGroupEnabled() const override;
    void setSelectionField(SelectionField field, const std::string& text) override;
    std::string selectionField(SelectionField field) const override;
    void setDeleteEnabled(bool enabled) override;
    void setDeleteCaption(const std::string& caption) override;
    void setPointCommandsEnabled(bool enabled) override;
    void setPointerPanel(int panel, const std::string& text) override;
    std::string tailleZText() const override;
    std::string positionZText() const override;
    char decimalSeparator() const override;
    bool releaseFocus() override;

  private:
    TF& F_;
};

} // namespace frangeur
