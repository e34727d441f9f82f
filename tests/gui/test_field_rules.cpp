// The field protocol: saved values, Escape and Enter, the exit rules and the
// error path of a refused text, through real clicks, keys and Tab.

#include "tests/gui/GuiTestSupport.h"

#include "numbers/Errors.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FramedGroup.h"

#include <QKeyEvent>
#include <QRadioButton>

#include <vector>

namespace frangeur {
namespace {

// start() runs first, then the form key handler records each key that reaches the form, so a test
// can tell keys a field consumed (Escape, Enter) from those passed on.
class FieldRulesTest : public ProgrammeTest {
  protected:
    void SetUp() override {
        start();
        F().setFormKeyHandler([this](QKeyEvent& event) { keys.push_back(event.key()); });
    }
    // Keys that got past the fields to the form handler, in arrival order.
    std::vector<int> keys;
};

// The field holds "60" at entry; after typing "75", Escape restores "60", selects all of it, keeps
// the focus and passes nothing to the form.
TEST_F(FieldRulesTest, EscapeBringsBackTheTextAtEntryAllSelected) {
    enterText(*ui().edEchXY, QStringLiteral("75"));
    ASSERT_EQ(ui().edEchXY->text(), QStringLiteral("75"));
    press(F(), Qt::Key_Escape);
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("60"));
    EXPECT_EQ(ui().edEchXY->selectedText(), QStringLiteral("60"));
    EXPECT_EQ(focused(), ui().edEchXY);
    EXPECT_TRUE(keys.empty());
}

// Enter saves "1200" and leaves no widget focused; only then does Right reach the form handler,
// and settle shows no box, since "1200" is accepted.
TEST_F(FieldRulesTest, EnterCommitsAndReleasesTheFocus) {
    enterText(*ui().edResImp, QStringLiteral("1200"));
    press(F(), Qt::Key_Return);
    EXPECT_EQ(ui().edResImp->savedValue(), QStringLiteral("1200"));
    EXPECT_EQ(focused(), nullptr);
    press(F(), Qt::Key_Right);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Right});
    settle();
    EXPECT_TRUE(platform.errorBoxes.empty());
}

// Each row: the separator, the field, the extent mode, the text typed and
// the box expected when the field is left by Tab (empty: accepted).
struct ExitCase {
    char separator;
    const char* field;
    OptionRules::ExtentMode mode;
    const char* text;
    // Empty when the text is accepted; otherwise the exact box text, full stop included.
    const char* box;
};

class ExitRuleTest : public ProgrammeTest, public ::testing::WithParamInterface<ExitCase> {};

// Each case restarts with its own separator and extent mode, types its text and presses Tab.
// Accepted: the focus moves on with no box. Refused: the focus and the typed text stay, and
// exactly one box captioned "Frangeur" appears. MemoriserSaisie is true in both cases.
TEST_P(ExitRuleTest, TabLeavesTheFieldOrIsRefused) {
    const ExitCase& c = GetParam();
    // The separator decides how decimals read: under ',' the text "6,5" passes and "6.5" is
    // refused, and under '.' the reverse holds for edLambda.
    start(c.separator);
    F().options().setExtentMode(c.mode);
    auto* field = F().findChild<FieldEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    enterText(*field, QString::fromUtf8(c.text));
    press(F(), Qt::Key_Tab);
    settle();
    const QString box = QString::fromUtf8(c.box);
    if (box.isEmpty()) {
        EXPECT_NE(focused(), field);
        EXPECT_TRUE(platform.errorBoxes.empty());
    } else {
        EXPECT_EQ(focused(), field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
        ASSERT_EQ(platform.errorBoxes.size(), 1u);
        EXPECT_EQ(platform.errorBoxes[0].caption, QStringLiteral("Frangeur"));
        EXPECT_EQ(platform.errorBoxes[0].text, box);
    }
    EXPECT_TRUE(F().fields().MemoriserSaisie());
}

using Mode = OptionRules::ExtentMode;
const char* const kNotWhole = "n'est pas une valeur entière correcte.";

// For edEpsilon the mode decides: "6.5" is refused as not whole only under Pix. A leading space
// passes in edDecalY but a trailing one is refused there, though edEchPZ accepts "12 ". "2E", ",5"
// under ',' and "$1F" pass as written; empty text is refused in edResImp and edEchTZ.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExitRuleTest,
    ::testing::Values(
        ExitCase{'.', "edEpsilon", Mode::Pix, "6.5",
                 "'6.5' n'est pas une valeur entière correcte."},
        ExitCase{'.', "edEpsilon", Mode::Var, "6.5", ""},
        ExitCase{'.', "edEpsilon", Mode::TminL, "6.5", ""},
        ExitCase{',', "edEpsilon", Mode::Var, "6,5", ""},
        ExitCase{',', "edEpsilon", Mode::Var, "6.5",
                 "'6.5' n'est pas une valeur en virgule flottante correcte."},
        ExitCase{'.', "edLambda", Mode::Var, "632,8",
                 "'632,8' n'est pas une valeur en virgule flottante correcte."},
        ExitCase{'.', "edLambda", Mode::Var, "6.328E2", ""},
        ExitCase{',', "edLambda", Mode::Var, "632,8", ""},
        ExitCase{',', "edLambda", Mode::Var, "632.8",
                 "'632.8' n'est pas une valeur en virgule flottante correcte."},
        ExitCase{'.', "edResImp", Mode::Var, "", "'' n'est pas une valeur entière correcte."},
        ExitCase{'.', "edResImp", Mode::Var, "0", ""},
        ExitCase{'.', "edEchXY", Mode::Var, "-5", ""},
        ExitCase{'.', "edDecalX", Mode::Var, "100000", ""},
        ExitCase{'.', "edDecalY", Mode::Var, " 12", ""},
        ExitCase{'.', "edDecalY", Mode::Var, "12 ", "'12 ' n'est pas une valeur entière correcte."},
        ExitCase{'.', "edEchPZ", Mode::Var, "12 ", ""},
        ExitCase{'.', "edEchTZ", Mode::Var, "2E", ""},
        ExitCase{',', "edEchTZ", Mode::Var, ",5", ""},
        ExitCase{'.', "edEchTZ", Mode::Var, "",
                 "'' n'est pas une valeur en virgule flottante correcte."},
        ExitCase{'.', "edCoteHolo", Mode::Var, "abc",
                 "'abc' n'est pas une valeur entière correcte."},
        ExitCase{'.', "edCoteHolo", Mode::Var, "$1F", ""}));

