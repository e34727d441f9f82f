#pragma once
// What a synthesis run reads from the main window, taken from the controls
// at the start of the run: the texts of the parameter fields, the option
// states and the colour choices. The run then works on this copy, so the
// controls may change while it computes.

#include "synthesis/SynthesisFields.h"

namespace frangeur {

struct ParameterControls;

SynthesisFields synthesisFieldsFrom(const ParameterControls& ui, char decimalSeparator);

} // namespace frangeur
