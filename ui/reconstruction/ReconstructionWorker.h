#pragma once
// The reconstruction preview computed away from the window's thread: one
// thread builds the reconstruction of a hologram and turns depths into
// screen pictures, while the window keeps handling its events.
//
// Requests are not queued: a depth asked for while another is computed
// replaces any that has not started, so that the picture follows a slider
// instead of lagging behind it. Results and errors reach the window as
// events of its own thread.

#include "synthesis/HoloImage.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QEvent;
class QObject;

namespace frangeur {

class Reconstruction;

// Percentile brought to white on the screen: a focused point shows white and
// the weaker light around it stays visible.
inline constexpr double kDisplayPercentile = 0.999;

struct ReconstructionPicture {
    uint64_t hologram = 0; // the number given with the hologram it shows
    double depth = 0;      // metres
    QImage picture;        // side x side, 8-bit grey, automatic contrast
};

class ReconstructionWorker {
  public:
    using Delivery = std::function<void(const ReconstructionPicture&)>;
    // With the number of the hologram whose computation failed.
    using Failure = std::function<void(uint64_t hologram, const std::string& message)>;

    // Both are called on `receiver`'s thread, while it lives.
    ReconstructionWorker(QObject& receiver, Delivery delivery, Failure failure);
    // Waits for the computation in progress, if any, to end.
    ~ReconstructionWorker();

    ReconstructionWorker(const ReconstructionWorker&) = delete;
    ReconstructionWorker& operator=(const ReconstructionWorker&) = delete;

    // The hologram the following depths are computed for (the image is the
    // worker's own copy), numbered for its pictures. Drops the hologram before
    // and any depth not started.
    void setHologram(HoloImage image, double pitch, double lambda, uint64_t number);

    // Frees the hologram and its reconstruction; depths are then ignored
    // until the next setHologram().
    void release();

    // The picture at this depth, in place of any depth not started.
    void request(double depth);

  private:
    struct Source {
        HoloImage image;
        double pitch = 0;
        double lambda = 0;
        uint64_t number = 0;
    };

    class ShortageReport;

    void run();
    void build(Source source);
    void compute(double depth);
    // Reports the exception being handled; never throws, since it runs in
    // the worker's catch blocks, where memory may be short.
    void fail() noexcept;
    void reportShortage() noexcept;

    QObject& receiver_;
    Delivery delivery_;
    Failure failure_;

    // The report of a failure that leaves no memory to report it with: its
    // message, its receiver on the receiver's thread and its event are made
    // beforehand; the event is made again once it has been delivered.
    const std::string shortageMessage_;
    std::unique_ptr<ShortageReport> shortageReport_;
    std::atomic<QEvent*> shortageEvent_{nullptr};
    std::atomic<uint64_t> shortageNumber_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool releaseAsked_ = false;
    std::optional<Source> source_;
    std::optional<double> depth_;

    // The worker thread's own: only it reads or changes them.
    std::unique_ptr<Reconstruction> reconstruction_;
    uint64_t number_ = 0;

    std::thread thread_; // last: it starts once everything above is made
};

} // namespace frangeur
