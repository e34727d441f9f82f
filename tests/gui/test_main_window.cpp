// The program as it starts: its windows, and every control of the main
// window with its place, text, default and enabled state.

#include "tests/gui/GuiTestSupport.h"

#include "scene/Scene.h"
#include "ui/about/Apropos.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/BevelFrame.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/OutlineShape.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PixelImage.h"
#include "ui/widgets/PrinterSetupDialog.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace frangeur {
namespace {

// Fixture for the program as it comes up: SetUp calls start() with no argument before each test.
// The locale tests further down use ProgrammeTest directly so that they can pass a separator to
// start themselves.
class StartUpTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }

    // Looks up a widget by object name anywhere below the main window, because findChild searches
    // recursively by default. It returns null when no widget has that name; callers turn that into
    // a failed ASSERT rather than dereferencing it.
    QWidget* control(const char* name) {
        return F().findChild<QWidget*>(QString::fromLatin1(name));
    }
};

// An automatic width (labels sized to their text) is written -1.
struct Placed {
    // Object name, passed to control() to find the widget.
    const char* name;
    // Compared with QObject::inherits, so a subclass of the named class also passes. Namespaced
    // classes must be written as the meta-object names them, e.g. "frangeur::PanelFrame".
    const char* kind;
    // Object name of the direct parent widget only, not of a farther ancestor.
    const char* parent;
    // Geometry in the parent's coordinates. A width of -1 marks an automatic width, e.g. {8, 106,
    // -1, -1} checks only the position (8, 106).
    QRect place;
    // UTF-8 text compared with textOf(). Controls that show no text, or whose kind textOf does not
    // read, are given "".
    const char* text;
    // Expected isEnabled(). This is also false when only a parent is disabled, which is why every
    // child of gbSelection is listed as disabled.
    bool enabled;
};

// Reads the visible text through the first cast that succeeds: edit text, button text, label text,
// or group title. Any other widget, such as frames, pictures and combo boxes, gives an empty
// string.
QString textOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return QString();
}

