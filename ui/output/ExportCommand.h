#pragma once
// "Enregistrer hologramme ...": the hologram image as a file, colours as
// shown, with the resolution of the run. The dialog offers every image
// format; the name's extension chooses one, and a name without extension
// takes the one of the filter entry chosen. A PDF carries the control ruler
// when "Règle de contrôle" is checked.

#include "files/ControlRuler.h"
#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;

namespace frangeur {

class FileDialog;

// The save dialog's filter: every image format, the bitmap first with the
// pattern it always had.
QString imageExportFilter();

class ExportCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QAction* miEnregHolo = nullptr;
        FileDialog* dlgSave = nullptr; // shared with "Enregistrer sous"
    };
    struct Bindings {
        std::function<const HoloImage&()> image;  // the hologram window's image
        std::function<int32_t()> resolutionOfRun; // dots per inch the image was made for
        // The ruler's values for the image, or none when "Règle de contrôle" is off.
        std::function<std::optional<RulerValues>()> ruler;
    };

    ExportCommand(const Controls& controls, const WindowServices& services, Bindings bindings)
        : controls_(controls), services_(services), bindings_(std::move(bindings)) {}

    void bind();
    void miEnregHoloClick();

  private:
    Controls controls_;
    WindowServices services_;
    Bindings bindings_;
    int filterIndex_ = 0; // the format chosen last, offered first the next time
};

} // namespace frangeur
