#pragma once
// "Imprimer": the hologram on paper in black and white, one printer dot per
// image pixel, shifted by the print offsets. A colour image, or one blanked
// by a change of side, is computed again in black and white first.

#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"

#include <QObject>

#include <functional>

class QAction;
class QPrinter;
class QToolButton;

namespace frangeur {

struct ColourRamp;
class FieldEdit;
class OptionRules;
class PrinterSetupDialog;

class PrintCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QToolButton* btnImprimer = nullptr;
        QAction* miImprimer = nullptr;
        PrinterSetupDialog* dlgPrinterSetup = nullptr;
        FieldEdit* edDecalX = nullptr;
        FieldEdit* edDecalY = nullptr;
    };
    struct Bindings {
        std::function<const HoloImage&()> image; // the hologram window's image
        std::function<bool()> imageIsBlank;      // replaced by a change of side since the last run
        std::function<void()> runBlackAndWhite;  // a run that leaves the settings panel enabled
        std::function<bool()> runInProgress;     // the image is being written
        std::function<int32_t()> resolutionOfImage; // dots per inch the image was computed for
        std::function<void()> edCoteHoloExit;       // the side applied to the hologram window
    };

    // `options` checks "Noir blanc" before the black-and-white run.
    PrintCommand(const Controls& controls, const WindowServices& services, OptionRules& options,
                 ColourRamp& ramp, Bindings bindings);

    void bind();
    void btnImprimerClick();

    // Prints the image on a printer already chosen; the document is aborted
    // when anything fails between its beginning and its end.
    static void printOn(QPrinter& printer, const HoloImage& image, int decalX, int decalY);

  private:
    // Asks the printer for the hologram's resolution; warns when it keeps
    // another, since the print is then not at the true scale.
    void askForResolution(QPrinter& printer, int dotsPerInch);

    Controls controls_;
    WindowServices services_;
    OptionRules& options_;
    ColourRamp& ramp_;
    Bindings bindings_;
};

} // namespace frangeur
