// Deleting the selected point.

#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

namespace frangeur {

void SceneEditor::deleteSelection() {
    if (!scene_.hasSelection()) return;
    finishStep();
    vacate(true, true);
    PointChange change;
    change.kind = PointChange::Kind::Delete;
    change.index = scene_.Selection;
    change.before = scene_.selected();
    scene_.Objets.erase(scene_.Objets.begin() + scene_.Selection);
    record(change);
    thenShowCount([&] {
        // The preceding point takes over, or the new first one.
        scene_.Selection -= 1;
        if (scene_.Selection < 0) scene_.Selection = scene_.NbObjets() > 0 ? 0 : -1;
        if (scene_.hasSelection()) {
            MarquerSelection(views_, scene_.selected());
            showSelectedPoint();
        } else {
            window_.setDeleteEnabled(false);
            window_.setSelectionGroupEnabled(false);
            clearSelectionFields();
            window_.setPointCommandsEnabled(false);
        }
        // So that the editing keys reach the window again.
        window_.releaseFocus();
    });
}

} // namespace frangeur
