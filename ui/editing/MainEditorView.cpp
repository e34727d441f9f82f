#include "ui/editing/MainEditorView.h"

#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace frangeur {

namespace {

QLineEdit& fieldOf(MainControls& ui, SelectionField field) {
    switch (field) {
    case SelectionField::X:
        return *ui.edSelX;
    case SelectionField::Y:
        return *ui.edSelY;
    case SelectionField::Z:
        return *ui.edSelZ;
    case SelectionField::Zf:
        break;
    }
    return *ui.edSelZf;
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void MainEditorView::setSelectionGroupEnabled(bool enabled) {
    F_.ui().gbSelection->setEnabled(enabled);
}

bool MainEditorView::selectionGroupEnabled() const {
    return F_.ui().gbSelection->isEnabled();
}

void MainEditorView::setSelectionField(SelectionField field, const std::string& text) {
    fieldOf(F_.ui(), field).setText(fromUtf8(text));
}

std::string MainEditorView::selectionField(SelectionField field) const {
    return fieldOf(F_.ui(), field).text().toStdString();
}

void MainEditorView::setDeleteEnabled(bool enabled) {
    F_.ui().sbSupprimer->setEnabled(enabled);
}

void MainEditorView::setDeleteCaption(const std::string& caption) {
    F_.ui().sbSupprimer->setText(fromUtf8(caption));
}

void MainEditorView::setPointCommandsEnabled(bool enabled) {
    MainControls& ui = F_.ui();
    ui.btnCalculer->setEnabled(enabled);
    ui.miCalculer->setEnabled(enabled);
    ui.btnImprimer->setEnabled(enabled);
    ui.miImprimer->setEnabled(enabled);
    ui.miEnregistrerSous->setEnabled(enabled);
    ui.miEnregistrer->setEnabled(enabled);
}

void MainEditorView::setPointerPanel(int panel, const std::string& text) {
    F_.ui().StatusBar->setPanelText(panel, fromUtf8(text));
}

std::string MainEditorView::tailleZText() const {
    return F_.ui().edEchTZ->text().toStdString();
}

std::string MainEditorView::positionZText() const {
    return F_.ui().edEchPZ->text().toStdString();
}

char MainEditorView::decimalSeparator() const {
    return F_.decimalSeparator();
}

bool MainEditorView::releaseFocus() {
    F_.releaseFocus();
    return !F_.controlHasFocus();
}

} // namespace frangeur
