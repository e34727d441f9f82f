#pragma once
// An image control: a pixel picture shown at its natural size, whose pixels
// the program reads and writes, and which reports the mouse with the button
// and the position in picture pixels. It never takes the keyboard focus.

#include <QImage>
#include <QWidget>

namespace frangeur {

class PixelImage : public QWidget {
    Q_OBJECT
  public:
    // A picture of the given size, all white.
    PixelImage(QSize size, QWidget* parent);

    // The picture itself: write into it, then call refresh() to show it.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    void refresh() { update(); }

  signals:
    // Position in picture pixels; while a button is held the control keeps
    // reporting the pointer outside its area (the position can then lie
    // outside the picture).
    void mousePressed(Qt::MouseButton button, QPoint position, Qt::KeyboardModifiers modifiers);
    void mouseMoved(Qt::MouseButtons buttons, QPoint position, Qt::KeyboardModifiers modifiers);
    void mouseReleased(Qt::MouseButton button, QPoint position, Qt::KeyboardModifiers modifiers);
    // Left button pressed and released over the control.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    bool leftPressed_ = false;
};

} // namespace frangeur
