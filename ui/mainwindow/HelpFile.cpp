/*
 * Chooses which help file to open, preferring the current folder's copy, and finds the installed
 * data folder from the running program's folder.
 */
#include "ui/mainwindow/HelpFile.h"

#include "numbers/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace frangeur {

namespace {
const QString kHelpFileName = QStringLiteral("Aide.txt");
}

QString helpFilePath(const QString& currentFolder, const QString& installedFolder) {
    const QString current = QDir(currentFolder).absoluteFilePath(kHelpFileName);
    if (QFileInfo(current).isFile()) return current;
    const QString installed = QDir(installedFolder).absoluteFilePath(kHelpFileName);
    // An empty installedFolder would name the current folder again, so it is skipped. When neither
    // file exists, the current folder's path is returned.
    if (!installedFolder.isEmpty() && QFileInfo(installed).isFile()) return installed;
    return current;
}

QString installedDataFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QString::fromUtf8(kDataFolderFromPrograms)));
}

} // namespace frangeur
