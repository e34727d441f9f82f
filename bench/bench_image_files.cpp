// Writing a large hologram image in each format, row by row from a row
// generator as a run would hand them over: the time, the file's size and
// the peak memory of the writing (the process's resident high-water mark,
// reset before each format, minus the memory before it; the band of rows
// handed over, 16 rows of 4 bytes a pixel, is the caller's and not counted).
//
//   frangeur-bench-image-files [side] [bw|grey|colour] [fringes|noise] [folder]
//
// Default: side 40000, black and white, fringes, the system's temporary
// folder. The fringes are a moiré of two zone patterns, like the hologram of
// a few points; the noise (random pixels) is what a hologram of many points
// without a zone limit comes close to, and compresses worst. The files are
// removed after each measure.

#include "files/ImageFormats.h"
#include "numbers/Errors.h"
#include "tests/core/process_memory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace frangeur;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Rows of two zone patterns centred apart, combined: black where exactly one
// of them is dark; grey and colour take the phase as a level. Their finest
// fringes, at the far corner, are 2 to 4 pixels wide, as a hologram's are
// where its zones end.
class Rows {
  public:
    Rows(int32_t side, ImageKind kind, bool noise) : side_(side), kind_(kind), noise_(noise) {
        while ((int64_t{1} << shift_) < 4 * int64_t{side})
            ++shift_;
    }
    void fill(int32_t y, uint32_t* row) const {
        if (noise_) {
            uint64_t state = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(y + 1);
            for (int32_t x = 0; x < side_; ++x) {
                state ^= state << 13; // xorshift64
                state ^= state >> 7;
                state ^= state << 17;
                const auto r = static_cast<uint32_t>(state >> 32);
                row[x] = kind_ == ImageKind::BlackAndWhite ? (r & 1 ? kBlack : kWhite)
                         : kind_ == ImageKind::Grey        ? (r & 0xFF) * 0x010101u
                                                           : r & 0xFFFFFF;
            }
            return;
        }
        const int64_t c1 = side_ / 3, c2 = side_ - side_ / 3;
        for (int32_t x = 0; x < side_; ++x) {
            const int64_t a = (x - c1) * (x - c1) + (y - c1) * (y - c1);
            const int64_t b = (x - c2) * (x - c2) + (y - c1) * (y - c1);
            const auto p = static_cast<uint32_t>((a + b) << (32 - shift_));
            switch (kind_) {
            case ImageKind::BlackAndWhite:
                row[x] = ((a >> shift_) ^ (b >> shift_)) & 1 ? kBlack : kWhite;
                break;
            case ImageKind::Grey:
                row[x] = (p >> 24) * 0x010101u;
                break;
            case ImageKind::Colour:
                row[x] = (p >> 8) & 0xFFFFFF;
                break;
            }
        }
    }

  private:
    int32_t side_;
    ImageKind kind_;
    bool noise_;
    int shift_ = 0;
};

constexpr int32_t kBand = 16; // rows a call, as a run's bands give them

// Writes the image; fills `ms` and `bytes`, or returns the error's message.
std::string measure(const fs::path& name, const Rows& rows, std::vector<uint32_t>& band,
                    int32_t side, ImageKind kind, double& ms, uint64_t& bytes) {
    const auto start = Clock::now();
    try {
        std::unique_ptr<ImageWriter> writer;
        if (!name.empty()) writer = openImageWriter(name, {side, kind, 600});
        for (int32_t y = 0; y < side; y += kBand) {
            const int32_t count = std::min(kBand, side - y);
            for (int32_t i = 0; i < count; ++i)
                rows.fill(y + i, band.data() + static_cast<size_t>(i) * side);
            if (writer) writer->rows(y, count, band.data());
        }
        if (writer) writer->finish();
    } catch (const Error& e) {
        return e.what();
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    bytes = name.empty() ? 0 : fs::file_size(name);
    if (!name.empty()) fs::remove(name);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const int32_t side = argc > 1 ? std::atoi(argv[1]) : 40000;
    const std::string kindName = argc > 2 ? argv[2] : "bw";
    const bool noise = argc > 3 && std::string(argv[3]) == "noise";
    const fs::path folder = argc > 4 ? fs::path(argv[4]) : fs::temp_directory_path();
    const ImageKind kind = kindName == "grey"     ? ImageKind::Grey
                           : kindName == "colour" ? ImageKind::Colour
                                                  : ImageKind::BlackAndWhite;
    if (side <= 0) {
        std::fprintf(stderr, "usage: %s [side] [bw|grey|colour] [fringes|noise] [folder]\n",
                     argv[0]);
        return 2;
    }
    const bool peaks = resetPeak();
    const Rows rows(side, kind, noise);
    // The caller's rows, made before the measures: what is measured is the
    // writer's own memory.
    std::vector<uint32_t> band(static_cast<size_t>(side) * kBand, kWhite);
    std::printf("side %d, %s, %s, 600 dpi, rows in bands of %d\n", side, imageKindName(kind),
                noise ? "noise" : "fringes", kBand);
    std::printf("%-22s %10s %14s %16s\n", "format", "time (s)", "file (MB)", "peak memory (MB)");
    for (const char* extension : {"", "bmp", "png", "tif", "pdf"}) {
        const fs::path name =
            *extension ? folder / ("frangeur-bench-image." + std::string(extension)) : fs::path();
        resetPeak();
        const long before = statusKb("VmRSS");
        double ms = 0;
        uint64_t bytes = 0;
        const std::string error = measure(name, rows, band, side, kind, ms, bytes);
        const long peak = statusKb("VmHWM") - before;
        const std::string label = *extension ? extension : "rows only (no file)";
        if (!error.empty()) {
            std::printf("%-22s refused: %s\n", label.c_str(), error.c_str());
            continue;
        }
        std::printf("%-22s %10.2f %14.1f %16.1f\n", label.c_str(), ms / 1000, bytes / 1e6,
                    peaks ? peak / 1024.0 : -1.0);
        std::fflush(stdout);
    }
    if (!peaks) std::printf("(peak memory unknown: /proc/self/clear_refs cannot be written)\n");
    return 0;
}
