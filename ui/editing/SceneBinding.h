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

namespace frangeur {

class FieldEdit;
class PixelImage;
class TF;

class SceneBinding : public QObject {
  public:
    // Attaches to the window's controls and hooks; the window must outlive
    // the binding.
    SceneBinding(TF& window, Scene& scene, SceneViews& views);
    ~SceneBinding() override;

    SceneEditor& editor() { return editor_; }
    // The window's controls as the editing drives them (selection group,
    // delete button and its caption, point commands), for the file commands.
    EditorView& controls() { return controls_; }

    // Shows both views whole again, after the surfaces were rewritten
    // directly (New, Open).
    void refreshViews();

    // No point selected: the ring goes, the selection group and the delete
    // button are disabled and the fields emptied (Escape, end of Open).
    void deselect();

  private:
    // Runs one editing step, then shows what it changed in the views, also
    // when the step failed half-way.
    template <class Step> void edit(Step&& step);
    void showChanges();

    void bindView(View view, PixelImage& control);
    void onPress(View view, Qt::MouseButton button);
    void onMove(View view, QPoint position);
    void onRelease(Qt::MouseButton button);
    void onKey(int qtKey, Qt::KeyboardModifiers modifiers);
    void onSelectionFieldLeft(FieldEdit& field);

    TF& F_;
    SceneViews& views_;
    MainEditorView controls_;
    SceneEditor editor_;
};

} // namespace frangeur
