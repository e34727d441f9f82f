/*
 * Shows a run's progress on the window's thread. started() records the start time, shows the stop
 * button at the end of a shortened progress bar and starts a one-second timer. progressed()
 * switches the state panel on each new stage and moves the bar, and both the timer and each report
 * refresh the remaining-time text. ended() undoes what started() did, and finished(), stopped()
 * and failed() each call it before writing their own end state.
 */
#include "ui/calculation/CalculationDisplay.h"

#include "numbers/NumberText.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/RunReporter.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QProgressBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace frangeur {

uint32_t tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // The cast keeps the low 32 bits of the millisecond count, so the value wraps rather than
    // overflowing.
    return static_cast<uint32_t>(ms);
}

QString finishedText(uint32_t milliseconds, char decimalSeparator) {
    // Divided in extended precision: a time such as 1150 ms then rounds as
    // its decimal value does (1,2), which a double quotient just below it
    // would not.
    const std::string seconds = FormatFloat("#0.#", milliseconds / 1000.0L, decimalSeparator);
    return QStringLiteral("Terminé (") + QString::fromStdString(seconds) + QStringLiteral("s)");
}

CalculationDisplay::CalculationDisplay(StatusBarPanels& statusBar, QProgressBar& progressBar,
                                       QToolButton& stopButton, TFHolo& holo)
    : statusBar_(statusBar), progressBar_(progressBar), stopButton_(stopButton), holo_(holo) {
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] { showRemainingTime(); });
}

CalculationDisplay::~CalculationDisplay() = default;

void CalculationDisplay::started() {
    start_ = tickCount();
    // stage_ starts at Starting, so the first Preparing or Computing report counts as a change and
    // writes its panel text.
    stage_ = static_cast<int>(RunStage::Starting);
    done_ = 0;
    remaining_.start(RemainingTime::Clock::now());
    progressBar_.setTextVisible(false);
    progressBar_.resetFormat();
    // The bar gives up room for the stop button at its end; ended() restores the full width.
    progressBar_.resize(kProgressBarWidth - kStopButtonWidth - 2, progressBar_.height());
    stopButton_.show();
    stopButton_.raise();
    clock_.start();
}

void CalculationDisplay::progressed(const JobProgress& progress) {
    const int stage = progress.stage;
    if (stage != stage_) {
        if (stage == static_cast<int>(RunStage::Preparing)) {
            statusBar_.setPanelText(kRunStatePanel, QStringLiteral("Préparation"));
            // The bar takes an int, so the maximum is capped at INT32_MAX; the value below is
            // capped the same way.
            progressBar_.setMaximum(
                static_cast<int>(std::min<int64_t>(progress.maximum, INT32_MAX)));
        } else if (stage == static_cast<int>(RunStage::Computing)) {
            statusBar_.setPanelText(kRunStatePanel, QStringLiteral("Calcul"));
            progressBar_.setValue(0);
        }
        stage_ = stage;
    }
    // The rows of the pass under way; the bar is not reset when the
    // parameters are read (it is 0 after any run that completed).
    if (stage != static_cast<int>(RunStage::Preparing) || progress.value > 0)
        progressBar_.setValue(static_cast<int>(std::min<int64_t>(progress.value, INT32_MAX)));
    done_ = progress.fraction;
    showRemainingTime();
}

void CalculationDisplay::showRemainingTime() {
    const auto left = remaining_.secondsLeft(done_, RemainingTime::Clock::now());
    // No estimate yet: the bar keeps the text it already showed.
    if (!left) return;
    progressBar_.setFormat(QString::fromStdString(remainingText(*left)));
    progressBar_.setTextVisible(true);
}

void CalculationDisplay::clearRemainingTime() {
    // Between runs the bar shows the idle text, or no text at all when that is empty.
    progressBar_.setTextVisible(!idleText_.isEmpty());
    if (idleText_.isEmpty())
        progressBar_.resetFormat();
    else
        progressBar_.setFormat(idleText_);
}

void CalculationDisplay::setIdleText(const QString& text) {
    idleText_ = text;
    // While the run's timer is active the time left owns the bar; the new idle text shows once
    // ended() runs.
    if (!clock_.isActive()) clearRemainingTime();
}

void CalculationDisplay::ended() {
    clock_.stop();
    clearRemainingTime();
    stopButton_.hide();
    progressBar_.resize(kProgressBarWidth, progressBar_.height());
}

void CalculationDisplay::finished(Platform& platform, char decimalSeparator) {
    // Unsigned subtraction gives the right elapsed time even across one wrap of the count, e.g. a
    // start of 4294967000 and a tick of 704 give 1000 ms.
    const uint32_t elapsed = tickCount() - start_;
    ended();
    statusBar_.setPanelText(kRunStatePanel, finishedText(elapsed, decimalSeparator));
    progressBar_.setValue(0);
    platform.beep();
    holo_.showAfterRun();
}

void CalculationDisplay::stopped() {
    ended();
    statusBar_.setPanelText(kRunStatePanel, QString::fromUtf8(kStoppedText));
    progressBar_.setValue(0);
}

void CalculationDisplay::failed() {
    // Only ended(): the panel and the bar keep their last state for the error shown next.
    ended();
}

} // namespace frangeur
