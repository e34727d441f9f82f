#pragma once
// The few FFTW services the reconstruction needs: aligned buffers, the
// padded transform size, and plans made once per size and thread count and
// shared by every reconstruction (the planner is not thread-safe, executing
// a plan is).

#include <cstddef>
#include <memory>

namespace frangeur::fft {

// Smallest size at least `minimum` whose only prime factors are 2, 3, 5
// and 7, the sizes FFTW transforms fastest.
int friendlySize(int minimum);

// Doubles aligned for FFTW's vector code; released with fftw_free.
struct FreeFft {
    void operator()(double* data) const;
};
using Buffer = std::unique_ptr<double[], FreeFft>;

// A buffer of `count` doubles; throws std::bad_alloc when it cannot be had.
Buffer allocate(size_t count);

// Transforms of an n x n real image held in place: n rows of 2 (n / 2 + 1)
// doubles, the half spectrum of n rows of n / 2 + 1 complex values in the
// same memory. Neither is normalised. `data` must come from allocate().
void realToHalfSpectrum(int n, int threads, double* data);
void halfSpectrumToReal(int n, int threads, double* data);

} // namespace frangeur::fft
