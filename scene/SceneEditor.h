#pragma once
// Editing of the scene by mouse, keys, selection fields and the delete button.
// Works on the scene and its two views; everything the window shows besides the
// views goes through EditorView. Each operation runs to completion; the window
// calls them from its own events (its handlers keep their own names).

#include "numbers/Errors.h"
#include "scene/EditorView.h"
#include "scene/Scene.h"
#include "scene/SceneViews.h"

#include <cstdint>
#include <functional>
#include <string>

namespace frangeur {

enum class MouseButton { Left, Right, Middle };

// "   Supprimer (N pts)", the caption of the delete button.
std::string deleteCaption(int32_t pointCount);

class SceneEditor {
  public:
    SceneEditor(Scene& scene, SceneViews& views, EditorView& window);

    const Scene& scene() const { return scene_; }

    // The pointer over a view. Positions are view pixels, relative to the view's top
    // left corner, outside 0..200 while a held button drags past the edge.
    void movePointer(View view, int x, int y);
    // Acts at the last position reported by movePointer, after releasing
    // the focus; does nothing when a field refused its text.
    void pressButton(View view, MouseButton button);
    void releaseButton();

    // Appends a point at the pointer (the other horizontal coordinate from
    // PointRef) and selects it.
    void AjouterPoint(View view);
    // Selects the last point within Tolerance of (h, v) in the view, or none.
    void ChoisirPoint(int h, int v, View view);
    // Deselects (Escape, end of opening a file).
    void ChoisirPoint();
    // Moves the selected point to the pointer minus the grab offset.
    void DeplacerSelection(View view);

    // A key received while no control has the focus (codes in KeyCodes.h).
    void pressKey(int key);

    // A selection field lost the focus. Throws ConversionError when its text is
    // not a whole number, with nothing changed: the window then clears
    // MemoriserSaisie and gives the focus back to the field.
    void applySelectionField(SelectionField field);

    // Deletes the selected point (the delete button or the Delete key), then
    // releases the focus.
    void deleteSelection();

  private:
    enum class Axis { X, Y, Z };

    void stepSelection(int direction);
    void nudge(Axis axis, int delta);

    std::string depthOf(int z) const;
    void showSelectedPoint();
    void clearSelectionFields();
    void vacate(bool front, bool side);
    // Runs steps that follow a change of the point count, then shows the count
    // on the delete button even when one of those steps fails.
    void thenShowCount(const std::function<void()>& steps);

    Scene& scene_;
    SceneViews& views_;
    EditorView& window_;
};

} // namespace frangeur
