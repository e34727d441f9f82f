#pragma once
// Editing of the scene by mouse, keys, selection fields and the delete button.
// Works on the scene and its two views; everything the window shows besides the
// views goes through EditorView. Each operation runs to completion; the window
// calls them from its own events (its handlers keep their own names).
//
// Every change of the point list is told to the change recorder as one step
// (PointChange.h), so that the window can keep a history: an add or a drag
// when the drag ends (at the release, or when another operation comes
// first), the other steps as soon as the list has changed. A step that
// changes nothing (a nudge at the edge, a field applied with the value it
// had, a grab released in place) is not told. undo() and redo() put a
// recorded step's change back or again.

#include "numbers/Errors.h"
#include "scene/ChangeRecorder.h"
#include "scene/EditorView.h"
#include "scene/PointChange.h"
#include "scene/Scene.h"
#include "scene/SceneViews.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frangeur {

enum class MouseButton { Left, Right, Middle };

// "   Supprimer (N pts)", the caption of the delete button.
std::string deleteCaption(int32_t pointCount);

class SceneEditor {
  public:
    SceneEditor(Scene& scene, SceneViews& views, EditorView& window);

    const Scene& scene() const { return scene_; }

    // Where the steps are told (none: they are made and forgotten).
    void setChangeRecorder(ChangeRecorder* recorder) { recorder_ = recorder; }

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

    // Replaces the list with these points, or adds them at its end, as one
    // step, which the recorder makes when there is one; afterwards no point
    // is selected and the point commands are usable, as after opening a
    // file.
    void importPoints(const std::vector<THoloObj>& points, bool replace);

    // Ends the drag in progress, recording its step: the moves that follow
    // until the button is released move nothing.
    void endDrag();
    // Drops the drag's step unrecorded: the list it concerned was replaced
    // from outside the editing (New, Open).
    void forgetDrag() { drag_.reset(); }

    // Puts the list back as it was before a recorded step, or as it was after
    // it, and draws the views again. The point the step concerned is then
    // selected, or none when the step's point is gone or after an import. A
    // drag in progress ends. Throws std::logic_error when the step does not
    // fit the list (it was recorded on another one).
    void undo(const PointChange& change);
    void redo(const PointChange& change);

  private:
    // The step a press opens: the point grabbed, picked or added, and where
    // it was.
    struct DragStep {
        int32_t index;
        THoloObj before;
        bool added;
    };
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

    void openDrag(bool added);
    void finishStep();
    void record(const PointChange& change);
    void recordMove(PointChange::Kind kind, const THoloObj& before);
    void apply(const PointChange& change, bool forward);
    void redrawViews();

    Scene& scene_;
    SceneViews& views_;
    EditorView& window_;
    ChangeRecorder* recorder_ = nullptr;
    std::optional<DragStep> drag_;
};

} // namespace frangeur