// Checks each control's class, parent, geometry, text, enabled state and empty tooltip against one
// table row.
TEST_F(StartUpTest, EveryControlAtItsPlaceWithItsText) {
    // Rows run from the client area's panels down to the controls inside each group box. Each
    // parent is named by its object name.
    const Placed controls[] = {
        {"plSaisieHolo", "frangeur::PanelFrame", "ClientArea", {0, 0, 632, 245}, "", true},
        {"plReglages", "frangeur::PanelFrame", "ClientArea", {0, 245, 632, 170}, "", true},
        {"StatusBar", "frangeur::StatusBarPanels", "ClientArea", {0, 415, 632, 19}, "", true},
        {"ProgressBar", "QProgressBar", "ClientArea", {245, 417, 265, 17}, "", true},
        {"ImageXY", "frangeur::PixelImage", "plSaisieHolo", {24, 23, 201, 201}, "", true},
        {"Shape1", "frangeur::OutlineShape", "plSaisieHolo", {23, 22, 203, 203}, "", true},
        {"ImageZY", "frangeur::PixelImage", "plSaisieHolo", {412, 23, 201, 201}, "", true},
        {"Shape3", "frangeur::OutlineShape", "plSaisieHolo", {411, 22, 203, 203}, "", true},
        {"Shape9", "frangeur::OutlineShape", "plSaisieHolo", {124, 12, 1, 10}, "", true},
        {"Shape4", "frangeur::OutlineShape", "plSaisieHolo", {124, 225, 1, 10}, "", true},
        {"Shape6", "frangeur::OutlineShape", "plSaisieHolo", {13, 123, 10, 1}, "", true},
        {"Shape7", "frangeur::OutlineShape", "plSaisieHolo", {226, 123, 10, 1}, "", true},
        {"Shape2", "frangeur::OutlineShape", "plSaisieHolo", {512, 12, 1, 10}, "", true},
        {"Shape5", "frangeur::OutlineShape", "plSaisieHolo", {512, 225, 1, 10}, "", true},
        {"Shape8", "frangeur::OutlineShape", "plSaisieHolo", {401, 123, 10, 1}, "", true},
        {"Shape10", "frangeur::OutlineShape", "plSaisieHolo", {614, 123, 10, 1}, "", true},
        {"lbEtiqX", "QLabel", "plSaisieHolo", {8, 106, -1, -1}, "X", true},
        {"lbEtiqY1", "QLabel", "plSaisieHolo", {129, 5, -1, -1}, "Y", true},
        {"lbEtiqZ", "QLabel", "plSaisieHolo", {396, 106, -1, -1}, "Z", true},
        {"lbEtiqY2", "QLabel", "plSaisieHolo", {517, 5, -1, -1}, "Y", true},
        {"bvSupprimer", "frangeur::BevelFrame", "plSaisieHolo", {249, 31, 136, 49}, "", true},
        {"sbSupprimer",
         "QToolButton",
         "plSaisieHolo",
         {251, 33, 132, 45},
         "   Supprimer (0 pts)",
         false},
        {"gbSelection", "QGroupBox", "plSaisieHolo", {249, 107, 136, 108}, "Sélection ", false},
        {"lbSelX", "QLabel", "gbSelection", {24, 21, -1, -1}, "X", false},
        {"lbSelY", "QLabel", "gbSelection", {66, 21, -1, -1}, "Y", false},
        {"lbSelZ", "QLabel", "gbSelection", {106, 21, -1, -1}, "Z", false},
        {"edSelX", "frangeur::FieldEdit", "gbSelection", {10, 39, 33, 21}, "", false},
        {"edSelY", "frangeur::FieldEdit", "gbSelection", {52, 39, 33, 21}, "", false},
        {"edSelZ", "frangeur::FieldEdit", "gbSelection", {93, 39, 33, 21}, "", false},
        {"lbSelZf", "QLabel", "gbSelection", {47, 80, -1, -1}, "Z (m) :", false},
        {"edSelZf", "QLineEdit", "gbSelection", {82, 77, 44, 21}, "", false},
        {"gbCouleur", "QGroupBox", "plReglages", {15, 7, 165, 76}, "Couleurs écran ", true},
        {"gbMateriel", "QGroupBox", "plReglages", {15, 87, 165, 74}, "", true},
        {"gbEchelleZ", "QGroupBox", "plReglages", {192, 7, 138, 154}, "Echelles ", true},
        {"gbEpsilon", "QGroupBox", "plReglages", {341, 7, 127, 101}, "", true},
        {"cbEpsilon", "QCheckBox", "plReglages", {351, 5, 94, 17}, "Limiter émission", true},
        {"gbOptions", "QGroupBox", "plReglages", {341, 111, 127, 50}, "", true},
        {"gbDecalImpr",
         "QGroupBox",
         "plReglages",
         {480, 7, 137, 58},
         "Décalage impression (pix) ",
         true},
        {"bvMontrer", "frangeur::BevelFrame", "plReglages", {480, 77, 70, 43}, "", true},
        {"btnMontrer", "QToolButton", "plReglages", {482, 79, 66, 39}, "Montrer", false},
        {"bvImprimer", "frangeur::BevelFrame", "plReglages", {548, 77, 70, 43}, "", true},
        {"btnImprimer", "QToolButton", "plReglages", {550, 79, 66, 39}, "Imprimer", false},
        {"bvCalculer", "frangeur::BevelFrame", "plReglages", {480, 118, 138, 43}, "", true},
        {"btnCalculer", "QToolButton", "plReglages", {482, 120, 134, 39}, "Calculer", false},
        {"rbNoirBlanc", "QRadioButton", "gbCouleur", {10, 22, 72, 17}, "Noir blanc", true},
        {"rb256niv", "QRadioButton", "gbCouleur", {86, 23, 62, 17}, "256 niv.", true},
        {"cbCouleur1", "QComboBox", "gbCouleur", {10, 45, 69, 21}, "", true},
        {"cbCouleur2", "QComboBox", "gbCouleur", {86, 45, 69, 21}, "", true},
        {"lbLambda", "QLabel", "gbMateriel", {9, 18, -1, -1}, "Lambda laser (nm) :", true},
        {"edLambda", "frangeur::FieldEdit", "gbMateriel", {111, 15, 38, 21}, "632.8", true},
        {"lbResImp", "QLabel", "gbMateriel", {18, 47, -1, -1}, "Résolution (ppp) :", true},
        {"edResImp", "frangeur::FieldEdit", "gbMateriel", {111, 44, 38, 21}, "600", true},
        {"edEchTZ", "frangeur::FieldEdit", "gbEchelleZ", {92, 28, 32, 21}, "0.5", true},
        {"edEchPZ", "frangeur::FieldEdit", "gbEchelleZ", {92, 59, 32, 21}, "1", true},
        {"edEchXY", "frangeur::FieldEdit", "gbEchelleZ", {92, 90, 32, 21}, "60", true},
        {"edCoteHolo", "frangeur::FieldEdit", "gbEchelleZ", {91, 121, 33, 21}, "300", true},
        {"rbPix", "QRadioButton", "gbEpsilon", {11, 20, 77, 17}, "Rayon (pix)", true},
        {"rbVar", "QRadioButton", "gbEpsilon", {11, 35, 78, 17}, "Nb lambdas", true},
        {"rbTminL", "QRadioButton", "gbEpsilon", {11, 50, 103, 17}, "Taille min lambda", true},
        {"lbEpsilon", "QLabel", "gbEpsilon", {28, 76, -1, -1}, "Etendue :", true},
        {"edEpsilon", "frangeur::FieldEdit", "gbEpsilon", {79, 73, 32, 21}, "6", true},
        {"cbFondBl", "QCheckBox", "gbOptions", {10, 10, 77, 17}, "Fond blanc", false},
        {"cbPhiPi", "QCheckBox", "gbOptions", {10, 28, 106, 17}, "Inverser couleurs", true},
        {"lbDecalX", "QLabel", "gbDecalImpr", {14, 30, -1, -1}, "X", true},
        {"edDecalX", "frangeur::FieldEdit", "gbDecalImpr", {29, 27, 32, 21}, "0", true},
        {"lbDecalY", "QLabel", "gbDecalImpr", {75, 30, -1, -1}, "Y", true},
        {"edDecalY", "frangeur::FieldEdit", "gbDecalImpr", {90, 27, 32, 21}, "0", true},
    };
    for (const Placed& c : controls) {
        // Tags every failure inside this iteration with the control's name, so one failing row can
        // be told apart from the others.
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        // ASSERT ends the test at the first missing control, since every check below dereferences
        // w.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.kind)) << w->metaObject()->className();
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        // For labels sized to their text only the top-left corner is fixed. Every other control
        // must match its whole rectangle.
        if (c.place.width() < 0)
            EXPECT_EQ(w->pos(), c.place.topLeft());
        else
            EXPECT_EQ(w->geometry(), c.place);
        // fromUtf8 because the expected texts carry accented letters, as in "Sélection ".
        EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
        EXPECT_EQ(w->isEnabled(), c.enabled);
        // No control in the table has a tooltip.
        EXPECT_TRUE(w->toolTip().isEmpty());
    }

    // The right-aligned labels of the scales end where the fields begin.
    const struct {
        // Label object name, looked up with control().
        const char* name;
        // Only x, y and width are used; the height of -1 is never read.
        QRect place;
        // UTF-8 text of the label.
        const char* text;
    } rightAligned[] = {{"lbEchTZ", {29, 31, 58, -1}, "Taille Z (m) :"},
                        {"lbEchPZ", {17, 62, 70, -1}, "Position Z (m) :"},
                        {"lbTaille", {13, 94, 74, -1}, "Taille objet (%) :"},
                        {"lbCoteHolo", {11, 126, 76, -1}, "Taille holo (pix) :"}};
    // Position and width are both checked, so each label's right edge is fixed. Each row gives x +
    // width = 87: 29 + 58, 17 + 70, 13 + 74 and 11 + 76. That is five pixels left of edEchTZ at x
    // 92.
    for (const auto& l : rightAligned) {
        SCOPED_TRACE(l.name);
        // qobject_cast gives null both for a missing widget and for one that is not a QLabel;
        // either case fails the ASSERT.
        auto* label = qobject_cast<QLabel*>(control(l.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), ui().gbEchelleZ);
        EXPECT_EQ(label->pos(), l.place.topLeft());
        EXPECT_EQ(label->width(), l.place.width());
        // Tested as a bit because alignment() also holds the vertical flags.
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text));
    }

    // Drawn over the extent group's top edge, over the status bar.
    EXPECT_GT(ui().plReglages->children().indexOf(ui().cbEpsilon),
              ui().plReglages->children().indexOf(ui().gbEpsilon));
    // Sibling widgets paint in the order of their parent's children list, so a higher index is
    // drawn on top. The progress bar must come after the status bar it overlaps.
    EXPECT_GT(F().centralWidget()->children().indexOf(ui().ProgressBar),
              F().centralWidget()->children().indexOf(ui().StatusBar));
}

