#pragma once
// An image control of the views: a pixel picture shown at its natural size,
// whose pixels the program reads and writes; it reports the mouse in picture
// pixels, buttons held or not.

#include "ui/widgets/ImageControl.h"

#include <QImage>

namespace frangeur {

class PixelImage : public ImageControl {
    Q_OBJECT
  public:
    // A picture of the given size, all white.
    PixelImage(QSize size, QWidget* parent);

    // The picture itself: write into it, then call refresh() to show it.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    void refresh() { update(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

} // namespace frangeur
