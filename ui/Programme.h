#pragma once
// The program's start: the application titled, then the three windows
// created in order (the main window, the hidden hologram window, the hidden
// About box), living until the end.

#include "scene/Scene.h"
#include "scene/SceneViews.h"
#include "synthesis/ColourRamp.h"

#include <memory>

class QApplication;

namespace frangeur {

class CalculationCommand;
class ExportCommand;
class FileCommands;
class PrintCommand;
class ReconstructionCommand;
class Platform;
class SceneBinding;
class TAboutBox;
class TF;
class TFHolo;

// Title, style, icon, and the end of the program tied to the main window.
void initialiseApplication(QApplication& application);

class Programme {
  public:
    Programme(Platform& platform, char decimalSeparator);
    ~Programme();

    // Shows the main window; the event loop then runs until the program ends.
    void show();

    // Process-wide state shared by the windows and their commands.
    Scene& scene() { return scene_; }
    SceneViews& views() { return views_; }
    ColourRamp& ramp() { return ramp_; } // CoulRouge, CoulVert, CoulBleu and NoirBlanc
    TF& F() { return *F_; }
    TFHolo& FHolo() { return *FHolo_; }
    TAboutBox& AboutBox() { return *AboutBox_; }
    // The scene editing bound to the main window (its SceneEditor: editor()).
    SceneBinding& sceneBinding() { return *sceneBinding_; }
    // "Calculer" and the synthesis run with its display, which printing
    // starts too (runSynthesis()); the hologram window's commands.
    CalculationCommand& calculation() { return *calculation_; }
    // Nouveau, Ouvrir, Enregistrer, Enregistrer sous; Imprimer; the bitmap export.
    FileCommands& files() { return *files_; }
    PrintCommand& printing() { return *printing_; }
    ExportCommand& hologramExport() { return *export_; }
    // "&Reconstruction ..." and its window.
    ReconstructionCommand& reconstruction() { return *reconstruction_; }

  private:
    void bindFileCommands();

    Scene scene_;
    SceneViews views_;
    ColourRamp ramp_;
    // Destroyed in the reverse order of their creation, the main window last.
    std::unique_ptr<TF> F_;
    std::unique_ptr<TFHolo> FHolo_;
    std::unique_ptr<TAboutBox> AboutBox_;
    // Goes before the main window, whose controls and hooks it holds.
    std::unique_ptr<SceneBinding> sceneBinding_;
    // Goes before the two windows it binds.
    std::unique_ptr<CalculationCommand> calculation_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<PrintCommand> printing_;
    std::unique_ptr<ExportCommand> export_;
    // Goes first: it wraps hooks of the commands above.
    std::unique_ptr<ReconstructionCommand> reconstruction_;
};

} // namespace frangeur
