/*
 * Paints a flat group box by hand: an etched frame whose top edge lies at half the font's line
 * height, and the title drawn on the window colour over that edge, eight pixels in from the left.
 */
#include "ui/widgets/FramedGroup.h"

#include <QPainter>

namespace frangeur {

FramedGroup::FramedGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setFlat(true);
}

void FramedGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Etched frame: a dark rectangle with a light one a pixel down and right.
    painter.setPen(dark);
    // The dark rectangle stops short of the right and bottom edges so that the light lines, one
    // pixel further out, still fall inside the widget.
    painter.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    painter.setPen(light);
    painter.drawLine(1, top + 1, width() - 3, top + 1);
    painter.drawLine(1, top + 1, 1, height() - 3);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, top, width() - 1, height() - 1);
    if (title().isEmpty()) return;
    const QRect textRect(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    // Filling the title's box with the window colour cuts the frame lines where the title sits.
    painter.fillRect(textRect, palette().color(QPalette::Window));
    // The title turns grey with the box disabled.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

} // namespace frangeur
