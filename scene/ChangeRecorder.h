#pragma once
// Where the scene editing tells its steps, so that they can be undone and
// redone (the window's history implements it). A step is either made by the
// editing as the user acts and told once made (an add, a drag, a nudge, a
// typed coordinate, a deletion), or handed over to be made (an import): the
// recorder then makes it with SceneEditor::redo() as it records it, so that
// doing a step and redoing it are the same code.

#include "scene/PointChange.h"

namespace frangeur {

class ChangeRecorder {
  public:
    // A step the editing has made.
    virtual void recordDone(const PointChange& change) = 0;
    // A step for the recorder to make, by SceneEditor::redo(change).
    virtual void recordToDo(const PointChange& change) = 0;

  protected:
    ~ChangeRecorder() = default;
};

} // namespace frangeur
