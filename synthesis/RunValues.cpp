/*
 * Checks the values a run takes from outside, each against its own range, and throws InvalidValue
 * with a shared message. Each text check passes a text that is no number through unchanged, so the
 * run's conversion refuses it later. Distances differ: a text that is no number reads as 0, so it
 * is refused here. checkRunFields() reads a run's fields as the run would and keeps only the
 * throws.
 */
#include "synthesis/RunValues.h"

#include "numbers/Errors.h"
#include "numbers/GivenNumbers.h"
#include "numbers/Limits.h"
#include "numbers/NumberText.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/RunParameters.h"

#include <cctype>
#include <cmath>

namespace frangeur {

namespace {

// Built at static initialisation, so the message always quotes the current kLargestSide.
const std::string kSideExpected = "une taille de 1 à " + std::to_string(kLargestSide) + " pixels";
constexpr const char* kWavelengthExpected = "une longueur d'onde positive en nanomètres";
constexpr const char* kResolutionExpected = "un nombre positif de points par pouce";
constexpr const char* kDistanceExpected = "une distance positive en mètres";

bool sideTaken(int64_t side) {
    return side >= 1 && side <= kLargestSide;
}
bool wavelengthTaken(long double nm) {
    return std::isfinite(nm) && nm > 0;
}
bool distanceTaken(double metres) {
    return std::isfinite(metres) && metres > 0;
}

// A decimal text as a distance; one that is no number is refused with the
// others.
double distanceOf(std::string_view text) {
    long double read = 0;
    return TryStrToFloat(text, '.', read) ? static_cast<double>(read) : 0.0;
}

// Compares ASCII case-insensitively; the unsigned char cast keeps tolower defined for bytes above
// 127.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

int32_t checkedSide(int64_t side, std::string_view name) {
    if (!sideTaken(side)) throw InvalidValue(name, kSideExpected, std::to_string(side));
    return static_cast<int32_t>(side);
}

std::string checkedSideText(std::string_view text, std::string_view name) {
    int32_t side = 0;
    // Only a text that parses as an int32 and falls outside 1..kLargestSide is refused; "abc"
    // passes through as given.
    if (TryStrToInt(text, side) && !sideTaken(side)) throw InvalidValue(name, kSideExpected, text);
    return std::string(text);
}

long double checkedWavelength(long double nm, std::string_view name) {
    if (!wavelengthTaken(nm)) throw InvalidValue(name, kWavelengthExpected, FloatToStr(nm, '.'));
    return nm;
}

std::string checkedWavelengthText(std::string_view text, std::string_view name) {
    long double nm = 0;
    if (TryStrToFloat(text, '.', nm) && !wavelengthTaken(nm))
        throw InvalidValue(name, kWavelengthExpected, text);
    return std::string(text);
}

int32_t checkedResolution(int64_t dotsPerInch, std::string_view name) {
    if (dotsPerInch < 1 || dotsPerInch > INT32_MAX)
        throw InvalidValue(name, kResolutionExpected, std::to_string(dotsPerInch));
    return static_cast<int32_t>(dotsPerInch);
}

std::string checkedResolutionText(std::string_view text, std::string_view name) {
    int32_t dotsPerInch = 0;
    // Only a parsed value below 1 is refused; any positive int32 is taken.
    if (TryStrToInt(text, dotsPerInch) && dotsPerInch < 1)
        throw InvalidValue(name, kResolutionExpected, text);
    return std::string(text);
}

start::ExtentMode extentModeNamed(std::string_view mode) {
    // Names match exactly, case included, unlike the colour names.
    if (mode == "rayon") return start::ExtentMode::Radius;
    if (mode == "lambdas") return start::ExtentMode::Wavelengths;
    if (mode == "taille-min") return start::ExtentMode::SmallestFringe;
    throw InvalidValue("mode inconnu : « " + std::string(mode) +
                       " » (rayon, lambdas ou taille-min)");
}

int colourIndex(std::string_view colour) {
    // Returns the first name that matches.
    for (int i = 0; i < kColourCount; ++i)
        if (sameLetters(colour, kColourNames[i])) return i;
    throw InvalidValue("couleur inconnue : « " + std::string(colour) + " »");
}

std::pair<int, int> checkedColoursText(std::string_view text, std::string_view name) {
    // Splits at the first comma only: in "Noir,Blanc" each side goes to colourIndex, while any
    // later comma stays in the second name.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        throw InvalidValue(std::string(name) + " attend deux couleurs séparées par une virgule");
    return {colourIndex(text.substr(0, comma)), colourIndex(text.substr(comma + 1))};
}

double checkedDistance(double metres, std::string_view name) {
    if (!distanceTaken(metres))
        throw InvalidValue(name, kDistanceExpected, FloatToStr(metres, '.'));
    return metres;
}

double checkedDistanceText(std::string_view text, std::string_view name) {
    const double metres = distanceOf(text);
    if (!distanceTaken(metres)) throw InvalidValue(name, kDistanceExpected, text);
    return metres;
}

std::vector<double> checkedDistancesText(std::string_view text, std::string_view name) {
    std::vector<double> distances;
    size_t from = 0;
    while (true) {
        // At the last piece comma is npos, and substr's oversized count takes the rest of the
        // text.
        const size_t comma = text.find(',', from);
        // An empty piece, as in "1,,2" or a trailing comma, reads as 0 and refuses the whole list.
        const double metres = distanceOf(text.substr(from, comma - from));
        if (!distanceTaken(metres))
            throw InvalidValue(name, "des distances positives en mètres, séparées par des virgules",
                               text);
        distances.push_back(metres);
        if (comma == std::string_view::npos) return distances;
        from = comma + 1;
    }
}

int checkedThreads(int64_t threads, std::string_view name) {
    // The range check is checkedCount's, from 0 to kMostThreads.
    return static_cast<int>(checkedCount(threads, 0, kMostThreads, name));
}

int checkedThreadsText(std::string_view text, std::string_view name) {
    return static_cast<int>(checkedCountText(text, 0, kMostThreads, name));
}

int32_t checkedSide(const SynthesisFields& fields) {
    // The conversion's own ConversionError for a text that is no number passes through before the
    // range checks.
    const int32_t side = StrToInt(fields.coteHolo);
    if (side <= 0)
        throw Error("La taille de l'hologramme doit être un nombre positif de pixels (« " +
                    fields.coteHolo + " »)");
    if (side > kLargestSide)
        throw Error("La taille de l'hologramme ne peut dépasser " + std::to_string(kLargestSide) +
                    " pixels (« " + fields.coteHolo + " »)");
    return side;
}

void checkRunFields(const SynthesisFields& fields) {
    // The results are discarded; each call is made for what it throws, in the run's order.
    checkedSide(fields);
    lireParametres(fields);
    // The parsed value is discarded; the conversion is made for what it throws.
    if (fields.rayonPix) StrToInt(fields.epsilon);
}

} // namespace frangeur
