#include "ui/calculation/Affichage.h"

#include "ui/widgets/HoloPicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace frangeur {

TFHolo::TFHolo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FHolo"));
    setWindowTitle(QStringLiteral("Hologramme"));
    // Dialog border: fixed size, a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(kHoloLeft, kHoloTop);
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("Defilement"));
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    setClientSide(kHoloStartSide);
    newImage1();
}

TFHolo::~TFHolo() = default;

void TFHolo::setClientSide(int32_t side) {
    // The screen's room, less the frame's: a window larger than the screen
    // would hide its own caption, and its buffer alone would take as much
    // memory as the image.
    QSize room(side, side);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        room = screen->availableGeometry().size() - QSize(kHoloScreenMargin, kHoloScreenMargin);
    setFixedSize(std::min(side, std::max(room.width(), 1)),
                 std::min(side, std::max(room.height(), 1)));
}

void TFHolo::newImage1() {
    // The scroll area deletes the image control it showed.
    Image1_ = new HoloPicture(nullptr);
    Image1_->setImage(hologram_);
    Image1_->resize(std::max(side_, 0), std::max(side_, 0));
    area_->setWidget(Image1_);
    connect(Image1_, &HoloPicture::clicked, this, [this] { Image1Click(); });
    connect(Image1_, &HoloPicture::mousePressed, this,
            [this](Qt::MouseButton button, QPoint at) { Image1MouseDown(button, at); });
    connect(Image1_, &HoloPicture::mouseMoved, this,
            [this](QPoint at, QPoint onScreen) { Image1MouseMove(at, onScreen); });
    connect(Image1_, &HoloPicture::mouseReleased, this, [this] { Image1MouseUp(); });
    Image1_->show();
}

const HoloImage& TFHolo::image() const {
    if (hologram_) return *hologram_;
    if (!white_ || white_->side() != std::max(side_, 0)) white_.emplace(side_);
    return *white_;
}

void TFHolo::replaceImage(int32_t side) {
    hologram_.reset();
    white_.reset();
    side_ = side;
    Deplacement_ = false;
    setClientSide(side);
    newImage1();
    if (x() < 0) move(10, y());
    if (y() < 0) move(x(), 10);
}

void TFHolo::adoptImage(std::shared_ptr<const HoloImage> image) noexcept {
    hologram_ = std::move(image);
    white_.reset();
    if (side_ != hologram_->side() || Image1_->width() != side_) {
        side_ = hologram_->side();
        setClientSide(side_);
        newImage1();
        return;
    }
    Image1_->setImage(hologram_);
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
