/*
 * Runs the reconstruction preview as jobs, one at a time. next() starts a build of a hologram's
 * sheet reconstruction when a new source is pending, or else a picture at the latest depth asked
 * for, once a reconstruction exists. Each job fills an Output shared with its lambda and stamped
 * with the generation current when it started. ended() keeps a finished build only if that
 * generation still holds, hands each finished picture to the delivery, reports failures with the
 * hologram's number, then calls next() so pending work follows. The pending source and depth are
 * single slots, so newer requests overwrite older ones.
 */
#include "ui/reconstruction/ReconstructionWorker.h"

#include "numbers/Errors.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"
#include "synthesis/RunShare.h"
#include "synthesis/SheetOfRun.h"
#include "synthesis/Synthesis.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace frangeur {

namespace {

// The copy goes row by row because a QImage scanline may be padded, while levels holds side×side
// bytes with no gaps; for side 3 each scanline takes 4 bytes. A null image means allocation
// failed, so it becomes bad_alloc, which messageOf reports as lack of memory.
QImage greyPicture(const std::vector<uint8_t>& levels, int32_t side) {
    QImage picture(side, side, QImage::Format_Grayscale8);
    if (picture.isNull()) throw std::bad_alloc();
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(picture.scanLine(y), levels.data() + static_cast<size_t>(y) * side,
                    static_cast<size_t>(side));
    return picture;
}

bool blackAndWhite(const HoloImage& image) {
    // True only if every pixel is exactly kWhite or kBlack; an image with no pixels also counts.
    return std::all_of(image.pixels().begin(), image.pixels().end(),
                       [](uint32_t c) { return c == kWhite || c == kBlack; });
}

// The black-and-white run's progress, as the job's.
class PrintingProgress : public RunObserver {
  public:
    explicit PrintingProgress(JobContext& context)
        : RunObserver(context.stopFlag()), context_(context) {}
    void preparation(int32_t side) override { share_.preparation(side); }
    void passesPlanned(double normalisation, double pixels) override {
        share_.passesPlanned(normalisation, pixels);
    }
    void pixelPassStarting() override { share_.pixelPassStarting(); }
    // Printing covers the first half of the build, so each row reports done both in percent and
    // halved for the whole job: done 0.4 gives 40 of 100 and 0.2 overall.
    void row() override {
        share_.row();
        const double done = share_.done();
        context_.report({kPrinting, static_cast<int64_t>(done * 100), 100, done / 2});
    }

