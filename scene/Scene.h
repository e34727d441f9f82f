#pragma once
// The scene: the ordered point list, its selection and the small records that
// the mouse and key editing share. One instance serves the whole program.

#include "scene/HoloObj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace frangeur {

struct Scene {
    std::vector<THoloObj> Objets; // in the order the points were added or read
    int32_t Selection = -1;       // index in Objets, -1 for none

    TPoint3D Curseur{100, 0, 100};  // last pointer position over a view
    TPoint3D Decalage{0, 0, 0};     // grab offset: pointer minus point
    TPoint3D PointRef{100, 0, 100}; // X given to points added in the side view, Z in the front view
    int32_t Tolerance = 3;          // half-width of the pick window
    bool Glisser = false;           // a drag is in progress

    int32_t NbObjets() const { return static_cast<int32_t>(Objets.size()); }
    bool hasSelection() const { return Selection >= 0; }
    THoloObj& selected() { return Objets[static_cast<size_t>(Selection)]; }
    const THoloObj& selected() const { return Objets[static_cast<size_t>(Selection)]; }

    void clear() {
        Objets.clear();
        Selection = -1;
    }
};

// Grid value as the user sees it: v - 100.
std::string centredText(int v);

// Depth of grid Z in metres, Taille Z x Z / 200 + Position Z in extended
// precision, written with the pattern "##0.###" and the given separator.
long double depthOf(int z, long double tailleZ, long double positionZ);
std::string depthText(int z, long double tailleZ, long double positionZ, char separator);

// The same from the texts of the two fields; throws the conversion error.
std::string depthText(int z, const std::string& tailleZText, const std::string& positionZText,
                      char separator);

} // namespace frangeur
