#pragma once
// The main window's status bar: a row of text panels of fixed widths, each
// with its own frame and alignment; the last panel reaches the right edge.

#include <QString>
#include <QWidget>

#include <vector>

namespace frangeur {

class StatusBarPanels : public QWidget {
    Q_OBJECT
  public:
    struct Panel {
        QString text;
        int width = 0;
        bool lowered = false;
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    StatusBarPanels(std::vector<Panel> panels, QWidget* parent);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    const Panel& panel(int index) const { return panels_.at(static_cast<size_t>(index)); }
    QString panelText(int index) const { return panel(index).text; }
    void setPanelText(int index, const QString& text);

    // Where a panel lies in the bar (the last one stretches to the edge).
    QRect panelRect(int index) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Panel> panels_;
};

} // namespace frangeur
