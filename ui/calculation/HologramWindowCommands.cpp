#include "ui/calculation/HologramWindowCommands.h"

#include "numbers/Errors.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/HologramSide.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"

#include <QAction>
#include <QToolButton>

namespace frangeur {

HologramWindowCommands::HologramWindowCommands(TF& F, TFHolo& FHolo) : F_(F), FHolo_(FHolo) {}

HologramWindowCommands::~HologramWindowCommands() {
    F_.fields().onCoteHoloApplied = nullptr;
}

void HologramWindowCommands::bind() {
    F_.fields().onCoteHoloApplied = [this](int32_t side) { applySide(side); };
    auto montrer = F_.errors().guard([this] { btnMontrerClick(); });
    QObject::connect(F_.ui().btnMontrer, &QToolButton::clicked, &context_, montrer);
    QObject::connect(F_.ui().miMontrer, &QAction::triggered, &context_, montrer);
}

void HologramWindowCommands::applySide(int32_t side) {
    try {
        checkHologramSide(side);
        if (FHolo_.width() != side) {
            // The run in progress writes into the image.
            if (runInProgress_)
                throw Error("Un calcul est en cours : la taille de l'hologramme ne peut changer "
                            "qu'à sa fin");
            FHolo_.replaceImage(side);
            F_.ui().btnMontrer->setEnabled(false);
        }
        keptSide_ = side;
    } catch (...) {
        F_.fields().CoteHolo = keptSide_;
        F_.fields().refuse(*F_.ui().edCoteHolo);
        throw;
    }
}

void HologramWindowCommands::btnMontrerClick() {
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;
    if (!F_.ui().btnMontrer->isEnabled()) return;
    FHolo_.setVisible(!FHolo_.isVisible());
}

} // namespace frangeur
