#pragma once
// Escape cancels the innermost thing, never more. It is the shortcut of
// "&Arrêter le calcul", which works from every window of the program while a
// run goes; but first:
// - a menu or a list that is open, or a dialog (a message box, a question,
//   a file dialog, the About box, the import window), takes it and closes;
// - in the main window, a parameter or selection field being edited takes
//   it (it brings back the field's saved value), and with no control focused
//   and a point selected the window takes it (the point is deselected).
// Only when Escape has nothing else to do does it stop the run; in the
// hologram and preview windows it always does.

#include <QObject>

class QWidget;

namespace frangeur {

struct Scene;
class FocusPolicy;

class StopKey : public QObject {
    Q_OBJECT
  public:
    // Watches the keys of the whole program; `window` is the main window.
    StopKey(QWidget& window, const FocusPolicy& focus, const Scene& scene);
    ~StopKey() override;

    // Whether Escape, pressed now, is the stop's.
    bool stopsTheRun() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    const FocusPolicy& focus_;
    const Scene& scene_;
};

} // namespace frangeur
