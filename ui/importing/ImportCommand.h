#pragma once
// "&Importer un modèle ...": a model file (a mesh or a point cloud) chosen
// in a file dialog, or dropped on the main window, is read and set up in the
// import window; confirming it puts the points in the scene, replacing its
// points (once the unsaved work's question lets them go) or added to them
// (merged with them when the window merges points), as one step of the
// edit history. The views and the commands then follow
// the new points as after "Ouvrir". Edits go on during a run, and so does
// an import: the run took its points when it started.

#include "scene/HoloObj.h"
#include "ui/WindowServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace frangeur {

struct Scene;
class FileDialog;
class ImportDialog;

// The filter of the model file dialog: every kind the import reads.
QString modelFileFilter();

class ImportCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miImporter = nullptr;
    };
    struct Bindings {
        // The points given to the scene editing, as one step.
        std::function<void(const std::vector<THoloObj>& points, bool replace)> importPoints;
        // The unsaved work's question, before the points are replaced.
        std::function<bool()> mayDiscardWork;
    };

    ImportCommand(const Controls& controls, const WindowServices& services, const Scene& scene,
                  Bindings bindings);
    ~ImportCommand() override;

    // Takes the item's clicks and the window's requests.
    void bind();

    // The file dialog, then the import window on the file chosen.
    void miImporterClick();
    // The import window on this file, reading it.
    void importFile(const QString& name);
    // The window's "Importer": the points of the settings into the scene.
    // Refuses more points than a project can hold, with nothing changed.
    void btnImporterClick();
    // The window's "Autre fichier ...".
    void btnParcourirClick();

    // The import window, made at the first import.
    ImportDialog& dialog();
    // The file dialog of the models (its last name is proposed again).
    FileDialog& dlgModel() { return *dlgModel_; }

  private:
    Controls controls_;
    WindowServices services_;
    const Scene& scene_;
    Bindings bindings_;
    FileDialog* dlgModel_ = nullptr;
    std::unique_ptr<ImportDialog> dialog_;
};

} // namespace frangeur
