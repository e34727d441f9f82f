/*
 * Records each request the program makes of the desktop in the fake's public lists and counters.
 * It answers each dialog or question through the test's callback when one is set. Otherwise it
 * answers at once with a default: No for questions, 0 for choices, false for file and printer
 * dialogs. Tests read the recorded boxes afterwards, for example through errorTexts.
 */
#include "tests/gui/FakePlatform.h"

#include <QDialog>

namespace frangeur {

void FakePlatform::showError(QWidget*, const QString& caption, const QString& text) {
    errorBoxes.push_back({caption, text});
}

void FakePlatform::showWarning(QWidget*, const QString& caption, const QString& text) {
    warningBoxes.push_back({caption, text});
}

Platform::Answer FakePlatform::askYesNoCancel(QWidget*, const QString& caption,
                                              const QString& text) {
    questions.push_back({caption, text});
    // The callback sees only the text, not the caption, so a test tells questions apart by their
    // wording.
    return answerQuestion ? answerQuestion(text) : Answer::No;
}

int FakePlatform::askChoice(QWidget*, const QString& caption, const QString& text,
                            const QStringList& offered) {
    choices.push_back({caption, text});
    return answerChoice ? answerChoice(text, offered) : 0;
}

bool FakePlatform::execOpenDialog(QWidget*, FileDialog& dialog) {
    ++openDialogsShown;
    return answerOpen ? answerOpen(dialog) : false;
}

bool FakePlatform::execSaveDialog(QWidget*, FileDialog& dialog) {
    ++saveDialogsShown;
    return answerSave ? answerSave(dialog) : false;
}

bool FakePlatform::execPrinterSetup(QWidget*, PrinterSetupDialog& dialog) {
    ++printerDialogsShown;
    return answerPrinter ? answerPrinter(dialog) : false;
}

// The dialog is only shown, not run modally, so control returns to the test at once. The pointer
// is kept as it is, so it must not be used once the dialog has been destroyed.
void FakePlatform::execModal(QDialog& dialog) {
    modalDialogs.push_back(&dialog);
    dialog.show();
}

void FakePlatform::openWithDesktop(const QUrl& url) {
    openedUrls.push_back(url);
}

void FakePlatform::beep() {
    ++beeps;
}

// Keeps only the texts, in the order the boxes were shown, dropping the captions.
std::vector<QString> FakePlatform::errorTexts() const {
    std::vector<QString> texts;
    for (const Box& box : errorBoxes)
        texts.push_back(box.text);
    return texts;
}

} // namespace frangeur
