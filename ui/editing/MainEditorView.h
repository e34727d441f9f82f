#pragma once
// What the scene editing shows and asks of the main window, on its real
// controls: the selection group and its fields, the delete button's caption,
// the pointer read-out, the depth fields and the keyboard focus. Which
// commands the editing makes usable (the point commands, the delete button)
// it reports to CommandStates.

#include "scene/EditorView.h"

class QLineEdit;
class QToolButton;
class QWidget;

namespace frangeur {

class CommandStates;
class FieldEdit;
class FocusPolicy;
class StatusBarPanels;

class MainEditorView final : public EditorView {
  public:
    struct Controls {
        QWidget* gbSelection = nullptr;
        FieldEdit* edSelX = nullptr;
        FieldEdit* edSelY = nullptr;
        FieldEdit* edSelZ = nullptr;
        QLineEdit* edSelZf = nullptr;
        QToolButton* sbSupprimer = nullptr;
        StatusBarPanels* StatusBar = nullptr;
        FieldEdit* edEchTZ = nullptr;
        FieldEdit* edEchPZ = nullptr;
    };

    MainEditorView(const Controls& controls, FocusPolicy& focus, CommandStates& states,
                   char decimalSeparator)
        : controls_(controls), focus_(focus), states_(states), separator_(decimalSeparator) {}

    const Controls& controls() const { return controls_; }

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
    QLineEdit& fieldOf(SelectionField field) const;

    Controls controls_;
    FocusPolicy& focus_;
    CommandStates& states_;
    char separator_;
};

} // namespace frangeur
