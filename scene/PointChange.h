#pragma once
// One change of the point list, as the scene editing records it so that it
// can be undone and redone: which point, and its coordinates before and
// after; or, for an import, the whole list before and after.

#include "scene/HoloObj.h"

#include <cstdint>
#include <vector>

namespace frangeur {

struct PointChange {
    enum class Kind {
        Add,    // a point appended with the mouse (and dragged while the button stayed down)
        Drag,   // a point moved by one drag, from the press to the release
        Nudge,  // a point moved by one key
        Field,  // a coordinate typed in a selection field
        Delete, // a point removed
        Import, // points imported from a model, replacing the list or added to it
    };

    Kind kind = Kind::Add;
    // The point concerned, by its place in the list; unused by Import.
    int32_t index = -1;
    // Its coordinates before and after (Add: after only; Delete: before only).
    THoloObj before;
    THoloObj after;
    // Import: the whole list before and after.
    std::vector<THoloObj> pointsBefore;
    std::vector<THoloObj> pointsAfter;

    // Moves of one point: the kinds whose undo puts the point back in place.
    bool isMove() const { return kind == Kind::Drag || kind == Kind::Nudge || kind == Kind::Field; }
};

} // namespace frangeur
