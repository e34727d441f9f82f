/*
 * Runs a model file's reading as a job and turns the job's end into this object's signals. The
 * constructor connects the job's progress and end signals, then starts the work. The work stores
 * the model in a Result that both sides share, and the end handler reads it from there only when
 * the job completed. A stopped job emits nothing. A failed one is rethrown so its message can be
 * built, and a memory shortage gets its own wording naming the file.
 */
#include "ui/importing/ModelReading.h"

#include "models/ModelFile.h"
#include "ui/platform/ErrorReporter.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace frangeur {

// The job's work captures its own shared pointer to this, so the place it writes the model to does
// not depend on the ModelReading itself.
struct ModelReading::Result {
    std::shared_ptr<const Model> model;
};

ModelReading::ModelReading(const QString& file, QObject* parent)
    : QObject(parent), result_(std::make_shared<Result>()) {
    const std::filesystem::path path(file.toStdU16String());
    connect(&job_, &Job::progressed, this,
            [this](const JobProgress& progress) { emit progressed(progress.fraction); });
    // The path is captured by value because the failure message is built from its file name long
    // after the constructor has returned.
    connect(&job_, &Job::ended, this, [this, path](JobEnd end) {
        if (end == JobEnd::Completed) {
            emit read(result_->model);
            return;
        }
        if (end == JobEnd::Stopped) return;
        QString message;
        try {
            // The job keeps the work's exception; rethrowing it lets the catch clauses below
            // choose the message by its type.
            std::rethrow_exception(job_.failure());
        } catch (const std::bad_alloc&) {
            message = QString::fromUtf8(
                fileError(path.filename().string(), "est trop grand pour la mémoire disponible")
                    .what());
        } catch (...) {
            message = ErrorReporter::currentExceptionMessage();
        }
        emit failed(message);
    });
    job_.start([path, result = result_](JobContext& context) {
        // The reader asks every millisecond or so, for its stops; the window
        // hears of each thousandth.
        double told = -1;
        try {
            result->model = std::make_shared<const Model>(readModelFile(path, [&](double fraction) {
                // Throttles the reports. told starts at -1, so the first call (fraction 0) always
                // reports. After reporting 0.2, a call with 0.2009 is skipped and one with 0.201
                // reports. The second test makes sure 1 is reported even when it comes less than a
                // thousandth after the last report.
                if (fraction >= told + 0.001 || (fraction == 1 && told < 1)) {
                    context.report({0, 0, 0, fraction});
                    told = fraction;
                }
                // A false answer makes the reader give up by throwing ImportCancelled, which is
                // caught below.
                return !context.stopRequested();
            }));
        } catch (const ImportCancelled&) {
            // The reader's cancellation leaves the work as RunStopped rather than as
            // ImportCancelled.
            throw RunStopped();
        }
    });
}

ModelReading::~ModelReading() = default;

void ModelReading::stop() {
    job_.requestStop();
}

double ModelReading::progress() const {
    // Clamped at 0, so a negative fraction from the job reads as no progress.
    return std::max(job_.progress().fraction, 0.0);
}

} // namespace frangeur
