/*
 * Builds and runs the import window. A ModelReading job reads the file and reports progress, then
 * either a model or a failure, and the window shows the result. Every change of a setting
 * recomputes the points and redraws the two previews. start() begins a reading, abandonReading()
 * detaches and disposes of one, and release() frees the model and points when the window closes.
 * The state lives in reading_ (non-null while reading), model_ (non-null once read) and points_,
 * and showState() derives the buttons, the progress bar and the warning colour from them.
 * wantedMode_ keeps the user's sampling mode while showModes() fits the radio buttons to the
 * model.
 */
#include "ui/importing/ImportDialog.h"

#include "numbers/Limits.h"
#include "scene/SceneViews.h"
#include "ui/editing/ViewPictures.h"
#include "ui/importing/ModelReading.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/PixelImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace frangeur {

namespace {

// The progress bar's range: a reading's progress, a fraction from 0 to 1, is scaled to it, so
// 0.4235 gives 423.
constexpr int kProgressSteps = 1000;

// Gives the widget its object name and returns it, so a control is created, named and stored in
// one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Only the file's name, without its folder, between French quotation marks.
QString quoted(const QString& file) {
    return QStringLiteral("« ") + QFileInfo(file).fileName() + QStringLiteral(" »");
}

} // namespace

ImportDialog::ImportDialog(QWidget* parent, ErrorReporter& errors)
    : QDialog(parent), errors_(errors) {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Importer un modèle"));
    build();
    // Any closing, whether by the accept of Importer or by Annuler, frees the reading, the model
    // and the points. The window object itself stays for a later import.
    connect(this, &QDialog::finished, this, [this] { release(); });
    // Starts with no file, no reading and no model: Stop and Importer are disabled and the bar is
    // empty.
    showState();
}

ImportDialog::~ImportDialog() = default;

