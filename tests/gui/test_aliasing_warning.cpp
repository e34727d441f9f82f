// The warning in the status bar when zones will alias: shown before
// "Calculer" as the fields and points change, gone when they no longer
// alias, written over by a run, and never a refusal.

#include "tests/gui/CalculationTestSupport.h"

#include "ui/Programme.h"
#include "ui/calculation/AliasingWarning.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QCheckBox>

namespace frangeur {
namespace {

class AliasingWarningTest : public CalculationTest {
  protected:
    // A value typed into a field of the settings panel, then left.
    void typeInto(FieldEdit& field, const QString& text) {
        activate(F());
        field.setFocus();
        field.selectAll();
        type(F(), text);
        press(F(), Qt::Key_Tab);
        settle();
    }
};

TEST_F(AliasingWarningTest, FollowsTheValuesAndGivesWayToRuns) {
    // Two points at 1 m, whose zones cover the whole image: at 600 ppp and
    // 632,8 nm their fringes get finer than two pixels beyond
    // z λ / 2p² = 176,6 pixels from their centre, which a 300-pixel image
    // reaches; a 200-pixel one does not (its farthest corner is at most
    // 141 pixels from a centre near the middle).
    setPoints({{95, 100, 0}, {105, 100, 0}});
    F().options().setEmissionLimit(false);
    typeInto(*ui().edCoteHolo, QStringLiteral("300"));
    EXPECT_EQ(runState(), aliasingPanelText(2));
    EXPECT_FALSE(ui().StatusBar->toolTip().isEmpty());

    typeInto(*ui().edCoteHolo, QStringLiteral("200"));
    EXPECT_EQ(runState(), QString());
    EXPECT_TRUE(ui().StatusBar->toolTip().isEmpty());

    // A coarser printer doubles the pitch: the radius is four times smaller.
    typeInto(*ui().edResImp, QStringLiteral("300"));
    EXPECT_EQ(runState(), aliasingPanelText(2));

    // Limited to their extent, the zones stay inside.
    ui().cbEpsilon->click();
    settle();
    EXPECT_EQ(runState(), QString());
    ui().cbEpsilon->click();
    settle();
    EXPECT_EQ(runState(), aliasingPanelText(2));

    // A value that does not convert (the field says so itself): no warning.
    typeInto(*ui().edLambda, QStringLiteral("abc"));
    EXPECT_EQ(runState(), QString());
    platform.errorBoxes.clear();
    typeInto(*ui().edLambda, QStringLiteral("632.8"));
    EXPECT_EQ(runState(), aliasingPanelText(2));

    // The run computes all the same and tells its own state.
    clickCalculer();
    EXPECT_TRUE(runState().startsWith(QStringLiteral("Terminé")));
    EXPECT_TRUE(ui().StatusBar->toolTip().isEmpty());
    EXPECT_EQ(programme->aliasingWarning().zones(), 2);
}

} // namespace
} // namespace frangeur
