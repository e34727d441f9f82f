#include "ui/widgets/FieldEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace frangeur {

namespace {

// Refuses any edit that makes the text longer than the limit; Qt's own
// maximum length would also cut the texts that the program sets.
class LengthLimit : public QValidator {
  public:
    LengthLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int&) const override {
        return input.size() > limit_ ? Invalid : Acceptable;
    }

  private:
    int limit_;
};

} // namespace

bool isFocusMoveWithinWindow(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::setTypingLimit(int limit) {
    typingLimit_ = limit;
    setValidator(limit > 0 ? new LengthLimit(limit, this) : nullptr);
}

void FieldEdit::enterByProgram() {
    if (!entered_) enter();
}

void FieldEdit::leaveByProgram() {
    if (entered_) leave(Qt::OtherFocusReason);
}

void FieldEdit::enter() {
    entered_ = true;
    if (handler_) handler_->fieldEntered(*this);
}

void FieldEdit::leave(Qt::FocusReason reason) {
    entered_ = false;
    if (handler_) handler_->fieldLeft(*this, reason);
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from another window or a popup: still the active control.
    if (entered_) return;
    // The window's activation may pick a control of its own: that is an entry.
    if (isFocusMoveWithinWindow(event->reason()) || event->reason() == Qt::ActiveWindowFocusReason)
        enter();
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (entered_ && isFocusMoveWithinWindow(event->reason())) leave(event->reason());
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    if (handler_ && handler_->fieldKey(*this, *event)) {
        event->accept();
        return;
    }
    // The validator keeps typing within the limit, except when the program
    // has already put a longer text there.
    const QString typed = event->text();
    if (typingLimit_ > 0 && !typed.isEmpty() && typed.front().isPrint() &&
        text().size() - selectedText().size() + typed.size() > typingLimit_) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace frangeur