// With "x" left in edEchPZ, Tab out of edEchTZ is refused on edEchPZ's text: leaving either scale
// field checks both, and the focus stays on the one being left.
TEST_F(FieldRulesTest, EitherScaleFieldChecksBothAndKeepsTheFocus) {
    ui().edEchPZ->setText(QStringLiteral("x"));
    click(*ui().edEchTZ);
    press(F(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(focused(), ui().edEchTZ);
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{
                  QStringLiteral("'x' n'est pas une valeur en virgule flottante correcte.")});
}

// A refusal while the user clicks into another field: the other field never
// gets the focus and runs no enter step, so its saved value stays.
TEST_F(FieldRulesTest, RefusalWhileClickingAnotherFieldKeepsTheFocus) {
    // Saved "600" against text "700" shows whether edResImp ran its enter step: that step would
    // save "700".
    ui().edResImp->setSavedValue(QStringLiteral("600"));
    ui().edResImp->setText(QStringLiteral("700"));
    enterText(*ui().edEchXY, QStringLiteral("abc"));
    click(*ui().edResImp);
    EXPECT_EQ(focused(), ui().edEchXY);
    EXPECT_EQ(ui().edResImp->savedValue(), QStringLiteral("600"));
    EXPECT_EQ(ui().edEchXY->savedValue(), QStringLiteral("60"));
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    // The box appears only after settle, once the click's handling has ended.
    settle();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("'abc' n'est pas une valeur entière correcte.")});

    // Once the text is right, the same click moves the focus.
    press(F(), Qt::Key_Escape);
    // Escape restored the accepted "60", so this click goes through, and edResImp's enter step
    // saves "700".
    click(*ui().edResImp);
    EXPECT_EQ(focused(), ui().edResImp);
    EXPECT_EQ(ui().edResImp->savedValue(), QStringLiteral("700"));
}

// The press that tried to move the focus does not reach the control: a mode
// button clicked while the extent is refused does not change the mode.
TEST_F(FieldRulesTest, RefusedClickDoesNotReachTheControl) {
    // Under Pix, "6.5" is refused, so the click on rbTminL below is a refused one.
    F().options().setExtentMode(Mode::Pix);
    enterText(*ui().edEpsilon, QStringLiteral("6.5"));
    click(*ui().rbTminL);
    EXPECT_TRUE(ui().rbPix->isChecked());
    EXPECT_FALSE(ui().rbTminL->isChecked());
    EXPECT_EQ(focused(), ui().edEpsilon);
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("6.5"));

    // Nothing is left pending: the next click after a fix goes through.
    enterText(*ui().edEpsilon, QStringLiteral("7"));
    // After "7" is typed the click changes the mode; the field then shows "2", and "7" is stored
    // under Pix.
    click(*ui().rbTminL);
    EXPECT_TRUE(ui().rbTminL->isChecked());
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("2"));
    EXPECT_EQ(F().options().storedValue(Mode::Pix), QStringLiteral("7"));
}

// Enter on a refused text keeps the focus yet saves "abc", so Escape brings back "abc"; Tab,
// below, keeps the earlier "60".
TEST_F(FieldRulesTest, EnterOnARefusedTextKeepsItAsSavedValue) {
    enterText(*ui().edEchXY, QStringLiteral("abc"));
    press(F(), Qt::Key_Return);
    EXPECT_EQ(focused(), ui().edEchXY);
    EXPECT_EQ(ui().edEchXY->savedValue(), QStringLiteral("abc"));
    press(F(), Qt::Key_Escape);
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("abc"));
}