// Checks the defaults of the radio buttons, check boxes, colour lists, fields, progress bar, views
// and scene.
TEST_F(StartUpTest, OptionsAndListsStartAsDefined) {
    EXPECT_FALSE(ui().rbNoirBlanc->isChecked());
    EXPECT_TRUE(ui().rb256niv->isChecked());
    EXPECT_TRUE(ui().cbEpsilon->isChecked());
    EXPECT_FALSE(ui().rbPix->isChecked());
    EXPECT_TRUE(ui().rbVar->isChecked());
    EXPECT_FALSE(ui().rbTminL->isChecked());
    EXPECT_FALSE(ui().cbFondBl->isChecked());
    EXPECT_FALSE(ui().cbPhiPi->isChecked());
    // Both colour lists must hold these eight names in this exact order.
    const QStringList colours = {"Noir", "Blanc", "Rouge",  "Vert",
                                 "Bleu", "Jaune", "Violet", "Turquoise"};
    for (QComboBox* list : {ui().cbCouleur1, ui().cbCouleur2}) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, colours);
        EXPECT_FALSE(list->isEditable());
    }
    // Index 0 is "Noir" and index 1 is "Blanc" in the list above.
    EXPECT_EQ(ui().cbCouleur1->currentIndex(), 0);
    EXPECT_EQ(ui().cbCouleur2->currentIndex(), 1);

    // The Z (m) field of the selection is read-only.
    EXPECT_TRUE(ui().edSelZf->isReadOnly());
    // Every FieldEdit in the window, found recursively, starts with an empty saved value except
    // edEpsilon, whose saved value is "6".
    for (FieldEdit* field : F().findChildren<FieldEdit*>())
        EXPECT_EQ(field->savedValue(), field == ui().edEpsilon ? QStringLiteral("6") : QString())
            << field->objectName().toStdString();
    EXPECT_TRUE(F().fields().MemoriserSaisie());

    // Progress runs from 0 to 100 and starts at 0.
    EXPECT_EQ(ui().ProgressBar->minimum(), 0);
    EXPECT_EQ(ui().ProgressBar->maximum(), 100);
    EXPECT_EQ(ui().ProgressBar->value(), 0);

    // The views: white 201 x 201 pictures.
    for (PixelImage* view : {ui().ImageXY, ui().ImageZY}) {
        // Held by reference; only its size and two pixels are read.
        const QImage& image = view->image();
        // 201 x 201 means pixel indices run from 0 to 200. Opposite corners (0, 0) and (200, 200)
        // are sampled for white.
        ASSERT_EQ(image.size(), QSize(201, 201));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(200, 200), qRgb(255, 255, 255));
        // The views never take keyboard focus.
        EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    }

    // Starting cursor, offset and reference point of the scene.
    const Scene& scene = programme->scene();
    EXPECT_EQ(scene.Curseur, (TPoint3D{100, 0, 100}));
    EXPECT_EQ(scene.Decalage, (TPoint3D{0, 0, 0}));
    EXPECT_EQ(scene.PointRef, (TPoint3D{100, 0, 100}));
}

