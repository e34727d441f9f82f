#include "ui/calculation/CalculationDisplay.h"

#include "numbers/NumberText.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/HologramSide.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <chrono>

namespace frangeur {

uint32_t tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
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
                                       TFHolo& holo)
    : statusBar_(statusBar), progressBar_(progressBar), holo_(holo) {}

CalculationDisplay::~CalculationDisplay() {
    clearRemainingTime();
}

void CalculationDisplay::runStarting() {
    start_ = tickCount();
}

void CalculationDisplay::preparation(int32_t side) {
    // A side the window could not show stops the run before it shows
    // anything (the side field refuses it as well).
    checkHologramSide(side);
    statusBar_.setPanelText(kRunStatePanel, QStringLiteral("Préparation"));
    progressBar_.setMaximum(side);
    remaining_.start(RemainingTime::Clock::now());
}

void CalculationDisplay::row() {
    QProgressBar& bar = progressBar_;
    bar.setValue(std::max(bar.value(), bar.minimum()) + 1);
    showRemainingTime();
    QCoreApplication::processEvents();
}

void CalculationDisplay::idle() {
    showRemainingTime();
    QCoreApplication::processEvents();
}

void CalculationDisplay::pixelPassStarting() {
    statusBar_.setPanelText(kRunStatePanel, QStringLiteral("Calcul"));
    progressBar_.setValue(0);
    clearRemainingTime();
    remaining_.start(RemainingTime::Clock::now());
}

void CalculationDisplay::showRemainingTime() {
    QProgressBar& bar = progressBar_;
    if (bar.maximum() <= 0) return;
    // A row is due once the share of the work it stands for is done.
    const double done = std::max(bar.value() - 1, 0) / static_cast<double>(bar.maximum());
    const auto left = remaining_.secondsLeft(done, RemainingTime::Clock::now());
    if (!left) return;
    bar.setFormat(QString::fromStdString(remainingText(*left)));
    bar.setTextVisible(true);
}

void CalculationDisplay::clearRemainingTime() {
    progressBar_.setTextVisible(false);
    progressBar_.resetFormat();
}

void CalculationDisplay::finished(Platform& platform, char decimalSeparator) {
    const uint32_t elapsed = tickCount() - start_;
    clearRemainingTime();
    statusBar_.setPanelText(kRunStatePanel, finishedText(elapsed, decimalSeparator));
    progressBar_.setValue(0);
    platform.beep();
    holo_.show();
    holo_.raise();
    holo_.activateWindow();
}

void CalculationDisplay::stopped() {
    clearRemainingTime();
    statusBar_.setPanelText(kRunStatePanel, QString::fromUtf8(kStoppedText));
    progressBar_.setValue(0);
}

} // namespace frangeur
