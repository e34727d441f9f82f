/*
 * Builds the program from its parts and ties them together: the main window F_ first, the command
 * states from its controls, then each feature in an order where each one finds already made the
 * objects it takes by reference, and the about box last. Features reach each other through lambdas
 * that capture references or this, so a lambda that reads a member such as unsaved_ or
 * reconstruction_ only works once that member is made. The destructor clears the window's handlers
 * into the features, releases the features ahead of what they refer to, and then waits for the
 * jobs.
 */
#include "ui/Programme.h"

#include "numbers/ProgramVersion.h"
#include "ui/CommandStates.h"
#include "ui/SceneNotifier.h"
#include "ui/WindowServices.h"
#include "ui/about/Apropos.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/AliasingWarning.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/calculation/StopKey.h"
#include "ui/editing/SceneBinding.h"
#include "ui/history/EditHistory.h"
#include "ui/importing/ImportCommand.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/ControlRulerOption.h"
#include "ui/output/ExportCommand.h"
#include "ui/output/PrintCommand.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Job.h"
#include "ui/platform/QtTranslations.h"
#include "ui/printer/PrinterProfileCommand.h"
#include "ui/project/FileCommands.h"
#include "ui/project/FileDrop.h"
#include "ui/project/GivenFiles.h"
#include "ui/project/RecentFiles.h"
#include "ui/project/UnsavedWork.h"
#include "ui/project/WindowProjectControls.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/reconstruction/ReconstructionWindow.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/Pictures.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolButton>

namespace frangeur {

namespace {

// Each Control gets its own line here, because CommandStates::apply uses the item when one is set
// and the widget otherwise, so each entry needs one of the two. The buttons and the settings panel
// go in as widgets: the run lock is an action group holding only items, so the buttons see the
// running state through the table itself.
CommandStates::Targets commandTargets(MainControls& ui) {
    CommandStates::Targets t;
    auto item = [&t](Control control, QAction* action) {
        t[static_cast<size_t>(control)].item = action;
    };
    auto widget = [&t](Control control, QWidget* w) { t[static_cast<size_t>(control)].widget = w; };
    widget(Control::btnCalculer, ui.btnCalculer);
    item(Control::miCalculer, ui.miCalculer);
    widget(Control::btnImprimer, ui.btnImprimer);
    item(Control::miImprimer, ui.miImprimer);
    item(Control::miApercu, ui.miApercu);
    item(Control::miEnregistrer, ui.miEnregistrer);
    item(Control::miEnregistrerSous, ui.miEnregistrerSous);
    widget(Control::btnMontrer, ui.btnMontrer);
    item(Control::miMontrer, ui.miMontrer);
    item(Control::miEnregHolo, ui.miEnregHolo);
    item(Control::miNouveau, ui.miNouveau);
    item(Control::miOuvrir, ui.miOuvrir);
    item(Control::miArreter, ui.miArreter);
    item(Control::miReconstruction, ui.miReconstruction);
    widget(Control::sbSupprimer, ui.sbSupprimer);
    widget(Control::plReglages, ui.plReglages);
    item(Control::miAnnuler, ui.miAnnuler);
    item(Control::miRetablir, ui.miRetablir);
    return t;
}

} // namespace

// Application-wide settings: the names, the Fusion style when QStyleFactory can make it (create
// returns null otherwise and the current style stays), the icon and the French Qt translations.
void initialiseApplication(QApplication& application) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
    // One look on every desktop, the one the layout was checked with.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    application.setWindowIcon(programIcon());
    installFrenchQtTranslations(application);
    // Closing the main window ends the program even while the hologram
    // window is open; closing the hologram window does not.
    application.setQuitOnLastWindowClosed(false);
}

