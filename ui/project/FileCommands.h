#pragma once
// The project commands of the "&Fichier" menu: Nouveau, Ouvrir, Enregistrer
// and Enregistrer sous. They connect the file formats to the scene, the two
// views and the scene editing, report to CommandStates what they change
// (the points, the hologram gone with Nouveau, the project written), and
// tell the rest of the program through the SceneNotifier. Nouveau and Ouvrir
// first make sure that no unsaved work is lost (mayDiscardWork).

#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace frangeur {

struct Scene;
struct SceneViews;
struct WindowServices;
class CommandStates;
class ErrorReporter;
class FileDialog;
class FocusPolicy;
class Platform;
class ProjectControls;
class SceneNotifier;

class FileCommands : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miNouveau = nullptr;
        QAction* miOuvrir = nullptr;
        QAction* miEnregistrer = nullptr;
        QAction* miEnregistrerSous = nullptr;
        FileDialog* dlgOpen = nullptr;
        FileDialog* dlgSave = nullptr;
    };
    struct Bindings {
        std::function<void()> refreshViews;   // both view widgets show the surfaces again
        std::function<void()> deselect;       // ChoisirPoint with no position
        std::function<void()> showPointCount; // the count in the delete button's caption
        std::function<void()> edCoteHoloExit; // the side applied to the hologram window
        // Asks whether unsaved work may go (saving it when told to); false
        // when the command must not go on.
        std::function<bool()> mayDiscardWork;
    };

    // `project` is the window's view of what a project keeps.
    FileCommands(const Controls& controls, const WindowServices& services, CommandStates& states,
                 SceneNotifier& notifier, ProjectControls& project, Scene& scene, SceneViews& views,
                 Bindings bindings);

    // Connects the menu items.
    void bind();

    void miNouveauClick();
    void miOuvrirClick();
    void miEnregistrerClick();
    void miEnregistrerSousClick();

    // Ouvrir without its dialog, on a file named otherwise (a recent file, a
    // file dropped on the window). Refused during a run, as Ouvrir is.
    void openFile(const QString& name);

    // Enregistrer and Enregistrer sous, telling whether the project was
    // written (false when a field refused its text or the dialog was
    // cancelled; a failure to write throws).
    bool saveProject();
    bool saveProjectAs();

    // The project has a file: Enregistrer writes there without asking.
    bool FichierNomme() const { return FichierNomme_; }
    // That file: the one last read whole as a project or written as one. It
    // is held apart from the open dialog's name, so that opening a point list
    // or a damaged file never makes Enregistrer write a project over it.
    const QString& projectFileName() const { return projectFileName_; }

  private:
    bool mayDiscardWork();
    void readFile(const QString& name);
    void write(const QString& name, bool create);

    Controls controls_;
    ErrorReporter& errors_;
    FocusPolicy& focus_;
    Platform& platform_;
    QWidget& window_;
    CommandStates& states_;
    SceneNotifier& notifier_;
    ProjectControls& project_;
    Scene& scene_;
    SceneViews& views_;
    Bindings bindings_;
    bool FichierNomme_ = false;
    QString projectFileName_;
};

} // namespace frangeur
