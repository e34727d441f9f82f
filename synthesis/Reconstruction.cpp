#include "synthesis/Reconstruction.h"

#include "numbers/Errors.h"
#include "synthesis/ReconstructionParallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <string>
#include <thread>

namespace frangeur {

double transmittance(uint32_t colour) {
    const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    // In thousandths, so that white is exactly 1.
    return static_cast<double>(299 * red + 587 * green + 114 * blue) / 255000.0;
}

void checkReconstructionSide(int32_t side) {
    if (side > kMaxReconstructionSide)
        throw Error("La reconstruction est limitée aux hologrammes de " +
                    std::to_string(kMaxReconstructionSide) + " pixels de côté");
}

int reconstructionPaddedSide(int32_t side) {
    return fft::friendlySize(2 * std::max(side, 1));
}

namespace {

// Complex values per row of the half spectrum, doubles per row of the
// buffers (the in-place real layout has the same rows).
size_t halfWidth(int n) {
    return static_cast<size_t>(n / 2 + 1);
}
size_t rowDoubles(int n) {
    return 2 * halfWidth(n);
}

} // namespace

void Reconstruction::check(double pitch, double lambda, int threads) {
    if (side_ <= 0) throw Error("Il n'y a pas d'hologramme à reconstruire");
    checkReconstructionSide(side_);
    if (!std::isfinite(pitch) || pitch <= 0)
        throw Error("La résolution doit donner un pas de pixel positif pour la reconstruction");
    if (!std::isfinite(lambda) || lambda <= 0)
        throw Error("La longueur d'onde doit être positive pour la reconstruction");
    threads_ = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    padded_ = reconstructionPaddedSide(side_);
}

template <class Amplitude> void Reconstruction::transform(const Amplitude& amplitude, double mean) {
    const int n = padded_;
    const size_t stride = rowDoubles(n);
    try {
        spectrum_ = fft::allocate(static_cast<size_t>(n) * stride);
        work_ = fft::allocate(static_cast<size_t>(n) * stride);
        sines_.assign(halfWidth(n) * halfWidth(n), 0.0);
        double* field = spectrum_.get();
        std::memset(field, 0, static_cast<size_t>(n) * stride * sizeof(double));
        for (int32_t y = 0; y < side_; ++y) {
            double* row = field + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < side_; ++x)
                row[x] = amplitude(x, y) - mean;
        }
        fft::realToHalfSpectrum(n, threads_, field);
    } catch (const std::bad_alloc&) {
        throw ResourceError("Mémoire insuffisante pour reconstruire un hologramme de " +
                            std::to_string(side_) + " pixels de côté");
    }
}

Reconstruction::Reconstruction(const HoloImage& image, double pitch, double lambda, int threads)
    : side_(image.side()), pitch_(pitch), lambda_(lambda) {
    check(pitch, lambda, threads);
    // The undiffracted part of the light is the mean transmittance over the
    // hologram; only what differs from it forms images.
    double sum = 0;
    for (uint32_t colour : image.pixels())
        sum += transmittance(colour);
    const double mean = sum / (static_cast<double>(side_) * static_cast<double>(side_));
    transform([&](int32_t x, int32_t y) { return transmittance(image.row(y)[x]); }, mean);
}

Reconstruction::Reconstruction(const SheetField& field, double lambda, bool directLight,
                               int threads)
    : side_(field.side), pitch_(field.pitch), lambda_(lambda) {
    check(field.pitch, lambda, threads);
    if (field.amplitude.size() != static_cast<size_t>(side_) * static_cast<size_t>(side_))
        throw Error("Il n'y a pas d'hologramme à reconstruire");
    double mean = 0;
    if (!directLight) {
        for (float a : field.amplitude)
            mean += a;
        mean /= static_cast<double>(field.amplitude.size());
    }
    const size_t width = static_cast<size_t>(side_);
    transform(
        [&](int32_t x, int32_t y) {
            return static_cast<double>(
                field.amplitude[static_cast<size_t>(y) * width + static_cast<size_t>(x)]);
        },
        mean);
}

namespace {

// Rows of the full spectrum whose vertical frequency has the magnitude of
// row q of the quadrant (0 <= q <= n / 2): q and n - q, once when equal.
template <class Work> void forRowsOf(int q, int n, const Work& work) {
    work(q);
    if (q != 0 && n - q != q) work(n - q);
}

// w = s * factor, for the complex values of one row.
void scaleRow(const double* s, const double* factors, double* w, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        w[2 * k] = s[2 * k] * factors[k];
        w[2 * k + 1] = s[2 * k + 1] * factors[k];
    }
}

} // namespace

