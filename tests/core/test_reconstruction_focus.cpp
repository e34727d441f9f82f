// The reconstruction of a rendered hologram focuses every point at its zone
// centre at its own depth, and less sharply before and behind it.

#include "synthesis/Reconstruction.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace frangeur;

namespace {

// Depths 0, 100 and 200 grid units and three different grid positions, so each point has its own
// zone centre and its own focal distance.
const std::vector<THoloObj> kPoints = {{60, 60, 0}, {140, 80, 100}, {90, 150, 200}};

// One way of drawing the sheet: black and white or 256 levels, a limited zone or not, and the
// epsilon text copied into the fields.
struct Rendering {
    const char* name;
    bool noirBlanc;
    bool limiter;
    const char* epsilon; // Nb lambdas
};

// Brightest value within one pixel of (x, y).
float peakNear(const std::vector<float>& intensity, int side, int x, int y) {
    // Reads the 3 by 3 block around (x, y) with no bounds check, so x and y must lie at least one
    // pixel inside the side.
    float best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, intensity[static_cast<size_t>(y + dy) * side + (x + dx)]);
    return best;
}

TEST(ReconstructionFocus, EveryPointFocusesAtItsZoneCentreAtItsDepth) {
    const Rendering renderings[] = {
        {"noir et blanc, sans limite", true, false, "6"},
        {"256 niveaux, sans limite", false, false, "6"},
        {"noir et blanc, 40 lambdas", true, true, "40"},
    };
    for (const Rendering& r : renderings) {
        SCOPED_TRACE(r.name);
        SynthesisFields fields = SynthesisFields::defaults('.');
        // A side of 256 makes the reconstruction's side 256 too, which the index arithmetic below
        // relies on.
        fields.coteHolo = "256";
        fields.noirBlanc = r.noirBlanc;
        fields.limiter = r.limiter;
        fields.epsilon = r.epsilon;
        ReferenceEngine engine;
        const HoloImage image = hologramOf(fields, kPoints, engine);
        if (r.noirBlanc) { // the sheet really is black and white
            ASSERT_TRUE(std::all_of(image.pixels().begin(), image.pixels().end(),
                                    [](uint32_t c) { return c == kWhite || c == kBlack; }));
        }

        // The parameters and zones come from the same fields as the hologram, so the expected
        // centres are the ones it was drawn with.
        RunParameters params = lireParametres(fields);
        ZoneTable zones = construireTableZones(params, kPoints);
        Reconstruction reconstruction(image, params.p, params.lambda, 2);
        ASSERT_EQ(reconstruction.side(), 256);

        for (size_t j = 0; j < kPoints.size(); ++j) {
            SCOPED_TRACE(j);
            // Distance of the point from the sheet: Z grid steps of dz added to P, the distance of
            // a point at Z 0.
            const double z = kPoints[j].Z * params.dz + params.P;
            const int cx = zones[j].CentreX, cy = zones[j].CentreY;
            std::vector<float> atDepth = reconstruction.intensityAt(z);
            // The brightest spot of the whole picture is this point's focus.
            const size_t brightest = static_cast<size_t>(
                std::max_element(atDepth.begin(), atDepth.end()) - atDepth.begin());
            // The index is row-major: column is brightest % 256 and row is brightest / 256, each
            // allowed one pixel off the zone centre.
            EXPECT_LE(std::abs(static_cast<int>(brightest % 256) - cx), 1);
            EXPECT_LE(std::abs(static_cast<int>(brightest / 256) - cy), 1);

            const float focused = peakNear(atDepth, 256, cx, cy);
            // At 15 % nearer and 15 % farther, the same spot must be at least 20 times dimmer than
            // at focus.
            const float nearer = peakNear(reconstruction.intensityAt(0.85 * z), 256, cx, cy);
            const float farther = peakNear(reconstruction.intensityAt(1.15 * z), 256, cx, cy);
            EXPECT_GT(focused, 20 * nearer);
            EXPECT_GT(focused, 20 * farther);
        }
    }
}

} // namespace
