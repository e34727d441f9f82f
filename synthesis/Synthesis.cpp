#include "synthesis/Synthesis.h"

#include "numbers/Errors.h"
#include "synthesis/RunParameters.h"
#include "synthesis/ZoneTable.h"

#include <new>
#include <string>

namespace frangeur {

void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, int32_t& coteHolo, HoloImage& image,
                        RunObserver& observer, SynthesisEngine& engine) {
    observer.runStarting();
    observer.checkStop();
    RunParameters params = lireParametres(fields, coteHolo);
    observer.preparation(params.C);
    observer.checkStop();
    // The ramp of the run: the program's changes only with the image, so that
    // a run that fails or stops never leaves an image with a ramp (or a
    // black-and-white flag) that is not its own.
    ColourRamp runRamp = ramp;
    InitCouleurs(runRamp, fields.noirBlanc, fields.couleur1, fields.couleur2);
    ZoneTable table = construireTableZones(params, points);

    PixelSettings s;
    s.C = params.C;
    s.limit = params.limit;
    s.phi0 = params.phi0;
    s.threshold = params.threshold;
    s.ramp = runRamp;
    try {
        // The run's own image, made before any long work so that a lack of
        // memory shows at once; the caller's image is replaced only at the
        // end. The pixel pass writes it whole: it is not filled before.
        HoloImage result = HoloImage::unfilled(params.C);
        s.N = normalisationRuns(params.limit, table.size(), runRamp.NoirBlanc)
                  ? engine.normalisation(table, params.C, observer)
                  : static_cast<double>(table.size());
        s.f = levelFactor(s.N);
        observer.checkStop();
        observer.pixelPassStarting();
        observer.checkStop();
        engine.pixelPass(table, s, result, observer);
        observer.checkStop();
        image = std::move(result);
        ramp = runRamp;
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
