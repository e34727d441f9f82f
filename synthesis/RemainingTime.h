#pragma once
// The time a pass of a run still needs, told to the user on long runs: from
// the share of the pass done and the time it took, and only once that share
// says the pass is a long one (more than 5 s in all).

#include <chrono>
#include <optional>
#include <string>

namespace frangeur {

class RemainingTime {
  public:
    using Clock = std::chrono::steady_clock;

    // A pass begins.
    void start(Clock::time_point now) { start_ = now; }
    // Seconds left once `done` (0..1) of the pass is done at `now`; nothing
    // while it is too early to tell or when the pass is a short one.
    std::optional<double> secondsLeft(double done, Clock::time_point now) const;

  private:
    Clock::time_point start_{};
};

// "reste 45 s", "reste 2 min 10 s", "reste 1 h 05 min": up to the second under a
// minute, to 5 s under ten minutes, to the minute beyond; never 0.
std::string remainingText(double seconds);

} // namespace frangeur