// The status bar holds exactly eight panels, each with a set text, width, raised or lowered look
// and alignment.
TEST_F(StartUpTest, StatusBarHasItsEightPanels) {
    const struct {
        const char* text;
        int width;
        bool lowered;
        Qt::Alignment alignment;
    } panels[] = {{"X :", 25, false, Qt::AlignHCenter}, {"0", 50, true, Qt::AlignHCenter},
                  {"Y :", 25, false, Qt::AlignHCenter}, {"0", 50, true, Qt::AlignHCenter},
                  {"Z :", 25, false, Qt::AlignHCenter}, {"0", 50, true, Qt::AlignHCenter},
                  {"", 300, false, Qt::AlignLeft},      {"", 50, true, Qt::AlignHCenter}};
    StatusBarPanels& bar = *ui().StatusBar;
    // ASSERT so that indexing 0 to 7 below cannot run past the panels.
    ASSERT_EQ(bar.panelCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.panelText(i), QString::fromLatin1(panels[i].text));
        EXPECT_EQ(bar.panel(i).width, panels[i].width);
        EXPECT_EQ(bar.panel(i).lowered, panels[i].lowered);
        EXPECT_EQ(bar.panel(i).alignment, panels[i].alignment);
    }
    // The last panel reaches the right edge; the progress bar lies over the seventh.
    EXPECT_EQ(bar.panelRect(7).left(), 525);
    EXPECT_GE(bar.panelRect(7).right(), 629);
    // panelRect is in the bar's own coordinates. Shifting it by the bar's position puts it in the
    // progress bar's parent coordinates. The seventh panel then spans x 225 to 524, which holds
    // the bar's x 245 to 509.
    const QRect seventh = bar.panelRect(6).translated(bar.pos());
    // The panel is widened two pixels upward before the containment test, so the bar may start up
    // to two pixels above the panel.
    EXPECT_TRUE(seventh.adjusted(0, -2, 0, 0).contains(ui().ProgressBar->geometry()));
}

