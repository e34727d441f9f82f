#include "ui/output/PrintCommand.h"

#include "files/FileReplace.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/ColourRamp.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/output/PrinterSetupDialog.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>

#include <filesystem>

namespace frangeur {

PrintCommand::PrintCommand(const Controls& controls, const WindowServices& services,
                           OptionRules& options, ColourRamp& ramp, Bindings bindings)
    : controls_(controls), services_(services), options_(options), ramp_(ramp),
      bindings_(std::move(bindings)) {}

PrintCommand::~PrintCommand() = default;

void PrintCommand::bind() {
    auto handler = services_.errors.guard([this] { btnImprimerClick(); });
    connect(controls_.btnImprimer, &QToolButton::clicked, this, handler);
    connect(controls_.miImprimer, &QAction::triggered, this, handler);
    connect(controls_.miApercu, &QAction::triggered, this,
            services_.errors.guard([this] { miApercuClick(); }));
}

bool PrintCommand::mayStart() {
    // A print started during a run would print the image being written.
    if (bindings_.runInProgress()) throw Error(kRunInProgressMessage);
    services_.focus.releaseFocus();
    return !services_.focus.controlHasFocus();
}

void PrintCommand::btnImprimerClick() {
    if (!mayStart()) return;
    if (!services_.platform.execPrinterSetup(&services_.window, *controls_.dlgPrinterSetup)) return;
    QPrinter& printer = controls_.dlgPrinterSetup->printer();
    printOn(printer, preparePage(printer, true));
}

void PrintCommand::miApercuClick() {
    if (!mayStart()) return;
    QPrinter& printer = controls_.dlgPrinterSetup->printer();
    // The page of the last preview is kept until this one is ready.
    PrintedPage page = preparePage(printer, false);
    preview_.reset();
    previewPage_ = std::move(page);
    previewDotsPerInch_ = bindings_.resolutionOfImage();
    preview_ = std::make_unique<QPrintPreviewDialog>(&printer, &services_.window);
    preview_->setObjectName(QStringLiteral("dlgApercu"));
    preview_->setWindowTitle(QStringLiteral("Aperçu avant impression"));
    connect(preview_.get(), &QPrintPreviewDialog::paintRequested, this,
            services_.errors.guard([this](QPrinter* target) { previewPaintRequested(*target); }));
    services_.platform.execModal(*preview_);
}

PrintedPage PrintCommand::preparePage(QPrinter& printer, bool checkTarget) {
    bindings_.edCoteHoloExit();
    const int32_t decalX = StrToInt(controls_.edDecalX->text().toStdString());
    const int32_t decalY = StrToInt(controls_.edDecalY->text().toStdString());
    // A file that cannot be written is reported before a run is spent on it.
    if (checkTarget && !printer.outputFileName().isEmpty())
        checkReplaceable(std::filesystem::path(printer.outputFileName().toStdU16String()));
    if (!ramp_.NoirBlanc || bindings_.imageIsBlank()) {
        options_.setNoirBlanc(true);
        bindings_.runBlackAndWhite();
    }
    // The image's own scale, which the field no longer gives once it changed
    // after the run that made the image.
    const int32_t dotsPerInch = bindings_.resolutionOfImage();
    askForResolution(printer, dotsPerInch);
    return printedPage(bindings_.image(), decalX, decalY, bindings_.ruler(), dotsPerInch);
}

void PrintCommand::askForResolution(QPrinter& printer, int dotsPerInch) {
    // Qt's printers here (a PDF file, or a CUPS queue, which Qt feeds with a
    // PDF) take whatever resolution they are asked for: the hologram's makes
    // one image pixel one dot at the true scale. Only a printer that keeps a
    // resolution of its own is warned about.
    if (dotsPerInch > 0) printer.setResolution(dotsPerInch);
    if (printer.resolution() == dotsPerInch) return;
    services_.platform.showWarning(
        &services_.window, QStringLiteral("Frangeur"),
        QStringLiteral(
            "L'imprimante imprime à %1 points par pouce et non à %2 comme l'indique "
            "« Résolution (ppp) » au calcul : l'hologramme imprimé ne sera pas à sa taille "
            "réelle.")
            .arg(printer.resolution())
            .arg(dotsPerInch));
}

namespace {

// Qt's preview records the page through a paint engine of its own, which
// records pictures; a real print reaches the printer's engine.
bool previewing(QPrinter& printer) {
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

QSize printableArea(QPrinter& printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution()).size();
}

} // namespace

void PrintCommand::previewPaintRequested(QPrinter& printer) {
    if (previewing(printer)) {
        QPainter painter(&printer);
        paintPage(painter, previewPage_, printer.resolution(), printableArea(printer));
        return;
    }
    // The preview's own "Print", after its printer dialog, which may have
    // chosen another printer: the page goes out as "Imprimer" sends it.
    askForResolution(printer, previewDotsPerInch_);
    if (!printer.outputFileName().isEmpty())
        checkReplaceable(std::filesystem::path(printer.outputFileName().toStdU16String()));
    printOn(printer, previewPage_);
}

void PrintCommand::printOn(QPrinter& printer, const PrintedPage& page) {
    printPage(printer, [&](QPainter& painter) {
        paintPage(painter, page, printer.resolution(), printableArea(printer));
    });
}

} // namespace frangeur
