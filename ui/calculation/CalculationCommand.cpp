#include "ui/calculation/CalculationCommand.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "scene/Scene.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Synthesis.h"
#include "ui/CommandStates.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/FieldEdit.h"

#include <QAction>
#include <QScopeGuard>
#include <QToolButton>

#include <exception>

namespace frangeur {

CalculationCommand::CalculationCommand(const Controls& controls,
                                       const ParameterControls& parameters,
                                       const WindowServices& services, const Scene& scene,
                                       ColourRamp& ramp, TFHolo& FHolo,
                                       HologramWindowCommands& hologramWindow,
                                       CommandStates& states)
    : controls_(controls), parameters_(parameters), services_(services), scene_(scene), ramp_(ramp),
      FHolo_(FHolo), hologramWindow_(hologramWindow), states_(states) {}

CalculationCommand::~CalculationCommand() = default;

void CalculationCommand::bind() {
    auto calculer = services_.errors.guard([this] { btnCalculerClick(); });
    connect(controls_.btnCalculer, &QToolButton::clicked, this, calculer);
    connect(controls_.miCalculer, &QAction::triggered, this, calculer);
    connect(controls_.miArreter, &QAction::triggered, this, [this] { miArreterClick(); });
}

void CalculationCommand::miArreterClick() {
    if (display_) display_->requestStop();
}

void CalculationCommand::btnCalculerClick() {
    // Refused before anything is touched: the run in progress owns the panel.
    if (running_) throw Error(kRunInProgressMessage);
    services_.focus.releaseFocus();
    if (services_.focus.controlHasFocus()) return;

    states_.setSettingsHeld(true);
    const auto panelBack = qScopeGuard([this] { states_.setSettingsHeld(false); });
    try {
        hologramWindow_.edCoteHoloExit();
    } catch (...) {
        // The error path has run, but the field could not take the focus
        // inside the held panel: it takes it now.
        states_.setSettingsHeld(false);
        services_.focus.giveFocusTo(*controls_.edCoteHolo);
        throw;
    }
    runSynthesis();
    states_.hologramCalculated();
}

void CalculationCommand::runSynthesis() {
    if (running_) throw Error(kRunInProgressMessage);
    enum class End { Completed, Stopped, Failed } end = End::Failed;
    std::exception_ptr failure;
    {
        CalculationDisplay display(*controls_.StatusBar, *controls_.ProgressBar, FHolo_);
        running_ = true;
        display_ = &display;
        const auto runOver = qScopeGuard([this] {
            display_ = nullptr;
            running_ = false;
        });
        // The run works on the values and the points as they are now; edits
        // made while it computes count for the next run.
        runFields_ = synthesisFieldsFrom(parameters_, services_.decimalSeparator);
        runPoints_ = scene_.Objets;
        try {
            emit runStarted();
            // One engine for the session: its buffers serve every run, and
            // runs never overlap.
            if (!engine_) engine_ = makeEngine(0);
            HoloImage image;
            CalculerHologramme(runFields_, runPoints_, ramp_, hologramWindow_.sideWrittenByRun(),
                               image, display, *engine_);
            FHolo_.adoptImage(std::move(image));
            resolutionOfLastRun_ = StrToInt(runFields_.resImp);
            fieldsOfLastRun_ = runFields_;
            display.finished(services_.platform, services_.decimalSeparator);
            end = End::Completed;
        } catch (const RunStopped&) {
            display.stopped();
            end = End::Stopped;
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Told once the run is over.
    switch (end) {
    case End::Completed:
        emit runCompleted();
        break;
    case End::Stopped:
        emit runStopped();
        break;
    case End::Failed:
        emit runFailed();
        break;
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace frangeur
