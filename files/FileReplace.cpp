#include "files/FileReplace.h"

#include "files/Efichier.h"
#include "numbers/RunStopped.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <random>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frangeur {

namespace fs = std::filesystem;

namespace {

FileError cannotWrite(const fs::path& target, const std::string& cause) {
    const std::string shown = "Impossible d'écrire le fichier « " + target.string() + " »";
    return FileError(shown, shown + " : " + cause);
}

// A failure the system gave no reason for (a library's own) is a write error.
FileError cannotWrite(const fs::path& target, int error) {
    return cannotWrite(target, error != 0 ? fileErrorCause(error, FileAccess::Writing)
                                          : std::string("erreur d'écriture"));
}

// The file a name stands for: through a symbolic link (a chain of them,
// dangling or not) the file it names, so that saving through a link writes
// the link's target and keeps the link.
fs::path replacedFile(const fs::path& target) {
    fs::path real = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(real.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return real;
        std::error_code ec;
        const fs::path next = fs::read_symlink(real, ec);
        if (ec) return real;
        real = next.is_absolute() ? next : real.parent_path() / next;
    }
    throw cannotWrite(target, ELOOP);
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// What the new file takes from the one it replaces: its permissions from the
// start (a private project is never readable by others, not even for a
// moment) and, where the process may, its owner; a new file gets the usual
// permissions (umask applied).
struct Inherited {
    bool exists = false;
    mode_t mode = 0666;
    uid_t owner = 0;
    gid_t group = 0;
};

Inherited inheritedFrom(const fs::path& real, const fs::path& target) {
    Inherited inherited;
    struct stat info;
    if (::stat(real.c_str(), &info) != 0) {
        if (errno != ENOENT) throw cannotWrite(target, errno);
        return inherited;
    }
    // Replacing a folder, or a file the user made read-only, is not a save
    // the user asked for.
    if (!S_ISREG(info.st_mode)) throw cannotWrite(target, notRegularCause(info.st_mode));
    if (::access(real.c_str(), W_OK) != 0) throw cannotWrite(target, errno);
    inherited.exists = true;
    inherited.mode = info.st_mode & 07777;
    inherited.owner = info.st_uid;
    inherited.group = info.st_gid;
    return inherited;
}

// A short name of our own beside the target: it always fits the file
// system's limit on names, whatever the target's length, and nobody takes
// it for a project or an image (hidden, and none of their extensions).
std::string temporaryName(std::mt19937& draw) {
    char name[32];
    std::snprintf(name, sizeof name, ".frangeur-%08x.tmp", static_cast<unsigned>(draw()));
    return name;
}

bool isTemporaryName(std::string_view name) {
    constexpr std::string_view prefix = ".frangeur-", suffix = ".tmp";
    if (name.size() != prefix.size() + 8 + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (char c : name.substr(prefix.size(), 8))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A temporary younger than this may be one that another process has just
// created and not yet locked (where the file system has no unnamed files).
constexpr time_t kStaleAfterSeconds = 10;

// Removes the temporaries of our pattern in the folder that no process
// holds: each writer keeps its temporary locked while it lives, so an
// unlocked one was left by a process that ended between naming its file and
// renaming it (SIGKILL, a power cut). Anything else of the pattern (a link,
// a folder, a pipe, a file of another user that cannot be opened) is left
// alone, and nothing here ever fails a save.
void removeStaleTemporaries(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        // Still the file opened (not renamed since and replaced by another)
        // when its name goes.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && now - held.st_mtime >= kStaleAfterSeconds &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The new content's file: unnamed where the file system allows it, so that
// a process ended in the middle (a crash, a signal) leaves nothing behind;
// else a new file of a short name, created exclusively so that no other file
// is ever overwritten by mistake. Open for reading too, for libraries that
// read back what they wrote. Returns -1 with errno when the folder refuses.
int createTemporary(const fs::path& folder, mode_t mode, std::mt19937& draw, fs::path& named) {
    named.clear();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        named = folder / temporaryName(draw);
        fd = ::open(named.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    named.clear();
    return -1;
}

// Every signal held back while the file takes its name, so that no handler
// and no ending of the process comes between the two steps.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// Durable on disk: a power cut after this never finds the old name empty.
bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// Passes the stop on as the exception that ends a run.
class StoppingSink : public ByteSink {
  public:
    explicit StoppingSink(ReplacementFile& file) : file_(file) {}
    bool write(const uint8_t* data, size_t size) override {
        file_.checkStop();
        return file_.write(data, size);
    }

  private:
    ReplacementFile& file_;
};

// Held as long as the file is open, through its naming: what tells
// removeStaleTemporaries that a living process owns it. A file system
// without locks makes it a no-op; the cleaning then finds every temporary
// held.
void lock(int fd) {
    [[maybe_unused]] const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
}

} // namespace

void checkReplaceable(const fs::path& target) {
    ReplacementFile probe(target);
}

void replaceFileContent(const fs::path& target, const std::function<void(ByteSink&)>& write,
                        const std::atomic<bool>* stop) {
    ReplacementFile file(target, stop);
    StoppingSink sink(file);
    try {
        write(sink);
    } catch (...) {
        // A full disk shows as the writer's file error: name the file instead.
        if (file.failed()) throw file.cannotWrite();
        throw;
    }
    file.commit();
}

ReplacementFile::ReplacementFile(const fs::path& target, const std::atomic<bool>* stop)
    : target_(target), real_(replacedFile(target)), stop_(stop) {
    const Inherited inherited = inheritedFrom(real_, target_);
    removeStaleTemporaries(folderOf(real_));
    std::random_device seed;
    std::mt19937 draw(seed());
    const int fd = createTemporary(folderOf(real_), inherited.mode, draw, temporary_);
    if (fd < 0) {
        error_ = errno;
        throw cannotWrite();
    }
    lock(fd);
    if (inherited.exists) {
        // The owner first: changing it may clear the set-id bits.
        if (::fchown(fd, inherited.owner, inherited.group) != 0) [[maybe_unused]]
            const int kept = ::fchown(fd, static_cast<uid_t>(-1), inherited.group);
        ::fchmod(fd, inherited.mode);
    }
    file_ = ::fdopen(fd, "w+b");
    if (!file_) {
        error_ = errno;
        ::close(fd);
        abandon();
        throw cannotWrite();
    }
}

ReplacementFile::~ReplacementFile() {
    abandon();
}

bool ReplacementFile::write(const uint8_t* data, size_t size) {
    if (failed_ || !file_) return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) failedWith(errno);
    return !failed_;
}

bool ReplacementFile::writeAt(uint64_t offset, const uint8_t* data, size_t size) {
    if (failed_ || !file_) return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) failedWith(errno);
    return write(data, size);
}

void ReplacementFile::failedWith(int error) {
    failed_ = true;
    if (error_ == 0) error_ = error;
}

void ReplacementFile::checkStop() const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) throw RunStopped();
}

void ReplacementFile::commit() {
    if (!file_) throw cannotWrite();
    if (!failed_ && (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)) failedWith(errno);
    bool written = !failed_;
    if (stop_ && stop_->load(std::memory_order_relaxed)) {
        abandon();
        throw RunStopped();
    }
    if (written) {
        written = name();
        if (!written) failedWith(errno);
    }
    const bool closed = std::fclose(file_) == 0;
    if (!closed) failedWith(errno);
    file_ = nullptr;
    if (!written || !closed) {
        abandon();
        throw cannotWrite();
    }
    temporary_.clear();
    // The new name lasts through a power cut.
    syncFolder(folderOf(real_));
}

bool ReplacementFile::name() {
    const fs::path folder = folderOf(real_);
    SignalsHeld held;
    if (temporary_.empty()) {
        // The unnamed file takes the target's name at once when it is free;
        // else a short name first, then the target's in one rename.
        const std::string procName = "/proc/self/fd/" + std::to_string(::fileno(file_));
        if (::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, real_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) return false;
        std::random_device seed;
        std::mt19937 draw(seed());
        for (int attempt = 0; attempt < 16 && temporary_.empty(); ++attempt) {
            const fs::path named = folder / temporaryName(draw);
            if (::linkat(AT_FDCWD, procName.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) ==
                0)
                temporary_ = named;
            else if (errno != EEXIST)
                return false;
        }
        if (temporary_.empty()) return false;
    }
    return ::rename(temporary_.c_str(), real_.c_str()) == 0;
}

void ReplacementFile::abandon() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

FileError ReplacementFile::cannotWrite() const {
    return frangeur::cannotWrite(target_, error_);
}

} // namespace frangeur
