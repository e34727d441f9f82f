#include "synthesis/RemainingTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frangeur {

namespace {

// Before this, the first rows' pace says little about the whole run.
constexpr double kFirstLook = 1.0;
constexpr double kLongRun = 5.0;
// A rise of the estimate within this much of the time told is noise.
constexpr double kNoiseShare = 0.1;
constexpr double kNoiseSeconds = 1.0;
// The pace is that of the work done within the last kWindow seconds, or the
// last kWindowShare of the time spent when that is longer.
constexpr double kWindow = 5.0;
constexpr double kWindowShare = 1.0 / 3;

double seconds(RemainingTime::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

void RemainingTime::start(Clock::time_point now) {
    start_ = now;
    recent_.clear();
    told_.reset();
}

std::optional<double> RemainingTime::secondsLeft(double done, Clock::time_point now) {
    const double elapsed = seconds(now - start_);
    if (!(done >= 0) || done > 1) return std::nullopt;
    recent_.push_back({elapsed, done});
    const double window = std::max(kWindow, kWindowShare * elapsed);
    while (recent_.size() > 2 && recent_[1].seconds <= elapsed - window)
        recent_.pop_front();
    if (elapsed < kFirstLook || !(done > 0) || done >= 1) return std::nullopt;
    // Seconds per share of the run: recent, or since the start while the
    // recent work says nothing.
    const Sample& oldest = recent_.front();
    const double pace = done > oldest.done && elapsed - oldest.seconds >= kFirstLook
                            ? (elapsed - oldest.seconds) / (done - oldest.done)
                            : elapsed / done;
    double left = (1 - done) * pace;
    if (elapsed + left <= kLongRun && !told_) return std::nullopt;
    if (told_) {
        // What was told, counted down since.
        const double countedDown = std::max(*told_ - seconds(now - toldAt_), 0.0);
        if (left > countedDown && left <= countedDown + kNoiseShare * *told_ + kNoiseSeconds)
            left = countedDown;
    }
    told_ = left;
    toldAt_ = now;
    return left;
}

std::string remainingText(double seconds) {
    char text[64];
    if (!(seconds <= 59)) {
        if (seconds < 600) {
            const long rounded = std::lround(std::ceil(seconds / 5) * 5);
            if (rounded % 60 == 0)
                std::snprintf(text, sizeof text, "reste %ld min", rounded / 60);
            else
                std::snprintf(text, sizeof text, "reste %ld min %ld s", rounded / 60, rounded % 60);
            return text;
        }
        const long minutes = std::lround(std::ceil(seconds / 60));
        if (minutes < 60)
            std::snprintf(text, sizeof text, "reste %ld min", minutes);
        else
            std::snprintf(text, sizeof text, "reste %ld h %02ld min", minutes / 60, minutes % 60);
        return text;
    }
    const long whole = std::max(1L, std::lround(std::ceil(seconds)));
    std::snprintf(text, sizeof text, "reste %ld s", whole);
    return text;
}

} // namespace frangeur
