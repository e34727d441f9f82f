#pragma once
// A parameter field of the main window: a one-line edit that keeps a saved
// value (never shown), knows whether it is the window's active control, and
// hands its enter, exit and key steps to the field rules.
//
// Qt tells a widget that it lost the focus while the focus is already on its
// way to another one. The field therefore runs its exit step only when it was
// really entered, so a control that never got the focus (because the exit rule
// of the field being left took it back) runs no exit step either.

#include <QLineEdit>
#include <QString>

#include <functional>

namespace frangeur {

class FieldEdit : public QLineEdit {
    Q_OBJECT
  public:
    // What the window does on the three steps of a field.
    class Handler {
      public:
        virtual ~Handler() = default;
        virtual void fieldEntered(FieldEdit& field) = 0;
        virtual void fieldLeft(FieldEdit& field, Qt::FocusReason reason) = 0;
        // True when the key was handled and must not reach the edit itself.
        virtual bool fieldKey(FieldEdit& field, QKeyEvent& event) = 0;
    };

    using ExitRule = std::function<void(FieldEdit&)>;

    explicit FieldEdit(QWidget* parent);

    void setHandler(Handler* handler) { handler_ = handler; }

    // The exit rule run when the field is left; it may refuse the text.
    void setExitRule(ExitRule rule) { exitRule_ = std::move(rule); }
    const ExitRule& exitRule() const { return exitRule_; }

    // The container whose own enter step runs first when the focus comes into
    // this field from outside it (the print offsets' group).
    void setEnterGroup(QWidget* group) { enterGroup_ = group; }
    QWidget* enterGroup() const { return enterGroup_; }

    // The saved value, brought back by Escape.
    const QString& savedValue() const { return savedValue_; }
    void setSavedValue(const QString& value) { savedValue_ = value; }

    // Typing (and pasting) stops at this many characters; 0 for no limit.
    // Texts set by the program may be longer.
    void setTypingLimit(int limit);
    int typingLimit() const { return typingLimit_; }

    // The field is the window's active control: it was entered and not left.
    bool isEntered() const { return entered_; }

    // The two steps run by hand where Qt sends no focus event (a window that
    // is not the active one only records its focus child).
    void enterByProgram();
    void leaveByProgram();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void enter();
    void leave(Qt::FocusReason reason);

    Handler* handler_ = nullptr;
    ExitRule exitRule_;
    QWidget* enterGroup_ = nullptr;
    QString savedValue_;
    int typingLimit_ = 0;
    bool entered_ = false;
};

// Focus changes that belong to the window's own focus (mouse, Tab, program)
// as opposed to a visit to another window, a popup or the menu bar.
bool isFocusMoveWithinWindow(Qt::FocusReason reason);

} // namespace frangeur
