/*
 * Builds the main window's menu bar into MainControls. Each menu, item and separator gets the
 * object name the rest of the program knows it by. Three small helpers create and name one thing
 * each. buildMainMenu appends them in display order, so the order of its calls is the order on
 * screen, and the few items with shortcuts or checkmarks are set up right after they are created.
 */
#include "ui/mainwindow/MainMenu.h"

#include "ui/mainwindow/MainControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace frangeur {

namespace {

// Names must be plain Latin-1 text, as every caller passes.
QMenu* menu(QMenuBar& bar, const char* name, const QString& caption) {
    QMenu* m = bar.addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Separators are named too, so that code can show or hide them like items.
QAction* separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

void buildMainMenu(QMenuBar& bar, MainControls& ui) {
    // The bar itself is recorded so that other code reaches it through MainControls.
    ui.MainMenu = &bar;
    bar.setObjectName(QStringLiteral("MainMenu"));

    ui.miFichier = menu(bar, "miFichier", QStringLiteral("&Fichier"));
    ui.miNouveau = item(ui.miFichier, "miNouveau", QStringLiteral("&Nouveau"));
    ui.miOuvrir = item(ui.miFichier, "miOuvrir", QStringLiteral("&Ouvrir ..."));
    ui.miImporter = item(ui.miFichier, "miImporter", QStringLiteral("&Importer un modèle ..."));
    ui.miEnregistrer = item(ui.miFichier, "miEnregistrer", QStringLiteral("&Enregistrer"));
    // A disabled action ignores its shortcut, as the command requires.
    ui.miEnregistrer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ui.miEnregistrerSous =
        item(ui.miFichier, "miEnregistrerSous", QStringLiteral("Enregistrer &sous ..."));
    ui.miN2 = separator(ui.miFichier, "miN2");
    ui.miEnregHolo =
        item(ui.miFichier, "miEnregHolo", QStringLiteral("Enregistrer &hologramme ..."));
    ui.miApercu = item(ui.miFichier, "miApercu", QStringLiteral("&Aperçu avant impression ..."));
    ui.miMire = item(ui.miFichier, "miMire", QStringLiteral("Imprimer une &mire d'étalonnage ..."));
    ui.miApercuMire =
        item(ui.miFichier, "miApercuMire", QStringLiteral("Aperçu de la mi&re d'étalonnage ..."));
    ui.miN1 = separator(ui.miFichier, "miN1");
    // One hidden item per recent slot, named from 1. For example, i = 0 gives "miRecent1" and the
    // last of the four gives "miRecent4". Their captions stay empty until a project fills them.
    for (size_t i = 0; i < ui.miRecents.size(); ++i) {
        const QByteArray name = "miRecent" + QByteArray::number(qulonglong(i + 1));
        ui.miRecents[i] = item(ui.miFichier, name.constData(), QString());
        ui.miRecents[i]->setVisible(false);
    }
    ui.miN3 = separator(ui.miFichier, "miN3");
    // Hidden with the recent items it follows, so an empty list leaves no stray separator.
    ui.miN3->setVisible(false);
    ui.miQuitter = item(ui.miFichier, "miQuitter", QStringLiteral("&Quitter"));

    ui.miEdition = menu(bar, "miEdition", QStringLiteral("&Edition"));
    ui.miAnnuler = item(ui.miEdition, "miAnnuler", QStringLiteral("&Annuler"));
    ui.miAnnuler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ui.miRetablir = item(ui.miEdition, "miRetablir", QStringLiteral("&Rétablir"));
    // Redo answers two shortcuts, Ctrl+Y and Ctrl+Shift+Z.
    ui.miRetablir->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    ui.miActions = menu(bar, "miActions", QStringLiteral("Ac&tions"));
    ui.miMontrer = item(ui.miActions, "miMontrer", QStringLiteral("&Montrer holo"));
    ui.miImprimer = item(ui.miActions, "miImprimer", QStringLiteral("&Imprimer"));
    // Off until the user checks it: the print is then the hologram alone.
    ui.miRegle = item(ui.miActions, "miRegle", QStringLiteral("Règ&le de contrôle"));
    ui.miRegle->setCheckable(true);
    ui.miCalculer = item(ui.miActions, "miCalculer", QStringLiteral("&Calculer"));
    // Enabled only while a run is in progress, so that Escape keeps its
    // other uses the rest of the time; then it works from every window of the
    // program, the hologram window in front included.
    ui.miArreter = item(ui.miActions, "miArreter", QStringLiteral("&Arrêter le calcul"));
    ui.miArreter->setShortcut(QKeySequence(Qt::Key_Escape));
    ui.miArreter->setShortcutContext(Qt::ApplicationShortcut);
    ui.miReconstruction =
        item(ui.miActions, "miReconstruction", QStringLiteral("&Reconstruction ..."));

    ui.miImprimante = menu(bar, "miImprimante", QStringLiteral("Im&primante"));
    ui.miProfils = item(ui.miImprimante, "miProfils", QStringLiteral("&Profils ..."));
    ui.miN4 = separator(ui.miImprimante, "miN4");
    ui.miAucunProfil = item(ui.miImprimante, "miAucunProfil", QStringLiteral("&Aucun profil"));
    // The profile items added later go after this one, in the same menu.
    ui.miAucunProfil->setCheckable(true);

    ui.miAide = menu(bar, "miAide", QStringLiteral("&Aide"));
    ui.miRubrAide = item(ui.miAide, "miRubrAide", QStringLiteral("Rubriques d'&aide"));
    ui.miApropos = item(ui.miAide, "miApropos", QStringLiteral("A &propos ..."));
}

} // namespace frangeur
