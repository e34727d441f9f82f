#include "ui/output/ExportCommand.h"

#include "files/ImageFormats.h"
#include "ui/output/ImageSaving.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileDialog.h"

#include <QAction>
#include <QFileInfo>

#include <filesystem>

namespace frangeur {

QString imageExportFilter() {
    QString filter;
    for (const ImageFormatEntry& entry : imageFormats()) {
        if (!filter.isEmpty()) filter += u'|';
        filter += QString::fromUtf8(entry.description) + u'|';
        // The bitmap's pattern has no dot, as it always had: it lists every
        // file whose name ends in the three letters.
        if (entry.format == ImageFormat::Bmp) {
            filter += QStringLiteral("*bmp");
            continue;
        }
        for (size_t i = 0; i < entry.extensions.size(); ++i)
            filter += (i ? QStringLiteral(";*.") : QStringLiteral("*.")) +
                      QString::fromLatin1(entry.extensions[i]);
    }
    return filter;
}

void ExportCommand::bind() {
    connect(controls_.miEnregHolo, &QAction::triggered, this,
            services_.errors.guard([this] { miEnregHoloClick(); }));
}

void ExportCommand::miEnregHoloClick() {
    FileDialog& dlgSave = *controls_.dlgSave;
    const QString filter = imageExportFilter();
    const QString offered = filterExtension(filter, filterIndex_);
    dlgSave.setFilter(filter);
    dlgSave.setFilterIndex(filterIndex_);
    dlgSave.setDefaultExt(offered);
    dlgSave.setFileName(proposedName(dlgSave.fileName(), offered));
    if (!services_.platform.execSaveDialog(&services_.window, dlgSave)) return;
    if (!filterExtension(filter, dlgSave.filterIndex()).isEmpty())
        filterIndex_ = dlgSave.filterIndex();
    QString name = dlgSave.fileName();
    if (QFileInfo(name).suffix().isEmpty()) {
        name += u'.' + filterExtension(filter, filterIndex_);
        dlgSave.setFileName(name);
    }
    PdfOptions pdf;
    pdf.ruler = bindings_.ruler();
    saveImageWithProgress(&services_.window, std::filesystem::path(name.toStdU16String()),
                          bindings_.image(), bindings_.resolutionOfRun(), pdf);
}

} // namespace frangeur
