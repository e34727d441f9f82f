/*
 * Lays the panels out left to right by their fixed widths and paints each one's frame and text.
 * panelRect serves both painting and setPanelText's partial repaint, so the two always agree on
 * where a panel lies.
 */
#include "ui/widgets/StatusBarPanels.h"

#include <QPainter>

namespace frangeur {

namespace {
// Panels sit two pixels below the bar's top edge, with a two-pixel gap after each.
constexpr int kTopMargin = 2;
constexpr int kGap = 2;
} // namespace

StatusBarPanels::StatusBarPanels(std::vector<Panel> panels, QWidget* parent)
    : QWidget(parent), panels_(std::move(panels)) {}

void StatusBarPanels::setPanelText(int index, const QString& text) {
    // at() throws for an index out of range.
    Panel& p = panels_.at(static_cast<size_t>(index));
    // Setting the same text again causes no repaint.
    if (p.text == text) return;
    p.text = text;
    update(panelRect(index));
}

QRect StatusBarPanels::panelRect(int index) const {
    // A panel's left edge is the sum of the widths before it, each width including the gap that
    // follows it.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += panels_[static_cast<size_t>(i)].width;
    int width = panel(index).width;
    // For example, widths 100, 200 and 50 in a 400-pixel bar put the last panel at 300 with width
    // max(50, 100) = 100, drawn 98 wide after the gap.
    if (index == panelCount() - 1) width = std::max(width, this->width() - left);
    return QRect(left, kTopMargin, width - kGap, height() - kTopMargin);
}

void StatusBarPanels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    for (int i = 0; i < panelCount(); ++i) {
        const Panel& p = panel(i);
        const QRect r = panelRect(i);
        // Dark top and left edges with light bottom and right ones make the panel look sunken.
        if (p.lowered) {
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
        }
        if (p.text.isEmpty()) continue;
        painter.setPen(palette().color(QPalette::WindowText));
        // The text keeps two pixels from the sides and one from the top and bottom of the frame.
        const QRect textRect = r.adjusted(2, 1, -2, -1);
        painter.drawText(textRect,
                         static_cast<int>(p.alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                         p.text);
    }
}

} // namespace frangeur
