/*
 * Carries out the Fichier menu commands on the shared Scene, SceneViews and project controls. Each
 * menu action is connected through errors_.guard. Nouveau and Ouvrir first ask mayDiscardWork.
 * Reading goes through readFile, which on failure resyncs the views, counter and states with
 * whatever points the scene then holds, and rethrows. Saving goes through write. saveProject
 * writes to projectFileName_ only when FichierNomme_ is set and otherwise falls back to
 * saveProjectAs. Both values change only after a whole project is read or a write succeeds.
 */
#include "ui/project/FileCommands.h"

#include "files/ProjectFile.h"
#include "numbers/Errors.h"
#include "scene/SceneViews.h"
#include "ui/CommandStates.h"
#include "ui/SceneNotifier.h"
#include "ui/WindowServices.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>

#include <filesystem>

namespace frangeur {

namespace {

// Builds the path from UTF-16 rather than a narrow string, so no character of the name passes
// through a local 8-bit encoding.
std::filesystem::path pathOf(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

} // namespace

FileCommands::FileCommands(const Controls& controls, const WindowServices& services,
                           CommandStates& states, SceneNotifier& notifier, ProjectControls& project,
                           Scene& scene, SceneViews& views, Bindings bindings)
    : controls_(controls), errors_(services.errors), focus_(services.focus),
      platform_(services.platform), window_(services.window), states_(states), notifier_(notifier),
      project_(project), scene_(scene), views_(views), bindings_(std::move(bindings)) {}

void FileCommands::bind() {
    connect(controls_.miNouveau, &QAction::triggered, this,
            errors_.guard([this] { miNouveauClick(); }));
    connect(controls_.miOuvrir, &QAction::triggered, this,
            errors_.guard([this] { miOuvrirClick(); }));
    connect(controls_.miEnregistrer, &QAction::triggered, this,
            errors_.guard([this] { miEnregistrerClick(); }));
    connect(controls_.miEnregistrerSous, &QAction::triggered, this,
            errors_.guard([this] { miEnregistrerSousClick(); }));
}

// An unset callback lets every command go on without asking.
bool FileCommands::mayDiscardWork() {
    return !bindings_.mayDiscardWork || bindings_.mayDiscardWork();
}

// The views and states are cleared after the scene so they show the emptied scene. FichierNomme_
// goes false, so the next Enregistrer asks for a name; projectFileName_ is kept but unused until a
// new name is set.
void FileCommands::miNouveauClick() {
    if (!mayDiscardWork()) return;
    scene_.clear();
    views_.clear();
    bindings_.refreshViews();
    states_.setPoints(false);
    states_.hologramCleared();
    FichierNomme_ = false;
    // As the deletion of the last point leaves them: no selection, the
    // selection group and the delete button disabled, the fields empty.
    bindings_.deselect();
    bindings_.showPointCount();
    focus_.releaseFocus();
    emit notifier_.projectCleared();
}

void FileCommands::miOuvrirClick() {
    if (!mayDiscardWork()) return;
    // A cancelled dialog reads nothing, yet focus is still released and the side is still applied.
    if (platform_.execOpenDialog(&window_, *controls_.dlgOpen))
        readFile(controls_.dlgOpen->fileName());
    focus_.releaseFocus();
    bindings_.edCoteHoloExit();
}

void FileCommands::openFile(const QString& name) {
    // Checked before mayDiscardWork, so during a run the user is never asked about unsaved work.
    if (!states_.usable(Control::miOuvrir)) throw Error(kRunInProgressMessage);
    if (!mayDiscardWork()) return;
    // As if chosen in the open dialog, which proposes it next time.
    controls_.dlgOpen->setFileName(name);
    readFile(name);
    focus_.releaseFocus();
    bindings_.edCoteHoloExit();
}

void FileCommands::readFile(const QString& name) {
    OpenedFile file(pathOf(name)); // Efichier before anything changes
    // Compared after a failed read to decide whether other listeners must hear that the points
    // changed.
    const std::vector<THoloObj> pointsBefore = scene_.Objets;
    views_.clear();
    // Each point is painted as it is read, so the views follow scene_.Objets during reading.
    auto paint = [this](const THoloObj& point) { views_.paintPoint(point); };
    try {
        file.read(project_, scene_, paint);
    } catch (...) {
        // What was read stays: the points read so far (or, when the file
        // was refused before its points, the points as they were), no
        // selection, the views and the counter showing exactly that, and
        // the commands that need points there when there are points.
        views_.clear();
        for (const THoloObj& point : scene_.Objets)
            views_.paintPoint(point);
        bindings_.refreshViews();
        bindings_.deselect();
        bindings_.showPointCount();
        states_.setPoints(scene_.NbObjets() > 0);
        if (scene_.Objets != pointsBefore) emit notifier_.pointsReplaced();
        // Rethrown so the caller's guard or run reports the failure.
        throw;
    }
    bindings_.refreshViews();
    // Only a file read as a project names the project. Any other kind leaves FichierNomme_ and
    // projectFileName_ as they were.
    const bool asProject = file.kind() == FileKind::Project;
    if (asProject) {
        FichierNomme_ = true;
        projectFileName_ = name;
    }
    bindings_.showPointCount();
    states_.setPoints(true);
    bindings_.deselect();
    emit notifier_.pointsReplaced();
    emit notifier_.fileOpened(name, asProject);
}

// If EcrireFichierHolo throws, the focus release and projectWritten are skipped, and so are the
// caller's following steps.
void FileCommands::write(const QString& name, bool create) {
    EcrireFichierHolo(pathOf(name), create ? SaveMode::Create : SaveMode::Overwrite, project_,
                      scene_);
    focus_.releaseFocus();
    emit notifier_.projectWritten(name);
}

void FileCommands::miEnregistrerSousClick() {
    saveProjectAs();
}

bool FileCommands::saveProjectAs() {
    focus_.releaseFocus();
    // releaseFocus lets the focused field apply its text. A control still holding focus means it
    // refused the text, and nothing is written.
    if (focus_.controlHasFocus()) return false;
    FileDialog& dlgSave = *controls_.dlgSave;
    dlgSave.setDefaultExt(QStringLiteral("hol"));
    dlgSave.setFilter(QStringLiteral("Fichiers hologrammes (*.hol)|*.hol"));
    // Swaps the last suffix for hol: "scene.loh" becomes "scene.hol", while a name without a
    // suffix or already ending in .hol (any case) stays.
    dlgSave.setFileName(proposedName(dlgSave.fileName(), QStringLiteral("hol")));
    if (!platform_.execSaveDialog(&window_, dlgSave)) return false;
    const QString name = dlgSave.fileName();
    write(name, true); // a failure is reported and changes no name
    // Reached only after write succeeded, so a failed write names nothing.
    projectFileName_ = name;
    controls_.dlgOpen->setFileName(name);
    FichierNomme_ = true;
    states_.projectWrittenAs();
    return true;
}

void FileCommands::miEnregistrerClick() {
    saveProject();
}

bool FileCommands::saveProject() {
    focus_.releaseFocus();
    if (focus_.controlHasFocus()) return false;
    if (!FichierNomme_) return saveProjectAs();
    write(projectFileName_, false);
    return true;
}

} // namespace frangeur
