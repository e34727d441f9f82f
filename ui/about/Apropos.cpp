#include "ui/about/Apropos.h"

#include "numbers/ProgramVersion.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/BevelFrame.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/Pictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

namespace frangeur {

namespace {

// Names and positions the widget, then returns it, so creating and placing a control is a single
// expression.
template <class W>
W* placed(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// The largest size up to the wanted one at which the text, wrapped, fits the box.
QFont fittingBoldFont(const QString& text, int wantedPixelSize, QSize box) {
    // Tries sizes from the wanted one down to 9 and returns the first whose wrapped, centred text
    // fits in both width and height. For example, with 19 wanted, it returns 19 if that fits, else
    // 18, and so on. When none fits, it falls back to 8.
    for (int size = wantedPixelSize; size > 8; --size) {
        const QFont font = windowFont(size, true);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(QPoint(0, 0), box), Qt::AlignHCenter | Qt::TextWordWrap, text);
        if (needed.width() <= box.width() && needed.height() <= box.height()) return font;
    }
    return windowFont(8, true);
}

} // namespace

TAboutBox::TAboutBox(Platform& platform, QWidget* parent) : QDialog(parent), platform_(platform) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("A propos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont(13));
    // Every child below is placed inside these 309 by 210 pixels, and none of them moves if the
    // box is resized.
    setFixedSize(309, 210);

    Panel2_ = placed(new QWidget(this), "Panel2", 0, 11, 309, 55);
    // Without autofill, the Window colour set in the palette would not be painted behind the
    // panel.
    Panel2_->setAutoFillBackground(true);
    QPalette panelColour = Panel2_->palette();
    panelColour.setColor(QPalette::Window, QColor(232, 224, 216));
    Panel2_->setPalette(panelColour);

    ProgramIcon_ = placed(new QLabel(Panel2_), "ProgramIcon", 12, 3, 49, 49);
    ProgramIcon_->setPixmap(QPixmap::fromImage(programIconImage()));

    const QString product = QString::fromUtf8(kProductName);
    ProductName_ = placed(new QLabel(product, Panel2_), "ProductName", 86, 3, 196, 48);
    ProductName_->setAlignment(Qt::AlignCenter);
    ProductName_->setWordWrap(true);
    // The font is fitted to the label's own 196 by 48 pixels, set just above.
    ProductName_->setFont(fittingBoldFont(product, 19, ProductName_->size()));

    Bevel1_ = placed(new BevelFrame(this), "Bevel1", 10, 78, 219, 123);

    Version_ =
        placed(new QLabel(QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion), this),
               "Version", 20, 89, 66, 16);
    // The label grows to its text's width but never drops below the 66 pixels drawn for it.
    Version_->resize(std::max(66, Version_->sizeHint().width()), 16);
    // Kept for the layout's sake: nothing is written there.
    Comments_ = placed(new QLabel(this), "Comments", 20, 110, 200, 16);

    // The addresses may be wider than the places drawn for them: the links
    // take the width of their text.
    lbMail_ =
        placed(new LinkLabel(QString::fromUtf8(kAuthorMail), this), "lbMail", 20, 161, 90, 16);
    lbMail_->resize(std::max(90, lbMail_->sizeHint().width()), 16);
    lbURL_ = placed(new LinkLabel(QString::fromUtf8(kAuthorHost), this), "lbURL", 20, 176, 134, 16);
    lbURL_->resize(std::max(134, lbURL_->sizeHint().width()), 16);

    // The OK button spans the bevel's height, 79 to 201, with its icon above its text.
    sbOK_ = placed(new QToolButton(this), "sbOK", 240, 79, 61, 122);
    sbOK_->setText(QStringLiteral("OK"));
    sbOK_->setIcon(QIcon(QPixmap::fromImage(checkMarkGlyph())));
    sbOK_->setIconSize(QSize(16, 16));
    sbOK_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sbOK_->setAutoRaise(true);

    // No control takes the focus: the box itself gets the keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);

    connect(sbOK_, &QToolButton::clicked, this, &TAboutBox::sbOKClick);
    connect(lbMail_, &LinkLabel::clicked, this, &TAboutBox::lbMailClick);
    connect(lbURL_, &LinkLabel::clicked, this, &TAboutBox::lbURLClick);
}

void TAboutBox::sbOKClick() {
    close();
}

// Return, keypad Enter and Escape close the box; any other key does nothing.
void TAboutBox::FormKeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) close();
}

void TAboutBox::lbMailClick() {
    // The address becomes a mailto: link opened by the desktop's mail handler.
    platform_.openWithDesktop(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(kAuthorMail)));
}

void TAboutBox::lbURLClick() {
    platform_.openWithDesktop(QUrl(QStringLiteral("http://") + QString::fromUtf8(kAuthorHost)));
}

// Every key is accepted, even one FormKeyDown ignores, so no key is passed on to the parent.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
    event->accept();
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the box on its screen's available area on every show. Nothing moves when no screen
    // is known.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

} // namespace frangeur
