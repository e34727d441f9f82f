/*
 * Sends pointer and key events to the main window's handle. Positions are given in view pixels and
 * mapped through the view controls into window coordinates. Other helpers read back what the
 * views, fields and status bar show. seed replaces the scene's points directly, without the
 * commands: it clears the selection, then repaints the views from the new list.
 */
#include "tests/gui/SceneBindingTestSupport.h"

#include "ui/editing/SceneBinding.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PixelImage.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace frangeur {

PixelImage& SceneBindingTest::control(View view) {
    // Any view other than XY gives the ZY control.
    return view == View::XY ? *ui().ImageXY : *ui().ImageZY;
}

namespace {

QPoint inWindow(PixelImage& control, QPoint at) {
    return control.mapTo(control.window(), at);
}

} // namespace

void SceneBindingTest::moveTo(View view, QPoint at) {
    // Events go to the window handle, not to the control, so Qt routes them as desktop input. This
    // also keeps the pointer with the pressed control while a button is held.
    QTest::mouseMove(F().windowHandle(), inWindow(control(view), at));
}

void SceneBindingTest::pressAt(View view, Qt::MouseButton button, QPoint at) {
    // The move comes first, so the view sees the pointer arrive before the press, as with a real
    // mouse.
    moveTo(view, at);
    QTest::mousePress(F().windowHandle(), button, Qt::NoModifier, inWindow(control(view), at));
}

void SceneBindingTest::releaseAt(View view, Qt::MouseButton button, QPoint at) {
    moveTo(view, at);
    QTest::mouseRelease(F().windowHandle(), button, Qt::NoModifier, inWindow(control(view), at));
}

void SceneBindingTest::clickAt(View view, Qt::MouseButton button, QPoint at) {
    pressAt(view, button, at);
    releaseAt(view, button, at);
}

void SceneBindingTest::key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    press(F(), k, modifiers);
}

void SceneBindingTest::seed(const std::vector<THoloObj>& points) {
    SceneBinding& binding = programme->sceneBinding();
    // The selection is cleared before the list changes. The views are then repainted from scratch
    // and refreshed once.
    binding.deselect();
    SceneViews& views = programme->views();
    scene().Objets = points;
    // The views are cleared first, so points of the previous scene do not stay painted.
    views.clear();
    for (const THoloObj& p : points)
        views.paintPoint(p);
    binding.refreshViews();
}

// h runs across and v down, in the control's image pixels.
QRgb SceneBindingTest::pixel(View view, int h, int v) {
    return control(view).image().pixel(h, v);
}

int SceneBindingTest::yellowCount(View view) {
    const QImage& picture = control(view).image();
    int count = 0;
    for (int v = 0; v < picture.height(); ++v)
        for (int h = 0; h < picture.width(); ++h)
            count += picture.pixel(h, v) == PictureYellow;
    return count;
}

QStringList SceneBindingTest::selectionFields() {
    return {ui().edSelX->text(), ui().edSelY->text(), ui().edSelZ->text(), ui().edSelZf->text()};
}

QString SceneBindingTest::deleteCaption() {
    return ui().sbSupprimer->text();
}

QString SceneBindingTest::panel(int index) {
    return ui().StatusBar->panelText(index);
}

bool SceneBindingTest::pointCommandsEnabled() {
    // All six states are read first, then each is compared with the first. If only miImprimer
    // differs, the test gets one failure and the state of btnCalculer is returned.
    const bool states[] = {ui().btnCalculer->isEnabled(),       ui().miCalculer->isEnabled(),
                           ui().btnImprimer->isEnabled(),       ui().miImprimer->isEnabled(),
                           ui().miEnregistrerSous->isEnabled(), ui().miEnregistrer->isEnabled()};
    for (bool s : states)
        EXPECT_EQ(s, states[0]) << "the point commands disagree";
    return states[0];
}

} // namespace frangeur
