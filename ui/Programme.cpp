#include "ui/Programme.h"

#include "ui/about/Apropos.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/editing/SceneBinding.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/ExportCommand.h"
#include "ui/output/PrintCommand.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/project/FileCommands.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/widgets/Pictures.h"

#include <QApplication>
#include <QStyleFactory>

namespace frangeur {

void initialiseApplication(QApplication& application) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2"));
    // One look on every desktop, the one the layout was checked with.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    application.setWindowIcon(programIcon());
    // Closing the main window ends the program even while the hologram
    // window is open; closing the hologram window does not.
    application.setQuitOnLastWindowClosed(false);
}

Programme::Programme(Platform& platform, char decimalSeparator) {
    F_ = std::make_unique<TF>(scene_, platform, decimalSeparator);
    sceneBinding_ = std::make_unique<SceneBinding>(*F_, scene_, views_);
    FHolo_ = std::make_unique<TFHolo>();
    calculation_ = std::make_unique<CalculationCommand>(*F_, *FHolo_, ramp_);
    calculation_->bind();
    bindFileCommands();
    reconstruction_ = std::make_unique<ReconstructionCommand>(*F_, *FHolo_, *calculation_);
    reconstruction_->bind();
    AboutBox_ = std::make_unique<TAboutBox>(platform);
    F_->registerForm(*FHolo_);
    F_->registerForm(*AboutBox_);
    F_->setAboutBox(AboutBox_.get());
}

void Programme::bindFileCommands() {
    SceneBinding& binding = *sceneBinding_;
    files_ = std::make_unique<FileCommands>(
        *F_, scene_, views_, ramp_,
        FileCommands::Bindings{[&binding] { binding.refreshViews(); },
                               [&binding] { binding.deselect(); }});
    files_->bind();

    TFHolo& holo = *FHolo_;
    CalculationCommand& calculation = *calculation_;
    printing_ = std::make_unique<PrintCommand>(
        *F_, ramp_,
        PrintCommand::Bindings{[&holo]() -> const HoloImage& { return holo.image(); },
                               [&holo] { return holo.imageIsBlank(); },
                               [&calculation] { calculation.runSynthesis(); },
                               [&calculation] { return calculation.inProgress(); },
                               [&calculation] { return calculation.resolutionOfLastRun(); }});
    printing_->bind();

    export_ = std::make_unique<ExportCommand>(
        *F_, ExportCommand::Bindings{[&holo]() -> const HoloImage& { return holo.image(); },
                                     [&calculation] { return calculation.resolutionOfLastRun(); }});
    export_->bind();
}

Programme::~Programme() {
    reconstruction_.reset();
    export_.reset();
    printing_.reset();
    files_.reset();
    calculation_.reset();
    sceneBinding_.reset();
    AboutBox_.reset();
    FHolo_.reset();
    F_.reset();
}

void Programme::show() {
    F_->show();
}

} // namespace frangeur
