#pragma once
// SIGTERM, as a desktop session's end or `kill` sends it, reaches the event
// loop as a signal of this object instead of ending the process on the spot:
// the program then quits at once (TF::quitNow), stopping a run in progress
// and writing nothing half done, without the unsaved work's question that
// "&Quitter" asks: whoever sends SIGTERM does not wait for an answer. The handler only writes a
// byte to a socket that the event loop watches (the one thing a handler may safely do).

#include <QObject>

class QSocketNotifier;

namespace frangeur {

class TerminationSignal : public QObject {
    Q_OBJECT
  public:
    // Installs the handler; one instance at a time.
    explicit TerminationSignal(QObject* parent = nullptr);
    // Puts the default action back.
    ~TerminationSignal() override;

  signals:
    void received();

  private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace frangeur
