#pragma once
// Every control of the main window, under the name the rest of the program
// uses for it (each also carries that name as its object name). The window
// builds them; the program object hands each feature the few it needs.

#include "ui/mainwindow/ParameterControls.h"

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QToolButton;
class QWidget;

namespace frangeur {

class BevelFrame;
class FileDialog;
class FramedGroup;
class OutlineShape;
class PanelFrame;
class PixelImage;
class PrinterSetupDialog;
class StatusBarPanels;

// The parameter fields and option controls are ParameterControls'.
struct MainControls : ParameterControls {
    // Top level of the window.
    PanelFrame* plSaisieHolo = nullptr;
    PanelFrame* plReglages = nullptr;
    StatusBarPanels* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QToolButton* btnArreter = nullptr; // beside the progress bar while a run goes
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
    FramedGroup* gbOptions = nullptr;
    FramedGroup* gbDecalImpr = nullptr;
    BevelFrame* bvMontrer = nullptr;
    QToolButton* btnMontrer = nullptr;
    BevelFrame* bvImprimer = nullptr;
    QToolButton* btnImprimer = nullptr;
    BevelFrame* bvCalculer = nullptr;
    QToolButton* btnCalculer = nullptr;

    QLabel* lbLambda = nullptr;
    QLabel* lbResImp = nullptr;
    QLabel* lbEchTZ = nullptr;
    QLabel* lbEchPZ = nullptr;
    QLabel* lbTaille = nullptr;
    QLabel* lbCoteHolo = nullptr;
    QLabel* lbEpsilon = nullptr;
    QLabel* lbDecalX = nullptr;
    QLabel* lbDecalY = nullptr;

    // Menu.
    QMenu* miFichier = nullptr;
    QAction* miNouveau = nullptr;
    QAction* miOuvrir = nullptr;
    QAction* miImporter = nullptr;
    QAction* miEnregistrer = nullptr;
    QAction* miEnregistrerSous = nullptr;
    QAction* miN2 = nullptr;
    QAction* miEnregHolo = nullptr;
    QAction* miApercu = nullptr;
    // The printer's test sheet, printed or previewed.
    QAction* miMire = nullptr;
    QAction* miApercuMire = nullptr;
    QAction* miN1 = nullptr;
    // The last projects opened or saved, hidden while there are none.
    std::array<QAction*, 4> miRecents{};
    QAction* miN3 = nullptr;
    QAction* miQuitter = nullptr;
    QMenu* miEdition = nullptr;
    QAction* miAnnuler = nullptr;
    QAction* miRetablir = nullptr;
    QMenu* miActions = nullptr;
    QAction* miMontrer = nullptr;
    QAction* miImprimer = nullptr;
    // Checkable: the control ruler beside the printed hologram.
    QAction* miRegle = nullptr;
    QAction* miCalculer = nullptr;
    QAction* miArreter = nullptr;
    QAction* miReconstruction = nullptr;
    // The printer profiles: their window, then one checkable item each
    // (added by the profiles' command) after "Aucun profil".
    QMenu* miImprimante = nullptr;
    QAction* miProfils = nullptr;
    QAction* miN4 = nullptr;
    QAction* miAucunProfil = nullptr;
    QMenu* miAide = nullptr;
    QAction* miRubrAide = nullptr;
    QAction* miApropos = nullptr;

    // Common dialogs.
    FileDialog* dlgOpen = nullptr;
    FileDialog* dlgSave = nullptr;
    PrinterSetupDialog* dlgPrinterSetup = nullptr;
};

} // namespace frangeur
