#pragma once
// "Enregistrer hologramme ...": the hologram image as a file, colours as
// shown, with the resolution of the run. The dialog offers every image
// format; the name's extension chooses one, and a name without extension
// takes the one of the filter entry chosen. A PDF carries the control ruler
// when "Règle de contrôle" is checked.
//
// Compressing a large image takes seconds to minutes: the file is written by
// a job, behind a progress window whose "Annuler" stops it (no file is then
// written, an earlier one stays as it was). The window goes on meanwhile,
// and a run in progress with it.

#include "files/ControlRuler.h"
#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"
#include "ui/platform/Job.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QProgressDialog;

namespace frangeur {

class FileDialog;

// The save dialog's filter: every image format, the bitmap first with the
// pattern it always had.
QString imageExportFilter();

// The caption of the progress window.
inline const QString kSavingCaption = QStringLiteral("Enregistrement de l'hologramme ...");

class ExportCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miEnregHolo = nullptr;
        FileDialog* dlgSave = nullptr; // shared with "Enregistrer sous"
    };
    struct Bindings {
        // The hologram window's image, null while it is a new white one of
        // the side.
        std::function<std::shared_ptr<const HoloImage>()> image;
        std::function<int32_t()> side;
        std::function<int32_t()> resolutionOfRun; // dots per inch the image was made for
        // The ruler's values for the image, or none when "Règle de contrôle" is off.
        std::function<std::optional<RulerValues>()> ruler;
    };

    ExportCommand(const Controls& controls, const WindowServices& services, Bindings bindings);
    ~ExportCommand() override;

    void bind();
    void miEnregHoloClick();

    // The file is being written.
    bool writing() const { return job_.running(); }
    // The progress window of the writing in progress, if any.
    QProgressDialog* progressWindow() const { return progress_.get(); }

  private:
    void write(const std::filesystem::path& name);
    void written(JobEnd end);

    Controls controls_;
    WindowServices services_;
    Bindings bindings_;
    int filterIndex_ = 0; // the format chosen last, offered first the next time
    std::unique_ptr<QProgressDialog> progress_;
    Job job_;
};

} // namespace frangeur
