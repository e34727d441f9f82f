#include "files/FileReplace.h"

#include "synthesis/RunObserver.h"

#include <random>
#include <string>

namespace frangeur {

namespace fs = std::filesystem;

namespace {

Error cannotWrite(const fs::path& target) {
    return Error("Impossible d'écrire le fichier « " + target.string() + " »");
}

// A new file beside the target, created exclusively so that no other file
// is ever overwritten by mistake; open for reading too, for libraries that
// read back what they wrote.
std::FILE* createTemporary(const fs::path& target, fs::path& temporary) {
    std::random_device seed;
    std::mt19937 draw(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(draw()));
        temporary = target;
        temporary += suffix;
        if (std::FILE* file = std::fopen(temporary.c_str(), "w+bx")) return file;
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
    file_ = createTemporary(real_, temporary_);
    if (!file_) {
        temporary_.clear();
        throw cannotWrite();
    }
}

ReplacementFile::~ReplacementFile() {
    abandon();
}

bool ReplacementFile::write(const uint8_t* data, size_t size) {
    if (failed_ || !file_) return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool ReplacementFile::writeAt(uint64_t offset, const uint8_t* data, size_t size) {
    if (failed_ || !file_) return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) failed_ = true;
    return write(data, size);
}

void ReplacementFile::checkStop() const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) throw RunStopped();
}

void ReplacementFile::commit() {
    if (!file_) throw cannotWrite();
    bool written = !failed_ && std::fflush(file_) == 0;
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (stop_ && stop_->load(std::memory_order_relaxed)) {
        abandon();
        throw RunStopped();
    }
    std::error_code ec;
    if (written) {
        const fs::perms permissions = fs::status(real_, ec).permissions();
        if (!ec && permissions != fs::perms::unknown) fs::permissions(temporary_, permissions, ec);
        fs::rename(temporary_, real_, ec);
        written = !ec;
    }
    if (!written) {
        abandon();
        throw cannotWrite();
    }
    temporary_.clear();
}

void ReplacementFile::abandon() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        temporary_.clear();
    }
}

Error ReplacementFile::cannotWrite() const {
    return frangeur::cannotWrite(target_);
}

} // namespace frangeur
