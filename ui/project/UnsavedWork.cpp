#include "ui/project/UnsavedWork.h"

#include "files/ProjectControls.h"
#include "scene/Scene.h"
#include "ui/WindowServices.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/project/FileCommands.h"

namespace frangeur {

UnsavedWork::UnsavedWork(const ProjectControls& project, const Scene& scene,
                         const WindowServices& services, FileCommands& files)
    : project_(project), scene_(scene), platform_(services.platform), window_(services.window),
      files_(files) {
    remember();
}

void UnsavedWork::bind() {
    connect(&files_, &FileCommands::projectCleared, this, [this] { remember(); });
    connect(&files_, &FileCommands::fileOpened, this, [this] { remember(); });
    connect(&files_, &FileCommands::projectWritten, this, [this] { remember(); });
}

UnsavedWork::Snapshot UnsavedWork::now() const {
    Snapshot s;
    s.points = scene_.Objets;
    size_t i = 0;
    for (ProjectFlag flag : kFlagsReadOrder)
        s.flags[i++] = project_.checked(flag);
    i = 0;
    for (ProjectField field :
         {ProjectField::HologramSide, ProjectField::ObjectSize, ProjectField::ObjectDistance,
          ProjectField::ObjectDepth, ProjectField::Extent})
        s.texts[i++] = project_.text(field);
    return s;
}

void UnsavedWork::remember() {
    saved_ = now();
}

bool UnsavedWork::modified() const {
    return !(now() == saved_);
}

bool UnsavedWork::mayDiscard() {
    if (!modified()) return true;
    switch (platform_.askYesNoCancel(&window_, QString::fromUtf8(kApplicationTitle),
                                     QString::fromUtf8(kModifiedQuestion))) {
    case Platform::Answer::Yes:
        return files_.saveProject();
    case Platform::Answer::No:
        return true;
    case Platform::Answer::Cancel:
        break;
    }
    return false;
}

} // namespace frangeur
