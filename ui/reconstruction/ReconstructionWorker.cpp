#include "ui/reconstruction/ReconstructionWorker.h"

#include "numbers/Errors.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"

#include <cstring>
#include <exception>
#include <new>
#include <utility>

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

// What a job makes: a reconstruction, or a picture.
struct ReconstructionWorker::Output {
    std::shared_ptr<const Reconstruction> reconstruction;
    ReconstructionPicture picture;
    uint64_t generation = 0;
};

ReconstructionWorker::ReconstructionWorker(Delivery delivery, Failure failure)
    : delivery_(std::move(delivery)), failure_(std::move(failure)) {
    connect(&job_, &Job::ended, this, [this](JobEnd end) { ended(end); });
}

ReconstructionWorker::~ReconstructionWorker() = default;

void ReconstructionWorker::setHologram(std::shared_ptr<const HoloImage> image, double pitch,
                                       double lambda, uint64_t number) {
    source_ = Source{std::move(image), pitch, lambda, number};
    depth_.reset();
    ++generation_;
    next();
}

void ReconstructionWorker::release() {
    source_.reset();
    depth_.reset();
    reconstruction_.reset();
    ++generation_;
}

void ReconstructionWorker::request(double depth) {
    depth_ = depth;
    next();
}

void ReconstructionWorker::next() {
    if (job_.running()) return;
    auto output = std::make_shared<Output>();
    output->generation = generation_;
    if (source_) {
        const Source source = std::move(*source_);
        source_.reset();
        // The old reconstruction goes first: both might not fit in memory.
        reconstruction_.reset();
        number_ = source.number;
        task_ = Task::Build;
        job_.start([source, output](JobContext&) {
            output->reconstruction =
                std::make_shared<const Reconstruction>(*source.image, source.pitch, source.lambda);
        });
    } else if (depth_ && reconstruction_) {
        const double depth = *depth_;
        depth_.reset();
        task_ = Task::Depth;
        job_.start([reconstruction = reconstruction_, depth, number = number_,
                    output](JobContext&) {
            const std::vector<float> intensity = reconstruction->intensityAt(depth);
            output->picture.hologram = number;
            output->picture.depth = depth;
            output->picture.picture = greyPicture(intensityToDisplay(intensity, kDisplayPercentile),
                                                  reconstruction->side());
        });
    } else {
        return;
    }
    output_ = std::move(output);
}

void ReconstructionWorker::ended(JobEnd end) {
    const std::shared_ptr<Output> output = std::exchange(output_, nullptr);
    const bool current = output && output->generation == generation_;
    if (end == JobEnd::Completed) {
        if (task_ == Task::Build && current) reconstruction_ = output->reconstruction;
        if (task_ == Task::Depth) delivery_(output->picture);
    } else if (end == JobEnd::Failed) {
        failure_(number_, messageOf(job_.failure()));
    }
    next();
}

} // namespace frangeur
