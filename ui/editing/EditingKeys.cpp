/*
 * Maps a Qt key and its modifiers to the scene editing's key code, where 0 means the key edits
 * nothing.
 */
#include "ui/editing/EditingKeys.h"

#include "scene/KeyCodes.h"

namespace frangeur {

int editingKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (qtKey) {
    case Qt::Key_Escape:
        return keys::Escape;
    case Qt::Key_Plus:
        // A main-keyboard + or - lacks the keypad flag and gives 0, so typing it is no editing
        // step.
        return keypad ? keys::KeypadPlus : 0;
    case Qt::Key_Minus:
        return keypad ? keys::KeypadMinus : 0;
    case Qt::Key_Delete:
        return keys::Delete;
    case Qt::Key_Left:
        return keys::Left;
    case Qt::Key_Right:
        return keys::Right;
    case Qt::Key_Up:
        return keys::Up;
    case Qt::Key_Down:
        return keys::Down;
    case Qt::Key_PageUp:
        return keys::PageUp;
    case Qt::Key_PageDown:
        return keys::PageDown;
    default:
        return 0;
    }
}

} // namespace frangeur
