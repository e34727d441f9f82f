#include "ui/calculation/Affichage.h"

#include "numbers/Errors.h"
#include "ui/widgets/HoloPicture.h"

#include <new>
#include <stdexcept>

namespace frangeur {

TFHolo::TFHolo(QWidget* parent) : QWidget(parent), image_(kHoloStartSide) {
    setObjectName(QStringLiteral("FHolo"));
    setWindowTitle(QStringLiteral("Hologramme"));
    // Dialog border: fixed size, a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(kHoloLeft, kHoloTop);
    setClientSide(kHoloStartSide);
    newImage1();
}

TFHolo::~TFHolo() = default;

void TFHolo::setClientSide(int32_t side) {
    setFixedSize(side, side);
}

void TFHolo::newImage1() {
    delete Image1_;
    Image1_ = new HoloPicture(image_, this);
    Image1_->setGeometry(0, 0, image_.side(), image_.side());
    connect(Image1_, &HoloPicture::clicked, this, [this] { Image1Click(); });
    connect(Image1_, &HoloPicture::mousePressed, this,
            [this](Qt::MouseButton button, QPoint at) { Image1MouseDown(button, at); });
    connect(Image1_, &HoloPicture::mouseMoved, this,
            [this](QPoint at, QPoint onScreen) { Image1MouseMove(at, onScreen); });
    connect(Image1_, &HoloPicture::mouseReleased, this, [this] { Image1MouseUp(); });
    Image1_->show();
}

void TFHolo::replaceImage(int32_t side) {
    // The new image is made first: when the memory is not there, the old
    // hologram and the window stay as they were.
    HoloImage fresh;
    try {
        fresh.reset(side);
    } catch (const std::bad_alloc&) {
        throw ResourceError("Plus de ressources système");
    } catch (const std::length_error&) {
        throw ResourceError("Plus de ressources système");
    }
    image_ = std::move(fresh);
    blank_ = true;
    Deplacement_ = false;
    setClientSide(side);
    newImage1();
    if (x() < 0) move(10, y());
    if (y() < 0) move(x(), 10);
}

void TFHolo::adoptImage(HoloImage&& image) noexcept {
    image_ = std::move(image);
    blank_ = false;
    if (Image1_->width() != image_.side() || width() != image_.side()) {
        setClientSide(image_.side());
        newImage1();
    }
    Image1_->update();
}

void TFHolo::Image1Click() {
    close();
}

void TFHolo::Image1MouseDown(Qt::MouseButton button, QPoint position) {
    if (button != Qt::RightButton) return;
    PriseX_ = position.x();
    PriseY_ = position.y();
    Deplacement_ = true;
}

void TFHolo::Image1MouseMove(QPoint position, QPoint onScreen) {
    if (!Deplacement_) return;
    // The window goes where the grabbed pixel lies under the pointer. The
    // pointer's place on the screen is used rather than its place in the
    // image, which lags behind while the window system carries out the
    // previous move.
    (void)position;
    const QPoint imageOrigin = Image1_->mapTo(this, QPoint(0, 0));
    const QPoint frameToClient = geometry().topLeft() - pos();
    move(onScreen - QPoint(PriseX_, PriseY_) - imageOrigin - frameToClient);
}

void TFHolo::Image1MouseUp() {
    Deplacement_ = false;
}

} // namespace frangeur
