// Long runs under the user's control, measured on the real engine:
// - how long a run takes to stop once asked, in either pass, at large sides
//   and point counts;
// - how far the progress (the rows reported) strays from the share of the
//   pass's work already done, measured as the processor time the process
//   has used (unlike the time on the clock, it does not count the time the
//   machine gives to other programs), on runs of several seconds;
// - the longest time between two calls of the observer (each call handles
//   the window's events).
// Prints one table; the numbers are what the README reports.

#include "synthesis/CertifiedEngine.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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

// Records the processor time at each row call, and when each call comes.
class Timeline : public RunObserver {
  public:
    void preparation(int32_t) override { note(); }
    void row() override {
        rows.push_back(processorSeconds());
        note();
    }
    void pixelPassStarting() override {
        rows.clear();
        note();
    }
    void idle() override { note(); }

    std::vector<double> rows;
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
    int32_t C = 0;
    RunParameters params = lireParametres(fields, C);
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
    RunObserver observer;
    Clock::time_point asked;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        asked = Clock::now();
        observer.requestStop();
    });
    try {
        if (normalisation) {
            engine.normalisation(table, C, observer);
        } else {
            HoloImage image(C);
            engine.pixelPass(table, s, image, observer);
        }
    } catch (const RunStopped&) {
    }
    const Clock::time_point ended = Clock::now();
    stopper.join();
    return ended > asked ? ms(ended - asked) : -1; // -1: the pass ended first
}

// A whole run: the largest gap between the share of rows reported and the
// share of the pass's time spent, in percent, and the longest gap between
// two observer calls.
void progressHonesty(SynthesisEngine& engine, const char* name, int side, int points, bool limit,
                     const char* extent) {
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = std::to_string(side);
    fields.limiter = limit;
    fields.epsilon = extent;
    fields.rayonPix = limit;
    fields.nbLambdas = !limit;
    Timeline timeline;
    ColourRamp ramp;
    int32_t C = 0;
    HoloImage image;
    const Clock::time_point start = Clock::now();
    CalculerHologramme(fields, randomPoints(points, 4), ramp, C, image, timeline, engine);
    const Clock::time_point end = Clock::now();
    // The pixel pass: from its first row call (before any work) to its last
    // one (once all is done).
    const std::vector<double>& rows = timeline.rows;
    double worst = 0;
    if (rows.size() > 2) {
        const double total = rows.back() - rows.front();
        for (size_t i = 1; i < rows.size(); ++i) {
            // Row i + 1 stands for i / (C - 1) of the work done.
            const double work = static_cast<double>(i) / static_cast<double>(rows.size() - 1);
            const double spent = (rows[i] - rows.front()) / total;
            worst = std::max(worst, 100 * std::abs(work - spent));
        }
    }
    std::printf("| progress: %s | %.1f s | %.1f %% | %.0f ms |\n", name, ms(end - start) / 1000,
                worst, ms(timeline.longestGap));
}

} // namespace

int main() {
    CertifiedEngine engine(0);
    std::printf("| measure | value | progress off by at most | longest gap between events |\n");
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
        const double latency = stopLatency(engine, s.side, s.points, s.normalisation);
        std::printf("| stop: %s pass, side %d, %d points | %.0f ms | | |\n",
                    s.normalisation ? "normalisation" : "pixel", s.side, s.points, latency);
    }
    progressHonesty(engine, "side 3000, 200 points, limit off", 3000, 200, false, "6");
    progressHonesty(engine, "side 4000, 2000 points, limit on, radius 400", 4000, 2000, true,
                    "400");
    return 0;
}
