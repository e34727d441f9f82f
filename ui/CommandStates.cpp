#include "ui/CommandStates.h"

#include "ui/calculation/CalculationCommand.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

namespace frangeur {

namespace {

// The commands a run holds disabled: they would start another run
// ("&Calculer", "&Imprimer", "Aperçu avant impression" and their buttons) or
// replace the image it makes ("&Nouveau", "&Ouvrir ...", by the side they
// apply) or read it before it is made ("Enregistrer &hologramme ...").
bool heldDuringRun(Control control) {
    switch (control) {
    case Control::btnCalculer:
    case Control::miCalculer:
    case Control::btnImprimer:
    case Control::miImprimer:
    case Control::miApercu:
    case Control::miNouveau:
    case Control::miOuvrir:
    case Control::miEnregHolo:
        return true;
    default:
        return false;
    }
}

} // namespace

bool enabledIn(Control control, const ProgramState& s) {
    const bool free = !(s.running && heldDuringRun(control));
    switch (control) {
    case Control::btnCalculer:
    case Control::miEnregistrerSous:
    case Control::miCalculer:
        return s.points && free;
    // One page at a time.
    case Control::btnImprimer:
    case Control::miImprimer:
    case Control::miApercu:
        return s.points && free && !s.printing;
    case Control::miEnregistrer:
        return s.points || s.projectWrittenAs;
    case Control::btnMontrer:
        return s.calculated && !s.sideChanged;
    case Control::miMontrer:
        return s.calculated;
    case Control::miEnregHolo:
        return s.calculated && free;
    case Control::miNouveau:
    case Control::miOuvrir:
        return free;
    case Control::miArreter:
        return s.running;
    case Control::miReconstruction:
        return s.reconstructable && !s.running;
    case Control::sbSupprimer:
        return s.pointSelected;
    case Control::plReglages:
        return !s.settingsHeld;
    // Edits and their undoing go on during a run: it took its points at the start.
    case Control::miAnnuler:
        return s.undoable;
    case Control::miRetablir:
        return s.redoable;
    }
    return false;
}

CommandStates::CommandStates(const Targets& targets)
    : targets_(targets), runLock_(std::make_unique<QActionGroup>(nullptr)) {
    runLock_->setObjectName(QStringLiteral("runCommandLock"));
    runLock_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (size_t i = 0; i < kControlCount; ++i) {
        const auto control = static_cast<Control>(i);
        if (heldDuringRun(control) && target(control).item)
            runLock_->addAction(target(control).item);
        apply(control);
    }
}

CommandStates::~CommandStates() {
    // The items keep the state they were last given.
    runLock_->setEnabled(true);
    for (QAction* item : runLock_->actions())
        runLock_->removeAction(item);
}

void CommandStates::followRuns(const CalculationCommand& calculation) {
    connect(&calculation, &CalculationCommand::runStarted, this,
            [this] { setRunInProgress(true); });
    for (auto end : {&CalculationCommand::runCompleted, &CalculationCommand::runStopped,
                     &CalculationCommand::runFailed})
        connect(&calculation, end, this, [this] { setRunInProgress(false); });
}

const CommandStates::Target& CommandStates::target(Control control) const {
    return targets_[static_cast<size_t>(control)];
}

void CommandStates::apply(Control control) {
    ProgramState state = state_;
    const Target& t = target(control);
    // The run lock holds the items: they take the state they would have
    // without the run, which is the one they show when it ends. A button
    // shows the run's own state, as its item does.
    if (heldDuringRun(control) && t.item) state.running = false;
    const bool enabled = enabledIn(control, state);
    if (t.item)
        t.item->setEnabled(enabled);
    else
        t.widget->setEnabled(enabled);
}

void CommandStates::apply(std::initializer_list<Control> controls) {
    for (Control control : controls)
        apply(control);
}

bool CommandStates::usable(Control control) const {
    const Target& t = target(control);
    return t.item ? t.item->isEnabled() : t.widget->isEnabled();
}

bool CommandStates::enabled(Control control) const {
    return enabledIn(control, state_);
}

void CommandStates::setPoints(bool present) {
    state_.points = present;
    state_.projectWrittenAs = false;
    apply({Control::btnCalculer, Control::miCalculer, Control::btnImprimer, Control::miImprimer,
           Control::miApercu, Control::miEnregistrerSous, Control::miEnregistrer});
}

void CommandStates::projectWrittenAs() {
    state_.projectWrittenAs = true;
    apply(Control::miEnregistrer);
}

void CommandStates::setPointSelected(bool selected) {
    state_.pointSelected = selected;
    apply(Control::sbSupprimer);
}

void CommandStates::hologramCalculated() {
    state_.calculated = true;
    state_.sideChanged = false;
    apply({Control::btnMontrer, Control::miMontrer, Control::miEnregHolo});
}

void CommandStates::hologramCleared() {
    state_.calculated = false;
    apply({Control::btnMontrer, Control::miMontrer, Control::miEnregHolo});
}

void CommandStates::sideChanged() {
    state_.sideChanged = true;
    apply(Control::btnMontrer);
}

void CommandStates::setReconstructable(bool reconstructable) {
    state_.reconstructable = reconstructable;
    apply(Control::miReconstruction);
}

void CommandStates::setRunInProgress(bool running) {
    state_.running = running;
    runLock_->setEnabled(!running);
    apply({Control::miArreter, Control::miReconstruction, Control::btnCalculer,
           Control::btnImprimer});
}

void CommandStates::setSettingsHeld(bool held) {
    state_.settingsHeld = held;
    apply(Control::plReglages);
}

void CommandStates::setPrinting(bool printing) {
    state_.printing = printing;
    apply({Control::btnImprimer, Control::miImprimer, Control::miApercu});
}

void CommandStates::setHistory(bool undoable, bool redoable) {
    state_.undoable = undoable;
    state_.redoable = redoable;
    apply({Control::miAnnuler, Control::miRetablir});
}

} // namespace frangeur
