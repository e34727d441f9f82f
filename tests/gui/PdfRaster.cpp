/*
 * Turns a printed PDF into an image by running the external pdftocairo tool, then finds dark pixel
 * runs in it to measure a printed ruler. measureRuler finds the base line with rowWithDarkRun. It
 * then counts runs with darkRunCentres in rows a set distance below that line. Millimetres become
 * pixels through the resolution.
 */
#include "tests/gui/PdfRaster.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace frangeur {

bool pdftocairoAvailable() {
    return !QStandardPaths::findExecutable("pdftocairo").isEmpty();
}

QImage rasterisePdf(const QString& pdfPath, int dotsPerInch, QSize corner) {
    // With -singlefile, pdftocairo writes to this base name plus ".png", which is read back below.
    const QString base = pdfPath + QStringLiteral(".page");
    QProcess tool;
    // Antialiasing is off, so edges stay hard dark or light pixels. -x, -y, -W and -H crop the
    // page to its top-left corner of the requested size.
    tool.start(QStringLiteral("pdftocairo"),
               {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                QString::number(dotsPerInch), QStringLiteral("-antialias"), QStringLiteral("none"),
                QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                QStringLiteral("0"), QStringLiteral("-W"), QString::number(corner.width()),
                QStringLiteral("-H"), QString::number(corner.height()), pdfPath, base});
    // A timeout after 60 s, or a non-zero exit, gives a null image and a warning carrying the
    // tool's error output.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        qWarning("pdftocairo failed on %s: %s", qPrintable(pdfPath),
                 tool.readAllStandardError().constData());
        return QImage();
    }
    // Converted to RGB32 so that pixel() returns plain colours for qGray to test.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace frangeur

namespace frangeur {

namespace {

bool dark(const QImage& page, int x, int y) {
    return qGray(page.pixel(x, y)) < 128;
}

} // namespace

int rowWithDarkRun(const QImage& page, int fromRow, int length) {
    for (int y = qMax(0, fromRow); y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            // The run resets at each light pixel and at each new row. With length 3, a row reading
            // "..###." returns at its fifth pixel, the third dark one.
            run = dark(page, x, y) ? run + 1 : 0;
            if (run >= length) return y;
        }
    }
    return -1;
}

std::vector<double> darkRunCentres(const QImage& page, int row) {
    std::vector<double> centres;
    if (row < 0 || row >= page.height()) return centres;
    for (int x = 0; x < page.width();) {
        if (!dark(page, x, row)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < page.width() && dark(page, x, row))
            ++x;
        // x stops one past the run, so the centre is the mean of its first and last pixels: a run
        // over 10..13 gives 11.5.
        centres.push_back((start + x - 1) / 2.0);
    }
    return centres;
}

bool measureRuler(const QImage& page, int fromRow, int dotsPerInch, RulerMeasure& measure) {
    // Pixels per millimetre: at 254 dpi this is 10.
    const double perMm = dotsPerInch / 25.4;
    // The base line spans the 100 mm; nothing else on the page is that long.
    measure.baseRow = rowWithDarkRun(page, fromRow, static_cast<int>(95 * perMm));
    if (measure.baseRow < 0) return false;
    // Rows a distance in millimetres below the base line, rounded. At 10 px/mm, below(4.25) is
    // baseRow + 43, because 42.5 rounds up.
    const auto below = [&](double mm) { return measure.baseRow + qRound(mm * perMm); };
    measure.ticks = darkRunCentres(page, below(1)).size();
    const std::vector<double> tens = darkRunCentres(page, below(4.25));
    measure.tens = tens.size();
    // With no 10 mm ticks found the distance is 0, and the function still returns true.
    measure.zeroToHundred = tens.empty() ? 0 : tens.back() - tens.front();
    return true;
}

} // namespace frangeur
