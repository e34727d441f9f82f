#pragma once
// Holds the synthesis runs of a programme at the start of their pixel pass
// until the test lets them go on, so that a test can act while a run is in
// progress whatever the speed of the machine: the run computes on a thread of
// its own, and would otherwise often be over before the test looks.

#include <memory>

namespace frangeur {

class CalculationCommand;

class RunGate {
  public:
    // The programme's runs go through the gate from now on (the real engine
    // behind it).
    explicit RunGate(CalculationCommand& calculation);
    // Opens the gate for good.
    ~RunGate();

    // Handles the window's events until a run waits at the gate; false after
    // `timeoutMs` without one.
    bool waitUntilHeld(int timeoutMs = 30000);
    // Lets the run that waits go on, and every later run pass.
    void open();

    // The gate's state, shared with the engine on the run's thread.
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

} // namespace frangeur
