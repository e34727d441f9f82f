/*
 * Keeps the point edits on a QUndoStack and drives the "&Annuler" and "&Rétablir" items from it.
 * bind() must run once the controls exist. It wires the items through the error guard and makes
 * this object the editor's change recorder. It also refreshes the items on every stack signal and
 * empties the stack when the project is cleared or its points are replaced. Each recorded step,
 * and each undo or redo, ends with pointsEdited carrying the step's kind, so the rest of the
 * program follows every change.
 */
#include "ui/history/EditHistory.h"

#include "ui/CommandStates.h"
#include "ui/SceneNotifier.h"
#include "ui/editing/SceneBinding.h"
#include "ui/history/PointChangeCommand.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"

#include <QAction>

namespace frangeur {

EditHistory::EditHistory(const Controls& controls, const WindowServices& services,
                         CommandStates& states, SceneNotifier& notifier, SceneBinding& binding)
    : controls_(controls), services_(services), states_(states), notifier_(notifier),
      binding_(binding) {}

EditHistory::~EditHistory() {
    // Unhooks this object, so the editor keeps no recorder pointing to it once it is destroyed.
    binding_.editor().setChangeRecorder(nullptr);
}

void EditHistory::bind() {
    connect(controls_.miAnnuler, &QAction::triggered, this,
            services_.errors.guard([this] { miAnnulerClick(); }));
    connect(controls_.miRetablir, &QAction::triggered, this,
            services_.errors.guard([this] { miRetablirClick(); }));
    binding_.editor().setChangeRecorder(this);
    // There are two loops because the can* signals carry a bool and the *Text signals a QString,
    // and one initializer list cannot hold both member-pointer types.
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack_, signal, this, [this] { showItems(); });
    for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&stack_, signal, this, [this] { showItems(); });
    for (auto signal : {&SceneNotifier::projectCleared, &SceneNotifier::pointsReplaced})
        connect(&notifier_, signal, this, [this] { clear(); });
    showItems();
}

void EditHistory::recordDone(const PointChange& change) {
    // The step is pushed already made: push() calls redo(), which for a done step only clears its
    // flag. A nudge following a nudge of the same point is merged into it here.
    stack_.push(new PointChangeCommand(change, binding_, true));
    emit notifier_.pointsEdited(change.kind);
}

void EditHistory::recordToDo(const PointChange& change) {
    // The first redo(), run by push(), makes the change through the binding.
    stack_.push(new PointChangeCommand(change, binding_, false));
    emit notifier_.pointsEdited(change.kind);
}

void EditHistory::miAnnulerClick() {
    services_.focus.releaseFocus();
    // Releasing the focus may be refused, and while a control keeps it nothing is undone.
    if (services_.focus.controlHasFocus()) return;
    binding_.endDrag();
    // Its kind first: a step whose undoing leaves it without effect goes.
    const auto* step = static_cast<const PointChangeCommand*>(stack_.command(stack_.index() - 1));
    // index() is the position just after the last done step. With nothing done, command(-1) is out
    // of range, returns null and nothing happens.
    if (!step) return;
    const PointChange::Kind kind = step->change().kind;
    stack_.undo();
    emit notifier_.pointsEdited(kind);
}

void EditHistory::miRetablirClick() {
    services_.focus.releaseFocus();
    if (services_.focus.controlHasFocus()) return;
    binding_.endDrag();
    // The step redo() would make sits at index(). At the top of the stack that index is out of
    // range and the command is null.
    const auto* step = static_cast<const PointChangeCommand*>(stack_.command(stack_.index()));
    if (!step) return;
    const PointChange::Kind kind = step->change().kind;
    stack_.redo();
    emit notifier_.pointsEdited(kind);
}

void EditHistory::clear() {
    // A drag under way is forgotten rather than ended, so it does not become a step of the new
    // history.
    binding_.editor().forgetDrag();
    stack_.clear();
}

void EditHistory::showItems() {
    const QString undo = stack_.undoText();
    const QString redo = stack_.redoText();
    controls_.miAnnuler->setText(undo.isEmpty() ? QStringLiteral("&Annuler")
                                                : QStringLiteral("&Annuler ") + undo);
    controls_.miRetablir->setText(redo.isEmpty() ? QStringLiteral("&Rétablir")
                                                 : QStringLiteral("&Rétablir ") + redo);
    // With an empty undo text the item reads plain "&Annuler". After an added point it reads
    // "&Annuler l'ajout du point".
    states_.setHistory(stack_.canUndo(), stack_.canRedo());
}

} // namespace frangeur
