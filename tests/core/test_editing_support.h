/*
 * FakeEditorView answers every EditorView call from public fields and appends a short text to
 * calls for each change, so a test can check both the final window state and the order in which
 * the editor changed it. Its getters return the same fields, or the tailleZ, positionZ, separator
 * and refuseFocus values a test sets beforehand. expectedViews rebuilds, from the points alone,
 * the pictures both views should hold, and viewsShowScene compares them pixel by pixel against the
 * views the editor painted. The Editing fixture owns the scene, views and fake window and declares
 * the editor after them, so those three are built before the editor that is given them.
 */
#pragma once
// A window stand-in that records what the editing shows, and a fixture that
// drives the editor the way the window's events do.

#include "scene/EditorView.h"
#include "scene/SceneEditor.h"
#include "scene/SelectionMarker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace frangeur::testing {

// Gives the short field names used in the recorded calls, such as "field Zf=2"; "?" is reached
// only for a value outside the four listed.
inline const char* fieldName(SelectionField f) {
    switch (f) {
    case SelectionField::X:
        return "X";
    case SelectionField::Y:
        return "Y";
    case SelectionField::Z:
        return "Z";
    case SelectionField::Zf:
        return "Zf";
    }
    return "?";
}

class FakeEditorView : public EditorView {
  public:
    // Every call that changes the window, in order.
    std::vector<std::string> calls;

    bool groupEnabled = false;
    bool deleteEnabled = false;
    bool commandsEnabled = false;
    std::string caption = "   Supprimer (0 pts)";
    std::array<std::string, 4> fields{};
    // setPointerPanel writes through at(), so a panel index outside 0..7 throws std::out_of_range
    // instead of writing past this array.
    std::array<std::string, 8> panels{"X :", "0", "Y :", "0", "Z :", "0", "", ""};

    std::string tailleZ = "0.5";
    std::string positionZ = "1";
    char separator = '.';
    bool refuseFocus = false; // a field refuses its text when the focus leaves it
    // Counts every releaseFocus call, including the ones refused through refuseFocus.
    int focusReleases = 0;

    // Indexes fields by the enum's underlying value, exactly as setSelectionField and
    // selectionField do, so a test can pre-fill or read a field directly.
    std::string& field(SelectionField f) { return fields[static_cast<size_t>(f)]; }

    void setSelectionGroupEnabled(bool enabled) override {
        groupEnabled = enabled;
        calls.push_back(std::string("group ") + (enabled ? "on" : "off"));
    }
    bool selectionGroupEnabled() const override { return groupEnabled; }
    void setSelectionField(SelectionField f, const std::string& text) override {
        fields[static_cast<size_t>(f)] = text;
        calls.push_back(std::string("field ") + fieldName(f) + "=" + text);
    }
    std::string selectionField(SelectionField f) const override {
        return fields[static_cast<size_t>(f)];
    }
    void setDeleteEnabled(bool enabled) override {
        deleteEnabled = enabled;
        calls.push_back(std::string("delete ") + (enabled ? "on" : "off"));
    }
    void setDeleteCaption(const std::string& text) override {
        caption = text;
        calls.push_back("caption " + text);
    }
    void setPointCommandsEnabled(bool enabled) override {
        commandsEnabled = enabled;
        calls.push_back(std::string("commands ") + (enabled ? "on" : "off"));
    }
    void setPointerPanel(int panel, const std::string& text) override {
        panels.at(static_cast<size_t>(panel)) = text;
        calls.push_back("panel " + std::to_string(panel) + "=" + text);
    }
    std::string tailleZText() const override { return tailleZ; }
    std::string positionZText() const override { return positionZ; }
    char decimalSeparator() const override { return separator; }
    bool releaseFocus() override {
        ++focusReleases;
        calls.push_back("release");
        // The release is counted and recorded before the answer, so a refused release still shows
        // up in calls.
        return !refuseFocus;
    }
};

