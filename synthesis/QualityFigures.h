#pragma once
// How well a reconstructed picture shows its points: two figures measured on
// the intensity the picture shows, around the places where the points at its
// depth focus.
//
// - Efficiency: the share of the light falling on the sheet that arrives
//   within the spot of each point, in per cent. A point's spot is the disc
//   out to the second dark ring of the diffraction pattern of its zone,
//   radius 2.23 λ z / D for a zone of diameter D: it holds 91 % of what a
//   perfect zone of that size would focus there.
// - Contrast: the mean of the brightest pixel of each spot over the mean
//   intensity of the picture outside every spot, in decibels.

#include <cstdint>
#include <string>
#include <vector>

namespace frangeur {

struct QualitySpot {
    double x = 0, y = 0; // centre, in pixels of the picture (pixel centres at .5)
    double radius = 0;   // in pixels
};

struct QualityFigures {
    double efficiencyPercent = 0;
    double contrastDb = 0; // infinite when the picture is dark outside the spots
    int spots = 0;         // the spots measured (0: no figures)
};

// The radius of the spot of a zone whose radius is `zoneRadius` pixels of
// `pitch` metres, seen at `z` metres with light of `lambda` metres; at least
// one pixel.
double spotRadius(double zoneRadius, double z, double lambda, double pitch);

// The figures of a side x side picture of intensities in units of the light
// falling on one of its pixels.
QualityFigures qualityFigures(const std::vector<float>& intensity, int32_t side,
                              const std::vector<QualitySpot>& spots);

// "Efficacité : 8,7 % · Contraste : 23,4 dB (2 points à cette distance)",
// numbers with `separator`.
std::string figuresText(const QualityFigures& figures, char separator);

} // namespace frangeur
