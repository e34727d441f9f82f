/*
 * Lists the printer profiles held by PrinterProfiles and edits the selected one's name and
 * measures in place. build() creates and connects the widgets. refresh() refills the list.
 * showSelected() then fills every field from the profile whose name matches the selected row's
 * text. Leaving a field, or picking a period, calls nameLeft() or measureLeft(). These read the
 * fields, store the result in the profiles at once, show it again and emit profilesChanged. If
 * parsing or storing fails, they restore the stored values and report through ErrorReporter.
 */
#include "ui/printer/ProfilesDialog.h"

#include "calibration/TestSheet.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/platform/Platform.h"
#include "ui/printer/PrinterProfiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace frangeur {

namespace {

// Sets the Qt object name and returns the same pointer, so that a widget can be created, named and
// stored in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Formats with the dialog's decimal separator, the same one measuresInFields hands to StrToFloat,
// so a value shown in a field reads back unchanged.
QString number(double value, char separator, const char* pattern = "##0.##") {
    return QString::fromStdString(FormatFloat(pattern, value, separator));
}

// Each item carries its period as item data. showSelected selects it with findData and
// measuresInFields reads currentData, so the "N px" text is never parsed. A stored period absent
// from kTestPeriods makes findData return -1, which leaves the box with no current item;
// currentData().toInt() then gives 0.
QComboBox* periodBox(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    for (int period : kTestPeriods)
        box->addItem(QStringLiteral("%1 px").arg(period), period);
    return box;
}

} // namespace

// Calls derivePrinter once and fills the template. QString::arg replaces the lowest-numbered
// marker still present, so the arg calls must keep the %1 to %6 order. The dot line says
// "(mesuré)" only when the user entered a dot above 0.
QString derivationText(const PrinterMeasures& measures, char separator) {
    const PrinterDerivation d = derivePrinter(measures, separator);
    QString text = QStringLiteral("Résolution réelle : %1 ppp en largeur, %2 ppp en hauteur.\n"
                                  "L'hologramme se calcule à %3 ppp, la moyenne des deux axes, et "
                                  "s'imprime à %4 ppp demandés à l'imprimante.\n"
                                  "Point d'encre : %5 µm%6.")
                       .arg(number(d.resolutionAcross, separator, "##0.#"),
                            number(d.resolutionAlong, separator, "##0.#"))
                       .arg(d.resolutionField)
                       .arg(measures.nominalResolution)
                       .arg(number(d.dotDiameterUm, separator, "##0"),
                            measures.dotDiameterUm > 0 ? QStringLiteral(" (mesuré)")
                                                       : QStringLiteral(" (d'après les lignes)"));
    // The warning, when derivePrinter gives one, follows the figures after a blank line.
    if (d.warning) text += QStringLiteral("\n\n") + QString::fromStdString(*d.warning);
    return text;
}

ProfilesDialog::ProfilesDialog(PrinterProfiles& profiles, ErrorReporter& errors, Platform& platform,
                               char decimalSeparator, std::function<int()> newResolution,
                               QWidget* parent)
    : QDialog(parent), profiles_(profiles), errors_(errors), platform_(platform),
      separator_(decimalSeparator), newResolution_(std::move(newResolution)) {
    setObjectName(QStringLiteral("dlgProfils"));
    setWindowTitle(QStringLiteral("Profils d'imprimante"));
    // build() must come first, because refresh() and showSelected() use the widgets it creates;
    // adjustSize() runs last so the window fits the filled fields.
    build();
    refresh();
    adjustSize();
}

