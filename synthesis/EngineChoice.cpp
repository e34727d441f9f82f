/*
 * Picks the certified engine; a non-positive thread count is passed as 0, meaning every core.
 */
#include "synthesis/EngineChoice.h"

#include "synthesis/CertifiedEngine.h"

namespace frangeur {

std::unique_ptr<SynthesisEngine> makeEngine(int threads) {
    return std::make_unique<CertifiedEngine>(threads > 0 ? static_cast<unsigned>(threads) : 0u);
}

} // namespace frangeur
