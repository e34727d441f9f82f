#pragma once
// The project commands of the "&Fichier" menu: Nouveau, Ouvrir, Enregistrer
// and Enregistrer sous. They connect the file formats to the scene, the two
// views and the scene editing, and report to CommandStates what they change
// (the points, the hologram gone with Nouveau, the project written).

#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace frangeur {

struct ColourRamp;
struct Scene;
struct SceneViews;
struct WindowServices;
class CommandStates;
class ErrorReporter;
class FileDialog;
class FocusPolicy;
class Platform;
class ProjectControls;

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
    };

    // `project` is the window's view of what a project keeps.
    FileCommands(const Controls& controls, const WindowServices& services, CommandStates& states,
                 ProjectControls& project, Scene& scene, SceneViews& views, ColourRamp& ramp,
                 Bindings bindings);

    // Connects the menu items.
    void bind();

    void miNouveauClick();
    void miOuvrirClick();
    void miEnregistrerClick();
    void miEnregistrerSousClick();

    // The project has a file: Enregistrer writes there without asking.
    bool FichierNomme() const { return FichierNomme_; }
    // That file: the one last read whole as a project or written as one. It
    // is held apart from the open dialog's name, so that opening a point list
    // or a damaged file never makes Enregistrer write a project over it.
    const QString& projectFileName() const { return projectFileName_; }

  signals:
    // "Nouveau" has emptied the project: no hologram belongs to it any more.
    void projectCleared();

  private:
    void write(const QString& name, bool create);

    Controls controls_;
    ErrorReporter& errors_;
    FocusPolicy& focus_;
    Platform& platform_;
    QWidget& window_;
    CommandStates& states_;
    ProjectControls& project_;
    Scene& scene_;
    SceneViews& views_;
    ColourRamp& ramp_;
    Bindings bindings_;
    bool FichierNomme_ = false;
    QString projectFileName_;
};

} // namespace frangeur
