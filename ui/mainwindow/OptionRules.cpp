/*
 * Keeps the settings panel's option controls consistent by reacting to their toggles. The colour
 * mode enables the colour lists, and "Limiter émission" enables the extent group; the two together
 * decide "Fond blanc". The three extent modes share the field edEpsilon: current_ names the mode
 * whose value is in the field, and values_ holds the values of the other two, swapped on each mode
 * change. bind must run before any handler reacts, and the setters only check controls, leaving
 * the work to the connected handlers.
 */
#include "ui/mainwindow/OptionRules.h"

#include "numbers/StartValues.h"
#include "ui/mainwindow/ParameterControls.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QWidget>

#include <utility>

namespace frangeur {

namespace {

// The window's extent modes and the start values' names for them.
constexpr std::array<std::pair<OptionRules::ExtentMode, start::ExtentMode>, 3> kModes{{
    {OptionRules::ExtentMode::Pix, start::ExtentMode::Radius},
    {OptionRules::ExtentMode::Var, start::ExtentMode::Wavelengths},
    {OptionRules::ExtentMode::TminL, start::ExtentMode::SmallestFringe},
}};

// Finds the window's mode for start::kExtentMode; if no entry matches, Var is used.
OptionRules::ExtentMode modeAtStart() {
    for (const auto& [mode, startMode] : kModes)
        if (startMode == start::kExtentMode) return mode;
    return OptionRules::ExtentMode::Var;
}

} // namespace

// The values_ slot of current_ stays empty; storedValue never reads it, since it answers "C" for
// the current mode.
OptionRules::OptionRules(ParameterControls& ui, QWidget& gbEpsilon, FocusPolicy& focus)
    : ui_(ui), gbEpsilon_(gbEpsilon), focus_(focus), current_(modeAtStart()) {
    // Each mode starts with a value of its own; the current one's is the field's.
    for (const auto& [mode, startMode] : kModes)
        if (mode != current_) valueOf(mode) = QString::fromLatin1(start::extentValue(startMode));
}

void OptionRules::bind(ErrorReporter& errors) {
    // Each handler is wrapped by errors.guard and runs only when its button becomes checked. A
    // switch between radio buttons therefore calls it once, for the newly checked button, and not
    // for the one being unchecked.
    auto onChecked = [&errors](QRadioButton* button, auto handler) {
        QObject::connect(button, &QRadioButton::toggled, button,
                         errors.guard([handler](bool checked) {
                             if (checked) handler();
                         }));
    };
    onChecked(ui_.rbNoirBlanc, [this] { rbCouleurClick(); });
    onChecked(ui_.rb256niv, [this] { rbCouleurClick(); });
    onChecked(ui_.rbPix, [this] { rbEpsClick(*ui_.rbPix); });
    onChecked(ui_.rbVar, [this] { rbEpsClick(*ui_.rbVar); });
    onChecked(ui_.rbTminL, [this] { rbEpsClick(*ui_.rbTminL); });
    // Unlike the radio buttons, the check box's handler runs on both states, because unchecking
    // must disable as much as checking enables.
    QObject::connect(ui_.cbEpsilon, &QCheckBox::toggled, ui_.cbEpsilon,
                     errors.guard([this](bool) { cbEpsilonClick(); }));
}

// Qt emits toggled only on a change, so checking a button that is already checked runs no handler.
void OptionRules::setNoirBlanc(bool noirBlanc) {
    (noirBlanc ? ui_.rbNoirBlanc : ui_.rb256niv)->setChecked(true);
}

void OptionRules::setEmissionLimit(bool on) {
    ui_.cbEpsilon->setChecked(on);
}

void OptionRules::setExtentMode(ExtentMode mode) {
    buttonOf(mode).setChecked(true);
}

OptionRules::ExtentMode OptionRules::extentMode() const {
    return current_;
}

QString OptionRules::storedValue(ExtentMode mode) const {
    if (mode == current_) return QStringLiteral("C");
    return values_[static_cast<size_t>(mode)];
}

void OptionRules::applyFondBlancRule() {
    // Enabled only for black and white with the emission limit on: rb256niv unchecked and
    // cbEpsilon checked gives true, and any other combination disables cbFondBl.
    ui_.cbFondBl->setEnabled(!ui_.rb256niv->isChecked() && ui_.cbEpsilon->isChecked());
}

void OptionRules::rbCouleurClick() {
    const bool levels = ui_.rb256niv->isChecked();
    ui_.cbCouleur1->setEnabled(levels);
    ui_.cbCouleur2->setEnabled(levels);
    applyFondBlancRule();
    focus_.releaseFocus();
}

void OptionRules::cbEpsilonClick() {
    gbEpsilon_.setEnabled(ui_.cbEpsilon->isChecked());
    applyFondBlancRule();
    focus_.releaseFocus();
}

void OptionRules::rbEpsClick(QRadioButton& button) {
    const ExtentMode mode = modeOf(button);
    // Checking the mode that is already current leaves the field and values_ untouched. For
    // example, with Var current and "0,5" in the field, clicking rbPix stores "0,5" for Var, loads
    // Pix's value into the field and makes Pix current.
    if (mode != current_) {
        // The mode being left keeps what the field holds now; the new mode's
        // value comes into the field and becomes what Escape gives back.
        valueOf(current_) = ui_.edEpsilon->text();
        ui_.edEpsilon->setText(valueOf(mode));
        current_ = mode;
        ui_.edEpsilon->setSavedValue(ui_.edEpsilon->text());
    }
    focus_.releaseFocus();
}

QRadioButton& OptionRules::buttonOf(ExtentMode mode) const {
    switch (mode) {
    case ExtentMode::Pix:
        return *ui_.rbPix;
    case ExtentMode::Var:
        return *ui_.rbVar;
    case ExtentMode::TminL:
        // TminL falls through to the final return, which also covers any value outside the three
        // enumerators.
        break;
    }
    return *ui_.rbTminL;
}

OptionRules::ExtentMode OptionRules::modeOf(const QRadioButton& button) const {
    // Any button other than rbPix and rbVar is taken as TminL.
    if (&button == ui_.rbPix) return ExtentMode::Pix;
    if (&button == ui_.rbVar) return ExtentMode::Var;
    return ExtentMode::TminL;
}

} // namespace frangeur
