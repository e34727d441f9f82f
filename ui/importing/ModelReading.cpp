#include "ui/importing/ModelReading.h"

#include "models/ModelFile.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <new>
#include <thread>

namespace frangeur {

struct ModelReading::Shared {
    std::atomic<bool> abandoned{false};
    std::atomic<double> progress{0};
    // Held while a result is posted, and while the reading is abandoned, so
    // that nothing is posted to a receiver once it no longer waits for it.
    std::mutex mutex;
    QObject* receiver = nullptr;
    Done done;
    Failed failed;
};

ModelReading::ModelReading(QObject& receiver, const QString& file, Done done, Failed failed)
    : shared_(std::make_shared<Shared>()) {
    shared_->receiver = &receiver;
    shared_->done = std::move(done);
    shared_->failed = std::move(failed);
    const std::filesystem::path path(file.toStdU16String());
    std::thread([shared = shared_, path] {
        std::shared_ptr<const Model> model;
        QString message;
        try {
            model = std::make_shared<const Model>(readModelFile(path, [&shared](double fraction) {
                shared->progress = fraction;
                return !shared->abandoned;
            }));
        } catch (const ImportCancelled&) {
            return;
        } catch (const std::bad_alloc&) {
            message = QString::fromUtf8(
                fileError(path.filename().string(), "est trop grand pour la mémoire disponible")
                    .what());
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
        shared->progress = 1;
        const std::lock_guard lock(shared->mutex);
        if (!shared->receiver) return;
        QMetaObject::invokeMethod(
            shared->receiver,
            [shared, model, message] {
                // Abandoned after the result was posted.
                if (shared->abandoned) return;
                if (model)
                    shared->done(model);
                else
                    shared->failed(message);
            },
            Qt::QueuedConnection);
    }).detach();
}

ModelReading::~ModelReading() {
    shared_->abandoned = true;
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
}

double ModelReading::progress() const {
    return shared_->progress;
}

} // namespace frangeur
