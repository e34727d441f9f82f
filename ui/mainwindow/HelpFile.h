#pragma once
// Which "Aide.txt" the help item opens: the one of the current folder, as
// always, and failing it the one installed with the program.

#include <QString>

namespace frangeur {

// The help file of `currentFolder` when it is there, else the one of
// `installedFolder` when that one is; else the current folder's all the same,
// so that the desktop tells that it is missing.
QString helpFilePath(const QString& currentFolder, const QString& installedFolder);

// The installed data folder, found from the running program's folder.
QString installedDataFolder();

} // namespace frangeur
