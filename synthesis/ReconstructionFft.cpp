#include "synthesis/ReconstructionFft.h"

#include <fftw3.h>

#include <map>
#include <mutex>
#include <new>
#include <tuple>

namespace frangeur::fft {

int friendlySize(int minimum) {
    for (int n = minimum < 1 ? 1 : minimum;; ++n) {
        int rest = n;
        for (int factor : {2, 3, 5, 7})
            while (rest % factor == 0)
                rest /= factor;
        if (rest == 1) return n;
    }
}

namespace {

// FFTW's threads are set up once, before any other use of the library.
bool threadsReady() {
    static const bool ready = fftw_init_threads() != 0;
    return ready;
}

} // namespace

void FreeFft::operator()(double* data) const {
    fftw_free(data);
}

Buffer allocate(size_t count) {
    threadsReady();
    double* data = fftw_alloc_real(count);
    if (!data) throw std::bad_alloc();
    return Buffer(data);
}

namespace {

enum class Direction { Forward, Inverse };

// Plans live as long as the process; every reconstruction of the same size
// reuses them through FFTW's new-array execution (all buffers come from
// allocate(), so they share the alignment the plans were made for).
class PlanCache {
  public:
    fftw_plan plan(Direction direction, int n, int threads, double* sample) {
        const bool threaded = threadsReady();
        std::lock_guard lock(mutex_);
        auto key = std::make_tuple(direction, n, threads);
        if (auto found = plans_.find(key); found != plans_.end()) return found->second;
        if (threaded) fftw_plan_with_nthreads(threads);
        auto* spectrum = reinterpret_cast<fftw_complex*>(sample);
        // Estimated plans: measuring costs seconds for the larger sizes and
        // wins little over the estimate for these transforms.
        fftw_plan made = direction == Direction::Forward
                             ? fftw_plan_dft_r2c_2d(n, n, sample, spectrum, FFTW_ESTIMATE)
                             : fftw_plan_dft_c2r_2d(n, n, spectrum, sample, FFTW_ESTIMATE);
        if (!made) throw std::bad_alloc();
        plans_.emplace(key, made);
        return made;
    }
    ~PlanCache() {
        for (auto& entry : plans_)
            fftw_destroy_plan(entry.second);
    }

  private:
    std::mutex mutex_;
    std::map<std::tuple<Direction, int, int>, fftw_plan> plans_;
};

PlanCache& cache() {
    static PlanCache plans;
    return plans;
}

} // namespace

void realToHalfSpectrum(int n, int threads, double* data) {
    fftw_plan plan = cache().plan(Direction::Forward, n, threads, data);
    fftw_execute_dft_r2c(plan, data, reinterpret_cast<fftw_complex*>(data));
}

void halfSpectrumToReal(int n, int threads, double* data) {
    fftw_plan plan = cache().plan(Direction::Inverse, n, threads, data);
    fftw_execute_dft_c2r(plan, reinterpret_cast<fftw_complex*>(data), data);
}

} // namespace frangeur::fft
