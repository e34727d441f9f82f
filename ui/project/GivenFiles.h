#pragma once
// The files named when the program starts ("frangeur FICHIER", which is how
// a file manager opens the file double-clicked): a project or a point list
// opens as "Ouvrir" opens it, a model or a point cloud goes to the import
// window, as a file dropped on the window does; the same checks and messages
// follow. A file of another kind is told, and so are the files after the
// first: one project at a time, as in the window.

#include "ui/project/FileDrop.h"

#include <QString>
#include <QStringList>

namespace frangeur {

class ErrorReporter;

// Opens the first of `names` (relative names from the current folder)
// through `open`; every failure is shown by `errors`, none is thrown.
void openGivenFiles(const QStringList& names, ErrorReporter& errors,
                    const FileDrop::Bindings& open);

} // namespace frangeur
