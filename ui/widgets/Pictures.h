#pragma once
// The program's pictures, drawn in code: the zone-pattern icon, the check
// mark of the About box's OK button and the glyph of the delete button.

#include <QIcon>
#include <QImage>

namespace frangeur {

// 49 x 49: concentric yellow and dark rings of equal area, as the zones of a
// point's hologram; transparent outside the outer ring.
QImage programIconImage();
QIcon programIcon();

// 16 x 16 green check mark.
QImage checkMarkGlyph();

// 16 x 16: two keys (points) under a red bar.
QImage deleteGlyph();

} // namespace frangeur
