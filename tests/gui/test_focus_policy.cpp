// The keyboard focus of the main window: who holds it after start, after
// clicks on options and panels, after coming back from another window, and
// where keys go while the window itself holds it.

#include "tests/gui/GuiTestSupport.h"

#include "scene/Scene.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PixelImage.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <string>
#include <vector>

namespace frangeur {
namespace {

class FocusPolicyTest : public ProgrammeTest {
  protected:
    void SetUp() override {
        start();
        F().setFormKeyHandler([this](QKeyEvent& event) { keys.push_back(event.key()); });
    }
    std::vector<int> keys;
};

TEST_F(FocusPolicyTest, ArrowKeyReachesTheWindowRightAfterStart) {
    EXPECT_EQ(focused(), nullptr);
    EXPECT_FALSE(F().controlHasFocus());
    press(F(), Qt::Key_Left);
    press(F(), Qt::Key_PageUp);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Left, Qt::Key_PageUp}));
}

TEST_F(FocusPolicyTest, KeysGoToTheFieldThatHoldsTheFocus) {
    click(*ui().edEchXY);
    ASSERT_EQ(focused(), ui().edEchXY);
    press(F(), Qt::Key_Left);
    press(F(), Qt::Key_Up);
    press(F(), Qt::Key_Delete);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("6")); // Delete after the cursor moved left
}

