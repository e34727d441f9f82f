/*
 * Keeps the "Imprimante" menu, the profiles dialog, the resolution field and the printer model in
 * step with the profile store. Every change of the profile in use, whether from a menu item, the
 * dialog or an edit of the profiles, goes through rebuildMenu and then apply, which pushes the
 * derived resolution and dot through the Bindings callbacks. The constructor builds the store and
 * the dialog; bind() must then be called once to connect them and apply the saved profile. apply
 * receives the profile used before, so that leaving a profile can restore its measured resolution.
 */
#include "ui/printer/PrinterProfileCommand.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/printer/PrinterProfiles.h"
#include "ui/printer/ProfilesDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace frangeur {

PrinterProfileCommand::PrinterProfileCommand(const Controls& controls,
                                             const WindowServices& services,
                                             const QString& settingsFile, Bindings bindings)
    : controls_(controls), services_(services), bindings_(std::move(bindings)),
      profiles_(std::make_unique<PrinterProfiles>(settingsFile)) {
    dialog_ = std::make_unique<ProfilesDialog>(
        *profiles_, services_.errors, services_.platform, services_.decimalSeparator,
        [this] {
            // With a profile in use the field is never read. Without one, a field that does not
            // parse makes testSheetResolution throw Error, which is caught here.
            try {
                return testSheetResolution();
            } catch (const Error&) {
                return 600; // a field being edited: the most common printer's
            }
        },
        &services_.window);
    // In an exclusive group only one item is checked at a time. "Aucun profil" stays in the group
    // across rebuilds, while the profile items are replaced.
    group_ = new QActionGroup(this);
    group_->setExclusive(true);
    controls_.miAucunProfil->setCheckable(true);
    group_->addAction(controls_.miAucunProfil);
}

PrinterProfileCommand::~PrinterProfileCommand() = default;

void PrinterProfileCommand::bind() {
    connect(controls_.miProfils, &QAction::triggered, this,
            services_.errors.guard([this] { miProfilsClick(); }));
    connect(controls_.miAucunProfil, &QAction::triggered, this,
            services_.errors.guard([this] { choose(std::nullopt); }));
    // This is called without a previous profile. If the profile in use was removed, the field and
    // the model keep their values and only the status bar is cleared.
    connect(dialog_.get(), &ProfilesDialog::profilesChanged, this, [this] {
        rebuildMenu();
        // The profile in use may have new measures.
        apply(std::nullopt);
    });
    connect(dialog_.get(), &ProfilesDialog::chosen, this,
            services_.errors.guard([this](const std::string& name) { choose(name); }));
    // The saved profile is applied before any click. With no previous profile, a program started
    // without one leaves the field and the model alone.
    rebuildMenu();
    apply(std::nullopt);
}

void PrinterProfileCommand::applyCurrent() {
    apply(std::nullopt);
}

void PrinterProfileCommand::miProfilsClick() {
    const PrinterProfile* current = profiles_->current();
    // An empty name when no profile is in use.
    dialog_->refresh(current ? current->name : std::string());
    services_.platform.execModal(*dialog_);
}

void PrinterProfileCommand::choose(const std::optional<std::string>& name) {
    // A copy, not the pointer: once setCurrent has run, current() points at the new profile.
    std::optional<PrinterProfile> previous;
    if (const PrinterProfile* p = profiles_->current()) previous = *p;
    // The store turns a name it does not know into no profile in use.
    profiles_->setCurrent(name);
    rebuildMenu();
    apply(previous);
}

void PrinterProfileCommand::apply(const std::optional<PrinterProfile>& previous) {
    const PrinterProfile* p = profiles_->current();
    if (!p) {
        // Only leaving a profile puts things back: a printer model typed in
        // the reconstruction's window without a profile stays.
        if (previous) {
            // The measured resolution goes back into the field. The zeros give the model the
            // hologram's resolution and a 1,4-pitch dot.
            bindings_.setResolutionText(QString::number(previous->measures.nominalResolution));
            bindings_.setPrinterModel(0, 0);
        }
        bindings_.showPrinter(QString());
        return;
    }
    const PrinterDerivation d = derivePrinter(p->measures);
    // The field gets the whole number resolutionField, while the model gets the true resolution.
    bindings_.setResolutionText(QString::number(d.resolutionField));
    bindings_.setPrinterModel(d.resolution, d.dotDiameterUm);
    bindings_.showPrinter(QStringLiteral("Imprimante : %1 (%2 ppp)")
                              .arg(QString::fromStdString(p->name))
                              .arg(d.resolutionField));
}

void PrinterProfileCommand::rebuildMenu() {
    // The previous profile items are taken out of the group and the menu before deletion, so that
    // neither keeps a deleted action.
    for (QAction* item : items_) {
        group_->removeAction(item);
        controls_.miImprimante->removeAction(item);
        delete item;
    }
    items_.clear();
    const PrinterProfile* current = profiles_->current();
    for (const PrinterProfile& p : profiles_->all()) {
        // A name is shown as it is written: "&" is not an accelerator here.
        QString caption = QString::fromStdString(p.name);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(caption, controls_.miImprimante);
        // Items are named by position: miProfil1, miProfil2 and so on.
        item->setObjectName(QStringLiteral("miProfil%1").arg(items_.size() + 1));
        item->setCheckable(true);
        item->setChecked(current && current->name == p.name);
        group_->addAction(item);
        controls_.miImprimante->addAction(item);
        // The name is copied into the lambda because a reference into the store would not outlive
        // a later rebuild.
        const std::string name = p.name;
        connect(item, &QAction::triggered, this,
                services_.errors.guard([this, name] { choose(name); }));
        items_.push_back(item);
    }
    // With no profile in use, "Aucun profil" is the checked item.
    controls_.miAucunProfil->setChecked(current == nullptr);
}

int PrinterProfileCommand::testSheetResolution() const {
    if (const PrinterProfile* p = profiles_->current()) return p->measures.nominalResolution;
    // Only this path reads the field; StrToInt throws Error when the text is not a whole number.
    return StrToInt(bindings_.resolutionText().trimmed().toStdString());
}

int PrinterProfileCommand::printerResolution(int imageResolution) const {
    const PrinterProfile* p = profiles_->current();
    if (!p) return imageResolution;
    // Only an image at exactly the derived resolution goes out at the measured one. With nominal
    // 600 and a derived field of 576, an image at 576 prints at 600, and an image at 300 prints at
    // 300.
    return derivePrinter(p->measures).resolutionField == imageResolution
               ? p->measures.nominalResolution
               : imageResolution;
}

} // namespace frangeur
