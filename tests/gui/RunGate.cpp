/*
 * Puts a wrapper engine in place of the calculation's engine. The wrapper passes every call to the
 * engine made by makeEngine(0). On entering the pixel pass, it first marks the shared state as
 * held and waits until the gate opens or a stop is requested. The test thread polls that flag in
 * waitUntilHeld and sets open through open(). Both sides use the mutex and condition variable in
 * Shared, which shared pointers keep alive on both sides.
 */
#include "tests/gui/RunGate.h"

#include "synthesis/EngineChoice.h"
#include "ui/calculation/CalculationCommand.h"

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace frangeur {

struct RunGate::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool open = false;
};

namespace {

// The program's engine, whose pixel pass first waits at the gate (or for a
// stop request).
class GatedEngine : public SynthesisEngine {
  public:
    explicit GatedEngine(std::shared_ptr<RunGate::Shared> gate)
        : gate_(std::move(gate)), engine_(makeEngine(0)) {}

    PassWork passWork(const ZoneTable& table, int32_t C, bool limit,
                      bool normalises) const override {
        return engine_->passWork(table, C, limit, normalises);
    }
    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override {
        return engine_->normalisation(table, C, observer);
    }
    void pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                   RunObserver& observer) override {
        {
            // held is set and announced under the lock, so that waitUntilHeld sees it. It is
            // cleared before leaving, so it is true only while a run waits.
            std::unique_lock lock(gate_->mutex);
            gate_->held = true;
            gate_->changed.notify_all();
            // Each wait lasts at most 5 ms, so a stop request, which does not notify this
            // variable, is still seen promptly.
            while (!gate_->open && !observer.stopRequested())
                gate_->changed.wait_for(lock, std::chrono::milliseconds(5));
            gate_->held = false;
        }
        // checkStop is called before the pixel pass, so that the observer acts on a stop that
        // ended the wait.
        observer.checkStop();
        engine_->pixelRows(table, s, sink, observer);
    }

  private:
    std::shared_ptr<RunGate::Shared> gate_;
    std::unique_ptr<SynthesisEngine> engine_;
};

} // namespace

RunGate::RunGate(CalculationCommand& calculation) : shared_(std::make_shared<Shared>()) {
    calculation.useEngine(std::make_shared<GatedEngine>(shared_));
}

RunGate::~RunGate() {
    // Opening in the destructor releases any run still waiting, so its thread is not left blocked
    // after the test.
    open();
}

bool RunGate::waitUntilHeld(int timeoutMs) {
    const bool held = QTest::qWaitFor(
        [this] {
            const std::lock_guard lock(shared_->mutex);
            return shared_->held;
        },
        timeoutMs);
    // What the run told before it reached the gate.
    QCoreApplication::processEvents();
    return held;
}

void RunGate::open() {
    const std::lock_guard lock(shared_->mutex);
    // open is never reset, so every later run passes straight through.
    shared_->open = true;
    shared_->changed.notify_all();
}

} // namespace frangeur
