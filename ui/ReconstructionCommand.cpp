#include "ReconstructionCommand.h"

#include "Affichage.h"
#include "CalculationCommand.h"
#include "CalculationFields.h"
#include "ErrorReporter.h"
#include "Errors.h"
#include "FieldRules.h"
#include "MainControls.h"
#include "Principal.h"
#include "Reconstruction.h"
#include "ReconstructionWindow.h"
#include "Scene.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMetaObject>

#include <new>

namespace frangeur {

ReconstructionCommand::ReconstructionCommand(TF& F, TFHolo& FHolo, CalculationCommand& calculation)
    : F_(F), FHolo_(FHolo), calculation_(calculation),
      window_(std::make_unique<ReconstructionWindow>(F.errors(), F.decimalSeparator())) {
    F_.registerForm(*window_);
}

ReconstructionCommand::~ReconstructionCommand() {
    FHolo_.removeEventFilter(this);
    F_.fields().onCoteHoloApplied = sideApplied_;
    window_.reset();
}

void ReconstructionCommand::bind() {
    MainControls& ui = F_.ui();
    QObject::connect(ui.miReconstruction, &QAction::triggered, this,
                     F_.errors().guard([this] { miReconstructionClick(); }));
    // A run holds "&Nouveau" disabled from its start to its end, and nothing
    // else ever disables it.
    QObject::connect(ui.miNouveau, &QAction::enabledChanged, this,
                     [this](bool enabled) { runLockChanged(!enabled); });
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
    // A run hides the hologram window while it writes the image and shows it
    // again, the image finished, once it has completed; a run that fails
    // leaves the image untouched or blank.
    FHolo_.installEventFilter(this);
}

bool ReconstructionCommand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FHolo_ && event->type() == QEvent::Show && calculation_.inProgress() &&
        !FHolo_.imageIsBlank())
        completed_ = true;
    return false;
}

void ReconstructionCommand::runLockChanged(bool locked) {
    if (locked && calculation_.inProgress()) {
        // The run is taking the fields and the points at this moment.
        completed_ = false;
        try {
            starting_ = reconstructionRunFrom(synthesisFieldsFrom(F_.ui(), F_.decimalSeparator()),
                                              F_.scene().Objets);
        } catch (const Error&) {
            starting_.reset(); // the run stops on the same field
        }
        refresh();
    } else {
        // The run ends once the lock is undone.
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    }
}

bool ReconstructionCommand::hologramAvailable() const {
    return run_ && !calculation_.inProgress() && !FHolo_.imageIsBlank();
}

void ReconstructionCommand::refresh() {
    if (!calculation_.inProgress()) {
        if (completed_) {
            run_ = std::move(starting_);
            ++hologram_;
        }
        completed_ = false;
        starting_.reset();
    }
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
