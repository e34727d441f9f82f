#pragma once
// "Imprimer": the hologram on paper in black and white, one printer dot per
// image pixel, shifted by the print offsets, with the control ruler beside it
// when "Règle de contrôle" is checked. A colour image, or one blanked by a
// change of side, is computed again in black and white first.
//
// "Aperçu avant impression": the same page on the printer chosen last, in
// Qt's print preview, after the same preparation (the black-and-white run
// included); its own "Print" prints that page as "Imprimer" does.

#include "files/ControlRuler.h"
#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"
#include "ui/output/HologramPrinting.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QPrintPreviewDialog;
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
        QAction* miApercu = nullptr;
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
        // The ruler's values for the image, or none when "Règle de contrôle" is off.
        std::function<std::optional<RulerValues>()> ruler;
    };

    // `options` checks "Noir blanc" before the black-and-white run.
    PrintCommand(const Controls& controls, const WindowServices& services, OptionRules& options,
                 ColourRamp& ramp, Bindings bindings);
    ~PrintCommand() override;

    void bind();
    void btnImprimerClick();
    void miApercuClick();

    // The preview window of the last "Aperçu avant impression", if any.
    QPrintPreviewDialog* previewDialog() const { return preview_.get(); }

    // Prints the page on a printer already chosen; the document is aborted
    // when anything fails between its beginning and its end.
    static void printOn(QPrinter& printer, const PrintedPage& page);

  private:
    // Refuses during a run; false when a field refused its text.
    bool mayStart();
    // What both commands do before the page is drawn: the side applied, the
    // offsets read, the black-and-white run when the image needs one, the
    // printer set to the image's resolution. `target` is checked first when
    // the printer writes a file.
    PrintedPage preparePage(QPrinter& printer, bool checkTarget);
    // Asks the printer for the hologram's resolution; warns when it keeps
    // another, since the print is then not at the true scale.
    void askForResolution(QPrinter& printer, int dotsPerInch);
    // The preview window asks for the page: to show it, or to print it.
    void previewPaintRequested(QPrinter& printer);

    Controls controls_;
    WindowServices services_;
    OptionRules& options_;
    ColourRamp& ramp_;
    Bindings bindings_;
    std::unique_ptr<QPrintPreviewDialog> preview_;
    PrintedPage previewPage_;
    int previewDotsPerInch_ = 0;
};

} // namespace frangeur
