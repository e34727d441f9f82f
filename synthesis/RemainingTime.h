#pragma once
// The time a whole run still needs, told to the user on long runs: from the
// share of the run's work done (both passes counted in one unit) and the time
// it took, once that share says the run is a long one (more than 5 s in all).
//
// The pace of the first second says little, so nothing is told before it.
// Afterwards the estimate follows the pace of the recent work (the last
// 5 s, or the last third of the time spent when that is longer), so that it
// follows a run whose passes go at different paces; a rise smaller than the
// estimate's own noise (a tenth, and a second) is not shown: the time told
// then keeps counting down with the clock instead of going back up and down.

#include <chrono>
#include <deque>
#include <optional>
#include <string>

namespace frangeur {

class RemainingTime {
  public:
    using Clock = std::chrono::steady_clock;

    // A run begins.
    void start(Clock::time_point now);
    // Seconds left once `done` (0..1) of the run is done at `now`; nothing
    // while it is too early to tell or when the run is a short one.
    std::optional<double> secondsLeft(double done, Clock::time_point now);

  private:
    struct Sample {
        double seconds; // since the start
        double done;
    };
    Clock::time_point start_{};
    std::deque<Sample> recent_;  // the samples of the window, oldest first
    std::optional<double> told_; // the last time left told
    Clock::time_point toldAt_{};
};

// "reste 45 s", "reste 2 min 10 s", "reste 1 h 05 min": up to the second under a
// minute, to 5 s under ten minutes, to the minute beyond; never 0.
std::string remainingText(double seconds);

} // namespace frangeur
