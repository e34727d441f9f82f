#pragma once
// "&Edition": "&Annuler" and "&Rétablir" over the history of the point
// edits, kept in Qt's undo framework. The history is the scene editing's
// change recorder: every step (an add, a drag, a nudge, a typed coordinate,
// a deletion, an import) goes on the stack, and is told to the rest of the
// program, as are its undoing and redoing; the items name the step they
// would undo or redo, and CommandStates enables them while there is one.
// Opening a file and "Nouveau" start a fresh history. Edits and their
// undoing go on during a run, which took its points when it started.

#include "scene/ChangeRecorder.h"
#include "ui/WindowServices.h"

#include <QObject>
#include <QUndoStack>

class QAction;

namespace frangeur {

class CommandStates;
class SceneBinding;
class SceneNotifier;

class EditHistory : public QObject, private ChangeRecorder {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miAnnuler = nullptr;
        QAction* miRetablir = nullptr;
    };

    EditHistory(const Controls& controls, const WindowServices& services, CommandStates& states,
                SceneNotifier& notifier, SceneBinding& binding);
    ~EditHistory() override;

    // Takes the items' clicks and the steps the editing records, and starts
    // afresh when the project is cleared or its points replaced by a file.
    void bind();

    // Each releases the focus first (a coordinate being typed is a step of
    // its own), and ends a drag in progress, which becomes a step.
    void miAnnulerClick();
    void miRetablirClick();

    // A fresh history.
    void clear();

    const QUndoStack& stack() const { return stack_; }

  private:
    void recordDone(const PointChange& change) override;
    void recordToDo(const PointChange& change) override;
    void showItems();

    Controls controls_;
    WindowServices services_;
    CommandStates& states_;
    SceneNotifier& notifier_;
    SceneBinding& binding_;
    QUndoStack stack_;
};

} // namespace frangeur
