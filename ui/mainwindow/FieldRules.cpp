/*
 * Implements the parameter fields' editing protocol as the handler each bound field calls on
 * entering, leaving and key presses. Entering stores the text as the saved value, unless a refusal
 * has just cleared MemoriserSaisie_. Leaving runs the field's exit rule; its conversions refuse a
 * bad text by clearing that flag, sending the focus back and rethrowing. fieldLeft catches that
 * throw and has the error reported later. bind() must run first, since it gives the fields this
 * handler and their exit rules.
 */
#include "ui/mainwindow/FieldRules.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "scene/Scene.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FramedGroup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace frangeur {

namespace {

std::string textOf(const QLineEdit& field) {
    return field.text().toStdString();
}

} // namespace

FieldRules::FieldRules(MainControls& ui, FocusPolicy& focus, ErrorReporter& errors,
                       const Scene& scene, char separator)
    : ui_(ui), focus_(focus), errors_(errors), scene_(scene), separator_(separator) {}

void FieldRules::bind() {
    // Wraps a member-function pointer in the field's exit rule so that each rule is called on this
    // object with the field that was left.
    auto withRule = [this](FieldEdit* field, void (FieldRules::*rule)(FieldEdit&)) {
        field->setHandler(this);
        field->setExitRule([this, rule](FieldEdit& f) { (this->*rule)(f); });
    };
    withRule(ui_.edLambda, &FieldRules::edIntExit);
    withRule(ui_.edResImp, &FieldRules::edIntExit);
    withRule(ui_.edEchXY, &FieldRules::edIntExit);
    withRule(ui_.edDecalX, &FieldRules::edIntExit);
    withRule(ui_.edDecalY, &FieldRules::edIntExit);
    withRule(ui_.edEchTZ, &FieldRules::edEchZExit);
    withRule(ui_.edEchPZ, &FieldRules::edEchZExit);
    withRule(ui_.edEpsilon, &FieldRules::edEpsilonExit);
    withRule(ui_.edSelX, &FieldRules::edSelExit);
    withRule(ui_.edSelY, &FieldRules::edSelExit);
    withRule(ui_.edSelZ, &FieldRules::edSelExit);
    // edCoteHolo gets the handler, and so the enter and key steps, but no exit rule here.
    ui_.edCoteHolo->setHandler(this);
}

void FieldRules::refuse(FieldEdit& field) {
    // Cleared before the focus moves, because giving the focus runs the field's enter step, which
    // must then keep the saved value instead of storing the refused text.
    MemoriserSaisie_ = false;
    focus_.giveFocusTo(field);
}

int32_t FieldRules::wholeNumber(const FieldEdit& field, FieldEdit& focusBack) {
    try {
        return StrToInt(textOf(field));
    } catch (const ConversionError&) {
        refuse(focusBack);
        throw;
    }
}

long double FieldRules::decimalNumber(const FieldEdit& field, FieldEdit& focusBack) {
    try {
        return StrToFloat(textOf(field), separator_);
    } catch (const ConversionError&) {
        refuse(focusBack);
        throw;
    }
}

void FieldRules::edXEnter(QWidget& control) {
    // The first enter step after a refusal only sets the flag again and saves nothing; later
    // entries save as usual.
    if (!MemoriserSaisie_) {
        MemoriserSaisie_ = true;
        return;
    }
    // A group such as gbDecalImpr is not a FieldEdit: its enter step only updates the flag.
    if (auto* field = qobject_cast<FieldEdit*>(&control)) field->setSavedValue(field->text());
}

bool FieldRules::edXKeyDown(FieldEdit& field, int key) {
    switch (key) {
    case Qt::Key_Escape:
        field.setText(field.savedValue());
        field.selectAll();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        field.setSavedValue(field.text());
        focus_.releaseFocus();
        return true;
    default:
        return false;
    }
}

void FieldRules::edIntExit(FieldEdit& field) {
    // edLambda shares this rule with the whole-number fields but is converted as a decimal.
    if (&field == ui_.edLambda)
        decimalNumber(field, field);
    else
        wholeNumber(field, field);
}

void FieldRules::edEchZExit(FieldEdit& field) {
    // Both fields are checked whichever is left; the depth of the selected
    // point follows them.
    const long double tailleZ = decimalNumber(*ui_.edEchTZ, field);
    // edEchTZ is always checked first. Without a selection edEchPZ is still checked, but no depth
    // is shown.
    if (!scene_.hasSelection()) {
        decimalNumber(*ui_.edEchPZ, field);
        return;
    }
    const int z = scene_.selected().Z;
    const long double positionZ = decimalNumber(*ui_.edEchPZ, field);
    ui_.edSelZf->setText(QString::fromStdString(depthText(z, tailleZ, positionZ, separator_)));
}

void FieldRules::edEpsilonExit(FieldEdit& field) {
    // The radio button chooses the kind: a radius in pixels must be whole; the other two modes
    // take decimals.
    if (ui_.rbPix->isChecked())
        wholeNumber(*ui_.edEpsilon, *ui_.edEpsilon);
    else
        decimalNumber(*ui_.edEpsilon, *ui_.edEpsilon);
    (void)field;
}

void FieldRules::edSelExit(FieldEdit& field) {
    // While the selection group is disabled the selection fields are neither checked nor applied.
    if (!ui_.gbSelection->isEnabled()) return;
    wholeNumber(field, field);
    if (selectionFieldLeft_) selectionFieldLeft_(field);
}

void FieldRules::fieldEntered(FieldEdit& field) {
    // Coming into the print offsets from outside their group: the group's own
    // enter step runs first.
    if (QWidget* group = field.enterGroup()) {
        // Moving between edDecalX and edDecalY stays inside the group, so the group's step runs
        // only when the previous control is outside it (or unknown).
        QWidget* previous = focus_.previousControl();
        if (!previous || !group->isAncestorOf(previous)) edXEnter(*group);
    }
    edXEnter(field);
}

void FieldRules::fieldLeft(FieldEdit& field, Qt::FocusReason reason) {
    // Read before the rule runs, because a refusal moves the focus back to the field.
    QWidget* target = QApplication::focusWidget();
    if (field.exitRule()) {
        try {
            field.exitRule()(field);
        } catch (...) {
            // The focus is still moving: the box comes once the move is over.
            errors_.reportLater(ErrorReporter::currentExceptionMessage());
        }
    }
    // A mouse click whose target lost the focus to a refusal has its focus move dropped.
    if (reason == Qt::MouseFocusReason && QApplication::focusWidget() != target)
        focus_.abandonMouseFocusMove();
}

bool FieldRules::fieldKey(FieldEdit& field, QKeyEvent& event) {
    return edXKeyDown(field, event.key());
}

} // namespace frangeur
