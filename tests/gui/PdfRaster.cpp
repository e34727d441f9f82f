#include "tests/gui/PdfRaster.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace frangeur {

bool pdftocairoAvailable() {
    return !QStandardPaths::findExecutable("pdftocairo").isEmpty();
}

QImage rasterisePdf(const QString& pdfPath, int dotsPerInch, QSize corner) {
    const QString base = pdfPath + QStringLiteral(".page");
    QProcess tool;
    tool.start(QStringLiteral("pdftocairo"),
               {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                QString::number(dotsPerInch), QStringLiteral("-antialias"), QStringLiteral("none"),
                QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"),
                QStringLiteral("0"), QStringLiteral("-W"), QString::number(corner.width()),
                QStringLiteral("-H"), QString::number(corner.height()), pdfPath, base});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        qWarning("pdftocairo failed on %s: %s", qPrintable(pdfPath),
                 tool.readAllStandardError().constData());
        return QImage();
    }
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace frangeur
