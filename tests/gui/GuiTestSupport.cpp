/*
 * Drives the windows through Qt's test functions, so that events take the desktop's path to the
 * controls, and runs the fixture's programme. start builds it on the fake platform, with a
 * settings file in the fixture's temporary folder, and makes its main window active. TearDown
 * destroys it, then settles so that posted work and jobs end before the next test begins.
 */
#include "tests/gui/GuiTestSupport.h"

#include "ui/mainwindow/Principal.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/platform/Job.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace frangeur {

void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void click(QWidget& control, Qt::MouseButton button, QPoint at) {
    // A null point asks for the control's centre: a 100×20 control is clicked at (49, 9).
    if (at.isNull()) at = control.rect().center();
    QWidget* top = control.window();
    // The click goes to the top-level window's handle, so the point is mapped into window
    // coordinates, and Qt picks the control under it and moves the focus as a real click would.
    const QPoint inWindow = control.mapTo(top, at);
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, inWindow);
}

void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void type(QWidget& window, const QString& text) {
    // Each character is sent as its Latin-1 key through the window, so it reaches whichever
    // control holds the focus.
    for (QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

void settle() {
    // Processing before the wait lets posted work start. Processing after it delivers the jobs'
    // end notices. The wait gives up after 120 s with a failure.
    QCoreApplication::processEvents();
    // Long work runs in jobs: their ends are told once they are done.
    EXPECT_TRUE(QTest::qWaitFor([] { return Job::runningCount() == 0; }, 120000))
        << "a job is still running";
    QCoreApplication::processEvents();
}

QString ProgrammeTest::settingsFile() const {
    return settingsDir.filePath(QStringLiteral("frangeur.ini"));
}

void ProgrammeTest::start(char separator) {
    ASSERT_TRUE(settingsDir.isValid());
    programme = std::make_unique<Programme>(platform, separator, settingsFile());
    programme->show();
    activate(F());
}

void ProgrammeTest::TearDown() {
    // The programme is destroyed before settling, so that work it posts while closing also runs.
    programme.reset();
    settle();
}

MainControls& ProgrammeTest::ui() {
    return F().ui();
}

QWidget* ProgrammeTest::focused() const {
    return programme->F().focus().activeControl();
}

void ProgrammeTest::enterText(QWidget& field, const QString& text) {
    click(field);
    // Select-all then Backspace clears the old text through the keyboard, as a user would. The
    // cast requires the field to be a QLineEdit.
    static_cast<QLineEdit&>(field).selectAll();
    press(*field.window(), Qt::Key_Backspace);
    type(*field.window(), text);
}

} // namespace frangeur
