/*
 * Runs the model import from the "&Importer" item. A file dialog chooses a model file, and the
 * import window, made on first use, reads it and previews its points. The window's "Importer"
 * turns the current settings into points and hands them to the importPoints binding. The file
 * dialog is shared by the item and the window's "Autre fichier ...", and each handler is wrapped
 * by the error reporter's guard. Every path ends in importFile(), which reuses the one window and
 * restarts its reading.
 */
#include "ui/importing/ImportCommand.h"

#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "numbers/Errors.h"
#include "numbers/Limits.h"
#include "scene/Scene.h"
#include "ui/importing/ImportDialog.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>

namespace frangeur {

QString modelFileFilter() {
    // "*.obj *.stl ..." shown, "*.obj;*.stl;..." applied.
    QStringList patterns;
    for (const QString& ext : QString::fromLatin1(kModelExtensions).split(QStringLiteral(", ")))
        patterns << u'*' + ext;
    return QStringLiteral("Modèles 3D et nuages de points (") + patterns.join(u' ') +
           QStringLiteral(")|") + patterns.join(u';') + QStringLiteral("|Tous les fichiers (*)|*");
}

ImportCommand::ImportCommand(const Controls& controls, const WindowServices& services,
                             const Scene& scene, Bindings bindings)
    : controls_(controls), services_(services), scene_(scene), bindings_(std::move(bindings)) {
    // Parented to this command, so Qt deletes it along with the command; the import window, by
    // contrast, is held by dialog_.
    dlgModel_ = new FileDialog(FileDialog::Kind::Open, this);
    dlgModel_->setObjectName(QStringLiteral("dlgModel"));
    dlgModel_->setFilter(modelFileFilter());
}

ImportCommand::~ImportCommand() = default;

void ImportCommand::bind() {
    connect(controls_.miImporter, &QAction::triggered, this,
            services_.errors.guard([this] { miImporterClick(); }));
}

ImportDialog& ImportCommand::dialog() {
    // Made at the first import only: most sessions never need it.
    if (!dialog_) {
        dialog_ = std::make_unique<ImportDialog>(&services_.window, services_.errors);
        // Window-modal on the main window: it blocks input there but not the rest of the program.
        dialog_->setWindowModality(Qt::WindowModal);
        services_.focus.registerForm(*dialog_);
        connect(dialog_.get(), &ImportDialog::importRequested, this,
                services_.errors.guard([this] { btnImporterClick(); }));
        connect(dialog_.get(), &ImportDialog::otherFileRequested, this,
                services_.errors.guard([this] { btnParcourirClick(); }));
    }
    return *dialog_;
}

void ImportCommand::miImporterClick() {
    if (!services_.platform.execOpenDialog(&services_.window, *dlgModel_)) return;
    importFile(dlgModel_->fileName());
}

void ImportCommand::btnParcourirClick() {
    // The file dialog opens over the import window, which stays its parent while another file is
    // chosen.
    if (!services_.platform.execOpenDialog(&dialog(), *dlgModel_)) return;
    importFile(dlgModel_->fileName());
}

void ImportCommand::importFile(const QString& name) {
    // The name is kept in the file dialog, even for a dropped file, so the next dialog proposes it
    // again.
    dlgModel_->setFileName(name);
    ImportDialog& window = dialog();
    // Abandons any reading still under way and drops the previous model before reading this file.
    window.start(name);
    // Window-modal without a loop of its own: a run in progress goes on.
    if (!window.isVisible()) window.open();
    window.raise();
    window.activateWindow();
}

void ImportCommand::btnImporterClick() {
    // Nothing is imported unless the window exists and its reading has produced a model.
    if (!dialog_) return;
    const Model* model = dialog_->model();
    if (!model) return;
    const ImportSettings settings = dialog_->settings();
    // The points are computed anew from the settings, not taken from the preview.
    std::vector<THoloObj> points = importPoints(*model, settings);
    const bool replace = dialog_->replaces();
    if (!replace) {
        // Merged with the scene's points as with each other.
        points = pointsToAdd(scene_.Objets, std::move(points), settings.merge);
        if (points.empty())
            throw Error("Les points de « " + model->name +
                        " » sont déjà tous dans la scène : aucun n'est ajouté");
    }
    // For example, 900 points in the scene and 200 left to add give 1100, which is checked against
    // kMaxPoints.
    const size_t total = replace ? points.size() : scene_.Objets.size() + points.size();
    if (total > kMaxPoints)
        throw Error("La scène a déjà " + std::to_string(scene_.Objets.size()) +
                    " points : avec les " + std::to_string(points.size()) + " de « " + model->name +
                    " », elle en aurait " + std::to_string(total) + ", plus que les " +
                    std::to_string(kMaxPoints) + " qu'un projet peut contenir");
    // The limit is checked before the unsaved work's question, so the user is never asked about an
    // import that would be refused. A refusal leaves the window open.
    if (replace && !bindings_.mayDiscardWork()) return;
    bindings_.importPoints(points, replace);
    // Closing the window makes it release its model and preview points.
    dialog_->accept();
}

} // namespace frangeur
