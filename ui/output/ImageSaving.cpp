/*
 * Runs saveImage on a thread of its own while a local event loop keeps an application-modal
 * progress window live. A timer polls every 20 ms, passes the row count to the bar and turns a
 * cancel into the stop flag. The thread shares stop, done and rows as atomics, and it sets stopped
 * or failure, which are read only after join.
 */
#include "ui/output/ImageSaving.h"

#include "synthesis/RunObserver.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace frangeur {

bool saveImageWithProgress(QWidget* parent, const std::filesystem::path& name,
                           const HoloImage& image, int32_t dotsPerInch, const PdfOptions& pdf) {
    std::atomic<bool> stop{false}, done{false};
    std::atomic<int32_t> rows{0};
    std::exception_ptr failure;
    bool stopped = false;
    std::thread writer([&] {
        try {
            saveImage(name, image, dotsPerInch, &stop, pdf, &rows);
        } catch (const RunStopped&) {
            stopped = true;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });

    QProgressDialog progress(kSavingCaption, QStringLiteral("Annuler"), 0, image.side(), parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500); // small images come and go unseen
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    QObject::connect(&progress, &QProgressDialog::canceled, [&] { stop = true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.wasCanceled()) stop = true;
        progress.setValue(rows.load());
        // The bar is set before the loop quits, so the last row count shows.
        if (done) loop.quit();
    });
    poll.start(20);
    // A quit of the application also ends this loop, with the writing still
    // going: it is stopped then.
    if (!done) loop.exec();
    if (!done) stop = true;
    // The thread refers to this function's locals, so it must end before they go and before
    // failure and stopped are read.
    writer.join();
    if (failure) std::rethrow_exception(failure);
    return !stopped;
}

} // namespace frangeur
