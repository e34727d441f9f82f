#include "ui/output/PrintCommand.h"

#include "files/FileReplace.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/ColourRamp.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/output/HologramPrinting.h"
#include "ui/output/PrinterSetupDialog.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>

#include <filesystem>

namespace frangeur {

PrintCommand::PrintCommand(const Controls& controls, const WindowServices& services,
                           OptionRules& options, ColourRamp& ramp, Bindings bindings)
    : controls_(controls), services_(services), options_(options), ramp_(ramp),
      bindings_(std::move(bindings)) {}

void PrintCommand::bind() {
    auto handler = services_.errors.guard([this] { btnImprimerClick(); });
    connect(controls_.btnImprimer, &QToolButton::clicked, this, handler);
    connect(controls_.miImprimer, &QAction::triggered, this, handler);
}

void PrintCommand::btnImprimerClick() {
    // A print started during a run would print the image being written.
    if (bindings_.runInProgress()) throw Error("Un calcul est déjà en cours");
    services_.focus.releaseFocus();
    if (services_.focus.controlHasFocus()) return;
    if (!services_.platform.execPrinterSetup(&services_.window, *controls_.dlgPrinterSetup)) return;
    bindings_.edCoteHoloExit();
    const int32_t decalX = StrToInt(controls_.edDecalX->text().toStdString());
    const int32_t decalY = StrToInt(controls_.edDecalY->text().toStdString());
    QPrinter& printer = controls_.dlgPrinterSetup->printer();
    // A file that cannot be written is reported before a run is spent on it.
    if (!printer.outputFileName().isEmpty())
        checkReplaceable(std::filesystem::path(printer.outputFileName().toStdU16String()));
    if (!ramp_.NoirBlanc || bindings_.imageIsBlank()) {
        options_.setNoirBlanc(true);
        bindings_.runBlackAndWhite();
    }
    // The image's own scale, which the field no longer gives once it changed
    // after the run that made the image.
    askForResolution(printer, bindings_.resolutionOfImage());
    printOn(printer, bindings_.image(), decalX, decalY);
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

void PrintCommand::printOn(QPrinter& printer, const HoloImage& image, int decalX, int decalY) {
    const QImage picture = pagePicture(image);
    printPage(printer, [&](QPainter& painter) { paintHologram(painter, picture, decalX, decalY); });
}

} // namespace frangeur
