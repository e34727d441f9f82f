#include "ui/platform/FocusPolicy.h"

#include "ui/widgets/FieldEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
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
    if (deliveringFirst_ && deliveringFirst_->type() == QEvent::KeyPress) releasedDuringKey_ = true;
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

QWidget* FocusPolicy::releasedOver(QWidget& receiver, const QMouseEvent& release) {
    // Qt gives the release to the widget that was pressed, then, while it is
    // ignored, to each parent in turn, in copies of the same time and place:
    // the first delivery names the control clicked.
    const bool handedOn = release_.receiver && &receiver != release_.receiver &&
                          receiver.isAncestorOf(release_.receiver) &&
                          release.timestamp() == release_.timestamp &&
                          release.globalPosition().toPoint() == release_.globalPosition &&
                          release.button() == release_.button;
    if (!handedOn) {
        QWidget* control = &receiver;
        while (control && !control->isEnabled())
            control = control->parentWidget();
        release_ = {&receiver, control, release.timestamp(), release.globalPosition().toPoint(),
                    release.button()};
    }
    return release_.control;
}

bool FocusPolicy::deliverArrowKey(QObject* button, QEvent* event) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return false;
    }
    // An arrow checks the next option of the group, whose handler releases
    // the focus, and then Qt gives that option the focus: the key goes to
    // the button here (and on to its parents when ignored), so that the
    // release can be made again once it is over.
    deliveringFirst_ = event;
    releasedDuringKey_ = false;
    QCoreApplication::sendEvent(button, event);
    deliveringFirst_ = nullptr;
    QWidget* now = activeControl();
    if (releasedDuringKey_ && now && releasers_.contains(now) &&
        qobject_cast<QAbstractButton*>(now))
        releaseFocus();
    releasedDuringKey_ = false;
    // Delivered whole: Qt does not hand it on again.
    event->accept();
    return true;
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
        if (event == deliveringFirst_ || !watched->isWidgetType()) break;
        if (QWidget* control =
                releasedOver(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
            control && control == watched && releasers_.contains(control)) {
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
    case QEvent::KeyPress:
        if (event != deliveringFirst_ && releasers_.contains(watched) &&
            qobject_cast<QAbstractButton*>(watched))
            return deliverArrowKey(watched, event);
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
