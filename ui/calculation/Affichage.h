#pragma once
// The hologram window FHolo: its only content is the image control Image1,
// which shows the hologram image at one screen pixel per image pixel. The
// window holds that image: a completed synthesis run hands it over, printing,
// the export and the preview share it (it never changes once made, so they
// read it on threads of their own while the window goes on). It follows the
// hologram side: a change of side gives a new white image, which holds no
// pixels until a run writes it, so that any side is applied at once. The
// window hides on a left click and moves with the right button held.
//
// The client area is the hologram's, as long as that fits the screen (less a
// margin); a larger hologram is shown in a client area as large as the
// screen allows, and scrolls inside it (scroll bars, wheel, the middle
// button held). The view can be zoomed: Ctrl+0 one screen pixel per pixel,
// Ctrl+9 the whole hologram in the window, Ctrl++ and Ctrl+- by steps; below
// one pixel per pixel each screen pixel shows the average of the pixels it
// covers (computed by a job, shown when ready). The caption tells a zoom
// other than 100 %. Printing and the export never see the zoom.
//
// The window is first shown beside the main window rather than over it.

#include "synthesis/HoloImage.h"
#include "ui/platform/Job.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QScrollArea;

namespace frangeur {

class HoloPicture;

// Where the window stands when created, and its first client size.
inline constexpr int kHoloLeft = 354;
inline constexpr int kHoloTop = 141;
inline constexpr int kHoloStartSide = 200;
// What the window leaves of the screen's available area, for its frame.
inline constexpr int kHoloScreenMargin = 48;
// The zooms Ctrl++ and Ctrl+- go through: powers of two in these bounds.
inline constexpr double kSmallestZoom = 1.0 / 64;
inline constexpr double kLargestZoom = 16;

class TFHolo : public QWidget {
    Q_OBJECT
  public:
    explicit TFHolo(QWidget* parent = nullptr);
    ~TFHolo() override;

    // The side of the hologram image.
    int32_t side() const { return side_; }

    // The image of the last completed run, colours 0x00BBGGRR; null while
    // the image is a new white one.
    const std::shared_ptr<const HoloImage>& hologram() const { return hologram_; }

    // The image as the window shows it: the hologram, or a white image of the
    // side, made when first asked for (for the tests and tools that compare
    // pixels; the program itself never needs the white pixels).
    const HoloImage& image() const;

    // The image control showing it (replaced at each change of side), and
    // the area it scrolls in when it is larger than the window.
    HoloPicture& Image1() const { return *Image1_; }
    QScrollArea& scrollArea() const { return *area_; }

    // Gives the window a new white image of this side and a client area of
    // that size, and brings it back to 10 when it stands left of or above the
    // screen's origin. The hologram before is let go; the zoom is 100 %.
    void replaceImage(int32_t side);

    // The finished image of a completed run (computed in a buffer of its
    // own) takes the place of the window's; the window fits its side.
    void adoptImage(std::shared_ptr<const HoloImage> image) noexcept;

    // The image holds no finished hologram: it is new (white, since the
    // window's creation or a change of side).
    bool imageIsBlank() const { return !hologram_; }

    // The window the hologram window is first placed beside.
    void setCompanion(QWidget* window) { companion_ = window; }

    // Shows the window at the end of a run: in front, unless it would then
    // hide the main window entirely (the main window stays in front then).
    void showAfterRun();

    // The zoom: screen pixels per hologram pixel.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomIn();       // Ctrl++
    void zoomOut();      // Ctrl+-
    void zoomToFit();    // Ctrl+9
    void zoomToPixels(); // Ctrl+0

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

    // The averaged picture of the zoom is being made.
    bool reducing() const { return reduction_.running(); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void newImage1();
    void fitWindow();
    QSize screenRoom() const;
    int shownSide() const;
    void showZoom();
    void reduce();

    bool Deplacement_ = false;
    int32_t PriseX_ = 0;
    int32_t PriseY_ = 0;
    QPoint grabbed_; // where the right button was pressed, in Image1's pixels
    bool scrolling_ = false;
    QPoint scrollFrom_, scrollStart_; // the middle button's press on the screen, the bars then

    int32_t side_ = kHoloStartSide;
    double zoom_ = 1;
    std::shared_ptr<const HoloImage> hologram_;
    mutable std::optional<HoloImage> white_; // image() of a blank window
    QScrollArea* area_ = nullptr;
    HoloPicture* Image1_ = nullptr;
    QPointer<QWidget> companion_;
    bool placed_ = false;

    struct Reduction;
    std::shared_ptr<Reduction> reduced_; // what the reduction job makes
    Job reduction_;
};

} // namespace frangeur
