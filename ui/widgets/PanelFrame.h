#pragma once
// A container with an outer and an inner one-pixel bevel, as the main
// window's two panels are drawn.

#include "ui/widgets/Bevel.h"

#include <QWidget>

namespace frangeur {

class PanelFrame : public QWidget {
    Q_OBJECT
  public:
    PanelFrame(BevelKind outer, BevelKind inner, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BevelKind outer_;
    BevelKind inner_;
};

} // namespace frangeur
