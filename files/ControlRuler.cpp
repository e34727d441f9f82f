#include "files/ControlRuler.h"

#include "files/PdfText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace frangeur {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kTickMm = 0.15;                 // thickness of every line
constexpr double kTickLengthMm[3] = {2, 3.5, 5}; // every mm, every 5 mm, every 10 mm
constexpr double kNumberPt = 7;
constexpr double kCaptionPt = 8;
constexpr double kCapHeight = 0.718; // Helvetica's, and its descender, in sizes
constexpr double kDescender = 0.207;

// The number with at most `decimals` decimals, trailing zeros dropped,
// written with `separator`.
std::string decimal(double value, int decimals, char separator) {
    if (!std::isfinite(value)) return "?";
    // Whatever the locale of the process: the separator is put in below.
    char text[400];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string s(text, ec == std::errc() ? end : text);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    std::replace(s.begin(), s.end(), '.', separator);
    return s == "-0" ? "0" : s;
}

double textWidthMm(const std::string& utf8, double sizePt) {
    return helveticaWidth(winAnsiOf(utf8), sizePt) / kPtPerMm;
}

} // namespace

std::string rulerCaption(const RulerValues& values, int32_t side, int32_t dotsPerInch) {
    const double sideMm = dotsPerInch > 0 ? side * 25.4 / dotsPerInch : 0;
    const char sep = values.decimalSeparator;
    return "Lambda " + decimal(values.wavelengthNm, 3, sep) + " nm · Résolution " +
           std::to_string(dotsPerInch) + " ppp · Côté " + std::to_string(side) +
           " pixels = " + decimal(sideMm, 2, sep) + " mm · Distance de l'objet " +
           decimal(values.objectDistanceM, 3, sep) + " m";
}

RulerDrawing controlRuler(const RulerValues& values, int32_t side, int32_t dotsPerInch) {
    RulerDrawing d;
    // The numbers are centred on their ticks: the first one reaches left of
    // the zero tick, the last one right of the hundredth.
    const double firstHalf = textWidthMm("0", kNumberPt) / 2;
    const double lastHalf = textWidthMm("100", kNumberPt) / 2;
    d.zeroMm = std::max(firstHalf, kTickMm / 2);

    // The base line, then the ticks hanging from it.
    d.marks.push_back({d.zeroMm - kTickMm / 2, 0, kRulerLengthMm + kTickMm, kTickMm});
    for (int mm = 0; mm <= kRulerLengthMm; ++mm) {
        const double length = kTickLengthMm[mm % 10 == 0 ? 2 : mm % 5 == 0 ? 1 : 0];
        d.marks.push_back({d.zeroMm + mm - kTickMm / 2, 0, kTickMm, length});
    }
    const double numberBaseline = kTickLengthMm[2] + 1 + kCapHeight * kNumberPt / kPtPerMm;
    for (int mm = 0; mm <= kRulerLengthMm; mm += 10) {
        const std::string number = std::to_string(mm);
        d.labels.push_back({d.zeroMm + mm - textWidthMm(number, kNumberPt) / 2, numberBaseline,
                            kNumberPt, number});
    }
    const std::string caption = rulerCaption(values, side, dotsPerInch);
    const double captionBaseline = numberBaseline + 4.5;
    d.labels.push_back({0, captionBaseline, kCaptionPt, caption});

    d.widthMm = std::max(d.zeroMm + kRulerLengthMm + std::max(lastHalf, kTickMm / 2),
                         textWidthMm(caption, kCaptionPt));
    d.heightMm = captionBaseline + kDescender * kCaptionPt / kPtPerMm;
    return d;
}

} // namespace frangeur
