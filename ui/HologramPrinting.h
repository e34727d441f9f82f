#pragma once
// Putting the hologram on a page: one device pixel for each image pixel, no
// scaling, no smoothing and no lossy compression, shifted by the offsets.

#include "HoloImage.h"

class QPainter;

namespace frangeur {

// Paints the image with its top-left pixel at device pixel (decalX, decalY)
// of the painter's device, counted from the printable area's corner; pixels
// that fall off the page are simply not printed.
void paintHologram(QPainter& painter, const HoloImage& image, int decalX, int decalY);

} // namespace frangeur
