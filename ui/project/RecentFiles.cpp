/*
 * Keeps up to kRecentFileCount full file names in names_, the latest first, loading them from the
 * INI settings file at construction and writing them back after every change. Each change goes
 * through store() and then show(), which rewrites the menu items from names_ and hides the unused
 * items and the separator. bind() routes item clicks to miRecentClick through the error reporter's
 * guard. It also adds a name when the notifier reports a file opened as a project or a project
 * written. Clicking a name whose file is gone removes it and throws an Error for the guard to
 * report.
 */
#include "ui/project/RecentFiles.h"

#include "numbers/Errors.h"
#include "ui/SceneNotifier.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/project/FileCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace frangeur {

namespace {

const QString kKey = QStringLiteral("FichiersRecents");

// One name for one file, however it was reached.
QString fullName(const QString& name) {
    // cleanPath after absoluteFilePath folds spellings such as "a/./b" and "a/x/../b" into one, so
    // removeAll in add finds the same file however its path was written.
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

} // namespace

QString defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/frangeur.ini");
}

RecentFiles::RecentFiles(const Controls& controls, ErrorReporter& errors, QString settingsFile,
                         FileCommands& files)
    : controls_(controls), errors_(errors), settingsFile_(std::move(settingsFile)), files_(files) {
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    // Stored names keep their order, and empty names and repeats are skipped; reading stops at
    // kRecentFileCount, so a file holding six names shows only its first four. These names are not
    // passed through fullName.
    for (const QString& name : settings.value(kKey).toStringList())
        if (!name.isEmpty() && !names_.contains(name) && names_.size() < kRecentFileCount)
            names_ << name;
    show();
}

void RecentFiles::bind(const SceneNotifier& notifier) {
    for (int i = 0; i < kRecentFileCount; ++i)
        connect(controls_.miRecents[static_cast<size_t>(i)], &QAction::triggered, this,
                errors_.guard([this, i] { miRecentClick(i); }));
    connect(&notifier, &SceneNotifier::fileOpened, this,
            [this](const QString& name, bool asProject) {
                if (asProject) add(name);
            });
    connect(&notifier, &SceneNotifier::projectWritten, this,
            [this](const QString& name) { add(name); });
}

void RecentFiles::add(const QString& name) {
    const QString full = fullName(name);
    // Removing before prepending moves a listed name to the front instead of listing it twice:
    // with [a,b,c,d], adding c gives [c,a,b,d]; adding e gives [e,a,b,c,d], trimmed to [e,a,b,c].
    names_.removeAll(full);
    names_.prepend(full);
    while (names_.size() > kRecentFileCount)
        names_.removeLast();
    store();
    show();
}

void RecentFiles::miRecentClick(int index) {
    // A click past the end of the list, such as on a hidden item, does nothing.
    if (index < 0 || index >= names_.size()) return;
    const QString name = names_[index];
    if (!QFileInfo(name).isFile()) {
        names_.removeAt(index);
        store();
        show();
        // The list is stored and redrawn before the throw, so the entry is gone although the file
        // is never opened.
        throw Error("Le fichier « " + QDir::toNativeSeparators(name).toStdString() +
                    " » n'existe plus : il est retiré de la liste des derniers fichiers");
    }
    files_.openFile(name);
}

void RecentFiles::store() {
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kKey, names_);
    // sync writes the file now instead of leaving the write to the QSettings destructor.
    settings.sync();
}

void RecentFiles::show() {
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* item = controls_.miRecents[static_cast<size_t>(i)];
        const bool used = i < names_.size();
        item->setVisible(used);
        if (!used) continue;
        QString shown = QDir::toNativeSeparators(names_[i]);
        // A lone & would mark a mnemonic, so it is doubled; the "&%1" prefix makes the item's
        // number its key, so index 1 shows as "2 name" with the 2 underlined.
        shown.replace(u'&', QStringLiteral("&&"));
        item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    }
    controls_.separator->setVisible(!names_.isEmpty());
}

} // namespace frangeur
