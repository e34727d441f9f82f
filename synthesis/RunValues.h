#pragma once
// The values a run takes from outside (the command-line renderer's options, a
// binding's arguments), checked before anything is read or computed, with the
// messages every front end gives; and the checks of a run's fields that go
// beyond their conversions.
//
// Each check of a given value takes the name its message calls the value:
// the option on the command line ("--cote"), the argument in a binding
// ("cote"). A number is checked as it is; a text, as the command line gives it
// (decimals written with a point), is quoted as given when refused. Each
// throws InvalidValue.

#include "numbers/StartValues.h"
#include "synthesis/SynthesisFields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace frangeur {

// The side, the wavelength and the resolution reach the run as the texts it
// reads: a text that is no number is left to the run, whose conversion
// refuses it with the window's message. Only a number no run can take is
// refused here.

// The hologram's side: 1 to kLargestSide pixels.
int32_t checkedSide(int64_t side, std::string_view name);
std::string checkedSideText(std::string_view text, std::string_view name);

// The laser's wavelength in nanometres: positive.
long double checkedWavelength(long double nm, std::string_view name);
std::string checkedWavelengthText(std::string_view text, std::string_view name);

// The printer's resolution in dots per inch: 1 at least.
int32_t checkedResolution(int64_t dotsPerInch, std::string_view name);
std::string checkedResolutionText(std::string_view text, std::string_view name);

// The extent mode by its name: "rayon", "lambdas" or "taille-min".
start::ExtentMode extentModeNamed(std::string_view mode);

// A colour of the ramp by its name, in any case ("Noir", "turquoise"): its
// index into kColourNames.
int colourIndex(std::string_view colour);
// The ramp's two colours, "A,B".
std::pair<int, int> checkedColoursText(std::string_view text, std::string_view name);

// A distance from the hologram in metres (a reconstruction's, a quality
// figure's): positive.
double checkedDistance(double metres, std::string_view name);
double checkedDistanceText(std::string_view text, std::string_view name);
// Distances "Z[,Z...]", each positive; a refusal quotes them all.
std::vector<double> checkedDistancesText(std::string_view text, std::string_view name);

// Computing threads: 0 (every core) to kMostThreads.
inline constexpr int kMostThreads = 256;
int checkedThreads(int64_t threads, std::string_view name);
int checkedThreadsText(std::string_view text, std::string_view name);

// The side a run's fields ask for; throws Error for one that is not positive
// or beyond kLargestSide (an image written row by row to its file is bounded
// below that only by its format's own limits, a bitmap's 4 GiB).
int32_t checkedSide(const SynthesisFields& fields);

// The fields read as a run reads them (the side first, then every field in
// the run's order) and as the window's fields take them: in the radius mode,
// "Etendue" is a whole number of pixels. Throws the first refusal.
void checkRunFields(const SynthesisFields& fields);

} // namespace frangeur
