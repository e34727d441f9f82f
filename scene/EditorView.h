#pragma once
// What the scene editing needs of the main window: the selection group and its
// fields, the delete button, the point commands, the pointer read-out, the two
// depth fields and the keyboard focus. The window implements it; the editing
// calls it in the order in which the controls change.

#include <string>

namespace frangeur {

// edSelX, edSelY, edSelZ and the read-only depth field edSelZf.
enum class SelectionField { X, Y, Z, Zf };

class EditorView {
  public:
    virtual ~EditorView() = default;

    // gbSelection (enabling it enables its fields).
    virtual void setSelectionGroupEnabled(bool enabled) = 0;
    virtual bool selectionGroupEnabled() const = 0;

    // Text of one selection field; the empty text clears it.
    virtual void setSelectionField(SelectionField field, const std::string& text) = 0;
    virtual std::string selectionField(SelectionField field) const = 0;

    // sbSupprimer.
    virtual void setDeleteEnabled(bool enabled) = 0;
    virtual void setDeleteCaption(const std::string& caption) = 0;

    // btnCalculer, miCalculer, btnImprimer, miImprimer, miEnregistrerSous and
    // miEnregistrer together: usable exactly while there are points.
    virtual void setPointCommandsEnabled(bool enabled) = 0;

    // Status bar panels 1 (pointer X), 3 (pointer Y) and 5 (pointer Z).
    virtual void setPointerPanel(int panel, const std::string& text) = 0;

    // Texts of edEchTZ and edEchPZ and the user's decimal separator, read
    // whenever a depth is shown.
    virtual std::string tailleZText() const = 0;
    virtual std::string positionZText() const = 0;
    virtual char decimalSeparator() const = 0;

    // Leaves the window itself with the keyboard focus, which runs the exit
    // rule of the field being edited. Returns false when that rule refused the
    // text and a field holds the focus again (it may instead let the
    // conversion error propagate).
    virtual bool releaseFocus() = 0;
};

} // namespace frangeur
