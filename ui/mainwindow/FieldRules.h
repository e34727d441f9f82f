#pragma once
// The editing protocol of the parameter fields: every field keeps a saved
// value, Escape brings it back, Enter accepts the text and leaves the field,
// and leaving a field runs its exit rule, which refuses a text that does not
// convert to the kind of number the field holds. A refused field takes the
// focus back, the error is shown and the saved value stays the last stored.

#include "ui/widgets/FieldEdit.h"

#include <cstdint>
#include <functional>

namespace frangeur {

class ErrorReporter;
class FocusPolicy;
struct MainControls;
struct Scene;

class FieldRules : public FieldEdit::Handler {
  public:
    FieldRules(MainControls& ui, FocusPolicy& focus, ErrorReporter& errors, const Scene& scene,
               char separator);

    // Gives every field of the window its handler, and its exit rule but for
    // edCoteHolo's.
    void bind();

    // False between a refusal and the enter step of the field that takes the
    // focus back: that step then keeps the saved value.
    bool MemoriserSaisie() const { return MemoriserSaisie_; }
    void setMemoriserSaisie(bool memoriser) { MemoriserSaisie_ = memoriser; }

    // What a selection field does once its text converted while the selection
    // group is enabled: the scene editing applies it to the selected point.
    using SelectionFieldHandler = std::function<void(FieldEdit& field)>;
    void setSelectionFieldHandler(SelectionFieldHandler handler) {
        selectionFieldLeft_ = std::move(handler);
    }

    // The enter step of a field or of the print offsets' group.
    void edXEnter(QWidget& control);
    // The key step; true when the key was Escape or Enter.
    bool edXKeyDown(FieldEdit& field, int key);

    // The exit rules (edCoteHolo's is the hologram window's:
    // HologramWindowCommands::edCoteHoloExit).
    void edIntExit(FieldEdit& field);
    void edEchZExit(FieldEdit& field);
    void edEpsilonExit(FieldEdit& field);
    void edSelExit(FieldEdit& field);

    // The two conversions of a field's text; on failure they take the error
    // path (MemoriserSaisie false, focus to focusBack) and throw ConversionError.
    int32_t wholeNumber(const FieldEdit& field, FieldEdit& focusBack);
    long double decimalNumber(const FieldEdit& field, FieldEdit& focusBack);

    // The error path's first two steps: MemoriserSaisie false and the focus
    // back to the field, whose enter step runs at once.
    void refuse(FieldEdit& field);

    char decimalSeparator() const { return separator_; }

    // FieldEdit::Handler
    void fieldEntered(FieldEdit& field) override;
    void fieldLeft(FieldEdit& field, Qt::FocusReason reason) override;
    bool fieldKey(FieldEdit& field, QKeyEvent& event) override;

  private:
    MainControls& ui_;
    FocusPolicy& focus_;
    ErrorReporter& errors_;
    const Scene& scene_;
    char separator_;
    bool MemoriserSaisie_ = true;
    SelectionFieldHandler selectionFieldLeft_;
};

} // namespace frangeur
