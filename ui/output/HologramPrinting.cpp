#include "ui/output/HologramPrinting.h"

#include "files/FileReplace.h"
#include "files/PdfWriter.h"
#include "numbers/Errors.h"
#include "ui/widgets/HoloPicture.h"

#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace frangeur {

QImage pagePicture(const HoloImage& image) {
    if (image.side() <= 0) return QImage();
    // The picture's fourth byte is 0, which a PDF would take for transparency:
    // an opaque copy of the same colours goes to the page.
    QImage picture = pictureOf(image).convertToFormat(QImage::Format_RGB32);
    // Qt answers a lack of memory with a null image, which would print as a
    // blank page.
    if (picture.isNull()) throw ResourceError("Plus de ressources système");
    return picture;
}

void paintHologram(QPainter& painter, const QImage& picture, int decalX, int decalY, int side) {
    if (picture.isNull()) return;
    painter.save();
    painter.resetTransform();
    // Without this Qt stores the image in a PDF as JPEG, which would blur the
    // fringes; and no smoothing, since every dot counts.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (picture.width() == side && picture.height() == side) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPoint(decalX, decalY), picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(decalX, decalY, side, side), picture);
    }
    painter.restore();
}

void paintRuler(QPainter& painter, const RulerDrawing& ruler, QPointF topLeft,
                double deviceDotsPerInch) {
    const double perMm = deviceDotsPerInch / 25.4;
    const auto at = [&](double xMm, double yMm) {
        return QPointF(topLeft.x() + xMm * perMm, topLeft.y() + yMm * perMm);
    };
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const RulerDrawing::Mark& m : ruler.marks)
        painter.fillRect(QRectF(at(m.x, m.y), QSizeF(m.width * perMm, m.height * perMm)),
                         Qt::black);
    painter.setPen(Qt::black);
    for (const RulerDrawing::Label& l : ruler.labels) {
        QFont font(QStringLiteral("Helvetica"));
        font.setPointSizeF(l.sizePt);
        painter.setFont(font);
        painter.drawText(at(l.x, l.baseline), QString::fromStdString(l.text));
    }
    painter.restore();
}

PrintedPage printedPage(const HoloImage& image, int decalX, int decalY,
                        const std::optional<RulerValues>& ruler, int dotsPerInch) {
    PrintedPage page{pagePicture(image), image.side(), decalX, decalY, std::nullopt};
    if (ruler) page.ruler = controlRuler(*ruler, image.side(), dotsPerInch);
    return page;
}

PrintedPage previewedPage(const HoloImage& image, int decalX, int decalY,
                          const std::optional<RulerValues>& ruler, int dotsPerInch) {
    PrintedPage page{QImage(), image.side(), decalX, decalY, std::nullopt};
    if (image.side() > 0) {
        page.picture = averagedPicture(image, std::min(image.side(), kPreviewSide));
        if (page.picture.isNull()) throw ResourceError("Plus de ressources système");
    }
    if (ruler) page.ruler = controlRuler(*ruler, image.side(), dotsPerInch);
    return page;
}

QPointF rulerPlace(const PrintedPage& page, const RulerDrawing& ruler, double deviceDotsPerInch,
                   QSize printable) {
    const double perMm = deviceDotsPerInch / 25.4;
    const double gap = kRulerGapMm * perMm;
    const QPointF under(std::max(page.decalX, 0), std::max(0.0, page.decalY + page.side + gap));
    const QPointF beside(page.decalX + page.side + gap, std::max(page.decalY, 0));
    const bool fitsUnder = under.y() + ruler.heightMm * perMm <= printable.height();
    const bool fitsBeside = beside.x() + ruler.widthMm * perMm <= printable.width() &&
                            beside.y() + ruler.heightMm * perMm <= printable.height();
    return !fitsUnder && fitsBeside ? beside : under;
}

void paintPage(QPainter& painter, const PrintedPage& page, double deviceDotsPerInch,
               QSize printable) {
    paintHologram(painter, page.picture, page.decalX, page.decalY, page.side);
    if (page.ruler)
        paintRuler(painter, *page.ruler,
                   rulerPlace(page, *page.ruler, deviceDotsPerInch, printable), deviceDotsPerInch);
}

namespace {

// Begins the document, lets drawPage paint it and ends it.
void paintDocument(QPrinter& printer, const std::function<void(QPainter&)>& drawPage) {
    QPainter painter;
    if (!painter.begin(&printer)) throw Error("Impossible de commencer l'impression");
    try {
        drawPage(painter);
    } catch (...) {
        // Qt's PDF and CUPS engines cannot abort: ending the painter completes
        // the document. A CUPS job goes out all the same, which is why the
        // picture is made before the document begins.
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end()) throw Error("L'impression n'a pas pu être terminée");
}

// Qt's PDF engine does not report a write that failed (a full disk): a file
// it cut short lacks its end, the "%%EOF" line after the place of the
// cross-reference table, which must be found where that place says.
bool wholePdf(std::FILE* file) {
    char tail[64];
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t size = ftello(file);
    const off_t tailSize = std::min<off_t>(size, sizeof tail);
    if (tailSize <= 0 || fseeko(file, size - tailSize, SEEK_SET) != 0 ||
        std::fread(tail, 1, static_cast<size_t>(tailSize), file) != static_cast<size_t>(tailSize))
        return false;
    const std::string_view text(tail, static_cast<size_t>(tailSize));
    const size_t at = text.rfind("startxref");
    if (at == std::string_view::npos || !text.ends_with("%%EOF\n")) return false;
    off_t place = 0;
    for (size_t i = text.find_first_not_of(" \r\n", at + 9);
         i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        place = place * 10 + (text[i] - '0');
    char xref[4];
    const bool found = place > 0 && place < size && fseeko(file, place, SEEK_SET) == 0 &&
                       std::fread(xref, 1, sizeof xref, file) == sizeof xref &&
                       std::string_view(xref, sizeof xref) == "xref";
    std::rewind(file);
    return found;
}

} // namespace

void printPage(QPrinter& printer, const std::function<void(QPainter&)>& drawPage) {
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        paintDocument(printer, drawPage);
        return;
    }
    // Qt opens the output file, emptying it, when the document begins: the
    // document is written to a file of its own beside it, which takes its
    // place once complete, so that a print that fails leaves no partial file
    // and the previous one as it was. The engine writes by name: the new
    // file's is the one its descriptor gives.
    ReplacementFile file(std::filesystem::path(target.toStdU16String()));
    printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(fileno(file.stream())));
    const auto nameBack = qScopeGuard([&] { printer.setOutputFileName(target); });
    paintDocument(printer, drawPage);
    if (!wholePdf(file.stream())) throw file.cannotWrite();
    file.commit();
}

} // namespace frangeur
