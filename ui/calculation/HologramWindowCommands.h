#pragma once
// The main window's side of the hologram window: the hologram side CoteHolo,
// applied by edCoteHoloExit (the exit rule of edCoteHolo, which the commands
// that need the side also call), and the "Montrer" command.
//
// What happens when the side changes is all here: the field's text converts
// to CoteHolo; a side outside 1..16384, or a change of side while a synthesis
// run writes the image, is refused by the field's error path (the focus back
// in edCoteHolo, the message shown) and CoteHolo, the window and its image
// stay as they were; otherwise, when the window's image is not already of
// that side, the window gets a new white image of that side (at once: it
// holds no pixels until a run writes it), "Montrer" is disabled
// (CommandStates::sideChanged) and hologramReplaced() tells the followers.

#include <QObject>

#include <cstdint>

class QAction;
class QToolButton;

namespace frangeur {

class CalculationCommand;
class CommandStates;
class ErrorReporter;
class FieldEdit;
class FieldRules;
class FocusPolicy;
class TFHolo;

class HologramWindowCommands : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QToolButton* btnMontrer = nullptr;
        QAction* miMontrer = nullptr;
        FieldEdit* edCoteHolo = nullptr;
    };

    HologramWindowCommands(const Controls& controls, ErrorReporter& errors, FocusPolicy& focus,
                           FieldRules& fields, TFHolo& FHolo, CommandStates& states);
    ~HologramWindowCommands() override;

    // Gives edCoteHolo its exit rule and takes the clicks of "Montrer" and
    // "&Montrer holo".
    void bind();

    // While a run is in progress the side cannot change; a run that ends
    // leaves the side it read as the one kept when a later side is refused.
    void followRuns(const CalculationCommand& calculation);

    // The hologram side read by the last application of edCoteHolo (0 before
    // any).
    int32_t CoteHolo() const { return CoteHolo_; }

    // Reads the side from edCoteHolo, applies it and returns it; throws after
    // the error path when the text does not convert or the side is refused.
    int32_t edCoteHoloExit();

    // Shows or hides the window while "Montrer" can be used ("&Montrer holo"
    // does nothing while it cannot).
    void btnMontrerClick();

  signals:
    // The window has a new white image of another side: the hologram is gone.
    void hologramReplaced();

  private:
    void applySide(int32_t side);

    Controls controls_;
    ErrorReporter& errors_;
    FocusPolicy& focus_;
    FieldRules& fields_;
    TFHolo& FHolo_;
    CommandStates& states_;
    int32_t CoteHolo_ = 0;
    bool runInProgress_ = false;
    int32_t keptSide_ = 0;
};

} // namespace frangeur
