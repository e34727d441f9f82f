#include "files/ByteStreams.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace frangeur {

size_t MemorySource::read(uint8_t* data, size_t size) {
    size_t n = std::min(size, bytes_.size() - position_);
    if (n > 0) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

size_t StreamSource::read(uint8_t* data, size_t size) {
    if (!in_) return 0;
    in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
    return static_cast<size_t>(in_.gcount());
}

} // namespace frangeur
