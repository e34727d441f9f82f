#pragma once
// The image control of the hologram window: shows a hologram image at one
// screen pixel per image pixel and reports the mouse in image pixels. It
// never copies the image: the pixels are drawn straight from the window's
// buffer, which printing reads too.

#include <QWidget>

class QImage;

namespace frangeur {

class HoloImage;

class HoloPicture : public QWidget {
    Q_OBJECT
  public:
    HoloPicture(const HoloImage& image, QWidget* parent);

  signals:
    // Positions in image pixels (the pointer's place on the screen besides,
    // for the move).
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseMoved(QPoint position, QPoint onScreen);
    void mouseReleased(Qt::MouseButton button);
    // Left button pressed and released over the control; comes before the
    // release.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const HoloImage& image_;
    bool leftPressed_ = false;
};

// The image as a QImage over the same pixels (0x00BBGGRR words are R, G, B, X
// bytes in memory on a little-endian machine); a converted copy elsewhere.
// Valid while the image keeps its side.
QImage pictureOf(const HoloImage& image);

} // namespace frangeur
