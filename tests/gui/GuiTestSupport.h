#pragma once
// What the window tests share: the program started on the fake platform, and
// the user's actions sent through the windows as the desktop would send them
// (so that Qt moves the focus for clicks and Tab, and keys go to the control
// that holds the focus).

#include "tests/gui/FakePlatform.h"
#include "ui/Programme.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <ostream>

// Readable failures: texts as texts, controls by name.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(QWidget* widget, std::ostream* os) {
    *os << (widget ? widget->objectName().toStdString() : std::string("(none)"));
}

namespace frangeur {

struct MainControls;
class TF;

// Makes the window the active one and waits until it is.
void activate(QWidget& window);

// A click (press and release) over a control, at its centre by default.
void click(QWidget& control, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint());

// A key pressed and released in a window; it goes to the focused control,
// or to the window itself when none is.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Typing: one key per character.
void type(QWidget& window, const QString& text);

// Lets the posted work run (the error boxes shown once a focus move is
// over), and waits until every job has ended and its end has been told.
void settle();

// The program started and its main window active, with a settings file of
// its own (the user's are never touched).
class ProgrammeTest : public ::testing::Test {
  protected:
    void start(char separator = '.');
    // The settings file of the test's programmes.
    QString settingsFile() const;
    void TearDown() override;

    TF& F() { return programme->F(); }
    MainControls& ui();

    // The control that holds the main window's focus (null for the window).
    QWidget* focused() const;

    // Clicks a field and types a text over its content.
    void enterText(QWidget& field, const QString& text);

    FakePlatform platform;
    QTemporaryDir settingsDir;
    std::unique_ptr<Programme> programme;
};

} // namespace frangeur
