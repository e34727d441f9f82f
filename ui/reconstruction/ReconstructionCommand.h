#pragma once
// "&Reconstruction ..." and the window it opens, bound to the rest of the
// program: the item is enabled while a hologram image made by a completed
// run exists and no run is in progress; the window reconstructs that image
// with the pixel pitch, wavelength and points of the run that made it.
//
// The run's values are those the calculation command gives when the run
// starts: fields and points edited while it computes belong to the next run.
// A run that completes while the window is open gives it the new image; a
// hologram that goes (a change of side, "Nouveau") closes it.

#include "ui/reconstruction/ReconstructionDepths.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace frangeur {

class CalculationCommand;
class ReconstructionWindow;
class TF;
class TFHolo;

class ReconstructionCommand : public QObject {
    Q_OBJECT
  public:
    ReconstructionCommand(TF& F, TFHolo& FHolo, CalculationCommand& calculation);
    ~ReconstructionCommand() override;

    // Takes the clicks of "&Reconstruction ..." and follows the runs, the
    // side and "&Nouveau". Bound after the calculation and file commands.
    void bind();

    // Opens the window, or brings it to the front, at the depth of the
    // selected point (else Position Z). Does nothing while the item is
    // disabled; throws Error for a hologram too large to reconstruct.
    void miReconstructionClick();

    ReconstructionWindow& window() { return *window_; }

  private:
    void runStarted();
    void runCompleted();
    void refresh();
    bool hologramAvailable() const;
    void give(ReconstructionWindow& window);

    TF& F_;
    TFHolo& FHolo_;
    CalculationCommand& calculation_;
    std::function<void(int32_t)> sideApplied_; // the hook this one wraps

    // The run in progress as it started.
    std::optional<ReconstructionRun> starting_;
    // The run that made the hologram image, and its number.
    std::optional<ReconstructionRun> run_;
    uint64_t hologram_ = 0;

    std::unique_ptr<ReconstructionWindow> window_;
};

} // namespace frangeur