// Checks the menu bar order, each menu's title and item names, each item's caption, enabled state
// and shortcuts, and the hidden recent-file entries.
TEST_F(StartUpTest, MenuItemsWithAcceleratorsAndStates) {
    const struct {
        QMenu* menu;
        const char* title;
        QStringList items;
    } menus[] = {
        {ui().miFichier,
         "&Fichier",
         {"miNouveau", "miOuvrir", "miImporter", "miEnregistrer", "miEnregistrerSous", "miN2",
          "miEnregHolo", "miApercu", "miMire", "miApercuMire", "miN1", "miRecent1", "miRecent2",
          "miRecent3", "miRecent4", "miN3", "miQuitter"}},
        {ui().miEdition, "&Edition", {"miAnnuler", "miRetablir"}},
        {ui().miActions,
         "Ac&tions",
         {"miMontrer", "miImprimer", "miRegle", "miCalculer", "miArreter", "miReconstruction"}},
        {ui().miImprimante, "Im&primante", {"miProfils", "miN4", "miAucunProfil"}},
        {ui().miAide, "&Aide", {"miRubrAide", "miApropos"}},
    };
    // Menu object names in menu-bar order, read through each top-level action's submenu.
    QStringList bar;
    for (QAction* a : ui().MainMenu->actions())
        bar << a->menu()->objectName();
    EXPECT_EQ(bar, (QStringList{"miFichier", "miEdition", "miActions", "miImprimante", "miAide"}));
    // Every action in a menu is listed by object name in order, separators included (miN1 to
    // miN4).
    for (const auto& m : menus) {
        EXPECT_EQ(m.menu->title(), QString::fromLatin1(m.title));
        QStringList names;
        for (QAction* a : m.menu->actions())
            names << a->objectName();
        EXPECT_EQ(names, m.items);
    }

    const struct {
        QAction* item;
        const char* caption;
        bool enabled;
    } items[] = {
        {ui().miNouveau, "&Nouveau", true},
        {ui().miOuvrir, "&Ouvrir ...", true},
        {ui().miImporter, "&Importer un modèle ...", true},
        {ui().miEnregistrer, "&Enregistrer", false},
        {ui().miEnregistrerSous, "Enregistrer &sous ...", false},
        {ui().miEnregHolo, "Enregistrer &hologramme ...", false},
        {ui().miApercu, "&Aperçu avant impression ...", false},
        // The test sheet needs nothing of the project.
        {ui().miMire, "Imprimer une &mire d'étalonnage ...", true},
        {ui().miApercuMire, "Aperçu de la mi&re d'étalonnage ...", true},
        {ui().miQuitter, "&Quitter", true},
        {ui().miAnnuler, "&Annuler", false},
        {ui().miRetablir, "&Rétablir", false},
        {ui().miMontrer, "&Montrer holo", false},
        {ui().miImprimer, "&Imprimer", false},
        {ui().miRegle, "Règ&le de contrôle", true},
        {ui().miCalculer, "&Calculer", false},
        {ui().miArreter, "&Arrêter le calcul", false},
        {ui().miReconstruction, "&Reconstruction ...", false},
        {ui().miProfils, "&Profils ...", true},
        {ui().miAucunProfil, "&Aucun profil", true},
        {ui().miRubrAide, "Rubriques d'&aide", true},
        {ui().miApropos, "A &propos ...", true},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.item->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.item->isEnabled(), i.enabled);
        // Starts empty because most items have no shortcut. Only four items set one.
        QList<QKeySequence> shortcuts;
        if (i.item == ui().miEnregistrer) shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_S)};
        if (i.item == ui().miArreter) shortcuts = {QKeySequence(Qt::Key_Escape)};
        if (i.item == ui().miAnnuler) shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
        // Rétablir has two shortcuts, and shortcuts() is compared as an ordered list, so Ctrl+Y
        // must come first.
        if (i.item == ui().miRetablir)
            shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
        EXPECT_EQ(i.item->shortcuts(), shortcuts);
    }
    // These named entries are separators, not commands.
    EXPECT_TRUE(ui().miN1->isSeparator());
    EXPECT_TRUE(ui().miN2->isSeparator());
    EXPECT_TRUE(ui().miN3->isSeparator());
    // No recent file yet: their items and separator are hidden.
    for (QAction* recent : ui().miRecents)
        EXPECT_FALSE(recent->isVisible());
    // The separator before the recent files is hidden along with them.
    EXPECT_FALSE(ui().miN3->isVisible());
}

