/*
 * Compares a Snapshot of the project, built by now(), with the one held in saved_. remember()
 * replaces saved_; it runs at construction and on each notifier signal connected in bind().
 * mayDiscard asks the yes/no/cancel question only when the two snapshots differ, and turns the
 * answer into whether the pending command may go on.
 */
#include "ui/project/UnsavedWork.h"

#include "files/ProjectControls.h"
#include "scene/Scene.h"
#include "ui/SceneNotifier.h"
#include "ui/WindowServices.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"

namespace frangeur {

UnsavedWork::UnsavedWork(const ProjectControls& project, const Scene& scene,
                         const WindowServices& services, SaveProject save)
    : project_(project), scene_(scene), platform_(services.platform), window_(services.window),
      save_(std::move(save)) {
    remember();
}

void UnsavedWork::bind(const SceneNotifier& notifier) {
    connect(&notifier, &SceneNotifier::projectCleared, this, [this] { remember(); });
    connect(&notifier, &SceneNotifier::fileOpened, this, [this] { remember(); });
    connect(&notifier, &SceneNotifier::projectWritten, this, [this] { remember(); });
}

UnsavedWork::Snapshot UnsavedWork::now() const {
    Snapshot s;
    s.points = scene_.Objets;
    size_t i = 0;
    // Flags are read in kFlagsReadOrder and texts in the fixed list below, so two snapshots line
    // up index by index; that list has five fields, matching the size of texts.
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
    // The defaulted == compares points, flags and texts, so any change to a point, a reordering or
    // a field edit counts as modified.
    return !(now() == saved_);
}

bool UnsavedWork::mayDiscard() {
    if (!modified()) return true;
    switch (platform_.askYesNoCancel(&window_, QString::fromUtf8(kApplicationTitle),
                                     QString::fromUtf8(kModifiedQuestion))) {
    case Platform::Answer::Yes:
        // Yes lets the command go on only when save_ returns true; a refused field or a cancelled
        // dialog keeps the work, and a throw passes to the caller.
        return save_();
    case Platform::Answer::No:
        return true;
    case Platform::Answer::Cancel:
        break;
    }
    return false;
}

} // namespace frangeur
