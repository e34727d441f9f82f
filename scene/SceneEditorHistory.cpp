// Imports, and the recorded steps undone and redone.

#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

#include <stdexcept>

namespace frangeur {

// Both lists of the step are whole copies. Before holds the list as it is now. After holds the
// list followed by the new points, or only the new points when replacing. For example, 3 points
// plus 2 imported give 5 when appending and 2 when replacing.
void SceneEditor::importPoints(const std::vector<THoloObj>& points, bool replace) {
    finishStep();
    PointChange change;
    change.kind = PointChange::Kind::Import;
    change.pointsBefore = scene_.Objets;
    if (!replace) change.pointsAfter = scene_.Objets;
    change.pointsAfter.insert(change.pointsAfter.end(), points.begin(), points.end());
    // Made as a redo is, by the recorder when there is one.
    if (recorder_)
        recorder_->recordToDo(change);
    else
        apply(change, true);
}

void SceneEditor::undo(const PointChange& change) {
    apply(change, false);
}

void SceneEditor::redo(const PointChange& change) {
    apply(change, true);
}

// The ring is marked last because MarquerSelection only turns white pixels yellow, so the black
// points under it stay black.
void SceneEditor::redrawViews() {
    views_.clear();
    for (const THoloObj& p : scene_.Objets)
        views_.paintPoint(p);
    if (scene_.hasSelection()) MarquerSelection(views_, scene_.selected());
}

void SceneEditor::apply(const PointChange& change, bool forward) {
    using Kind = PointChange::Kind;
    std::vector<THoloObj>& list = scene_.Objets;
    const auto count = static_cast<int32_t>(list.size());
    // Add going forward and Delete going back insert the point; Add going back and Delete going
    // forward erase it.
    const int32_t index = change.index;
    // Whether the step puts its point into the list or takes it out.
    const bool inserts = (change.kind == Kind::Add) == forward;
    // An insertion may go one past the end, while an erasure or a move needs an existing index.
    // For example, with 2 points, undoing a Delete at index 2 puts the point back at the end.
    // Redoing that Delete erases index 2 only once the list has 3 points, and throws on 2.
    const bool fits =
        change.kind == Kind::Import || (change.kind == Kind::Add || change.kind == Kind::Delete
                                            ? index >= 0 && index <= count - (inserts ? 0 : 1)
                                            : index >= 0 && index < count);
    if (!fits) throw std::logic_error("a recorded step does not fit the point list");

    // The step itself ends the drag: the pointer no longer holds that point.
    drag_.reset();
    // With this cleared, a pointer move after an undo or redo drags nothing.
    scene_.Glisser = false;
    int32_t selected = -1;
    switch (change.kind) {
    case Kind::Add:
    case Kind::Delete:
        if (inserts) {
            list.insert(list.begin() + index,
                        change.kind == Kind::Add ? change.after : change.before);
            selected = index;
        } else {
            // An erasure leaves no point selected.
            list.erase(list.begin() + index);
        }
        break;
    case Kind::Drag:
    case Kind::Nudge:
    case Kind::Field:
        list[static_cast<size_t>(index)] = forward ? change.after : change.before;
        selected = index;
        break;
    case Kind::Import:
        // An import also leaves no point selected.
        list = forward ? change.pointsAfter : change.pointsBefore;
        break;
    }
    // The selection is set before the redraw so the ring goes around the right point.
    scene_.Selection = selected;
    thenShowCount([&] {
        redrawViews();
        if (scene_.hasSelection()) {
            showSelectedPoint();
        } else {
            clearSelectionFields();
        }
        window_.setSelectionGroupEnabled(scene_.hasSelection());
        window_.setDeleteEnabled(scene_.hasSelection());
        window_.setPointCommandsEnabled(scene_.NbObjets() > 0);
    });
}

} // namespace frangeur