// Lays out the list and its two buttons on the left, the form and the result label on the right
// (which takes the extra width), and the action buttons at the bottom right. Then it connects the
// widgets.
void ProfilesDialog::build() {
    lbProfils_ = named(new QListWidget(this), "lbProfils");
    lbProfils_->setMinimumWidth(180);
    btnNouveau_ = named(new QPushButton(QStringLiteral("&Nouveau"), this), "btnNouveau");
    btnSupprimer_ = named(new QPushButton(QStringLiteral("&Supprimer"), this), "btnSupprimer");
    btnUtiliser_ =
        named(new QPushButton(QStringLiteral("&Utiliser ce profil"), this), "btnUtiliser");
    auto* close = named(new QPushButton(QStringLiteral("Fermer"), this), "btnFermer");
    // Return in a field keeps its text, it does not close the window.
    for (QPushButton* b : {btnNouveau_, btnSupprimer_, btnUtiliser_, close})
        b->setAutoDefault(false);

    auto* fields = new QFormLayout;
    // Every measure field gets a fixed 90 px width; the name field is built apart so it keeps the
    // form's full width.
    const auto field = [&](const char* label, const char* name) {
        auto* edit = named(new QLineEdit(this), name);
        edit->setFixedWidth(90);
        fields->addRow(QString::fromUtf8(label), edit);
        return edit;
    };
    edNom_ = named(new QLineEdit(this), "edNom");
    fields->addRow(QStringLiteral("N&om :"), edNom_);
    edMireRes_ = field("Résolution de la &mire (ppp) :", "edMireRes");
    edRegleH_ = field("Règle &horizontale imprimée (mm) :", "edRegleH");
    edRegleV_ = field("Règle &verticale imprimée (mm) :", "edRegleV");
    cbPeriodeH_ = periodBox(this, "cbPeriodeH");
    fields->addRow(QStringLiteral("&Lignes verticales séparées dès :"), cbPeriodeH_);
    cbPeriodeV_ = periodBox(this, "cbPeriodeV");
    fields->addRow(QStringLiteral("Li&gnes horizontales séparées dès :"), cbPeriodeV_);
    edPoint_ = field("&Point d'encre mesuré (µm) :", "edPoint");
    // The later setFixedWidth overrides the 90 px from field(). An empty dot field shows the
    // placeholder, and measuresInFields reads it as 0.
    edPoint_->setFixedWidth(150);
    edPoint_->setPlaceholderText(QStringLiteral("d'après les lignes"));
    lbResultat_ = named(new QLabel(this), "lbResultat");
    lbResultat_->setWordWrap(true);
    lbResultat_->setMinimumWidth(360);
    // Room for the results and the warning, so that the fields keep their
    // height whatever the text.
    lbResultat_->setMinimumHeight(lbResultat_->fontMetrics().lineSpacing() * 11);
    lbResultat_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Lets the results and the warning be selected and copied without making the label editable.
    lbResultat_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QVBoxLayout;
    left->addWidget(lbProfils_);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnNouveau_);
    listButtons->addWidget(btnSupprimer_);
    left->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(lbResultat_);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUtiliser_);
    buttons->addWidget(close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    // Button handlers run through errors_.guard. The list and field handlers are connected without
    // it; measureLeft and nameLeft catch Error themselves and report with reportLater.
    const auto guard = [this](auto f) { return errors_.guard(std::move(f)); };
    connect(lbProfils_, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(btnNouveau_, &QPushButton::clicked, this, guard([this] { btnNouveauClick(); }));
    connect(btnSupprimer_, &QPushButton::clicked, this, guard([this] { btnSupprimerClick(); }));
    connect(btnUtiliser_, &QPushButton::clicked, this, guard([this] { btnUtiliserClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // editingFinished comes on Return or on focus loss. Since no button is auto-default, Return
    // only commits the field.
    connect(edNom_, &QLineEdit::editingFinished, this, [this] { nameLeft(); });
    for (QLineEdit* edit : {edMireRes_, edRegleH_, edRegleV_, edPoint_})
        connect(edit, &QLineEdit::editingFinished, this, [this] { measureLeft(); });
    // activated is emitted only when the user picks an item, so the setCurrentIndex calls in
    // showSelected do not trigger measureLeft and write back.
    for (QComboBox* box : {cbPeriodeH_, cbPeriodeV_})
        connect(box, &QComboBox::activated, this, [this] { measureLeft(); });
}

// The list is rebuilt under a QSignalBlocker, so clear, addItem and setCurrentRow emit no
// currentRowChanged. showSelected runs once at the end instead. If no name equals `select`, row
// stays 0 and the first profile is selected. With duplicate names, the last match wins. An empty
// list leaves no current row, and the fields are disabled.
void ProfilesDialog::refresh(const std::string& select) {
    {
        const QSignalBlocker blocker(lbProfils_);
        lbProfils_->clear();
        int row = 0;
        for (size_t i = 0; i < profiles_.all().size(); ++i) {
            const std::string& name = profiles_.all()[i].name;
            lbProfils_->addItem(QString::fromStdString(name));
            if (name == select) row = static_cast<int>(i);
        }
        if (lbProfils_->count() > 0) lbProfils_->setCurrentRow(row);
    }
    showSelected();
}

// Profiles are looked up by this text, so a list item's text must equal its profile's name
// exactly.
std::string ProfilesDialog::selected() const {
    const QListWidgetItem* item = lbProfils_->currentItem();
    return item ? item->text().toStdString() : std::string();
}

// Every editor, plus Supprimer and Utiliser, is enabled only when the selected name is found. With
// no match, the fields are cleared and the label shows how to start.
void ProfilesDialog::showSelected() {
    const PrinterProfile* p = profiles_.find(selected());
    for (QWidget* w :
         std::initializer_list<QWidget*>{edNom_, edMireRes_, edRegleH_, edRegleV_, cbPeriodeH_,
                                         cbPeriodeV_, edPoint_, btnSupprimer_, btnUtiliser_})
        w->setEnabled(p != nullptr);
    if (!p) {
        for (QLineEdit* edit : {edNom_, edMireRes_, edRegleH_, edRegleV_, edPoint_})
            edit->clear();
        lbResultat_->setText(
            QStringLiteral("Imprimez la mire d'étalonnage (Fichier), mesurez-la, puis créez "
                           "un profil avec « Nouveau »."));
        return;
    }
    const PrinterMeasures& m = p->measures;
    edNom_->setText(QString::fromStdString(p->name));
    edMireRes_->setText(QString::number(m.nominalResolution));
    edRegleH_->setText(number(m.rulerAcrossMm, separator_));
    edRegleV_->setText(number(m.rulerAlongMm, separator_));
    cbPeriodeH_->setCurrentIndex(cbPeriodeH_->findData(m.finestAcross));
    cbPeriodeV_->setCurrentIndex(cbPeriodeV_->findData(m.finestAlong));
    // A dot of 0 or less is shown as an empty field. measuresInFields reads the empty field back
    // as 0, keeping the round trip.
    edPoint_->setText(m.dotDiameterUm > 0 ? number(m.dotDiameterUm, separator_) : QString());
    lbResultat_->setText(derivationText(m, separator_));
}

// Parses every field, trimmed, and throws Error naming the first field that fails along with its
// text. The resolution must be an integer for StrToInt; the rulers and the dot go through
// StrToFloat with the dialog's separator.
PrinterMeasures ProfilesDialog::measuresInFields() const {
    const auto real = [this](const QLineEdit& edit, const char* what) {
        const std::string text = edit.text().trimmed().toStdString();
        try {
            return static_cast<double>(StrToFloat(text, separator_));
        } catch (const Error&) {
            throw Error(std::string(what) + " doit être un nombre (« " + text + " »)");
        }
    };
    PrinterMeasures m;
    const std::string resolution = edMireRes_->text().trimmed().toStdString();
    try {
        m.nominalResolution = StrToInt(resolution);
    } catch (const Error&) {
        throw Error("La résolution de la mire doit être un nombre entier de points par pouce (« " +
                    resolution + " »)");
    }
    m.rulerAcrossMm = real(*edRegleH_, "La règle horizontale");
    m.rulerAlongMm = real(*edRegleV_, "La règle verticale");
    m.finestAcross = cbPeriodeH_->currentData().toInt();
    m.finestAlong = cbPeriodeV_->currentData().toInt();
    // An empty dot field gives 0, the value showSelected shows as empty; any other text must
    // parse.
    m.dotDiameterUm =
        edPoint_->text().trimmed().isEmpty() ? 0 : real(*edPoint_, "Le point d'encre");
    return m;
}

// Reads all the fields, not only the one just left. A missing profile does nothing.
void ProfilesDialog::measureLeft() {
    const std::string name = selected();
    const PrinterProfile* p = profiles_.find(name);
    if (!p) return;
    try {
        const PrinterMeasures m = measuresInFields();
        // Unchanged measures return here, so focus passing through the fields without an edit
        // stores nothing and emits nothing.
        if (m == p->measures) return;
        // setMeasures sits inside the try. If it throws, the catch restores the stored values as
        // well.
        profiles_.setMeasures(name, m, separator_);
    } catch (const Error& e) {
        // The profile keeps what it held; the fields show it again.
        showSelected();
        errors_.reportLater(QString::fromUtf8(e.what()));
        return;
    }
    // Shown again so the result label follows the new measures.
    showSelected();
    emit profilesChanged();
}

// The new name is trimmed. An unchanged name returns without calling rename. If rename throws, the
// field gets the old name back. On success, refresh(to) rebuilds the list so the renamed row is
// shown and stays selected.
void ProfilesDialog::nameLeft() {
    const std::string from = selected();
    if (!profiles_.find(from)) return;
    const std::string to = edNom_->text().trimmed().toStdString();
    if (to == from) return;
    try {
        profiles_.rename(from, to);
    } catch (const Error& e) {
        edNom_->setText(QString::fromStdString(from));
        errors_.reportLater(QString::fromUtf8(e.what()));
        return;
    }
    refresh(to);
    emit profilesChanged();
}

// The name comes from freeName() and the resolution from the callback given at construction. The
// other measures are left as PrinterMeasures default-constructs them. Focus moves to the name with
// all its text selected, so typing replaces it.
void ProfilesDialog::btnNouveauClick() {
    PrinterProfile p;
    p.name = profiles_.freeName();
    p.measures.nominalResolution = newResolution_();
    profiles_.add(p);
    refresh(p.name);
    emit profilesChanged();
    edNom_->setFocus();
    edNom_->selectAll();
}

void ProfilesDialog::btnSupprimerClick() {
    const std::string name = selected();
    if (!profiles_.find(name)) return;
    // Only answer 0, the first choice "Supprimer", deletes. Any other answer leaves the profile.
    // refresh() with no name then selects the first remaining profile.
    const int answer = platform_.askChoice(
        this, QStringLiteral("Profils d'imprimante"),
        QStringLiteral("Supprimer le profil « %1 » ?").arg(QString::fromStdString(name)),
        {QStringLiteral("Supprimer"), QStringLiteral("Annuler")});
    if (answer != 0) return;
    profiles_.remove(name);
    refresh();
    emit profilesChanged();
}

void ProfilesDialog::btnUtiliserClick() {
    const std::string name = selected();
    // chosen is emitted only while the selected name still exists; the dialog stays open.
    if (profiles_.find(name)) emit chosen(name);
}

} // namespace frangeur
