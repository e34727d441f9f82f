#pragma once
// What a command of the main window needs of it besides its own controls:
// the one error reporter (every handler runs under it), the keyboard focus
// (released at the start of every command that reads the fields), the
// desktop (dialogs, boxes, beep), the window the dialogs belong to, and the
// user's decimal separator.

class QWidget;

namespace frangeur {

class ErrorReporter;
class FocusPolicy;
class Platform;

struct WindowServices {
    ErrorReporter& errors;
    FocusPolicy& focus;
    Platform& platform;
    QWidget& window;
    char decimalSeparator;
};

} // namespace frangeur
