// The two halves of the CUPS printing test that need our code; the script
// cups_print.sh runs the server and the queue around them.
//
//   frangeur_cups_print print QUEUE DECALX DECALY [ruler|mire]
//       Prints the known hologram on the queue through Qt (native format, so
//       through libcups, which CUPS_SERVER points to the test's own server),
//       at 600 dots per inch, with the control ruler when asked, or the
//       printer's test sheet instead with "mire", and writes
//       "origin X Y": the top-left corner of the printable area in page
//       pixels, where offsets 0, 0 put the image.
//   frangeur_cups_print check PDF ORIGINX ORIGINY DECALX DECALY [ruler|mire]
//       Renders the top-left corner of the PDF that the queue made at 600
//       dots per inch and compares it, pixel for pixel, with the hologram (or
//       the test sheet) at the origin plus the offsets on a white page; with
//       "ruler", renders the part below it too (pdftocairo, which does not
//       resample) and measures the ruler: 101 millimetre ticks, and 100 mm
//       from its 0 to its 100 within one pixel; with "mire", measures the
//       test sheet's top ruler on the page the same way.
//
// Exit code 0 when all went well, 1 otherwise, 2 on bad arguments.

#include "calibration/TestSheet.h"
#include "synthesis/HoloImage.h"
#include "tests/gui/PdfRaster.h"
#include "ui/output/HologramPrinting.h"
#include "ui/output/PrintCommand.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>
#include <vector>

using namespace frangeur;

namespace {

constexpr int kDotsPerInch = 600;
constexpr int kSide = 300; // half an inch at 600 dots per inch

// Black and white dots with structure everywhere, so that a shift, a scaling,
// a smoothing or a lossy compression anywhere on the way shows.
HoloImage knownHologram() {
    std::mt19937 random(20010601);
    HoloImage image(kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, random() & 1 ? kWhite : kBlack);
    return image;
}

// The test sheet as printed and as compared: any date does.
HoloImage knownTestSheet() {
    return testSheet(kDotsPerInch, "17/12/2026", "test");
}

// What the ruler's caption says: any values do.
constexpr RulerValues kRulerValues{632.8, 1.0};

bool toInt(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

int print(const QString& queue, int decalX, int decalY, bool ruler, bool mire) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    // Qt falls back to a PDF file for a printer it does not know: that would
    // test nothing of CUPS.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat ||
        printer.printerName() != queue) {
        std::fprintf(stderr, "Qt does not see the CUPS queue %s\n", qPrintable(queue));
        return 1;
    }
    printer.setResolution(kDotsPerInch);
    printer.setDocName(QStringLiteral("frangeur-cups-test"));
    if (printer.resolution() != kDotsPerInch) {
        std::fprintf(stderr, "the printer refuses %d dots per inch (it takes %d)\n", kDotsPerInch,
                     printer.resolution());
        return 1;
    }
    const QRect paintRect = printer.pageLayout().paintRectPixels(kDotsPerInch);
    std::printf("origin %d %d\n", paintRect.left(), paintRect.top());
    std::printf("page %s, %dx%d pixels, printable area %dx%d pixels\n",
                qPrintable(printer.pageLayout().pageSize().name()),
                printer.pageLayout().fullRectPixels(kDotsPerInch).width(),
                printer.pageLayout().fullRectPixels(kDotsPerInch).height(), paintRect.width(),
                paintRect.height());
    const std::optional<RulerValues> values = ruler ? std::optional(kRulerValues) : std::nullopt;
    PrintCommand::printOn(printer, printedPage(mire ? knownTestSheet() : knownHologram(), decalX,
                                               decalY, values, kDotsPerInch));
    return 0;
}

// The ruler under the hologram, measured on the page rendered down to it.
int checkRuler(const QString& pdf, int top) {
    const double perMm = kDotsPerInch / 25.4;
    // The whole width the ruler can take on an A4 or Letter page, and down to
    // below its caption.
    const QSize corner(static_cast<int>(200 * perMm), top + kSide + static_cast<int>(30 * perMm));
    const QImage page = rasterisePdf(pdf, kDotsPerInch, corner);
    if (page.size() != corner) {
        std::fprintf(stderr, "rendering %s for the ruler failed\n", qPrintable(pdf));
        return 1;
    }
    RulerMeasure ruler;
    if (!measureRuler(page, top + kSide, kDotsPerInch, ruler)) {
        std::fprintf(stderr, "no ruler under the hologram\n");
        return 1;
    }
    const double expected = 100 * perMm;
    std::printf("ruler: base line at page row %d, %zu ticks, %zu tens, 0 to 100 mm = %.2f "
                "pixels (%.2f expected)\n",
                ruler.baseRow, ruler.ticks, ruler.tens, ruler.zeroToHundred, expected);
    return ruler.ticks == 101 && ruler.tens == 11 && std::abs(ruler.zeroToHundred - expected) <= 1.0
               ? 0
               : 1;
}

