#include "app/calc/TerminalProgress.h"

#include <ostream>

namespace frangeur::calc {

void TerminalProgress::preparation(int32_t side) {
    side_ = side;
    rows_ = 0;
    remaining_.start(RemainingTime::Clock::now());
}

void TerminalProgress::pixelPassStarting() {
    stage_ = "Calcul";
    rows_ = 0;
    remaining_.start(RemainingTime::Clock::now());
}

void TerminalProgress::row() {
    ++rows_;
    draw();
}

void TerminalProgress::idle() {
    draw();
}

void TerminalProgress::draw() {
    if (!enabled_ || side_ <= 0) return;
    const int percent = static_cast<int>(100LL * rows_ / side_);
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::string line = stage_ + (stage_ == "Calcul" ? "      " : " ") + "[" +
                       std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), ' ') + "] " +
                       std::to_string(percent) + " %";
    // The rows made so far stand for the work done (a row is due only once
    // its share of the work is).
    const double done = rows_ > 0 ? static_cast<double>(rows_ - 1) / side_ : 0.0;
    if (auto left = remaining_.secondsLeft(done, RemainingTime::Clock::now()))
        line += ", " + remainingText(*left);
    if (line == shown_) return;
    // Spaces over the end of a longer line drawn before.
    const size_t clear = shown_.size() > line.size() ? shown_.size() - line.size() : 0;
    out_ << "\r" << line << std::string(clear, ' ') << std::flush;
    shown_ = line;
}

void TerminalProgress::finish() {
    if (enabled_ && !shown_.empty()) out_ << "\n";
    shown_.clear();
}

} // namespace frangeur::calc
