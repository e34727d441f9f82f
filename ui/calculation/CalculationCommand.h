#pragma once
// The "Calculer" command and the synthesis run it starts, which printing
// starts too, and "&Arrêter le calcul", which stops it.
//
// A run is a job: it computes on a thread of its own while the window goes on
// (menus, views, keys, dialogs), and only one runs at a time, which
// inProgress() tells and CommandStates shows. The run's lifecycle is told by
// the signals below, which the other features follow (CommandStates holds the
// commands that would start another run or replace the image, the hologram
// window refuses a change of side, the preview takes the run's values and
// image, printing prints once its run completes); none of them may rely on
// being told before or after another.

#include "scene/HoloObj.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"
#include "ui/WindowServices.h"
#include "ui/platform/Job.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QProgressBar;
class QToolButton;

namespace frangeur {

struct ParameterControls;
struct Scene;
class CalculationDisplay;
class CommandStates;
class FieldEdit;
class HologramWindowCommands;
class SceneNotifier;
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
        QToolButton* btnArreter = nullptr;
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

    // Takes the clicks of "Calculer", "&Calculer", "&Arrêter le calcul" and
    // "Arrêter", and follows the scene: once its points have been replaced by
    // "Nouveau", "Ouvrir" or an import, the image no longer shows them.
    void bind(const SceneNotifier& notifier);

    // A run is in progress.
    bool inProgress() const;

    // The command: releases the focus (stopping when a field refuses its
    // text), holds the settings panel, applies the hologram side and starts
    // the run; once the run has completed, the hologram is reported
    // calculated ("Montrer", "&Montrer holo" and "Enregistrer &hologramme
    // ..." follow). The panel comes back at the run's end, whatever it is.
    void btnCalculerClick();

    // Starts one synthesis run with its display, from the controls' values
    // and the points as they are now: the status texts, the progress, the new
    // image handed to the hologram window and the window shown at the end,
    // the sound. The settings panel is left as it is and nothing is reported.
    // Throws Error(kRunInProgressMessage) when a run is in progress (touching
    // nothing). The run's own errors (conversion, floating-point, resource)
    // are shown when it ends.
    void startRun();

    // "&Arrêter le calcul", also the end of the program: the run in progress
    // ends within a fraction of a second, leaving the image, the windows and
    // the commands as they were before it. Nothing happens without a run.
    void miArreterClick();

    // Whether "Imprimer" may print the hologram window's image as it is: it
    // is the black-and-white image of a completed run (NoirBlanc), and the
    // points have not been replaced since. Otherwise printing computes first.
    bool imagePrintsAsIs() const;

    // The printer resolution (dots per inch) the last completed run computed
    // the image for; 0 before any.
    int32_t resolutionOfLastRun() const { return resolutionOfLastRun_; }
    // The values the last completed run took: those of the image it made.
    const SynthesisFields& fieldsOfLastRun() const { return fieldsOfLastRun_; }
    // What the progress bar says between runs (see CalculationDisplay).
    void setIdleText(const QString& text);

    // The values and points of the run in progress, or of the last one, as
    // the run took them.
    const SynthesisFields& runFields() const { return runFields_; }
    const std::vector<THoloObj>& runPoints() const { return runPoints_; }

    // The run's job, for those who watch its progress.
    const Job& job() const { return job_; }

    // The engine the next runs compute with, in place of the program's (the
    // tests hold runs with one of theirs). Not during a run.
    void useEngine(std::shared_ptr<SynthesisEngine> engine) { engine_ = std::move(engine); }

  signals:
    // A run has taken its values and points (runFields(), runPoints()).
    void runStarted();
    // Exactly one of these ends every started run, once inProgress() is
    // false. Completed: the hologram window holds the run's image. Stopped or
    // failed: the image is the one from before (a failure is shown after).
    void runCompleted();
    void runStopped();
    void runFailed();

  private:
    struct Output;
    void runEnded(JobEnd end);

    Controls controls_;
    const ParameterControls& parameters_;
    WindowServices services_;
    const Scene& scene_;
    ColourRamp& ramp_;
    TFHolo& FHolo_;
    HologramWindowCommands& hologramWindow_;
    CommandStates& states_;
    std::unique_ptr<CalculationDisplay> display_;
    // One engine for the session, made at the first run: its buffers serve
    // every run, and runs never overlap.
    std::shared_ptr<SynthesisEngine> engine_;
    std::shared_ptr<Output> output_; // of the run in progress
    bool holdsPanel_ = false;        // "Calculer" started the run in progress
    int32_t resolutionOfLastRun_ = 0;
    SynthesisFields fieldsOfLastRun_;
    SynthesisFields runFields_;
    std::vector<THoloObj> runPoints_;
    Job job_;
};

} // namespace frangeur
