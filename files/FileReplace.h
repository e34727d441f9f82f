#pragma once
// Writing a file without ever destroying its previous content: the new
// content goes to a temporary file beside it, which replaces the file only
// once it has been written whole and flushed to disk. The temporary has the
// permissions (and, where the process may, the owner) of the file it
// replaces from the start; it has no name until it takes the target's,
// where the file system allows, so that nothing is left behind by a process
// ended in the middle; through a symbolic link, the link's target is
// written. Every failure is reported as a FileError "Impossible d'écrire le
// fichier « name »" whose detailed() adds the cause ("disque plein").
//
// Replacing an existing file takes two steps, the unnamed file linked under a
// short hidden name (".frangeur-XXXXXXXX.tmp") and renamed over the target,
// with every signal held in between; only SIGKILL or a power cut there
// leaves that name behind. Each temporary stays locked while its writer
// lives, and every replacement first removes the unlocked ones of that
// pattern in its folder.

#include "files/ByteStreams.h"
#include "numbers/Errors.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace frangeur {

// Calls write with a sink on a temporary file in the target's folder, then
// puts that file in the target's place. When write throws, its error is
// passed on; when the file cannot be created, written or put in place, a
// FileError "Impossible d'écrire le fichier « name »" is raised. Either way the
// target keeps its previous content and no temporary file is left behind.
// When `stop` is given and found set at a write or before the file is put in
// place, the write is abandoned the same way and RunStopped is thrown.
void replaceFileContent(const std::filesystem::path& target,
                        const std::function<void(ByteSink&)>& write,
                        const std::atomic<bool>* stop = nullptr);

// Throws the same Error when the target could not be replaced now (a folder
// that refuses new files, a read-only target, a folder in its place), so
// that a long computation is not started for a file that cannot be written.
void checkReplaceable(const std::filesystem::path& target);

// The same replacement for content that comes piece by piece over a long
// time (an image written row by row as a run makes it): the temporary file
// lives as long as this object, and replaces the target only on commit().
// Destroyed without a commit (an error, a stop), it removes the temporary and
// the target stays as it was.
class ReplacementFile : public ByteSink {
  public:
    // Creates the temporary file; throws the Error of replaceFileContent when
    // the target cannot be replaced.
    explicit ReplacementFile(const std::filesystem::path& target,
                             const std::atomic<bool>* stop = nullptr);
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Appends at the current position. Never throws (libraries that cannot
    // pass exceptions call it); false once any write has failed.
    bool write(const uint8_t* data, size_t size) override;
    // Writes at a given offset, for formats whose rows go in another order
    // than they come; the position afterwards is unspecified.
    bool writeAt(uint64_t offset, const uint8_t* data, size_t size);
    bool failed() const { return failed_; }
    // The open temporary file, read and write, for libraries that do their
    // own seeking (libtiff); a failure they report goes through fail(), with
    // the system's error number when there is one.
    std::FILE* stream() const { return file_; }
    void fail(int error = 0) { failedWith(error); }

    // Throws RunStopped when the stop flag is set.
    void checkStop() const;
    // Puts the file in place: throws RunStopped when the stop flag is set,
    // the Error above when any write failed or the file cannot be closed or
    // renamed; the temporary is gone either way.
    void commit();
    // Removes the temporary now (what the destructor does when no commit came).
    void abandon() noexcept;

    // The error that names the target, and the cause of the first failure.
    [[nodiscard]] FileError cannotWrite() const;

  private:
    bool name();
    void failedWith(int error);

    std::filesystem::path target_;    // as the caller named it
    std::filesystem::path real_;      // the file replaced (through a link)
    std::filesystem::path temporary_; // its name, when it has one
    std::FILE* file_ = nullptr;
    const std::atomic<bool>* stop_;
    bool failed_ = false;
    int error_ = 0; // the system's error number of the first failure
};

} // namespace frangeur
