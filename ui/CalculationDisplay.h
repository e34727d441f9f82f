#pragma once
// What a synthesis run shows while it works: the state of the run in the
// status bar's last panel ("Préparation", "Calcul", "Terminé (…s)"), the
// progress bar counting the rows of each pass, the window's events handled
// once per row so that it stays usable, and the hologram window hidden while
// its image is written and shown at the end.

#include "RunObserver.h"

#include <QString>

#include <cstdint>

namespace frangeur {

struct MainControls;
class Platform;
class TFHolo;

// The last panel of the status bar, which only the synthesis writes.
inline constexpr int kRunStatePanel = 7;

// A 32-bit millisecond count that only goes forward (it wraps after 49 days).
uint32_t tickCount();

// "Terminé (" with the seconds written "#0.#" and "s)".
QString finishedText(uint32_t milliseconds, char decimalSeparator);

class CalculationDisplay : public RunObserver {
  public:
    CalculationDisplay(MainControls& ui, TFHolo& holo);

    void runStarting() override;
    void preparation(int32_t side) override;
    void row() override;
    void pixelPassStarting() override;

    // The end of a completed run: the time taken, progress 0, the sound, the
    // hologram window shown in front.
    void finished(Platform& platform, char decimalSeparator);
    // The end of a failed run: the window as it was; the status and the
    // progress keep what they show.
    void failed();

  private:
    MainControls& ui_;
    TFHolo& holo_;
    uint32_t start_ = 0;
    bool writing_ = false;
    bool holoWasVisible_ = false;
};

} // namespace frangeur