// The test sheet's top ruler on the page: the dark runs just below its base
// line, 101 ticks, the first and the last 100 mm apart within one pixel.
int checkSheetRuler(const QImage& page, int left, int top) {
    const TestSheetLayout layout = testSheetLayout(kDotsPerInch);
    const int row = top + layout.horizontal.base + layout.horizontal.thickness + 1;
    std::vector<double> centres;
    for (int x = left; x < page.width();) {
        if (qGray(page.pixel(x, row)) >= 128) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < page.width() && qGray(page.pixel(x, row)) < 128)
            ++x;
        centres.push_back((start + x - 1) / 2.0);
    }
    const double expected = 100 * kDotsPerInch / 25.4;
    const double measured = centres.empty() ? 0 : centres.back() - centres.front();
    std::printf("test sheet's ruler: %zu ticks, 0 to 100 mm = %.2f pixels (%.2f expected)\n",
                centres.size(), measured, expected);
    return centres.size() == 101 && std::abs(measured - expected) <= 1.0 ? 0 : 1;
}

int check(const QString& pdf, int originX, int originY, int decalX, int decalY, bool ruler,
          bool mire) {
    if (!pdftocairoAvailable()) {
        std::fprintf(stderr, "pdftocairo (poppler-utils) is missing\n");
        return 1;
    }
    const HoloImage image = mire ? knownTestSheet() : knownHologram();
    const int side = image.side();
    const int left = originX + decalX, top = originY + decalY;
    // The corner only: a whole page at 600 dots per inch is too big for a
    // QImage; a white band around the image shows stray or shifted dots.
    const QSize corner(qMax(0, left + side) + 40, qMax(0, top + side) + 40);
    const QImage page = rasterisePdf(pdf, kDotsPerInch, corner);
    if (page.size() != corner) {
        std::fprintf(stderr, "rendering %s gave %dx%d pixels instead of %dx%d\n", qPrintable(pdf),
                     page.width(), page.height(), corner.width(), corner.height());
        return 1;
    }
    long mismatches = 0, imagePixels = 0, blackPixels = 0;
    for (int py = 0; py < corner.height(); ++py)
        for (int px = 0; px < corner.width(); ++px) {
            const int x = px - left, y = py - top;
            const bool inImage = x >= 0 && y >= 0 && x < side && y < side;
            const QRgb expected =
                inImage && image.pixel(x, y) == kBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            imagePixels += inImage;
            blackPixels += expected == qRgb(0, 0, 0);
            // Exactly black or white: a grey dot means smoothing or JPEG.
            const QRgb actual = page.pixel(px, py) & 0xFFFFFF;
            if (actual == (expected & 0xFFFFFF)) continue;
            if (++mismatches <= 10)
                std::fprintf(stderr, "page pixel (%d, %d): #%06x instead of #%06x\n", px, py,
                             actual, expected & 0xFFFFFF);
        }
    std::printf("compared %dx%d page pixels, %ld of them from the image (%ld black): "
                "%ld differ\n",
                corner.width(), corner.height(), imagePixels, blackPixels, mismatches);
    if (mismatches != 0 || imagePixels == 0) return 1;
    if (mire) return checkSheetRuler(page, left, top);
    return ruler ? checkRuler(pdf, qMax(0, top)) : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    int a = 0, b = 0, c = 0, d = 0;
    try {
        // A last argument "ruler" adds the control ruler; "mire" prints the
        // test sheet instead of the hologram.
        const bool ruler = args.last() == QLatin1String("ruler");
        const bool mire = args.last() == QLatin1String("mire");
        const qsizetype count = args.size() - (ruler || mire ? 1 : 0);
        if (count == 5 && args[1] == QLatin1String("print") && toInt(args[3], a) &&
            toInt(args[4], b))
            return print(args[2], a, b, ruler, mire);
        if (count == 7 && args[1] == QLatin1String("check") && toInt(args[3], a) &&
            toInt(args[4], b) && toInt(args[5], c) && toInt(args[6], d))
            return check(args[2], a, b, c, d, ruler, mire);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: %s print QUEUE DECALX DECALY [ruler|mire]\n"
                 "       %s check PDF ORIGINX ORIGINY DECALX DECALY [ruler|mire]\n",
                 argv[0], argv[0]);
    return 2;
}
