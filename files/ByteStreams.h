#pragma once
// Where the file formats read their bytes from and write them to, so that
// they work on files, on memory and on test doubles alike.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace frangeur {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; fewer means the end was reached or reading failed.
    virtual size_t read(uint8_t* data, size_t size) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all size bytes; false when they could not all be written.
    virtual bool write(const uint8_t* data, size_t size) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t read(uint8_t* data, size_t size) override;

  private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

class StreamSource : public ByteSource {
  public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    size_t read(uint8_t* data, size_t size) override;

  private:
    std::istream& in_;
};

// An open file descriptor, not owned. A read that a signal interrupts is
// tried again, unless `stop` is then set: RunStopped ends it, so that no
// read outlasts a stop.
class DescriptorSource : public ByteSource {
  public:
    explicit DescriptorSource(int fd, const std::atomic<bool>* stop = nullptr)
        : fd_(fd), stop_(stop) {}
    size_t read(uint8_t* data, size_t size) override;
    // The system's error number of the read that failed, 0 when none did.
    int error() const { return error_; }

  private:
    int fd_;
    const std::atomic<bool>* stop_;
    int error_ = 0;
};

} // namespace frangeur
