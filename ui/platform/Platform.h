#pragma once
// What the windows ask of the desktop, behind one small interface so that the
// tests can answer in place of the user: message boxes and questions, the
// file and printer dialogs, modal display, opening a file or link, the beep.

#include <QString>
#include <QStringList>

class QDialog;
class QUrl;
class QWidget;

namespace frangeur {

class FileDialog;
class PrinterSetupDialog;

class Platform {
  public:
    virtual ~Platform() = default;

    // One box with an error icon and a single OK button.
    virtual void showError(QWidget* parent, const QString& caption, const QString& text) = 0;
    // One box with a warning icon and a single OK button.
    virtual void showWarning(QWidget* parent, const QString& caption, const QString& text) = 0;

    // One question with the buttons "Oui", "Non" and "Annuler"; Escape and
    // closing the box answer "Annuler".
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) = 0;

    // One warning with a button for each choice, the first the default;
    // Escape and closing the box choose the last. Returns the choice's index.
    virtual int askChoice(QWidget* parent, const QString& caption, const QString& text,
                          const QStringList& choices) = 0;

    // The common dialogs: true when the user confirmed; the dialog object then
    // holds the chosen file name (or the chosen printer).
    virtual bool execOpenDialog(QWidget* parent, FileDialog& dialog) = 0;
    virtual bool execSaveDialog(QWidget* parent, FileDialog& dialog) = 0;
    virtual bool execPrinterSetup(QWidget* parent, PrinterSetupDialog& dialog) = 0;

    // Shows a window of ours modally; returns when it is closed.
    virtual void execModal(QDialog& dialog) = 0;

    // Hands a file or a link to the program the desktop associates with it.
    // The outcome is not looked at: a missing file is not reported.
    virtual void openWithDesktop(const QUrl& url) = 0;

    // The information sound.
    virtual void beep() = 0;
};

} // namespace frangeur
