// Main of the window tests: Qt's offscreen platform unless another is asked
// for, the standard places in test mode, one application for all tests, set
// up as the program sets itself up.

#include "ui/Programme.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test leaves in the standard places goes to a test folder,
    // never into the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    frangeur::initialiseApplication(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
