// The selection fields: a value typed in the X, Y or Z field is applied to
// the selected point when the field is left.

#include "numbers/NumberText.h"
#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

namespace frangeur {

void SceneEditor::applySelectionField(SelectionField field) {
    if (field == SelectionField::Zf || !window_.selectionGroupEnabled()) return;
    // Throws before anything changes; the window handles focus and message.
    int32_t typed = StrToInt(window_.selectionField(field));
    if (!scene_.hasSelection()) return;
    finishStep();
    THoloObj& p = scene_.selected();
    const THoloObj before = p;
    EffacerMarque(views_, p);
    // Out-of-range values are not errors: they are brought to the nearest
    // face of the cube, and the field says so.
    int32_t value = typed;
    if (typed > 100) {
        window_.setSelectionField(field, "100");
        value = 100;
    } else if (typed < -100) {
        window_.setSelectionField(field, "-100");
        value = -100;
    }
    const auto grid = static_cast<uint8_t>(value + 100);
    switch (field) {
    case SelectionField::X:
        if (SeulEnXY(scene_)) views_.paintFront(p, ColourWhite);
        p.X = grid;
        recordMove(PointChange::Kind::Field, before);
        views_.paintFront(p, ColourBlack);
        scene_.PointRef.X = p.X;
        break;
    case SelectionField::Z:
        if (SeulEnZY(scene_)) views_.paintSide(p, ColourWhite);
        p.Z = grid;
        recordMove(PointChange::Kind::Field, before);
        views_.paintSide(p, ColourBlack);
        window_.setSelectionField(SelectionField::Zf, depthOf(p.Z));
        scene_.PointRef.Z = p.Z;
        break;
    case SelectionField::Y:
        if (SeulEnXY(scene_)) views_.paintFront(p, ColourWhite);
        if (SeulEnZY(scene_)) views_.paintSide(p, ColourWhite);
        p.Y = grid;
        recordMove(PointChange::Kind::Field, before);
        views_.paintPoint(p);
        break;
    case SelectionField::Zf:
        break;
    }
    MarquerSelection(views_, p);
}

} // namespace frangeur
