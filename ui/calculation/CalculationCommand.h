#pragma once
// The "Calculer" command and the synthesis run it starts, which printing
// starts too, and "&Arrêter le calcul", which stops it.
//
// Only one run at a time: a run handles the window's events while it
// computes, so meanwhile the menu items that would start another run or
// replace the image are disabled (RunCommandLock), the side cannot change
// (HologramWindowCommands), and both entries below refuse to start.
//
// The other features follow the runs through the signals below rather than
// by watching the windows.

#include "scene/HoloObj.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/calculation/RunCommandLock.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace frangeur {

struct ColourRamp;
class CalculationDisplay;
class TF;
class TFHolo;

// The message of an entry refused while a run is in progress.
inline constexpr const char* kRunInProgressMessage = "Un calcul est déjà en cours";

class CalculationCommand : public QObject {
    Q_OBJECT
  public:
    CalculationCommand(TF& F, TFHolo& FHolo, ColourRamp& ramp);
    ~CalculationCommand() override;

    // Takes the clicks of "Calculer" and "&Calculer", "&Arrêter le calcul",
    // the hologram window's commands, and the end of the program.
    void bind();

    // A run is in progress.
    bool inProgress() const { return running_; }

    // The command: releases the focus (stopping when a field refuses its
    // text), disables the settings panel for its whole length, applies the
    // hologram side, runs the synthesis and enables "Montrer", "&Montrer holo"
    // and "Enregistrer &hologramme ..." once it has completed. Errors are
    // thrown once the panel is enabled again; a stop throws RunStopped, which
    // nobody reports.
    void btnCalculerClick();

    // One synthesis run with its display, from the controls' values and the
    // points as they are now: the status texts, the progress, the new image
    // handed to the hologram window and the window shown at the end, the
    // sound. The settings panel is left as it is and no command is enabled.
    // Throws Error(kRunInProgressMessage) when a run is in progress (touching
    // nothing), RunStopped when the run was stopped, and the run's own errors
    // (conversion, floating-point, resource) once its clean-up is done.
    void runSynthesis();

    // "&Arrêter le calcul": the run in progress ends within a fraction of a
    // second, leaving the image, the windows and the commands as they were
    // before it. Nothing happens without a run.
    void miArreterClick();

    // The printer resolution (dots per inch) the last completed run computed
    // the image for; 0 before any.
    int32_t resolutionOfLastRun() const { return resolutionOfLastRun_; }

    // The values and points of the run in progress, or of the last one, as
    // the run took them.
    const SynthesisFields& runFields() const { return runFields_; }
    const std::vector<THoloObj>& runPoints() const { return runPoints_; }

    HologramWindowCommands& hologramWindow() { return hologramWindow_; }

  signals:
    // A run has taken its values and points (runFields(), runPoints()).
    void runStarted();
    // The run has completed: the hologram window holds its image.
    void runCompleted();
    // The run was stopped, or failed: the image is the one from before.
    void runStopped();
    void runFailed();

  private:
    class RunInProgress;

    TF& F_;
    std::unique_ptr<SynthesisEngine> engine_; // made at the first run
    TFHolo& FHolo_;
    ColourRamp& ramp_;
    HologramWindowCommands hologramWindow_;
    RunCommandLock lock_;
    bool running_ = false;
    CalculationDisplay* display_ = nullptr; // of the run in progress
    int32_t resolutionOfLastRun_ = 0;
    SynthesisFields runFields_;
    std::vector<THoloObj> runPoints_;
};

} // namespace frangeur
