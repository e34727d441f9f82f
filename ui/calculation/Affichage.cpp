#include "ui/calculation/Affichage.h"

#include "ui/widgets/HoloPicture.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace frangeur {

// What a reduction job makes, and for which image and size.
struct TFHolo::Reduction {
    std::shared_ptr<const HoloImage> image;
    int side = 0;
    QImage picture;
};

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
    fitWindow();
    newImage1();

    const auto shortcut = [this](QList<QKeySequence> keys, void (TFHolo::*command)()) {
        for (const QKeySequence& key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, command);
    };
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, &TFHolo::zoomToPixels);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_9)}, &TFHolo::zoomToFit);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             &TFHolo::zoomIn);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TFHolo::zoomOut);
    connect(&reduction_, &Job::ended, this, [this](JobEnd end) {
        const std::shared_ptr<Reduction> made = std::exchange(reduced_, nullptr);
        // The picture of what the window still shows, or of nothing any more.
        if (end == JobEnd::Completed && made && made->image == hologram_ &&
            made->side == shownSide())
            Image1_->setScale(zoom_, made->picture);
        if (zoom_ < 1 && !Image1_->hasReduction()) reduce();
    });
}

TFHolo::~TFHolo() = default;

QSize TFHolo::screenRoom() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return QSize(shownSide(), shownSide());
    const QSize room =
        screen->availableGeometry().size() - QSize(kHoloScreenMargin, kHoloScreenMargin);
    return room.expandedTo(QSize(1, 1));
}

int TFHolo::shownSide() const {
    return std::max(static_cast<int>(std::lround(std::max(side_, 0) * zoom_)), 0);
}

void TFHolo::fitWindow() {
    // The screen's room, less the frame's: a window larger than the screen
    // would hide its own caption, and its buffer alone would take as much
    // memory as the image.
    const QSize room = screenRoom();
    const int shown = shownSide();
    setFixedSize(std::min(shown, room.width()), std::min(shown, room.height()));
}

void TFHolo::newImage1() {
    // The scroll area deletes the image control it showed.
    Image1_ = new HoloPicture(nullptr);
    Image1_->setImage(hologram_);
    Image1_->setScale(zoom_);
    Image1_->resize(shownSide(), shownSide());
    area_->setWidget(Image1_);
    connect(Image1_, &HoloPicture::clicked, this, [this] { Image1Click(); });
    connect(Image1_, &HoloPicture::mousePressed, this,
            [this](Qt::MouseButton button, QPoint at) { Image1MouseDown(button, at); });
    connect(Image1_, &HoloPicture::mouseMoved, this,
            [this](QPoint at, QPoint onScreen) { Image1MouseMove(at, onScreen); });
    connect(Image1_, &HoloPicture::mouseReleased, this, [this] { Image1MouseUp(); });
    Image1_->show();
    if (zoom_ < 1) reduce();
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
    zoom_ = 1;
    Deplacement_ = false;
    scrolling_ = false;
    showZoom();
    fitWindow();
    newImage1();
    if (x() < 0) move(10, y());
    if (y() < 0) move(x(), 10);
}

void TFHolo::adoptImage(std::shared_ptr<const HoloImage> image) noexcept {
    hologram_ = std::move(image);
    white_.reset();
    if (side_ != hologram_->side() || Image1_->width() != shownSide()) {
        side_ = hologram_->side();
        fitWindow();
        newImage1();
        return;
    }
    Image1_->setImage(hologram_);
    Image1_->setScale(zoom_);
    if (zoom_ < 1) reduce();
}

void TFHolo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first time, beside the main window rather than over it: on its
    // right when the screen has room there, else on its left.
    if (placed_) return;
    placed_ = true;
    if (!companion_ || !companion_->isVisible() || pos() != QPoint(kHoloLeft, kHoloTop)) return;
    const QRect main = companion_->frameGeometry();
    const QScreen* screen = companion_->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    constexpr int kGap = 8;
    if (main.right() + kGap + size.width() <= room.right())
        move(main.right() + kGap, main.top());
    else if (main.left() - kGap - size.width() >= room.left())
        move(main.left() - kGap - size.width(), main.top());
}

