#pragma once
// A warning in the status bar before "Calculer": when, with the values in
// the fields and the points of the scene, some zones reach beyond the radius
// where their fringes become finer than two pixels (they fold back and send
// light where no point is), the run-state panel says how many, and the
// status bar's tooltip says what it means and what to do. A warning only:
// the run computes exactly the same.
//
// It follows the points and the fields the run reads; a run owns the panel
// from its start, and the warning comes back with the next change.

#include <QObject>

namespace frangeur {

class CalculationCommand;
class Scene;
class SceneNotifier;
class StatusBarPanels;
struct ParameterControls;

// "Repliement : 12"
QString aliasingPanelText(int zones);

class AliasingWarning : public QObject {
  public:
    AliasingWarning(const ParameterControls& fields, StatusBarPanels& statusBar, const Scene& scene,
                    const CalculationCommand& calculation, char decimalSeparator);

    // Follows the scene's changes, the fields' and the options', and runs.
    void bind(SceneNotifier& notifier);

    // The zones that alias with the values and points of now (0 when the
    // values do not convert: the run will say why), shown unless a run owns
    // the panel.
    void update();
    int zones() const { return zones_; }

  private:
    const ParameterControls& fields_;
    StatusBarPanels& statusBar_;
    const Scene& scene_;
    const CalculationCommand& calculation_;
    char separator_;
    int zones_ = 0;
    bool shown_ = false; // the panel holds the warning, not a run's state
};

} // namespace frangeur
