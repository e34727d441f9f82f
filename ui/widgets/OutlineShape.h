#pragma once
// A one-pixel black outline, transparent inside; one pixel wide or high it is
// a line (the tick marks of the views).

#include <QWidget>

namespace frangeur {

class OutlineShape : public QWidget {
    Q_OBJECT
  public:
    explicit OutlineShape(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace frangeur
