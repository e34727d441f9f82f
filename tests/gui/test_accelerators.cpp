// The keyboard reaches every command: every item of every menu has an
// &-letter, no two items of one menu and no two controls of one window share
// one, and the items that open a window end in " ...".

#include "tests/gui/GuiTestSupport.h"

#include "ui/about/Apropos.h"
#include "ui/calculation/Affichage.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/reconstruction/ReconstructionWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <optional>

namespace frangeur {
namespace {

// The letter after a single "&", lower case; none without one.
std::optional<QChar> accelerator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

// The texts that share an &-letter with another one of the list.
QStringList sharedLetters(const QStringList& texts) {
    std::map<QChar, QStringList> byLetter;
    for (const QString& text : texts)
        if (const auto letter = accelerator(text)) byLetter[*letter] << text;
    QStringList shared;
    for (const auto& [letter, owners] : byLetter)
        if (owners.size() > 1) shared << owners.join(QStringLiteral(" / "));
    return shared;
}

// The texts of a window's controls that can carry an &-letter (those of
// the window itself, not of its dialogs).
QStringList controlTexts(QWidget& window) {
    QStringList texts;
    for (auto* b : window.findChildren<QAbstractButton*>())
        if (b->window() == &window) texts << b->text();
    for (auto* l : window.findChildren<QLabel*>())
        if (l->window() == &window && l->buddy()) texts << l->text();
    for (auto* g : window.findChildren<QGroupBox*>())
        if (g->window() == &window) texts << g->title();
    texts.removeAll(QString());
    return texts;
}

class Accelerators : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }
};

TEST_F(Accelerators, EveryMenuItemHasAnAcceleratorOfItsOwn) {
    QStringList titles;
    for (QAction* top : ui().MainMenu->actions()) {
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        titles << menu->title();
        QStringList items;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            SCOPED_TRACE(a->text().toStdString());
            // The recent files have a text, and a digit, once there is one.
            if (a->text().isEmpty() && a->objectName().startsWith(QStringLiteral("miRecent")))
                continue;
            EXPECT_TRUE(accelerator(a->text())) << "no &-letter";
            items << a->text();
        }
        EXPECT_EQ(sharedLetters(items), QStringList()) << menu->title().toStdString();
    }
    EXPECT_EQ(sharedLetters(titles), QStringList());
}

TEST_F(Accelerators, ItemsThatOpenAWindowEndInDots) {
    for (QAction* item : {ui().miOuvrir, ui().miImporter, ui().miEnregistrerSous, ui().miEnregHolo,
                          ui().miApercu, ui().miReconstruction, ui().miApropos})
        EXPECT_TRUE(item->text().endsWith(QStringLiteral(" ..."))) << item->text().toStdString();
    for (QAction* item : {ui().miNouveau, ui().miEnregistrer, ui().miQuitter, ui().miCalculer,
                          ui().miImprimer, ui().miArreter, ui().miAnnuler, ui().miRetablir})
        EXPECT_FALSE(item->text().endsWith(QStringLiteral("..."))) << item->text().toStdString();
}

TEST_F(Accelerators, NoTwoControlsOfAWindowShareOne) {
    struct Window {
        const char* name;
        QWidget* widget;
    } windows[] = {
        {"principale", &F()},
        {"hologramme", &programme->FHolo()},
        {"à propos", &programme->AboutBox()},
        {"importation", &programme->importing().dialog()},
        {"reconstruction", &programme->reconstruction().window()},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(sharedLetters(controlTexts(*w.widget)), QStringList());
    }
}

} // namespace
} // namespace frangeur
