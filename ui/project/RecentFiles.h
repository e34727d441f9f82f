#pragma once
// The last projects opened or saved, at most four, the latest first, as
// items of the "&Fichier" menu; kept between sessions in a settings file.
// Choosing one opens it as "Ouvrir" does; a file that is no longer there is
// reported and leaves the list.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;

namespace frangeur {

class ErrorReporter;
class FileCommands;
class SceneNotifier;

inline constexpr int kRecentFileCount = 4;

// Where the program keeps its settings: a file of its own in the user's
// configuration folder.
QString defaultSettingsFile();

class RecentFiles : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        std::array<QAction*, kRecentFileCount> miRecents{};
        QAction* separator = nullptr; // shown with the items
    };

    // Reads the list from the settings file and shows it.
    RecentFiles(const Controls& controls, ErrorReporter& errors, QString settingsFile,
                FileCommands& files);

    // Takes the clicks of the items and follows the project: a file read
    // whole as a project and a project written go first in the list.
    void bind(const SceneNotifier& notifier);

    // The full names, the latest first.
    const QStringList& names() const { return names_; }

    // Puts a file first, written in the settings file at once.
    void add(const QString& name);

    // The item of that place: opens its file, or reports it gone.
    void miRecentClick(int index);

  private:
    void store();
    void show();

    Controls controls_;
    ErrorReporter& errors_;
    QString settingsFile_;
    FileCommands& files_;
    QStringList names_;
};

} // namespace frangeur