void Reconstruction::applyCosines(double z) const {
    const int n = padded_;
    const size_t quadrant = halfWidth(n);
    const size_t stride = rowDoubles(n);
    const double df = 1.0 / (static_cast<double>(n) * pitch_);
    const double halfField = static_cast<double>(n) * pitch_ / 2;
    const double room = halfField * halfField;
    const double zl = z * lambda_;
    const double lambda2 = lambda_ * lambda_;
    // The inverse transform is not normalised.
    const double scale = 1.0 / (static_cast<double>(n) * static_cast<double>(n));
    const double twoPiZLambda = 2 * std::numbers::pi * zl;

    forEachSlice(static_cast<int>(quadrant), threads_, [&](int begin, int end) {
        std::vector<double> cosines(quadrant);
        for (int qy = begin; qy < end; ++qy) {
            const double fy = qy * df;
            double* sines = sines_.data() + static_cast<size_t>(qy) * quadrant;
            for (size_t kx = 0; kx < quadrant; ++kx) {
                const double fx = static_cast<double>(kx) * df;
                const double rho2 = fx * fx + fy * fy;
                // Square of the direction cosine along the axis.
                const double cos2 = 1 - lambda2 * rho2;
                double c = 0, s = 0;
                // Kept: travelling waves whose sideways shift over z,
                // z lambda f / cos, stays within half the padded field.
                if (cos2 > 0 && (zl * fx) * (zl * fx) <= room * cos2 &&
                    (zl * fy) * (zl * fy) <= room * cos2) {
                    // 2 pi z (kz - 1 / lambda), written without cancellation;
                    // the constant phase 2 pi z / lambda changes no intensity.
                    const double phase = -twoPiZLambda * rho2 / (1 + std::sqrt(cos2));
                    c = std::cos(phase) * scale;
                    s = std::sin(phase) * scale;
                }
                cosines[kx] = c;
                sines[kx] = s;
            }
            forRowsOf(qy, n, [&](int ky) {
                const size_t at = static_cast<size_t>(ky) * stride;
                scaleRow(spectrum_.get() + at, cosines.data(), work_.get() + at, quadrant);
            });
        }
    });
}

void Reconstruction::applySines() const {
    const int n = padded_;
    const size_t quadrant = halfWidth(n);
    const size_t stride = rowDoubles(n);
    forEachSlice(static_cast<int>(quadrant), threads_, [&](int begin, int end) {
        for (int qy = begin; qy < end; ++qy)
            forRowsOf(qy, n, [&](int ky) {
                const size_t at = static_cast<size_t>(ky) * stride;
                scaleRow(spectrum_.get() + at, sines_.data() + static_cast<size_t>(qy) * quadrant,
                         work_.get() + at, quadrant);
            });
    });
}

void Reconstruction::addSquares(std::vector<float>& intensity) const {
    const size_t stride = rowDoubles(padded_);
    forEachSlice(side_, threads_, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const double* field = work_.get() + static_cast<size_t>(y) * stride;
            float* out = intensity.data() + static_cast<size_t>(y) * static_cast<size_t>(side_);
            for (int32_t x = 0; x < side_; ++x)
                out[x] += static_cast<float>(field[x] * field[x]);
        }
    });
}

std::vector<float> Reconstruction::intensityAt(double z) const {
    if (!std::isfinite(z)) throw Error("La distance de reconstruction doit être un nombre fini");
    std::lock_guard lock(busy_);
    std::vector<float> intensity;
    try {
        intensity.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0.0f);
        // The spectrum S of a real field is Hermitian and the transfer
        // function H is even, so U = A + iB with A and B the real inverse
        // transforms of S Re(H) and S Im(H): two half-size real transforms,
        // no full spectrum.
        applyCosines(z);
        fft::halfSpectrumToReal(padded_, threads_, work_.get());
        addSquares(intensity);
        applySines();
        fft::halfSpectrumToReal(padded_, threads_, work_.get());
        addSquares(intensity);
    } catch (const std::bad_alloc&) {
        throw ResourceError("Mémoire insuffisante pour la reconstruction");
    }
    return intensity;
}

} // namespace frangeur
