/*
 * Lets the user save the hologram image through a save dialog, then writes the file on a
 * background job while a progress window follows it. miEnregHoloClick prepares the shared dialog
 * from imageExportFilter() and the remembered filterIndex_, adds any missing extension and calls
 * write. write reads the bindings, starts job_ and creates progress_. job_'s progress reports move
 * the bar, and its end goes to written, which closes the window and reports a failure. bind must
 * run first, or the menu action does nothing.
 */
#include "ui/output/ExportCommand.h"

#include "files/ImageFormats.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

namespace frangeur {

// Joins one "description|patterns" pair per format with '|'; an entry with extensions tif and tiff
// gives "description|*.tif;*.tiff".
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

ExportCommand::ExportCommand(const Controls& controls, const WindowServices& services,
                             Bindings bindings)
    : controls_(controls), services_(services), bindings_(std::move(bindings)) {}

ExportCommand::~ExportCommand() = default;

void ExportCommand::bind() {
    connect(controls_.miEnregHolo, &QAction::triggered, this,
            services_.errors.guard([this] { miEnregHoloClick(); }));
    connect(&job_, &Job::progressed, this, [this](const JobProgress& progress) {
        if (!progress_) return;
        // Cancelled by its button (canceled()) or otherwise (cancel()).
        if (progress_->wasCanceled()) {
            job_.requestStop();
            return;
        }
        progress_->setValue(static_cast<int>(progress.value));
    });
    connect(&job_, &Job::ended, this, [this](JobEnd end) { written(end); });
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
    // Only an entry that has an extension is remembered, so choosing one without keeps the last
    // format.
    if (!filterExtension(filter, dlgSave.filterIndex()).isEmpty())
        filterIndex_ = dlgSave.filterIndex();
    QString name = dlgSave.fileName();
    // A name "holo" with the png entry chosen becomes "holo.png", and it is written back so the
    // shared dialog holds the name actually written.
    if (QFileInfo(name).suffix().isEmpty()) {
        name += u'.' + filterExtension(filter, filterIndex_);
        dlgSave.setFileName(name);
    }
    write(std::filesystem::path(name.toStdU16String()));
}

void ExportCommand::write(const std::filesystem::path& name) {
    // The progress window is application-modal: one writing at a time.
    if (job_.running()) return;
    PdfOptions pdf;
    pdf.ruler = bindings_.ruler();
    const int32_t side = bindings_.side();
    // The bindings are read here, on the window's thread; the job sees only these copies.
    job_.start([name, image = bindings_.image(), side, dotsPerInch = bindings_.resolutionOfRun(),
                pdf](JobContext& context) {
        // A new white image is made only now, off the window's thread.
        const std::shared_ptr<const HoloImage> source =
            image ? image : std::make_shared<const HoloImage>(side);
        // The bar's fraction is rows over side, so 300 of 1200 rows gives 0.25; a side of 0
        // reports 1.
        saveImage(name, *source, dotsPerInch, &context.stopFlag(), pdf, [&](int32_t rows) {
            context.report({0, rows, source->side(),
                            source->side() > 0 ? static_cast<double>(rows) / source->side() : 1});
        });
    });
    // The maximum is at least 1, since a range of 0 to 0 makes Qt show a busy indicator.
    progress_ = std::make_unique<QProgressDialog>(kSavingCaption, QStringLiteral("Annuler"), 0,
                                                  std::max(side, 1), &services_.window);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumDuration(500); // small images come and go unseen
    // Neither reaching the maximum nor anything else closes or resets the window; only written()
    // does, by destroying it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    connect(progress_.get(), &QProgressDialog::canceled, this, [this] { job_.requestStop(); });
}

void ExportCommand::written(JobEnd end) {
    // Destroying the window closes it, and later progress reports are ignored because progress_ is
    // null.
    progress_.reset();
    if (end == JobEnd::Failed) services_.errors.report(job_.failure());
}

} // namespace frangeur
