#pragma once
// What the scene editing needs of the main window: the selection group and its
// fields, the delete button, the point commands, the pointer read-out, the two
// depth fields and the keyboard focus. The window implements it; the editing
// calls it in the order in which the controls change.

#include <string>

namespace frangeur {

// The three coordinate fields of the selection and its read-only depth field.
enum class SelectionField { X, Y, Z, Zf };

class EditorView {
  public:
    virtual ~EditorView() = default;

    // The selection group (enabling it enables its fields).
    virtual void setSelectionGroupEnabled(bool enabled) = 0;
    virtual bool selectionGroupEnabled() const = 0;

    // Text of one selection field; the empty text clears it.
    virtual void setSelectionField(SelectionField field, const std::string& text) = 0;
    virtual std::string selectionField(SelectionField field) const = 0;

    // The delete button.
    virtual void setDeleteEnabled(bool enabled) = 0;
    virtual void setDeleteCaption(const std::string& caption) = 0;

    // The commands that need points (calculate, print, save, save as)
    // together: usable exactly while there are points.
    virtual void setPointCommandsEnabled(bool enabled) = 0;

    // Status bar panels 1 (pointer X), 3 (pointer Y) and 5 (pointer Z).
    virtual void setPointerPanel(int panel, const std::string& text) = 0;

    // Texts of Taille Z and Position Z and the user's decimal separator, read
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
