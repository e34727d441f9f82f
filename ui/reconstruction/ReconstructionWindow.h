#pragma once
// The window "Reconstruction": what the printed sheet shows when lit by the
// laser, at a distance z chosen with a slider or typed in metres, with
// automatic contrast and a mark where each point of the scene at about that
// depth should focus.
//
// The sheet is either the ideal image ("Image idéale") or the sheet as the
// printer makes it ("Feuille imprimée": the black-and-white pattern
// "Imprimer" prints, with round dots of the printer model's diameter at its
// true resolution, and the toner's and film's transmissions); "Lumière
// directe" keeps the undiffracted light and the twin image, as on the wall.
// Under the picture, the quality figures of the points at that depth; beside
// it, what the hologram's geometry allows.
//
// The computation runs in jobs off the window's thread: the window shares
// the hologram image it is given, and shows each picture when it arrives. While the slider moves,
// the depths it passes over that could not be computed in time are skipped.

#include "synthesis/HoloImage.h"
#include "synthesis/ReconstructionDepths.h"
#include "ui/reconstruction/ReconstructionWorker.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSlider;

namespace frangeur {

class ErrorReporter;
class ReconstructionView;

// Caption of the window.
inline constexpr const char* kReconstructionCaption = "Reconstruction";

// Positions of the depth slider.
inline constexpr int kDepthSteps = 1000;

class ReconstructionWindow : public QWidget {
    Q_OBJECT
  public:
    ReconstructionWindow(ErrorReporter& errors, char decimalSeparator);
    ~ReconstructionWindow() override;

    // A new hologram: the image (shared: it never changes), the run that
    // made it and a number telling it from the others. The slider takes the
    // run's range, the geometry the run's values; the picture comes with the
    // next depth.
    void load(std::shared_ptr<const HoloImage> image, const ReconstructionRun& run,
              uint64_t number);
    // The number of the hologram shown, 0 when none (before load(), once the
    // window is closed, which frees the reconstruction, and after an error).
    uint64_t hologram() const { return number_; }

    // The depth asked for, in metres: the slider and the field follow it and
    // the picture at that depth is computed.
    void setDepth(double depth);
    double depth() const { return depth_; }
    DepthRange range() const { return range_; }

    // The picture shown (side x side, 8-bit grey), its depth and its marks.
    const QImage& picture() const;
    double shownDepth() const { return shownDepth_; }
    const std::vector<FocusMark>& marks() const;
    // A picture has been asked for and has not arrived yet.
    bool updating() const { return updating_; }

    // How the sheet is taken, and the printer model (the window's own).
    const SheetSettings& settings() const { return settings_; }
    void setSettings(const SheetSettings& settings);

    // The figures of the picture shown.
    const QualityFigures& figures() const { return figures_; }

    // The controls, for the tests.
    ReconstructionView* Picture() const { return Picture_; }
    QLabel* lbZ() const { return lbZ_; }
    QLineEdit* edZ() const { return edZ_; }
    QSlider* slZ() const { return slZ_; }
    QLabel* lbInfo() const { return lbInfo_; }
    QRadioButton* rbIdeale() const { return rbIdeale_; }
    QRadioButton* rbFeuille() const { return rbFeuille_; }
    QCheckBox* cbLumiere() const { return cbLumiere_; }
    QLineEdit* edResolution() const { return edResolution_; }
    QLineEdit* edPoint() const { return edPoint_; }
    QLineEdit* edEncre() const { return edEncre_; }
    QLineEdit* edFilm() const { return edFilm_; }
    QLabel* lbQualite() const { return lbQualite_; }
    QLabel* lbFenetre() const { return lbFenetre_; }
    QLabel* lbGeometrie() const { return lbGeometrie_; }
    QProgressBar* pbFeuille() const { return pbFeuille_; }

    // The most memory a sheet's reconstruction may take (see the worker's);
    // holds from the next hologram.
    void setBudget(int64_t bytes);

  signals:
    // A picture has just been shown.
    void pictureShown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void takeSettings();
    void printerFieldLeft(QLineEdit& field);
    void showPrinterFields();
    void rebuild();
    void slZChange(int position);
    void edZExit();
    void showDepthInControls();
    void request();
    void received(const ReconstructionPicture& result);
    void failed(uint64_t hologram, const std::string& message);
    void buildProgressed(const JobProgress& progress);

    ReconstructionView* Picture_ = nullptr;
    QLabel* lbZ_ = nullptr;
    QLineEdit* edZ_ = nullptr;
    QSlider* slZ_ = nullptr;
    QLabel* lbInfo_ = nullptr;
    QRadioButton* rbIdeale_ = nullptr;
    QRadioButton* rbFeuille_ = nullptr;
    QCheckBox* cbLumiere_ = nullptr;
    QLineEdit* edResolution_ = nullptr;
    QLineEdit* edPoint_ = nullptr;
    QLineEdit* edEncre_ = nullptr;
    QLineEdit* edFilm_ = nullptr;
    QLabel* lbQualite_ = nullptr;
    QLabel* lbFenetre_ = nullptr;
    QLabel* lbGeometrie_ = nullptr;
    QProgressBar* pbFeuille_ = nullptr;
    ErrorReporter& errors_;
    char separator_;
    ReconstructionRun run_;
    std::shared_ptr<const HoloImage> image_;
    SheetSettings settings_;
    QualityFigures figures_;
    DepthRange range_;
    double depth_ = 1;
    double shownDepth_ = 0;
    uint64_t number_ = 0;
    bool updating_ = false;
    bool movingSlider_ = false;
    // Last: it goes first, asking its job to stop.
    std::unique_ptr<ReconstructionWorker> worker_;
};

} // namespace frangeur
