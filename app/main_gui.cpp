// frangeur: the windows. No command-line argument is read.

#include "DecimalSeparator.h"
#include "Programme.h"
#include "QtPlatform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    frangeur::initialiseApplication(application);
    frangeur::QtPlatform platform;
    frangeur::Programme programme(platform, frangeur::systemDecimalSeparator());
    programme.show();
    return application.exec();
}
