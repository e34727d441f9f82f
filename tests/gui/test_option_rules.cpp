// The option controls keep each other consistent, whether the user clicks
// them or the program sets them; each extent mode keeps its own value.

#include "tests/gui/GuiTestSupport.h"

#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace frangeur {
namespace {

using Mode = OptionRules::ExtentMode;

// Fixture for the option-rule tests; before each test body it calls start() from ProgrammeTest.
class OptionRulesTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }
};

// Black and white disables both colour lists and enables cbFondBl. Switching back to 256 levels
// reverses this. The clicks leave no widget holding focus.
TEST_F(OptionRulesTest, ColourModeSwitchesTheListsAndFondBlanc) {
    // The index is set before the lists are disabled, so the later check shows that the choice
    // survives being disabled and re-enabled.
    ui().cbCouleur1->setCurrentIndex(3);
    click(*ui().rbNoirBlanc);
    EXPECT_TRUE(ui().rbNoirBlanc->isChecked());
    EXPECT_FALSE(ui().cbCouleur1->isEnabled());
    EXPECT_FALSE(ui().cbCouleur2->isEnabled());
    EXPECT_TRUE(ui().cbFondBl->isEnabled());
    EXPECT_EQ(focused(), nullptr);

    click(*ui().rb256niv);
    EXPECT_TRUE(ui().cbCouleur1->isEnabled());
    EXPECT_TRUE(ui().cbCouleur2->isEnabled());
    EXPECT_FALSE(ui().cbFondBl->isEnabled());
    EXPECT_EQ(ui().cbCouleur1->currentIndex(), 3);
    EXPECT_EQ(ui().cbCouleur2->currentIndex(), 1);
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(OptionRulesTest, EmissionLimitSwitchesTheExtentGroup) {
    click(*ui().rbNoirBlanc);
    ui().cbFondBl->setChecked(true);
    // The limit starts checked, so this click turns it off, as the next line confirms.
    click(*ui().cbEpsilon);
    EXPECT_FALSE(ui().cbEpsilon->isChecked());
    EXPECT_TRUE(ui().cbEpsilon->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{ui().gbEpsilon, ui().rbPix, ui().rbVar,
                                                      ui().rbTminL, ui().edEpsilon})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(ui().cbFondBl->isEnabled());
    EXPECT_TRUE(ui().cbFondBl->isChecked()); // the rule never touches the check mark
    // Disabling the group leaves the chosen mode (rbVar) and its shown value "6" as they were.
    EXPECT_TRUE(ui().rbVar->isChecked());
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("6"));
    EXPECT_EQ(focused(), nullptr);

    click(*ui().cbEpsilon);
    EXPECT_TRUE(ui().gbEpsilon->isEnabled());
    EXPECT_TRUE(ui().edEpsilon->isEnabled());
    EXPECT_TRUE(ui().cbFondBl->isEnabled());
}

// "Fond blanc" is usable exactly in black and white with the limit on, also
// when the program sets the options.
TEST_F(OptionRulesTest, FondBlancRuleFollowsProgramChangesToo) {
    struct Case {
        bool noirBlanc;
        bool limit;
        bool fondBlanc;
    };
    // cbFondBl should be enabled only when both black and white and the limit are on. The last
    // case repeats the first, so the control must come back on after the off states.
    const Case cases[] = {{true, true, true},
                          {true, false, false},
                          {false, true, false},
                          {false, false, false},
                          {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "noir blanc " << c.noirBlanc << ", limit " << c.limit);
        // The options are set through the program rather than by clicks, so the rule has to react
        // to programmatic changes as well.
        F().options().setNoirBlanc(c.noirBlanc);
        F().options().setEmissionLimit(c.limit);
        EXPECT_EQ(ui().cbFondBl->isEnabled(), c.fondBlanc);
        EXPECT_EQ(ui().cbCouleur1->isEnabled(), !c.noirBlanc);
        EXPECT_EQ(ui().gbEpsilon->isEnabled(), c.limit);
    }
}

TEST_F(OptionRulesTest, EachExtentModeKeepsItsOwnValue) {
    // Var's "6" starts in the field. Switching to Pix shows Pix's value "80" and stores "6" under
    // Var.
    click(*ui().rbPix);
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("80"));
    EXPECT_EQ(F().options().storedValue(Mode::Var), QStringLiteral("6"));
    EXPECT_EQ(F().options().storedValue(Mode::Pix), QStringLiteral("C"));
    EXPECT_EQ(focused(), nullptr);

    // The "100" typed while in Pix is stored under Pix when leaving it. The field then shows
    // TminL's value "2".
    enterText(*ui().edEpsilon, QStringLiteral("100"));
    click(*ui().rbTminL);
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("2"));
    EXPECT_EQ(F().options().storedValue(Mode::Pix), QStringLiteral("100"));
    EXPECT_EQ(focused(), nullptr);

    click(*ui().rbVar);
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("6"));
    EXPECT_EQ(F().options().storedValue(Mode::TminL), QStringLiteral("2"));
    EXPECT_EQ(F().options().extentMode(), Mode::Var);
    // No error box appears, because each value left behind passed the field's exit rule.
    EXPECT_TRUE(platform.errorBoxes.empty());
}

// Escape restores the field's saved value. After the switch that value is Pix's "80", not the "6"
// saved when the field was first clicked.
TEST_F(OptionRulesTest, EscapeAfterASwitchGivesBackTheNewModesValue) {
    click(*ui().edEpsilon); // saved value "6"
    click(*ui().rbPix);
    click(*ui().edEpsilon);
    type(F(), QStringLiteral("5"));
    press(F(), Qt::Key_Escape);
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("80"));
}

// The field's exit rule runs under the mode being left, before the swap.
TEST_F(OptionRulesTest, FieldIsCheckedUnderTheModeBeingLeft) {
    enterText(*ui().edEpsilon, QStringLiteral("6.5"));
    click(*ui().rbPix);
    // settle() gives any deferred error box time to appear before the checks run.
    settle();
    EXPECT_TRUE(platform.errorBoxes.empty());
    EXPECT_TRUE(ui().rbPix->isChecked());
    EXPECT_EQ(F().options().storedValue(Mode::Var), QStringLiteral("6.5"));
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("80"));
}

TEST_F(OptionRulesTest, ProgramSwitchOfTheModeSwapsTheValues) {
    // A program switch checks the matching radio button and updates both the field text and its
    // saved value, so Escape would give back "2".
    F().options().setExtentMode(Mode::TminL);
    EXPECT_TRUE(ui().rbTminL->isChecked());
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("2"));
    EXPECT_EQ(ui().edEpsilon->savedValue(), QStringLiteral("2"));
    F().options().setExtentMode(Mode::TminL); // already current: nothing moves
    // A second swap would have replaced Var's stored "6" with the field's current "2"; the value
    // staying "6" shows no swap happened.
    EXPECT_EQ(F().options().storedValue(Mode::Var), QStringLiteral("6"));
}

} // namespace
} // namespace frangeur
