#include "ui/calculation/CalculationCommand.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "scene/Scene.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Synthesis.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/PanelFrame.h"

#include <QAction>
#include <QToolButton>

#include <exception>

namespace frangeur {

namespace {

// Runs its clean-up whatever happens.
template <class Fn> class Finally {
  public:
    explicit Finally(Fn fn) : fn_(std::move(fn)) {}
    ~Finally() { fn_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

  private:
    Fn fn_;
};

} // namespace

// The state of the program while a run is in progress, put back however the
// run ends. Made before anything is changed, so that no failure in between
// can leave the commands held.
class CalculationCommand::RunInProgress {
  public:
    RunInProgress(CalculationCommand& command, CalculationDisplay& display) : c_(command) {
        c_.running_ = true;
        c_.display_ = &display;
        c_.lock_.setLocked(true);
        c_.hologramWindow_.setRunInProgress(true);
        c_.F_.ui().miArreter->setEnabled(true);
    }
    ~RunInProgress() {
        c_.F_.ui().miArreter->setEnabled(false);
        c_.hologramWindow_.setRunInProgress(false);
        c_.hologramWindow_.sideRead(c_.F_.fields().CoteHolo);
        c_.lock_.setLocked(false);
        c_.display_ = nullptr;
        c_.running_ = false;
    }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

  private:
    CalculationCommand& c_;
};

CalculationCommand::CalculationCommand(TF& F, TFHolo& FHolo, ColourRamp& ramp)
    : F_(F), FHolo_(FHolo), ramp_(ramp), hologramWindow_(F, FHolo), lock_(F.ui()) {}

CalculationCommand::~CalculationCommand() = default;

void CalculationCommand::bind() {
    hologramWindow_.bind();
    auto calculer = F_.errors().guard([this] { btnCalculerClick(); });
    QObject::connect(F_.ui().btnCalculer, &QToolButton::clicked, this, calculer);
    QObject::connect(F_.ui().miCalculer, &QAction::triggered, this, calculer);
    QObject::connect(F_.ui().miArreter, &QAction::triggered, this, [this] { miArreterClick(); });
    // The program ends at once: a run in progress is stopped first, and
    // whatever started it (a print) gives up.
    QObject::connect(&F_, &TF::quitRequested, this, [this] { miArreterClick(); });
}

void CalculationCommand::miArreterClick() {
    if (display_) display_->requestStop();
}

void CalculationCommand::btnCalculerClick() {
    // Refused before anything is touched: the run in progress owns the panel.
    if (running_) throw Error(kRunInProgressMessage);
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;

    MainControls& ui = F_.ui();
    ui.plReglages->setEnabled(false);
    Finally panelBack([&ui] { ui.plReglages->setEnabled(true); });
    try {
        F_.fields().edCoteHoloExit();
    } catch (...) {
        // The error path has run, but the field could not take the focus
        // inside the disabled panel: it takes it now.
        ui.plReglages->setEnabled(true);
        F_.focus().giveFocusTo(*ui.edCoteHolo);
        throw;
    }
    runSynthesis();
    ui.btnMontrer->setEnabled(true);
    ui.miMontrer->setEnabled(true);
    ui.miEnregHolo->setEnabled(true);
}

void CalculationCommand::runSynthesis() {
    if (running_) throw Error(kRunInProgressMessage);
    enum class End { Completed, Stopped, Failed } end = End::Failed;
    std::exception_ptr failure;
    {
        CalculationDisplay display(F_.ui(), FHolo_);
        RunInProgress inProgress(*this, display);
        // The run works on the values and the points as they are now; edits
        // made while it computes count for the next run.
        runFields_ = synthesisFieldsFrom(F_.ui(), F_.decimalSeparator());
        runPoints_ = F_.scene().Objets;
        emit runStarted();
        try {
            // One engine for the session: its buffers serve every run, and
            // runs never overlap.
            if (!engine_) engine_ = makeEngine(0);
            HoloImage image;
            CalculerHologramme(runFields_, runPoints_, ramp_, F_.fields().CoteHolo, image, display,
                               *engine_);
            FHolo_.adoptImage(std::move(image));
            resolutionOfLastRun_ = StrToInt(runFields_.resImp);
            display.finished(F_.platform(), F_.decimalSeparator());
            end = End::Completed;
        } catch (const RunStopped&) {
            display.stopped();
            end = End::Stopped;
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Told once the commands are back as they were.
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
