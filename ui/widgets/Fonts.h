#pragma once
// The windows' font. The one the program was drawn for is not found on this
// desktop; a narrow Helvetica-like sans of the same pixel height keeps every
// text inside its control (an 8-point font is 11 pixels high at 96 dpi).
// Without it, a condensed sans one pixel smaller does.

#include <QFont>

namespace frangeur {

QFont windowFont(int pixelSize, bool bold = false);

} // namespace frangeur
