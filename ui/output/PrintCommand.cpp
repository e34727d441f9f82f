#include "ui/output/PrintCommand.h"

#include "calibration/TestSheet.h"
#include "files/FileReplace.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "numbers/ProgramVersion.h"
#include "ui/CommandStates.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QDate>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolButton>

#include <filesystem>

namespace frangeur {

namespace {

// The test sheet's date, as a French reader writes it.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// What a job works from, and the page it makes for a preview.
struct PrintCommand::Made {
    Target target = Target::Printer;
    std::shared_ptr<const HoloImage> image; // the test sheet's is made by the job
    Request request;
    std::optional<RulerValues> ruler;
    int dotsPerInch = 0;
    PrintedPage page; // a preview's
    QString date;     // the test sheet's caption's

    // The image to print: the test sheet made on first use.
    const HoloImage& imageToPrint() {
        if (!image)
            image = std::make_shared<const HoloImage>(
                testSheet(request.testSheet, date.toStdString(), std::string(kProgramVersion)));
        return *image;
    }
};

PrintCommand::PrintCommand(const Controls& controls, const WindowServices& services,
                           OptionRules& options, CommandStates& states, Bindings bindings)
    : controls_(controls), services_(services), options_(options), states_(states),
      bindings_(std::move(bindings)) {}

PrintCommand::~PrintCommand() {
    // The preview goes before the printer it shows.
    preview_.reset();
}

void PrintCommand::bind() {
    auto handler = services_.errors.guard([this] { btnImprimerClick(); });
    connect(controls_.btnImprimer, &QToolButton::clicked, this, handler);
    connect(controls_.miImprimer, &QAction::triggered, this, handler);
    connect(controls_.miApercu, &QAction::triggered, this,
            services_.errors.guard([this] { miApercuClick(); }));
    connect(controls_.miMire, &QAction::triggered, this,
            services_.errors.guard([this] { miMireClick(); }));
    connect(controls_.miApercuMire, &QAction::triggered, this,
            services_.errors.guard([this] { miApercuMireClick(); }));
    connect(&job_, &Job::ended, this, [this](JobEnd end) { jobEnded(end); });
    showBusyWhileRunning(job_, services_.window);
}

void PrintCommand::followRuns(const CalculationCommand& calculation) {
    connect(&calculation, &CalculationCommand::runCompleted, this, [this] {
        if (!pending_) return;
        const Request request = *pending_;
        pending_.reset();
        services_.errors.run([&] { makePage(request); });
    });
    for (auto end : {&CalculationCommand::runStopped, &CalculationCommand::runFailed})
        connect(&calculation, end, this, [this] { pending_.reset(); });
}

bool PrintCommand::mayStart(bool duringRun) {
    // A print started during a run would print the image being made.
    if (!duringRun && (bindings_.runInProgress() || pending_)) throw Error(kRunInProgressMessage);
    if (job_.running()) throw Error("Une impression est déjà en cours");
    services_.focus.releaseFocus();
    return !services_.focus.controlHasFocus();
}

void PrintCommand::btnImprimerClick() {
    if (!mayStart()) return;
    if (!services_.platform.execPrinterSetup(&services_.window, *controls_.dlgPrinterSetup)) return;
    request(Target::Printer);
}

void PrintCommand::miApercuClick() {
    if (!mayStart()) return;
    request(Target::Preview);
}

// The test sheet does not touch the hologram: it may be printed while a run
// computes, but not while another page is being made.
void PrintCommand::miMireClick() {
    if (!mayStart(true)) return;
    const int dotsPerInch = bindings_.testSheetResolution();
    // A resolution the sheet cannot be made at is told before the dialog.
    const int32_t side = testSheetLayout(dotsPerInch).side;
    if (!services_.platform.execPrinterSetup(&services_.window, *controls_.dlgPrinterSetup)) return;
    requestTestSheet(Target::Printer, dotsPerInch, side);
}

void PrintCommand::miApercuMireClick() {
    if (!mayStart(true)) return;
    const int dotsPerInch = bindings_.testSheetResolution();
    requestTestSheet(Target::Preview, dotsPerInch, testSheetLayout(dotsPerInch).side);
}

void PrintCommand::requestTestSheet(Target target, int dotsPerInch, int32_t side) {
    Request r = readRequest(target);
    r.testSheet = dotsPerInch;
    askForResolution(controls_.dlgPrinterSetup->printer(), dotsPerInch);
    if (!fitsOrGoesOn(r, side, dotsPerInch)) return;
    if (target == Target::Printer) {
        startPrint(nullptr, r, std::nullopt, dotsPerInch);
        return;
    }
    auto made = std::make_shared<Made>(
        Made{Target::Preview, nullptr, r, std::nullopt, dotsPerInch, PrintedPage{}, today()});
    job_.start([made](JobContext&) {
        made->page = previewedPage(made->imageToPrint(), made->request.decalX, made->request.decalY,
                                   std::nullopt, made->dotsPerInch);
    });
    made_ = std::move(made);
    states_.setPrinting(true);
}

PrintCommand::Request PrintCommand::readRequest(Target target) {
    Request r{target, StrToInt(controls_.edDecalX->text().toStdString()),
              StrToInt(controls_.edDecalY->text().toStdString())};
    // A file that cannot be written is reported before a run is spent on it.
    const QString file = controls_.dlgPrinterSetup->printer().outputFileName();
    if (target == Target::Printer && !file.isEmpty())
        checkReplaceable(std::filesystem::path(file.toStdU16String()));
    return r;
}

void PrintCommand::request(Target target) {
    bindings_.edCoteHoloExit();
    const Request r = readRequest(target);
    if (!bindings_.imagePrintsAsIs()) {
        options_.setNoirBlanc(true);
        bindings_.startBlackAndWhiteRun();
        pending_ = r;
        return;
    }
    makePage(r);
}

void PrintCommand::makePage(const Request& request) {
    // The image's own scale, which the field no longer gives once it changed
    // after the run that made the image; a printer profile's measured
    // resolution for its true one.
    const int32_t dotsPerInch = bindings_.printerResolution(bindings_.resolutionOfImage());
    askForResolution(controls_.dlgPrinterSetup->printer(), dotsPerInch);
    const std::shared_ptr<const HoloImage> image = bindings_.image();
    if (!image) return; // the run that made it was the last, and it is gone
    if (!fitsOrGoesOn(request, image->side(), dotsPerInch)) return;
    if (request.target == Target::Printer) {
        startPrint(image, request, bindings_.ruler(), dotsPerInch);
        return;
    }
    auto made = std::make_shared<Made>(
        Made{Target::Preview, image, request, bindings_.ruler(), dotsPerInch, PrintedPage{}, {}});
    job_.start([made](JobContext&) {
        made->page = previewedPage(*made->image, made->request.decalX, made->request.decalY,
                                   made->ruler, made->dotsPerInch);
    });
    made_ = std::move(made);
    states_.setPrinting(true);
}

bool PrintCommand::fitsOrGoesOn(const Request& request, int side, int dotsPerInch) {
    for (;;) {
        QPrinter& printer = controls_.dlgPrinterSetup->printer();
        const QPageLayout layout = printer.pageLayout();
        const QSize printable = layout.paintRectPixels(printer.resolution()).size();
        if (request.decalX + side <= printable.width() &&
            request.decalY + side <= printable.height())
            return true;
        const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
        const QString text =
            QStringLiteral("L'hologramme (%1 mm) ne tient pas sur la page (%2, %3 × %4 mm) : "
                           "ce qui dépasse de la page ne sera pas imprimé.")
                .arg(dotsPerInch > 0 ? qRound(side * 25.4 / dotsPerInch) : side)
                .arg(layout.pageSize().name())
                .arg(qRound(paper.width()))
                .arg(qRound(paper.height()));
        const QStringList choices{
            request.target == Target::Printer ? QStringLiteral("Imprimer quand même")
                                              : QStringLiteral("Afficher quand même"),
            QStringLiteral("Changer de papier ..."), QStringLiteral("Annuler")};
        switch (services_.platform.askChoice(&services_.window, QStringLiteral("Frangeur"), text,
                                             choices)) {
        case 0:
            return true;
        case 1:
            if (!services_.platform.execPrinterSetup(&services_.window, *controls_.dlgPrinterSetup))
                return false;
            askForResolution(controls_.dlgPrinterSetup->printer(), dotsPerInch);
            break;
        default:
            return false;
        }
    }
}

void PrintCommand::startPrint(const std::shared_ptr<const HoloImage>& image, const Request& request,
                              const std::optional<RulerValues>& ruler, int dotsPerInch) {
    auto made = std::make_shared<Made>(
        Made{Target::Printer, image, request, ruler, dotsPerInch, PrintedPage{}, today()});
    job_.start([made, printer = controls_.dlgPrinterSetup->sharedPrinter()](JobContext& context) {
        const PrintedPage page = printedPage(made->imageToPrint(), made->request.decalX,
                                             made->request.decalY, made->ruler, made->dotsPerInch);
        // Nothing reaches the printer once the program is ending.
        context.checkStop();
        printOn(*printer, page);
    });
    made_ = std::move(made);
    states_.setPrinting(true);
}

void PrintCommand::jobEnded(JobEnd end) {
    const std::shared_ptr<Made> made = std::exchange(made_, nullptr);
    states_.setPrinting(false);
    if (end == JobEnd::Failed) {
        services_.errors.report(job_.failure());
        return;
    }
    if (end != JobEnd::Completed || made->target != Target::Preview) return;
    // The preview's own modal loop runs once this event is over.
    previewed_ = made;
    QMetaObject::invokeMethod(
        this, [this] { services_.errors.run([this] { showPreview(); }); }, Qt::QueuedConnection);
}

void PrintCommand::showPreview() {
    preview_.reset();
    QPrinter& printer = controls_.dlgPrinterSetup->printer();
    preview_ = std::make_unique<QPrintPreviewDialog>(&printer, &services_.window);
    preview_->setObjectName(QStringLiteral("dlgApercu"));
    preview_->setWindowTitle(QStringLiteral("Aperçu avant impression"));
    connect(preview_.get(), &QPrintPreviewDialog::paintRequested, this,
            services_.errors.guard([this](QPrinter* target) { previewPaintRequested(*target); }));
    services_.platform.execModal(*preview_);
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
    if (!previewed_) return;
    if (previewing(printer)) {
        QPainter painter(&printer);
        paintPage(painter, previewed_->page, printer.resolution(), printableArea(printer));
        return;
    }
    // The preview's own "Print", after its printer dialog, which may have
    // chosen another printer: the page goes out as "Imprimer" sends it.
    if (job_.running()) throw Error("Une impression est déjà en cours");
    askForResolution(printer, previewed_->dotsPerInch);
    if (!printer.outputFileName().isEmpty())
        checkReplaceable(std::filesystem::path(printer.outputFileName().toStdU16String()));
    startPrint(previewed_->image, previewed_->request, previewed_->ruler, previewed_->dotsPerInch);
}

void PrintCommand::printOn(QPrinter& printer, const PrintedPage& page) {
    printPage(printer, [&](QPainter& painter) {
        paintPage(painter, page, printer.resolution(), printableArea(printer));
    });
}

} // namespace frangeur
