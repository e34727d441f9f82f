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
    return depthText(z, window_.tailleZText(), window_.positionZText(), window_.decimalSeparator());
}

void SceneEditor::showSelectedPoint() {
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

void SceneEditor::thenShowCount(const std::function<void()>& steps) {
    try {
        steps();
    } catch (...) {
        window_.setDeleteCaption(deleteCaption(scene_.NbObjets()));
        throw;
    }
    window_.setDeleteCaption(deleteCaption(scene_.NbObjets()));
}

} // namespace frangeur
