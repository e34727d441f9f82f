#pragma once
// The mouse of an image control, shared by the views' and the hologram's:
// the button and the position in picture pixels (one picture pixel per screen
// pixel), the pointer's place on the screen besides, and a left click. An
// image control never takes the keyboard focus and paints all of itself.

#include <QPoint>
#include <QWidget>

namespace frangeur {

class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(QWidget* parent);

  signals:
    // While a button is held the control keeps reporting the pointer outside
    // its area (the position can then lie outside the picture).
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseMoved(QPoint position, QPoint onScreen);
    void mouseReleased(Qt::MouseButton button, QPoint position);
    // The left button pressed and released over the control; told before the
    // release, as the handlers expect.
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool leftPressed_ = false;
};

} // namespace frangeur
