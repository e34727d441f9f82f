#pragma once
// The window "Reconstruction": what the printed sheet shows when lit by the
// laser, at a distance z chosen with a slider or typed in metres, with
// automatic contrast and a mark where each point of the scene at about that
// depth should focus.
//
// The computation runs in jobs off the window's thread: the window shares
// the hologram image it is given, and shows each picture when it arrives. While the slider moves,
// the depths it passes over that could not be computed in time are skipped.

#include "synthesis/HoloImage.h"
#include "ui/reconstruction/ReconstructionDepths.h"
#include "ui/reconstruction/ReconstructionWorker.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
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
    // run's range; the picture comes with the next depth.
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

    // The controls, for the tests.
    ReconstructionView* Picture() const { return Picture_; }
    QLabel* lbZ() const { return lbZ_; }
    QLineEdit* edZ() const { return edZ_; }
    QSlider* slZ() const { return slZ_; }
    QLabel* lbInfo() const { return lbInfo_; }

  signals:
    // A picture has just been shown.
    void pictureShown();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void slZChange(int position);
    void edZExit();
    void showDepthInControls();
    void request();
    void received(const ReconstructionPicture& result);
    void failed(uint64_t hologram, const std::string& message);

    ReconstructionView* Picture_ = nullptr;
    QLabel* lbZ_ = nullptr;
    QLineEdit* edZ_ = nullptr;
    QSlider* slZ_ = nullptr;
    QLabel* lbInfo_ = nullptr;
    ErrorReporter& errors_;
    char separator_;
    ReconstructionRun run_;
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
