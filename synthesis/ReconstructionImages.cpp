#include "synthesis/ReconstructionImages.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

// The nearest level to a value, clipped to 0..top (a plain conversion:
// lround costs more than the rest of the loop).
inline int nearestLevel(double value, double top) {
    return static_cast<int>(std::max(0.0, std::min(value, top)) + 0.5);
}

// The value of that rank; on large images, of a regular sample of about a
// quarter of a million values, which sets the contrast as well at a small
// part of the cost (the screen image is remade at every change of depth).
double valueAtRank(const std::vector<float>& intensity, double percentile) {
    constexpr size_t kSample = size_t{1} << 18;
    const size_t step = (intensity.size() + kSample - 1) / kSample;
    std::vector<float> sample;
    sample.reserve(intensity.size() / step + 1);
    for (size_t i = 0; i < intensity.size(); i += step)
        sample.push_back(intensity[i]);
    const double clamped = percentile >= 0 ? std::min(percentile, 1.0) : 0.0;
    auto rank = sample.begin() + static_cast<std::ptrdiff_t>(
                                     std::floor(clamped * static_cast<double>(sample.size() - 1)));
    std::nth_element(sample.begin(), rank, sample.end());
    return *rank;
}

} // namespace

std::vector<uint16_t> intensityToSixteenBits(const std::vector<float>& intensity) {
    std::vector<uint16_t> levels(intensity.size(), 0);
    if (intensity.empty()) return levels;
    const double brightest = *std::max_element(intensity.begin(), intensity.end());
    if (!(brightest > 0)) return levels;
    const double factor = 65535.0 / brightest;
    for (size_t i = 0; i < intensity.size(); ++i)
        levels[i] = static_cast<uint16_t>(nearestLevel(intensity[i] * factor, 65535.0));
    return levels;
}

std::vector<uint8_t> intensityToDisplay(const std::vector<float>& intensity, double percentile) {
    std::vector<uint8_t> levels(intensity.size(), 0);
    if (intensity.empty()) return levels;
    double reference = valueAtRank(intensity, percentile);
    if (!(reference > 0)) reference = *std::max_element(intensity.begin(), intensity.end());
    if (!(reference > 0)) return levels;
    const double factor = 255.0 / reference;
    for (size_t i = 0; i < intensity.size(); ++i)
        levels[i] = static_cast<uint8_t>(nearestLevel(intensity[i] * factor, 255.0));
    return levels;
}

} // namespace frangeur
