#pragma once
// Shows a scene view in its image control, one screen pixel per grid cell.
// The surface is the picture of record; the control's picture is a copy kept
// in step with it, rewritten and repainted only where the surface changed.

#include <QRgb>

#include <cstdint>

namespace frangeur {

class PixelImage;
class ViewSurface;

// A surface colour (0x00BBGGRR) as the control's picture holds it.
QRgb toPictureColour(uint32_t surfaceColour);

// Copies the pixels changed since the last call into the control's picture
// and repaints that part of the control only.
void showChanges(ViewSurface& surface, PixelImage& control);

// Copies the whole surface and repaints the whole control (after New or Open
// rewrote the surface).
void showWhole(ViewSurface& surface, PixelImage& control);

} // namespace frangeur
