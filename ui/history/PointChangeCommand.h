#pragma once
// One step of the history of the point edits in Qt's undo framework: a
// change of the scene editing, undone and redone through the scene binding
// (which shows it in the views). A step the editing made as the user acted
// is pushed already done; a step handed over to be made (an import) is made
// by its first redo(), which Qt calls as it is pushed. Consecutive nudges of
// one point make one step, which goes away when they bring the point back
// where it was.

#include "scene/PointChange.h"

#include <QUndoCommand>

namespace frangeur {

class SceneBinding;

// The step's name in the items' texts: "l'ajout du point" ...
QString stepName(PointChange::Kind kind);

class PointChangeCommand : public QUndoCommand {
  public:
    PointChangeCommand(PointChange change, SceneBinding& binding, bool done);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const PointChange& change() const { return change_; }

  private:
    PointChange change_;
    SceneBinding& binding_;
    bool done_; // made before it was pushed: the first redo has nothing to do
};

} // namespace frangeur
