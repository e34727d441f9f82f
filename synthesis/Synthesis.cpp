#include "Synthesis.h"

#include "Errors.h"
#include "RunParameters.h"
#include "ZoneTable.h"

#include <new>
#include <string>

namespace frangeur {

void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, int32_t& coteHolo, HoloImage& image,
                        RunObserver& observer, SynthesisEngine& engine) {
    observer.runStarting();
    RunParameters params = lireParametres(fields, coteHolo);
    observer.preparation(params.C);
    InitCouleurs(ramp, fields.noirBlanc, fields.couleur1, fields.couleur2);
    ZoneTable table = construireTableZones(params, points);

    PixelSettings s;
    s.C = params.C;
    s.limit = params.limit;
    s.phi0 = params.phi0;
    s.threshold = params.threshold;
    s.ramp = ramp;
    try {
        s.N = normalisationRuns(params.limit, table.size(), ramp.NoirBlanc)
                  ? engine.normalisation(table, params.C, observer)
                  : static_cast<double>(table.size());
        s.f = levelFactor(s.N);
        observer.pixelPassStarting();
        if (image.side() != params.C || params.C <= 0) image.reset(params.C);
        engine.pixelPass(table, s, image, observer);
    } catch (const std::bad_alloc&) {
        throw ResourceError("Mémoire insuffisante pour un hologramme de " +
                            std::to_string(params.C) + " pixels de côté");
    }
}

HoloImage hologramOf(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                     SynthesisEngine& engine) {
    HoloImage image;
    ColourRamp ramp;
    int32_t coteHolo = 0;
    RunObserver quiet;
    CalculerHologramme(fields, points, ramp, coteHolo, image, quiet, engine);
    return image;
}

} // namespace frangeur
