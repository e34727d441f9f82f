// frangeur: the windows. A file named on the command line (a project, a
// point list or a model) is opened as if dropped on the window.

#include "numbers/ProgramVersion.h"
#include "ui/Programme.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/DecimalSeparator.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/TerminationSignal.h"

#include <QApplication>
#include <QTimer>

#include <cstring>
#include <iostream>

namespace {

// What --aide prints; the manual page frangeur(1) is made from it.
constexpr const char* kGuiHelp = R"(Usage : frangeur [FICHIER]
        frangeur --aide | --version

Calcule l'hologramme de synthèse d'un ensemble de points lumineux et
l'imprime, un point d'imprimante par pixel : la feuille imprimée, éclairée
par un laser, montre les points. FICHIER est ouvert au démarrage : un
projet (.hol) ou une liste de points (.loh) comme par « Ouvrir », un modèle
3D ou un nuage de points (.obj, .stl, .ply, .off, .xyz, .csv, .txt) dans la
fenêtre d'importation.

      --aide                 cette aide
      --version              la version du programme

L'aide du programme (« Aide > Rubriques d'aide ») est le fichier Aide.txt
du dossier courant, ou à défaut celui qui est installé avec le programme.
)";

} // namespace

int main(int argc, char* argv[]) {
    // Answered before any window, so that they need no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "frangeur " << frangeur::kProgramVersion << "\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--aide") == 0) {
        std::cout << kGuiHelp;
        return 0;
    }
    QApplication application(argc, argv);
    frangeur::initialiseApplication(application);
    frangeur::QtPlatform platform;
    frangeur::Programme programme(platform, frangeur::systemDecimalSeparator());
    // SIGTERM quits at once, as "Quitter" does once nothing holds it back:
    // whoever sends it does not wait for a question to be answered.
    frangeur::TerminationSignal termination;
    QObject::connect(&termination, &frangeur::TerminationSignal::received, &programme.F(),
                     [&programme] { programme.F().quitNow(); });
    programme.show();
    // Once the window is up, so that a question or an error box has it behind.
    QTimer::singleShot(0, &programme.F(), [&programme, &application] {
        programme.openGivenFiles(application.arguments().mid(1));
    });
    return application.exec();
}
