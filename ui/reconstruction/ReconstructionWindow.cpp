#include "ui/reconstruction/ReconstructionWindow.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/reconstruction/ReconstructionView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace frangeur {

namespace {

// Depths are shown to a tenth of a millimetre.
constexpr const char* kDepthPattern = "##0.####";

QString depthText(double depth, char separator) {
    return QString::fromStdString(FormatFloat(kDepthPattern, depth, separator));
}

// "Hologramme de 300 × 300 pixels, 632,8 nm, 600 ppp (dernier calcul)": the
// values the sheet is reconstructed with are those of the run that made it.
QString runText(const RunParameters& params, char separator) {
    return QStringLiteral("Hologramme de %1 × %1 pixels, %2 nm, %3 ppp (dernier calcul)")
        .arg(params.C)
        .arg(QString::fromStdString(FormatFloat("##0.##", params.lambda * 1e9L, separator)))
        .arg(params.d);
}

} // namespace

ReconstructionWindow::ReconstructionWindow(ErrorReporter& errors, char decimalSeparator)
    : QWidget(nullptr, Qt::Window), errors_(errors), separator_(decimalSeparator) {
    setObjectName(QStringLiteral("FReconstruction"));
    setWindowTitle(QString::fromUtf8(kReconstructionCaption));

    Picture_ = new ReconstructionView(this);
    lbZ_ = new QLabel(QStringLiteral("&Distance z (m) :"), this);
    lbZ_->setObjectName(QStringLiteral("lbZ"));
    edZ_ = new QLineEdit(this);
    edZ_->setObjectName(QStringLiteral("edZ"));
    edZ_->setFixedWidth(90);
    lbZ_->setBuddy(edZ_);
    slZ_ = new QSlider(Qt::Horizontal, this);
    slZ_->setObjectName(QStringLiteral("slZ"));
    slZ_->setRange(0, kDepthSteps);
    slZ_->setPageStep(kDepthSteps / 20);
    lbInfo_ = new QLabel(this);
    lbInfo_->setObjectName(QStringLiteral("lbInfo"));

    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(lbZ_);
    depthRow->addWidget(edZ_);
    depthRow->addWidget(slZ_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture_, 1);
    layout->addLayout(depthRow);
    layout->addWidget(lbInfo_);

    connect(slZ_, &QSlider::valueChanged, this, [this](int position) { slZChange(position); });
    connect(edZ_, &QLineEdit::editingFinished, this, [this] { edZExit(); });

    worker_ = std::make_unique<ReconstructionWorker>(
        [this](const ReconstructionPicture& result) { received(result); },
        [this](uint64_t hologram, const std::string& message) { failed(hologram, message); });
    showBusyWhileRunning(worker_->job(), *Picture_);
}

ReconstructionWindow::~ReconstructionWindow() {
    worker_.reset();
}

void ReconstructionWindow::load(std::shared_ptr<const HoloImage> image,
                                const ReconstructionRun& run, uint64_t number) {
    run_ = run;
    range_ = sliderRange(run_);
    number_ = number;
    updating_ = false;
    Picture_->clear();
    Picture_->setPictureSide(run_.params.C);
    lbInfo_->setText(runText(run_.params, separator_));
    worker_->setHologram(std::move(image), run_.params.p, run_.params.lambda, number);
    showDepthInControls();
}

void ReconstructionWindow::setDepth(double depth) {
    depth_ = depth;
    showDepthInControls();
    request();
}

const QImage& ReconstructionWindow::picture() const {
    return Picture_->picture();
}

const std::vector<FocusMark>& ReconstructionWindow::marks() const {
    return Picture_->marks();
}

void ReconstructionWindow::showDepthInControls() {
    edZ_->setText(depthText(depth_, separator_));
    movingSlider_ = true;
    slZ_->setValue(positionOfDepth(range_, depth_, kDepthSteps));
    movingSlider_ = false;
}

void ReconstructionWindow::slZChange(int position) {
    if (movingSlider_) return;
    depth_ = depthAtPosition(range_, position, kDepthSteps);
    edZ_->setText(depthText(depth_, separator_));
    request();
}

void ReconstructionWindow::edZExit() {
    const QString text = edZ_->text();
    if (text == depthText(depth_, separator_)) return; // nothing typed
    try {
        const double depth = static_cast<double>(StrToFloat(text.toStdString(), separator_));
        if (!std::isfinite(depth) || !(depth > 0))
            throw Error("La distance de reconstruction doit être un nombre positif de mètres");
        setDepth(depth);
    } catch (const Error& e) {
        edZ_->setText(depthText(depth_, separator_));
        // Shown once the focus has settled, as for the main window's fields.
        errors_.reportLater(QString::fromUtf8(e.what()));
    }
}

void ReconstructionWindow::request() {
    if (number_ == 0) return;
    updating_ = true;
    worker_->request(depth_);
}

void ReconstructionWindow::received(const ReconstructionPicture& result) {
    // A picture of an earlier hologram, or of one given back on closing.
    if (result.hologram != number_) return;
    shownDepth_ = result.depth;
    Picture_->setPicture(result.picture, focusMarksAt(run_, result.depth));
    if (result.depth == depth_) updating_ = false;
    emit pictureShown();
}

void ReconstructionWindow::failed(uint64_t hologram, const std::string& message) {
    // The failure of a hologram given before the one shown now says nothing
    // of this one, which the worker holds already.
    if (hologram != number_) return;
    // Nothing more can be computed for this hologram: it is given back, and
    // the next opening of the window tries again.
    worker_->release();
    number_ = 0;
    updating_ = false;
    errors_.report(QString::fromStdString(message));
}

void ReconstructionWindow::closeEvent(QCloseEvent* event) {
    // A reconstruction holds about 72 bytes per hologram pixel: it is not
    // kept for a window nobody sees.
    worker_->release();
    number_ = 0;
    updating_ = false;
    Picture_->clear();
    QWidget::closeEvent(event);
}

} // namespace frangeur
