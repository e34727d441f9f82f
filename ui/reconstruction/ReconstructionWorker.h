#pragma once
// The reconstruction preview computed by jobs, away from the window's
// thread: one job builds the reconstruction of a hologram's sheet (the ideal
// image, or the sheet as the printer makes it, computing the black-and-white
// image "Imprimer" prints first when the hologram is not one), then each
// depth asked for is turned into a screen picture and its quality figures by
// a job of its own, one at a time, while the window keeps handling its
// events.
//
// Requests are not queued: a depth asked for while another is computed
// replaces any that has not started, so that the picture follows a slider
// instead of lagging behind it. A new hologram drops the reconstruction of
// the one before (both might not fit in memory) and any depth not started.
// Results and errors reach the window on its own thread; a failure for want
// of memory is told too (a job's end needs no memory to be told).

#include "synthesis/HoloImage.h"
#include "synthesis/PrintedSheet.h"
#include "synthesis/QualityFigures.h"
#include "synthesis/ReconstructionDepths.h"
#include "synthesis/SheetOfRun.h"
#include "ui/platform/Job.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace frangeur {

class Reconstruction;

// Percentile brought to white on the screen: a focused point shows white and
// the weaker light around it stays visible.
inline constexpr double kDisplayPercentile = 0.999;

// Stages of building a sheet's reconstruction, as the job tells them.
enum BuildStage : int { kPrinting = 1, kDrawing = 2, kPropagating = 3 };

struct ReconstructionPicture {
    uint64_t hologram = 0;              // the number given with the hologram it shows
    double depth = 0;                   // metres
    QImage picture;                     // pixels x pixels, 8-bit grey, automatic contrast
    int32_t firstPixel = 0, pixels = 0; // the window of the sheet it shows
    QualityFigures figures;             // measured on what it shows
};

class ReconstructionWorker : public QObject {
    Q_OBJECT
  public:
    using Delivery = std::function<void(const ReconstructionPicture&)>;
    // With the number of the hologram whose computation failed.
    using Failure = std::function<void(uint64_t hologram, const std::string& message)>;

    // Both are called on the window's thread, while the worker lives.
    ReconstructionWorker(Delivery delivery, Failure failure);
    // Asks the job in progress to stop; it ends on its own.
    ~ReconstructionWorker() override;

    // The hologram the following depths are computed for (shared, never
    // copied), the run that made it, how its sheet is taken, and a number
    // for its pictures. Drops the hologram before and any depth not started.
    void setHologram(std::shared_ptr<const HoloImage> image, const ReconstructionRun& run,
                     const SheetSettings& settings, uint64_t number);

    // Frees the hologram and its reconstruction; depths are then ignored
    // until the next setHologram().
    void release();

    // The picture at this depth, in place of any depth not started.
    void request(double depth);

    // The most memory a sheet's reconstruction may take (kSheetBudgetBytes
    // unless set): a larger sheet is simulated over a window around its
    // centre. Holds from the next setHologram().
    void setBudget(int64_t bytes) { budgetBytes_ = bytes; }

    // The job computing now, for those who show that it does: its progress
    // is that of building a reconstruction (stages BuildStage), a picture
    // at a depth telling none.
    const Job& job() const { return job_; }

  private:
    struct Source {
        std::shared_ptr<const HoloImage> image;
        ReconstructionRun run;
        SheetSettings settings;
        uint64_t number = 0;
    };
    struct Output;
    enum class Task { Build, Depth };

    // Starts the next job, if none runs and there is one to start.
    void next();
    void ended(JobEnd end);

    Delivery delivery_;
    Failure failure_;
    std::optional<Source> source_;
    std::optional<double> depth_;
    std::shared_ptr<const Reconstruction> reconstruction_;
    SheetField sheet_; // its window (no samples kept)
    ReconstructionRun run_;
    uint64_t number_ = 0;     // the hologram of reconstruction_, or being built
    uint64_t generation_ = 0; // a build of an older generation is dropped
    Task task_ = Task::Build;
    int64_t budgetBytes_ = kSheetBudgetBytes;
    std::shared_ptr<Output> output_;
    Job job_;
};

} // namespace frangeur
