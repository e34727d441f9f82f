#include "TerminalProgress.h"

#include <ostream>

namespace frangeur::calc {

void TerminalProgress::preparation(int32_t side) {
    side_ = side;
    rows_ = 0;
}

void TerminalProgress::pixelPassStarting() {
    stage_ = "Calcul";
    rows_ = 0;
    lastPercent_ = -1;
}

void TerminalProgress::row() {
    ++rows_;
    draw();
}

void TerminalProgress::draw() {
    if (!enabled_ || side_ <= 0) return;
    int percent = static_cast<int>(100LL * rows_ / side_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    constexpr int kWidth = 40;
    int filled = percent * kWidth / 100;
    out_ << "\r" << stage_ << (stage_ == "Calcul" ? "      " : " ") << "["
         << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << percent << " %"
         << std::flush;
}

void TerminalProgress::finish() {
    if (enabled_ && lastPercent_ >= 0) out_ << "\n";
}

} // namespace frangeur::calc
