#include "ui/reconstruction/ReconstructionWorker.h"

#include "numbers/Errors.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

#include <cstring>
#include <exception>
#include <new>

namespace frangeur {

namespace {

QImage greyPicture(const std::vector<uint8_t>& levels, int32_t side) {
    QImage picture(side, side, QImage::Format_Grayscale8);
    if (picture.isNull()) throw std::bad_alloc();
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(picture.scanLine(y), levels.data() + static_cast<size_t>(y) * side,
                    static_cast<size_t>(side));
    return picture;
}

constexpr const char* kShortOfMemory = "Mémoire insuffisante pour la reconstruction";

// The one event a shortage report posts.
const QEvent::Type kShortageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::string messageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kShortOfMemory;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Erreur inattendue de la reconstruction";
    }
}

} // namespace

// Receives the shortage event on the receiver's thread and reports it there.
class ReconstructionWorker::ShortageReport : public QObject {
  public:
    explicit ShortageReport(ReconstructionWorker& worker) : worker_(worker) {
        moveToThread(worker.receiver_.thread());
    }

    bool event(QEvent* event) override {
        if (event->type() != kShortageEvent) return QObject::event(event);
        // Ready for the next shortage before this one is told.
        QEvent* spare = new (std::nothrow) QEvent(kShortageEvent);
        QEvent* expected = nullptr;
        if (spare && !worker_.shortageEvent_.compare_exchange_strong(expected, spare)) delete spare;
        worker_.failure_(worker_.shortageNumber_.load(), worker_.shortageMessage_);
        return true;
    }

  private:
    ReconstructionWorker& worker_;
};

ReconstructionWorker::ReconstructionWorker(QObject& receiver, Delivery delivery, Failure failure)
    : receiver_(receiver), delivery_(std::move(delivery)), failure_(std::move(failure)),
      shortageMessage_(kShortOfMemory), shortageReport_(std::make_unique<ShortageReport>(*this)),
      shortageEvent_(new QEvent(kShortageEvent)), thread_([this] { run(); }) {}

ReconstructionWorker::~ReconstructionWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // A shortage event on its way goes with its receiver.
    shortageReport_.reset();
    delete shortageEvent_.exchange(nullptr);
}

void ReconstructionWorker::setHologram(HoloImage image, double pitch, double lambda,
                                       uint64_t number) {
    {
        std::lock_guard lock(mutex_);
        source_ = Source{std::move(image), pitch, lambda, number};
        depth_.reset();
    }
    wake_.notify_one();
}

void ReconstructionWorker::release() {
    {
        std::lock_guard lock(mutex_);
        releaseAsked_ = true;
        source_.reset();
        depth_.reset();
    }
    wake_.notify_one();
}

void ReconstructionWorker::request(double depth) {
    {
        std::lock_guard lock(mutex_);
        depth_ = depth;
    }
    wake_.notify_one();
}

void ReconstructionWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stop_ || releaseAsked_ || source_ || (depth_ && reconstruction_);
        });
        if (stop_) return;
        if (releaseAsked_) {
            releaseAsked_ = false;
            lock.unlock();
            reconstruction_.reset();
            lock.lock();
        } else if (source_) {
            Source source = std::move(*source_);
            source_.reset();
            lock.unlock();
            build(std::move(source));
            lock.lock();
        } else {
            const double depth = *depth_;
            depth_.reset();
            lock.unlock();
            compute(depth);
            lock.lock();
        }
    }
}

void ReconstructionWorker::build(Source source) {
    // The old reconstruction goes first: both might not fit in memory.
    reconstruction_.reset();
    number_ = source.number;
    try {
        reconstruction_ =
            std::make_unique<Reconstruction>(source.image, source.pitch, source.lambda);
    } catch (...) {
        fail();
    }
}

void ReconstructionWorker::compute(double depth) {
    try {
        const std::vector<float> intensity = reconstruction_->intensityAt(depth);
        auto result = std::make_shared<ReconstructionPicture>();
        result->hologram = number_;
        result->depth = depth;
        result->picture =
            greyPicture(intensityToDisplay(intensity, kDisplayPercentile), reconstruction_->side());
        QMetaObject::invokeMethod(
            &receiver_, [deliver = delivery_, result] { deliver(*result); }, Qt::QueuedConnection);
    } catch (...) {
        fail();
    }
}

void ReconstructionWorker::fail() noexcept {
    try {
        std::string message = messageOf(std::current_exception());
        QMetaObject::invokeMethod(
            &receiver_,
            [report = failure_, number = number_, message = std::move(message)] {
                report(number, message);
            },
            Qt::QueuedConnection);
        return;
    } catch (...) {
        // No memory left for the message or the call that carries it.
    }
    reportShortage();
}

void ReconstructionWorker::reportShortage() noexcept {
    shortageNumber_ = number_;
    // Taken by the first shortage; one that comes before it is told only
    // updates the hologram it names.
    QEvent* event = shortageEvent_.exchange(nullptr);
    if (!event) return;
    try {
        // Posting needs memory only when Qt's queue must grow; when that
        // fails, Qt deletes the event and the failure goes untold.
        QCoreApplication::postEvent(shortageReport_.get(), event);
    } catch (...) {
    }
}

} // namespace frangeur
