// frangeur: the windows. No command-line argument is read.

#include "ui/Programme.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/DecimalSeparator.h"
#include "ui/platform/QtPlatform.h"
#include "ui/platform/TerminationSignal.h"

#include <QApplication>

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
    return application.exec();
}
