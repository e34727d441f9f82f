#pragma once
// A printed PDF page as pixels, rendered by pdftocairo at a given resolution.

#include <QImage>
#include <QSize>
#include <QString>

namespace frangeur {

bool pdftocairoAvailable();

// The top-left corner of the first page of the PDF at `dotsPerInch`, or a
// null image on failure.
QImage rasterisePdf(const QString& pdfPath, int dotsPerInch, QSize corner);

} // namespace frangeur
