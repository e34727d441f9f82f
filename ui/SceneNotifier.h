#pragma once
// The changes of the scene and of the project that concern the whole
// program, told by the feature that makes them and followed by the others:
// the history starts afresh, the unsaved work takes a new snapshot, the
// recent files and the preview follow, and the calculation learns that
// printing must compute again. One object for all of them, so that no
// feature calls another or writes another's state to tell it.

#include "scene/PointChange.h"

#include <QObject>
#include <QString>

namespace frangeur {

class SceneNotifier : public QObject {
    Q_OBJECT
  signals:
    // "Nouveau" has emptied the project: no points, no hologram belongs to it.
    void projectCleared();
    // Opening a file has replaced the points: all of them, or, when the
    // reading failed, with those read so far.
    void pointsReplaced();
    // A step of the point editing was made, undone or redone.
    void pointsEdited(frangeur::PointChange::Kind kind);
    // A file has been read whole, as a project or as a point list.
    void fileOpened(const QString& name, bool asProject);
    // The project has been written to this file.
    void projectWritten(const QString& name);
};

} // namespace frangeur
