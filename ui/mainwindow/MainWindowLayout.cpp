/*
 * Creates every control of the main window at fixed pixel positions and stores each in
 * MainControls under the name it also gets as its object name. Small factories create, name, place
 * and set up one kind of control each. The panel builders use them with the program's start
 * values, and children are placed in the coordinates of their group or panel. buildMainControls
 * runs the builders and adds the dialogs. setMainTabOrder can only run after it, once every
 * control in its chain exists.
 */
#include "ui/mainwindow/MainWindowLayout.h"

#include "numbers/StartValues.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/widgets/BevelFrame.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/OutlineShape.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/PixelImage.h"
#include "ui/widgets/PrinterSetupDialog.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

namespace frangeur {

namespace {

// Returns the widget it was given, so creation, naming and assignment fit in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The geometry is relative to the widget's parent, a panel or group, not to the window.
template <class W>
W* placed(W* widget, const char* name, int left, int top, int width, int height) {
    named(widget, name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label as wide as its text, its text starting at (left, top).
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    // adjustSize sizes the label to its text before it is moved, so only the top-left corner is
    // given.
    auto* l = named(new QLabel(text, parent), name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->adjustSize();
    l->move(left, top);
    return l;
}

// A label of fixed width whose text ends at its right edge.
QLabel* rightLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width) {
    auto* l = named(new QLabel(text, parent), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Only the width is fixed; the height comes from the label's own size hint.
    l->setGeometry(left, top, width, l->sizeHint().height());
    return l;
}

FieldEdit* field(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width, int height) {
    auto* f = placed(new FieldEdit(parent), name, left, top, width, height);
    f->setText(text);
    return f;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text, bool checked, int left,
                    int top, int width, int height) {
    // The connection is made before setChecked, so the initial check already switches the checked
    // button to StrongFocus.
    auto* r = placed(new QRadioButton(text, parent), name, left, top, width, height);
    // Tab stops only at the checked button of a group; the others take the
    // focus when clicked.
    QObject::connect(r, &QRadioButton::toggled, r,
                     [r](bool on) { r->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); });
    // Needed because setChecked(false) on an unchecked button emits no toggled signal: without
    // this line such a button would keep its default policy and be a tab stop.
    r->setFocusPolicy(Qt::ClickFocus);
    r->setChecked(checked);
    return r;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text, bool checked, int left,
                 int top, int width, int height) {
    auto* c = placed(new QCheckBox(text, parent), name, left, top, width, height);
    c->setChecked(checked);
    return c;
}

QComboBox* colourList(QWidget* parent, const char* name, int left, int top) {
    // Every colour list has the same 69 by 21 size and the same eight colours, in the same order.
    auto* c = placed(new QComboBox(parent), name, left, top, 69, 21);
    c->addItems({QStringLiteral("Noir"), QStringLiteral("Blanc"), QStringLiteral("Rouge"),
                 QStringLiteral("Vert"), QStringLiteral("Bleu"), QStringLiteral("Jaune"),
                 QStringLiteral("Violet"), QStringLiteral("Turquoise")});
    // The wheel over a list must not take the focus away from a field.
    c->setFocusPolicy(Qt::StrongFocus);
    return c;
}

// A flat button that never takes the focus, in a lowered box two pixels
// larger on each side. Whether it is enabled is CommandStates'.
QToolButton* speedButton(QWidget* parent, const char* name, const char* bevelName,
                         BevelFrame*& bevel, const QString& text, int left, int top, int width,
                         int height) {
    // The bevel surrounds the button by two pixels. For sbSupprimer, placed at 251, 33 and 132 by
    // 45, the bevel is at 249, 31 and 136 by 49.
    bevel = placed(new BevelFrame(parent), bevelName, left - 2, top - 2, width + 4, height + 4);
    auto* b = placed(new QToolButton(parent), name, left, top, width, height);
    b->setText(text);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Start values of this kind are already text and are used as they stand.
QString text(const char* startValue) {
    return QString::fromLatin1(startValue);
}

// A decimal start value as designed; FormCreate writes it again with the
// user's separator.
QString designText(long double startValue) {
    // Always written with '.' here, whatever the user's separator.
    return QString::fromStdString(start::startText(startValue, '.'));
}

OutlineShape* shape(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return placed(new OutlineShape(parent), name, left, top, width, height);
}

void buildScenePanel(QWidget& client, MainControls& ui) {
    ui.plSaisieHolo = placed(new PanelFrame(BevelKind::Raised, BevelKind::Lowered, &client),
                             "plSaisieHolo", 0, 0, kClientWidth, 245);
    QWidget* p = ui.plSaisieHolo;

    // Frames first, so that the views are drawn over them.
    ui.Shape1 = shape(p, "Shape1", 23, 22, 203, 203);
    ui.Shape3 = shape(p, "Shape3", 411, 22, 203, 203);
    // Each view sits one pixel inside its 203-pixel outline. Shape1 at 23, 22 puts ImageXY at 24,
    // 23, 201 pixels wide.
    ui.ImageXY = placed(new PixelImage(QSize(201, 201), p), "ImageXY", 24, 23, 201, 201);
    ui.ImageZY = placed(new PixelImage(QSize(201, 201), p), "ImageZY", 412, 23, 201, 201);
    // The ticks mark the middle of each view: 124 is 24 + 100, the centre column of ImageXY's 201.
    // Each tick is 10 long, from 12 to the frame at 22. Shape6's y of 123 is likewise 23 + 100,
    // and Shape2 and Shape8 repeat this from ImageZY's 412 and 23.
    ui.Shape9 = shape(p, "Shape9", 124, 12, 1, 10);
    ui.Shape4 = shape(p, "Shape4", 124, 225, 1, 10);
    ui.Shape6 = shape(p, "Shape6", 13, 123, 10, 1);
    ui.Shape7 = shape(p, "Shape7", 226, 123, 10, 1);
    ui.Shape2 = shape(p, "Shape2", 512, 12, 1, 10);
    ui.Shape5 = shape(p, "Shape5", 512, 225, 1, 10);
    ui.Shape8 = shape(p, "Shape8", 401, 123, 10, 1);
    ui.Shape10 = shape(p, "Shape10", 614, 123, 10, 1);

    ui.lbEtiqX = label(p, "lbEtiqX", QStringLiteral("X"), 8, 106);
    ui.lbEtiqY1 = label(p, "lbEtiqY1", QStringLiteral("Y"), 129, 5);
    ui.lbEtiqZ = label(p, "lbEtiqZ", QStringLiteral("Z"), 396, 106);
    ui.lbEtiqY2 = label(p, "lbEtiqY2", QStringLiteral("Y"), 517, 5);

    ui.sbSupprimer = speedButton(p, "sbSupprimer", "bvSupprimer", ui.bvSupprimer,
                                 QStringLiteral("   Supprimer (0 pts)"), 251, 33, 132, 45);
    ui.sbSupprimer->setIcon(QIcon(QPixmap::fromImage(deleteGlyph())));
    ui.sbSupprimer->setIconSize(QSize(16, 16));
    ui.sbSupprimer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    ui.gbSelection =
        placed(new FramedGroup(QStringLiteral("Sélection "), p), "gbSelection", 249, 107, 136, 108);
    QWidget* g = ui.gbSelection;
    ui.lbSelX = label(g, "lbSelX", QStringLiteral("X"), 24, 21);
    ui.lbSelY = label(g, "lbSelY", QStringLiteral("Y"), 66, 21);
    ui.lbSelZ = label(g, "lbSelZ", QStringLiteral("Z"), 106, 21);
    ui.edSelX = field(g, "edSelX", QString(), 10, 39, 33, 21);
    ui.edSelY = field(g, "edSelY", QString(), 52, 39, 33, 21);
    ui.edSelZ = field(g, "edSelZ", QString(), 93, 39, 33, 21);
    ui.lbSelZf = label(g, "lbSelZf", QStringLiteral("Z (m) :"), 47, 80);
    ui.edSelZf = placed(new QLineEdit(g), "edSelZf", 82, 77, 44, 21);
    // edSelZf is read-only and painted in the button colour, so it reads as a computed result, not
    // an input.
    ui.edSelZf->setReadOnly(true);
    QPalette buttonFace = ui.edSelZf->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    ui.edSelZf->setPalette(buttonFace);
    // Starts disabled, and edSelExit ignores the selection fields while it is.
    ui.gbSelection->setEnabled(false);
}

void buildSettingsPanel(QWidget& client, MainControls& ui) {
    // The settings panel starts at y 245, right under the 245-pixel scene panel, and ends at 415,
    // where the status bar begins.
    ui.plReglages = placed(new PanelFrame(BevelKind::Raised, BevelKind::None, &client),
                           "plReglages", 0, 245, kClientWidth, 170);
    QWidget* p = ui.plReglages;

    ui.gbCouleur =
        placed(new FramedGroup(QStringLiteral("Couleurs écran "), p), "gbCouleur", 15, 7, 165, 76);
    // Exactly one of the two buttons starts checked, chosen by kBlackAndWhite.
    ui.rbNoirBlanc = radio(ui.gbCouleur, "rbNoirBlanc", QStringLiteral("Noir blanc"),
                           start::kBlackAndWhite, 10, 22, 72, 17);
    ui.rb256niv = radio(ui.gbCouleur, "rb256niv", QStringLiteral("256 niv."),
                        !start::kBlackAndWhite, 86, 23, 62, 17);
    ui.cbCouleur1 = colourList(ui.gbCouleur, "cbCouleur1", 10, 45);
    ui.cbCouleur2 = colourList(ui.gbCouleur, "cbCouleur2", 86, 45);

    ui.gbMateriel = placed(new FramedGroup(QString(), p), "gbMateriel", 15, 87, 165, 74);
    ui.lbLambda = label(ui.gbMateriel, "lbLambda", QStringLiteral("Lambda laser (nm) :"), 9, 18);
    // The wavelength is a decimal, so its start text goes through designText; the other fields of
    // this panel take theirs as stored text.
    ui.edLambda = field(ui.gbMateriel, "edLambda", designText(start::kWavelength), 111, 15, 38, 21);
    ui.lbResImp = label(ui.gbMateriel, "lbResImp", QStringLiteral("Résolution (ppp) :"), 18, 47);
    ui.edResImp = field(ui.gbMateriel, "edResImp", text(start::kResolution), 111, 44, 38, 21);

    ui.gbEchelleZ =
        placed(new FramedGroup(QStringLiteral("Echelles "), p), "gbEchelleZ", 192, 7, 138, 154);
    QWidget* e = ui.gbEchelleZ;
    ui.lbEchTZ = rightLabel(e, "lbEchTZ", QStringLiteral("Taille Z (m) :"), 29, 31, 58);
    ui.edEchTZ = field(e, "edEchTZ", designText(start::kObjectDepth), 92, 28, 32, 21);
    // The depth, the distance and the extent fields each accept at most six characters typed.
    ui.edEchTZ->setTypingLimit(6);
    ui.lbEchPZ = rightLabel(e, "lbEchPZ", QStringLiteral("Position Z (m) :"), 17, 62, 70);
    ui.edEchPZ = field(e, "edEchPZ", text(start::kObjectDistance), 92, 59, 32, 21);
    ui.edEchPZ->setTypingLimit(6);
    ui.lbTaille = rightLabel(e, "lbTaille", QStringLiteral("Taille objet (%) :"), 13, 94, 74);
    ui.edEchXY = field(e, "edEchXY", text(start::kObjectSize), 92, 90, 32, 21);
    ui.lbCoteHolo = rightLabel(e, "lbCoteHolo", QStringLiteral("Taille holo (pix) :"), 11, 126, 76);
    ui.edCoteHolo = field(e, "edCoteHolo", text(start::kHologramSide), 91, 121, 33, 21);

    using Mode = start::ExtentMode;
    // True only for the start mode, so exactly one of the three extent buttons starts checked.
    auto startMode = [](Mode mode) { return mode == start::kExtentMode; };
    const QString startEpsilon = text(start::extentValue(start::kExtentMode));
    ui.gbEpsilon = placed(new FramedGroup(QString(), p), "gbEpsilon", 341, 7, 127, 101);
    QWidget* s = ui.gbEpsilon;
    ui.rbPix =
        radio(s, "rbPix", QStringLiteral("Rayon (pix)"), startMode(Mode::Radius), 11, 20, 77, 17);
    ui.rbVar = radio(s, "rbVar", QStringLiteral("Nb lambdas"), startMode(Mode::Wavelengths), 11, 35,
                     78, 17);
    ui.rbTminL = radio(s, "rbTminL", QStringLiteral("Taille min lambda"),
                       startMode(Mode::SmallestFringe), 11, 50, 103, 17);
    ui.lbEpsilon = label(s, "lbEpsilon", QStringLiteral("Etendue :"), 28, 76);
    ui.edEpsilon = field(s, "edEpsilon", startEpsilon, 79, 73, 32, 21);
    ui.edEpsilon->setTypingLimit(6);
    // The start text also becomes the saved value, so Escape has a value to bring back.
    ui.edEpsilon->setSavedValue(startEpsilon);

    // Stands on the top edge of the extent group in place of its caption, but
    // belongs to the panel: disabling the group leaves it usable.
    ui.cbEpsilon = check(p, "cbEpsilon", QStringLiteral("Limiter émission"), start::kEmissionLimit,
                         351, 5, 94, 17);
    // The filled background hides the group's frame line where the box stands on it.
    ui.cbEpsilon->setAutoFillBackground(true);

    ui.gbOptions = placed(new FramedGroup(QString(), p), "gbOptions", 341, 111, 127, 50);
    ui.cbFondBl = check(ui.gbOptions, "cbFondBl", QStringLiteral("Fond blanc"),
                        start::kWhiteBackground, 10, 10, 77, 17);
    // White background starts disabled, whatever its start value.
    ui.cbFondBl->setEnabled(false);
    ui.cbPhiPi = check(ui.gbOptions, "cbPhiPi", QStringLiteral("Inverser couleurs"),
                       start::kInvertColours, 10, 28, 106, 17);

    ui.gbDecalImpr = placed(new FramedGroup(QStringLiteral("Décalage impression (pix) "), p),
                            "gbDecalImpr", 480, 7, 137, 58);
    QWidget* d = ui.gbDecalImpr;
    ui.lbDecalX = label(d, "lbDecalX", QStringLiteral("X"), 14, 30);
    ui.edDecalX = field(d, "edDecalX", text(start::kPrintOffset), 29, 27, 32, 21);
    ui.lbDecalY = label(d, "lbDecalY", QStringLiteral("Y"), 75, 30);
    ui.edDecalY = field(d, "edDecalY", text(start::kPrintOffset), 90, 27, 32, 21);
    // fieldEntered runs this group's own enter step when the focus comes into either offset from
    // outside the group.
    ui.edDecalX->setEnterGroup(ui.gbDecalImpr);
    ui.edDecalY->setEnterGroup(ui.gbDecalImpr);

    ui.btnMontrer = speedButton(p, "btnMontrer", "bvMontrer", ui.bvMontrer,
                                QStringLiteral("Montrer"), 482, 79, 66, 39);
    ui.btnImprimer = speedButton(p, "btnImprimer", "bvImprimer", ui.bvImprimer,
                                 QStringLiteral("Imprimer"), 550, 79, 66, 39);
    ui.btnCalculer = speedButton(p, "btnCalculer", "bvCalculer", ui.bvCalculer,
                                 QStringLiteral("Calculer"), 482, 120, 134, 39);
}

void buildStatusBar(QWidget& client, MainControls& ui) {
    using Panel = StatusBarPanels::Panel;
    const Qt::Alignment centred = Qt::AlignHCenter;
    // Eight panels: a caption and a value for each of X, Y and Z, then a wide 300-pixel panel and
    // a last 50-pixel value panel.
    std::vector<Panel> panels = {
        {QStringLiteral("X :"), 25, false, centred}, {QStringLiteral("0"), 50, true, centred},
        {QStringLiteral("Y :"), 25, false, centred}, {QStringLiteral("0"), 50, true, centred},
        {QStringLiteral("Z :"), 25, false, centred}, {QStringLiteral("0"), 50, true, centred},
        {QString(), 300, false, Qt::AlignLeft},      {QString(), 50, true, centred},
    };
    // Placed at y 415, right below the settings panel.
    ui.StatusBar = placed(new StatusBarPanels(std::move(panels), &client), "StatusBar", 0, 415,
                          kClientWidth, 19);
    // Over the seventh panel.
    ui.ProgressBar =
        placed(new QProgressBar(&client), "ProgressBar", 245, 417, kProgressBarWidth, 17);
    // The bar shows only its filled length, as a value out of 100.
    ui.ProgressBar->setRange(0, 100);
    ui.ProgressBar->setValue(0);
    ui.ProgressBar->setTextVisible(false);
    ui.ProgressBar->raise();
    // Shown at the bar's right end, the bar narrowed, while a run goes: the
    // stop is then in sight and a click away.
    auto* stop = placed(new QToolButton(&client), "btnArreter",
                        245 + kProgressBarWidth - kStopButtonWidth, 417, kStopButtonWidth, 17);
    stop->setText(QStringLiteral("Arrêter"));
    stop->setToolTip(QStringLiteral("Arrêter le calcul (Échap)"));
    stop->setFocusPolicy(Qt::NoFocus);
    // Hidden until a run starts; the menu's Escape item is the other way to stop it.
    stop->hide();
    ui.btnArreter = stop;
}

} // namespace

void buildMainControls(QWidget& client, QObject& dialogOwner, MainControls& ui) {
    // The settings panel comes first in the tab order, so first in the window.
    buildSettingsPanel(client, ui);
    buildScenePanel(client, ui);
    buildStatusBar(client, ui);

    // The dialogs belong to dialogOwner, not to the client area that holds the controls.
    ui.dlgOpen = named(new FileDialog(FileDialog::Kind::Open, &dialogOwner), "dlgOpen");
    // Each filter is a caption followed by its pattern, separated by '|'. Open accepts .hol and
    // .loh files, while Save writes only .hop.
    ui.dlgOpen->setFilter(QStringLiteral("Fichiers hologrammes (*.hol)|*.hol|"
                                         "Fichiers Liste Objets Hologramme (*.loh)|*.loh"));
    ui.dlgSave = named(new FileDialog(FileDialog::Kind::Save, &dialogOwner), "dlgSave");
    ui.dlgSave->setDefaultExt(QStringLiteral("hop"));
    ui.dlgSave->setFilter(QStringLiteral("Fichiers hologrammes (*.hop)|*.hop"));
    ui.dlgPrinterSetup = named(new PrinterSetupDialog(&dialogOwner), "dlgPrinterSetup");
}

void setMainTabOrder(MainControls& ui) {
    // Depth first, each container in its own order: the settings panel first,
    // then the scene panel's selection fields.
    const QList<QWidget*> chain = {
        ui.rbNoirBlanc, ui.rb256niv, ui.cbCouleur1, ui.cbCouleur2, // gbCouleur
        ui.edEchTZ,     ui.edEchPZ,  ui.edEchXY,    ui.edCoteHolo, // gbEchelleZ
        ui.rbPix,       ui.rbVar,    ui.rbTminL,    ui.edEpsilon,  // gbEpsilon
        ui.edDecalX,    ui.edDecalY,                               // gbDecalImpr
        ui.edResImp,    ui.edLambda,                               // gbMateriel
        ui.cbPhiPi,     ui.cbFondBl,                               // gbOptions
        ui.cbEpsilon,                                              //
        ui.edSelX,      ui.edSelY,   ui.edSelZ,     ui.edSelZf,    // gbSelection
    };
    // Links each control to the next. The 23 controls of the chain give 22 calls, and an empty or
    // single-control chain makes none.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace frangeur
