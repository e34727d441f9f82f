#pragma once
// Files dropped on the main window: a project (".hol") or a point list
// (".loh") is opened as "Ouvrir" opens it; a model or a point cloud goes to
// the import. One file at a time; a drag of anything else is not taken. The
// drop is acted on once the desktop has been told it was taken, so that the
// questions and windows it may open do not hold the program it came from.

#include <QObject>
#include <QString>

#include <functional>

class QEvent;
class QMimeData;
class QWidget;

namespace frangeur {

class ErrorReporter;

class FileDrop : public QObject {
    Q_OBJECT
  public:
    struct Bindings {
        std::function<void(const QString&)> openFile;   // as "Ouvrir"
        std::function<void(const QString&)> importFile; // the import window on that file
    };

    // Takes the drops on the window and on its controls (a field would
    // otherwise take the file's name as text).
    FileDrop(QWidget& window, ErrorReporter& errors, Bindings bindings);

    enum class Kind { None, Project, Model };
    // What a drag carries, and its file.
    static Kind kindOf(const QMimeData& data, QString* file = nullptr);
    // What a file is, by its name.
    static Kind kindOfName(const QString& name);

    // Where each kind goes.
    const Bindings& bindings() const { return bindings_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ErrorReporter& errors_;
    Bindings bindings_;
};

} // namespace frangeur
