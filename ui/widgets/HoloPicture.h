#pragma once
// The image control of the hologram window: shows a hologram image at one
// screen pixel per image pixel and reports the mouse in image pixels. It
// never copies the image: the pixels are drawn straight from the image it
// shares with whoever else reads it (printing, the export). Without an
// image it shows a white square of its own size: a new hologram is white,
// and is made only when a run writes it.

#include "ui/widgets/ImageControl.h"

#include <memory>

class QImage;

namespace frangeur {

class HoloImage;

class HoloPicture : public ImageControl {
    Q_OBJECT
  public:
    explicit HoloPicture(QWidget* parent);

    // The image shown, or none for white.
    void setImage(std::shared_ptr<const HoloImage> image);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const HoloImage> image_;
};

// The image as a QImage over the same pixels (0x00BBGGRR words are R, G, B, X
// bytes in memory on a little-endian machine); a converted copy elsewhere.
// Valid while the image keeps its side.
QImage pictureOf(const HoloImage& image);

} // namespace frangeur
