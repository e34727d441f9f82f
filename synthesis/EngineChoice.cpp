#include "synthesis/EngineChoice.h"

#include "synthesis/FastEngine.h"

namespace frangeur {

std::unique_ptr<SynthesisEngine> makeEngine(int threads) {
    return std::make_unique<FastEngine>(threads > 0 ? static_cast<unsigned>(threads) : 0u);
}

} // namespace frangeur
