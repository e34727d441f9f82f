#pragma once
// A model file read by a job: a large mesh takes seconds, and the window
// stays live meanwhile, with the reading's progress.
//
// A reading can be abandoned at any time (by destroying it), and the window
// goes on at once: the job's stop reaches the reader, which asks for it
// every millisecond or so whatever it is doing, and whatever it read then
// is dropped, without the window waiting for it.

#include "models/ModelData.h"
#include "ui/platform/Job.h"

#include <QObject>
#include <QString>

#include <memory>

namespace frangeur {

class ModelReading : public QObject {
    Q_OBJECT
  public:
    // Starts reading the file; one of read() and failed() tells its end,
    // unless the reading is abandoned first.
    explicit ModelReading(const QString& file, QObject* parent = nullptr);
    ~ModelReading() override;

    // How far the reading has gone, 0 to 1.
    double progress() const;
    // Asks the reader to stop now, without waiting for it: neither read()
    // nor failed() is told then.
    void stop();

  signals:
    void progressed(double fraction);
    void read(std::shared_ptr<const frangeur::Model> model);
    // With the French message that names the file.
    void failed(const QString& message);

  private:
    struct Result;
    std::shared_ptr<Result> result_;
    Job job_;
};

} // namespace frangeur
