#pragma once
// What the file format tests share.

#include "scene/Scene.h"

#include <utility>
#include <vector>

namespace frangeur {

inline Scene sceneOf(std::vector<THoloObj> points, int32_t selection = -1) {
    Scene scene;
    scene.Objets = std::move(points);
    scene.Selection = selection;
    return scene;
}

} // namespace frangeur
