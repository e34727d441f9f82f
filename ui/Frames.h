#pragma once
// The plain framing widgets of the windows, drawn the way the program has
// always looked: bevelled panels, box bevels around the flat buttons, etched
// group boxes with their caption on the top edge, and outline shapes.

#include <QGroupBox>
#include <QWidget>

namespace frangeur {

enum class BevelKind { None, Raised, Lowered };

// A container with an outer and an inner one-pixel bevel.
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

// A lowered box drawn around a flat button.
class BevelFrame : public QWidget {
    Q_OBJECT
  public:
    explicit BevelFrame(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A group box whose etched frame starts at half the caption's height, with
// the caption written over the top edge. Disabling it disables its children.
class FramedGroup : public QGroupBox {
    Q_OBJECT
  public:
    FramedGroup(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-pixel black outline, transparent inside; one pixel wide or high it is
// a line (the tick marks of the views).
class OutlineShape : public QWidget {
    Q_OBJECT
  public:
    explicit OutlineShape(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace frangeur
