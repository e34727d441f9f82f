#pragma once
// The import window: a model file read by a job with its progress
// (the reading can be stopped), then the settings (sampling, the maximum
// number of points, quarter turns, size, merging), the number of points they
// give (and how many leave the cube and are dropped) and a preview of
// those points in a front and a side view, updated at every change, and the
// choice to replace the scene's points or add to them. The import itself is
// the command's: the window asks for it with importRequested() and for
// another file with otherFileRequested().

#include "models/ModelImport.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace frangeur {

class ErrorReporter;
class ModelReading;
class PixelImage;

class ImportDialog : public QDialog {
    Q_OBJECT
  public:
    // Errors of the reading are shown by `errors`.
    ImportDialog(QWidget* parent, ErrorReporter& errors);
    ~ImportDialog() override;

    // Reads the file, in place of the model or reading before; the settings
    // stay as they were.
    void start(const QString& file);

    // The model read, or null (while reading, after a failure).
    const Model* model() const { return model_.get(); }
    bool reading() const { return reading_ != nullptr; }
    // The file of the model or of the reading.
    const QString& file() const { return file_; }

    ImportSettings settings() const;
    // The points replace the scene's, else they are added to them.
    bool replaces() const;
    // The points the settings give now, as the preview shows them, and how
    // many were dropped outside the cube.
    const std::vector<THoloObj>& previewPoints() const { return points_; }
    size_t droppedPoints() const { return outside_; }

    // Drops the model and abandons a reading (the window was closed).
    void release();

    // The controls, for the tests.
    QLineEdit& edFichier() { return *edFichier_; }
    QPushButton& btnParcourir() { return *btnParcourir_; }
    QProgressBar& pbLecture() { return *pbLecture_; }
    QPushButton& btnArreterLecture() { return *btnArreterLecture_; }
    QLabel& lbModele() { return *lbModele_; }
    QRadioButton& rbSommets() { return *rbSommets_; }
    QRadioButton& rbAretes() { return *rbAretes_; }
    QRadioButton& rbSurface() { return *rbSurface_; }
    QSpinBox& spNbPoints() { return *spNbPoints_; }
    QComboBox& cbTour(int axis) { return *cbTours_[axis]; }
    QSpinBox& spTaille() { return *spTaille_; }
    QCheckBox& cbFusion() { return *cbFusion_; }
    QLabel& lbNbPoints() { return *lbNbPoints_; }
    PixelImage& ImageXY() { return *ImageXY_; }
    PixelImage& ImageZY() { return *ImageZY_; }
    QRadioButton& rbRemplacer() { return *rbRemplacer_; }
    QRadioButton& rbAjouter() { return *rbAjouter_; }
    QPushButton& btnImporter() { return *btnImporter_; }
    QPushButton& btnAnnuler() { return *btnAnnuler_; }

  signals:
    void importRequested();
    void otherFileRequested();

  private:
    void build();
    void stopReading();
    void abandonReading();
    void modelRead(std::shared_ptr<const Model> model);
    void readingFailed(const QString& message);
    void showProgress();
    void updatePoints();
    void showModes();
    void showState();
    SamplingMode modeOf(const QRadioButton* button) const;

    ErrorReporter& errors_;
    QString file_;
    std::unique_ptr<ModelReading> reading_;
    std::shared_ptr<const Model> model_;
    std::vector<THoloObj> points_;
    size_t outside_ = 0;
    SamplingMode wantedMode_ = SamplingMode::Vertices; // the mode last chosen
    bool choosingMode_ = false;

    QLineEdit* edFichier_ = nullptr;
    QPushButton* btnParcourir_ = nullptr;
    QProgressBar* pbLecture_ = nullptr;
    QPushButton* btnArreterLecture_ = nullptr;
    QLabel* lbModele_ = nullptr;
    QRadioButton* rbSommets_ = nullptr;
    QRadioButton* rbAretes_ = nullptr;
    QRadioButton* rbSurface_ = nullptr;
    QSpinBox* spNbPoints_ = nullptr;
    QComboBox* cbTours_[3] = {};
    QSpinBox* spTaille_ = nullptr;
    QCheckBox* cbFusion_ = nullptr;
    QLabel* lbNbPoints_ = nullptr;
    PixelImage* ImageXY_ = nullptr;
    PixelImage* ImageZY_ = nullptr;
    QRadioButton* rbRemplacer_ = nullptr;
    QRadioButton* rbAjouter_ = nullptr;
    QPushButton* btnImporter_ = nullptr;
    QPushButton* btnAnnuler_ = nullptr;
};

} // namespace frangeur
