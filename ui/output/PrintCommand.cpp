#include "ui/output/PrintCommand.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/ColourRamp.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/HologramPrinting.h"
#include "ui/output/PrinterSetupDialog.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>

namespace frangeur {

PrintCommand::PrintCommand(TF& F, ColourRamp& ramp, Bindings bindings)
    : F_(F), ramp_(ramp), bindings_(std::move(bindings)) {}

void PrintCommand::bind() {
    MainControls& ui = F_.ui();
    auto handler = F_.errors().guard([this] { btnImprimerClick(); });
    QObject::connect(ui.btnImprimer, &QToolButton::clicked, &F_, handler);
    QObject::connect(ui.miImprimer, &QAction::triggered, &F_, handler);
}

void PrintCommand::btnImprimerClick() {
    MainControls& ui = F_.ui();
    // A print started during a run would print the image being written.
    if (bindings_.runInProgress()) throw Error("Un calcul est déjà en cours");
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;
    if (!F_.platform().execPrinterSetup(&F_, *ui.dlgPrinterSetup)) return;
    F_.fields().edCoteHoloExit();
    const int32_t decalX = StrToInt(ui.edDecalX->text().toStdString());
    const int32_t decalY = StrToInt(ui.edDecalY->text().toStdString());
    if (!ramp_.NoirBlanc || bindings_.imageIsBlank()) {
        F_.options().setNoirBlanc(true);
        bindings_.runBlackAndWhite();
    }
    QPrinter& printer = ui.dlgPrinterSetup->printer();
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
    F_.platform().showWarning(
        &F_, QStringLiteral("Frangeur"),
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