// An empty settingsName falls back to defaultSettingsFile(), and that one name goes to every
// binding that keeps settings. F_ comes first since services borrow its errors and focus, and
// states_ comes ahead of every binding that takes *states_.
Programme::Programme(Platform& platform, char decimalSeparator, const QString& settingsName) {
    const QString settingsFile = settingsName.isEmpty() ? defaultSettingsFile() : settingsName;
    F_ = std::make_unique<TF>(scene_, platform, decimalSeparator);
    const WindowServices services{F_->errors(), F_->focus(), platform, *F_, decimalSeparator};
    states_ = std::make_unique<CommandStates>(commandTargets(F_->ui()));
    notifier_ = std::make_unique<SceneNotifier>();
    bindEditing(services);
    // Made between editing and calculation, because bindCalculation hands *FHolo_ to both the
    // hologram window commands and the calculation command.
    FHolo_ = std::make_unique<TFHolo>();
    FHolo_->setCompanion(F_.get());
    bindCalculation(services);
    // Before the files: the profile in use sets its resolution before the
    // project's first snapshot, so that it is not taken for an edit.
    bindPrinterProfiles(services, settingsFile);
    bindFiles(services, settingsFile);
    bindHistory(services);
    bindImport(services);
    bindOutput(services, settingsFile);
    bindReconstruction(services);
    AboutBox_ = std::make_unique<TAboutBox>(platform);
    F_->registerForm(*FHolo_);
    F_->registerForm(*AboutBox_);
    F_->setAboutBox(AboutBox_.get());
}

void Programme::bindEditing(const WindowServices& services) {
    MainControls& ui = F_->ui();
    sceneBinding_ = std::make_unique<SceneBinding>(
        SceneBinding::Controls{ui.ImageXY, ui.ImageZY,
                               MainEditorView::Controls{ui.gbSelection, ui.edSelX, ui.edSelY,
                                                        ui.edSelZ, ui.edSelZf, ui.sbSupprimer,
                                                        ui.StatusBar, ui.edEchTZ, ui.edEchPZ}},
        services.errors, services.focus, *states_, services.decimalSeparator, scene_, views_);
    SceneBinding& binding = *sceneBinding_;
    // Both handlers capture the binding by reference; the destructor clears them before
    // sceneBinding_ is released, so the window never calls into a released binding.
    F_->setFormKeyHandler([&binding](QKeyEvent& event) { binding.keyPressed(event); });
    F_->fields().setSelectionFieldHandler(
        [&binding](FieldEdit& field) { binding.selectionFieldLeft(field); });
}

void Programme::bindCalculation(const WindowServices& services) {
    MainControls& ui = F_->ui();
    // The hologram window commands come before the calculation command, which takes them by
    // reference; both are given edCoteHolo and the command states.
    hologramWindow_ = std::make_unique<HologramWindowCommands>(
        HologramWindowCommands::Controls{ui.btnMontrer, ui.miMontrer, ui.edCoteHolo},
        services.errors, services.focus, F_->fields(), *FHolo_, *states_);
    hologramWindow_->bind();
    calculation_ = std::make_unique<CalculationCommand>(
        CalculationCommand::Controls{ui.btnCalculer, ui.miCalculer, ui.miArreter, ui.btnArreter,
                                     ui.edCoteHolo, ui.StatusBar, ui.ProgressBar},
        ui, services, scene_, ramp_, *FHolo_, *hologramWindow_, *states_);
    calculation_->bind(*notifier_);
    stopKey_ = std::make_unique<StopKey>(*F_, services.focus, scene_);
    aliasing_ = std::make_unique<AliasingWarning>(ui, *ui.StatusBar, scene_, *calculation_,
                                                  services.decimalSeparator);
    aliasing_->bind(*notifier_);
    // These connect to the runs of calculation_, so they can only come once it exists.
    hologramWindow_->followRuns(*calculation_);
    states_->followRuns(*calculation_);
    // The program ends at once: a run in progress is stopped first, and
    // whatever started it (a print) gives up.
    QObject::connect(F_.get(), &TF::quitRequested, calculation_.get(),
                     [this] { calculation_->miArreterClick(); });
}

