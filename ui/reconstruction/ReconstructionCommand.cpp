/*
 * Holds the run parameters behind the hologram in the preview and passes them, together with the
 * hologram image, to a single ReconstructionWindow. runStarted captures the run's fields and
 * points in starting_; runCompleted moves them to run_ and bumps hologram_, the number that tells
 * the window whether it already holds the current image. Stopped and failed runs drop starting_.
 * refresh updates the enabled state and, when the window is visible and no run is in progress,
 * closes it or reloads it. A click opens the window at the default depth.
 */
#include "ui/reconstruction/ReconstructionCommand.h"

#include "numbers/Errors.h"
#include "scene/Scene.h"
#include "synthesis/Reconstruction.h"
#include "ui/CommandStates.h"
#include "ui/SceneNotifier.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/reconstruction/ReconstructionWindow.h"

#include <QAction>

namespace frangeur {

ReconstructionCommand::ReconstructionCommand(const Controls& controls,
                                             const WindowServices& services, const Scene& scene,
                                             const TFHolo& FHolo,
                                             const CalculationCommand& calculation,
                                             CommandStates& states)
    : controls_(controls), services_(services), scene_(scene), FHolo_(FHolo),
      calculation_(calculation), states_(states),
      window_(std::make_unique<ReconstructionWindow>(services.errors, services.decimalSeparator)) {
    services_.focus.registerForm(*window_);
}

ReconstructionCommand::~ReconstructionCommand() {
    // Resetting here destroys the window in the destructor body, before any member of this object
    // is destroyed.
    window_.reset();
}

void ReconstructionCommand::bind(const HologramWindowCommands& hologramWindow,
                                 const SceneNotifier& notifier) {
    connect(controls_.miReconstruction, &QAction::triggered, this,
            services_.errors.guard([this] { miReconstructionClick(); }));
    connect(&calculation_, &CalculationCommand::runStarted, this, [this] { runStarted(); });
    connect(&calculation_, &CalculationCommand::runCompleted, this, [this] { runCompleted(); });
    connect(&calculation_, &CalculationCommand::runStopped, this, [this] { runEnded(); });
    connect(&calculation_, &CalculationCommand::runFailed, this, [this] { runEnded(); });
    // A new side gives the hologram window a new white image.
    connect(&hologramWindow, &HologramWindowCommands::hologramReplaced, this,
            [this] { refresh(); });
    connect(&notifier, &SceneNotifier::projectCleared, this, [this] {
        // "Nouveau" drops the run, so hologramAvailable becomes false and refresh closes a visible
        // window.
        run_.reset();
        refresh();
    });
}

void ReconstructionCommand::runStarted() {
    try {
        // When the fields cannot be read, starting_ stays empty, and a later runCompleted leaves
        // run_ empty too.
        starting_ = reconstructionRunFrom(calculation_.runFields(), calculation_.runPoints());
    } catch (const Error&) {
        starting_.reset(); // the run stops on the same field
    }
    refresh();
}

void ReconstructionCommand::runCompleted() {
    run_ = std::move(starting_);
    starting_.reset();
    // Every completed run gets a new number, even with unchanged parameters, so refresh sees that
    // the window's image is stale and reloads it.
    ++hologram_;
    refresh();
}

void ReconstructionCommand::runEnded() {
    starting_.reset();
    refresh();
}

bool ReconstructionCommand::hologramAvailable() const {
    // All three must hold: a known run, no run writing the image, and an image that is not blank.
    return run_ && !calculation_.inProgress() && !FHolo_.imageIsBlank();
}

void ReconstructionCommand::refresh() {
    // The state is set before the early return, so it follows the run even while the window is
    // hidden or a run computes.
    states_.setReconstructable(run_ && !FHolo_.imageIsBlank());
    // During a run the window keeps showing the hologram it was given: it
    // reads the image only when no run writes it.
    if (calculation_.inProgress() || !window_->isVisible()) return;
    if (!hologramAvailable())
        window_->close();
    else if (window_->hologram() != hologram_)
        services_.errors.run([this] {
            try {
                give(*window_);
            } catch (...) {
                window_->close(); // it would show a hologram that is gone
                throw;
            }
            // Setting the depth to its own value makes the window request a picture of the newly
            // given hologram at the depth already shown.
            window_->setDepth(window_->depth());
        });
}

void ReconstructionCommand::give(ReconstructionWindow& window) {
    window.load(FHolo_.hologram(), *run_, hologram_);
}

void ReconstructionCommand::miReconstructionClick() {
    services_.focus.releaseFocus();
    // If a control still has the focus after releaseFocus, the click stops here and the window is
    // not opened.
    if (services_.focus.controlHasFocus()) return;
    // refresh runs first, so a window holding a hologram that has gone is closed before the test
    // below.
    refresh();
    if (!hologramAvailable()) return;
    ReconstructionWindow& window = *window_;
    if (window.hologram() != hologram_) give(window);
    // Each opening resets the depth to the selected point or the position, whereas refresh keeps
    // the depth already shown.
    window.setDepth(defaultDepth(*run_, scene_));
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace frangeur
