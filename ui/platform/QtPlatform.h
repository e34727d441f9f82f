/*
 * Each override runs its Qt box or dialog to the end on the calling thread before returning, so
 * callers get the user's answer as a plain value. The class has no data members, so one instance
 * can serve every window.
 */
#pragma once
// The platform layer over Qt: the real dialogs, boxes and desktop services.

#include "ui/platform/Platform.h"

namespace frangeur {

class QtPlatform : public Platform {
  public:
    void showError(QWidget* parent, const QString& caption, const QString& text) override;
    void showWarning(QWidget* parent, const QString& caption, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& caption, const QString& text) override;
    int askChoice(QWidget* parent, const QString& caption, const QString& text,
                  const QStringList& choices) override;
    bool execOpenDialog(QWidget* parent, FileDialog& dialog) override;
    bool execSaveDialog(QWidget* parent, FileDialog& dialog) override;
    bool execPrinterSetup(QWidget* parent, PrinterSetupDialog& dialog) override;
    void execModal(QDialog& dialog) override;
    void openWithDesktop(const QUrl& url) override;
    void beep() override;
};

} // namespace frangeur
