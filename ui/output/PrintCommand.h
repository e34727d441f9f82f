#pragma once
// "Imprimer": the hologram on paper in black and white, one printer dot per
// image pixel, shifted by the print offsets, with the control ruler beside it
// when "Règle de contrôle" is checked. A colour image, or one blanked by a
// change of side, is computed again in black and white first; the page is
// printed once that run has completed.
//
// "Aperçu avant impression": the same page on the printer chosen last, in
// Qt's print preview, after the same preparation (the black-and-white run
// included); its own "Print" prints the page "Imprimer" prints.
//
// "Imprimer une mire d'étalonnage ..." and "Aperçu de la mire d'étalonnage
// ...": the printer's test sheet, made at the resolution the printer is to
// be measured at, through the same page as a hologram (printer dialog,
// offsets, preview), without the ruler, whose place the sheet's own take.
//
// Nothing is cut without a word: a hologram that does not fit the printer's
// paper at one dot per pixel is told before the page is made.
//
// The page is made and printed, or made for the preview, by a job, so that
// the window goes on meanwhile; the printer and the image are shared with it
// until it is done.

#include "files/ControlRuler.h"
#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"
#include "ui/output/HologramPrinting.h"
#include "ui/platform/Job.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QPrintPreviewDialog;
class QPrinter;
class QToolButton;

namespace frangeur {

class CalculationCommand;
class CommandStates;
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
        QAction* miMire = nullptr;
        QAction* miApercuMire = nullptr;
    };
    struct Bindings {
        // The hologram window's image, null while it is a new white one.
        std::function<std::shared_ptr<const HoloImage>()> image;
        // The image can be printed without computing it again.
        std::function<bool()> imagePrintsAsIs;
        std::function<void()> startBlackAndWhiteRun; // a run that leaves the panel enabled
        std::function<bool()> runInProgress;         // the image is being made
        std::function<int32_t()> resolutionOfImage;  // dots per inch the image was computed for
        std::function<void()> edCoteHoloExit;        // the side applied to the hologram window
        // The ruler's values for the image, or none when "Règle de contrôle" is off.
        std::function<std::optional<RulerValues>()> ruler;
        // The resolution the printer is asked for, for an image computed at
        // a resolution (a printer profile's measured one for its true one).
        std::function<int(int)> printerResolution;
        // The resolution the test sheet is made at; throws Error.
        std::function<int()> testSheetResolution;
    };

    // `options` checks "Noir blanc" before the black-and-white run.
    PrintCommand(const Controls& controls, const WindowServices& services, OptionRules& options,
                 CommandStates& states, Bindings bindings);
    ~PrintCommand() override;

    void bind();
    // Prints, or previews, once the black-and-white run it started has
    // completed; gives up when that run stops or fails.
    void followRuns(const CalculationCommand& calculation);

    void btnImprimerClick();
    void miApercuClick();
    void miMireClick();
    void miApercuMireClick();

    // The preview window of the last "Aperçu avant impression", if any.
    QPrintPreviewDialog* previewDialog() const { return preview_.get(); }

    // A page is being made or printed.
    bool printing() const { return job_.running(); }

    // Prints the page on a printer already chosen; the document is aborted
    // when anything fails between its beginning and its end. Any thread.
    static void printOn(QPrinter& printer, const PrintedPage& page);

  private:
    enum class Target { Printer, Preview };
    struct Request {
        Target target = Target::Printer;
        int decalX = 0, decalY = 0;
        // The test sheet at this resolution instead of the hologram.
        int testSheet = 0;
    };
    struct Made;

    // Refuses during a print, and during a run unless `duringRun`; false
    // when a field refused its text.
    bool mayStart(bool duringRun = false);
    // The offsets read and the printer's file checked.
    Request readRequest(Target target);
    // The test sheet at this resolution, `side` pixels a side.
    void requestTestSheet(Target target, int dotsPerInch, int32_t side);
    // What both commands do before the page is made: the side applied, the
    // offsets read, the printer's file checked, and the black-and-white run
    // started when the image needs one (the page is then made at its end).
    void request(Target target);
    // The page made by a job, then printed or shown.
    void makePage(const Request& request);
    // Whether the hologram fits the printable area of the printer's paper at
    // one dot per pixel; when it does not, the user chooses to go on, to
    // choose another paper or orientation, or to stop (false).
    bool fitsOrGoesOn(const Request& request, int side, int dotsPerInch);
    // A null image: the request's test sheet, made by the job.
    void startPrint(const std::shared_ptr<const HoloImage>& image, const Request& request,
                    const std::optional<RulerValues>& ruler, int dotsPerInch);
    void jobEnded(JobEnd end);
    void showPreview();
    // Asks the printer for the hologram's resolution; warns when it keeps
    // another, since the print is then not at the true scale.
    void askForResolution(QPrinter& printer, int dotsPerInch);
    // The preview window asks for the page: to show it, or to print it.
    void previewPaintRequested(QPrinter& printer);

    Controls controls_;
    WindowServices services_;
    OptionRules& options_;
    CommandStates& states_;
    Bindings bindings_;
    std::optional<Request> pending_; // waiting for its black-and-white run
    std::shared_ptr<Made> made_;     // what the job in progress makes
    std::unique_ptr<QPrintPreviewDialog> preview_;
    std::shared_ptr<Made> previewed_; // the page the preview shows
    Job job_;
};

} // namespace frangeur
