#include "ui/mainwindow/FocusPolicy.h"

#include "ui/widgets/FieldEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace frangeur {

FocusPolicy::FocusPolicy(QWidget& window) : window_(window) {
    // Application-wide: mouse presses are seen after Qt has moved the focus
    // for them and before the control gets them.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusPolicy::onFocusChanged);
    registerForm(window);
}

FocusPolicy::~FocusPolicy() {
    if (qApp) qApp->removeEventFilter(this);
}

QWidget* FocusPolicy::activeControl() const {
    QWidget* focused = window_.focusWidget();
    return focused == &window_ ? nullptr : focused;
}

bool FocusPolicy::controlHasFocus() const {
    return activeControl() != nullptr;
}

void FocusPolicy::releaseFocus() {
    QWidget* had = activeControl();
    // Qt tells the control only when it holds the application's focus; in an
    // inactive window, or while the window is being activated, it does not.
    const bool qtTellsIt = had && QApplication::focusWidget() == had;
    window_.setFocus(Qt::OtherFocusReason);
    if (had && !qtTellsIt)
        if (auto* field = qobject_cast<FieldEdit*>(had)) field->leaveByProgram();
}

void FocusPolicy::giveFocusTo(QWidget& control) {
    control.setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != &control)
        if (auto* field = qobject_cast<FieldEdit*>(&control)) field->enterByProgram();
}

void FocusPolicy::releaseOnButtonRelease(QWidget& control) {
    releasers_.insert(&control);
    connect(&control, &QObject::destroyed, this,
            [this](QObject* gone) { releasers_.remove(gone); });
}

void FocusPolicy::registerForm(QWidget& form) {
    forms_.insert(&form);
    connect(&form, &QObject::destroyed, this, [this](QObject* gone) { forms_.remove(gone); });
}

void FocusPolicy::onFocusChanged(QWidget*, QWidget* now) {
    if (now && (now == &window_ || window_.isAncestorOf(now))) previous_ = now;
}

void FocusPolicy::activated() {
    // Without a window manager the click that activates the window comes
    // before the activation, and has already chosen the control it focuses:
    // the click wins once the field that had the focus has been left.
    QWidget* clicked = nullptr;
    if (QGuiApplication::mouseButtons() != Qt::NoButton &&
        activeControl() != controlAtDeactivation_)
        clicked = activeControl();
    emit mainWindowActivated();
    if (clicked && !controlHasFocus() && clicked->isEnabled() && clicked->isVisible())
        giveFocusTo(*clicked);
}

bool FocusPolicy::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (swallowPress_) {
            swallowPress_ = false;
            swallowRelease_ = true;
            return true;
        }
        // A release that never came (a box took the mouse) is not waited for.
        swallowRelease_ = false;
        break;
    case QEvent::MouseButtonRelease:
        if (swallowRelease_) {
            swallowRelease_ = false;
            return true;
        }
        if (event != deliveringFirst_ && releasers_.contains(watched) &&
            static_cast<QWidget*>(watched)->isEnabled()) {
            auto* control = static_cast<QWidget*>(watched);
            // A button cancels its click when it loses the focus while down:
            // it gets the release first, then the focus is released.
            if (qobject_cast<QAbstractButton*>(control)) {
                deliveringFirst_ = event;
                QCoreApplication::sendEvent(control, event);
                deliveringFirst_ = nullptr;
                emit buttonReleased(control);
                return true;
            }
            emit buttonReleased(control);
        }
        break;
    case QEvent::Wheel:
        if (swallowPress_) {
            swallowPress_ = false;
            return true;
        }
        break;
    case QEvent::WindowDeactivate:
        if (watched == &window_) controlAtDeactivation_ = activeControl();
        break;
    case QEvent::WindowActivate:
        if (forms_.contains(watched)) {
            auto* form = static_cast<QWidget*>(watched);
            const bool fromOtherForm = lastForm_ != form;
            lastForm_ = form;
            if (form == &window_ && fromOtherForm) activated();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace frangeur
