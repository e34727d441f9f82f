#pragma once
// Keeps the option controls of the settings panel consistent: the colour mode
// decides whether the colour lists can be used, "Limiter émission" whether
// the extent settings can, and both together whether "Fond blanc" can. The
// three extent modes share the field edEpsilon; each mode keeps its own value,
// swapped in and out of the field when the mode changes.
//
// The handlers run whenever the controls change, by the user or by the
// program: the commands that set the options (opening a project, printing)
// simply check the controls, through the setters below.

#include <QString>

#include <array>

class QRadioButton;
class QWidget;

namespace frangeur {

class ErrorReporter;
class FocusPolicy;
struct ParameterControls;

class OptionRules {
  public:
    enum class ExtentMode { Pix, Var, TminL };

    // gbEpsilon, the group of the extent settings, follows "Limiter émission".
    OptionRules(ParameterControls& ui, QWidget& gbEpsilon, FocusPolicy& focus);

    // Connects the handlers to the controls.
    void bind(ErrorReporter& errors);

    // Setting the controls by program; the handlers run as for a click.
    void setNoirBlanc(bool noirBlanc);
    void setEmissionLimit(bool on);
    void setExtentMode(ExtentMode mode);
    ExtentMode extentMode() const;

    // The value kept by a mode that is not the current one; for the current
    // mode its value is the text of edEpsilon and this returns "C".
    QString storedValue(ExtentMode mode) const;

    // The handlers.
    void rbCouleurClick();
    void cbEpsilonClick();
    void rbEpsClick(QRadioButton& button);
    void applyFondBlancRule();

  private:
    QRadioButton& buttonOf(ExtentMode mode) const;
    ExtentMode modeOf(const QRadioButton& button) const;
    QString& valueOf(ExtentMode mode) { return values_[static_cast<size_t>(mode)]; }

    ParameterControls& ui_;
    QWidget& gbEpsilon_;
    FocusPolicy& focus_;
    ExtentMode current_;
    // Values of the modes that are not current (Pix, Var, TminL); the current
    // one's value is the field's text.
    std::array<QString, 3> values_;
};

} // namespace frangeur
