#pragma once
// The liveliness of the window, as the tests and benchmarks measure it.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace frangeur {

// The longest time between two turns of the event loop while it runs: a
// timer that asks for a turn every 5 ms records when it gets one.
class EventLoopGaps {
  public:
    EventLoopGaps() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            if (last_ >= 0) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    qint64 longest_ = 0;
};

} // namespace frangeur
