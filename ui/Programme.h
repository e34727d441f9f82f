#pragma once
// The program object: the process-wide state, the three windows created in
// order (the main window, the hidden hologram window, the hidden About box),
// and the features bound to them, each handed only the controls and services
// it needs. It lives until the end of the program.

#include "scene/Scene.h"
#include "scene/SceneViews.h"
#include "synthesis/ColourRamp.h"

#include <QString>
#include <QStringList>

#include <memory>

class QApplication;

namespace frangeur {

class AliasingWarning;
class CalculationCommand;
class CommandStates;
class ControlRulerOption;
class EditHistory;
class ExportCommand;
class FileCommands;
class FileDrop;
class ImportCommand;
class HologramWindowCommands;
class Platform;
class PrintCommand;
class PrinterProfileCommand;
class RecentFiles;
class ReconstructionCommand;
class SceneBinding;
class SceneNotifier;
class StopKey;
class TAboutBox;
class TF;
class TFHolo;
class UnsavedWork;
class WindowProjectControls;
struct WindowServices;

// Title, style, icon, and the end of the program tied to the main window.
void initialiseApplication(QApplication& application);

class Programme {
  public:
    // The recent files, "Règle de contrôle" and the printer profiles are
    // kept in `settingsFile`,
    // by default the user's own (defaultSettingsFile()).
    Programme(Platform& platform, char decimalSeparator, const QString& settingsFile = QString());
    ~Programme();

    // Shows the main window; the event loop then runs until the program ends.
    void show();
    // Opens the files named on the command line, as if dropped on the window;
    // a file of another kind, or more than one file, is told.
    void openGivenFiles(const QStringList& names);

    // Process-wide state shared by the windows and their commands.
    Scene& scene() { return scene_; }
    SceneViews& views() { return views_; }
    ColourRamp& ramp() { return ramp_; } // CoulRouge, CoulVert, CoulBleu and NoirBlanc
    TF& F() { return *F_; }
    TFHolo& FHolo() { return *FHolo_; }
    TAboutBox& AboutBox() { return *AboutBox_; }

    // Which commands can be used.
    CommandStates& commandStates() { return *states_; }
    // The changes of the scene and the project that the features follow.
    SceneNotifier& notifier() { return *notifier_; }
    // The scene editing bound to the main window (its SceneEditor: editor()).
    SceneBinding& sceneBinding() { return *sceneBinding_; }
    // The hologram side and "Montrer".
    HologramWindowCommands& hologramWindow() { return *hologramWindow_; }
    // "Calculer" and the synthesis run with its display, which printing
    // starts too (runSynthesis()).
    CalculationCommand& calculation() { return *calculation_; }
    AliasingWarning& aliasingWarning() { return *aliasing_; }
    // Nouveau, Ouvrir, Enregistrer, Enregistrer sous; Imprimer and its preview;
    // the image export.
    FileCommands& files() { return *files_; }
    PrintCommand& printing() { return *printing_; }
    ExportCommand& hologramExport() { return *export_; }
    // "Règle de contrôle".
    ControlRulerOption& rulerOption() { return *rulerOption_; }
    // The unsaved work's question, and the recent files.
    UnsavedWork& unsavedWork() { return *unsaved_; }
    RecentFiles& recentFiles() { return *recent_; }
    // "&Annuler" and "&Rétablir".
    EditHistory& history() { return *history_; }
    // "&Importer un modèle ..." and its window.
    ImportCommand& importing() { return *import_; }
    // "&Reconstruction ..." and its window.
    ReconstructionCommand& reconstruction() { return *reconstruction_; }
    // "Im&primante": the printer profiles and the one in use.
    PrinterProfileCommand& printerProfiles() { return *printerProfiles_; }

  private:
    void bindEditing(const WindowServices& services);
    void bindCalculation(const WindowServices& services);
    void bindPrinterProfiles(const WindowServices& services, const QString& settingsFile);
    void bindFiles(const WindowServices& services, const QString& settingsFile);
    void bindHistory(const WindowServices& services);
    void bindImport(const WindowServices& services);
    void bindOutput(const WindowServices& services, const QString& settingsFile);
    void bindReconstruction(const WindowServices& services);

    Scene scene_;
    SceneViews views_;
    ColourRamp ramp_;
    std::unique_ptr<TF> F_;
    std::unique_ptr<TFHolo> FHolo_;
    std::unique_ptr<TAboutBox> AboutBox_;
    std::unique_ptr<CommandStates> states_;
    std::unique_ptr<SceneNotifier> notifier_;
    std::unique_ptr<SceneBinding> sceneBinding_;
    std::unique_ptr<HologramWindowCommands> hologramWindow_;
    std::unique_ptr<CalculationCommand> calculation_;
    std::unique_ptr<StopKey> stopKey_;
    std::unique_ptr<AliasingWarning> aliasing_;
    std::unique_ptr<PrinterProfileCommand> printerProfiles_;
    std::unique_ptr<WindowProjectControls> projectControls_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<UnsavedWork> unsaved_;
    std::unique_ptr<RecentFiles> recent_;
    std::unique_ptr<EditHistory> history_;
    std::unique_ptr<ImportCommand> import_;
    std::unique_ptr<FileDrop> drop_;
    std::unique_ptr<ControlRulerOption> rulerOption_;
    std::unique_ptr<PrintCommand> printing_;
    std::unique_ptr<ExportCommand> export_;
    std::unique_ptr<ReconstructionCommand> reconstruction_;
};

} // namespace frangeur
