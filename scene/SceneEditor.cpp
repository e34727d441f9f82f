/*
 * Carries out editing steps on the shared scene, its views and the window, and reports each
 * finished step to the recorder, if there is one. A drag keeps a snapshot of the selected point
 * and, when it finishes, compares that snapshot with the point's coordinates at that moment. Depth
 * texts are recomputed from the window's fields on each call.
 */
#include "scene/SceneEditor.h"

#include "scene/SelectionMarker.h"

#include <utility>

namespace frangeur {

std::string deleteCaption(int32_t pointCount) {
    return "   Supprimer (" + std::to_string(pointCount) + " pts)";
}

SceneEditor::SceneEditor(Scene& scene, SceneViews& views, EditorView& window)
    : scene_(scene), views_(views), window_(window) {}

std::string SceneEditor::depthOf(int z) const {
    // Reads both depth fields every time, so it throws ConversionError whenever either one holds
    // an unreadable number.
    return depthText(z, window_.tailleZText(), window_.positionZText(), window_.decimalSeparator());
}

void SceneEditor::showSelectedPoint() {
    // Needs a selection; the depth is written last, so a conversion error leaves the three
    // coordinate fields already updated.
    const THoloObj& p = scene_.selected();
    window_.setSelectionField(SelectionField::X, centredText(p.X));
    window_.setSelectionField(SelectionField::Y, centredText(p.Y));
    window_.setSelectionField(SelectionField::Z, centredText(p.Z));
    window_.setSelectionField(SelectionField::Zf, depthOf(p.Z));
}

void SceneEditor::clearSelectionFields() {
    for (SelectionField f :
         {SelectionField::X, SelectionField::Y, SelectionField::Z, SelectionField::Zf})
        window_.setSelectionField(f, "");
}

void SceneEditor::vacate(bool front, bool side) {
    const THoloObj& p = scene_.selected();
    EffacerMarque(views_, p);
    // Another point on the same pixel keeps it black.
    if (front && SeulEnXY(scene_)) views_.paintFront(p, ColourWhite);
    if (side && SeulEnZY(scene_)) views_.paintSide(p, ColourWhite);
}

void SceneEditor::record(const PointChange& change) {
    if (recorder_) recorder_->recordDone(change);
}

void SceneEditor::recordMove(PointChange::Kind kind, const THoloObj& before) {
    const THoloObj& now = scene_.selected();
    // Must run while Selection still names the moved point; a move that ended where it began
    // records nothing.
    if (now == before) return;
    PointChange change;
    change.kind = kind;
    change.index = scene_.Selection;
    change.before = before;
    change.after = now;
    record(change);
}

void SceneEditor::openDrag(bool added) {
    drag_ = DragStep{scene_.Selection, scene_.selected(), added};
}

void SceneEditor::finishStep() {
    if (!drag_) return;
    const DragStep step = *drag_;
    // The drag is cleared before recording, so a recorder that throws cannot make the same step
    // finish twice.
    drag_.reset();
    // A drag whose index no longer lies within the list is dropped without being recorded.
    if (step.index < 0 || step.index >= scene_.NbObjets()) return;
    PointChange change;
    change.kind = step.added ? PointChange::Kind::Add : PointChange::Kind::Drag;
    change.index = step.index;
    change.before = step.before;
    change.after = scene_.Objets[static_cast<size_t>(step.index)];
    // A grab released where it started changed nothing; an add always did.
    if (step.added || change.after != change.before) record(change);
}

void SceneEditor::endDrag() {
    finishStep();
    scene_.Glisser = false;
}

void SceneEditor::thenShowCount(const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
        // The caption follows the point count whether the steps succeed or throw, and the
        // exception is then passed on unchanged.
        window_.setDeleteCaption(deleteCaption(scene_.NbObjets()));
        throw;
    }
    window_.setDeleteCaption(deleteCaption(scene_.NbObjets()));
}

} // namespace frangeur
