/*
 * Connects the main window to SceneEditor. Mouse signals from the XY and ZY image controls, the
 * delete button, window keys and the selection fields' exits each become one editor call wrapped
 * in edit(), which then copies the changed part of both view surfaces into the controls. Slot
 * handlers run under ErrorReporter's guard, so an editor exception is reported rather than
 * escaping the event loop. editor_ is given view_ at construction, so view_ must stay declared
 * before it.
 */
#include "ui/editing/SceneBinding.h"

#include "ui/editing/EditingKeys.h"
#include "ui/editing/ViewPictures.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PixelImage.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

namespace frangeur {

namespace {

// The buttons the editing knows; the others (back, forward ...) edit nothing.
std::optional<MouseButton> editingButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

SceneBinding::SceneBinding(const Controls& controls, ErrorReporter& errors, FocusPolicy& focus,
                           CommandStates& states, char decimalSeparator, Scene& scene,
                           SceneViews& views)
    : ImageXY_(*controls.ImageXY), ImageZY_(*controls.ImageZY), errors_(errors), views_(views),
      view_(controls.editor, focus, states, decimalSeparator), editor_(scene, views, view_) {
    bindView(View::XY, ImageXY_);
    bindView(View::ZY, ImageZY_);
    connect(controls.editor.sbSupprimer, &QToolButton::clicked, this,
            errors_.guard([this] { edit([this] { editor_.deleteSelection(); }); }));
    // The controls start from the whole surfaces, since no changed rectangle yet covers what the
    // surfaces already hold.
    refreshViews();
}

SceneBinding::~SceneBinding() = default;

void SceneBinding::bindView(View view, PixelImage& control) {
    connect(&control, &PixelImage::mousePressed, this,
            errors_.guard([this, view](Qt::MouseButton button, QPoint) { onPress(view, button); }));
    connect(&control, &PixelImage::mouseMoved, this,
            errors_.guard([this, view](QPoint position, QPoint) { onMove(view, position); }));
    connect(&control, &PixelImage::mouseReleased, this,
            errors_.guard([this](Qt::MouseButton button, QPoint) { onRelease(button); }));
}

template <class Step> void SceneBinding::edit(Step&& step) {
    // The scope guard runs even when step throws, so a half-done edit reaches the screen before
    // the exception goes on to the guard or the caller.
    const auto showAfter = qScopeGuard([this] { showChanges(); });
    step();
}

void SceneBinding::showChanges() {
    // Both surfaces are checked after any step; one with nothing changed returns at once.
    frangeur::showChanges(views_.ImageXY, ImageXY_);
    frangeur::showChanges(views_.ImageZY, ImageZY_);
}

void SceneBinding::refreshViews() {
    showWhole(views_.ImageXY, ImageXY_);
    showWhole(views_.ImageZY, ImageZY_);
}

void SceneBinding::deselect() {
    edit([this] { editor_.ChoisirPoint(); });
}

void SceneBinding::showPointCount() {
    // The caption text comes from deleteCaption, given the scene's current point count.
    view_.setDeleteCaption(deleteCaption(editor_.scene().NbObjets()));
}

void SceneBinding::importPoints(const std::vector<THoloObj>& points, bool replace) {
    edit([&] { editor_.importPoints(points, replace); });
}

void SceneBinding::applyChange(const PointChange& change, bool forward) {
    edit([&] {
        if (forward)
            editor_.redo(change);
        else
            editor_.undo(change);
    });
}

void SceneBinding::endDrag() {
    editor_.endDrag();
}

void SceneBinding::onPress(View view, Qt::MouseButton button) {
    // The press acts where the last move put the pointer, as the editing
    // expects; the desktop always reports a move there first.
    if (const auto pressed = editingButton(button))
        edit([&] { editor_.pressButton(view, *pressed); });
}

void SceneBinding::onMove(View view, QPoint position) {
    edit([&] { editor_.movePointer(view, position.x(), position.y()); });
}

void SceneBinding::onRelease(Qt::MouseButton button) {
    // A release is not wrapped in edit(), so nothing is redrawn here, and a release of any other
    // button is ignored.
    if (editingButton(button)) editor_.releaseButton();
}

void SceneBinding::keyPressed(QKeyEvent& event) {
    errors_.run([&] {
        // A key that maps to 0 is dropped with no editing step and no redraw.
        if (const int key = editingKeyCode(event.key(), event.modifiers()))
            edit([&] { editor_.pressKey(key); });
    });
}

void SceneBinding::selectionFieldLeft(FieldEdit& field) {
    // Called from the field's exit rule, which has already taken the error
    // path for a text that does not convert; whatever fails here goes back to
    // that rule, which shows it once the focus has moved.
    const MainEditorView::Controls& c = view_.controls();
    // Any field that is neither edSelX nor edSelY counts as Z.
    const SelectionField which = &field == c.edSelX   ? SelectionField::X
                                 : &field == c.edSelY ? SelectionField::Y
                                                      : SelectionField::Z;
    edit([&] { editor_.applySelectionField(which); });
}

} // namespace frangeur
