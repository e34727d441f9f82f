// The error box, the menu shortcut, the end of the program and the small
// services of the platform layer.

#include "tests/gui/GuiTestSupport.h"

#include "numbers/Errors.h"
#include "scene/Scene.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/DecimalSeparator.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>
#include <utility>
#include <vector>

namespace frangeur {
namespace {

// Each case pairs a message with what withFullStop shows: a full stop is added only when the last
// character compares above '.', so "correcte", "système", "é" and "4" gain one, while '.', ' !'
// and ')' endings stay as they are, since '!' and ')' sort before '.'; the empty message stays
// empty.
TEST(ErrorBoxText, FullStopOnlyAfterACharacterThatSortsAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"'abc' n'est pas une valeur entière correcte",
         "'abc' n'est pas une valeur entière correcte."},
        {"Déjà fini.", "Déjà fini."},
        {"Attention !", "Attention !"},
        {"(x)", "(x)"}, // ')' sorts before '.'
        {"Plus de ressources système", "Plus de ressources système."},
        {"erreur é", "erreur é."}, // an accented letter sorts after it
        {"3/4", "3/4."},
        {"", ""},
    };
    // Streaming c.message tags a failing case with its input, so it can be told apart from the
    // other seven.
    for (const Case& c : cases)
        EXPECT_EQ(withFullStop(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

// Two single-shot timers each fire a handler wrapped by reporter.guard that throws; the test
// expects each exception to become one box, with the caption and the added full stop, and the
// later slot on the same signal to still run.
TEST(ErrorReporterTest, HandlersErrorsBecomeOneBoxEachAndTheLoopGoesOn) {
    FakePlatform platform;
    ErrorReporter reporter(platform, nullptr);
    QTimer first;
    QTimer second;
    int afterwards = 0;
    // The lambda itself is never connected; the callable that guard returns is, and only that
    // callable stands between the throw and the event loop.
    QObject::connect(&first, &QTimer::timeout, &first, reporter.guard([] {
        throw ConversionError("'x' n'est pas une valeur entière correcte");
    }));
    // A standard exception is reported the same way as ConversionError: same caption, text with a
    // full stop.
    QObject::connect(&second, &QTimer::timeout, &second,
                     reporter.guard([] { throw std::runtime_error("Hors limites"); }));
    // Connected after the guarded slot on the same signal, so it runs only once that slot has
    // returned; its count ends the wait below.
    QObject::connect(&second, &QTimer::timeout, &second, [&] { ++afterwards; });
    first.setSingleShot(true);
    second.setSingleShot(true);
    first.start(0);
    second.start(0);
    // WaitForMoreEvents blocks until something arrives, so the loop waits for the timers without
    // spinning; the cap of 1000 rounds bounds the wait should afterwards never move.
    for (int round = 0; round < 1000 && afterwards == 0; ++round)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(afterwards, 1);
    // ASSERT rather than EXPECT, so the indexing of boxes 0 and 1 below never reads past the end.
    ASSERT_EQ(platform.errorBoxes.size(), 2u);
    EXPECT_EQ(platform.errorBoxes[0].caption, QStringLiteral("Frangeur"));
    EXPECT_EQ(platform.errorBoxes[0].text,
              QStringLiteral("'x' n'est pas une valeur entière correcte."));
    EXPECT_EQ(platform.errorBoxes[1].caption, QStringLiteral("Frangeur"));
    EXPECT_EQ(platform.errorBoxes[1].text, QStringLiteral("Hors limites."));
}

// reportLater shows nothing at once: the box appears only when queued events run, with its full
// stop added.
TEST(ErrorReporterTest, LaterBoxWaitsForTheCurrentEvent) {
    FakePlatform platform;
    ErrorReporter reporter(platform, nullptr);
    reporter.reportLater(QStringLiteral("Plus tard"));
    EXPECT_TRUE(platform.errorBoxes.empty());
    settle();
    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QStringLiteral("Plus tard.")});
}

// start() runs before each test of this fixture, so the window, its actions and the platform
// double are ready.
class MainWindowMenuTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }
};