// The pictures both views must show for a scene, worked out from the points
// alone: each point black, the white pixels of the selected point's disc
// (i*i + j*j <= 24) yellow, everything else white.
inline SceneViews expectedViews(const Scene& scene) {
    SceneViews v;
    for (const THoloObj& p : scene.Objets)
        v.paintPoint(p);
    // Without a selection the pictures are the black points on white only.
    if (!scene.hasSelection()) return v;
    const THoloObj& s = scene.selected();
    for (View view : {View::XY, View::ZY}) {
        // The front view spreads points by X and the side view by Z; both use Y vertically.
        const int across = view == View::XY ? s.X : s.Z;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j)
                if (i * i + j * j <= 24 && ViewSurface::contains(across + i, s.Y + j) &&
                    v.surface(view).pixel(across + i, s.Y + j) == ColourWhite)
                    v.surface(view).setPixel(across + i, s.Y + j, ColourYellow);
    }
    return v;
}

// Scans row v, then column h, in each view and stops at the first differing pixel, naming the
// view, the position and both colours in hex.
inline ::testing::AssertionResult viewsShowScene(const SceneViews& views, const Scene& scene) {
    SceneViews want = expectedViews(scene);
    for (View view : {View::XY, View::ZY})
        for (int v = 0; v < ViewSurface::Size; ++v)
            for (int h = 0; h < ViewSurface::Size; ++h)
                if (views.surface(view).pixel(h, v) != want.surface(view).pixel(h, v))
                    return ::testing::AssertionFailure()
                           << (view == View::XY ? "front" : "side") << " pixel (" << h << ", " << v
                           << ") is " << std::hex << views.surface(view).pixel(h, v)
                           << ", expected " << want.surface(view).pixel(h, v);
    return ::testing::AssertionSuccess();
}

// Counts the pixels of the whole surface that equal colour exactly.
inline int countColour(const ViewSurface& s, uint32_t colour) {
    int n = 0;
    for (uint32_t p : s.pixels())
        n += p == colour;
    return n;
}

class Editing : public ::testing::Test {
  protected:
    Scene scene;
    SceneViews views;
    FakeEditorView window;
    SceneEditor editor{scene, views, window};

    void move(View view, int h, int v) { editor.movePointer(view, h, v); }
    // Moves first, so the button acts at the pointer position just set.
    void press(View view, int h, int v, MouseButton button) {
        move(view, h, v);
        editor.pressButton(view, button);
    }
    void click(View view, int h, int v, MouseButton button) {
        press(view, h, v, button);
        editor.releaseButton();
    }
    // Adding a point is a full right click: move, press, then release.
    void add(View view, int h, int v) { click(view, h, v, MouseButton::Right); }

    // A fresh scene with these points, as a file would bring them, then the
    // given one selected the way the keypad + key selects.
    void load(const std::vector<THoloObj>& points, int selected = -1) {
        // Scene and views are reset by assignment, so the editor keeps the same objects it was
        // built with.
        scene = Scene{};
        views = SceneViews{};
        scene.Objets = points;
        // Points are painted as plain black dots, with no selection ring, as loading a file leaves
        // them.
        for (const THoloObj& p : points)
            views.paintPoint(p);
        // Point commands are on exactly when the scene has points; the group, delete and fields
        // start cleared.
        window.commandsEnabled = !points.empty();
        window.groupEnabled = window.deleteEnabled = false;
        window.fields = {};
        // Key 107 is pressed selected + 1 times: selected 2 gives three presses, and the default
        // -1 gives none.
        for (int k = 0; k <= selected; ++k)
            editor.pressKey(107);
        // Calls made while loading, including those of the key presses, are dropped so a test sees
        // only what follows.
        window.calls.clear();
    }

    // at() throws for an index outside the scene, so a test that reads a missing point fails
    // instead of reading past the end.
    const THoloObj& point(int k) const { return scene.Objets.at(static_cast<size_t>(k)); }
    // Builds the four texts in the order of window.fields, so a test can compare the whole array
    // in one check.
    std::array<std::string, 4> fields(const char* x, const char* y, const char* z, const char* zf) {
        return {x, y, z, zf};
    }
};

} // namespace frangeur::testing
