/*
 * Paints an outer bevel and, inside it, an inner one with drawBevel.
 */
#include "ui/widgets/PanelFrame.h"

#include <QPainter>

namespace frangeur {

PanelFrame::PanelFrame(BevelKind outer, BevelKind inner, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner) {}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    drawBevel(painter, r, outer_, palette());
    // The inner bevel moves one pixel in only when an outer one was drawn; otherwise it takes the
    // outer edge.
    if (outer_ != BevelKind::None) r.adjust(1, 1, -1, -1);
    drawBevel(painter, r, inner_, palette());
}

} // namespace frangeur
