#pragma once
// The two projections of the scene: the front view shows X across and Y down,
// the side view Z across and Y down. One grid unit is one pixel.

#include "scene/HoloObj.h"
#include "scene/ViewSurface.h"

namespace frangeur {

enum class View { XY, ZY };

struct SceneViews {
    ViewSurface ImageXY; // front view
    ViewSurface ImageZY; // side view

    ViewSurface& surface(View view) { return view == View::XY ? ImageXY : ImageZY; }
    const ViewSurface& surface(View view) const { return view == View::XY ? ImageXY : ImageZY; }

    // Paint one pixel; a point read from a file may lie outside the views, and
    // then there is nothing to paint.
    void paint(View view, int h, int v, uint32_t colour) {
        if (ViewSurface::contains(h, v)) surface(view).setPixel(h, v, colour);
    }
    void paintFront(const THoloObj& p, uint32_t colour) { paint(View::XY, p.X, p.Y, colour); }
    void paintSide(const THoloObj& p, uint32_t colour) { paint(View::ZY, p.Z, p.Y, colour); }

    // New and Open: blank both views, then paint each point black.
    void clear() {
        ImageXY.fillWhite();
        ImageZY.fillWhite();
    }
    void paintPoint(const THoloObj& p) {
        paintFront(p, ColourBlack);
        paintSide(p, ColourBlack);
    }
};

} // namespace frangeur
