// frangeur: the windows. No command-line argument is read.

#include "ui/DecimalSeparator.h"
#include "ui/Principal.h"
#include "ui/Programme.h"
#include "ui/QtPlatform.h"
#include "ui/TerminationSignal.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    frangeur::initialiseApplication(application);
    frangeur::QtPlatform platform;
    frangeur::Programme programme(platform, frangeur::systemDecimalSeparator());
    // SIGTERM quits as "Quitter" does.
    frangeur::TerminationSignal termination;
    QObject::connect(&termination, &frangeur::TerminationSignal::received, &programme.F(),
                     [&programme] { programme.F().miQuitterClick(); });
    programme.show();
    return application.exec();
}
