#pragma once
// A group box whose etched frame starts at half the caption's height, with
// the caption written over the top edge. Disabling it disables its children.

#include <QGroupBox>

namespace frangeur {

class FramedGroup : public QGroupBox {
    Q_OBJECT
  public:
    FramedGroup(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace frangeur
