#pragma once
// What the printed sheet shows under the laser: the hologram image taken as
// the sheet's amplitude transmittance (white 1, black 0, a grey level its
// luminance), lit by a plane wave and propagated over a distance z by the
// angular-spectrum method.
//
// The spectrum of the hologram is computed once; each depth then costs a
// product with the transfer function and an inverse transform (two real
// ones of half the size), so that a window can follow a slider. The sheet is
// padded with zeros to at least twice its side, and, unless the direct light
// is kept, its undiffracted mean is removed before the transform. Evanescent
// components are dropped, and so are the components that would travel
// sideways further than half the padded width over z (their sampled
// transfer function would alias): nothing wraps around the padded field.
//
// The sheet is the hologram image, one sample per pixel, or a sheet of
// samples of its own (PrintedSheet.h: the printed sheet, finer than the
// pixels).
//
// A real transmittance gives the real and the virtual image of every point
// together: a point at depth z focuses at its zone centre at +z, with the
// twin image spread out (the intensity at -z is the same).

#include "synthesis/HoloImage.h"
#include "synthesis/PrintedSheet.h"
#include "synthesis/ReconstructionFft.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace frangeur {

// Largest side the reconstruction accepts: its buffers take about 72 bytes
// per hologram pixel (4.8 GB at this side).
constexpr int32_t kMaxReconstructionSide = 8192;

class Reconstruction {
  public:
    // pitch: pixel pitch on the sheet in metres; lambda: wavelength in
    // metres; threads: 0 for every core. Throws Error for an empty image, a
    // side above kMaxReconstructionSide, a pitch or wavelength that is not a
    // positive number, and ResourceError when memory runs short.
    Reconstruction(const HoloImage& image, double pitch, double lambda, int threads = 0);

    // The same for a sheet given as its amplitude transmission, sampled at
    // field.pitch. With `directLight`, the field is the transmission itself:
    // the undiffracted light and the twin image stay in the picture, as on
    // the wall; without, its mean is taken away as above.
    Reconstruction(const SheetField& field, double lambda, bool directLight, int threads = 0);

    // Intensity |U|² at distance z (metres) over the side x side hologram
    // area, row by row from the top-left corner, in units of the incident
    // intensity. z = 0 gives the transmittance less its mean, squared.
    // Calls on one object are serialised. Throws Error for a z that is not
    // finite.
    std::vector<float> intensityAt(double z) const;

    int32_t side() const { return side_; }
    int paddedSide() const { return padded_; }
    double pitch() const { return pitch_; }
    double lambda() const { return lambda_; }

  private:
    // Fills the spectrum from the amplitude of each sample, less `mean`.
    template <class Amplitude> void transform(const Amplitude& amplitude, double mean);
    void check(double pitch, double lambda, int threads);

    // Per depth: the spectrum times the real part of the transfer function
    // into the work buffer (its imaginary part kept aside), then times the
    // imaginary part; the squares of each transform added to the intensity.
    void applyCosines(double z) const;
    void applySines() const;
    void addSquares(std::vector<float>& intensity) const;

    int32_t side_ = 0;
    int padded_ = 0;
    double pitch_ = 0;
    double lambda_ = 0;
    int threads_ = 1;
    fft::Buffer spectrum_; // half spectrum of the padded hologram
    // Per-depth scratch: the imaginary part of the transfer function on one
    // quadrant of the frequencies (it is even in both), and the half
    // spectrum being transformed.
    mutable std::vector<double> sines_;
    mutable fft::Buffer work_;
    mutable std::mutex busy_;
};

// Transmittance of one pixel: 1 for white, 0 for black, the luminance
// (0.299 R + 0.587 G + 0.114 B) / 255 of a colour 0x00BBGGRR.
double transmittance(uint32_t colour);

// Throws the Error the constructor gives for a side above
// kMaxReconstructionSide, so that callers can refuse it before computing
// the hologram.
void checkReconstructionSide(int32_t side);

// Side of the padded transform for a hologram side: at least twice it,
// with prime factors 2, 3, 5 and 7 only.
int reconstructionPaddedSide(int32_t side);

} // namespace frangeur
