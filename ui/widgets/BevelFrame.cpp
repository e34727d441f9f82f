/*
 * A widget that paints only a lowered bevel along its whole rectangle, in its own palette.
 */
#include "ui/widgets/BevelFrame.h"

#include "ui/widgets/Bevel.h"

#include <QPainter>

namespace frangeur {

BevelFrame::BevelFrame(QWidget* parent) : QWidget(parent) {}

void BevelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawBevel(painter, rect(), BevelKind::Lowered, palette());
}

} // namespace frangeur