  private:
    JobContext& context_;
    RunShare share_;
};

// The sheet of a source: of its image, or, for a printed sheet of an image
// that is not the black-and-white one "Imprimer" prints, of the run made
// again in black and white (keeping only the part the sheet needs).
SheetField sheetOf(const HoloImage& image, const ReconstructionRun& run,
                   const SheetSettings& settings, int64_t budgetBytes, JobContext& context) {
    const int32_t largest = largestSheetSide(budgetBytes);
    // The image's own sheet serves for the ideal image, or when the image already is the
    // black-and-white one; drawing then starts at half of the progress.
    if (!settings.printed || blackAndWhite(image)) {
        if (settings.printed) context.report({kDrawing, 0, 0, 0.5});
        return sheetOfImage(image, run.params.p, settings, largest, &context.stopFlag());
    }
    // The run is prepared again from a copy of its fields with noirBlanc set, leaving the source
    // run untouched.
    SynthesisFields fields = run.fields;
    fields.noirBlanc = true;
    PrintingProgress progress(context);
    const HologramRun printing = prepareHologram(fields, run.points, ColourRamp{}, progress);
    // A different side means the run's values no longer produce the image being shown.
    if (printing.params.C != image.side())
        throw Error("Les valeurs du calcul ne donnent plus l'hologramme affiché");
    return sheetOfRun(printing, settings, largest, progress, *makeEngine(0));
}

// bad_alloc gets its own message, other standard exceptions their what(), anything else a generic
// text.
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

// What a job makes: a reconstruction and its sheet's window, or a picture.
struct ReconstructionWorker::Output {
    std::shared_ptr<const Reconstruction> reconstruction;
    SheetField sheet;
    ReconstructionPicture picture;
    // The worker's generation when the job started; ended() compares it with the current one.
    uint64_t generation = 0;
};

ReconstructionWorker::ReconstructionWorker(Delivery delivery, Failure failure)
    : delivery_(std::move(delivery)), failure_(std::move(failure)) {
    connect(&job_, &Job::ended, this, [this](JobEnd end) { ended(end); });
}

ReconstructionWorker::~ReconstructionWorker() = default;

void ReconstructionWorker::setHologram(std::shared_ptr<const HoloImage> image,
                                       const ReconstructionRun& run, const SheetSettings& settings,
                                       uint64_t number) {
    // Any pending source is replaced and the pending depth dropped. The generation bump makes a
    // build already running be discarded when it ends; next() starts the new build at once if
    // idle, otherwise ended() will.
    source_ = Source{std::move(image), run, settings, number};
    depth_.reset();
    ++generation_;
    next();
}

void ReconstructionWorker::release() {
    source_.reset();
    depth_.reset();
    // Without a reconstruction, next() never starts a depth job, so requests wait for the next
    // setHologram().
    reconstruction_.reset();
    ++generation_;
}

void ReconstructionWorker::request(double depth) {
    depth_ = depth;
    next();
}

void ReconstructionWorker::next() {
    // A request made while a job runs stays in its slot until ended() calls next().
    if (job_.running()) return;
    auto output = std::make_shared<Output>();
    output->generation = generation_;
    if (source_) {
        const Source source = std::move(*source_);
        source_.reset();
        // The old reconstruction goes first: both might not fit in memory.
        reconstruction_.reset();
        // Set when the build starts, so a failure is reported for this hologram and depth jobs use
        // this run.
        number_ = source.number;
        run_ = source.run;
        task_ = Task::Build;
        // The budget is captured now, so setBudget() only affects builds started later.
        job_.start([source, output, budget = budgetBytes_](JobContext& context) {
            SheetField sheet = sheetOf(*source.image, source.run, source.settings, budget, context);
            context.checkStop();
            // Printed sheets have used 0 to 0.5 for printing and 0.5 for drawing, so propagation
            // starts at 0.75; otherwise it starts at 0.5.
            context.report({kPropagating, 0, 0, source.settings.printed ? 0.75 : 0.5});
            output->reconstruction = std::make_shared<const Reconstruction>(
                sheet, source.run.params.lambda, source.settings.directLight);
            // The samples are dropped once the reconstruction is built; only the sheet's window is
            // kept.
            sheet.amplitude = {};
            output->sheet = std::move(sheet);
        });
    } else if (depth_ && reconstruction_) {
        const double depth = *depth_;
        depth_.reset();
        task_ = Task::Depth;
        // The lambda holds its own shared reference, so a release() or new build during the job
        // does not free what it reads.
        job_.start([reconstruction = reconstruction_, depth, number = number_, run = run_,
                    window = sheet_, output](JobContext&) {
            SheetPicture shown = sheetPictureAt(*reconstruction, window, run, depth);
            ReconstructionPicture& picture = output->picture;
            picture.hologram = number;
            picture.depth = depth;
            picture.firstPixel = window.firstPixel;
            picture.pixels = window.pixels;
            picture.figures = shown.figures;
            picture.picture =
                greyPicture(intensityToDisplay(shown.intensity, kDisplayPercentile), window.pixels);
        });
    } else {
        return;
    }
    output_ = std::move(output);
}

void ReconstructionWorker::ended(JobEnd end) {
    const std::shared_ptr<Output> output = std::exchange(output_, nullptr);
    // A build started at generation 3 and ending after setHologram() made it 4 is dropped; next()
    // then starts the newer build.
    const bool current = output && output->generation == generation_;
    if (end == JobEnd::Completed) {
        if (task_ == Task::Build && current) {
            reconstruction_ = output->reconstruction;
            sheet_ = std::move(output->sheet);
        }
        // Pictures are delivered whatever the generation; each carries its hologram's number.
        if (task_ == Task::Depth) delivery_(output->picture);
    } else if (end == JobEnd::Failed) {
        failure_(number_, messageOf(job_.failure()));
    }
    // Called after every end, stopped ones included, so a pending source or depth is never left
    // waiting.
    next();
}

} // namespace frangeur
