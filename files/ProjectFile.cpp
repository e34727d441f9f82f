#include "files/ProjectFile.h"

#include "files/Efichier.h"
#include "files/FileReplace.h"

#include <string>

namespace frangeur {

namespace fs = std::filesystem;

void EcrireFichierHolo(const fs::path& name, SaveMode mode, const ProjectControls& controls,
                       const Scene& scene) {
    (void)mode; // both modes replace the content whole, see SaveMode
    const std::vector<uint8_t> bytes = ProjectBytes(controls, scene);
    replaceFileContent(name, [&bytes](ByteSink& sink) {
        if (!sink.write(bytes.data(), bytes.size())) throw Efichier();
    });
}

FileKind kindOfFile(const fs::path& name) {
    const std::string file = name.filename().string();
    return file.ends_with(".loh") ? FileKind::PointList : FileKind::Project;
}

OpenedFile::OpenedFile(const fs::path& name) : kind_(kindOfFile(name)) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(name, ec))) throw Efichier();
    size_ = fs::file_size(name, ec);
    if (ec) throw Efichier();
    in_.open(name, std::ios::binary);
    if (!in_) throw Efichier();
}

void OpenedFile::read(ProjectControls& controls, Scene& scene, const PointPainted& painted) {
    StreamSource source(in_);
    if (kind_ == FileKind::PointList)
        LireListeObjets(source, size_, scene, painted);
    else
        LireFichierHolo(source, controls, scene, painted);
}

} // namespace frangeur
