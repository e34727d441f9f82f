#pragma once
// A printed PDF page as pixels, rendered by pdftocairo at a given resolution.

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace frangeur {

bool pdftocairoAvailable();

// The top-left corner of the first page of the PDF at `dotsPerInch`, or a
// null image on failure.
QImage rasterisePdf(const QString& pdfPath, int dotsPerInch, QSize corner);

// The first row at or below `fromRow` that holds a dark run (grey below 128)
// at least `length` pixels long; -1 when there is none.
int rowWithDarkRun(const QImage& page, int fromRow, int length);

// The centres of the dark runs of a row, across, in pixels.
std::vector<double> darkRunCentres(const QImage& page, int row);

// What a control ruler printed at `dotsPerInch` measures on the page: the
// row of its base line (the first long line at or below `fromRow`), then the
// ticks counted 1 mm below it (every millimetre) and the distance between
// the first and the last of the 10 mm ticks, 4,25 mm below it. False when no
// base line is found.
struct RulerMeasure {
    int baseRow = -1;
    size_t ticks = 0;
    size_t tens = 0;
    double zeroToHundred = 0; // pixels
};
bool measureRuler(const QImage& page, int fromRow, int dotsPerInch, RulerMeasure& measure);

} // namespace frangeur
