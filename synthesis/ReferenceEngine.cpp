/*
 * Computes the hologram directly, pixel by pixel and zone by zone, summing in long double and
 * rounding each partial sum to double. normalisation returns the largest sum, over all pixels, of
 * the weights 1 − D/Rayon2 of the zones covering a pixel. rowsBetween sums, for each pixel, the
 * cosine of D × CoefPhase + phi0 over the zones, weighted the same way and limited to covering
 * zones when s.limit is set, and hands each finished row to the sink. Each row calls
 * observer.row() before its work, and each pixel checks for a stop.
 */
#include "synthesis/SynthesisEngine.h"

#include <algorithm>
#include <vector>

namespace frangeur {

namespace {

// In 64 bits, which hold every squared distance of a zone table (the table
// refuses centres farther); the same values as in 32 bits wherever those hold them.
inline int64_t squaredDistance(const THoloProp& zone, int32_t x, int32_t y) {
    int64_t dx = int64_t{zone.CentreX} - x;
    int64_t dy = int64_t{zone.CentreY} - y;
    return dx * dx + dy * dy;
}

} // namespace

double ReferenceEngine::normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) {
    double M = 0;
    for (int32_t y = 0; y < C; ++y) {
        observer.row();
        for (int32_t x = 0; x < C; ++x) {
            observer.checkStop();
            double w = 0;
            for (const THoloProp& zone : table) {
                int64_t D = squaredDistance(zone, x, y);
                // The weight falls linearly from 1 at the centre to 0 at the edge: D = Rayon2 / 4
                // gives 0.75.
                if (D < zone.Rayon2) {
                    long double q =
                        static_cast<long double>(D) / static_cast<long double>(zone.Rayon2);
                    w = static_cast<double>((static_cast<long double>(w) + 1.0L) - q);
                }
            }
            if (w > M) M = w;
        }
    }
    return M;
}

void ReferenceEngine::pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                                RunObserver& observer) {
    rowsBetween(table, s, 0, s.C, sink, observer);
}

void ReferenceEngine::rowsBetween(const ZoneTable& table, const PixelSettings& s, int32_t y0,
                                  int32_t y1, RowSink& sink, RunObserver& observer) {
    const long double phi0 = s.phi0;
    std::vector<uint32_t> buffer;
    // The bounds are clamped to [0, C), so rows outside the image are never computed.
    for (int32_t y = std::max(y0, 0); y < std::min(y1, s.C); ++y) {
        observer.row();
        uint32_t* row = sink.room(y, 1);
        // When the sink offers no memory of its own, one buffer of C colours is reused for every
        // row.
        if (!row) {
            buffer.resize(static_cast<size_t>(s.C));
            row = buffer.data();
        }
        for (int32_t x = 0; x < s.C; ++x) {
            observer.checkStop();
            double sigma = 0;
            for (const THoloProp& zone : table) {
                int64_t D = squaredDistance(zone, x, y);
                long double term;
                // Without the limit, every zone contributes to every pixel, unweighted.
                if (!s.limit) {
                    long double phase =
                        static_cast<long double>(D) * static_cast<long double>(zone.CoefPhase);
                    term = cosine_(phase + phi0);
                } else if (D < zone.Rayon2) {
                    long double phase =
                        static_cast<long double>(D) * static_cast<long double>(zone.CoefPhase);
                    long double q =
                        static_cast<long double>(D) / static_cast<long double>(zone.Rayon2);
                    long double weight = 1.0L - q;
                    term = cosine_(phase + phi0) * weight;
                } else {
                    continue;
                }
                sigma = static_cast<double>(static_cast<long double>(sigma) + term);
            }
            row[x] = pixelColour(sigma, s);
        }
        // The row is handed on only once all its pixels are done, in increasing y.
        sink.rows(y, 1, row);
    }
}

} // namespace frangeur
