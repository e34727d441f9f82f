/*
 * Drives the synthesis run. btnCalculerClick() releases the focus, applies the side and holds the
 * settings panel, then startRun() copies the fields and points and hands them, with the session's
 * engine and a copy of the colour ramp, to the job, which computes on its own thread into an
 * Output that only it writes. runEnded() runs on the window's thread when the job ends and, only
 * on completion, moves the Output's image into the hologram window and its ramp into the shared
 * ramp. holdsPanel_ records whether Calculer started the run, so that only then is the panel
 * released and the hologram reported calculated.
 */
#include "ui/calculation/CalculationCommand.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "scene/Scene.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Synthesis.h"
#include "ui/CommandStates.h"
#include "ui/SceneNotifier.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/calculation/RunReporter.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QToolButton>

#include <utility>

namespace frangeur {

// What a completed run hands over: its image and its colour ramp.
struct CalculationCommand::Output {
    HoloImage image;
    ColourRamp ramp;
};

CalculationCommand::CalculationCommand(const Controls& controls,
                                       const ParameterControls& parameters,
                                       const WindowServices& services, const Scene& scene,
                                       ColourRamp& ramp, TFHolo& FHolo,
                                       HologramWindowCommands& hologramWindow,
                                       CommandStates& states)
    : controls_(controls), parameters_(parameters), services_(services), scene_(scene), ramp_(ramp),
      FHolo_(FHolo), hologramWindow_(hologramWindow), states_(states),
      display_(std::make_unique<CalculationDisplay>(*controls.StatusBar, *controls.ProgressBar,
                                                    *controls.btnArreter, FHolo)) {}

CalculationCommand::~CalculationCommand() = default;

void CalculationCommand::bind(const SceneNotifier& notifier) {
    auto calculer = services_.errors.guard([this] { btnCalculerClick(); });
    connect(controls_.btnCalculer, &QToolButton::clicked, this, calculer);
    connect(controls_.miCalculer, &QAction::triggered, this, calculer);
    connect(controls_.miArreter, &QAction::triggered, this, [this] { miArreterClick(); });
    connect(controls_.btnArreter, &QToolButton::clicked, this, [this] { miArreterClick(); });
    connect(&job_, &Job::progressed, this,
            [this](const JobProgress& progress) { display_->progressed(progress); });
    connect(&job_, &Job::ended, this, [this](JobEnd end) { runEnded(end); });
    // As the program starts: the next print computes the new scene first.
    for (auto replaced : {&SceneNotifier::projectCleared, &SceneNotifier::pointsReplaced})
        connect(&notifier, replaced, this, [this] { ramp_.NoirBlanc = false; });
    connect(&notifier, &SceneNotifier::pointsEdited, this, [this](PointChange::Kind kind) {
        // Among point edits only an import clears it; other kinds of edit keep the image printable
        // as it is.
        if (kind == PointChange::Kind::Import) ramp_.NoirBlanc = false;
    });
}

bool CalculationCommand::imagePrintsAsIs() const {
    // Both must hold: a blank window, whose hologram is null, never prints as it is even when
    // NoirBlanc is set.
    return ramp_.NoirBlanc && FHolo_.hologram();
}

bool CalculationCommand::inProgress() const {
    return job_.running();
}

void CalculationCommand::miArreterClick() {
    job_.requestStop();
}

void CalculationCommand::btnCalculerClick() {
    // Refused before anything is touched: the run in progress owns the panel.
    if (inProgress()) throw Error(kRunInProgressMessage);
    services_.focus.releaseFocus();
    // A field that still holds the focus after the release refused its text; the command stops
    // here with nothing held.
    if (services_.focus.controlHasFocus()) return;

    // Held before the side is applied, so the side field's error path runs inside the held panel;
    // each failure path below releases it again before rethrowing.
    states_.setSettingsHeld(true);
    try {
        hologramWindow_.edCoteHoloExit();
    } catch (...) {
        // The error path has run, but the field could not take the focus
        // inside the held panel: it takes it now.
        states_.setSettingsHeld(false);
        services_.focus.giveFocusTo(*controls_.edCoteHolo);
        throw;
    }
    try {
        startRun();
    } catch (...) {
        states_.setSettingsHeld(false);
        throw;
    }
    // The panel comes back when the run ends.
    holdsPanel_ = true;
}

void CalculationCommand::startRun() {
    if (inProgress()) throw Error(kRunInProgressMessage);
    // The run works on the values and the points as they are now; edits
    // made while it computes count for the next run.
    SynthesisFields fields = synthesisFieldsFrom(parameters_, services_.decimalSeparator);
    std::vector<THoloObj> points = scene_.Objets;
    // The engine is made once and passed to the job as a shared pointer; a later useEngine()
    // changes only the runs started after it.
    if (!engine_) engine_ = makeEngine(0);
    auto output = std::make_shared<Output>();
    // The lambda captures copies of the fields, points and ramp, so the job never reads the
    // controls, the scene or the shared ramp from its thread; only output is shared, and it is
    // read back in runEnded() after the job has ended.
    job_.start([engine = engine_, fields, points, ramp = ramp_, output](JobContext& context) {
        RunReporter reporter(context);
        // The run's own image and ramp: the window's change only when it
        // completes.
        Output result{HoloImage(), ramp};
        CalculerHologramme(fields, points, result.ramp, result.image, reporter, *engine);
        *output = std::move(result);
    });
    // Stored only after job_.start() returns, since the lambda took copies; if starting throws,
    // runFields() and runPoints() still give the previous run's values.
    runFields_ = std::move(fields);
    runPoints_ = std::move(points);
    output_ = std::move(output);
    // startRun() alone never holds the panel; btnCalculerClick() sets the flag after this returns,
    // so a run started by printing leaves the panel to its caller.
    holdsPanel_ = false;
    display_->started();
    emit runStarted();
}

void CalculationCommand::runEnded(JobEnd end) {
    // Both are taken and reset before any branch, so the next run starts from an empty state
    // whichever way this one ended.
    const std::shared_ptr<Output> output = std::exchange(output_, nullptr);
    const bool heldPanel = std::exchange(holdsPanel_, false);
    switch (end) {
    case JobEnd::Completed:
        // The image is moved, not copied, out of the Output into an immutable shared image that
        // the window's readers can share.
        FHolo_.adoptImage(std::make_shared<const HoloImage>(std::move(output->image)));
        ramp_ = output->ramp;
        // Read from the run's own fields, not from the controls, which may have been edited while
        // the run computed.
        resolutionOfLastRun_ = StrToInt(runFields_.resImp);
        fieldsOfLastRun_ = runFields_;
        display_->finished(services_.platform, services_.decimalSeparator);
        // Only a run started by Calculer gives the panel back and reports the hologram calculated.
        if (heldPanel) {
            states_.setSettingsHeld(false);
            states_.hologramCalculated();
        }
        emit runCompleted();
        break;
    case JobEnd::Stopped:
        display_->stopped();
        if (heldPanel) states_.setSettingsHeld(false);
        emit runStopped();
        break;
    case JobEnd::Failed:
        display_->failed();
        if (heldPanel) states_.setSettingsHeld(false);
        emit runFailed();
        // The failure is reported after runFailed is emitted, so the followers have reacted before
        // the error is shown.
        services_.errors.report(job_.failure());
        break;
    }
}

void CalculationCommand::setIdleText(const QString& text) {
    display_->setIdleText(text);
}

} // namespace frangeur
