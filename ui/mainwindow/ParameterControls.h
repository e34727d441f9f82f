#pragma once
// The parameter fields and option controls of the settings panel: what a
// synthesis run reads, what a project keeps and what printing reads (the
// offsets). Part of the main window's controls, under their window names.

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace frangeur {

class FieldEdit;

struct ParameterControls {
    // "Couleurs écran ".
    QRadioButton* rbNoirBlanc = nullptr;
    QRadioButton* rb256niv = nullptr;
    QComboBox* cbCouleur1 = nullptr;
    QComboBox* cbCouleur2 = nullptr;

    FieldEdit* edLambda = nullptr;
    FieldEdit* edResImp = nullptr;

    // "Echelles ".
    FieldEdit* edEchTZ = nullptr;
    FieldEdit* edEchPZ = nullptr;
    FieldEdit* edEchXY = nullptr;
    FieldEdit* edCoteHolo = nullptr;

    // The extent: its three modes, its field and "Limiter émission".
    QRadioButton* rbPix = nullptr;
    QRadioButton* rbVar = nullptr;
    QRadioButton* rbTminL = nullptr;
    FieldEdit* edEpsilon = nullptr;
    QCheckBox* cbEpsilon = nullptr;

    QCheckBox* cbFondBl = nullptr;
    QCheckBox* cbPhiPi = nullptr;

    // "Décalage impression (pix) ".
    FieldEdit* edDecalX = nullptr;
    FieldEdit* edDecalY = nullptr;
};

} // namespace frangeur
