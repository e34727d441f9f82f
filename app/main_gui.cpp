// frangeur: the windows. A file named on the command line (a project, a
// point list or a model) is opened as if dropped on the window.

#include "ui/Programme.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/DecimalSeparator.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/TerminationSignal.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[]) {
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
