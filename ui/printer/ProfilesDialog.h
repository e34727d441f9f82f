#pragma once
// "Profils d'imprimante": the profiles made from the test sheet. The list on
// the left; on the right the selected profile's name and what the user
// measured on the printed sheet, each change kept at once, and what follows
// from them (the true resolutions, the dot, the warning when the axes
// differ). "Nouveau" makes a profile for the resolution the sheet is printed
// at, "Supprimer" asks first, "Utiliser ce profil" chooses it.

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace frangeur {

class ErrorReporter;
class Platform;
class PrinterProfiles;
struct PrinterMeasures;

class ProfilesDialog : public QDialog {
    Q_OBJECT
  public:
    // `newResolution` gives the resolution a new profile starts from (the
    // test sheet's).
    ProfilesDialog(PrinterProfiles& profiles, ErrorReporter& errors, Platform& platform,
                   char decimalSeparator, std::function<int()> newResolution,
                   QWidget* parent = nullptr);

    // The list as the profiles hold it, `select` selected (else the first).
    void refresh(const std::string& select = {});
    // The selected profile's name, empty when none.
    std::string selected() const;

    void btnNouveauClick();
    void btnSupprimerClick();
    void btnUtiliserClick();

    QListWidget* lbProfils() const { return lbProfils_; }
    QLineEdit* edNom() const { return edNom_; }
    QLineEdit* edMireRes() const { return edMireRes_; }
    QLineEdit* edRegleH() const { return edRegleH_; }
    QLineEdit* edRegleV() const { return edRegleV_; }
    QComboBox* cbPeriodeH() const { return cbPeriodeH_; }
    QComboBox* cbPeriodeV() const { return cbPeriodeV_; }
    QLineEdit* edPoint() const { return edPoint_; }
    QLabel* lbResultat() const { return lbResultat_; }
    QPushButton* btnNouveau() const { return btnNouveau_; }
    QPushButton* btnSupprimer() const { return btnSupprimer_; }
    QPushButton* btnUtiliser() const { return btnUtiliser_; }

  signals:
    // A profile was added, renamed, changed or deleted.
    void profilesChanged();
    // "Utiliser ce profil".
    void chosen(const std::string& name);

  private:
    void build();
    void showSelected();
    void nameLeft();
    void measureLeft();
    PrinterMeasures measuresInFields() const;

    PrinterProfiles& profiles_;
    ErrorReporter& errors_;
    Platform& platform_;
    char separator_;
    std::function<int()> newResolution_;
    QListWidget* lbProfils_ = nullptr;
    QLineEdit* edNom_ = nullptr;
    QLineEdit* edMireRes_ = nullptr;
    QLineEdit* edRegleH_ = nullptr;
    QLineEdit* edRegleV_ = nullptr;
    QComboBox* cbPeriodeH_ = nullptr;
    QComboBox* cbPeriodeV_ = nullptr;
    QLineEdit* edPoint_ = nullptr;
    QLabel* lbResultat_ = nullptr;
    QPushButton* btnNouveau_ = nullptr;
    QPushButton* btnSupprimer_ = nullptr;
    QPushButton* btnUtiliser_ = nullptr;
};

// What a profile's measures give, as the dialog says it.
QString derivationText(const PrinterMeasures& measures, char decimalSeparator);

} // namespace frangeur