// Ctrl+S triggers miEnregistrer only while it is enabled: zero triggers while disabled, one after
// enabling, and a second with the focus inside edEchXY, so the field does not keep the shortcut to
// itself.
TEST_F(MainWindowMenuTest, CtrlSFiresOnlyWhileEnregistrerIsEnabled) {
    QSignalSpy triggered(ui().miEnregistrer, &QAction::triggered);
    press(F(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 0);
    ui().miEnregistrer->setEnabled(true);
    press(F(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
    // Also from within a field.
    click(*ui().edEchXY);
    press(F(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 2);
}

// The form key handler throws an Error; pressing Delete must end as one box, full stop added, not
// as an exception out of press.
TEST_F(MainWindowMenuTest, KeyHandlerErrorsAreShownNotThrown) {
    F().setFormKeyHandler([](QKeyEvent&) { throw Error("Touche refusée"); });
    press(F(), Qt::Key_Delete);
    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QStringLiteral("Touche refusée.")});
}

// miQuitter is triggered from a zero-delay timer, so it runs inside exec; exec must return 0 with
// no box and no modal dialog, even with a point in the scene.
TEST_F(MainWindowMenuTest, QuitterEndsTheEventLoopWithoutAQuestion) {
    programme->scene().Objets.push_back({1, 2, 3});
    QTimer::singleShot(0, ui().miQuitter, &QAction::trigger);
    // Should the command not end the loop, this ends it with another code.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Exit code 2 differs from the 0 expected, so a watchdog exit fails the check instead of
    // hanging the test.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(platform.errorBoxes.empty());
    EXPECT_TRUE(platform.modalDialogs.empty());
}

// The scene outlives the inner block; once the object built on it goes out of scope at the closing
// brace, both points pushed while it lived must be gone.
TEST(MainWindowEnd, TheWindowTakesThePointsWithIt) {
    FakePlatform platform;
    Scene scene;
    {
        TF window(scene, platform, '.');
        scene.Objets.push_back({1, 2, 3});
        scene.Objets.push_back({4, 5, 6});
    }
    EXPECT_TRUE(scene.Objets.empty());
}

// The dialog the desktop shows for a "desc|pattern|..." filter: each entry
// reads as its description and lists the files its pattern matches (the
// export's pattern has no dot: it matches every name ending in bmp), and the
// entry chosen is read back.
TEST(FileDialogFilter, EntriesReadAsTheirDescriptionAndMatchTheirPattern) {
    struct Entry {
        const char* shown;
        QStringList patterns;
    };
    struct Case {
        const char* filter;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"Images bitmaps (*.bmp)|*bmp", {{"Images bitmaps (*.bmp)", {"*bmp"}}}},
        {"Fichiers hologrammes (*.hol)|*.hol|Fichiers Liste Objets Hologramme (*.loh)|*.loh",
         {{"Fichiers hologrammes (*.hol)", {"*.hol"}},
          {"Fichiers Liste Objets Hologramme (*.loh)", {"*.loh"}}}},
        {"Tous|*.a;*.b", {{"Tous", {"*.a", "*.b"}}}},
    };
    // For each filter and each of its entries, a fresh FileDialog is set up on a fresh
    // QFileDialog, so no choice carries over between rounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        for (int index = 0; index < static_cast<int>(c.entries.size()); ++index) {
            FileDialog dialog(FileDialog::Kind::Save, nullptr);
            dialog.setFilter(QString::fromUtf8(c.filter));
            dialog.setFilterIndex(index);
            QFileDialog box;
            // The lookups below need Qt's own widget dialog: fileTypeCombo and qt_filesystem_model
            // are the object names of its type list and file model.
            box.setOption(QFileDialog::DontUseNativeDialog, true);
            dialog.setUp(box);

            auto* entries = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* files = box.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
            ASSERT_TRUE(entries && files);
            QStringList shown;
            for (int i = 0; i < entries->count(); ++i)
                shown << entries->itemText(i);
            QStringList expected;
            for (const Entry& e : c.entries)
                expected << QString::fromUtf8(e.shown);
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(entries->currentIndex(), index);
            // Only the chosen entry's patterns reach the model, split at ';': "Tous|*.a;*.b" gives
            // the two patterns "*.a" and "*.b".
            EXPECT_EQ(files->nameFilters(), c.entries[index].patterns);

            // Resetting to -1 first means the index read after takeChoice can only come from the
            // box, not from the earlier setFilterIndex.
            dialog.setFilterIndex(-1);
            dialog.takeChoice(box);
            EXPECT_EQ(dialog.filterIndex(), index);
        }
    }
}

// A save dialog with a default extension: an entry chosen in its list gives
// its own extension to a name typed without one (an entry without a pattern
// of its own, none).
TEST(FileDialogFilter, ChosenEntryGivesTheDefaultExtension) {
    FileDialog dialog(FileDialog::Kind::Save, nullptr);
    dialog.setFilter(QStringLiteral("Images bitmaps (*.bmp)|*bmp|Images PNG (*.png)|*.png|"
                                    "Images TIFF (*.tif *.tiff)|*.tif;*.tiff|Tous|*"));
    dialog.setDefaultExt(QStringLiteral("bmp"));
    QFileDialog box;
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setUp(box);
    auto* entries = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(entries);
    EXPECT_EQ(box.defaultSuffix(), QStringLiteral("bmp"));
    // Order matters: index 3, "Tous" with pattern "*", brings no extension of its own, so the
    // "tif" left by index 2 remains; going back to 0 restores "bmp".
    for (const auto& [index, suffix] : {std::pair{1, "png"}, {2, "tif"}, {3, "tif"}, {0, "bmp"}}) {
        // setCurrentIndex alone emits neither activated nor textActivated, so both are sent by
        // hand below.
        entries->setCurrentIndex(index);
        // What a choice in the list sends.
        emit entries->activated(index);
        emit entries->textActivated(entries->itemText(index));
        EXPECT_EQ(box.defaultSuffix(), QString::fromLatin1(suffix)) << index;
    }
}

// Traced: index 0 "*bmp" gives "bmp" though it has no dot, 2 gives "tif" from "*.tif;*.tiff", 3
// "*" gives nothing, and 4, past the last entry, and -1 give an empty string.
TEST(FileDialogFilter, ExtensionOfAnEntry) {
    const QString filter = QStringLiteral("B|*bmp|P|*.png|T|*.tif;*.tiff|Tous|*");
    const std::pair<int, const char*> cases[] = {{0, "bmp"}, {1, "png"}, {2, "tif"},
                                                 {3, ""},    {4, ""},    {-1, ""}};
    for (const auto& [index, extension] : cases)
        EXPECT_EQ(filterExtension(filter, index), QString::fromLatin1(extension)) << index;
}

// The separator is read from the locale passed in: '.' for C and US English, ',' for French and
// German.
TEST(DecimalSeparatorTest, ComesFromTheLocale) {
    EXPECT_EQ(decimalSeparatorOf(QLocale::c()), '.');
    EXPECT_EQ(decimalSeparatorOf(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
    EXPECT_EQ(decimalSeparatorOf(QLocale(QLocale::French, QLocale::France)), ',');
    EXPECT_EQ(decimalSeparatorOf(QLocale(QLocale::German, QLocale::Germany)), ',');
}

} // namespace
} // namespace frangeur
