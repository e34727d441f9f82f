#pragma once
// "Enregistrer hologramme ...": the hologram image as a bitmap file, colours
// as shown, with the resolution of the run as its pixels per metre.

#include "synthesis/HoloImage.h"
#include "ui/WindowServices.h"

#include <QObject>

#include <functional>

class QAction;

namespace frangeur {

class FileDialog;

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
    };

    ExportCommand(const Controls& controls, const WindowServices& services, Bindings bindings)
        : controls_(controls), services_(services), bindings_(std::move(bindings)) {}

    void bind();
    void miEnregHoloClick();

  private:
    Controls controls_;
    WindowServices services_;
    Bindings bindings_;
};

} // namespace frangeur
