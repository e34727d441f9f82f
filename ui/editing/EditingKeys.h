#pragma once
// The point-editing keys as the scene editing knows them (KeyCodes.h).

#include <Qt>

namespace frangeur {

// The editing key code of a Qt key, or 0 for a key that edits nothing. Only
// the keypad's + and - step through the points, so those two count only with
// the keypad modifier; every other modifier is ignored, as is which keyboard
// an arrow or Delete came from.
int editingKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace frangeur
