/*
 * Makes a label look like a link and emits clicked when a left press is released inside it.
 */
#include "ui/widgets/LinkLabel.h"

#include <QMouseEvent>

namespace frangeur {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the flag, so a right press followed by a left release is no click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    // Accepting the events keeps them from reaching the parent.
    event->accept();
    if (click) emit clicked();
}

} // namespace frangeur