void Programme::bindPrinterProfiles(const WindowServices& services, const QString& settingsFile) {
    MainControls& ui = F_->ui();
    FieldEdit& resolution = *ui.edResImp;
    CalculationCommand& calculation = *calculation_;
    // calculation_ must exist already, since the idle-text binding captures it by reference.
    printerProfiles_ = std::make_unique<PrinterProfileCommand>(
        PrinterProfileCommand::Controls{ui.miImprimante, ui.miProfils, ui.miAucunProfil}, services,
        settingsFile,
        PrinterProfileCommand::Bindings{
            [&resolution] { return resolution.text(); },
            [&resolution](const QString& text) { resolution.setText(text); },
            [this](double trueResolution, double dotUm) {
                // The reconstruction comes later; it is told once it exists.
                if (!reconstruction_) return;
                ReconstructionWindow& window = reconstruction_->window();
                // The whole sheet settings are read, only the two printer values replaced and the
                // result written back, so the window's other settings keep their values.
                SheetSettings settings = window.settings();
                settings.printer.trueResolution = trueResolution;
                settings.printer.dotDiameterUm = dotUm;
                window.setSettings(settings);
            },
            [&calculation](const QString& text) { calculation.setIdleText(text); }});
    printerProfiles_->bind();
}

void Programme::bindFiles(const WindowServices& services, const QString& settingsFile) {
    MainControls& ui = F_->ui();
    projectControls_ =
        std::make_unique<WindowProjectControls>(ui, F_->options(), services.decimalSeparator);
    SceneBinding& binding = *sceneBinding_;
    HologramWindowCommands& hologramWindow = *hologramWindow_;
    // The last binding reads unsaved_ only when it is called; unsaved_ is made just below, after
    // files_, because it saves through files.saveProject(), so that check cannot be called before
    // then.
    files_ = std::make_unique<FileCommands>(
        FileCommands::Controls{ui.miNouveau, ui.miOuvrir, ui.miEnregistrer, ui.miEnregistrerSous,
                               ui.dlgOpen, ui.dlgSave},
        services, *states_, *notifier_, *projectControls_, scene_, views_,
        FileCommands::Bindings{[&binding] { binding.refreshViews(); },
                               [&binding] { binding.deselect(); },
                               [&binding] { binding.showPointCount(); },
                               [&hologramWindow] { hologramWindow.edCoteHoloExit(); },
                               [this] { return unsaved_->mayDiscard(); }});
    files_->bind();
    FileCommands& files = *files_;
    unsaved_ = std::make_unique<UnsavedWork>(*projectControls_, scene_, services,
                                             [&files] { return files.saveProject(); });
    unsaved_->bind(*notifier_);
    // Quitting asks the same unsaved-work question as opening a file or importing.
    F_->setQuitGuard([this] { return unsaved_->mayDiscard(); });
    recent_ = std::make_unique<RecentFiles>(RecentFiles::Controls{ui.miRecents, ui.miN3},
                                            services.errors, settingsFile, *files_);
    recent_->bind(*notifier_);
}

void Programme::bindHistory(const WindowServices& services) {
    MainControls& ui = F_->ui();
    history_ = std::make_unique<EditHistory>(EditHistory::Controls{ui.miAnnuler, ui.miRetablir},
                                             services, *states_, *notifier_, *sceneBinding_);
    history_->bind();
}

void Programme::bindImport(const WindowServices& services) {
    SceneBinding& binding = *sceneBinding_;
    // importPoints receives the points read and the replace flag exactly as the import command
    // passes them.
    import_ = std::make_unique<ImportCommand>(
        ImportCommand::Controls{F_->ui().miImporter}, services, scene_,
        ImportCommand::Bindings{[&binding](const std::vector<THoloObj>& points, bool replace) {
                                    binding.importPoints(points, replace);
                                },
                                [this] { return unsaved_->mayDiscard(); }});
    import_->bind();
    FileCommands& files = *files_;
    ImportCommand& importing = *import_;
    // A dropped file goes by name either to files.openFile or to importing.importFile, FileDrop
    // choosing which.
    drop_ = std::make_unique<FileDrop>(
        *F_, services.errors,
        FileDrop::Bindings{[&files](const QString& name) { files.openFile(name); },
                           [&importing](const QString& name) { importing.importFile(name); }});
}

