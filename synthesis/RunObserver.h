#pragma once
// What a run shows while it works. Every call comes on the thread that
// started the run, in this order: runStarting, preparation, one row() per
// row of the normalisation pass if it runs, pixelPassStarting, one row() per
// row of the pixel pass.

#include <cstdint>

namespace frangeur {

class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // Before any field is read: the start time of the run.
    virtual void runStarting() {}
    // The parameters are read: "Préparation", progress up to the side C.
    virtual void preparation(int32_t side) { (void)side; }
    // Start of a row of either pass: a progress step, pending events.
    virtual void row() {}
    // The level factor is known: hide the hologram, "Calcul", progress 0.
    virtual void pixelPassStarting() {}
};

} // namespace frangeur
