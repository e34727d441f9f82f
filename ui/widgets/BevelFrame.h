#pragma once
// A lowered box drawn around a flat button, two pixels larger on each side.

#include <QWidget>

namespace frangeur {

class BevelFrame : public QWidget {
    Q_OBJECT
  public:
    explicit BevelFrame(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace frangeur
