#include "ui/output/ExportCommand.h"

#include "files/BitmapFile.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileCommands.h"
#include "ui/project/FileDialog.h"

#include <QAction>

#include <filesystem>

namespace frangeur {

void ExportCommand::bind() {
    QObject::connect(F_.ui().miEnregHolo, &QAction::triggered, &F_,
                     F_.errors().guard([this] { miEnregHoloClick(); }));
}

void ExportCommand::miEnregHoloClick() {
    FileDialog& dlgSave = *F_.ui().dlgSave;
    dlgSave.setDefaultExt(QStringLiteral("bmp"));
    dlgSave.setFilter(QStringLiteral("Images bitmaps (*.bmp)|*bmp"));
    dlgSave.setFileName(proposedName(dlgSave.fileName(), QStringLiteral("bmp")));
    if (!F_.platform().execSaveDialog(&F_, dlgSave)) return;
    saveBitmap(std::filesystem::path(dlgSave.fileName().toStdU16String()), bindings_.image(),
               bindings_.resolutionOfRun());
}

} // namespace frangeur
