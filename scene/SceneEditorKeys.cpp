// The point-editing keys: deselect, step through the points, nudge, delete.

#include "scene/GridRange.h"
#include "scene/KeyCodes.h"
#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

namespace frangeur {

// Escape and the keypad + and - work without a selection. Every other key needs a selected point,
// and unknown keys are ignored.
void SceneEditor::pressKey(int key) {
    if (key == keys::Escape) {
        ChoisirPoint();
        return;
    }
    if (key == keys::KeypadPlus || key == keys::KeypadMinus) {
        // Stepping always selects a point, so it needs at least one.
        if (scene_.NbObjets() > 0) stepSelection(key == keys::KeypadPlus ? 1 : -1);
        return;
    }
    if (!scene_.hasSelection()) return;
    switch (key) {
    case keys::Delete:
        deleteSelection();
        break;
    case keys::Left:
        nudge(Axis::X, -1);
        break;
    case keys::Right:
        nudge(Axis::X, 1);
        break;
    case keys::Up:
        nudge(Axis::Y, -1); // up on the screen
        break;
    case keys::Down:
        nudge(Axis::Y, 1);
        break;
    case keys::PageUp:
        nudge(Axis::Z, 1);
        break;
    case keys::PageDown:
        nudge(Axis::Z, -1);
        break;
    default:
        break;
    }
}

void SceneEditor::stepSelection(int direction) {
    finishStep();
    if (scene_.hasSelection()) EffacerMarque(views_, scene_.selected());
    // The selection wraps around. With 3 points, last is 2: + goes from 2 or from none to 0, and -
    // goes from 0 or from none to 2.
    const int32_t last = scene_.NbObjets() - 1;
    if (direction > 0)
        scene_.Selection =
            scene_.Selection < 0 || scene_.Selection == last ? 0 : scene_.Selection + 1;
    else
        scene_.Selection = scene_.Selection <= 0 ? last : scene_.Selection - 1;
    const THoloObj& p = scene_.selected();
    MarquerSelection(views_, p);
    showSelectedPoint();
    scene_.PointRef.X = p.X;
    scene_.PointRef.Z = p.Z;
    window_.setSelectionGroupEnabled(true);
    window_.setDeleteEnabled(true);
}

void SceneEditor::nudge(Axis axis, int delta) {
    finishStep();
    // An X move shows only in the front view and a Z move only in the side view, while Y shows in
    // both. Only those views are vacated and repainted.
    const bool front = axis != Axis::Z;
    const bool side = axis != Axis::X;
    vacate(front, side);
    THoloObj& p = scene_.selected();
    const THoloObj before = p;
    uint8_t& coordinate = axis == Axis::X ? p.X : axis == Axis::Y ? p.Y : p.Z;
    // The sum is taken as an int, so 0 - 1 reaches clampToGrid as -1 rather than wrapping like a
    // uint8_t.
    coordinate = clampToGrid(coordinate + delta);
    recordMove(PointChange::Kind::Nudge, before);
    switch (axis) {
    case Axis::X:
        window_.setSelectionField(SelectionField::X, centredText(p.X));
        break;
    case Axis::Y:
        window_.setSelectionField(SelectionField::Y, centredText(p.Y));
        break;
    case Axis::Z:
        window_.setSelectionField(SelectionField::Z, centredText(p.Z));
        window_.setSelectionField(SelectionField::Zf, depthOf(p.Z));
        break;
    }
    if (front) views_.paintFront(p, ColourBlack);
    if (side) views_.paintSide(p, ColourBlack);
    // PointRef keeps only the horizontal coordinates, so a Y nudge leaves it alone.
    if (axis == Axis::X) scene_.PointRef.X = p.X;
    if (axis == Axis::Z) scene_.PointRef.Z = p.Z;
    MarquerSelection(views_, p);
}

} // namespace frangeur