// Filters are written as pairs of description and pattern joined by '|'. The open dialog accepts
// .hol and .loh files with no default extension; the save dialog offers .hop.
TEST_F(StartUpTest, DialogsHoldTheirFiltersAndExtensions) {
    EXPECT_EQ(ui().dlgOpen, F().findChild<FileDialog*>("dlgOpen"));
    EXPECT_EQ(ui().dlgOpen->filter(),
              QStringLiteral("Fichiers hologrammes (*.hol)|*.hol|"
                             "Fichiers Liste Objets Hologramme (*.loh)|*.loh"));
    EXPECT_EQ(ui().dlgOpen->defaultExt(), QString());
    EXPECT_EQ(ui().dlgOpen->fileName(), QString());
    EXPECT_EQ(ui().dlgSave, F().findChild<FileDialog*>("dlgSave"));
    EXPECT_EQ(ui().dlgSave->defaultExt(), QStringLiteral("hop"));
    EXPECT_EQ(ui().dlgSave->filter(), QStringLiteral("Fichiers hologrammes (*.hop)|*.hop"));
    EXPECT_EQ(ui().dlgPrinterSetup, F().findChild<PrinterSetupDialog*>("dlgPrinterSetup"));
}

// Checks the application name, the icon, the three window titles, and that only the main window is
// visible.
TEST_F(StartUpTest, ThreeWindowsTitledAndOnlyTheMainOneShown) {
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Frangeur"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(F().windowTitle(),
              QStringLiteral("Tessalune 2001 - Calcul et impression d'un hologramme"));
    EXPECT_TRUE(F().isVisible());
    EXPECT_EQ(programme->FHolo().objectName(), QStringLiteral("FHolo"));
    EXPECT_EQ(programme->FHolo().windowTitle(), QStringLiteral("Hologramme"));
    EXPECT_FALSE(programme->FHolo().isVisible());
    EXPECT_EQ(programme->AboutBox().windowTitle(), QStringLiteral("A propos"));
    EXPECT_FALSE(programme->AboutBox().isVisible());

    // Fixed client area of 632 x 434 under the menu bar; no maximise button.
    EXPECT_EQ(F().centralWidget()->geometry(), QRect(0, ui().MainMenu->height(), 632, 434));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(F().minimumSize(), F().maximumSize());
    // The whole window is the 434-pixel client area plus the menu bar's height.
    EXPECT_EQ(F().size(), QSize(632, 434 + ui().MainMenu->height()));
    EXPECT_FALSE(F().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(F().windowFlags() & Qt::WindowMinimizeButtonHint);
    // No widget has keyboard focus at start.
    EXPECT_EQ(focused(), nullptr);
}

