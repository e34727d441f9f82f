#pragma once
// The one-pixel bevels the program's frames are drawn with.

class QPainter;
class QPalette;
class QRect;

namespace frangeur {

enum class BevelKind { None, Raised, Lowered };

// One-pixel bevel along the edges of r: light on the top and left edges for a
// raised one, dark there for a lowered one.
void drawBevel(QPainter& painter, const QRect& r, BevelKind kind, const QPalette& palette);

} // namespace frangeur
