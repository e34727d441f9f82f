/*
 * Derives a hologram's geometry report from its run parameters and points, then renders it as
 * French text lines. hologramGeometry builds the zone table once, groups the points by their exact
 * depth in a map, and folds each zone's reach and viewing angle into the record for its depth.
 * geometryLines then formats those records after the pitch and object size lines.
 */
#include "synthesis/HologramGeometry.h"

#include "numbers/NumberText.h"
#include "synthesis/ZoneTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace frangeur {

namespace {

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

} // namespace

int HologramGeometry::aliasingZones() const {
    int n = 0;
    for (const GeometryDepth& d : depths)
        n += d.aliasing;
    return n;
}

double zoneReach(const RunParameters& params, int32_t centreX, int32_t centreY, int64_t rayon2) {
    // For C = 100 and a centre at (30, 80), dx = 70 and dy = 80, so the farthest corner is about
    // 106.3 pixels away. With the limit on and Rayon2 = 2500 the reach is 50, and a negative
    // Rayon2 counts as 0.
    const double C = params.C;
    const double dx = std::max<double>(centreX, C - centreX);
    const double dy = std::max<double>(centreY, C - centreY);
    const double corner = std::hypot(dx, dy);
    if (!params.limit) return corner;
    return std::min(std::sqrt(static_cast<double>(std::max<int64_t>(rayon2, 0))), corner);
}

HologramGeometry hologramGeometry(const RunParameters& params,
                                  const std::vector<THoloObj>& points) {
    HologramGeometry g;
    g.pitch = params.p;
    // Clamping the ratio to 1 gives 90 degrees, rather than a NaN, when the pitch is finer than
    // half the wavelength.
    const double ratio = params.lambda / (2 * params.p);
    g.largestAngle = degrees(std::asin(std::min(ratio, 1.0)));
    // A margin m wider than half the side gives 0.
    g.objectSize = std::max(0.0, (static_cast<double>(params.C) - 2.0 * params.m) * params.p);

    // Entry i of the table is read as the zone of point i.
    const ZoneTable table = construireTableZones(params, points);
    std::map<double, GeometryDepth> byDepth;
    for (size_t i = 0; i < points.size(); ++i) {
        // The depth is formed in long double and then rounded. That double is the map key, so
        // points share a record only when their depths round to the same value.
        const double z = static_cast<double>(static_cast<long double>(points[i].Z) * params.dz +
                                             static_cast<long double>(params.P));
        GeometryDepth& d = byDepth[z];
        const THoloProp& zone = table[i];
        d.z = z;
        d.aliasRadius = std::abs(z) * params.lambda / (2 * params.p * params.p);
        const double reach = zoneReach(params, zone.CentreX, zone.CentreY, zone.Rayon2);
        const double offset =
            std::hypot(zone.CentreX - params.C / 2.0, zone.CentreY - params.C / 2.0) * params.p;
        const double angle = degrees(std::atan2(offset, std::abs(z)));
        // The first zone at a depth sets both angles; later ones widen the range.
        d.nearestAngle = d.zones == 0 ? angle : std::min(d.nearestAngle, angle);
        d.farthestAngle = d.zones == 0 ? angle : std::max(d.farthestAngle, angle);
        ++d.zones;
        if (reach > d.aliasRadius) ++d.aliasing;
    }
    for (auto& [z, d] : byDepth)
        g.depths.push_back(d);
    // The map yields depths in signed order; this puts them nearest the sheet first, by |z|.
    std::sort(g.depths.begin(), g.depths.end(), [](const GeometryDepth& a, const GeometryDepth& b) {
        return std::abs(a.z) < std::abs(b.z);
    });
    return g;
}

std::vector<std::string> geometryLines(const HologramGeometry& g, char separator) {
    const auto number = [separator](const char* pattern, double value) {
        return FormatFloat(pattern, value, separator);
    };
    std::vector<std::string> lines;
    lines.push_back(
        "Pas des pixels : " + number("##0.##", g.pitch * 1e6) +
        " µm · angle de diffraction le plus grand : " + number("##0.###", g.largestAngle) + "°");
    lines.push_back("Taille de l'objet reconstruit : " + number("##0.##", g.objectSize * 1e3) +
                    " mm");
    for (const GeometryDepth& d : g.depths) {
        std::string line = "z = " + number("##0.###", d.z) + " m : repliement au-delà de " +
                           number("##0", d.aliasRadius) + " pixels, ";
        if (d.aliasing == 0)
            line += d.zones == 1 ? "la zone reste en deçà"
                                 : "les " + std::to_string(d.zones) + " zones restent en deçà";
        else
            line += std::to_string(d.aliasing) + (d.aliasing == 1 ? " zone" : " zones") + " sur " +
                    std::to_string(d.zones) + " le dépasse" + (d.aliasing == 1 ? "" : "nt");
        line += " ; points vus à " + number("##0.##", d.nearestAngle);
        // A single angle is shown when every point at the depth lies at the same angle.
        if (d.farthestAngle != d.nearestAngle) line += " à " + number("##0.##", d.farthestAngle);
        line += "° de la lumière directe";
        lines.push_back(line);
    }
    return lines;
}

} // namespace frangeur
