/*
 * Computes, whenever the scene or a field the run reads changes, how many zones of the hologram
 * alias, and writes that count into the run-state panel with an explanatory tooltip. bind() routes
 * the scene notifier's signals, the fields' editingFinished and the options' toggled signals to
 * update(). update() rebuilds the run parameters from the fields and asks the hologram geometry
 * for the count. A run takes the panel over: runStarted clears the tooltip and marks the warning
 * as not shown, and update() writes nothing while a run is in progress, so the warning returns
 * with the next change after the run.
 */
#include "ui/calculation/AliasingWarning.h"

#include "numbers/Errors.h"
#include "scene/Scene.h"
#include "synthesis/HologramGeometry.h"
#include "synthesis/RunParameters.h"
#include "ui/SceneNotifier.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/ParameterControls.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QCheckBox>
#include <QRadioButton>

namespace frangeur {

// For 12 zones this gives "Repliement : 12"; the count is written as it is, with no plural form.
QString aliasingPanelText(int zones) {
    return QStringLiteral("Repliement : %1").arg(zones);
}

namespace {

QString aliasingTip(int zones) {
    // Exactly one zone takes the singular wording, any other count the plural with the number; the
    // explanation that follows is the same for both.
    return (zones == 1 ? QStringLiteral("Une zone a") : QStringLiteral("%1 zones ont").arg(zones)) +
           QStringLiteral(", au-delà du rayon de repliement, des franges plus fines que deux "
                          "pixels : elles y envoient la lumière ailleurs que sur leur point. "
                          "Réduisez l'étendue, limitez l'émission ou augmentez la résolution ; "
                          "la fenêtre Reconstruction en donne le détail (Géométrie).");
}

} // namespace

AliasingWarning::AliasingWarning(const ParameterControls& fields, StatusBarPanels& statusBar,
                                 const Scene& scene, const CalculationCommand& calculation,
                                 char decimalSeparator)
    : fields_(fields), statusBar_(statusBar), scene_(scene), calculation_(calculation),
      separator_(decimalSeparator) {}

void AliasingWarning::bind(SceneNotifier& notifier) {
    const auto again = [this] { update(); };
    connect(&notifier, &SceneNotifier::projectCleared, this, again);
    connect(&notifier, &SceneNotifier::pointsReplaced, this, again);
    connect(&notifier, &SceneNotifier::pointsEdited, this, again);
    connect(&notifier, &SceneNotifier::fileOpened, this, again);
    for (FieldEdit* field : {fields_.edLambda, fields_.edResImp, fields_.edEchTZ, fields_.edEchPZ,
                             fields_.edEchXY, fields_.edCoteHolo, fields_.edEpsilon})
        connect(field, &QLineEdit::editingFinished, this, again);
    for (QAbstractButton* option : {static_cast<QAbstractButton*>(fields_.rbPix),
                                    static_cast<QAbstractButton*>(fields_.rbVar),
                                    static_cast<QAbstractButton*>(fields_.rbTminL),
                                    static_cast<QAbstractButton*>(fields_.cbEpsilon)})
        connect(option, &QAbstractButton::toggled, this, again);
    // The run writes its state over the warning.
    connect(&calculation_, &CalculationCommand::runStarted, this, [this] {
        // Cleared so that a later update() finding no zones does not blank the state text the run
        // has written into the panel.
        shown_ = false;
        statusBar_.setToolTip(QString());
    });
}

void AliasingWarning::update() {
    // Reset first, so that values that do not convert, or a lack of memory, leave zones() at 0
    // rather than at the previous count.
    zones_ = 0;
    try {
        const RunParameters params = lireParametres(synthesisFieldsFrom(fields_, separator_));
        zones_ = hologramGeometry(params, scene_.Objets).aliasingZones();
    } catch (const Error&) {
        // Values that do not convert: the run will say which.
    } catch (const std::bad_alloc&) {
        // No memory to tell: the run will say so.
    }
    // zones_ is still refreshed during a run, but the panel belongs to the run then.
    if (calculation_.inProgress()) return;
    if (zones_ > 0) {
        statusBar_.setPanelText(kRunStatePanel, aliasingPanelText(zones_));
        statusBar_.setToolTip(aliasingTip(zones_));
        shown_ = true;
    } else if (shown_) {
        statusBar_.setPanelText(kRunStatePanel, QString());
        statusBar_.setToolTip(QString());
        shown_ = false;
    }
}

} // namespace frangeur