void ImportDialog::build() {
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Fichier :"), this));
    edFichier_ = named(new QLineEdit(this), "edFichier");
    // Shows the chosen file only; another one is picked through btnParcourir.
    edFichier_->setReadOnly(true);
    edFichier_->setMinimumWidth(300);
    fileRow->addWidget(edFichier_, 1);
    btnParcourir_ =
        named(new QPushButton(QStringLiteral("Autre &fichier ..."), this), "btnParcourir");
    fileRow->addWidget(btnParcourir_);
    layout->addLayout(fileRow);

    auto* progressRow = new QHBoxLayout;
    pbLecture_ = named(new QProgressBar(this), "pbLecture");
    pbLecture_->setRange(0, kProgressSteps);
    progressRow->addWidget(pbLecture_, 1);
    btnArreterLecture_ =
        named(new QPushButton(QStringLiteral("Arrêter la &lecture"), this), "btnArreterLecture");
    progressRow->addWidget(btnArreterLecture_);
    layout->addLayout(progressRow);

    lbModele_ = named(new QLabel(this), "lbModele");
    lbModele_->setWordWrap(true);
    layout->addWidget(lbModele_);

    auto* middle = new QHBoxLayout;
    auto* settingsColumn = new QVBoxLayout;

    auto* sampling =
        named(new QGroupBox(QStringLiteral("Echantillonnage"), this), "gbEchantillonnage");
    auto* samplingLayout = new QVBoxLayout(sampling);
    rbSommets_ = named(new QRadioButton(QStringLiteral("&Sommets"), sampling), "rbSommets");
    rbAretes_ = named(new QRadioButton(QStringLiteral("&Arêtes"), sampling), "rbAretes");
    rbSurface_ = named(new QRadioButton(QStringLiteral("S&urface"), sampling), "rbSurface");
    rbSommets_->setChecked(true);
    for (QRadioButton* mode : {rbSommets_, rbAretes_, rbSurface_})
        samplingLayout->addWidget(mode);
    auto* countForm = new QFormLayout;
    spNbPoints_ = named(new QSpinBox(sampling), "spNbPoints");
    // At least one point, starting from kDefaultMaxPoints.
    spNbPoints_->setRange(1, static_cast<int>(kMaxSamplePoints));
    spNbPoints_->setValue(static_cast<int>(kDefaultMaxPoints));
    countForm->addRow(QStringLiteral("Nombre de points &maximum :"), spNbPoints_);
    samplingLayout->addLayout(countForm);
    settingsColumn->addWidget(sampling);

    auto* placing = named(new QGroupBox(QStringLiteral("Placement"), this), "gbPlacement");
    auto* placingForm = new QFormLayout(placing);
    const char* turnNames[3] = {"cbTourX", "cbTourY", "cbTourZ"};
    const char* turnLabels[3] = {"Quarts de tour autour de &X :", "Quarts de tour autour de &Y :",
                                 "Quarts de tour autour de &Z :"};
    for (int axis = 0; axis < 3; ++axis) {
        cbTours_[axis] = named(new QComboBox(placing), turnNames[axis]);
        // The item index is the number of quarter turns, 0 to 3, that settings() passes on.
        cbTours_[axis]->addItems({QStringLiteral("0°"), QStringLiteral("90°"),
                                  QStringLiteral("180°"), QStringLiteral("270°")});
        placingForm->addRow(QString::fromUtf8(turnLabels[axis]), cbTours_[axis]);
    }
    spTaille_ = named(new QSpinBox(placing), "spTaille");
    spTaille_->setRange(kMinSizePercent, kMaxSizePercent);
    // Starts at 100 %, within kMinSizePercent to kMaxSizePercent.
    spTaille_->setValue(100);
    spTaille_->setSuffix(QStringLiteral(" %"));
    placingForm->addRow(QStringLiteral("&Taille :"), spTaille_);
    cbFusion_ =
        named(new QCheckBox(QStringLiteral("Fusio&nner les points d'une même case"), placing),
              "cbFusion");
    cbFusion_->setChecked(true);
    placingForm->addRow(cbFusion_);
    settingsColumn->addWidget(placing);
    settingsColumn->addStretch(1);
    middle->addLayout(settingsColumn);

    auto* preview = named(new QGroupBox(QStringLiteral("Aperçu"), this), "gbApercu");
    auto* previewGrid = new QGridLayout(preview);
    const QSize viewSize(ViewSurface::Size, ViewSurface::Size);
    previewGrid->addWidget(new QLabel(QStringLiteral("Face (X, Y)"), preview), 0, 0);
    previewGrid->addWidget(new QLabel(QStringLiteral("Côté (Z, Y)"), preview), 0, 1);
    // Each view in a one-pixel outline, the cube's edges, as in the main window.
    auto framedView = [&](const char* name, int column) {
        auto* outline = new QFrame(preview);
        outline->setFrameStyle(QFrame::Box | QFrame::Plain);
        outline->setLineWidth(1);
        auto* inside = new QVBoxLayout(outline);
        // A one-pixel margin keeps the view clear of the frame's line.
        inside->setContentsMargins(1, 1, 1, 1);
        auto* view = named(new PixelImage(viewSize, outline), name);
        // Fixed at the views' pixel size, so the layout never scales the picture.
        view->setFixedSize(viewSize);
        inside->addWidget(view);
        previewGrid->addWidget(outline, 1, column);
        return view;
    };
    ImageXY_ = framedView("ImageXY", 0);
    ImageZY_ = framedView("ImageZY", 1);
    lbNbPoints_ = named(new QLabel(preview), "lbNbPoints");
    lbNbPoints_->setWordWrap(true);
    previewGrid->addWidget(lbNbPoints_, 2, 0, 1, 2);
    middle->addWidget(preview);
    layout->addLayout(middle);

    auto* target = named(new QGroupBox(QStringLiteral("Dans la scène"), this), "gbScene");
    auto* targetLayout = new QHBoxLayout(target);
    rbRemplacer_ =
        named(new QRadioButton(QStringLiteral("&Remplacer les points"), target), "rbRemplacer");
    rbAjouter_ =
        named(new QRadioButton(QStringLiteral("A&jouter aux points"), target), "rbAjouter");
    rbRemplacer_->setChecked(true);
    targetLayout->addWidget(rbRemplacer_);
    targetLayout->addWidget(rbAjouter_);
    targetLayout->addStretch(1);
    layout->addWidget(target);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnImporter_ = named(new QPushButton(QStringLiteral("&Importer"), this), "btnImporter");
    btnImporter_->setDefault(true);
    btnAnnuler_ = named(new QPushButton(QStringLiteral("Annuler"), this), "btnAnnuler");
    buttons->addWidget(btnImporter_);
    buttons->addWidget(btnAnnuler_);
    layout->addLayout(buttons);

    // The window only asks: the command opens the file dialog and does the import.
    connect(btnParcourir_, &QPushButton::clicked, this, [this] { emit otherFileRequested(); });
    connect(btnArreterLecture_, &QPushButton::clicked, this, [this] { stopReading(); });
    connect(btnImporter_, &QPushButton::clicked, this, [this] { emit importRequested(); });
    connect(btnAnnuler_, &QPushButton::clicked, this, &QDialog::reject);
    auto changed = [this] { updatePoints(); };
    for (QRadioButton* mode : {rbSommets_, rbAretes_, rbSurface_})
        connect(mode, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (!on || choosingMode_) return;
            wantedMode_ = modeOf(mode);
            updatePoints();
        });
    // Every other setting simply recomputes the points and the previews.
    connect(spNbPoints_, &QSpinBox::valueChanged, this, changed);
    for (QComboBox* turn : cbTours_)
        connect(turn, &QComboBox::currentIndexChanged, this, changed);
    connect(spTaille_, &QSpinBox::valueChanged, this, changed);
    connect(cbFusion_, &QCheckBox::toggled, this, changed);
}

