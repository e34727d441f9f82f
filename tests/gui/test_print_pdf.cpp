#include "numbers/Errors.h"
#include "tests/gui/PdfRaster.h"
#include "ui/output/HologramPrinting.h"
#include "ui/output/PrintCommand.h"
#include "ui/widgets/HoloPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    PrintCommand::printOn(printer, printedPage(image, decalX, decalY, std::nullopt, dotsPerInch));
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

// What a print to a PDF file leaves: a new file, which takes the place of
// an earlier one only once the document is complete (the earlier one is
// intact while the page is drawn); when the print fails, the earlier file as
// it was, or none, and nothing else in the folder. The printer keeps its
// file name and serves again.
struct PdfPrint {
    const char* name;
    bool earlier;         // a file stood there before
    const char* fileName; // in the test's folder
    enum Failure { None, Drawing, DiskFull } failure;
    const char* error; // the error passed on ("%1" for the file's name), or none
    bool drawn;        // the page was drawn
};

void PrintTo(const PdfPrint& p, std::ostream* os) {
    *os << p.name;
}

// Runs `print` in a child process whose files may not grow beyond `limit`
// bytes; returns what it returned, or how it failed.
std::string underFileSizeLimit(rlim_t limit, const std::function<std::string()>& print) {
    int channel[2];
    if (pipe(channel) != 0) return "pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        const rlimit limits{limit, limit};
        setrlimit(RLIMIT_FSIZE, &limits);
        const std::string result = print();
        [[maybe_unused]] const ssize_t n = write(channel[1], result.data(), result.size());
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[1024];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? result : "child ended by a signal";
}

class PdfFile : public ::testing::TestWithParam<PdfPrint> {};

TEST_P(PdfFile, ReplacedOnlyWhenComplete) {
    const PdfPrint& p = GetParam();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QString::fromUtf8(p.fileName));
    const QByteArray earlier = "an earlier print";
    if (p.earlier) {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    const auto current = [&pdf]() -> std::optional<QByteArray> {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    };
    const std::optional<QByteArray> before = current();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Enough structure that the file is far larger than the disk-full limit.
    const QImage picture = pagePicture(randomBlackAndWhite(600, 3));
    bool drawn = false;
    bool intactWhileDrawn = false;
    const auto print = [&]() -> std::string {
        try {
            printPage(printer, [&](QPainter& painter) {
                paintHologram(painter, picture, 0, 0, picture.width());
                drawn = true;
                intactWhileDrawn = current() == before;
                if (p.failure == PdfPrint::Drawing)
                    throw ResourceError("Plus de ressources système");
            });
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    };
    const std::string error =
        p.failure == PdfPrint::DiskFull ? underFileSizeLimit(64 * 1024, print) : print();

    const QString expected = QString::fromUtf8(p.error).replace(QStringLiteral("%1"), pdf);
    EXPECT_EQ(QString::fromStdString(error), expected);
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (p.failure == PdfPrint::DiskFull) {
        EXPECT_EQ(current(), before);
    } else {
        EXPECT_EQ(drawn, p.drawn);
        if (p.drawn) {
            EXPECT_TRUE(intactWhileDrawn);
        }
        EXPECT_EQ(printer.outputFileName(), pdf);
    }
    if (error.empty()) {
        const std::optional<QByteArray> now = current();
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->startsWith("%PDF-"));
        EXPECT_TRUE(now->endsWith("%%EOF\n"));
        EXPECT_EQ(left, QStringList{QStringLiteral("page.pdf")});
    } else {
        EXPECT_EQ(current(), before);
        EXPECT_EQ(left, p.earlier ? QStringList{QStringLiteral("page.pdf")} : QStringList());
    }

    // The printer serves again.
    if (p.failure == PdfPrint::Drawing) {
        printPage(printer, [&](QPainter& painter) {
            paintHologram(painter, picture, 0, 0, picture.width());
        });
        EXPECT_TRUE(current().value_or(QByteArray()).startsWith("%PDF-"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prints, PdfFile,
    ::testing::Values(PdfPrint{"OverAnEarlierFile", true, "page.pdf", PdfPrint::None, "", true},
                      PdfPrint{"NewFile", false, "page.pdf", PdfPrint::None, "", true},
                      PdfPrint{"DrawingFailsOverAnEarlierFile", true, "page.pdf", PdfPrint::Drawing,
                               "Plus de ressources système", true},
                      PdfPrint{"DrawingFailsWithoutAnEarlierFile", false, "page.pdf",
                               PdfPrint::Drawing, "Plus de ressources système", true},
                      PdfPrint{"DiskFullOverAnEarlierFile", true, "page.pdf", PdfPrint::DiskFull,
                               "Impossible d'écrire le fichier « %1 »", true},
                      // A folder that does not exist: the document does not begin.
                      PdfPrint{"FolderMissing", false, "absent/page.pdf", PdfPrint::None,
                               "Impossible d'écrire le fichier « %1 »", false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace

// The ruler goes under the hologram, its left end with the image's but never
// off the page; beside it on the right only when it fits there and not
// under; under when it fits nowhere (600 dpi: 6 mm is 141.7 pixels).
TEST(RulerPlace, UnderTheHologramUnlessOnlyBesideItFits) {
    const RulerDrawing ruler = controlRuler({632.8, 1}, 1500, 600);
    const double gap = 6 / 25.4 * 600;
    const double height = ruler.heightMm / 25.4 * 600;
    const struct {
        const char* name;
        int decalX, decalY;
        QSize printable;
        QPointF place;
    } cases[] = {
        {"under", 20, 30, QSize(4800, 6800), QPointF(20, 30 + 1500 + gap)},
        {"under, kept on the page", -50, 0, QSize(4800, 6800), QPointF(0, 1500 + gap)},
        {"beside", 20, 30, QSize(6000, 1530 + qRound(gap + height) - 5),
         QPointF(20 + 1500 + gap, 30)},
        {"nowhere", 20, 30, QSize(3000, 1600), QPointF(20, 30 + 1500 + gap)},
    };
    for (const auto& c : cases) {
        PrintedPage page;
        page.side = 1500;
        page.decalX = c.decalX;
        page.decalY = c.decalY;
        const QPointF place = rulerPlace(page, ruler, 600, c.printable);
        EXPECT_NEAR(place.x(), c.place.x(), 1e-9) << c.name;
        EXPECT_NEAR(place.y(), c.place.y(), 1e-9) << c.name;
    }
}
