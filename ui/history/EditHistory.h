#pragma once
// "&Edition": "&Annuler" and "&Rétablir" over the history of the point
// edits, kept in Qt's undo framework. Every step the scene editing records
// (an add, a drag, a nudge, a typed coordinate, a deletion, an import) goes
// on the stack; the items name the step they would undo or redo, and
// CommandStates enables them while there is one. Opening a file and
// "Nouveau" start a fresh history. Edits and their undoing go on during a
// run, which took its points when it started.

#include "ui/WindowServices.h"

#include <QObject>
#include <QUndoStack>

class QAction;

namespace frangeur {

class CommandStates;
class FileCommands;
class SceneBinding;

class EditHistory : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miAnnuler = nullptr;
        QAction* miRetablir = nullptr;
    };

    EditHistory(const Controls& controls, const WindowServices& services, CommandStates& states,
                SceneBinding& binding);
    ~EditHistory() override;

    // Takes the items' clicks and the steps the editing records, and starts
    // afresh when the file commands replace the points.
    void bind(const FileCommands& files);

    // Each releases the focus first (a coordinate being typed is a step of
    // its own), and ends a drag in progress, which becomes a step.
    void miAnnulerClick();
    void miRetablirClick();

    // A fresh history.
    void clear();

    const QUndoStack& stack() const { return stack_; }

  private:
    void showItems();

    Controls controls_;
    WindowServices services_;
    CommandStates& states_;
    SceneBinding& binding_;
    QUndoStack stack_;
};

} // namespace frangeur