// The decimal defaults follow the user's separator; the others have none.
class StartUpLocaleTest
    : public ProgrammeTest,
      public ::testing::WithParamInterface<std::tuple<char, const char*, const char*>> {};

// Each parameter is the decimal separator followed by the texts expected for Taille Z and Lambda.
TEST_P(StartUpLocaleTest, DecimalDefaultsUseTheSeparator) {
    const auto& [separator, tailleZ, lambda] = GetParam();
    // Unlike StartUpTest, these tests start the program themselves so that they can pass the
    // separator.
    start(separator);
    EXPECT_EQ(F().decimalSeparator(), separator);
    EXPECT_EQ(ui().edEchTZ->text(), QString::fromLatin1(tailleZ));
    EXPECT_EQ(ui().edLambda->text(), QString::fromLatin1(lambda));
    // Whole-number defaults read the same with either separator.
    EXPECT_EQ(ui().edEchPZ->text(), QStringLiteral("1"));
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("6"));
    // Every default is read back by the fields' own rules.
    for (QWidget* field :
         {static_cast<QWidget*>(ui().edEchTZ), static_cast<QWidget*>(ui().edLambda),
          static_cast<QWidget*>(ui().edEpsilon)}) {
        // Clicking gives the field focus and releaseFocus takes it away, so the field's rules read
        // its default. A rejected default would leave an error box, which is checked after
        // settle().
        click(*field);
        F().releaseFocus();
        // Focus must really have left the field, so the read on leaving did happen.
        EXPECT_FALSE(F().controlHasFocus());
    }
    settle();
    EXPECT_TRUE(platform.errorBoxes.empty());
}

// One run with '.' and one with ','.
INSTANTIATE_TEST_SUITE_P(Separators, StartUpLocaleTest,
                         ::testing::Values(std::make_tuple('.', "0.5", "632.8"),
                                           std::make_tuple(',', "0,5", "632,8")));

// The chosen font keeps every text inside its control.
TEST_F(StartUpTest, TextsFitTheirControls) {
    // Buttons without an object name are skipped. Each named button must be as wide as its size
    // hint and as tall as one line of its font.
    for (QAbstractButton* b : F().findChildren<QAbstractButton*>()) {
        if (b->objectName().isEmpty()) continue;
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
        EXPECT_LE(b->fontMetrics().height(), b->height()) << b->objectName().toStdString();
    }
    // Each label must be as wide as its size hint, and its right edge must stay inside its parent.
    for (QLabel* l : F().findChildren<QLabel*>()) {
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
        EXPECT_LE(l->geometry().right(), l->parentWidget()->width())
            << l->objectName().toStdString();
    }
    // A group title needs its text advance plus 8 pixels of room.
    for (QGroupBox* g : F().findChildren<QGroupBox*>())
        EXPECT_LE(8 + g->fontMetrics().horizontalAdvance(g->title()), g->width())
            << g->objectName().toStdString();
    // Each item text must fit the edit field that the style reserves inside the combo box's frame.
    for (QComboBox* c : F().findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.frame = true;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), field.width())
                << c->objectName().toStdString() << ' ' << c->itemText(i).toStdString();
    }
    for (QLineEdit* e : F().findChildren<QLineEdit*>()) {
        QStyleOptionFrame option;
        option.initFrom(e);
        // The frame width comes from the style, so the contents rectangle is the one of a framed
        // edit.
        option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
        const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
        // Two pixels of margin on each side inside the contents.
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), contents.width() - 4)
            << e->objectName().toStdString();
    }
    // The about box's version, mail and link labels must fit their text too.
    TAboutBox& box = programme->AboutBox();
    for (QLabel* l :
         {box.Version(), static_cast<QLabel*>(box.lbMail()), static_cast<QLabel*>(box.lbURL())})
        EXPECT_LE(l->sizeHint().width(), l->width()) << l->objectName().toStdString();
    // The product name wraps, so the height that the wrapped text needs at the label's width is
    // measured and compared with the label's height.
    const QRect product = box.ProductName()->fontMetrics().boundingRect(
        box.ProductName()->rect(), Qt::AlignCenter | Qt::TextWordWrap, box.ProductName()->text());
    EXPECT_LE(product.height(), box.ProductName()->height());
}

} // namespace
} // namespace frangeur
