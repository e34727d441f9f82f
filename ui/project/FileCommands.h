#pragma once
// The project commands of the "&Fichier" menu: Nouveau, Ouvrir, Enregistrer
// and Enregistrer sous. They connect the file formats to the scene, the two
// views and the switching of the other commands.

#include "ui/project/WindowProjectControls.h"

#include <QString>

#include <functional>

namespace frangeur {

class TF;
struct Scene;
struct SceneViews;
struct ColourRamp;

// The name the shared save dialog proposes to a command that writes files
// with this extension: the name chosen last, with the extension made this
// one, so that accepting it never writes a project over a bitmap or a bitmap
// over a project. A name without an extension is left for the dialog's own.
QString proposedName(const QString& lastName, const QString& extension);

class FileCommands {
  public:
    struct Bindings {
        std::function<void()> refreshViews; // both view widgets show the surfaces again
        std::function<void()> deselect;     // ChoisirPoint with no position
    };

    FileCommands(TF& F, Scene& scene, SceneViews& views, ColourRamp& ramp, Bindings bindings);

    // Connects the menu items.
    void bind();

    void miNouveauClick();
    void miOuvrirClick();
    void miEnregistrerClick();
    void miEnregistrerSousClick();

    // The project has a file: Enregistrer writes there without asking.
    bool FichierNomme = false;
    // That file: the one last read whole as a project or written as one. It
    // is held apart from the open dialog's name, so that opening a point list
    // or a damaged file never makes Enregistrer write a project over it.
    const QString& projectFileName() const { return projectFileName_; }

  private:
    void write(const QString& name, bool create);
    void setPointCommandsEnabled(bool enabled);
    void showPointCount();

    TF& F_;
    Scene& scene_;
    SceneViews& views_;
    ColourRamp& ramp_;
    Bindings bindings_;
    WindowProjectControls controls_;
    QString projectFileName_;
};

} // namespace frangeur
