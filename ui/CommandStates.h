#pragma once
// The one owner of which commands can be used: every menu item and command
// button of the main window whose state changes, and the settings panel, is
// enabled from the program's state by the table enabledIn() below, and by
// nothing else.
//
// The features report what happened to it (a point added, a file opened,
// "Calculer" completed, the side changed ...), and it follows the runs
// through the calculation command's signals. Each report applies the table
// again to exactly the controls that depend on what it reports.
//
// During a run the items that would start another run or replace the image
// are held disabled through an action group: they still take the states
// reported meanwhile (a point added during the run enables "&Calculer"), and
// at the end of the run each takes the one it was last given.

#include <QObject>

#include <array>
#include <initializer_list>
#include <memory>

class QAction;
class QActionGroup;
class QWidget;

namespace frangeur {

class CalculationCommand;

// What the enabled states are decided from.
struct ProgramState {
    // There is a scene to compute, print and save: set when a point is added
    // or a file is opened (even one without points), cleared by "Nouveau" and
    // when the last point is deleted.
    bool points = false;
    // "Enregistrer sous" has written the project since `points` was last set.
    bool projectWrittenAs = false;
    // A point is selected.
    bool pointSelected = false;
    // "Calculer" has completed since the last "Nouveau".
    bool calculated = false;
    // The side changed, with a new blank image, since "Calculer" last completed.
    bool sideChanged = false;
    // The hologram window shows the image of a completed run whose values are
    // known: the preview can reconstruct it.
    bool reconstructable = false;
    // A synthesis run is in progress, whether "Calculer" or printing started it.
    bool running = false;
    // "Calculer" holds the settings panel for its whole length.
    bool settingsHeld = false;
    // A page is being made or printed ("Imprimer", "Aperçu avant impression").
    bool printing = false;
    // The history of the point edits has a step to undo, or one to redo.
    bool undoable = false;
    bool redoable = false;
};

// The controls whose enabled state the table decides. "&Quitter", "Rubriques
// d'&aide" and "A &propos ..." are always enabled; the option controls follow
// OptionRules and the selection group follows the selection.
enum class Control {
    btnCalculer,
    miCalculer,
    btnImprimer,
    miImprimer,
    miApercu,
    miEnregistrer,
    miEnregistrerSous,
    btnMontrer,
    miMontrer,
    miEnregHolo,
    miNouveau,
    miOuvrir,
    miArreter,
    miReconstruction,
    sbSupprimer,
    plReglages,
    miAnnuler,
    miRetablir,
};
inline constexpr size_t kControlCount = static_cast<size_t>(Control::miRetablir) + 1;

// The table.
bool enabledIn(Control control, const ProgramState& state);

class CommandStates : public QObject {
    Q_OBJECT
  public:
    // The controls, one per entry of Control: a menu item or a widget.
    struct Target {
        QAction* item = nullptr;
        QWidget* widget = nullptr;
    };
    using Targets = std::array<Target, kControlCount>;

    // Applies the whole table: the states at start.
    explicit CommandStates(const Targets& targets);
    ~CommandStates() override;

    // Follows the runs of the calculation command.
    void followRuns(const CalculationCommand& calculation);

    // The reports.
    void setPoints(bool present);
    void projectWrittenAs();
    void setPointSelected(bool selected);
    void hologramCalculated();
    void hologramCleared();
    void sideChanged();
    void setReconstructable(bool reconstructable);
    void setRunInProgress(bool running);
    void setSettingsHeld(bool held);
    void setPrinting(bool printing);
    void setHistory(bool undoable, bool redoable);

    const ProgramState& state() const { return state_; }

    // Whether the user can use the control now, as it shows: a button of the
    // settings panel cannot while "Calculer" holds the panel.
    bool usable(Control control) const;

    // The control's own state, which the table gives it, whatever holds the
    // panel around it: "Montrer" stays enabled during a run though the
    // settings panel is not, and "&Montrer holo" follows it.
    bool enabled(Control control) const;

  private:
    void apply(std::initializer_list<Control> controls);
    void apply(Control control);
    const Target& target(Control control) const;

    Targets targets_;
    ProgramState state_;
    // The run lock (the items held during a run).
    std::unique_ptr<QActionGroup> runLock_;
};

} // namespace frangeur
