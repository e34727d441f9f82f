/*
 * Maps the project file's ProjectFlag and ProjectField names to the window's buttons and
 * FieldEdits through buttonOf and fieldOf, and reads or writes those controls. Checking an extent
 * mode and setting the emission limit go through OptionRules, so the option rules apply as they
 * would for a click. The two colour options are set directly on their boxes, and unchecking a mode
 * works on its radio button alone.
 */
#include "ui/project/WindowProjectControls.h"

#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/ParameterControls.h"
#include "ui/widgets/FieldEdit.h"

#include <QCheckBox>
#include <QRadioButton>

namespace frangeur {

namespace {

// WhiteBackground breaks out of the switch to the final return, so every path returns a button;
// any value outside the listed cases also gets cbFondBl.
QAbstractButton& buttonOf(ParameterControls& ui, ProjectFlag flag) {
    switch (flag) {
    case ProjectFlag::ExtentSmallestFringe:
        return *ui.rbTminL;
    case ProjectFlag::ExtentWavelengths:
        return *ui.rbVar;
    case ProjectFlag::ExtentRadius:
        return *ui.rbPix;
    case ProjectFlag::EmissionLimit:
        return *ui.cbEpsilon;
    case ProjectFlag::InvertColours:
        return *ui.cbPhiPi;
    case ProjectFlag::WhiteBackground:
        break;
    }
    return *ui.cbFondBl;
}

// Extent falls to the final return in the same way, so every path returns a field; any value
// outside the listed cases also gets edEpsilon.
FieldEdit& fieldOf(ParameterControls& ui, ProjectField field) {
    switch (field) {
    case ProjectField::HologramSide:
        return *ui.edCoteHolo;
    case ProjectField::ObjectSize:
        return *ui.edEchXY;
    case ProjectField::ObjectDistance:
        return *ui.edEchPZ;
    case ProjectField::ObjectDepth:
        return *ui.edEchTZ;
    case ProjectField::Extent:
        break;
    }
    return *ui.edEpsilon;
}

} // namespace

bool WindowProjectControls::checked(ProjectFlag flag) const {
    return buttonOf(controls_, flag).isChecked();
}

void WindowProjectControls::setChecked(ProjectFlag flag, bool on) {
    switch (flag) {
    case ProjectFlag::EmissionLimit:
        options_.setEmissionLimit(on);
        return;
    case ProjectFlag::ExtentRadius:
    case ProjectFlag::ExtentWavelengths:
    case ProjectFlag::ExtentSmallestFringe: {
        using Mode = OptionRules::ExtentMode;
        // Checking a mode hands it to OptionRules: ExtentRadius becomes Pix, ExtentWavelengths
        // becomes Var, and ExtentSmallestFringe becomes TminL.
        if (on) {
            options_.setExtentMode(flag == ProjectFlag::ExtentRadius        ? Mode::Pix
                                   : flag == ProjectFlag::ExtentWavelengths ? Mode::Var
                                                                            : Mode::TminL);
            return;
        }
        // Unchecking a mode has no rule of its own; a radio group only lets
        // a button go once it stops being exclusive for the moment.
        QAbstractButton& button = buttonOf(controls_, flag);
        button.setAutoExclusive(false);
        button.setChecked(false);
        // Exclusivity comes back at once, so the button again belongs to its radio group; this
        // path bypasses OptionRules and leaves no mode checked.
        button.setAutoExclusive(true);
        return;
    }
    case ProjectFlag::InvertColours:
    case ProjectFlag::WhiteBackground:
        buttonOf(controls_, flag).setChecked(on);
        return;
    }
}

std::string WindowProjectControls::text(ProjectField field) const {
    // Texts cross between QString and std::string through toStdString and fromStdString, which
    // convert as UTF-8.
    return fieldOf(controls_, field).text().toStdString();
}

void WindowProjectControls::setText(ProjectField field, const std::string& text) {
    fieldOf(controls_, field).setText(QString::fromStdString(text));
}

} // namespace frangeur