void ImportDialog::start(const QString& file) {
    // The reading under way, if any, is detached first, so its late signals cannot land on the new
    // file.
    abandonReading();
    // Without a model, Importer stays disabled until this reading ends.
    model_.reset();
    file_ = file;
    reading_ = std::make_unique<ModelReading>(file);
    connect(reading_.get(), &ModelReading::progressed, this, [this] { showProgress(); });
    connect(reading_.get(), &ModelReading::read, this,
            [this](std::shared_ptr<const Model> model) { modelRead(std::move(model)); });
    connect(reading_.get(), &ModelReading::failed, this,
            [this](const QString& message) { readingFailed(message); });
    lbModele_->setText(QStringLiteral("Lecture de ") + quoted(file) + QStringLiteral(" ..."));
    // With no model every mode is enabled again, and the mode last wanted is checked again.
    showModes();
    // Empties the previews and the count while the file is read.
    updatePoints();
}

void ImportDialog::abandonReading() {
    if (!reading_) return;
    // Stopped at once, and nothing it still tells is heard; told from within
    // the reading's own signals, it goes once they are over.
    reading_->stop();
    // Cuts every connection from the job to this window.
    reading_->disconnect(this);
    // The job leaves reading_, now null, which showState() reads as no reading; Qt deletes the job
    // later from the event loop.
    reading_.release()->deleteLater();
}

void ImportDialog::stopReading() {
    // Does nothing once the reading has ended, so the label keeps the model's description.
    if (!reading_) return;
    abandonReading();
    lbModele_->setText(QStringLiteral("Lecture de ") + quoted(file_) +
                       QStringLiteral(" arrêtée : aucun modèle"));
    // Disables Stop and empties the bar; Importer stays disabled, since there is no model.
    showState();
}

void ImportDialog::release() {
    abandonReading();
    model_.reset();
    points_.clear();
    // clear() alone keeps the capacity, and the window outlives its closing, so the memory is
    // given back here.
    points_.shrink_to_fit();
}

void ImportDialog::modelRead(std::shared_ptr<const Model> model) {
    // The finished job is disposed of too, so reading_ becomes null and showState() fills the bar
    // and disables Stop.
    abandonReading();
    model_ = std::move(model);
    // Now that the model is known, the modes it cannot use are disabled.
    showModes();
    const QString name = quoted(file_);
    // A cloud has only points, while a mesh also lists its edges and triangles.
    if (model_->isCloud())
        lbModele_->setText(
            QStringLiteral("Nuage de points %1 : %2 points").arg(name).arg(model_->points.size()));
    else
        lbModele_->setText(QStringLiteral("Maillage %1 : %2 sommets, %3 arêtes, %4 triangles")
                               .arg(name)
                               .arg(model_->points.size())
                               .arg(model_->edges.size())
                               .arg(model_->triangles.size()));
    updatePoints();
}

void ImportDialog::readingFailed(const QString& message) {
    abandonReading();
    lbModele_->setText(QStringLiteral("Aucun modèle : ") + quoted(file_) +
                       QStringLiteral(" n'a pas pu être lu"));
    showModes();
    updatePoints();
    // Reported after the window is updated, so it already shows no model when the error appears.
    errors_.report(message);
}

void ImportDialog::showProgress() {
    if (reading_) pbLecture_->setValue(static_cast<int>(reading_->progress() * kProgressSteps));
}

