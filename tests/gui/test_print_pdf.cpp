#include "numbers/Errors.h"
#include "tests/gui/PdfRaster.h"
#include "ui/output/HologramPrinting.h"
#include "ui/output/PrintCommand.h"
#include "ui/widgets/HoloPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace frangeur;

namespace {

// A black-and-white image with structure everywhere, so that any shift,
// scaling or smoothing shows.
HoloImage randomBlackAndWhite(int side, unsigned seed) {
    std::mt19937 random(seed);
    HoloImage image(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random() & 1 ? kWhite : kBlack);
    return image;
}

void printToPdf(const QString& path, int dotsPerInch, const HoloImage& image, int decalX,
                int decalY) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dotsPerInch);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrintCommand::printOn(printer, image, decalX, decalY);
}

TEST(PrintToPdf, OnePrinterDotPerPixelAtTheOffsets) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    QTemporaryDir dir;
    const HoloImage image = randomBlackAndWhite(97, 7);
    struct {
        int decalX, decalY;
    } offsets[] = {{0, 0}, {13, 29}, {-50, -20}};
    for (const auto& o : offsets) {
        const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(o.decalX));
        printToPdf(pdf, 600, image, o.decalX, o.decalY);
        const QImage page = rasterisePdf(pdf, 600, QSize(400, 400));
        ASSERT_FALSE(page.isNull());
        int mismatches = 0, compared = 0;
        for (int y = 0; y < image.side(); ++y)
            for (int x = 0; x < image.side(); ++x) {
                const int px = o.decalX + x, py = o.decalY + y;
                if (px < 0 || py < 0) continue; // off the page: not printed
                ++compared;
                const bool white = qGray(page.pixel(px, py)) > 127;
                if (white != (image.pixel(x, y) == kWhite)) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "offsets " << o.decalX << ", " << o.decalY;
        EXPECT_GT(compared, 3000);
        // Nothing is printed left of or above the image.
        if (o.decalX > 0) {
            EXPECT_EQ(qGray(page.pixel(o.decalX - 1, o.decalY + 5)), 255);
        }
        if (o.decalY > 0) {
            EXPECT_EQ(qGray(page.pixel(o.decalX + 5, o.decalY - 1)), 255);
        }
    }
}

TEST(PrintToPdf, ColoursReachThePageUnchanged) {
    HoloImage image(3);
    image.setPixel(0, 0, 0x0000FF); // red in 0x00BBGGRR
    image.setPixel(1, 0, 0x00FF00);
    image.setPixel(2, 0, 0xFF0000);
    const QImage q = pictureOf(image).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(q.pixel(0, 0), qRgb(255, 0, 0)); // the picture printing draws
    EXPECT_EQ(q.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(q.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(q.pixel(0, 1), qRgb(255, 255, 255));
}

// A failure between the beginning and the end of the document aborts it: the
// error passes on and no file is left, not even one that stood there before.
// A document that cannot begin does not call the drawing at all.
TEST(PrintToPdf, FailedPageLeavesNoFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier print");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool drawn = false;
    EXPECT_THROW(printPage(printer,
                           [&drawn](QPainter& painter) {
                               painter.fillRect(0, 0, 100, 100, Qt::black);
                               drawn = true;
                               throw ResourceError("Plus de ressources système");
                           }),
                 ResourceError);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // The printer serves again afterwards.
    printPage(printer, [](QPainter& painter) { painter.fillRect(0, 0, 100, 100, Qt::black); });
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    const QString unreachable = dir.filePath(QStringLiteral("absent/page.pdf"));
    printer.setOutputFileName(unreachable);
    drawn = false;
    try {
        printPage(printer, [&drawn](QPainter&) { drawn = true; });
        ADD_FAILURE() << "the document began";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Impossible de commencer l'impression");
    }
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("absent"))));
}

} // namespace
