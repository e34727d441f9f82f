#include "EngineChoice.h"

namespace frangeur {

std::unique_ptr<SynthesisEngine> makeEngine(int threads) {
    (void)threads;
    return std::make_unique<ReferenceEngine>();
}

} // namespace frangeur
