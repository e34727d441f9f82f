#include "CalculationCommand.h"

#include "Affichage.h"
#include "CalculationDisplay.h"
#include "CalculationFields.h"
#include "EngineChoice.h"
#include "ErrorReporter.h"
#include "Errors.h"
#include "FieldRules.h"
#include "FocusPolicy.h"
#include "Frames.h"
#include "MainControls.h"
#include "NumberText.h"
#include "Principal.h"
#include "Scene.h"
#include "Synthesis.h"

#include <QAction>
#include <QToolButton>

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

CalculationCommand::CalculationCommand(TF& F, TFHolo& FHolo, ColourRamp& ramp)
    : F_(F), FHolo_(FHolo), ramp_(ramp), hologramWindow_(F, FHolo), lock_(F.ui()) {}

CalculationCommand::~CalculationCommand() = default;

void CalculationCommand::bind() {
    hologramWindow_.bind();
    auto calculer = F_.errors().guard([this] { btnCalculerClick(); });
    QObject::connect(F_.ui().btnCalculer, &QToolButton::clicked, &context_, calculer);
    QObject::connect(F_.ui().miCalculer, &QAction::triggered, &context_, calculer);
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
    running_ = true;
    lock_.setLocked(true);
    hologramWindow_.setRunInProgress(true);
    Finally endOfRun([this] {
        hologramWindow_.setRunInProgress(false);
        hologramWindow_.sideRead(F_.fields().CoteHolo);
        lock_.setLocked(false);
        running_ = false;
    });

    CalculationDisplay display(F_.ui(), FHolo_);
    // The run works on the values and the points as they are now; edits made
    // while it computes count for the next run.
    const SynthesisFields fields = synthesisFieldsFrom(F_.ui(), F_.decimalSeparator());
    const std::vector<THoloObj> points = F_.scene().Objets;
    try {
        // One engine for the session: its buffers serve every run, and runs
        // never overlap.
        if (!engine_) engine_ = makeEngine(0);
        CalculerHologramme(fields, points, ramp_, F_.fields().CoteHolo, FHolo_.image(), display,
                           *engine_);
    } catch (...) {
        display.failed();
        throw;
    }
    display.finished(F_.platform(), F_.decimalSeparator());
    resolutionOfLastRun_ = StrToInt(fields.resImp);
}

} // namespace frangeur
