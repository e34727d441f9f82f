/*
 * Keeps the "Règle de contrôle" item's state in an INI file under RegleDeControle, defaulting to
 * false. bind writes every toggle back, and rulerFor gives the ruler values only while the item is
 * checked.
 */
#include "ui/output/ControlRulerOption.h"

#include "synthesis/RunParameters.h"

#include <QAction>
#include <QSettings>

namespace frangeur {

namespace {

const QString kKey = QStringLiteral("RegleDeControle");

} // namespace

ControlRulerOption::ControlRulerOption(QAction* miRegle, QString settingsFile)
    : miRegle_(miRegle), settingsFile_(std::move(settingsFile)) {
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    miRegle_->setChecked(settings.value(kKey, false).toBool());
}

void ControlRulerOption::bind() {
    // The constructor checks the item before this connection exists, so loading the setting never
    // writes it back.
    connect(miRegle_, &QAction::toggled, this, [this](bool checked) {
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(kKey, checked);
        settings.sync();
    });
}

bool ControlRulerOption::on() const {
    return miRegle_->isChecked();
}

std::optional<RulerValues> ControlRulerOption::rulerFor(const SynthesisFields& fields) const {
    if (!on()) return std::nullopt;
    return rulerValuesOf(fields);
}

RulerValues rulerValuesOf(const SynthesisFields& fields) {
    const RunParameters params = lireParametres(fields);
    // Written as the fields write their numbers.
    return RulerValues{params.lambda * 1e9, params.P, fields.separator};
}

} // namespace frangeur
