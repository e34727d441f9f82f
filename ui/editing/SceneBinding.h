#pragma once
// Binds the scene editing to the main window: the mouse over the two views,
// the keys the window receives while no control has the focus, the selection
// fields' exit, the delete button, and the view surfaces shown in the image
// controls. After every editing step the controls' pictures are brought in
// step with the surfaces, repainting only what changed.

#include "scene/SceneEditor.h"
#include "ui/editing/MainEditorView.h"

#include <QObject>
#include <QPoint>

#include <vector>

class QKeyEvent;

namespace frangeur {

class ErrorReporter;
class PixelImage;

class SceneBinding : public QObject {
  public:
    struct Controls {
        PixelImage* ImageXY = nullptr;
        PixelImage* ImageZY = nullptr;
        MainEditorView::Controls editor; // sbSupprimer among them
    };

    // Attaches to the views and the delete button; the controls must outlive
    // the binding.
    SceneBinding(const Controls& controls, ErrorReporter& errors, FocusPolicy& focus,
                 CommandStates& states, char decimalSeparator, Scene& scene, SceneViews& views);
    ~SceneBinding() override;

    SceneEditor& editor() { return editor_; }

    // What the window hands the editing: the keys it receives while no control
    // has the focus (from FormKeyDown), and a selection field left with a text
    // that converted (from edSelExit).
    void keyPressed(QKeyEvent& event);
    void selectionFieldLeft(FieldEdit& field);

    // Shows both views whole again, after the surfaces were rewritten
    // directly (New, Open).
    void refreshViews();

    // No point selected: the ring goes, the selection group and the delete
    // button are disabled and the fields emptied (Escape, New, end of Open).
    void deselect();

    // The point count in the delete button's caption.
    void showPointCount();

    // The points of an import, replacing the scene's or added to them, as
    // one step of the editing.
    void importPoints(const std::vector<THoloObj>& points, bool replace);

    // A recorded step undone (forward false) or redone, shown in the views.
    void applyChange(const PointChange& change, bool forward);

    // Ends a drag in progress, recording its step.
    void endDrag();

  private:
    // Runs one editing step, then shows what it changed in the views, also
    // when the step failed half-way.
    template <class Step> void edit(Step&& step);
    void showChanges();

    void bindView(View view, PixelImage& control);
    void onPress(View view, Qt::MouseButton button);
    void onMove(View view, QPoint position);
    void onRelease(Qt::MouseButton button);

    PixelImage& ImageXY_;
    PixelImage& ImageZY_;
    ErrorReporter& errors_;
    SceneViews& views_;
    MainEditorView view_;
    SceneEditor editor_;
};

} // namespace frangeur
