#pragma once
// What the window shows of a synthesis run while it works, on the window's
// thread, from the progress its job tells: the state of the run in the
// status bar's last panel ("Préparation", "Calcul", "Terminé (…s)", or
// "Interrompu" after a stop), the progress bar counting the rows of each
// pass, the time the whole run still needs on long runs, the "Arrêter"
// button at the bar's end, and the hologram window brought to the front with
// its new image at the end. The run computes into a buffer of its own: the
// hologram window keeps showing its image until the run completes.

#include "synthesis/RemainingTime.h"
#include "ui/platform/Job.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QProgressBar;
class QToolButton;

namespace frangeur {

class Platform;
class StatusBarPanels;
class TFHolo;

// The last panel of the status bar, which only the synthesis writes.
inline constexpr int kRunStatePanel = 7;

// A 32-bit millisecond count that only goes forward (it wraps after 49 days).
uint32_t tickCount();

// "Terminé (" with the seconds written "#0.#" and "s)".
QString finishedText(uint32_t milliseconds, char decimalSeparator);

// The state of a run that the user stopped.
inline constexpr const char* kStoppedText = "Interrompu";

class CalculationDisplay : public QObject {
    Q_OBJECT
  public:
    CalculationDisplay(StatusBarPanels& statusBar, QProgressBar& progressBar,
                       QToolButton& stopButton, TFHolo& holo);
    ~CalculationDisplay() override;

    // A run begins: its start time, the stop button shown.
    void started();
    // What the run's job told last.
    void progressed(const JobProgress& progress);

    // The end of a completed run: the time taken, progress 0, the sound, the
    // hologram window shown in front.
    void finished(Platform& platform, char decimalSeparator);
    // The end of a stopped run: "Interrompu", progress 0, nothing else.
    void stopped();
    // The end of a failed run: the panel and the bar keep what they showed.
    void failed();

    // What the bar says between runs (the printer profile in use); empty
    // for nothing. A run's time left takes its place while the run goes.
    void setIdleText(const QString& text);
    QString idleText() const { return idleText_; }

  private:
    void ended();
    void showRemainingTime();
    void clearRemainingTime();

    StatusBarPanels& statusBar_;
    QProgressBar& progressBar_;
    QToolButton& stopButton_;
    TFHolo& holo_;
    uint32_t start_ = 0;
    int stage_ = 0;
    double done_ = 0;
    RemainingTime remaining_;
    // The time left counts down between the run's reports too.
    QTimer clock_;
    QString idleText_;
};

} // namespace frangeur
