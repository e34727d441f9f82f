/*
 * Reads a model from a file or from memory. The format comes from the extension. A file is opened
 * only when it is regular, and it is refused when it is empty or, for a mesh, above
 * kMaxMeshFileBytes. A ModelSource over the descriptor or the bytes then goes to readSource, which
 * runs the mesh reader or the text point reader under a fresh MemoryBudget. An allocation failure
 * anywhere becomes the « trop grand pour la mémoire disponible » error rather than a damaged-file
 * one.
 */
#include "models/ModelFile.h"

#include "models/MeshBuilder.h"
#include "models/MeshFile.h"
#include "models/PointCloudText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace frangeur {

namespace fs = std::filesystem;

namespace {

MeshFormat meshFormat(ModelFormat format) {
    switch (format) {
    case ModelFormat::Obj:
        return MeshFormat::Obj;
    case ModelFormat::Stl:
        return MeshFormat::Stl;
    case ModelFormat::Ply:
        return MeshFormat::Ply;
    // Only PointText lands here, and readSource never asks for it.
    default:
        return MeshFormat::Off;
    }
}

Error cannotRead(const std::string& name, int error) {
    if (error == ENOENT) return fileError(name, "n'existe pas");
    return fileError(name, "ne peut pas être lu : " + fileErrorCause(error, FileAccess::Reading));
}

Error notRegular(const std::string& name) {
    return fileError(name, "n'est pas un fichier ordinaire");
}

// The file open for reading, once it is known to be a regular file. Opened
// without waiting (a pipe put in its place meanwhile would wait for a
// writer), then checked again on what was opened.
int openRegular(const fs::path& file, const std::string& name, uint64_t& size) {
    struct stat info {};
    // The path is checked before opening because opening a named pipe for reading without
    // O_NONBLOCK would wait for a writer.
    if (::stat(file.c_str(), &info) != 0) throw cannotRead(name, errno);
    if (!S_ISREG(info.st_mode)) throw notRegular(name);
    int fd = -1;
    // Retried when a signal interrupts the open.
    do
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throw cannotRead(name, errno);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno is saved before close can change it. A descriptor that is not a regular file is
        // refused as such, and any other fstat failure reports the saved error.
        const int error = errno;
        ::close(fd);
        if (!S_ISREG(info.st_mode)) throw notRegular(name);
        throw cannotRead(name, error);
    }
    // A regular file's reads never wait; they are blocking again, as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    // When F_GETFL fails, the descriptor is left non-blocking.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

Model readSource(ModelFormat format, ModelSource& source, uint64_t memoryBudget) {
    MemoryBudget budget(memoryBudget, source.name());
    try {
        if (format != ModelFormat::PointText) {
            Model model = readMesh(meshFormat(format), source, budget);
            source.report();
            return model;
        }
        Model model;
        model.name = source.name();
        model.points = readPointCloudText(source, budget);
        source.report();
        // The text reader gives only points, so bounds, sums and distinct points are filled in
        // here.
        finishModel(model, source, budget, true);
        return model;
    } catch (const std::bad_alloc&) {
        throw source.error("est trop grand pour la mémoire disponible");
    }
}

} // namespace

std::optional<ModelFormat> modelFormatOf(const fs::path& name) {
    std::string ext = name.extension().string();
    // Goes through unsigned char because tolower on a negative char is undefined; "scan.XYZ" thus
    // gives PointText.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".obj") return ModelFormat::Obj;
    if (ext == ".stl") return ModelFormat::Stl;
    if (ext == ".ply") return ModelFormat::Ply;
    if (ext == ".off") return ModelFormat::Off;
    if (ext == ".xyz" || ext == ".csv" || ext == ".txt") return ModelFormat::PointText;
    return std::nullopt;
}

Model readModelFile(const fs::path& file, const ReadProgress& progress, uint64_t memoryBudget) {
    const std::string name = file.filename().string();
    const std::optional<ModelFormat> format = modelFormatOf(file);
    if (!format)
        throw Error("Format de modèle non reconnu : « " + name +
                    " » (formats reconnus : " + kModelExtensions + ")");
    uint64_t size = 0;
    const int fd = openRegular(file, name, size);
    // Point text is exempt from the mesh size cap; an empty file of any format is refused.
    if (size == 0 || (*format != ModelFormat::PointText && size > kMaxMeshFileBytes)) {
        ::close(fd);
        if (size == 0) throw fileError(name, "est vide");
        // kMaxMeshFileBytes >> 20 gives the cap in mebibytes: 512.
        throw fileError(name, "est trop grand (plus de " + std::to_string(kMaxMeshFileBytes >> 20) +
                                  " Mo)");
    }
    try {
        ModelSource source(fd, size, name, progress);
        return readSource(*format, source, memoryBudget);
    } catch (const std::bad_alloc&) {
        throw fileError(name, "est trop grand pour la mémoire disponible");
    }
}

Model readModelBytes(ModelFormat format, std::string_view bytes, const std::string& name,
                     const ReadProgress& progress, uint64_t memoryBudget) {
    // Only emptiness is checked here: bytes already in memory skip the mesh size cap.
    if (bytes.empty()) throw fileError(name, "est vide");
    ModelSource source(bytes, name, progress);
    return readSource(format, source, memoryBudget);
}

} // namespace frangeur
