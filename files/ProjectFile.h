#pragma once
// The file formats on named files: saving a project, and opening a file as a
// project or as a point list by its name.

#include "files/ProjectControls.h"
#include "files/ProjectFormat.h"
#include "scene/Scene.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace frangeur {

// Create is "Enregistrer sous" (the file is created or replaced), Overwrite
// is "Enregistrer" (the project's existing file is written again). Both now
// leave a file holding exactly the new content, written beside it and put in
// its place only once complete, so a failed save never destroys the previous
// copy; Overwrite creates the file again if it has vanished meanwhile.
enum class SaveMode { Create, Overwrite };

// Writes the current project to the named file. The conversion error or the
// ResourceError of ProjectBytes comes before the file is touched; a file that
// cannot be written raises the FileError "Impossible d'écrire le fichier
// « name »" of FileReplace.h, with its cause.
void EcrireFichierHolo(const std::filesystem::path& name, SaveMode mode,
                       const ProjectControls& controls, const Scene& scene);

enum class FileKind { Project, PointList };

// A name ending exactly in ".loh" (case counts) is a point list; every other
// name, ".LOH" or no extension included, is read as a project.
FileKind kindOfFile(const std::filesystem::path& name);

// A file opened for reading. Opening comes apart from reading because the
// views are cleared in between, and only once the file could be opened.
class OpenedFile {
  public:
    // Raises Efichier, before anything changes, when the file cannot be read:
    // it is missing or refused, it is not a regular file (a folder, a named
    // pipe, a device, a socket, refused without waiting for a writer), or it
    // is a point list beyond checkPointListSize. Its detailed() names the
    // file and the cause. When `stop` is given, a stop during a read that
    // waits ends it with RunStopped.
    explicit OpenedFile(const std::filesystem::path& name, const std::atomic<bool>* stop = nullptr);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    FileKind kind() const { return kind_; }

    // Reads it with the reader of its kind (see ProjectFormat.h); a point list
    // leaves the controls alone. Its Efichier names the file and the cause.
    void read(ProjectControls& controls, Scene& scene, const PointPainted& painted = {});

  private:
    std::filesystem::path name_;
    FileKind kind_;
    const std::atomic<bool>* stop_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

} // namespace frangeur
