#include "synthesis/RemainingTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frangeur {

namespace {

// Before this, the first rows' pace says little about the whole pass.
constexpr double kFirstLook = 1.0;
constexpr double kLongPass = 5.0;

} // namespace

std::optional<double> RemainingTime::secondsLeft(double done, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed < kFirstLook || !(done > 0) || done >= 1) return std::nullopt;
    const double total = elapsed / done;
    if (total <= kLongPass) return std::nullopt;
    return total - elapsed;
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
