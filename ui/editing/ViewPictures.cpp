/*
 * Copies view-surface pixels into an image control's QImage, swapping each colour's byte order,
 * and repaints only the copied rectangle. showChanges copies the rectangle the surface reports as
 * changed, while showWhole copies the whole square and discards the pending change.
 */
#include "ui/editing/ViewPictures.h"

#include "scene/ViewSurface.h"
#include "ui/widgets/PixelImage.h"

#include <QImage>
#include <QRect>

namespace frangeur {

namespace {

void copyRect(const ViewSurface& surface, PixelImage& control, const QRect& area) {
    QImage& picture = control.image();
    // Writing QRgb words through scanLine needs a 32-bit RGB layout, so any other format is
    // converted first.
    if (picture.format() != QImage::Format_RGB32) picture.convertTo(QImage::Format_RGB32);
    // The control's picture is made as large as the surface when the window
    // is built; a smaller one shows what fits.
    const QRect rect = area.intersected(picture.rect());
    const auto& pixels = surface.pixels();
    for (int v = rect.top(); v <= rect.bottom(); ++v) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(v));
        const uint32_t* row = pixels.data() + static_cast<size_t>(v) * ViewSurface::Size;
        for (int h = rect.left(); h <= rect.right(); ++h)
            line[h] = toPictureColour(row[h]);
    }
    control.update(rect);
}

} // namespace

QRgb toPictureColour(uint32_t surfaceColour) {
    // Red sits in the surface colour's low byte: 0x000000FF becomes qRgb(255, 0, 0).
    return qRgb(static_cast<int>(surfaceColour & 0xFF),
                static_cast<int>((surfaceColour >> 8) & 0xFF),
                static_cast<int>((surfaceColour >> 16) & 0xFF));
}

void showChanges(ViewSurface& surface, PixelImage& control) {
    const PixelRect changed = surface.takeChangedRect();
    if (changed.empty()) return;
    copyRect(surface, control,
             QRect(QPoint(changed.left, changed.top), QPoint(changed.right, changed.bottom)));
}

void showWhole(ViewSurface& surface, PixelImage& control) {
    // Clearing the pending rectangle stops the next showChanges from copying again what is shown
    // now.
    surface.takeChangedRect();
    copyRect(surface, control, QRect(0, 0, ViewSurface::Size, ViewSurface::Size));
}

} // namespace frangeur
