#include "synthesis/Synthesis.h"

#include "numbers/Errors.h"

#include <new>
#include <string>

namespace frangeur {

ResourceError memoryShortFor(int32_t side) {
    return ResourceError("Mémoire insuffisante pour un hologramme de " + std::to_string(side) +
                         " pixels de côté");
}

bool HologramRun::normalises() const {
    return normalisationRuns(params.limit, table.size(), ramp.NoirBlanc);
}

PixelSettings HologramRun::settings(double N) const {
    PixelSettings s;
    s.C = params.C;
    s.limit = params.limit;
    s.phi0 = params.phi0;
    s.threshold = params.threshold;
    s.ramp = ramp;
    s.N = N;
    s.f = levelFactor(N);
    return s;
}

HologramRun prepareHologram(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                            const ColourRamp& ramp, RunObserver& observer) {
    observer.runStarting();
    observer.checkStop();
    HologramRun run;
    run.params = lireParametres(fields);
    observer.preparation(run.params.C);
    observer.checkStop();
    // The ramp of the run: the program's changes only with the image, so that
    // a run that fails or stops never leaves an image with a ramp (or a
    // black-and-white flag) that is not its own.
    run.ramp = ramp;
    InitCouleurs(run.ramp, fields.noirBlanc, fields.couleur1, fields.couleur2);
    run.table = construireTableZones(run.params, points);
    return run;
}

void computeHologram(const HologramRun& run, RowSink& sink, RunObserver& observer,
                     SynthesisEngine& engine) {
    try {
        const PassWork work =
            engine.passWork(run.table, run.params.C, run.params.limit, run.normalises());
        observer.passesPlanned(work.normalisation, work.pixels);
        observer.checkStop();
        const double N = run.normalises() ? engine.normalisation(run.table, run.params.C, observer)
                                          : static_cast<double>(run.table.size());
        const PixelSettings s = run.settings(N);
        observer.checkStop();
        observer.pixelPassStarting();
        observer.checkStop();
        engine.pixelRows(run.table, s, sink, observer);
        observer.checkStop();
    } catch (const std::bad_alloc&) {
        throw memoryShortFor(run.params.C);
    }
}

void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, HoloImage& image, RunObserver& observer,
                        SynthesisEngine& engine) {
    const HologramRun run = prepareHologram(fields, points, ramp, observer);
    HoloImage result;
    try {
        // The run's own image, made before any long work so that a lack of
        // memory shows at once; the caller's image is replaced only at the
        // end. The pixel pass writes it whole: it is not filled before.
        result = HoloImage::unfilled(run.params.C);
    } catch (const std::bad_alloc&) {
        throw memoryShortFor(run.params.C);
    }
    ImageRows rows(result);
    computeHologram(run, rows, observer, engine);
    image = std::move(result);
    ramp = run.ramp;
}

HoloImage hologramOf(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                     SynthesisEngine& engine) {
    HoloImage image;
    ColourRamp ramp;
    RunObserver quiet;
    CalculerHologramme(fields, points, ramp, image, quiet, engine);
    return image;
}

} // namespace frangeur
