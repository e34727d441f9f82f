/*
 * Gives a model file's bytes through one buffer of kChunk + kMaxRecord bytes. fill moves the
 * unread bytes to the buffer's start and reads behind them, and nextLine, take, skip and peek hand
 * out views into that buffer, which the next fill may move. Bytes already in memory have no buffer
 * and count as read, so fill leaves them as they are. Each consume adds the bytes to the work
 * count, and report asks the progress, throwing ImportCancelled on a false answer.
 * MemoryBudget::grow keeps the running total that a read holds.
 */
#include "models/ModelSource.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace frangeur {

namespace {

// A chunk read from the file at a time, and the work between two reports
// of the progress: a quarter of a megabyte, a millisecond or so.
constexpr size_t kChunk = 1 << 18;
// Consumed bytes count one unit each, so a read that does no other work reports about every 256
// KiB.
constexpr uint64_t kReportEvery = 1 << 18;

} // namespace

ModelSource::ModelSource(int fd, uint64_t size, std::string name, const ReadProgress& progress)
    : fd_(fd), size_(size), name_(std::move(name)), progress_(progress) {
    // A constructor that throws runs no destructor, so the descriptor is closed here when the
    // allocation fails or the first report stops the read.
    try {
        buffer_ = std::make_unique<char[]>(kChunk + kMaxRecord);
        data_ = buffer_.get();
        report();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

// fd_ stays -1, so the destructor closes nothing, and read_ equal to the size makes fill return at
// once.
ModelSource::ModelSource(std::string_view bytes, std::string name, const ReadProgress& progress)
    : size_(bytes.size()), name_(std::move(name)), progress_(progress), data_(bytes.data()),
      end_(bytes.size()), read_(bytes.size()) {
    report();
}

ModelSource::~ModelSource() {
    if (fd_ >= 0) ::close(fd_);
}

void ModelSource::report() {
    // The next report is scheduled before the progress is asked, so a call to report outside pace
    // also restarts the count.
    nextReport_ = units_ + kReportEvery;
    // The fraction comes from the bytes given to the reader, not from the bytes read ahead; an
    // empty file counts as done.
    const double fraction = size_ > 0 ? std::min(1.0, double(consumed_) / double(size_)) : 1.0;
    if (progress_ && !progress_(fraction)) throw ImportCancelled();
}

void ModelSource::fill(size_t n) {
    if (end_ - begin_ >= n || read_ == size_ || !buffer_) return;
    // The unread bytes may overlap their new place, hence memmove; every view handed out before
    // now points at moved bytes.
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const size_t capacity = kChunk + kMaxRecord;
    while (end_ < n && read_ < size_) {
        // Never asks for more than the buffer's free room or more than the size says is left.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(capacity - end_, size_ - read_));
        const ssize_t got = ::read(fd_, buffer_.get() + end_, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw error("ne peut pas être lu : " + fileErrorCause(errno, FileAccess::Reading));
        }
        // Shorter than its size said: the file was cut while being read.
        if (got == 0) throw error("a changé pendant la lecture (plus court que prévu)");
        end_ += static_cast<size_t>(got);
        read_ += static_cast<uint64_t>(got);
    }
}

bool ModelSource::nextLine(std::string_view& line, size_t maxLine) {
    size_t searched = 0;
    for (;;) {
        const char* begin = data_ + begin_;
        const size_t available = end_ - begin_;
        // Only the bytes after those searched before the last fill are scanned, since fill keeps
        // the unread bytes in order at the buffer's start.
        if (const void* eol = std::memchr(begin + searched, '\n', available - searched)) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(eol) - begin);
            ++lineNumber_;
            if (length > maxLine) throw lineError("ligne trop longue");
            line = std::string_view(begin, length);
            consume(length + 1);
            return true;
        }
        // More than maxLine bytes with no '\n' among them cannot start a line short enough.
        if (available > maxLine) {
            ++lineNumber_;
            throw lineError("ligne trop longue");
        }
        // A last line with no '\n' after it is still given.
        if (read_ == size_) {
            if (available == 0) return false;
            ++lineNumber_;
            line = std::string_view(begin, available);
            consume(available);
            return true;
        }
        searched = available;
        // One chunk more than is there, capped at what the buffer holds.
        fill(std::min(available + kChunk, kChunk + kMaxRecord));
    }
}

const char* ModelSource::take(size_t n) {
    fill(n);
    // Too few bytes left: nothing is consumed.
    if (end_ - begin_ < n) return nullptr;
    const char* at = data_ + begin_;
    consume(n);
    return at;
}

bool ModelSource::skip(uint64_t n) {
    // Checked first, so a skip that fails leaves the position where it was; the steps stay within
    // the most that take handles.
    if (n > remaining()) return false;
    while (n > 0) {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(n, kMaxRecord));
        take(step);
        n -= step;
    }
    return true;
}

std::string_view ModelSource::peek(size_t n) {
    fill(n);
    // Nothing is consumed, and at the end of the file the view is shorter than n.
    return std::string_view(data_ + begin_, std::min(n, end_ - begin_));
}

void MemoryBudget::grow(uint64_t from, uint64_t to) {
    // The old and the new storage are counted together for the check, then the old is taken off:
    // with 100 used, from 40 and to 60, the check is for 160 and 120 remain used.
    if (used_ + to > limit_)
        throw fileError(name_, "est trop grand : son modèle demanderait plus de " +
                                   std::to_string(limit_ >> 20) + " Mo de mémoire");
    used_ = used_ - std::min(used_, from) + to;
}

} // namespace frangeur
