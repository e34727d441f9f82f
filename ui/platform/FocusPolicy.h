#pragma once
// The main window's keyboard focus. The window does not see its controls'
// keys, so the point-editing keys reach it only while no control holds the
// focus; the program gives the focus back to the window itself ("releases"
// it) after option clicks, panel clicks, Enter in a field and activation, and
// at the start of every command that reads the fields.
//
// Releasing runs the exit rule of the field that had the focus. A rule that
// refuses the text takes the focus back, and the move that caused the exit is
// abandoned: the control that was to get the focus does not, and a mouse
// press that tried to give it is swallowed with its release.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QEvent;
class QMouseEvent;

namespace frangeur {

class FocusPolicy : public QObject {
    Q_OBJECT
  public:
    explicit FocusPolicy(QWidget& window);
    ~FocusPolicy() override;

    // The window itself takes the focus; the field that had it runs its exit
    // rule. Afterwards controlHasFocus() tells whether the field refused.
    void releaseFocus();

    // A control of the window (not the window itself) holds the focus.
    bool controlHasFocus() const;

    // The control that holds the window's focus, or null.
    QWidget* activeControl() const;

    // The control that held the window's focus before the current one.
    QWidget* previousControl() const { return previous_.data(); }

    // Gives the focus to a control; its enter step runs even while the window
    // is not the active one.
    void giveFocusTo(QWidget& control);

    // The mouse press being delivered moved the focus, and that move was
    // refused: the press and its release will not reach the control.
    void abandonMouseFocusMove() { swallowPress_ = true; }

    // A button released over this control (while enabled) is reported by
    // buttonReleased(), whose handler releases the focus. Only a release on
    // the control itself counts: one that a label, a bevel or a group box
    // without such a handler ignores, and that Qt hands on to the parents,
    // does not. Over a disabled control the release is the enabled
    // control's around it, as the desktop gives it.
    //
    // A button among them also keeps the focus released after an arrow key:
    // Qt checks the next option, whose handler releases the focus, and then
    // gives that option the focus; it is released again after the key.
    void releaseOnButtonRelease(QWidget& control);

    // A window of the program. The main window's activation handler runs when
    // it becomes active coming from another of them (or at the start), not
    // when it comes back from a message box, a dialog or another program.
    void registerForm(QWidget& form);

  signals:
    void mainWindowActivated();
    void buttonReleased(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void activated();
    QWidget* releasedOver(QWidget& receiver, const QMouseEvent& release);
    bool deliverArrowKey(QObject* button, QEvent* event);

    QWidget& window_;
    QPointer<QWidget> previous_;
    QSet<QObject*> releasers_;
    QSet<QObject*> forms_;
    QPointer<QWidget> lastForm_;
    QPointer<QWidget> controlAtDeactivation_;
    QEvent* deliveringFirst_ = nullptr;
    // The release being delivered: the widget Qt gave it first and the
    // control it stands for; Qt's copies for the parents carry its time and
    // place.
    struct Release {
        QPointer<QWidget> receiver;
        QPointer<QWidget> control;
        quint64 timestamp = 0;
        QPoint globalPosition;
        Qt::MouseButton button = Qt::NoButton;
    } release_;
    bool releasedDuringKey_ = false;
    bool swallowPress_ = false;
    bool swallowRelease_ = false;
};

} // namespace frangeur
