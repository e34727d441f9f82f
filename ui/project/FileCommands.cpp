#include "ui/project/FileCommands.h"

#include "files/ProjectFile.h"
#include "scene/SceneEditor.h"
#include "scene/SceneViews.h"
#include "synthesis/ColourRamp.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileDialog.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include <filesystem>

namespace frangeur {

namespace {

std::filesystem::path pathOf(const QString& name) {
    return std::filesystem::path(name.toStdU16String());
}

} // namespace

QString proposedName(const QString& lastName, const QString& extension) {
    const QString suffix = QFileInfo(lastName).suffix();
    if (suffix.isEmpty() || suffix.compare(extension, Qt::CaseInsensitive) == 0) return lastName;
    return lastName.left(lastName.size() - suffix.size()) + extension;
}

FileCommands::FileCommands(TF& F, Scene& scene, SceneViews& views, ColourRamp& ramp,
                           Bindings bindings)
    : F_(F), scene_(scene), views_(views), ramp_(ramp), bindings_(std::move(bindings)),
      controls_(F) {}

void FileCommands::bind() {
    MainControls& ui = F_.ui();
    ErrorReporter& errors = F_.errors();
    QObject::connect(ui.miNouveau, &QAction::triggered, &F_,
                     errors.guard([this] { miNouveauClick(); }));
    QObject::connect(ui.miOuvrir, &QAction::triggered, &F_,
                     errors.guard([this] { miOuvrirClick(); }));
    QObject::connect(ui.miEnregistrer, &QAction::triggered, &F_,
                     errors.guard([this] { miEnregistrerClick(); }));
    QObject::connect(ui.miEnregistrerSous, &QAction::triggered, &F_,
                     errors.guard([this] { miEnregistrerSousClick(); }));
}

void FileCommands::setPointCommandsEnabled(bool enabled) {
    MainControls& ui = F_.ui();
    for (QToolButton* button : {ui.btnCalculer, ui.btnImprimer})
        button->setEnabled(enabled);
    for (QAction* item : {ui.miCalculer, ui.miImprimer, ui.miEnregistrerSous, ui.miEnregistrer})
        item->setEnabled(enabled);
}

void FileCommands::showPointCount() {
    F_.ui().sbSupprimer->setText(QString::fromStdString(deleteCaption(scene_.NbObjets())));
}

void FileCommands::miNouveauClick() {
    MainControls& ui = F_.ui();
    scene_.clear();
    views_.clear();
    bindings_.refreshViews();
    setPointCommandsEnabled(false);
    ui.btnMontrer->setEnabled(false);
    ui.miMontrer->setEnabled(false);
    ui.miEnregHolo->setEnabled(false);
    FichierNomme = false;
    ramp_.NoirBlanc = false;
    ui.gbSelection->setEnabled(false);
    ui.sbSupprimer->setEnabled(false);
    showPointCount();
    for (QLineEdit* field : {static_cast<QLineEdit*>(ui.edSelX), static_cast<QLineEdit*>(ui.edSelY),
                             static_cast<QLineEdit*>(ui.edSelZ), ui.edSelZf})
        field->clear();
    F_.releaseFocus();
}

void FileCommands::miOuvrirClick() {
    MainControls& ui = F_.ui();
    if (F_.platform().execOpenDialog(&F_, *ui.dlgOpen)) {
        const QString name = ui.dlgOpen->fileName();
        OpenedFile file(pathOf(name)); // Efichier before anything changes
        views_.clear();
        auto paint = [this](const THoloObj& point) { views_.paintPoint(point); };
        try {
            file.read(controls_, scene_, paint);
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
            showPointCount();
            setPointCommandsEnabled(scene_.NbObjets() > 0);
            throw;
        }
        bindings_.refreshViews();
        if (file.kind() == FileKind::Project) {
            FichierNomme = true;
            projectFileName_ = name;
        }
        showPointCount();
        setPointCommandsEnabled(true);
        ramp_.NoirBlanc = false;
        bindings_.deselect();
    }
    F_.releaseFocus();
    F_.fields().edCoteHoloExit();
}

void FileCommands::write(const QString& name, bool create) {
    EcrireFichierHolo(pathOf(name), create ? SaveMode::Create : SaveMode::Overwrite, controls_,
                      scene_);
    F_.releaseFocus();
}

void FileCommands::miEnregistrerSousClick() {
    MainControls& ui = F_.ui();
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;
    ui.dlgSave->setDefaultExt(QStringLiteral("hol"));
    ui.dlgSave->setFilter(QStringLiteral("Fichiers hologrammes (*.hol)|*.hol"));
    ui.dlgSave->setFileName(proposedName(ui.dlgSave->fileName(), QStringLiteral("hol")));
    if (!F_.platform().execSaveDialog(&F_, *ui.dlgSave)) return;
    const QString name = ui.dlgSave->fileName();
    write(name, true); // a failure is reported and changes no name
    projectFileName_ = name;
    ui.dlgOpen->setFileName(name);
    FichierNomme = true;
    ui.miEnregistrer->setEnabled(true);
}

void FileCommands::miEnregistrerClick() {
    F_.releaseFocus();
    if (F_.controlHasFocus()) return;
    if (FichierNomme)
        write(projectFileName_, false);
    else
        miEnregistrerSousClick();
}

} // namespace frangeur
