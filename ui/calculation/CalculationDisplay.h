#pragma once
// What a synthesis run shows while it works: the state of the run in the
// status bar's last panel ("Préparation", "Calcul", "Terminé (…s)", or
// "Interrompu" after a stop), the progress bar counting the rows of each
// pass (with the time left on long passes), the window's events handled once
// per row and between rows so that it stays usable, and the hologram window
// brought to the front with its new image at the end. The run computes into
// a buffer of its own: the hologram window keeps showing its image until
// the run completes.

#include "synthesis/RemainingTime.h"
#include "synthesis/RunObserver.h"

#include <QString>

#include <cstdint>

class QProgressBar;

namespace frangeur {

class Platform;
class StatusBarPanels;
class TFHolo;

// The last panel of the status bar, which only the synthesis writes.
inline constexpr int kRunStatePanel = 7;

// A 32-bit millisecond count that only goes forward (it wraps after 49 days).
uint32_t tickCount();

// "Terminé (" with the seconds written "#0.#" and "s)".
QString finishedText(uint32_t milliseconds, char decimalSeparator);

// The state of a run that the user stopped.
inline constexpr const char* kStoppedText = "Interrompu";

class CalculationDisplay : public RunObserver {
  public:
    CalculationDisplay(StatusBarPanels& statusBar, QProgressBar& progressBar, TFHolo& holo);
    ~CalculationDisplay() override;

    void runStarting() override;
    void preparation(int32_t side) override;
    void row() override;
    void pixelPassStarting() override;
    void idle() override;

    // The end of a completed run: the time taken, progress 0, the sound, the
    // hologram window shown in front.
    void finished(Platform& platform, char decimalSeparator);
    // The end of a stopped run: "Interrompu", progress 0, nothing else.
    void stopped();

  private:
    void showRemainingTime();
    void clearRemainingTime();

    StatusBarPanels& statusBar_;
    QProgressBar& progressBar_;
    TFHolo& holo_;
    uint32_t start_ = 0;
    RemainingTime remaining_;
};

} // namespace frangeur
