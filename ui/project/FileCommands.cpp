#include "ui/project/FileCommands.h"

#include "files/ProjectFile.h"
#include "scene/SceneViews.h"
#include "synthesis/ColourRamp.h"
#include "ui/CommandStates.h"
#include "ui/WindowServices.h"
#include "ui/mainwindow/FocusPolicy.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileDialog.h"

#include <QAction>

#include <filesystem>

namespace frangeur {

namespace {

std::filesystem::path pathOf(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

} // namespace

FileCommands::FileCommands(const Controls& controls, const WindowServices& services,
                           CommandStates& states, ProjectControls& project, Scene& scene,
                           SceneViews& views, ColourRamp& ramp, Bindings bindings)
    : controls_(controls), errors_(services.errors), focus_(services.focus),
      platform_(services.platform), window_(services.window), states_(states), project_(project),
      scene_(scene), views_(views), ramp_(ramp), bindings_(std::move(bindings)) {}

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

void FileCommands::miNouveauClick() {
    scene_.clear();
    views_.clear();
    bindings_.refreshViews();
    states_.setPoints(false);
    states_.hologramCleared();
    FichierNomme_ = false;
    ramp_.NoirBlanc = false;
    // As the deletion of the last point leaves them: no selection, the
    // selection group and the delete button disabled, the fields empty.
    bindings_.deselect();
    bindings_.showPointCount();
    focus_.releaseFocus();
    emit projectCleared();
}

void FileCommands::miOuvrirClick() {
    if (platform_.execOpenDialog(&window_, *controls_.dlgOpen)) {
        const QString name = controls_.dlgOpen->fileName();
        OpenedFile file(pathOf(name)); // Efichier before anything changes
        views_.clear();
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
            throw;
        }
        bindings_.refreshViews();
        if (file.kind() == FileKind::Project) {
            FichierNomme_ = true;
            projectFileName_ = name;
        }
        bindings_.showPointCount();
        states_.setPoints(true);
        ramp_.NoirBlanc = false;
        bindings_.deselect();
    }
    focus_.releaseFocus();
    bindings_.edCoteHoloExit();
}

void FileCommands::write(const QString& name, bool create) {
    EcrireFichierHolo(pathOf(name), create ? SaveMode::Create : SaveMode::Overwrite, project_,
                      scene_);
    focus_.releaseFocus();
}

void FileCommands::miEnregistrerSousClick() {
    focus_.releaseFocus();
    if (focus_.controlHasFocus()) return;
    FileDialog& dlgSave = *controls_.dlgSave;
    dlgSave.setDefaultExt(QStringLiteral("hol"));
    dlgSave.setFilter(QStringLiteral("Fichiers hologrammes (*.hol)|*.hol"));
    dlgSave.setFileName(proposedName(dlgSave.fileName(), QStringLiteral("hol")));
    if (!platform_.execSaveDialog(&window_, dlgSave)) return;
    const QString name = dlgSave.fileName();
    write(name, true); // a failure is reported and changes no name
    projectFileName_ = name;
    controls_.dlgOpen->setFileName(name);
    FichierNomme_ = true;
    states_.projectWrittenAs();
}

void FileCommands::miEnregistrerClick() {
    focus_.releaseFocus();
    if (focus_.controlHasFocus()) return;
    if (FichierNomme_)
        write(projectFileName_, false);
    else
        miEnregistrerSousClick();
}

} // namespace frangeur
