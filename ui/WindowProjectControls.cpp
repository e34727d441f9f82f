/*
 * Maps each ProjectFlag and ProjectField onto one control of the main window reached through
 * F_.ui(), so project code can read and write the window's state without knowing its widgets.
 * Reading a flag or a field goes straight to the control. Writing a field sets the control's text
 * directly. Writing a flag goes through F_.options() for cbEpsilon and for checking an extent
 * mode, and straight to the button for the rest.
 */
#include "ui/WindowProjectControls.h"

#include "ui/FieldEdit.h"
#include "ui/OptionRules.h"
#include "ui/Principal.h"

#include <QCheckBox>
#include <QRadioButton>

namespace frangeur {

namespace {

// cbFondBl has no return of its own: it, and any value outside the listed cases, reaches the final
// return of cbFondBl.
QAbstractButton& buttonOf(MainControls& ui, ProjectFlag flag) {
    switch (flag) {
    case ProjectFlag::rbTminL:
        return *ui.rbTminL;
    case ProjectFlag::rbVar:
        return *ui.rbVar;
    case ProjectFlag::rbPix:
        return *ui.rbPix;
    case ProjectFlag::cbEpsilon:
        return *ui.cbEpsilon;
    case ProjectFlag::cbPhiPi:
        return *ui.cbPhiPi;
    case ProjectFlag::cbFondBl:
        break;
    }
    return *ui.cbFondBl;
}

// In the same way, edEpsilon and any unlisted value reach the final return of edEpsilon.
FieldEdit& fieldOf(MainControls& ui, ProjectField field) {
    switch (field) {
    case ProjectField::edCoteHolo:
        return *ui.edCoteHolo;
    case ProjectField::edEchXY:
        return *ui.edEchXY;
    case ProjectField::edEchPZ:
        return *ui.edEchPZ;
    case ProjectField::edEchTZ:
        return *ui.edEchTZ;
    case ProjectField::edEpsilon:
        break;
    }
    return *ui.edEpsilon;
}

} // namespace

bool WindowProjectControls::checked(ProjectFlag flag) const {
    return buttonOf(F_.ui(), flag).isChecked();
}

// cbEpsilon and a checked extent mode are handed to F_.options() rather than set on the button;
// for example, rbVar with on true becomes setExtentMode(Mode::Var).
void WindowProjectControls::setChecked(ProjectFlag flag, bool on) {
    MainControls& ui = F_.ui();
    switch (flag) {
    case ProjectFlag::cbEpsilon:
        F_.options().setEmissionLimit(on);
        return;
    case ProjectFlag::rbPix:
    case ProjectFlag::rbVar:
    case ProjectFlag::rbTminL: {
        using Mode = OptionRules::ExtentMode;
        if (on) {
            F_.options().setExtentMode(flag == ProjectFlag::rbPix   ? Mode::Pix
                                       : flag == ProjectFlag::rbVar ? Mode::Var
                                                                    : Mode::TminL);
            return;
        }
        // Unchecking a mode has no rule of its own; a radio group only lets
        // a button go once it stops being exclusive for the moment.
        QAbstractButton& button = buttonOf(ui, flag);
        button.setAutoExclusive(false);
        button.setChecked(false);
        button.setAutoExclusive(true);
        return;
    }
    case ProjectFlag::cbPhiPi:
    case ProjectFlag::cbFondBl:
        buttonOf(ui, flag).setChecked(on);
        return;
    }
}

// The field's text is read from the control and converted to a std::string, with no parsing done
// here.
std::string WindowProjectControls::text(ProjectField field) const {
    return fieldOf(F_.ui(), field).text().toStdString();
}

// The text is converted back to a QString and replaces the field's contents as given, with no
// check of its form.
void WindowProjectControls::setText(ProjectField field, const std::string& text) {
    fieldOf(F_.ui(), field).setText(QString::fromStdString(text));
}

// Passes on the window's separator, so callers read and write numbers the way the fields show
// them.
char WindowProjectControls::decimalSeparator() const {
    return F_.decimalSeparator();
}

} // namespace frangeur
