#pragma once
// The menu "Imprimante": "Profils ..." opens the profiles' window, and one
// item per profile (with "Aucun profil") tells and chooses the one in use.
//
// Choosing a profile puts its true resolution in "Résolution (ppp)" and its
// true resolution and dot in the reconstruction's printer model; the
// profile is kept in the settings file, never in a project. While one is in
// use, the status bar says so, and an image computed at its true resolution
// is printed at the resolution the printer was measured at: one dot a
// pixel, the printer's own scale making up the difference. "Aucun profil"
// puts that measured resolution back in the field and the model back to
// the hologram's own.

#include "calibration/PrinterProfile.h"
#include "ui/WindowServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace frangeur {

class PrinterProfiles;
class ProfilesDialog;

class PrinterProfileCommand : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QMenu* miImprimante = nullptr;
        QAction* miProfils = nullptr;
        QAction* miAucunProfil = nullptr;
    };
    struct Bindings {
        // The text of "Résolution (ppp) :", and a new one for it.
        std::function<QString()> resolutionText;
        std::function<void(const QString&)> setResolutionText;
        // The reconstruction's printer model: true resolution (0: the
        // hologram's) and dot diameter in µm (0: 1,4 pitches).
        std::function<void(double trueResolution, double dotUm)> setPrinterModel;
        // What the status bar says of the printer (empty: nothing).
        std::function<void(const QString&)> showPrinter;
    };

    PrinterProfileCommand(const Controls& controls, const WindowServices& services,
                          const QString& settingsFile, Bindings bindings);
    ~PrinterProfileCommand() override;

    // Takes the menu's clicks and the window's changes; applies the profile
    // the settings file says is in use.
    void bind();
    // Tells the profile in use again to whatever follows it (the
    // reconstruction's window once it exists).
    void applyCurrent();

    void miProfilsClick();
    // None: "Aucun profil".
    void choose(const std::optional<std::string>& name);

    const PrinterProfiles& profiles() const { return *profiles_; }
    ProfilesDialog& dialog() { return *dialog_; }
    // The profile's items in the menu, in its order.
    const std::vector<QAction*>& profileItems() const { return items_; }

    // The resolution the test sheet is printed at: the measured printer's
    // when a profile is in use, else that of "Résolution (ppp) :". Throws
    // Error when the field holds no whole number.
    int testSheetResolution() const;
    // The resolution the printer is asked for to print an image computed at
    // `imageResolution`.
    int printerResolution(int imageResolution) const;

  private:
    void rebuildMenu();
    void apply(const std::optional<PrinterProfile>& previous);

    Controls controls_;
    WindowServices services_;
    Bindings bindings_;
    std::unique_ptr<PrinterProfiles> profiles_;
    std::unique_ptr<ProfilesDialog> dialog_;
    QActionGroup* group_ = nullptr;
    std::vector<QAction*> items_;
};

} // namespace frangeur
