#pragma once
// The platform layer as the tests see it: it records what the program asks
// of the desktop and answers the dialogs without blocking.

#include "ui/platform/Platform.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace frangeur {

class FakePlatform : public Platform {
  public:
    struct Box {
        QString caption;
        QString text;
    };

    std::vector<Box> errorBoxes;
    std::vector<Box> warningBoxes;
    std::vector<Box> questions;
    std::vector<Box> choices; // askChoice's boxes
    std::vector<QUrl> openedUrls;
    std::vector<QDialog*> modalDialogs;
    int beeps = 0;
    int openDialogsShown = 0;
    int saveDialogsShown = 0;
    int printerDialogsShown = 0;

    // Answers of the dialogs; without one the user cancels.
    std::function<bool(FileDialog&)> answerOpen;
    std::function<bool(FileDialog&)> answerSave;
    std::function<bool(PrinterSetupDialog&)> answerPrinter;
    // The answer to a question; without one, "Non": the commands go on as
    // they would if nobody asked.
    std::function<Answer(const QString& text)> answerQuestion;
    // The choice made in askChoice's box; without one, the first (the
    // command goes on).
    std::function<int(const QString& text, const QStringList& choices)> answerChoice;

    void showError(QWidget* parent, const QString& caption, const QString& text) override;
    void showWarning(QWidget* parent, const QString& caption, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) override;
    int askChoice(QWidget* parent, const QString& caption, const QString& text,
                  const QStringList& choices) override;
    bool execOpenDialog(QWidget* parent, FileDialog& dialog) override;
    bool execSaveDialog(QWidget* parent, FileDialog& dialog) override;
    bool execPrinterSetup(QWidget* parent, PrinterSetupDialog& dialog) override;
    // Shows the dialog without waiting: the test then works it and closes it.
    void execModal(QDialog& dialog) override;
    void openWithDesktop(const QUrl& url) override;
    void beep() override;

    // The texts of the error boxes shown so far.
    std::vector<QString> errorTexts() const;
};

} // namespace frangeur
