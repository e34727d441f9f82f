#pragma once
// One step of the history of the point edits in Qt's undo framework: a
// change the scene editing recorded, undone and redone by it. The step is
// already done when it is pushed. Consecutive nudges of one point make one
// step, which goes away when they bring the point back where it was.

#include "scene/PointChange.h"

#include <QUndoCommand>

#include <functional>

namespace frangeur {

// What the step does to the scene: the change undone (forward false) or
// redone, with the views and the window following.
using ApplyChange = std::function<void(const PointChange& change, bool forward)>;

// The step's name in the items' texts: "l'ajout du point" ...
QString stepName(PointChange::Kind kind);

class PointChangeCommand : public QUndoCommand {
  public:
    PointChangeCommand(PointChange change, ApplyChange apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const PointChange& change() const { return change_; }

  private:
    PointChange change_;
    ApplyChange apply_;
    bool done_ = true; // pushed once done: the first redo has nothing to do
};

} // namespace frangeur
