#include "files/FileReplace.h"

#include "numbers/Errors.h"
#include "synthesis/RunObserver.h"

#include <cstdio>
#include <random>
#include <string>

namespace frangeur {

namespace fs = std::filesystem;

namespace {

Error cannotWrite(const fs::path& target) {
    return Error("Impossible d'écrire le fichier « " + target.string() + " »");
}

class FileSink : public ByteSink {
  public:
    FileSink(std::FILE* file, const std::atomic<bool>* stop) : file_(file), stop_(stop) {}
    bool write(const uint8_t* data, size_t size) override {
        if (stop_ && stop_->load(std::memory_order_relaxed)) throw RunStopped();
        if (std::fwrite(data, 1, size, file_) != size) failed_ = true;
        return !failed_;
    }
    bool failed() const { return failed_; }

  private:
    std::FILE* file_;
    const std::atomic<bool>* stop_;
    bool failed_ = false;
};

// A new file beside the target, created exclusively so that no other file
// is ever overwritten by mistake.
std::FILE* createTemporary(const fs::path& target, fs::path& temporary) {
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(draw()));
        temporary = target;
        temporary += suffix;
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
        if (!fs::exists(temporary)) break; // not a name clash: the folder refuses
    }
    return nullptr;
}

// An existing target must be writable: replacing a file that the user made
// read-only is not a save the user asked for.
bool writableOrAbsent(const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(fs::status(target, ec))) return true;
    std::FILE* file = std::fopen(target.c_str(), "ab");
    if (!file) return false;
    std::fclose(file);
    return true;
}

} // namespace

namespace {

// Through a link, the file it names is the one replaced.
fs::path replacedFile(const fs::path& target) {
    std::error_code ec;
    fs::path real = target;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        real = fs::canonical(target, ec);
        if (ec) real = target;
    }
    if (fs::is_directory(fs::status(real, ec)) || !writableOrAbsent(real))
        throw cannotWrite(target);
    return real;
}

} // namespace

void checkReplaceable(const fs::path& target) {
    const fs::path real = replacedFile(target);
    fs::path temporary;
    std::FILE* file = createTemporary(real, temporary);
    if (!file) throw cannotWrite(target);
    std::fclose(file);
    std::error_code ec;
    fs::remove(temporary, ec);
}

void replaceFileContent(const fs::path& target, const std::function<void(ByteSink&)>& write,
                        const std::atomic<bool>* stop) {
    std::error_code ec;
    const fs::path real = replacedFile(target);

    fs::path temporary;
    std::FILE* file = createTemporary(real, temporary);
    if (!file) throw cannotWrite(target);

    bool written = false;
    FileSink sink(file, stop);
    try {
        write(sink);
        written = !sink.failed() && std::fflush(file) == 0;
    } catch (...) {
        std::fclose(file);
        fs::remove(temporary, ec);
        // A full disk shows as the writer's file error: name the file instead.
        if (sink.failed()) throw cannotWrite(target);
        throw;
    }
    written = (std::fclose(file) == 0) && written;
    if (stop && stop->load(std::memory_order_relaxed)) {
        fs::remove(temporary, ec);
        throw RunStopped();
    }

    if (written) {
        const fs::perms permissions = fs::status(real, ec).permissions();
        if (!ec && permissions != fs::perms::unknown) fs::permissions(temporary, permissions, ec);
        fs::rename(temporary, real, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(temporary, ec);
        throw cannotWrite(target);
    }
}

} // namespace frangeur
