// The window's liveliness while long work goes on, measured on the real
// program with Qt's own dialogs (on the offscreen platform unless another is
// asked for): in each case, the longest time between two turns of the
// window's event loop, and for the dialogs opened during a run, how far the
// run went while each was open. Prints one table; the numbers are what the
// README reports.
//
// The cases: a run at side 8000 (2000 points, no emission limit) with an
// error box and then the unsaved work's question open for 5 s each; Enter in
// "Taille holo" with 16384; "Aperçu avant impression" at side 8000; an
// export to PNG at side 8000.

#include "bench/BenchScenes.h"
#include "scene/Scene.h"
#include "tests/gui/EventLoopGaps.h"
#include "ui/CommandStates.h"
#include "ui/Programme.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/ExportCommand.h"
#include "ui/output/PrintCommand.h"
#include "ui/platform/Job.h"
#include "ui/platform/QtPlatform.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace frangeur;

namespace {

// Qt's boxes and questions as the user sees them; the file and printer
// dialogs answered with the bench's own choices; the preview shown as the
// program shows it, and closed after a while.
class BenchPlatform : public QtPlatform {
  public:
    QString saveName;
    QString printFile;
    int previewMs = 2000;

    bool execSaveDialog(QWidget*, FileDialog& dialog) override {
        dialog.setFileName(saveName);
        return true;
    }
    bool execPrinterSetup(QWidget*, PrinterSetupDialog& dialog) override {
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(printFile);
        return true;
    }
    void execModal(QDialog& dialog) override {
        QTimer::singleShot(previewMs, &dialog, &QDialog::reject);
        QtPlatform::execModal(dialog);
    }
};

// Handles events until `done` or `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 600000) {
    return QTest::qWaitFor(done, timeoutMs);
}

void row(const char* what, qint64 gapMs, const std::string& note = {}) {
    std::printf("| %-58s | %6lld | %s\n", what, static_cast<long long>(gapMs), note.c_str());
    std::fflush(stdout);
}

class Bench {
  public:
    Bench() : programme_(platform_, '.', dir_.filePath(QStringLiteral("frangeur.ini"))) {
        programme_.show();
        platform_.saveName = dir_.filePath(QStringLiteral("holo.png"));
        platform_.printFile = dir_.filePath(QStringLiteral("holo.pdf"));
    }

    MainControls& ui() { return programme_.F().ui(); }
    CalculationCommand& calculation() { return programme_.calculation(); }

    void scene(int points, int side, bool limit, bool noirBlanc) {
        programme_.scene().Objets = bench::randomPoints(11, points);
        programme_.commandStates().setPoints(true);
        ui().edCoteHolo->setText(QString::number(side));
        programme_.F().options().setEmissionLimit(limit);
        programme_.F().options().setNoirBlanc(noirBlanc);
    }

    double runShare() { return std::max(programme_.calculation().job().progress().fraction, 0.0); }

    // A dialog opened by `open` during the run, closed after 5 s: the
    // longest gap meanwhile, and how far the run went.
    std::string duringDialog(const std::function<void()>& open, qint64& gapMs) {
        EventLoopGaps gaps;
        const double before = runShare();
        QTimer::singleShot(5000, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        open();
        const double after = runShare();
        gapMs = gaps.longestMs();
        char text[96];
        std::snprintf(text, sizeof text, "run %.1f %% -> %.1f %%", 100 * before, 100 * after);
        return text;
    }

    void runWithDialogs() {
        scene(2000, 8000, false, false);
        EventLoopGaps gaps;
        ui().miCalculer->trigger();
        QTest::qWait(1000);
        qint64 boxGap = 0, questionGap = 0;
        const std::string box = duringDialog(
            [this] {
                platform_.showError(&programme_.F(), QStringLiteral("Frangeur"),
                                    QStringLiteral("Une boîte ouverte pendant le calcul."));
            },
            boxGap);
        // The points differ from the project's: "Quitter" asks, and the
        // question is closed as "Annuler".
        const std::string question =
            duringDialog([this] { ui().miQuitter->trigger(); }, questionGap);
        const bool running = calculation().inProgress();
        ui().miArreter->trigger();
        waitFor([] { return Job::runningCount() == 0; });
        row("run at 8000 (2000 points, no limit): an error box open 5 s", boxGap, box);
        row("  then the unsaved work's question open 5 s", questionGap,
            question + (running ? ", still running" : ", ended"));
        row("  the whole run, from Calculer to its stop", gaps.longestMs());
    }

    void sideOf16384() {
        for (bool shown : {false, true}) {
            ui().edCoteHolo->setText(QStringLiteral("300"));
            ui().edCoteHolo->setFocus();
            QTest::keyClick(ui().edCoteHolo, Qt::Key_Return);
            programme_.FHolo().setVisible(shown);
            QTest::qWait(200);
            EventLoopGaps gaps;
            ui().edCoteHolo->setFocus();
            ui().edCoteHolo->setText(QStringLiteral("16384"));
            QTest::keyClick(ui().edCoteHolo, Qt::Key_Return);
            QTest::qWait(500);
            row(shown ? "Enter in \"Taille holo\" with 16384, hologram window shown"
                      : "Enter in \"Taille holo\" with 16384, hologram window hidden",
                gaps.longestMs());
        }
        programme_.FHolo().hide();
    }

    void previewAndExport() {
        // A 256-level hologram of side 8000 to export, then the preview, which
        // computes it again in black and white first.
        scene(20, 8000, true, false);
        {
            EventLoopGaps gaps;
            ui().miCalculer->trigger();
            waitFor([] { return Job::runningCount() == 0; });
            QTest::qWait(200);
            row("run at 8000 to its end, the hologram window shown", gaps.longestMs());
        }
        programme_.FHolo().hide();
        {
            EventLoopGaps gaps;
            ui().miEnregHolo->trigger();
            waitFor([] { return Job::runningCount() == 0; });
            QTest::qWait(100);
            row("export to PNG at 8000 (256 levels)", gaps.longestMs());
        }
        {
            EventLoopGaps gaps;
            ui().miApercu->trigger();
            waitFor([] { return Job::runningCount() == 0; });
            QTest::qWait(100);
            programme_.FHolo().hide();
            row("\"Aperçu avant impression\" at 8000 (its run, the page, 2 s shown)",
                gaps.longestMs());
        }
    }

  private:
    QTemporaryDir dir_;
    BenchPlatform platform_;
    Programme programme_;
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    initialiseApplication(application);
    std::printf("| %-58s | gap ms | \n|%s|--------|\n", "case (longest gap between two turns)",
                std::string(60, '-').c_str());
    Bench bench;
    bench.runWithDialogs();
    bench.sideOf16384();
    bench.previewAndExport();
    return 0;
}
