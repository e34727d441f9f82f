// Qt's own dialogs speak French as the rest of the program does, whatever
// the locale: every text of the open and save dialogs, the print dialog, the
// page set-up, the print preview and the message boxes' buttons is free of
// the English words Qt writes without its translations, and the menu names
// Escape "Échap". (Words that French writes the same way, "Options",
// "Orientation", "Portrait", "OK", are not looked for.)

#include "tests/gui/GuiTestSupport.h"

#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace frangeur {
namespace {

// Every text a dialog shows.
QStringList textsOf(QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (auto* w : dialog.findChildren<QLabel*>())
        texts << w->text();
    for (auto* w : dialog.findChildren<QAbstractButton*>())
        texts << w->text() << w->toolTip();
    for (auto* w : dialog.findChildren<QGroupBox*>())
        texts << w->title();
    for (auto* w : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < w->count(); ++i)
            texts << w->tabText(i);
    for (auto* w : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i)
            texts << w->itemText(i);
    for (auto* a : dialog.findChildren<QAction*>())
        texts << a->text();
    texts.removeAll(QString());
    return texts;
}

// The texts that hold one of the English words.
QStringList english(const QStringList& texts) {
    static const QRegularExpression words(QStringLiteral(
        "\\b(Cancel|Look in|File name|Files of type|Print|Name|Open|Save|Close|Millimeters|"
        "Inches|Margins|Paper|Landscape|Off|binding|Double Sided|Color|Grayscale|Output|"
        "Location|Properties|Preview|Page setup|Zoom in|Zoom out|Yes|No|Directory|Size|Date "
        "Modified|Rename|Delete|Show hidden files|New Folder)\\b"));
    QStringList found;
    for (const QString& text : texts)
        if (QString(text).remove(u'&').contains(words)) found << text;
    return found;
}

class FrenchDialogs : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }
};

TEST_F(FrenchDialogs, QtsOwnDialogsHaveNoEnglishText) {
    QPrinter printer(QPrinter::HighResolution);
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    } dialogs[] = {
        {"Ouvrir",
         [] {
             auto d = std::make_unique<QFileDialog>();
             d->setAcceptMode(QFileDialog::AcceptOpen);
             d->setOption(QFileDialog::DontUseNativeDialog, true);
             return d;
         }},
        {"Enregistrer sous",
         [] {
             auto d = std::make_unique<QFileDialog>();
             d->setAcceptMode(QFileDialog::AcceptSave);
             d->setOption(QFileDialog::DontUseNativeDialog, true);
             return d;
         }},
        {"Imprimer", [&] { return std::make_unique<QPrintDialog>(&printer); }},
        {"Mise en page", [&] { return std::make_unique<QPageSetupDialog>(&printer); }},
        {"Aperçu avant impression",
         [&] { return std::make_unique<QPrintPreviewDialog>(&printer); }},
        {"Boîtes",
         [] {
             return std::make_unique<QMessageBox>(
                 QMessageBox::Question, QStringLiteral("Frangeur"), QStringLiteral("?"),
                 QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                     QMessageBox::Save | QMessageBox::Close);
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<QWidget> dialog = d.make();
        dialog->show();
        const QStringList texts = textsOf(*dialog);
        EXPECT_GT(texts.size(), 1);
        EXPECT_EQ(english(texts), QStringList());
        dialog->hide();
    }
}

TEST_F(FrenchDialogs, TheMenuNamesEscapeInFrench) {
    EXPECT_EQ(ui().miArreter->shortcut().toString(QKeySequence::NativeText),
              QStringLiteral("Échap"));
    EXPECT_EQ(ui().miEnregistrer->shortcut().toString(QKeySequence::NativeText),
              QStringLiteral("Ctrl+S"));
}

} // namespace
} // namespace frangeur
