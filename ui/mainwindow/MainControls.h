#pragma once
// Every control of the main window, under the name the rest of the program
// uses for it (each also carries that name as its object name).

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QRadioButton;
class QToolButton;
class QWidget;

namespace frangeur {

class BevelFrame;
class FieldEdit;
class FileDialog;
class FramedGroup;
class OutlineShape;
class PanelFrame;
class PixelImage;
class PrinterSetupDialog;
class StatusBarPanels;

struct MainControls {
    // Top level of the window.
    PanelFrame* plSaisieHolo = nullptr;
    PanelFrame* plReglages = nullptr;
    StatusBarPanels* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QMenuBar* MainMenu = nullptr;

    // Scene editing panel.
    PixelImage* ImageXY = nullptr;
    PixelImage* ImageZY = nullptr;
    OutlineShape* Shape1 = nullptr;
    OutlineShape* Shape2 = nullptr;
    OutlineShape* Shape3 = nullptr;
    OutlineShape* Shape4 = nullptr;
    OutlineShape* Shape5 = nullptr;
    OutlineShape* Shape6 = nullptr;
    OutlineShape* Shape7 = nullptr;
    OutlineShape* Shape8 = nullptr;
    OutlineShape* Shape9 = nullptr;
    OutlineShape* Shape10 = nullptr;
    QLabel* lbEtiqX = nullptr;
    QLabel* lbEtiqY1 = nullptr;
    QLabel* lbEtiqZ = nullptr;
    QLabel* lbEtiqY2 = nullptr;
    BevelFrame* bvSupprimer = nullptr;
    QToolButton* sbSupprimer = nullptr;
    FramedGroup* gbSelection = nullptr;
    QLabel* lbSelX = nullptr;
    QLabel* lbSelY = nullptr;
    QLabel* lbSelZ = nullptr;
    FieldEdit* edSelX = nullptr;
    FieldEdit* edSelY = nullptr;
    FieldEdit* edSelZ = nullptr;
    QLabel* lbSelZf = nullptr;
    QLineEdit* edSelZf = nullptr;

    // Settings panel.
    FramedGroup* gbCouleur = nullptr;
    FramedGroup* gbMateriel = nullptr;
    FramedGroup* gbEchelleZ = nullptr;
    FramedGroup* gbEpsilon = nullptr;
    QCheckBox* cbEpsilon = nullptr;
    FramedGroup* gbOptions = nullptr;
    FramedGroup* gbDecalImpr = nullptr;
    BevelFrame* bvMontrer = nullptr;
    QToolButton* btnMontrer = nullptr;
    BevelFrame* bvImprimer = nullptr;
    QToolButton* btnImprimer = nullptr;
    BevelFrame* bvCalculer = nullptr;
    QToolButton* btnCalculer = nullptr;

    QRadioButton* rbNoirBlanc = nullptr;
    QRadioButton* rb256niv = nullptr;
    QComboBox* cbCouleur1 = nullptr;
    QComboBox* cbCouleur2 = nullptr;

    QLabel* lbLambda = nullptr;
    FieldEdit* edLambda = nullptr;
    QLabel* lbResImp = nullptr;
    FieldEdit* edResImp = nullptr;

    QLabel* lbEchTZ = nullptr;
    FieldEdit* edEchTZ = nullptr;
    QLabel* lbEchPZ = nullptr;
    FieldEdit* edEchPZ = nullptr;
    QLabel* lbTaille = nullptr;
    FieldEdit* edEchXY = nullptr;
    QLabel* lbCoteHolo = nullptr;
    FieldEdit* edCoteHolo = nullptr;

    QRadioButton* rbPix = nullptr;
    QRadioButton* rbVar = nullptr;
    QRadioButton* rbTminL = nullptr;
    QLabel* lbEpsilon = nullptr;
    FieldEdit* edEpsilon = nullptr;

    QCheckBox* cbFondBl = nullptr;
    QCheckBox* cbPhiPi = nullptr;

    QLabel* lbDecalX = nullptr;
    FieldEdit* edDecalX = nullptr;
    QLabel* lbDecalY = nullptr;
    FieldEdit* edDecalY = nullptr;

    // Menu.
    QMenu* miFichier = nullptr;
    QAction* miNouveau = nullptr;
    QAction* miOuvrir = nullptr;
    QAction* miEnregistrer = nullptr;
    QAction* miEnregistrerSous = nullptr;
    QAction* miN2 = nullptr;
    QAction* miEnregHolo = nullptr;
    QAction* miN1 = nullptr;
    QAction* miQuitter = nullptr;
    QMenu* miActions = nullptr;
    QAction* miMontrer = nullptr;
    QAction* miImprimer = nullptr;
    QAction* miCalculer = nullptr;
    QAction* miArreter = nullptr;
    QAction* miReconstruction = nullptr;
    QMenu* miAide = nullptr;
    QAction* miRubrAide = nullptr;
    QAction* miApropos = nullptr;

    // Common dialogs.
    FileDialog* dlgOpen = nullptr;
    FileDialog* dlgSave = nullptr;
    PrinterSetupDialog* dlgPrinterSetup = nullptr;
};

} // namespace frangeur