ImportSettings ImportDialog::settings() const {
    ImportSettings s;
    // The mode comes from the radio buttons; with neither Arêtes nor Surface checked it is
    // Vertices.
    s.sampling = rbAretes_->isChecked()    ? SamplingMode::Edges
                 : rbSurface_->isChecked() ? SamplingMode::Surface
                                           : SamplingMode::Vertices;
    s.maxPoints = static_cast<uint32_t>(spNbPoints_->value());
    // Each combo's index is its count of quarter turns, 0 to 3.
    s.turns = QuarterTurns{cbTours_[0]->currentIndex(), cbTours_[1]->currentIndex(),
                           cbTours_[2]->currentIndex()};
    s.sizePercent = spTaille_->value();
    s.merge = cbFusion_->isChecked();
    return s;
}

bool ImportDialog::replaces() const {
    return rbRemplacer_->isChecked();
}

void ImportDialog::updatePoints() {
    // Recomputed from scratch at each change. Without a model the count stays empty and the views
    // are painted blank.
    points_.clear();
    outside_ = 0;
    // A fresh pair of views for every update, so no point of an earlier preview remains.
    SceneViews views;
    QString count;
    if (model_) {
        const ImportSettings s = settings();
        PlacedPoints placed = placedModelPoints(*model_, s);
        points_ = std::move(placed.points);
        outside_ = placed.outside;
        for (const THoloObj& p : points_)
            views.paintPoint(p);
        count = QStringLiteral("Points obtenus : %1").arg(points_.size());
        // These are the samples that stayed inside the cube; if there are more of them than points
        // kept, merging joined some. For example, 5000 samples with 200 outside leave 4800, and if
        // 4650 points remain the count reads "Points obtenus : 4650 (4800 avant la fusion)".
        const size_t inside = sampleCount(*model_, s.samplingSettings()) - outside_;
        if (inside != points_.size()) count += QStringLiteral(" (%1 avant la fusion)").arg(inside);
        // Only a warning here, also coloured by showState(); the import itself refuses such a
        // count.
        if (points_.size() > kMaxPoints)
            count += QStringLiteral(", plus que les %1 qu'un projet peut contenir").arg(kMaxPoints);
        // Larger than the cube: what leaves it is dropped, not pressed onto its faces.
        if (outside_ == 1)
            count += QStringLiteral("\n1 point hors du cube, écarté");
        else if (outside_ > 1)
            count += QStringLiteral("\n%1 points hors du cube, écartés").arg(outside_);
    }
    lbNbPoints_->setText(count);
    // Both previews are replaced whole, and are also emptied when there is no model.
    showWhole(views.ImageXY, *ImageXY_);
    showWhole(views.ImageZY, *ImageZY_);
    showState();
}

SamplingMode ImportDialog::modeOf(const QRadioButton* button) const {
    // Any other button, Sommets, gives Vertices.
    return button == rbAretes_    ? SamplingMode::Edges
           : button == rbSurface_ ? SamplingMode::Surface
                                  : SamplingMode::Vertices;
}

void ImportDialog::showModes() {
    // A mode the model cannot use (the edges or the surface of a point
    // cloud, the surface of lines) can neither be chosen nor stay chosen;
    // the mode chosen last comes back with a model that can use it.
    choosingMode_ = true;
    for (QRadioButton* button : {rbSommets_, rbAretes_, rbSurface_}) {
        const SamplingMode mode = modeOf(button);
        // A mode is offered only if the model uses it as it is; without a model all three are
        // offered.
        button->setEnabled(!model_ || effectiveMode(*model_, mode) == mode);
        // Checks the button of the mode the model will actually use for the wanted one. A wanted
        // Surface on a point cloud checks the mode effectiveMode() falls back to, while
        // wantedMode_ keeps Surface for the next mesh.
        if (mode == (model_ ? effectiveMode(*model_, wantedMode_) : wantedMode_))
            button->setChecked(true);
    }
    choosingMode_ = false;
}

void ImportDialog::showState() {
    const bool read = model_ != nullptr;
    edFichier_->setText(QFileInfo(file_).fileName());
    edFichier_->setToolTip(file_);
    btnArreterLecture_->setEnabled(reading_ != nullptr);
    // While reading, the bar keeps the job's progress; otherwise it is full with a model and empty
    // without one.
    if (!reading_) pbLecture_->setValue(read ? kProgressSteps : 0);
    // The count turns red when the points exceed what a project can hold.
    lbNbPoints_->setStyleSheet(points_.size() > kMaxPoints ? QStringLiteral("color: #c00000")
                                                           : QString());
    // Importer is enabled only once a model has been read; the point limit is enforced by the
    // command, not here.
    btnImporter_->setEnabled(read);
}

} // namespace frangeur
