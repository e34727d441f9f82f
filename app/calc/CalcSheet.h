#pragma once
// What frangeur-calc tells of the sheet instead of writing a file: the
// geometry report (--geometrie) and the quality figures of the reconstructed
// sheet at given distances (--qualite), as the reconstruction window shows
// them.

#include "app/calc/CalcOptions.h"
#include "scene/HoloObj.h"
#include "synthesis/RunObserver.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"

#include <atomic>
#include <iosfwd>
#include <vector>

namespace frangeur::calc {

// The geometry report of the run these fields and points make, one line
// each. Throws the run's conversion errors.
void writeGeometry(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                   std::ostream& out);

// The run computed (in black and white for the printed sheet), its sheet
// reconstructed, and one line of figures per distance of options.quality,
// "à 1,25 m : Efficacité : …"; then the window's note when the sheet is
// simulated over its centre. Throws RunStopped, the run's errors, and
// ResourceError when memory runs short.
void writeQuality(const CalcOptions& options, const SynthesisFields& fields,
                  const std::vector<THoloObj>& points, RunObserver& observer,
                  SynthesisEngine& engine, std::ostream& out);

// The calibration test sheet at the options' resolution, written to the
// output (mire.pdf unless named), dated today. Throws Error for a resolution
// the sheet is not made at, the writers' errors and RunStopped.
void writeTestSheet(const CalcOptions& options, const std::atomic<bool>& stop);

} // namespace frangeur::calc
