#include "ui/reconstruction/ReconstructionCommand.h"

#include "numbers/Errors.h"
#include "scene/Scene.h"
#include "synthesis/Reconstruction.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/reconstruction/ReconstructionWindow.h"

#include <QAction>
#include <QMenu>

#include <new>

namespace frangeur {

ReconstructionCommand::ReconstructionCommand(TF& F, TFHolo& FHolo, CalculationCommand& calculation)
    : F_(F), FHolo_(FHolo), calculation_(calculation),
      window_(std::make_unique<ReconstructionWindow>(F.errors(), F.decimalSeparator())) {
    F_.registerForm(*window_);
}

ReconstructionCommand::~ReconstructionCommand() {
    F_.fields().onCoteHoloApplied = sideApplied_;
    window_.reset();
}

void ReconstructionCommand::bind() {
    MainControls& ui = F_.ui();
    QObject::connect(ui.miReconstruction, &QAction::triggered, this,
                     F_.errors().guard([this] { miReconstructionClick(); }));
    QObject::connect(&calculation_, &CalculationCommand::runStarted, this,
                     [this] { runStarted(); });
    QObject::connect(&calculation_, &CalculationCommand::runCompleted, this,
                     [this] { runCompleted(); });
    QObject::connect(&calculation_, &CalculationCommand::runStopped, this, [this] {
        starting_.reset();
        refresh();
    });
    QObject::connect(&calculation_, &CalculationCommand::runFailed, this, [this] {
        starting_.reset();
        refresh();
    });
    // Connected after the file commands: the points are gone when this runs.
    QObject::connect(ui.miNouveau, &QAction::triggered, this, [this] {
        run_.reset();
        refresh();
    });
    QObject::connect(ui.miActions, &QMenu::aboutToShow, this, [this] { refresh(); });
    sideApplied_ = F_.fields().onCoteHoloApplied;
    F_.fields().onCoteHoloApplied = [this](int32_t side) {
        if (sideApplied_) sideApplied_(side);
        refresh(); // a new side gives the hologram window a new white image
    };
}

void ReconstructionCommand::runStarted() {
    try {
        starting_ = reconstructionRunFrom(calculation_.runFields(), calculation_.runPoints());
    } catch (const Error&) {
        starting_.reset(); // the run stops on the same field
    }
    refresh();
}

void ReconstructionCommand::runCompleted() {
    run_ = std::move(starting_);
    starting_.reset();
    ++hologram_;
    refresh();
}

bool ReconstructionCommand::hologramAvailable() const {
    return run_ && !calculation_.inProgress() && !FHolo_.imageIsBlank();
}

void ReconstructionCommand::refresh() {
    const bool available = hologramAvailable();
    F_.ui().miReconstruction->setEnabled(available);
    // During a run the window keeps showing the hologram it was given: it
    // reads the image only when no run writes it.
    if (calculation_.inProgress() || !window_->isVisible()) return;
    if (!available)
        window_->close();
    else if (window_->hologram() != hologram_)
        F_.errors().run([this] {
            try {
                give(*window_);
            } catch (...) {
                window_->close(); // it would show a hologram that is gone
                throw;
            }
            window_->setDepth(window_->depth());
        });
}

void ReconstructionCommand::give(ReconstructionWindow& window) {
    checkReconstructionSide(FHolo_.image().side());
    try {
        window.load(FHolo_.image(), *run_, hologram_);
    } catch (const std::bad_alloc&) { // the window's copy of the image
        throw ResourceError("Mémoire insuffisante pour la reconstruction");
    }
}

void ReconstructionCommand::miReconstructionClick() {
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;
    refresh();
    if (!F_.ui().miReconstruction->isEnabled()) return;
    ReconstructionWindow& window = *window_;
    if (window.hologram() != hologram_) give(window);
    window.setDepth(defaultDepth(*run_, F_.scene()));
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace frangeur