TEST_F(FieldRulesTest, TabOnARefusedTextKeepsTheEarlierSavedValue) {
    enterText(*ui().edEchXY, QStringLiteral("abc"));
    press(F(), Qt::Key_Tab);
    EXPECT_EQ(focused(), ui().edEchXY);
    EXPECT_EQ(ui().edEchXY->savedValue(), QStringLiteral("60"));
    press(F(), Qt::Key_Escape);
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("60"));
}

// edEchTZ, edEchPZ and edEpsilon stop typing at six characters, while edEchXY takes all eight.
TEST_F(FieldRulesTest, TypingStopsAtSixCharactersWhereLimited) {
    for (FieldEdit* field : {ui().edEchTZ, ui().edEchPZ, ui().edEpsilon}) {
        SCOPED_TRACE(field->objectName().toStdString());
        enterText(*field, QStringLiteral("12345678"));
        EXPECT_EQ(field->text(), QStringLiteral("123456"));
        // A longer text set by the program stays whole, and takes no more typing.
        field->setText(QStringLiteral("1.23456789"));
        EXPECT_EQ(field->text(), QStringLiteral("1.23456789"));
        // Cursor at the end with nothing selected, so the typed "1" could only be appended.
        field->end(false);
        type(F(), QStringLiteral("1"));
        EXPECT_EQ(field->text(), QStringLiteral("1.23456789"));
        // Escape restores the field's text at entry before the next field is tried.
        press(F(), Qt::Key_Escape);
    }
    enterText(*ui().edEchXY, QStringLiteral("12345678"));
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("12345678"));
}

// With no point in the scene, leaving edEchTZ leaves edSelZf untouched; with the point {10, 20,
// 100} selected, leaving either scale field writes "1.25" there.
TEST_F(FieldRulesTest, LeavingAScaleFieldRefreshesTheDepthOfTheSelectedPoint) {
    ui().edSelZf->setText(QStringLiteral("untouched"));
    click(*ui().edEchTZ);
    press(F(), Qt::Key_Tab);
    EXPECT_EQ(ui().edSelZf->text(), QStringLiteral("untouched"));

    programme->scene().Objets.push_back({10, 20, 100});
    programme->scene().Selection = 0;
    for (FieldEdit* field : {ui().edEchTZ, ui().edEchPZ}) {
        // Cleared so that the second field must write "1.25" itself, not leave the first field's
        // text.
        ui().edSelZf->clear();
        click(*field);
        press(F(), Qt::Key_Tab);
        EXPECT_EQ(ui().edSelZf->text(), QStringLiteral("1.25"));
    }
}

// Coming into the print offsets from outside, the group's enter step runs
// before the field's; from one offset to the other it does not.
TEST_F(FieldRulesTest, PrintOffsetGroupEntersFirstFromOutside) {
    // MemoriserSaisie is turned off before each click, so the check after it shows whether the
    // click turned it back on.
    ui().edDecalX->setText(QStringLiteral("5"));
    F().fields().setMemoriserSaisie(false);
    click(*ui().edDecalX);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    EXPECT_EQ(ui().edDecalX->savedValue(), QStringLiteral("5"));

    ui().edDecalY->setText(QStringLiteral("7"));
    F().fields().setMemoriserSaisie(false);
    click(*ui().edDecalY);
    EXPECT_TRUE(F().fields().MemoriserSaisie());
    // Moving from edDecalX to edDecalY turns MemoriserSaisie on again, yet edDecalY saves nothing:
    // its saved value stays an empty QString.
    EXPECT_EQ(ui().edDecalY->savedValue(), QString());
}

// The handler records "name=text" each time a selection field hands its value on: "abc" on Enter
// is refused and hands nothing on, while "-40" is handed on once.
TEST_F(FieldRulesTest, SelectionFieldsCheckThenHandTheValueOn) {
    std::vector<QString> applied;
    F().fields().setSelectionFieldHandler(
        [&](FieldEdit& field) { applied.push_back(field.objectName() + u'=' + field.text()); });
    // Enabled first, since a disabled group hands nothing on, as the end of the test shows.
    ui().gbSelection->setEnabled(true);
    for (FieldEdit* field : {ui().edSelX, ui().edSelY, ui().edSelZ})
        field->setText(QStringLiteral("0"));

    enterText(*ui().edSelY, QStringLiteral("abc"));
    press(F(), Qt::Key_Return);
    EXPECT_EQ(focused(), ui().edSelY);
    EXPECT_TRUE(applied.empty());

    enterText(*ui().edSelY, QStringLiteral("-40"));
    press(F(), Qt::Key_Return);
    EXPECT_EQ(applied, std::vector<QString>{QStringLiteral("edSelY=-40")});

    // A disabled selection group applies nothing and refuses nothing.
    click(*ui().edSelX);
    ui().edSelX->setText(QStringLiteral("abc"));
    ui().gbSelection->setEnabled(false);
    F().releaseFocus();
    EXPECT_FALSE(F().controlHasFocus());
    settle();
    EXPECT_EQ(applied.size(), 1u);
    // The single box is the earlier "abc" refusal of edSelY; releasing the focus from the disabled
    // group adds none.
    EXPECT_EQ(platform.errorBoxes.size(), 1u);
}

} // namespace
} // namespace frangeur
