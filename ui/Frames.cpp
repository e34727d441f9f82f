/*
 * Paints the window frames by hand with the palette's Light and Dark colours: one-pixel bevels for
 * panels and button boxes, an etched frame with its caption laid over it for group boxes, and
 * plain black outlines. Each widget overrides only paintEvent and reads its colours at each paint.
 */
#include "ui/Frames.h"

#include <QPainter>
#include <QPalette>

namespace frangeur {

namespace {

// One-pixel bevel along the edges of r: light on the top and left edges for a
// raised one, dark there for a lowered one.
void drawBevel(QPainter& painter, const QRect& r, BevelKind kind, const QPalette& palette) {
    if (kind == BevelKind::None) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = kind == BevelKind::Raised ? light : dark;
    const QColor bottomRight = kind == BevelKind::Raised ? dark : light;
    // Top and left strips go first and bottom and right after, so the top-right and bottom-left
    // corner pixels take the bottom-right colour; right() and bottom() are the last pixels inside
    // r, so left 0 and width 10 give right 9.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

PanelFrame::PanelFrame(BevelKind outer, BevelKind inner, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner) {}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    drawBevel(painter, r, outer_, palette());
    // The inner bevel moves in only when an outer one was drawn: on a 100 by 20 panel the outer
    // ring takes 0 to 99 by 0 to 19 and the inner one 1 to 98 by 1 to 18.
    if (outer_ != BevelKind::None) r.adjust(1, 1, -1, -1);
    drawBevel(painter, r, inner_, palette());
}

BevelFrame::BevelFrame(QWidget* parent) : QWidget(parent) {}

void BevelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBevel(painter, rect(), BevelKind::Lowered, palette());
}

FramedGroup::FramedGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    // The paintEvent below draws the whole frame and caption without calling QGroupBox's own
    // painting.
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
    // Qt strokes a rectangle one pixel past its size, so this dark outline reaches column width-2
    // and row height-2; the light lines inside it and along the last column and row make the etch.
    painter.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    painter.setPen(light);
    painter.drawLine(1, top + 1, width() - 3, top + 1);
    painter.drawLine(1, top + 1, 1, height() - 3);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, top, width() - 1, height() - 1);
    if (title().isEmpty()) return;
    // The caption starts 8 pixels in, and its rectangle is filled with the window colour first so
    // the frame line under it is erased.
    const QRect textRect(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
}

} // namespace frangeur
