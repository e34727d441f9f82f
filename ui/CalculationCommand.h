#pragma once
// The "Calculer" command and the synthesis run it starts, which printing
// starts too.
//
// Only one run at a time: a run handles the window's events once per image
// row, so while it computes the menu items that would start another run or
// replace the image are disabled (RunCommandLock), the side cannot change
// (HologramWindowCommands), and both entries below refuse to start.

#include "HologramWindowCommands.h"
#include "RunCommandLock.h"
#include "SynthesisEngine.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace frangeur {

struct ColourRamp;
class TF;
class TFHolo;

// The message of an entry refused while a run is in progress.
inline constexpr const char* kRunInProgressMessage = "Un calcul est déjà en cours";

class CalculationCommand {
  public:
    CalculationCommand(TF& F, TFHolo& FHolo, ColourRamp& ramp);
    ~CalculationCommand();

    // Takes the clicks of "Calculer" and "&Calculer", and the hologram
    // window's commands.
    void bind();

    // A run is in progress.
    bool inProgress() const { return running_; }

    // The command: releases the focus (stopping when a field refuses its
    // text), disables the settings panel for its whole length, applies the
    // hologram side, runs the synthesis and enables "Montrer", "&Montrer holo"
    // and "Enregistrer &hologramme ..." once it has completed. Errors are
    // thrown once the panel is enabled again.
    void btnCalculerClick();

    // One synthesis run with its display, from the controls' values and the
    // points as they are now: the status texts, the progress, the hologram
    // window hidden and then shown, the sound. The settings panel is left as
    // it is and no command is enabled. Throws Error(kRunInProgressMessage)
    // when a run is in progress (touching nothing), and the run's own errors
    // (conversion, floating-point, resource) once its clean-up is done.
    void runSynthesis();

    // The printer resolution (dots per inch) the last completed run computed
    // the image for; 0 before any.
    int32_t resolutionOfLastRun() const { return resolutionOfLastRun_; }

    HologramWindowCommands& hologramWindow() { return hologramWindow_; }

  private:
    // Receiver of the connections, which end with this object.
    QObject context_;
    TF& F_;
    std::unique_ptr<SynthesisEngine> engine_; // made at the first run
    TFHolo& FHolo_;
    ColourRamp& ramp_;
    HologramWindowCommands hologramWindow_;
    RunCommandLock lock_;
    bool running_ = false;
    int32_t resolutionOfLastRun_ = 0;
};

} // namespace frangeur