void TFHolo::showAfterRun() {
    show();
    if (companion_ && companion_->isVisible() &&
        frameGeometry().contains(companion_->frameGeometry())) {
        companion_->raise();
        return;
    }
    raise();
    activateWindow();
}

void TFHolo::setZoom(double zoom) {
    zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    if (zoom == zoom_) return;
    // The point at the centre of the view stays there.
    QScrollBar* h = area_->horizontalScrollBar();
    QScrollBar* v = area_->verticalScrollBar();
    const double cx = (h->value() + area_->viewport()->width() / 2.0) / zoom_;
    const double cy = (v->value() + area_->viewport()->height() / 2.0) / zoom_;
    zoom_ = zoom;
    showZoom();
    fitWindow();
    Image1_->setScale(zoom_);
    Image1_->resize(shownSide(), shownSide());
    area_->widget()->updateGeometry();
    h->setValue(static_cast<int>(std::lround(cx * zoom_ - area_->viewport()->width() / 2.0)));
    v->setValue(static_cast<int>(std::lround(cy * zoom_ - area_->viewport()->height() / 2.0)));
    if (zoom_ < 1) reduce();
}

void TFHolo::zoomIn() {
    setZoom(std::exp2(std::floor(std::log2(zoom_) + 1e-9) + 1));
}

void TFHolo::zoomOut() {
    setZoom(std::exp2(std::ceil(std::log2(zoom_) - 1e-9) - 1));
}

void TFHolo::zoomToFit() {
    const QSize room = screenRoom();
    const int side = std::max(side_, 1);
    setZoom(std::min(1.0, std::min(room.width(), room.height()) / static_cast<double>(side)));
}

void TFHolo::zoomToPixels() {
    setZoom(1);
}

void TFHolo::showZoom() {
    const long percent = std::lround(zoom_ * 100);
    setWindowTitle(percent == 100 ? QStringLiteral("Hologramme")
                                  : QStringLiteral("Hologramme (%1 %)").arg(std::max(percent, 1L)));
}

void TFHolo::reduce() {
    // One at a time; the one for the latest zoom follows the end of another.
    if (!hologram_ || reduction_.running()) return;
    auto reduction = std::make_shared<Reduction>();
    reduction->image = hologram_;
    reduction->side = shownSide();
    reduction_.start([reduction](JobContext&) {
        reduction->picture = averagedPicture(*reduction->image, reduction->side);
    });
    reduced_ = std::move(reduction);
}

void TFHolo::Image1Click() {
    close();
}

void TFHolo::Image1MouseDown(Qt::MouseButton button, QPoint position) {
    if (button == Qt::MiddleButton) {
        // The view follows the pointer while the middle button is held.
        scrolling_ = true;
        scrollFrom_ = Image1_->mapToGlobal(position);
        scrollStart_ =
            QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value());
        return;
    }
    if (button != Qt::RightButton) return;
    grabbed_ = position;
    PriseX_ = static_cast<int32_t>(std::floor(position.x() / zoom_));
    PriseY_ = static_cast<int32_t>(std::floor(position.y() / zoom_));
    Deplacement_ = true;
}

void TFHolo::Image1MouseMove(QPoint position, QPoint onScreen) {
    (void)position;
    if (scrolling_) {
        const QPoint to = scrollStart_ - (onScreen - scrollFrom_);
        area_->horizontalScrollBar()->setValue(to.x());
        area_->verticalScrollBar()->setValue(to.y());
        return;
    }
    if (!Deplacement_) return;
    // The window goes where the grabbed pixel lies under the pointer. The
    // pointer's place on the screen is used rather than its place in the
    // image, which lags behind while the window system carries out the
    // previous move.
    const QPoint imageOrigin = Image1_->mapTo(this, QPoint(0, 0));
    const QPoint frameToClient = geometry().topLeft() - pos();
    move(onScreen - grabbed_ - imageOrigin - frameToClient);
}

void TFHolo::Image1MouseUp() {
    Deplacement_ = false;
    scrolling_ = false;
}

} // namespace frangeur
