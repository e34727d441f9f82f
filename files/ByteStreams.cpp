/*
 * The three sources fill a buffer up to the size asked for; a short count means the end was
 * reached or reading failed, so a return of 0 marks the end.
 */
#include "files/ByteStreams.h"

#include "numbers/RunStopped.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>

#include <unistd.h>

namespace frangeur {

size_t MemorySource::read(uint8_t* data, size_t size) {
    // position_ never passes the span's size, so this subtraction cannot wrap.
    size_t n = std::min(size, bytes_.size() - position_);
    if (n > 0) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

size_t StreamSource::read(uint8_t* data, size_t size) {
    // Once the stream has failed, or reached its end, every read returns 0.
    if (!in_) return 0;
    in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
    return static_cast<size_t>(in_.gcount());
}

size_t DescriptorSource::read(uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size && error_ == 0) {
        const ssize_t n = ::read(fd_, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // An error ends the loop, and every later read returns 0; the bytes already read are
            // still returned.
            error_ = errno;
        } else if (stop_ && stop_->load(std::memory_order_relaxed)) {
            throw RunStopped();
        }
    }
    return done;
}

} // namespace frangeur
