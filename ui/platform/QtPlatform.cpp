/*
 * Shows message boxes, questions and the common dialogs with Qt. Each box is built on the stack,
 * run with exec() until the user closes it, and the clicked button is mapped back to an Answer or
 * a choice index. The open and save dialogs share one helper: the FileDialog object sets up the
 * QFileDialog before it runs and reads the choice back only after acceptance. The printer set-up
 * edits the printer held by the PrinterSetupDialog. Every call returns only once its box is
 * closed.
 */
#include "ui/platform/QtPlatform.h"

#include "ui/widgets/FileDialog.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QUrl>

namespace frangeur {

namespace {

// Open and save differ only in the accept mode. takeChoice is reached only when the user accepted
// with at least one file selected.
bool execFileDialog(QWidget* parent, FileDialog& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog box(parent);
    box.setAcceptMode(mode);
    // The chosen name need not exist when opening: a wrong name ends in the
    // file error of the reader, as the user expects from a typed name.
    box.setFileMode(QFileDialog::AnyFile);
    // Replacing a file is not confirmed: saving over a project is the common case.
    box.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setUp(box);
    // An accepted box with an empty selection counts as a cancel, so takeChoice never sees an
    // empty list.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    dialog.takeChoice(box);
    return true;
}

} // namespace

void QtPlatform::showError(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtPlatform::showWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

Platform::Answer QtPlatform::askYesNoCancel(QWidget* parent, const QString& caption,
                                            const QString& text) {
    // NoButton starts the box bare, so that only the three buttons added below are shown.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    // Our own French captions: Qt's standard buttons would speak the
    // language of whatever translation happens to be installed.
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    // Enter answers Yes and Escape answers Cancel.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    // Any outcome other than the two buttons above, including closing the box, gives Cancel.
    return Answer::Cancel;
}

int QtPlatform::askChoice(QWidget* parent, const QString& caption, const QString& text,
                          const QStringList& choices) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    QList<QPushButton*> buttons;
    // Only the last choice gets RejectRole, so closing the box counts as choosing it. For choices
    // {"A", "B", "C"}, A and B accept and C rejects; A is the default and C the escape button.
    for (const QString& choice : choices)
        buttons << box.addButton(choice, buttons.size() + 1 == choices.size()
                                             ? QMessageBox::RejectRole
                                             : QMessageBox::AcceptRole);
    // With no choices no button exists, so -1 comes back without the box being shown.
    if (buttons.isEmpty()) return -1;
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons.back());
    box.exec();
    // The cast only serves the pointer comparison. A null clickedButton is not in the list and
    // gives -1, which falls to the last index: with three choices and no click the answer is 2.
    const auto chosen = buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    return chosen >= 0 ? static_cast<int>(chosen) : static_cast<int>(buttons.size()) - 1;
}

bool QtPlatform::execOpenDialog(QWidget* parent, FileDialog& dialog) {
    return execFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

bool QtPlatform::execSaveDialog(QWidget* parent, FileDialog& dialog) {
    return execFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

bool QtPlatform::execPrinterSetup(QWidget* parent, PrinterSetupDialog& dialog) {
    // The dialog works on the printer owned by the PrinterSetupDialog; the result only says
    // whether the user confirmed.
    QPrintDialog box(&dialog.printer(), parent);
    return box.exec() == QDialog::Accepted;
}

void QtPlatform::execModal(QDialog& dialog) {
    dialog.exec();
}

void QtPlatform::openWithDesktop(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

void QtPlatform::beep() {
    QApplication::beep();
}

} // namespace frangeur
