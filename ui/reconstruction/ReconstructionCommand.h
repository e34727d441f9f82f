#pragma once
// "&Reconstruction ..." and the window it opens: the preview can show a
// hologram image made by a completed run (CommandStates enables the item
// while there is one and no run is in progress); the window reconstructs that
// image with the pixel pitch, wavelength and points of the run that made it.
//
// The run's values are those the calculation command gives when the run
// starts: fields and points edited while it computes belong to the next run.
// A run that completes while the window is open gives it the new image; a
// hologram that goes (a change of side, "Nouveau") closes it.

#include "synthesis/ReconstructionDepths.h"
#include "ui/WindowServices.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QAction;

namespace frangeur {

struct Scene;
class CalculationCommand;
class CommandStates;
class HologramWindowCommands;
class SceneNotifier;
class ReconstructionWindow;
class TFHolo;

class ReconstructionCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miReconstruction = nullptr;
    };

    ReconstructionCommand(const Controls& controls, const WindowServices& services,
                          const Scene& scene, const TFHolo& FHolo,
                          const CalculationCommand& calculation, CommandStates& states);
    ~ReconstructionCommand() override;

    // Takes the clicks of "&Reconstruction ..." and follows the runs, the
    // hologram replaced by a new side and "Nouveau".
    void bind(const HologramWindowCommands& hologramWindow, const SceneNotifier& notifier);

    // Opens the window, or brings it to the front, at the depth of the
    // selected point (else Position Z). Does nothing without a hologram to
    // show; throws Error for a hologram too large to reconstruct.
    void miReconstructionClick();

    ReconstructionWindow& window() { return *window_; }

  private:
    void runStarted();
    void runCompleted();
    void runEnded();
    void refresh();
    bool hologramAvailable() const;
    void give(ReconstructionWindow& window);

    Controls controls_;
    WindowServices services_;
    const Scene& scene_;
    const TFHolo& FHolo_;
    const CalculationCommand& calculation_;
    CommandStates& states_;

    // The run in progress as it started.
    std::optional<ReconstructionRun> starting_;
    // The run that made the hologram image, and its number.
    std::optional<ReconstructionRun> run_;
    uint64_t hologram_ = 0;

    std::unique_ptr<ReconstructionWindow> window_;
};

} // namespace frangeur
