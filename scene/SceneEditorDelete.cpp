// Deleting the selected point.

#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

namespace frangeur {

void SceneEditor::deleteSelection() {
    if (!scene_.hasSelection()) return;
    vacate(true, true);
    scene_.Objets.erase(scene_.Objets.begin() + scene_.Selection);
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
