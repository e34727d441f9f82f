/*
 * Keeps the hologram side, the edCoteHolo field and the window's image in step, and toggles the
 * window for "Montrer". bind() wires the field's exit rule and both Montrer triggers, and
 * followRuns() tracks whether a run is under way. edCoteHoloExit converts the text, then applySide
 * either refuses the side, restoring keptSide_, or replaces the image and reports the change to
 * CommandStates and the followers.
 */
#include "ui/calculation/HologramWindowCommands.h"

#include "numbers/Errors.h"
#include "ui/CommandStates.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/HologramSide.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QToolButton>

namespace frangeur {

HologramWindowCommands::HologramWindowCommands(const Controls& controls, ErrorReporter& errors,
                                               FocusPolicy& focus, FieldRules& fields,
                                               TFHolo& FHolo, CommandStates& states)
    : controls_(controls), errors_(errors), focus_(focus), fields_(fields), FHolo_(FHolo),
      states_(states) {}

// The exit rule captures this, so clearing it keeps the field from calling into a destroyed
// object.
HologramWindowCommands::~HologramWindowCommands() {
    controls_.edCoteHolo->setExitRule(nullptr);
}

void HologramWindowCommands::bind() {
    controls_.edCoteHolo->setExitRule([this](FieldEdit&) { edCoteHoloExit(); });
    auto montrer = errors_.guard([this] { btnMontrerClick(); });
    connect(controls_.btnMontrer, &QToolButton::clicked, this, montrer);
    connect(controls_.miMontrer, &QAction::triggered, this, montrer);
}

void HologramWindowCommands::followRuns(const CalculationCommand& calculation) {
    connect(&calculation, &CalculationCommand::runStarted, this, [this] { runInProgress_ = true; });
    for (auto end : {&CalculationCommand::runCompleted, &CalculationCommand::runStopped,
                     &CalculationCommand::runFailed})
        connect(&calculation, end, this, [this] {
            runInProgress_ = false;
            // CoteHolo_ holds the side last applied, so it becomes the side restored when a later
            // one is refused.
            keptSide_ = CoteHolo_;
        });
}

int32_t HologramWindowCommands::edCoteHoloExit() {
    CoteHolo_ = fields_.wholeNumber(*controls_.edCoteHolo, *controls_.edCoteHolo);
    applySide(CoteHolo_);
    return CoteHolo_;
}

void HologramWindowCommands::applySide(int32_t side) {
    try {
        checkHologramSide(side);
        // The run in progress hands over an image of the side it read.
        if (FHolo_.side() != side && runInProgress_)
            throw Error("Un calcul est en cours : la taille de l'hologramme ne peut changer "
                        "qu'à sa fin");
    } catch (...) {
        // Any refusal, whether out of range or blocked by a run, puts back the last side applied:
        // with 512 kept, typing 0 leaves CoteHolo_ at 512. The rethrow lets the exit rule show the
        // message.
        CoteHolo_ = keptSide_;
        fields_.refuse(*controls_.edCoteHolo);
        throw;
    }
    keptSide_ = side;
    // An unchanged side keeps the image, and any hologram in it, as it is.
    if (FHolo_.side() == side) return;
    // A new white image holds no pixels yet: any side is applied at once.
    FHolo_.replaceImage(side);
    states_.sideChanged();
    emit hologramReplaced();
}

void HologramWindowCommands::btnMontrerClick() {
    focus_.releaseFocus();
    // When a control still holds the focus after the release attempt, nothing is toggled.
    if (focus_.controlHasFocus()) return;
    // The button's own state: the run holds the settings panel around it, not
    // the command.
    if (!states_.enabled(Control::btnMontrer)) return;
    FHolo_.setVisible(!FHolo_.isVisible());
}

} // namespace frangeur
