// The About box and the help item of the "Aide" menu.

#include "tests/gui/GuiTestSupport.h"

#include "ui/about/Apropos.h"
#include "ui/widgets/BevelFrame.h"
#include "ui/widgets/FieldEdit.h"

#include "ui/mainwindow/HelpFile.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/LinkLabel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace frangeur {
namespace {

class AboutBoxTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }
    TAboutBox& box() { return programme->AboutBox(); }

    void openBox() {
        ui().miApropos->trigger();
        ASSERT_EQ(platform.modalDialogs.size(), 1u);
        ASSERT_EQ(platform.modalDialogs[0], &box());
        activate(box());
    }
};

TEST_F(AboutBoxTest, ShowsTitleVersionAndLinks) {
    EXPECT_EQ(box().windowTitle(), QStringLiteral("A propos"));
    EXPECT_EQ(box().size(), QSize(309, 210));
    EXPECT_EQ(box().ProductName()->text(), QStringLiteral("Calcul et impression d'un hologramme"));
    EXPECT_TRUE(box().ProductName()->wordWrap());
    EXPECT_TRUE(box().ProductName()->font().bold());
    EXPECT_EQ(box().Version()->text(), QStringLiteral("Version 4.2"));
    EXPECT_EQ(box().lbMail()->text(), QStringLiteral("auteur@frangeur.fr"));
    EXPECT_EQ(box().lbURL()->text(), QStringLiteral("www.frangeur.fr"));
    EXPECT_EQ(box().sbOK()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box().Panel2()->geometry(), QRect(0, 11, 309, 55));
    EXPECT_EQ(box().Panel2()->palette().color(QPalette::Window), QColor(232, 224, 216));
    EXPECT_EQ(box().sbOK()->geometry(), QRect(240, 79, 61, 122));
    EXPECT_EQ(box().Bevel1()->geometry(), QRect(10, 78, 219, 123));

    // The zone pattern: yellow at the centre, transparent in the corners.
    const QImage icon = box().ProgramIcon()->pixmap().toImage();
    ASSERT_EQ(icon.size(), QSize(49, 49));
    EXPECT_EQ(QColor(icon.pixel(24, 24)).red(), 255);
    EXPECT_EQ(QColor(icon.pixel(24, 24)).blue(), 0);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);

    // No control takes the focus: the box gets every key.
    for (QWidget* child : box().findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
}

TEST_F(AboutBoxTest, EnterEscapeAndOkCloseIt) {
    struct Case {
        const char* how;
        std::function<void(TAboutBox&)> close;
    };
    const Case cases[] = {
        {"Enter", [](TAboutBox& b) { press(b, Qt::Key_Return); }},
        {"Escape", [](TAboutBox& b) { press(b, Qt::Key_Escape); }},
        {"OK", [](TAboutBox& b) { click(*b.sbOK()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        platform.modalDialogs.clear();
        click(*ui().edEchXY);
        openBox();
        press(box(), Qt::Key_A);
        EXPECT_TRUE(box().isVisible());
        c.close(box());
        EXPECT_FALSE(box().isVisible());
        // Back in the main window, no control has the focus.
        activate(F());
        EXPECT_EQ(focused(), nullptr);
    }
}

TEST_F(AboutBoxTest, LinksGoToTheDesktop) {
    openBox();
    click(*box().lbMail());
    click(*box().lbURL());
    ASSERT_EQ(platform.openedUrls.size(), 2u);
    EXPECT_EQ(platform.openedUrls[0], QUrl(QStringLiteral("mailto:auteur@frangeur.fr")));
    EXPECT_EQ(platform.openedUrls[1], QUrl(QStringLiteral("http://www.frangeur.fr")));
    EXPECT_TRUE(box().isVisible());
}

// The help file is looked for in the current directory, present or not, and
// nothing is reported.
TEST_F(AboutBoxTest, HelpOpensAideTxtOfTheCurrentDirectory) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    ui().miRubrAide->trigger();
    QDir::setCurrent(before);
    settle();
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_EQ(platform.openedUrls[0],
              QUrl::fromLocalFile(QDir(elsewhere.path()).absoluteFilePath("Aide.txt")));
    EXPECT_TRUE(platform.errorBoxes.empty());
}

// The current folder's help file comes first; the installed one stands in
// only for a missing file (a folder of that name is no help file); with
// neither, the current folder's is named, so that the desktop says it is missing.
TEST(HelpFileTest, CurrentFolderFirstThenInstalledFolder) {
    struct Case {
        const char* name;
        bool inCurrent, inInstalled, folderInCurrent;
        bool opensInstalled;
    };
    const Case cases[] = {
        {"both", true, true, false, false},
        {"current only", true, false, false, false},
        {"installed only", false, true, false, true},
        {"a folder named Aide.txt here", false, true, true, true},
        {"neither", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir current, installed;
        ASSERT_TRUE(current.isValid() && installed.isValid());
        auto write = [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Aide\n");
        };
        if (c.inCurrent) write(current.filePath("Aide.txt"));
        if (c.inInstalled) write(installed.filePath("Aide.txt"));
        if (c.folderInCurrent) {
            ASSERT_TRUE(QDir(current.path()).mkdir("Aide.txt"));
        }
        EXPECT_EQ(helpFilePath(current.path(), installed.path()),
                  (c.opensInstalled ? installed : current).filePath("Aide.txt"));
    }
}

} // namespace
} // namespace frangeur
