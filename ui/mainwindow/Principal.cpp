#include "ui/mainwindow/Principal.h"

#include "numbers/StartValues.h"
#include "scene/Scene.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/HelpFile.h"
#include "ui/mainwindow/MainMenu.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PixelImage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QUrl>

namespace frangeur {

TF::TF(Scene& scene, Platform& platform, char decimalSeparator, QWidget* parent)
    : QMainWindow(parent), scene_(scene), platform_(platform), separator_(decimalSeparator) {
    setObjectName(QStringLiteral("F"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    // Fixed single border, system menu and minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont(11));
    // The window holds the focus itself whenever no control does; it never
    // takes it by a click or by Tab.
    setFocusPolicy(Qt::NoFocus);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    buildMainControls(*client, *this, ui_);
    buildMainMenu(*menuBar(), ui_);
    setMainTabOrder(ui_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    errors_ = std::make_unique<ErrorReporter>(platform_, this);
    focus_ = std::make_unique<FocusPolicy>(*this);
    fields_ = std::make_unique<FieldRules>(ui_, *focus_, *errors_, scene_, separator_);
    options_ = std::make_unique<OptionRules>(ui_, *ui_.gbEpsilon, *focus_);
    bindHandlers();

    FormCreate();
}

TF::~TF() {
    // FormDestroy: the points go with the window.
    scene_.Objets.clear();
    // The field rules go first: the controls may still report a focus change
    // while the window is taken down.
    for (FieldEdit* field : findChildren<FieldEdit*>())
        field->setHandler(nullptr);
}

void TF::bindHandlers() {
    fields_->bind();
    options_->bind(*errors_);

    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_.plSaisieHolo, ui_.plReglages, ui_.gbCouleur, ui_.gbEchelleZ, ui_.gbEpsilon,
             ui_.gbDecalImpr, ui_.rbNoirBlanc, ui_.rb256niv, ui_.rbPix, ui_.rbVar, ui_.rbTminL,
             ui_.cbEpsilon, ui_.cbPhiPi, ui_.cbFondBl})
        focus_->releaseOnButtonRelease(*control);

    connect(focus_.get(), &FocusPolicy::buttonReleased, this,
            errors_->guard([this](QWidget*) { rbMouseUp(); }));
    connect(focus_.get(), &FocusPolicy::mainWindowActivated, this,
            errors_->guard([this] { FormActivate(); }));
    connect(ui_.miQuitter, &QAction::triggered, this, errors_->guard([this] { miQuitterClick(); }));
    connect(ui_.miRubrAide, &QAction::triggered, this,
            errors_->guard([this] { miRubrAideClick(); }));
    connect(ui_.miApropos, &QAction::triggered, this, errors_->guard([this] { miAproposClick(); }));
}

void TF::FormCreate() {
    // The views are white from the first event on.
    ui_.ImageXY->image().fill(Qt::white);
    ui_.ImageZY->image().fill(Qt::white);

    scene_.Curseur = TPoint3D{100, 0, 100};
    scene_.Decalage = TPoint3D{0, 0, 0};
    scene_.PointRef = TPoint3D{100, 0, 100};

    ui_.cbCouleur1->setCurrentIndex(start::kColour1);
    ui_.cbCouleur2->setCurrentIndex(start::kColour2);

    // The decimal defaults in the user's separator, so that the fields'
    // conversion reads them back.
    ui_.edEchTZ->setText(QString::fromStdString(start::startText(start::kObjectDepth, separator_)));
    ui_.edLambda->setText(QString::fromStdString(start::startText(start::kWavelength, separator_)));
}

void TF::releaseFocus() {
    focus_->releaseFocus();
}

bool TF::controlHasFocus() const {
    return focus_->controlHasFocus();
}

void TF::registerForm(QWidget& form) {
    focus_->registerForm(form);
}

void TF::FormActivate() {
    releaseFocus();
}

void TF::rbMouseUp() {
    releaseFocus();
}

void TF::FormKeyDown(QKeyEvent& event) {
    if (formKeyHandler_) formKeyHandler_(event);
}

void TF::miQuitterClick() {
    // A run in progress goes on while the question is asked: it is stopped
    // only once the answer lets the program end.
    if (quitGuard_ && !quitGuard_()) return;
    quitNow();
}

void TF::quitNow() {
    // Whatever is in progress stops: nothing is left half done.
    emit quitRequested();
    // Quitting closes every window first: this one must not ask again.
    quitting_ = true;
    const auto over = qScopeGuard([this] { quitting_ = false; });
    QCoreApplication::quit();
}

void TF::miRubrAideClick() {
    // Looked for in the current directory first, not beside the program.
    platform_.openWithDesktop(
        QUrl::fromLocalFile(helpFilePath(QDir::currentPath(), installedDataFolder())));
}

void TF::miAproposClick() {
    if (aboutBox_) platform_.execModal(*aboutBox_);
}

void TF::keyPressEvent(QKeyEvent* event) {
    // Keys that a control let through are not the window's.
    if (QApplication::focusWidget() != this) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    errors_->run([&] { FormKeyDown(*event); });
}

void TF::closeEvent(QCloseEvent* event) {
    // The main window's end is the program's, whatever other window is open;
    // it is refused when the unsaved work must stay.
    if (quitting_) {
        event->accept();
        return;
    }
    bool mayQuit = false;
    errors_->run([&] { mayQuit = !quitGuard_ || quitGuard_(); });
    if (!mayQuit) {
        event->ignore();
        return;
    }
    event->accept();
    quitNow();
}

} // namespace frangeur
