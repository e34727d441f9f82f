// Long runs under the user's control, measured on the real engine:
// - how long a run takes to stop once asked, in either pass, at large sides
//   and point counts;
// - how far the progress (the rows reported) strays from the share of the
//   pass's work already done, measured as the processor time the process
//   has used (unlike the time on the clock, it does not count the time the
//   machine gives to other programs), on runs of several seconds;
// - the longest time between two calls of the observer (each looks for a
//   stop request).
// Prints one table; the numbers are what the README reports.

#include "synthesis/CertifiedEngine.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using namespace frangeur;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<THoloObj> randomPoints(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> grid(0, 200);
    std::vector<THoloObj> points(static_cast<size_t>(count));
    for (THoloObj& p : points)
        p = {static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)),
             static_cast<uint8_t>(grid(rng))};
    return points;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of the whole process, in seconds.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Records the processor time at each row call of either pass, and when each
// call comes.
class Timeline : public RunObserver {
  public:
    void preparation(int32_t) override { note(); }
    void row() override {
        rows[pass].push_back(processorSeconds());
        note();
    }
    void pixelPassStarting() override {
        pass = 1;
        note();
    }
    void idle() override { note(); }

    std::vector<double> rows[2]; // normalisation, pixels
    int pass = 0;
    Clock::duration longestGap{};

  private:
    void note() {
        const Clock::time_point now = Clock::now();
        if (last_ != Clock::time_point{}) longestGap = std::max(longestGap, now - last_);
        last_ = now;
    }
    Clock::time_point last_{};
};

// A pass asked to stop after `after`: the time from the request to the end.
double stopLatency(SynthesisEngine& engine, int side, int points, bool normalisation) {
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = std::to_string(side);
    const RunParameters params = lireParametres(fields);
    const int32_t C = params.C;
    ZoneTable table = construireTableZones(params, randomPoints(points, 3));
    if (normalisation)
        for (THoloProp& zone : table)
            zone.Rayon2 = 2 * C * C;
    PixelSettings s;
    s.C = C;
    s.limit = false;
    s.N = points;
    s.f = levelFactor(s.N);
    InitCouleurs(s.ramp, false, 0, 1);
    // The run's own image, as a run makes it before the pass; a stopped run
    // gives it back, which the time to stop includes.
    std::optional<HoloImage> image;
    if (!normalisation) image = HoloImage::unfilled(C);
    RunObserver observer;
    Clock::time_point asked;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        asked = Clock::now();
        observer.requestStop();
    });
    try {
        if (normalisation)
            engine.normalisation(table, C, observer);
        else
            engine.pixelPass(table, s, *image, observer);
    } catch (const RunStopped&) {
    }
    image.reset();
    const Clock::time_point ended = Clock::now();
    stopper.join();
    return ended > asked ? ms(ended - asked) : -1; // -1: the pass ended first
}

// The largest gap, in percent, between the share of a pass's rows reported
// and the share of its processor time spent; -1 when the pass did not run.
double worstGap(const std::vector<double>& rows) {
    if (rows.size() <= 2) return -1;
    // From the first row call (before any work) to the last one (once all is
    // done): row i + 1 stands for i / (C - 1) of the work.
    const double total = rows.back() - rows.front();
    double worst = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        const double work = static_cast<double>(i) / static_cast<double>(rows.size() - 1);
        const double spent = (rows[i] - rows.front()) / total;
        worst = std::max(worst, 100 * std::abs(work - spent));
    }
    return worst;
}

enum class Extent { Wavelengths, Radius };

// Whole runs, `runs` times: how far each pass's progress strays from its
// processor time (the smallest and the largest over the runs: other
// programs on the machine change how much a second of processor time does,
// which shows as a gap too, so the smallest is the measure and the largest
// its noise), and the longest gap between two observer calls.
void progressHonesty(SynthesisEngine& engine, int side, int points, bool limit, Extent extent,
                     const char* value, int runs) {
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = std::to_string(side);
    fields.limiter = limit;
    fields.epsilon = value;
    fields.rayonPix = extent == Extent::Radius;
    fields.nbLambdas = extent == Extent::Wavelengths;
    double seconds = 1e300, gaps[2][2] = {{1e300, -1}, {1e300, -1}}; // per pass: least, most
    Clock::duration longest{};
    for (int run = 0; run < runs; ++run) {
        Timeline timeline;
        ColourRamp ramp;
        HoloImage image;
        const Clock::time_point start = Clock::now();
        CalculerHologramme(fields, randomPoints(points, 4), ramp, image, timeline, engine);
        seconds = std::min(seconds, ms(Clock::now() - start) / 1000);
        longest = std::max(longest, timeline.longestGap);
        for (int pass = 0; pass < 2; ++pass) {
            const double gap = worstGap(timeline.rows[pass]);
            gaps[pass][0] = std::min(gaps[pass][0], gap);
            gaps[pass][1] = std::max(gaps[pass][1], gap);
        }
    }
    char name[160];
    std::snprintf(name, sizeof name, "side %d, %d points, limit %s, %s %s", side, points,
                  limit ? "on" : "off", extent == Extent::Radius ? "radius" : "Nb lambdas", value);
    char first[64] = "";
    if (gaps[0][1] >= 0)
        std::snprintf(first, sizeof first, "%.1f (%.1f) %% (normalisation), ", gaps[0][0],
                      gaps[0][1]);
    std::printf("| progress: %s | %.1f s | %s%.1f (%.1f) %% (pixels) | %.0f ms |\n", name, seconds,
                first, gaps[1][0], gaps[1][1], ms(longest));
}

} // namespace

int main() {
    CertifiedEngine engine(0);
    std::printf("| measure | value | progress off by at most: best (worst) run | longest gap "
                "between events |\n");
    std::printf("|---|---|---|---|\n");
    const struct {
        int side, points;
        bool normalisation;
    } stops[] = {{4000, 1000, false},
                 {16384, 1000, false},
                 {16384, 65535, false},
                 {4000, 1000, true},
                 {16384, 65535, true}};
    for (const auto& s : stops) {
        double latency = 0; // the longest of three
        for (int run = 0; run < 3; ++run)
            latency = std::max(latency, stopLatency(engine, s.side, s.points, s.normalisation));
        std::printf("| stop: %s pass, side %d, %d points | %.0f ms | | |\n",
                    s.normalisation ? "normalisation" : "pixel", s.side, s.points, latency);
    }
    // Runs of several seconds each (the shortest time of five).
    progressHonesty(engine, 8192, 300, false, Extent::Wavelengths, "6", 5);
    progressHonesty(engine, 8192, 20000, true, Extent::Radius, "400", 5);
    progressHonesty(engine, 8192, 60000, true, Extent::Wavelengths, "40", 5);
    return 0;
}
