/*
 * Turns the run's observer events into a terminal bar. Each event is passed to RunShare, which
 * tracks the side, the rows done and the current pass. Every row and every idle call redraws the
 * bar. finish ends the line after a completed or interrupted run.
 */
#include "app/calc/TerminalProgress.h"

#include <ostream>

namespace frangeur::calc {

void TerminalProgress::runStarting() {
    remaining_.start(RemainingTime::Clock::now());
}

void TerminalProgress::preparation(int32_t side) {
    share_.preparation(side);
}

void TerminalProgress::passesPlanned(double normalisationWork, double pixelWork) {
    share_.passesPlanned(normalisationWork, pixelWork);
}

void TerminalProgress::pixelPassStarting() {
    share_.pixelPassStarting();
}

void TerminalProgress::row() {
    share_.row();
    draw();
}

void TerminalProgress::idle() {
    draw();
}

void TerminalProgress::draw() {
    const int32_t side = share_.side();
    if (!enabled_ || side <= 0) return;
    // 100LL keeps the product in 64 bits. For example, 150 rows of 300 give 50 %, which fills 20
    // of the 40 cells.
    const int percent = static_cast<int>(100LL * share_.rows() / side);
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::string line = (share_.inPixelPass() ? "Calcul      [" : "Préparation [") +
                       std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), ' ') + "] " +
                       std::to_string(percent) + " %";
    if (auto left = remaining_.secondsLeft(share_.done(), RemainingTime::Clock::now()))
        line += ", " + remainingText(*left);
    // An identical line is not rewritten, so frequent row events write nothing when nothing has
    // changed.
    if (line == shown_) return;
    // Spaces over the end of a longer line drawn before.
    const size_t clear = shown_.size() > line.size() ? shown_.size() - line.size() : 0;
    out_ << "\r" << line << std::string(clear, ' ') << std::flush;
    shown_ = line;
}

void TerminalProgress::finish() {
    // A newline is written only if a bar was drawn, so a disabled or unused bar leaves the output
    // untouched.
    if (enabled_ && !shown_.empty()) out_ << "\n";
    shown_.clear();
}

} // namespace frangeur::calc
