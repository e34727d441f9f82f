/*
 * Copies the main window's parameter controls into a SynthesisFields value. The seven field texts
 * are kept as typed, unconverted; the check boxes and radio buttons become flags, the two colour
 * lists become indices, and the caller's decimal separator comes along to read those texts later.
 */
#include "ui/calculation/CalculationFields.h"

#include "ui/mainwindow/ParameterControls.h"
#include "ui/widgets/FieldEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace frangeur {

namespace {
// The text is taken as UTF-8 bytes, and no number is parsed here.
std::string textOf(const FieldEdit* field) {
    return field->text().toStdString();
}
} // namespace

SynthesisFields synthesisFieldsFrom(const ParameterControls& ui, char decimalSeparator) {
    SynthesisFields f;
    f.resImp = textOf(ui.edResImp);
    f.echTZ = textOf(ui.edEchTZ);
    f.echPZ = textOf(ui.edEchPZ);
    f.coteHolo = textOf(ui.edCoteHolo);
    f.echXY = textOf(ui.edEchXY);
    f.lambda = textOf(ui.edLambda);
    f.epsilon = textOf(ui.edEpsilon);

    f.limiter = ui.cbEpsilon->isChecked();
    f.nbLambdas = ui.rbVar->isChecked();
    f.rayonPix = ui.rbPix->isChecked();
    f.inverser = ui.cbPhiPi->isChecked();
    // Read even while the box is disabled.
    f.fondBlanc = ui.cbFondBl->isChecked();

    f.noirBlanc = ui.rbNoirBlanc->isChecked();
    f.couleur1 = ui.cbCouleur1->currentIndex();
    f.couleur2 = ui.cbCouleur2->currentIndex();

    f.separator = decimalSeparator;
    return f;
}

} // namespace frangeur