void Programme::bindOutput(const WindowServices& services, const QString& settingsFile) {
    MainControls& ui = F_->ui();
    TFHolo& holo = *FHolo_;
    CalculationCommand& calculation = *calculation_;
    HologramWindowCommands& hologramWindow = *hologramWindow_;
    rulerOption_ = std::make_unique<ControlRulerOption>(ui.miRegle, settingsFile);
    rulerOption_->bind();
    // The values of the run that made the image, which the fields may no
    // longer hold.
    const auto ruler = [this] { return rulerOption_->rulerFor(calculation_->fieldsOfLastRun()); };
    // Printing starts its own run through startRun and checks inProgress, imagePrintsAsIs and
    // resolutionOfLastRun on the calculation; ruler and the two profile lambdas read calculation_,
    // rulerOption_ and printerProfiles_ at each call, all made before this point.
    printing_ = std::make_unique<PrintCommand>(
        PrintCommand::Controls{ui.btnImprimer, ui.miImprimer, ui.miApercu, ui.dlgPrinterSetup,
                               ui.edDecalX, ui.edDecalY, ui.miMire, ui.miApercuMire},
        services, F_->options(), *states_,
        PrintCommand::Bindings{
            [&holo] { return holo.hologram(); },
            [&calculation] { return calculation.imagePrintsAsIs(); },
            [&calculation] { calculation.startRun(); },
            [&calculation] { return calculation.inProgress(); },
            [&calculation] { return calculation.resolutionOfLastRun(); },
            [&hologramWindow] { hologramWindow.edCoteHoloExit(); }, ruler,
            [this](int dotsPerInch) { return printerProfiles_->printerResolution(dotsPerInch); },
            [this] { return printerProfiles_->testSheetResolution(); }});
    printing_->bind();
    printing_->followRuns(calculation);

    // The export takes the image, its side, the resolution it was computed for and the ruler from
    // the same sources as printing, so a saved image and a printed page describe the same run.
    export_ = std::make_unique<ExportCommand>(
        ExportCommand::Controls{ui.miEnregHolo, ui.dlgSave}, services,
        ExportCommand::Bindings{
            [&holo] { return holo.hologram(); }, [&holo] { return holo.side(); },
            [&calculation] { return calculation.resolutionOfLastRun(); }, ruler});
    export_->bind();
}

void Programme::bindReconstruction(const WindowServices& services) {
    reconstruction_ = std::make_unique<ReconstructionCommand>(
        ReconstructionCommand::Controls{F_->ui().miReconstruction}, services, scene_, *FHolo_,
        *calculation_, *states_);
    reconstruction_->bind(*hologramWindow_, *notifier_);
    // Applied again once reconstruction_ exists: the profile callback returns early while
    // reconstruction_ is null, and from now on it can pass the resolution and dot diameter to the
    // reconstruction window.
    printerProfiles_->applyCurrent();
}

Programme::~Programme() {
    // The window's handlers that lead into the features go first.
    F_->setFormKeyHandler(nullptr);
    F_->fields().setSelectionFieldHandler(nullptr);
    F_->setQuitGuard(nullptr);
    // Features go before the objects they reference: reconstruction_ and the output commands
    // before calculation_ and printerProfiles_, unsaved_ before files_, files_ before
    // projectControls_, calculation_ before hologramWindow_, with states_, FHolo_ and F_ at the
    // end and F_ last. Once reconstruction_ is reset it reads as null, so the profile callback
    // skips it.
    reconstruction_.reset();
    export_.reset();
    printing_.reset();
    printerProfiles_.reset();
    rulerOption_.reset();
    drop_.reset();
    import_.reset();
    history_.reset();
    recent_.reset();
    unsaved_.reset();
    files_.reset();
    projectControls_.reset();
    stopKey_.reset();
    calculation_.reset();
    hologramWindow_.reset();
    sceneBinding_.reset();
    notifier_.reset();
    states_.reset();
    AboutBox_.reset();
    FHolo_.reset();
    F_.reset();
    // The jobs have been asked to stop with their features; what they own
    // goes with them, before the rest of the program.
    waitForJobs(std::chrono::seconds(10));
}

void Programme::show() {
    F_->show();
}

void Programme::openGivenFiles(const QStringList& names) {
    // drop_ is made in the constructor, and passing its bindings sends files given at start
    // through the same open or import routes as dropped ones, with errors reported by the main
    // window.
    frangeur::openGivenFiles(names, F_->errors(), drop_->bindings());
}

} // namespace frangeur
