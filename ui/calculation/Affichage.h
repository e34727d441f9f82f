#pragma once
// The hologram window FHolo: its only content is the image control Image1,
// which shows the hologram image at one screen pixel per image pixel. The
// window owns that image: a completed synthesis run hands it over, printing
// and the bitmap export read it. It follows the hologram side (a new white image and a new
// client size whenever the side changes), hides on a left click and moves
// with the right button held.

#include "synthesis/HoloImage.h"

#include <QWidget>

#include <cstdint>

namespace frangeur {

class HoloPicture;

// Where the window stands when created, and its first client size.
inline constexpr int kHoloLeft = 354;
inline constexpr int kHoloTop = 141;
inline constexpr int kHoloStartSide = 200;

class TFHolo : public QWidget {
    Q_OBJECT
  public:
    explicit TFHolo(QWidget* parent = nullptr);
    ~TFHolo() override;

    // The hologram image, CoteHolo x CoteHolo colours 0x00BBGGRR. White when
    // new; the image created with the window is 200 x 200.
    HoloImage& image() { return image_; }
    const HoloImage& image() const { return image_; }

    // The image control showing it (replaced at each change of side).
    HoloPicture& Image1() const { return *Image1_; }

    // Gives the window a new white image of this side and a client area of
    // that size, and brings it back to 10 when it stands left of or above the
    // screen's origin. Throws ResourceError when the image cannot be made;
    // the window and its image are then unchanged.
    void replaceImage(int32_t side);

    // The finished image of a completed run (computed in a buffer of its
    // own) takes the place of the window's; the window fits its side.
    void adoptImage(HoloImage&& image) noexcept;

    // The image holds no finished hologram: it is new (white, since the
    // window's creation or a change of side).
    bool imageIsBlank() const { return blank_; }

    // Handlers of Image1.
    void Image1Click();
    void Image1MouseDown(Qt::MouseButton button, QPoint position);
    void Image1MouseMove(QPoint position, QPoint onScreen);
    void Image1MouseUp();

    // Move state: the window follows the pointer while the right button,
    // pressed at image pixel (PriseX, PriseY), is held.
    bool Deplacement() const { return Deplacement_; }
    int32_t PriseX() const { return PriseX_; }
    int32_t PriseY() const { return PriseY_; }

  private:
    void newImage1();
    void setClientSide(int32_t side);

    bool Deplacement_ = false;
    int32_t PriseX_ = 0;
    int32_t PriseY_ = 0;

    HoloImage image_;
    HoloPicture* Image1_ = nullptr;
    bool blank_ = true;
};

} // namespace frangeur
