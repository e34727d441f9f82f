#include "ui/output/ExportCommand.h"

#include "files/BitmapFile.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileDialog.h"

#include <QAction>

#include <filesystem>

namespace frangeur {

void ExportCommand::bind() {
    connect(controls_.miEnregHolo, &QAction::triggered, this,
            services_.errors.guard([this] { miEnregHoloClick(); }));
}

void ExportCommand::miEnregHoloClick() {
    FileDialog& dlgSave = *controls_.dlgSave;
    dlgSave.setDefaultExt(QStringLiteral("bmp"));
    dlgSave.setFilter(QStringLiteral("Images bitmaps (*.bmp)|*bmp"));
    dlgSave.setFileName(proposedName(dlgSave.fileName(), QStringLiteral("bmp")));
    if (!services_.platform.execSaveDialog(&services_.window, dlgSave)) return;
    saveBitmap(std::filesystem::path(dlgSave.fileName().toStdU16String()), bindings_.image(),
               bindings_.resolutionOfRun());
}

} // namespace frangeur
