#include "ui/project/WindowProjectControls.h"

#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"

#include <QCheckBox>
#include <QRadioButton>

namespace frangeur {

namespace {

QAbstractButton& buttonOf(MainControls& ui, ProjectFlag flag) {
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

FieldEdit& fieldOf(MainControls& ui, ProjectField field) {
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
    return buttonOf(F_.ui(), flag).isChecked();
}

void WindowProjectControls::setChecked(ProjectFlag flag, bool on) {
    MainControls& ui = F_.ui();
    switch (flag) {
    case ProjectFlag::EmissionLimit:
        F_.options().setEmissionLimit(on);
        return;
    case ProjectFlag::ExtentRadius:
    case ProjectFlag::ExtentWavelengths:
    case ProjectFlag::ExtentSmallestFringe: {
        using Mode = OptionRules::ExtentMode;
        if (on) {
            F_.options().setExtentMode(flag == ProjectFlag::ExtentRadius        ? Mode::Pix
                                       : flag == ProjectFlag::ExtentWavelengths ? Mode::Var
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
    case ProjectFlag::InvertColours:
    case ProjectFlag::WhiteBackground:
        buttonOf(ui, flag).setChecked(on);
        return;
    }
}

std::string WindowProjectControls::text(ProjectField field) const {
    return fieldOf(F_.ui(), field).text().toStdString();
}

void WindowProjectControls::setText(ProjectField field, const std::string& text) {
    fieldOf(F_.ui(), field).setText(QString::fromStdString(text));
}

char WindowProjectControls::decimalSeparator() const {
    return F_.decimalSeparator();
}

} // namespace frangeur
