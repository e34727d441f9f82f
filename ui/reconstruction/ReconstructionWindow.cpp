/*
 * Builds and runs the reconstruction window: a picture, a depth field with a logarithmic slider, a
 * choice between the ideal and the printed sheet, printer fields, and geometry and quality labels.
 * load() takes a hologram image, its run and its number and hands them to a ReconstructionWorker.
 * Each change of depth or settings calls request(), and the worker's callbacks received() and
 * failed() show the picture or report the failure. number_ is the hologram held, and 0 means none,
 * so request() and rebuild() do nothing until the next load. Closing the window releases the
 * worker's data.
 */
#include "ui/reconstruction/ReconstructionWindow.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/HologramGeometry.h"
#include "synthesis/PrinterValues.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/reconstruction/ReconstructionView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace frangeur {

namespace {

// Depths are shown to a tenth of a millimetre.
constexpr const char* kDepthPattern = "##0.####";

QString depthText(double depth, char separator) {
    // The window's own separator is used, so the text shown matches what edZExit parses back.
    return QString::fromStdString(FormatFloat(kDepthPattern, depth, separator));
}

} // namespace

namespace {

// "Hologramme de 300 × 300 pixels, 632,8 nm, 600 ppp (dernier calcul)": the
// values the sheet is reconstructed with are those of the run that made it.
QString runText(const RunParameters& params, char separator) {
    // %1 is used twice, for the side C; lambda is converted to nanometres in long double before
    // formatting.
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
    build();
    // The worker is made after build(), since its callbacks use the widgets that build() creates.
    worker_ = std::make_unique<ReconstructionWorker>(
        [this](const ReconstructionPicture& result) { received(result); },
        [this](uint64_t hologram, const std::string& message) { failed(hologram, message); });
    showBusyWhileRunning(worker_->job(), *Picture_);
    connect(&worker_->job(), &Job::progressed, this,
            [this](const JobProgress& progress) { buildProgressed(progress); });
    // The progress bar hides when the job ends, whatever stage it was showing.
    connect(&worker_->job(), &Job::ended, pbFeuille_, &QWidget::hide);
}

void ReconstructionWindow::setBudget(int64_t bytes) {
    worker_->setBudget(bytes);
}

// Building a sheet's reconstruction may take a while (a printed sheet whose
// hologram must first be computed in black and white): its stage and
// progress show under the picture until it ends.
void ReconstructionWindow::buildProgressed(const JobProgress& progress) {
    // Only the three known stages are shown; any other stage returns before the bar is touched.
    const char* stage = progress.stage == kPrinting      ? "Impression en noir et blanc : %p %"
                        : progress.stage == kDrawing     ? "Dessin des points d'encre"
                        : progress.stage == kPropagating ? "Propagation de la lumière"
                                                         : nullptr;
    if (!stage) return;
    pbFeuille_->setFormat(QString::fromUtf8(stage));
    // A maximum of 0 gives the range 0..0, which QProgressBar shows as a busy indicator, and the
    // value is then left alone.
    pbFeuille_->setRange(0, progress.maximum > 0 ? static_cast<int>(progress.maximum) : 0);
    if (progress.maximum > 0) pbFeuille_->setValue(static_cast<int>(progress.value));
    pbFeuille_->show();
}

void ReconstructionWindow::build() {
    // named sets the object name and returns the widget, so each widget is created and named in
    // one expression.
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Picture_ = new ReconstructionView(this);
    lbZ_ = named(new QLabel(QStringLiteral("&Distance z (m) :"), this), "lbZ");
    edZ_ = named(new QLineEdit(this), "edZ");
    edZ_->setFixedWidth(90);
    lbZ_->setBuddy(edZ_);
    slZ_ = named(new QSlider(Qt::Horizontal, this), "slZ");
    slZ_->setRange(0, kDepthSteps);
    // A page step moves the slider by a twentieth of its steps.
    slZ_->setPageStep(kDepthSteps / 20);
    lbInfo_ = named(new QLabel(this), "lbInfo");
    lbQualite_ = named(new QLabel(this), "lbQualite");
    lbFenetre_ = named(new QLabel(this), "lbFenetre");
    lbFenetre_->setWordWrap(true);
    lbFenetre_->hide();
    pbFeuille_ = named(new QProgressBar(this), "pbFeuille");
    pbFeuille_->setTextVisible(true);
    pbFeuille_->hide();

    rbIdeale_ = named(new QRadioButton(QStringLiteral("Image &idéale"), this), "rbIdeale");
    rbFeuille_ = named(new QRadioButton(QStringLiteral("&Feuille imprimée"), this), "rbFeuille");
    // Both radio buttons have the window as parent, so they are exclusive; the ideal image is
    // checked by default.
    rbIdeale_->setChecked(true);
    cbLumiere_ = named(new QCheckBox(QStringLiteral("&Lumière directe"), this), "cbLumiere");

    auto* printer = named(new QGroupBox(QStringLiteral("Imprimante"), this), "gbImprimante");
    auto* printerForm = new QFormLayout(printer);
    const auto field = [&](const char* label, const char* name) {
        auto* edit = named(new QLineEdit(printer), name);
        edit->setFixedWidth(80);
        printerForm->addRow(QString::fromUtf8(label), edit);
        // Each printer field is checked when editing finishes, through printerFieldLeft, which
        // tells the fields apart by their address.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { printerFieldLeft(*edit); });
        return edit;
    };
    edResolution_ = field("Résolution &réelle (ppp) :", "edResolution");
    edPoint_ = field("&Point d'encre (µm) :", "edPoint");
    edEncre_ = field("Transmission de l'&encre :", "edEncre");
    edFilm_ = field("Transmission du fil&m :", "edFilm");
    edResolution_->setPlaceholderText(QStringLiteral("celle du calcul"));
    edPoint_->setPlaceholderText(QStringLiteral("1,4 pas"));

    auto* geometry = named(new QGroupBox(QStringLiteral("Géométrie"), this), "gbGeometrie");
    lbGeometrie_ = named(new QLabel(geometry), "lbGeometrie");
    lbGeometrie_->setWordWrap(true);
    lbGeometrie_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbGeometrie_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(geometry))->addWidget(lbGeometrie_);

    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(lbZ_);
    depthRow->addWidget(edZ_);
    depthRow->addWidget(slZ_, 1);
    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(rbIdeale_);
    sheetRow->addWidget(rbFeuille_);
    sheetRow->addSpacing(16);
    sheetRow->addWidget(cbLumiere_);
    sheetRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(Picture_, 1);
    left->addWidget(pbFeuille_);
    left->addWidget(lbQualite_);
    left->addWidget(lbFenetre_);
    left->addLayout(depthRow);
    left->addLayout(sheetRow);
    left->addWidget(lbInfo_);
    auto* right = new QVBoxLayout;
    right->addWidget(printer);
    right->addWidget(geometry, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    geometry->setMaximumWidth(320);
    printer->setMaximumWidth(320);

    connect(slZ_, &QSlider::valueChanged, this, [this](int position) { slZChange(position); });
    connect(edZ_, &QLineEdit::editingFinished, this, [this] { edZExit(); });
    for (QAbstractButton* option :
         {static_cast<QAbstractButton*>(rbFeuille_), static_cast<QAbstractButton*>(cbLumiere_)})
        connect(option, &QAbstractButton::toggled, this, [this] { takeSettings(); });
    // Fills the printer fields from the default settings_ before any settings are given.
    showPrinterFields();
}

ReconstructionWindow::~ReconstructionWindow() {
    // The worker is destroyed here, before ~QWidget deletes the child widgets its callbacks use.
    worker_.reset();
}

void ReconstructionWindow::load(std::shared_ptr<const HoloImage> image,
                                const ReconstructionRun& run, uint64_t number) {
    // The run is copied into the window, so later runs in the command do not change the one shown.
    run_ = run;
    image_ = std::move(image);
    range_ = sliderRange(run_);
    number_ = number;
    // updating_ is cleared because no request for the new hologram is pending yet.
    updating_ = false;
    // The old picture is cleared, so a picture of the previous hologram never shows beside the new
    // run's values.
    Picture_->clear();
    Picture_->setPictureSide(run_.params.C);
    lbInfo_->setText(runText(run_.params, separator_));
    try {
        // hologramGeometry may throw Error; the geometry label is then left empty instead of
        // failing the whole load.
        const HologramGeometry geometry = hologramGeometry(run_.params, run_.points);
        QStringList lines;
        for (const std::string& line : geometryLines(geometry, separator_))
            lines << QString::fromStdString(line);
        lbGeometrie_->setText(lines.join(u'\n'));
    } catch (const Error&) {
        lbGeometrie_->clear(); // the run did not get as far
    }
    // The worker receives the current sheet settings with the image; showDepthInControls only
    // moves the controls, so no picture is requested until setDepth or a control asks for one.
    worker_->setHologram(image_, run_, settings_, number);
    showDepthInControls();
}

void ReconstructionWindow::setSettings(const SheetSettings& settings) {
    // Signals are blocked so that takeSettings does not run for each control that toggles; rebuild
    // runs once below.
    const QSignalBlocker blockIdeale(rbIdeale_), blockFeuille(rbFeuille_), blockLumiere(cbLumiere_);
    (settings.printed ? rbFeuille_ : rbIdeale_)->setChecked(true);
    cbLumiere_->setChecked(settings.directLight);
    settings_ = settings;
    showPrinterFields();
    rebuild();
}

void ReconstructionWindow::takeSettings() {
    settings_.printed = rbFeuille_->isChecked();
    settings_.directLight = cbLumiere_->isChecked();
    rebuild();
}

void ReconstructionWindow::rebuild() {
    // Without a hologram there is nothing to rebuild; the settings take effect at the next load.
    if (number_ == 0 || !image_) return;
    // The hologram is given again with the new settings, then a picture at the current depth is
    // requested.
    worker_->setHologram(image_, run_, settings_, number_);
    request();
}

namespace {

// A printer field's value: empty is none (0), else a number of the value's
// range, or the Error that says what it must be.
double printerValue(const QLineEdit& field, char separator, PrinterValue which, bool emptyAllowed,
                    const char* must) {
    const QString text = field.text().trimmed();
    // An empty field means 0 only where emptyAllowed is set; otherwise the empty text goes to the
    // parser like any other text.
    if (text.isEmpty() && emptyAllowed) return 0;
    double value = 0;
    try {
        // A parse failure is replaced by the field's own message, which says what the field must
        // hold.
        value = static_cast<double>(StrToFloat(text.toStdString(), separator));
    } catch (const Error&) {
        throw Error(must);
    }
    if (!printerRange(which).holds(value)) throw Error(must);
    return value;
}

} // namespace

void ReconstructionWindow::printerFieldLeft(QLineEdit& field) {
    // The model is edited as a copy, so a refused value leaves settings_.printer unchanged.
    PrinterModel model = settings_.printer;
    try {
        if (&field == edResolution_)
            model.trueResolution =
                printerValue(field, separator_, PrinterValue::TrueResolution, true,
                             "La résolution réelle doit être un nombre positif de points par "
                             "pouce, ou rien pour celle du calcul");
        else if (&field == edPoint_)
            model.dotDiameterUm = printerValue(field, separator_, PrinterValue::DotDiameter, true,
                                               "Le point d'encre doit être un nombre positif de "
                                               "micromètres jusqu'à 1000, ou rien pour "
                                               "1,4 pas");
        else if (&field == edEncre_)
            model.tonerTransmission =
                printerValue(field, separator_, PrinterValue::TonerTransmission, false,
                             "La transmission de l'encre doit être entre 0 et 1");
        else
            model.filmTransmission =
                printerValue(field, separator_, PrinterValue::FilmTransmission, false,
                             "La transmission du film doit être entre 0 et 1");
    } catch (const Error& e) {
        // The fields are rewritten from settings_, which puts back the last accepted value before
        // the error is shown later.
        showPrinterFields();
        errors_.reportLater(QString::fromUtf8(e.what()));
        return;
    }
    // An unchanged value, such as leaving a field without editing it, rebuilds nothing.
    if (model == settings_.printer) return;
    settings_.printer = model;
    showPrinterFields();
    // Printer values only affect the printed sheet, so the ideal image is not rebuilt.
    if (settings_.printed) rebuild();
}

void ReconstructionWindow::showPrinterFields() {
    const auto number = [this](double value) {
        return QString::fromStdString(FormatFloat("##0.####", value, separator_));
    };
    const PrinterModel& m = settings_.printer;
    // A resolution or dot size of 0 means none and shows as an empty field, so the placeholder
    // appears.
    edResolution_->setText(m.trueResolution > 0 ? number(m.trueResolution) : QString());
    edPoint_->setText(m.dotDiameterUm > 0 ? number(m.dotDiameterUm) : QString());
    edEncre_->setText(number(m.tonerTransmission));
    edFilm_->setText(number(m.filmTransmission));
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
    // movingSlider_ makes slZChange ignore the valueChanged this causes, so showing a depth
    // neither rounds it to a slider step nor requests it twice.
    movingSlider_ = true;
    slZ_->setValue(positionOfDepth(range_, depth_, kDepthSteps));
    movingSlider_ = false;
}

void ReconstructionWindow::slZChange(int position) {
    if (movingSlider_) return;
    // A move of the slider sets the depth from its position, so the depth is rounded to a step.
    depth_ = depthAtPosition(range_, position, kDepthSteps);
    edZ_->setText(depthText(depth_, separator_));
    request();
}

void ReconstructionWindow::edZExit() {
    const QString text = edZ_->text();
    // Comparing with the text of the current depth avoids a new request when the focus leaves a
    // field that was not edited.
    if (text == depthText(depth_, separator_)) return; // nothing typed
    try {
        const double depth = static_cast<double>(StrToFloat(text.toStdString(), separator_));
        // !(depth > 0) also refuses NaN; the Error is caught below.
        if (!std::isfinite(depth) || !(depth > 0))
            throw Error("La distance de reconstruction doit être un nombre positif de mètres");
        setDepth(depth);
    } catch (const Error& e) {
        // The field goes back to the text of the current depth before the error is reported.
        edZ_->setText(depthText(depth_, separator_));
        // Shown once the focus has settled, as for the main window's fields.
        errors_.reportLater(QString::fromUtf8(e.what()));
    }
}

void ReconstructionWindow::request() {
    // Without a hologram no request is made; updating_ stays set until a picture at depth_
    // arrives.
    if (number_ == 0) return;
    updating_ = true;
    worker_->request(depth_);
}

void ReconstructionWindow::received(const ReconstructionPicture& result) {
    // A picture of an earlier hologram, or of one given back on closing.
    if (result.hologram != number_) return;
    // shownDepth_ is the depth of the picture on screen, which can lag behind depth_ while a later
    // request is running.
    shownDepth_ = result.depth;
    // The marks within the window of the sheet shown, in its pixels.
    std::vector<FocusMark> marks;
    for (const FocusMark& m : focusMarksAt(run_, result.depth)) {
        // Marks come in hologram pixels; shifting by firstPixel gives pixels of the window shown,
        // so a mark at 150 with firstPixel 100 becomes 50 and is kept only if below pixels.
        const FocusMark in{m.x - result.firstPixel, m.y - result.firstPixel};
        if (in.x >= 0 && in.y >= 0 && in.x < result.pixels && in.y < result.pixels)
            marks.push_back(in);
    }
    Picture_->setPictureSide(result.pixels);
    Picture_->setPicture(result.picture, std::move(marks));
    figures_ = result.figures;
    lbQualite_->setText(QString::fromStdString(figuresText(figures_, separator_)));
    SheetField shown;
    shown.firstPixel = result.firstPixel;
    shown.pixels = result.pixels;
    // The note is shown only when sheetWindowNote returns text for this window of the C-pixel
    // hologram.
    const std::string note = sheetWindowNote(shown, run_.params.C);
    lbFenetre_->setVisible(!note.empty());
    lbFenetre_->setText(QString::fromStdString(note));
    // Only a picture at the latest requested depth ends the update; pictures at older depths leave
    // updating_ set.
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
    // number_ 0 stops request and rebuild until load gives a hologram again.
    number_ = 0;
    updating_ = false;
    errors_.report(QString::fromStdString(message));
}

void ReconstructionWindow::closeEvent(QCloseEvent* event) {
    // A reconstruction holds about 72 bytes per hologram pixel: it is not
    // kept for a window nobody sees.
    worker_->release();
    // With number_ at 0, received and failed ignore results still arriving for the released
    // hologram.
    number_ = 0;
    updating_ = false;
    Picture_->clear();
    QWidget::closeEvent(event);
}

} // namespace frangeur
