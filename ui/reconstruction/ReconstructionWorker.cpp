#include "ui/reconstruction/ReconstructionWorker.h"

#include "numbers/Errors.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"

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

std::string messageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "Mémoire insuffisante pour la reconstruction";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Erreur inattendue de la reconstruction";
    }
}

} // namespace

ReconstructionWorker::ReconstructionWorker(QObject& receiver, Delivery delivery, Failure failure)
    : receiver_(receiver), delivery_(std::move(delivery)), failure_(std::move(failure)),
      thread_([this] { run(); }) {}

ReconstructionWorker::~ReconstructionWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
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
        fail(messageOf(std::current_exception()));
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
        fail(messageOf(std::current_exception()));
    }
}

void ReconstructionWorker::fail(const std::string& message) {
    QMetaObject::invokeMethod(
        &receiver_, [report = failure_, number = number_, message] { report(number, message); },
        Qt::QueuedConnection);
}

} // namespace frangeur
