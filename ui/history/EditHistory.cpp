#include "ui/history/EditHistory.h"

#include "ui/CommandStates.h"
#include "ui/editing/SceneBinding.h"
#include "ui/history/PointChangeCommand.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/project/FileCommands.h"

#include <QAction>

namespace frangeur {

EditHistory::EditHistory(const Controls& controls, const WindowServices& services,
                         CommandStates& states, SceneBinding& binding)
    : controls_(controls), services_(services), states_(states), binding_(binding) {}

EditHistory::~EditHistory() {
    binding_.editor().setChangeRecorder(nullptr);
}

void EditHistory::bind(const FileCommands& files) {
    connect(controls_.miAnnuler, &QAction::triggered, this,
            services_.errors.guard([this] { miAnnulerClick(); }));
    connect(controls_.miRetablir, &QAction::triggered, this,
            services_.errors.guard([this] { miRetablirClick(); }));
    binding_.editor().setChangeRecorder([this](const PointChange& change) {
        stack_.push(new PointChangeCommand(change, [this](const PointChange& c, bool forward) {
            binding_.applyChange(c, forward);
        }));
    });
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack_, signal, this, [this] { showItems(); });
    for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(&stack_, signal, this, [this] { showItems(); });
    connect(&files, &FileCommands::projectCleared, this, [this] { clear(); });
    connect(&files, &FileCommands::pointsReplaced, this, [this] { clear(); });
    showItems();
}

void EditHistory::miAnnulerClick() {
    services_.focus.releaseFocus();
    if (services_.focus.controlHasFocus()) return;
    binding_.endDrag();
    stack_.undo();
}

void EditHistory::miRetablirClick() {
    services_.focus.releaseFocus();
    if (services_.focus.controlHasFocus()) return;
    binding_.endDrag();
    stack_.redo();
}

void EditHistory::clear() {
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
    states_.setHistory(stack_.canUndo(), stack_.canRedo());
}

} // namespace frangeur
