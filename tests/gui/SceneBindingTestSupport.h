#pragma once
// The scene editing tests: the program started, and the pointer driven over
// the views in view pixels as the desktop would drive it (moves first, the
// pressed view keeping the pointer while a button is held).

#include "tests/gui/GuiTestSupport.h"

#include "scene/HoloObj.h"
#include "scene/Scene.h"
#include "scene/SceneViews.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"

#include <QRgb>
#include <QStringList>

#include <vector>

namespace frangeur {

class PixelImage;

inline void PrintTo(const THoloObj& p, std::ostream* os) {
    *os << '(' << int(p.X) << ", " << int(p.Y) << ", " << int(p.Z) << ')';
}

inline constexpr QRgb PictureWhite = 0xFFFFFFFF;
inline constexpr QRgb PictureBlack = 0xFF000000;
inline constexpr QRgb PictureYellow = 0xFFFFFF00;

class SceneBindingTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }

    Scene& scene() { return programme->scene(); }
    PixelImage& control(View view);

    // Pointer actions at a position in view pixels (which may lie outside
    // the view while a button is held).
    void moveTo(View view, QPoint at);
    void pressAt(View view, Qt::MouseButton button, QPoint at);
    void releaseAt(View view, Qt::MouseButton button, QPoint at);
    void clickAt(View view, Qt::MouseButton button, QPoint at);

    // A key pressed while the window (or the control with the focus) has it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void keypadPlus() { key(Qt::Key_Plus, Qt::KeypadModifier); }
    void keypadMinus() { key(Qt::Key_Minus, Qt::KeypadModifier); }

    // The points as a file would set them up: the list replaced, the views
    // repainted, nothing selected.
    void seed(const std::vector<THoloObj>& points);

    // What the window shows.
    QRgb pixel(View view, int h, int v);
    int yellowCount(View view);
    // edSelX, edSelY, edSelZ, edSelZf.
    QStringList selectionFields();
    QString deleteCaption();
    QString panel(int index);
    // The six point commands, all enabled or all disabled; fails otherwise.
    bool pointCommandsEnabled();
};

} // namespace frangeur
