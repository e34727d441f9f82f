#pragma once
// The "Calculer" command and the synthesis run it starts, which printing
// starts too, and "&Arrêter le calcul", which stops it.
//
// Only one run at a time: a run handles the window's events while it
// computes, so both entries below refuse to start while one is in progress.
// The run's lifecycle is told by the signals below, which the other features
// follow (CommandStates holds the commands that would start another run or
// replace the image, the hologram window refuses a change of side, the
// preview takes the run's values and image); none of them may rely on being
// told before or after another.

#include "scene/HoloObj.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"
#include "ui/WindowServices.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QProgressBar;
class QToolButton;

namespace frangeur {

struct ColourRamp;
struct ParameterControls;
struct Scene;
class CalculationDisplay;
class CommandStates;
class FieldEdit;
class HologramWindowCommands;
class StatusBarPanels;
class TFHolo;

// The message of an entry refused while a run is in progress.
inline constexpr const char* kRunInProgressMessage = "Un calcul est déjà en cours";

class CalculationCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QToolButton* btnCalculer = nullptr;
        QAction* miCalculer = nullptr;
        QAction* miArreter = nullptr;
        FieldEdit* edCoteHolo = nullptr; // takes the focus back when the side is refused
        // The run's display.
        StatusBarPanels* StatusBar = nullptr;
        QProgressBar* ProgressBar = nullptr;
    };

    CalculationCommand(const Controls& controls, const ParameterControls& parameters,
                       const WindowServices& services, const Scene& scene, ColourRamp& ramp,
                       TFHolo& FHolo, HologramWindowCommands& hologramWindow,
                       CommandStates& states);
    ~CalculationCommand() override;

    // Takes the clicks of "Calculer", "&Calculer" and "&Arrêter le calcul".
    void bind();

    // A run is in progress.
    bool inProgress() const { return running_; }

    // The command: releases the focus (stopping when a field refuses its
    // text), holds the settings panel for its whole length, applies the
    // hologram side, runs the synthesis and reports the hologram calculated
    // once it has completed ("Montrer", "&Montrer holo" and "Enregistrer
    // &hologramme ..." follow). Errors are thrown once the panel is back; a
    // stop throws RunStopped, which nobody reports.
    void btnCalculerClick();

    // One synthesis run with its display, from the controls' values and the
    // points as they are now: the status texts, the progress, the new image
    // handed to the hologram window and the window shown at the end, the
    // sound. The settings panel is left as it is and nothing is reported.
    // Throws Error(kRunInProgressMessage) when a run is in progress (touching
    // nothing), RunStopped when the run was stopped, and the run's own errors
    // (conversion, floating-point, resource) once its clean-up is done.
    void runSynthesis();

    // "&Arrêter le calcul", also the end of the program: the run in progress
    // ends within a fraction of a second, leaving the image, the windows and
    // the commands as they were before it. Nothing happens without a run.
    void miArreterClick();

    // The printer resolution (dots per inch) the last completed run computed
    // the image for; 0 before any.
    int32_t resolutionOfLastRun() const { return resolutionOfLastRun_; }
    // The values the last completed run took: those of the image it made.
    const SynthesisFields& fieldsOfLastRun() const { return fieldsOfLastRun_; }

    // The values and points of the run in progress, or of the last one, as
    // the run took them.
    const SynthesisFields& runFields() const { return runFields_; }
    const std::vector<THoloObj>& runPoints() const { return runPoints_; }

  signals:
    // A run has taken its values and points (runFields(), runPoints()).
    void runStarted();
    // Exactly one of these ends every started run, once inProgress() is
    // false. Completed: the hologram window holds the run's image. Stopped or
    // failed: the image is the one from before.
    void runCompleted();
    void runStopped();
    void runFailed();

  private:
    Controls controls_;
    const ParameterControls& parameters_;
    WindowServices services_;
    const Scene& scene_;
    ColourRamp& ramp_;
    TFHolo& FHolo_;
    HologramWindowCommands& hologramWindow_;
    CommandStates& states_;
    std::unique_ptr<SynthesisEngine> engine_; // made at the first run
    bool running_ = false;
    CalculationDisplay* display_ = nullptr; // of the run in progress
    int32_t resolutionOfLastRun_ = 0;
    SynthesisFields fieldsOfLastRun_;
    SynthesisFields runFields_;
    std::vector<THoloObj> runPoints_;
};

} // namespace frangeur
