#include "files/ProjectFile.h"

#include "files/Efichier.h"
#include "files/FileReplace.h"
#include "numbers/RunStopped.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

OpenedFile::OpenedFile(const fs::path& name, const std::atomic<bool>* stop)
    : name_(name), kind_(kindOfFile(name)), stop_(stop) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; the
    // file is then checked through the descriptor, so that nothing can put
    // another file in its place in between.
    do {
        fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR && !(stop && stop->load(std::memory_order_relaxed)));
    if (fd_ < 0) {
        if (errno == EINTR) throw RunStopped();
        throw Efichier(name, fileErrorCause(errno, FileAccess::Reading));
    }
    try {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) throw Efichier(fileErrorCause(errno, FileAccess::Reading));
        if (!S_ISREG(info.st_mode)) throw Efichier(notRegularCause(info.st_mode));
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
            throw Efichier(fileErrorCause(errno, FileAccess::Reading));
        size_ = static_cast<uint64_t>(info.st_size);
        if (kind_ == FileKind::PointList) checkPointListSize(size_);
    } catch (const Efichier& e) {
        ::close(fd_);
        throw Efichier(name, e.cause());
    }
}

OpenedFile::~OpenedFile() {
    ::close(fd_);
}

void OpenedFile::read(ProjectControls& controls, Scene& scene, const PointPainted& painted) {
    DescriptorSource source(fd_, stop_);
    try {
        if (kind_ == FileKind::PointList)
            LireListeObjets(source, size_, scene, painted);
        else
            LireFichierHolo(source, controls, scene, painted);
    } catch (const Efichier& e) {
        // A read that failed says why, rather than that the file ended.
        throw Efichier(name_, source.error() != 0
                                  ? fileErrorCause(source.error(), FileAccess::Reading)
                                  : e.cause());
    }
}

} // namespace frangeur
