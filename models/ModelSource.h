#pragma once
// The bytes of a model file as the readers take them: a chunk at a time
// from an open file, never the whole file in memory, or from bytes already
// in memory; as lines or as fixed-size records.
//
// The source also paces the read. Every few hundred kilobytes read, or the
// same amount of other work that a reader declares with pace() (cutting
// polygons, the last passes over the model), it tells the progress, whose
// answer can stop the read with ImportCancelled: a stop acts within
// milliseconds whatever the reader is doing. The progress is also told once
// before anything is read, so that a stop asked for already acts at once.

#include "models/ModelData.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace frangeur {

class ModelSource {
  public:
    // The open file `fd`, of `size` bytes, read from its start; the source
    // closes it.
    ModelSource(int fd, uint64_t size, std::string name, const ReadProgress& progress);
    // Bytes in memory, which must outlive the source.
    ModelSource(std::string_view bytes, std::string name, const ReadProgress& progress);
    ~ModelSource();
    ModelSource(const ModelSource&) = delete;
    ModelSource& operator=(const ModelSource&) = delete;

    // The file's name, for messages.
    const std::string& name() const { return name_; }
    uint64_t size() const { return size_; }

    // The next line, without its '\n', valid until the next call; false at
    // the end. A line of more than `maxLine` bytes is refused.
    bool nextLine(std::string_view& line, size_t maxLine);
    // The number of the last line given (1 for the first).
    uint64_t lineNumber() const { return lineNumber_; }

    // The next `n` bytes (at most kMaxRecord), valid until the next call;
    // null when fewer remain.
    static constexpr size_t kMaxRecord = 1 << 16;
    const char* take(size_t n);
    // Drops the next n bytes; false when fewer remain.
    bool skip(uint64_t n);
    // The next n bytes (at most kMaxRecord), fewer at the end of the file,
    // left for the next read.
    std::string_view peek(size_t n);
    // The bytes not yet taken.
    uint64_t remaining() const { return size_ - consumed_; }
    // True when every byte has been taken.
    bool atEnd() const { return consumed_ == size_; }

    // Work done besides reading, in steps of a few instructions each.
    void pace(uint64_t work) {
        units_ += work;
        if (units_ >= nextReport_) report();
    }
    // Tells the progress of the read now (all read: 1).
    void report();

    // « Le fichier « name » » followed by what, and the same with the number
    // of the last line.
    Error error(const std::string& what) const { return fileError(name_, what); }
    Error lineError(const std::string& what) const {
        return frangeur::lineError(name_, lineNumber_, what);
    }

  private:
    // At least n bytes unread in the buffer, unless the file ends first.
    void fill(size_t n);
    void consume(size_t n) {
        begin_ += n;
        consumed_ += n;
        pace(n);
    }

    int fd_ = -1;
    uint64_t size_ = 0;
    std::string name_;
    const ReadProgress& progress_;
    std::unique_ptr<char[]> buffer_; // null for bytes in memory
    const char* data_ = nullptr;     // the buffer or the bytes
    size_t begin_ = 0, end_ = 0;     // what is unread of data_
    uint64_t read_ = 0;              // bytes read from the file
    uint64_t consumed_ = 0;          // bytes given to the reader
    uint64_t lineNumber_ = 0;
    uint64_t units_ = 0, nextReport_ = 0;
};

// What a read may hold in memory, counted as its containers grow: a model
// that would need more is refused while it is being read, before the
// machine runs short, whatever its file looks like. A container that grows
// is counted twice for a moment, the old storage and the new one.
class MemoryBudget {
  public:
    MemoryBudget(uint64_t limit, const std::string& name) : limit_(limit), name_(name) {}

    // Room for `more` elements after the last of v, growing it by half again
    // at a time, within the budget.
    template <typename T> void reserveMore(std::vector<T>& v, size_t more = 1) {
        const size_t needed = v.size() + more;
        if (needed <= v.capacity()) return;
        const size_t capacity = std::max({needed, v.capacity() + v.capacity() / 2, size_t(16)});
        grow(v.capacity() * sizeof(T), capacity * sizeof(T));
        v.reserve(capacity);
    }
    // Exactly n elements in v, which must be empty.
    template <typename T> void reserveExactly(std::vector<T>& v, size_t n) {
        grow(v.capacity() * sizeof(T), n * sizeof(T));
        v.reserve(n);
    }
    // Storage that goes from `from` to `to` bytes, both held for a moment.
    void grow(uint64_t from, uint64_t to);
    // Storage given back.
    void release(uint64_t bytes) { used_ -= std::min(used_, bytes); }
    template <typename T> void release(std::vector<T>& v) {
        release(v.capacity() * sizeof(T));
        std::vector<T>().swap(v);
    }

    uint64_t used() const { return used_; }
    uint64_t limit() const { return limit_; }

  private:
    uint64_t limit_;
    uint64_t used_ = 0;
    const std::string& name_;
};

} // namespace frangeur
