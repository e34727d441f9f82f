#pragma once
// The engine the program and the renderer compute with.

#include "synthesis/SynthesisEngine.h"

#include <memory>

namespace frangeur {

// threads: 0 for every core.
std::unique_ptr<SynthesisEngine> makeEngine(int threads = 0);

} // namespace frangeur
