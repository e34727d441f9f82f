#pragma once
// A model file read away from the window's thread: a large mesh takes
// seconds, and the window stays live meanwhile, with the reading's progress.
//
// A reading can be abandoned at any time, and the window goes on at once:
// the thread stops at the reader's next progress report (the mesh library
// reports seldom on some formats) and whatever it read then is dropped. So
// nothing ever waits for the thread, not even the end of the program.

#include "models/ModelData.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace frangeur {

class ModelReading {
  public:
    using Done = std::function<void(std::shared_ptr<const Model> model)>;
    using Failed = std::function<void(const QString& message)>;

    // Starts reading the file. Unless the reading is abandoned first, one of
    // the two is called later on `receiver`'s thread, while it lives: `done`
    // with the model, or `failed` with the French message that names the file.
    ModelReading(QObject& receiver, const QString& file, Done done, Failed failed);
    // Abandons the reading.
    ~ModelReading();

    ModelReading(const ModelReading&) = delete;
    ModelReading& operator=(const ModelReading&) = delete;

    // How far the reading has gone, 0 to 1.
    double progress() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace frangeur
