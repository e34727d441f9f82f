/*
 * Implements EditorView on the main window's widgets. Selection fields and texts pass through as
 * UTF-8. The enable states of the delete and point commands go to CommandStates rather than to the
 * buttons, and focus release goes through FocusPolicy.
 */
#include "ui/editing/MainEditorView.h"

#include "ui/CommandStates.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QLineEdit>
#include <QToolButton>

namespace frangeur {

namespace {

// Uses the string's size, so an embedded null byte does not cut the text short.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QLineEdit& MainEditorView::fieldOf(SelectionField field) const {
    switch (field) {
    case SelectionField::X:
        return *controls_.edSelX;
    case SelectionField::Y:
        return *controls_.edSelY;
    case SelectionField::Z:
        return *controls_.edSelZ;
    case SelectionField::Zf:
        // Zf leaves the switch for the shared return below, which also gives an out-of-range enum
        // value a field, so every path returns one.
        break;
    }
    return *controls_.edSelZf;
}

void MainEditorView::setSelectionGroupEnabled(bool enabled) {
    controls_.gbSelection->setEnabled(enabled);
}

bool MainEditorView::selectionGroupEnabled() const {
    return controls_.gbSelection->isEnabled();
}

void MainEditorView::setSelectionField(SelectionField field, const std::string& text) {
    fieldOf(field).setText(fromUtf8(text));
}

std::string MainEditorView::selectionField(SelectionField field) const {
    return fieldOf(field).text().toStdString();
}

void MainEditorView::setDeleteEnabled(bool enabled) {
    states_.setPointSelected(enabled);
}

void MainEditorView::setDeleteCaption(const std::string& caption) {
    controls_.sbSupprimer->setText(fromUtf8(caption));
}

void MainEditorView::setPointCommandsEnabled(bool enabled) {
    states_.setPoints(enabled);
}

void MainEditorView::setPointerPanel(int panel, const std::string& text) {
    controls_.StatusBar->setPanelText(panel, fromUtf8(text));
}

std::string MainEditorView::tailleZText() const {
    return controls_.edEchTZ->text().toStdString();
}

std::string MainEditorView::positionZText() const {
    return controls_.edEchPZ->text().toStdString();
}

char MainEditorView::decimalSeparator() const {
    return separator_;
}

bool MainEditorView::releaseFocus() {
    focus_.releaseFocus();
    // True only when no control still holds the focus after the release, so a caller can decline
    // to act while a field keeps it.
    return !focus_.controlHasFocus();
}

} // namespace frangeur
