#pragma once
// The image control of the hologram window: shows a hologram image at one
// screen pixel per image pixel and reports the mouse in image pixels. It
// never copies the image: the pixels are drawn straight from the window's
// buffer, which printing reads too.

#include "ui/widgets/ImageControl.h"

class QImage;

namespace frangeur {

class HoloImage;

class HoloPicture : public ImageControl {
    Q_OBJECT
  public:
    HoloPicture(const HoloImage& image, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const HoloImage& image_;
};

// The image as a QImage over the same pixels (0x00BBGGRR words are R, G, B, X
// bytes in memory on a little-endian machine); a converted copy elsewhere.
// Valid while the image keeps its side.
QImage pictureOf(const HoloImage& image);

} // namespace frangeur
