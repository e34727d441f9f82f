// Adding, picking and dragging points with the mouse.

#include "scene/GridRange.h"
#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

#include <algorithm>
#include <limits>

namespace frangeur {

namespace {

int16_t toPointer(int position) {
    return static_cast<int16_t>(std::clamp<int>(position, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

TPoint3D offsetFrom(const TPoint3D& pointer, const THoloObj& p) {
    return TPoint3D{static_cast<int16_t>(pointer.X - p.X), static_cast<int16_t>(pointer.Y - p.Y),
                    static_cast<int16_t>(pointer.Z - p.Z)};
}

} // namespace

void SceneEditor::movePointer(View view, int x, int y) {
    window_.setPointerPanel(view == View::XY ? 1 : 5, std::to_string(x - 100));
    window_.setPointerPanel(3, std::to_string(y - 100));
    if (view == View::XY)
        scene_.Curseur.X = toPointer(x);
    else
        scene_.Curseur.Z = toPointer(x);
    scene_.Curseur.Y = toPointer(y);
    if (scene_.Glisser && scene_.hasSelection()) DeplacerSelection(view);
}

void SceneEditor::pressButton(View view, MouseButton button) {
    if (!window_.releaseFocus()) return;
    // A release the window never saw ends the previous step here.
    finishStep();
    if (button == MouseButton::Right) {
        AjouterPoint(view);
        scene_.Glisser = true;
        scene_.Decalage = TPoint3D{0, 0, 0};
        return;
    }
    const TPoint3D& c = scene_.Curseur;
    int h = view == View::XY ? c.X : c.Z;
    int v = c.Y;
    // A press on the ring grabs the selected point, whatever lies nearby.
    if (scene_.hasSelection() && ViewSurface::contains(h, v) &&
        views_.surface(view).pixel(h, v) == ColourYellow) {
        scene_.Glisser = true;
        scene_.Decalage = offsetFrom(c, scene_.selected());
        openDrag(false);
        return;
    }
    ChoisirPoint(h, v, view);
}

void SceneEditor::releaseButton() {
    scene_.Glisser = false;
    finishStep();
}

void SceneEditor::AjouterPoint(View view) {
    finishStep();
    if (!scene_.hasSelection()) {
        window_.setSelectionGroupEnabled(true);
        window_.setDeleteEnabled(true);
        window_.setPointCommandsEnabled(true);
    } else {
        EffacerMarque(views_, scene_.selected());
    }
    // The reference coordinate may still hold where a drag left the pointer
    // outside the other view; the new point must stay in the cube.
    const TPoint3D& c = scene_.Curseur;
    const TPoint3D& ref = scene_.PointRef;
    THoloObj p = view == View::XY
                     ? THoloObj{clampToGrid(c.X), clampToGrid(c.Y), clampToGrid(ref.Z)}
                     : THoloObj{clampToGrid(ref.X), clampToGrid(c.Y), clampToGrid(c.Z)};
    scene_.Objets.push_back(p);
    scene_.Selection = scene_.NbObjets() - 1;
    // Recorded when the drag that follows ends, where it leaves the point.
    openDrag(true);
    thenShowCount([&] {
        MarquerSelection(views_, p);
        scene_.PointRef.X = p.X;
        scene_.PointRef.Z = p.Z;
        views_.paintPoint(p);
        showSelectedPoint();
    });
}

void SceneEditor::ChoisirPoint(int h, int v, View view) {
    finishStep();
    if (scene_.hasSelection()) EffacerMarque(views_, scene_.selected());
    scene_.Selection = -1;
    const int tol = scene_.Tolerance;
    for (int32_t k = 0; k < scene_.NbObjets(); ++k) {
        const THoloObj& p = scene_.Objets[static_cast<size_t>(k)];
        int across = view == View::XY ? p.X : p.Z;
        // The last match wins, however near an earlier one is.
        if (across >= h - tol && across <= h + tol && p.Y >= v - tol && p.Y <= v + tol)
            scene_.Selection = k;
    }
    if (!scene_.hasSelection()) {
        window_.setSelectionGroupEnabled(false);
        window_.setDeleteEnabled(false);
        clearSelectionFields();
        return;
    }
    window_.setSelectionGroupEnabled(true);
    MarquerSelection(views_, scene_.selected());
    scene_.Glisser = true;
    scene_.Decalage = offsetFrom(scene_.Curseur, scene_.selected());
    openDrag(false);
    showSelectedPoint();
    window_.setDeleteEnabled(true);
    // From the pointer, not the point: the other axis is where the pointer
    // last was in the other view.
    scene_.PointRef.X = scene_.Curseur.X;
    scene_.PointRef.Z = scene_.Curseur.Z;
}

void SceneEditor::ChoisirPoint() {
    finishStep();
    if (scene_.hasSelection()) EffacerMarque(views_, scene_.selected());
    scene_.Selection = -1;
    window_.setSelectionGroupEnabled(false);
    window_.setDeleteEnabled(false);
    clearSelectionFields();
}

void SceneEditor::DeplacerSelection(View view) {
    // A drag goes on with another point after + or - or a deletion: that
    // point's moves are a step of their own.
    if (!drag_ || drag_->index != scene_.Selection) {
        finishStep();
        openDrag(false);
    }
    vacate(true, true);
    const TPoint3D& c = scene_.Curseur;
    const TPoint3D& d = scene_.Decalage;
    int across = view == View::XY ? c.X - d.X : c.Z - d.Z;
    int down = c.Y - d.Y;
    THoloObj& p = scene_.selected();
    if (view == View::XY)
        p.X = clampToGrid(across);
    else
        p.Z = clampToGrid(across);
    p.Y = clampToGrid(down);
    if (view == View::XY)
        scene_.PointRef.X = p.X;
    else
        scene_.PointRef.Z = p.Z;
    views_.paintPoint(p);
    showSelectedPoint();
    MarquerSelection(views_, p);
}

} // namespace frangeur