// A click on an option or on a free area of a panel gives the focus back to
// the window, whatever control had it.
TEST_F(FocusPolicyTest, ClicksOnOptionsAndPanelsReleaseTheFocus) {
    struct Case {
        const char* what;
        QWidget* control;
        QPoint at;
    };
    const Case cases[] = {
        {"Noir blanc", ui().rbNoirBlanc, {}},
        {"256 niv.", ui().rb256niv, {}},
        {"Limiter émission (off)", ui().cbEpsilon, {}},
        {"Limiter émission (on)", ui().cbEpsilon, {}},
        {"Inverser couleurs", ui().cbPhiPi, {}},
        {"Rayon (pix)", ui().rbPix, {}},
        {"settings panel", ui().plReglages, {470, 165}},
        {"scene panel", ui().plSaisieHolo, {300, 100}},
        {"scale group", ui().gbEchelleZ, {60, 10}},
        {"print offset group", ui().gbDecalImpr, {60, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(*ui().edEchXY);
        ASSERT_EQ(focused(), ui().edEchXY);
        click(*c.control, Qt::LeftButton, c.at);
        EXPECT_EQ(focused(), nullptr);
        keys.clear();
        press(F(), Qt::Key_Down);
        EXPECT_EQ(keys, std::vector<int>{Qt::Key_Down});
    }
    // Whatever the button.
    click(*ui().edEchXY);
    click(*ui().plReglages, Qt::RightButton, {470, 165});
    EXPECT_EQ(focused(), nullptr);
}

// Only the listed controls release the focus on a button release: one that
// Qt hands on to them from a label, or from a group box without such a
// handler, leaves the field being edited as it is, its exit rule not run.
// And an option moved by an arrow key leaves no control with the focus, so
// that the next arrow moves the point instead of the option.
struct FocusCase {
    const char* name;
    const char* field; // edited first, holding this text (or none)
    const char* text;
    const char* clicked; // the control clicked at `at`, a free area of it
    QPoint at;
    const char* tabTo; // or the option reached by Tab, then `arrow` pressed
    Qt::Key arrow;
    const char* checked; // the option checked afterwards
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusAfterRelease : public ProgrammeTest, public ::testing::WithParamInterface<FocusCase> {
  protected:
    void SetUp() override { start(); }
    QWidget* control(const char* name) { return F().findChild<QWidget*>(QString::fromUtf8(name)); }
};

TEST_P(FocusAfterRelease, OnlyTheListedControlsReleaseTheFocus) {
    const FocusCase& c = GetParam();
    // A selected point, which the editing keys move.
    click(*ui().ImageXY, Qt::RightButton, {100, 100});
    ASSERT_EQ(programme->scene().Objets.size(), 1u);
    const THoloObj point = programme->scene().Objets[0];

    QWidget* const expected = c.field ? control(c.field) : nullptr;
    if (c.field) {
        enterText(*expected, QString::fromUtf8(c.text));
        QWidget* clicked = control(c.clicked);
        ASSERT_EQ(clicked->childAt(c.at), nullptr) << "not a free area";
        click(*clicked, Qt::LeftButton, c.at);
    } else {
        for (int tabs = 0; tabs < 30 && focused() != control(c.tabTo); ++tabs)
            press(F(), Qt::Key_Tab);
        ASSERT_EQ(focused(), control(c.tabTo));
        press(F(), c.arrow);
        EXPECT_TRUE(static_cast<QAbstractButton*>(control(c.checked))->isChecked());
    }
    settle();
    EXPECT_EQ(focused(), expected);
    EXPECT_TRUE(platform.errorTexts().empty());     // no exit rule refused the text
    EXPECT_EQ(programme->scene().Objets[0], point); // nor applied a coordinate

    press(F(), Qt::Key_Right);
    if (c.field) {
        EXPECT_EQ(programme->scene().Objets[0], point);
        EXPECT_EQ(static_cast<QLineEdit*>(expected)->text(), QString::fromUtf8(c.text));
    } else {
        EXPECT_EQ(programme->scene().Objets[0].X, point.X + 1);
        EXPECT_TRUE(static_cast<QAbstractButton*>(control(c.checked))->isChecked());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, FocusAfterRelease,
    ::testing::Values(
        FocusCase{"LabelInAGroupWithoutHandler",
                  "edEchXY",
                  "abc",
                  "lbLambda",
                  {5, 5},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        FocusCase{"LabelInAGroupWithHandler",
                  "edEchXY",
                  "abc",
                  "lbEchTZ",
                  {5, 5},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        FocusCase{"FreeAreaOfGbMateriel",
                  "edResImp",
                  "abc",
                  "gbMateriel",
                  {158, 35},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        FocusCase{"FreeAreaOfGbOptions",
                  "edLambda",
                  "abc",
                  "gbOptions",
                  {120, 20},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        FocusCase{"BevelAroundMontrer",
                  "edEchPZ",
                  "abc",
                  "bvMontrer",
                  {1, 1},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        // The new coordinate is not applied to the point.
        FocusCase{"FreeAreaOfGbSelection",
                  "edSelX",
                  "30",
                  "gbSelection",
                  {20, 90},
                  nullptr,
                  Qt::Key_unknown,
                  nullptr},
        FocusCase{"LeftFrom256niv",
                  nullptr,
                  nullptr,
                  nullptr,
                  {},
                  "rb256niv",
                  Qt::Key_Left,
                  "rbNoirBlanc"},
        FocusCase{
            "DownFromNbLambdas", nullptr, nullptr, nullptr, {}, "rbVar", Qt::Key_Down, "rbTminL"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FocusPolicyTest, ColourListKeepsTheFocusAndTakesTheArrows) {
    click(*ui().cbCouleur1);
    // The list opened; choosing the third colour closes it.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Keys sent to no widget go to the open list.
    QWidget* const toPopup = nullptr;
    QTest::keyClick(toPopup, Qt::Key_Down);
    QTest::keyClick(toPopup, Qt::Key_Down);
    QTest::keyClick(toPopup, Qt::Key_Return);
    settle();
    EXPECT_EQ(ui().cbCouleur1->currentText(), QStringLiteral("Rouge"));
    EXPECT_EQ(focused(), ui().cbCouleur1);
    press(F(), Qt::Key_Down);
    EXPECT_EQ(ui().cbCouleur1->currentText(), QStringLiteral("Vert"));
    EXPECT_TRUE(keys.empty());
}

TEST_F(FocusPolicyTest, SpeedButtonsNeverTakeTheFocus) {
    for (QToolButton* button :
         {ui().btnCalculer, ui().btnImprimer, ui().btnMontrer, ui().sbSupprimer})
        button->setEnabled(true);
    click(*ui().btnCalculer);
    click(*ui().sbSupprimer);
    EXPECT_EQ(focused(), nullptr);
    // The run of the empty scene ends (with its error); the buttons again.
    settle();
    for (QToolButton* button : {ui().btnImprimer, ui().btnMontrer})
        button->setEnabled(true);
    // The print command releases the focus itself; the button never takes it.
    click(*ui().edEchXY);
    click(*ui().btnImprimer);
    EXPECT_EQ(focused(), nullptr);
    for (QToolButton* button :
         {ui().btnCalculer, ui().btnImprimer, ui().btnMontrer, ui().sbSupprimer})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

TEST_F(FocusPolicyTest, TabWalksTheControlsContainerByContainer) {
    ui().gbSelection->setEnabled(true);
    for (QLineEdit* field : {ui().edSelX, ui().edSelY, ui().edSelZ})
        field->setText(QStringLiteral("0"));
    // Radio buttons are visited only where checked.
    const std::vector<QWidget*> expected = {
        ui().rb256niv, ui().cbCouleur1, ui().cbCouleur2, ui().edEchTZ,   ui().edEchPZ,
        ui().edEchXY,  ui().edCoteHolo, ui().rbVar,      ui().edEpsilon, ui().edDecalX,
        ui().edDecalY, ui().edResImp,   ui().edLambda,   ui().cbPhiPi,   ui().cbEpsilon,
        ui().edSelX,   ui().edSelY,     ui().edSelZ,     ui().edSelZf,   ui().rb256niv};
    std::vector<QWidget*> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        press(F(), Qt::Key_Tab);
        visited.push_back(focused());
    }
    EXPECT_EQ(visited, expected);
}

// Coming back from another window of the program releases the focus: the
// field that had it is checked then.
TEST_F(FocusPolicyTest, ComingBackFromTheHologramWindowChecksTheField) {
    enterText(*ui().edEchXY, QStringLiteral("abc"));
    activate(programme->FHolo());
    EXPECT_EQ(focused(), ui().edEchXY); // the main window keeps its active control meanwhile
    activate(F());
    settle();
    EXPECT_EQ(focused(), ui().edEchXY);
    ASSERT_EQ(platform.errorBoxes.size(), 1u);
    EXPECT_EQ(platform.errorBoxes[0].text,
              QStringLiteral("'abc' n'est pas une valeur entière correcte."));

    enterText(*ui().edEchXY, QStringLiteral("75"));
    activate(programme->FHolo());
    activate(F());
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(platform.errorBoxes.size(), 1u);
}

// A box or dialog that is not one of the program's windows does not count:
// the field keeps the focus when the window comes back from it.
TEST_F(FocusPolicyTest, ComingBackFromADialogKeepsTheFocus) {
    click(*ui().edEchXY);
    QDialog box;
    activate(box);
    box.hide();
    activate(F());
    EXPECT_EQ(focused(), ui().edEchXY);
}

TEST_F(FocusPolicyTest, ReleasingByProgramTellsWhetherTheFieldRefused) {
    click(*ui().edEchPZ);
    type(F(), QStringLiteral("x"));
    F().releaseFocus();
    EXPECT_TRUE(F().controlHasFocus());
    EXPECT_EQ(focused(), ui().edEchPZ);
    settle();
    EXPECT_EQ(platform.errorBoxes.size(), 1u);

    press(F(), Qt::Key_Backspace);
    F().releaseFocus();
    EXPECT_FALSE(F().controlHasFocus());
    settle();
    EXPECT_EQ(platform.errorBoxes.size(), 1u);
}

// While the window is not the active one Qt sends no focus event; releasing
// still checks the field.
TEST_F(FocusPolicyTest, ReleasingInAnInactiveWindowStillChecksTheField) {
    enterText(*ui().edResImp, QStringLiteral("6.5"));
    activate(programme->FHolo());
    ASSERT_FALSE(F().isActiveWindow());
    F().releaseFocus();
    EXPECT_TRUE(F().controlHasFocus());
    EXPECT_EQ(focused(), ui().edResImp);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    settle();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("'6.5' n'est pas une valeur entière correcte.")});
}

} // namespace
} // namespace frangeur
