/*
 * Keeps printer profiles in an INI settings file: an array under one group, plus the name of the
 * profile in use under a separate key. load() runs once, from the constructor. Each mutator
 * validates first and only then rewrites the whole array through save(), so a refused change
 * writes nothing. The profile in use is held by name, and current() looks it up each time.
 */
#include "ui/printer/PrinterProfiles.h"

#include "numbers/Errors.h"

#include <QSettings>

#include <algorithm>

namespace frangeur {

namespace {

const QString kGroup = QStringLiteral("ProfilsImprimante");
const QString kCurrent = QStringLiteral("ProfilImprimante");

} // namespace

PrinterProfiles::PrinterProfiles(QString settingsFile) : settingsFile_(std::move(settingsFile)) {
    load();
}

void PrinterProfiles::load() {
    QSettings settings(settingsFile_, QSettings::IniFormat);
    const int count = settings.beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        PrinterProfile p;
        p.name = settings.value(QStringLiteral("Nom")).toString().toStdString();
        PrinterMeasures& m = p.measures;
        // Six flags, one per measure: a missing or non-numeric key in any of them drops the whole
        // entry.
        bool ok[6] = {};
        m.nominalResolution = settings.value(QStringLiteral("Resolution")).toInt(&ok[0]);
        m.rulerAcrossMm = settings.value(QStringLiteral("RegleHorizontale")).toDouble(&ok[1]);
        m.rulerAlongMm = settings.value(QStringLiteral("RegleVerticale")).toDouble(&ok[2]);
        m.finestAcross = settings.value(QStringLiteral("PeriodeHorizontale")).toInt(&ok[3]);
        m.finestAlong = settings.value(QStringLiteral("PeriodeVerticale")).toInt(&ok[4]);
        m.dotDiameterUm = settings.value(QStringLiteral("PointEncre")).toDouble(&ok[5]);
        if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) continue;
        try {
            // Checked against the entries kept so far, so of two entries with one name the first
            // is kept and the second is dropped.
            checkFreeName(p.name);
            derivePrinter(m);
        } catch (const Error&) {
            continue;
        }
        profiles_.push_back(std::move(p));
    }
    settings.endArray();
    const std::string current = settings.value(kCurrent).toString().toStdString();
    // A saved name whose entry was dropped, or that no longer exists, leaves no profile in use.
    if (find(current)) current_ = current;
}

void PrinterProfiles::save() const {
    QSettings settings(settingsFile_, QSettings::IniFormat);
    // Removing the group first leaves no entries behind from an older, longer array: three
    // profiles written over five would otherwise leave the fourth and fifth.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, static_cast<int>(profiles_.size()));
    for (size_t i = 0; i < profiles_.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        const PrinterProfile& p = profiles_[i];
        settings.setValue(QStringLiteral("Nom"), QString::fromStdString(p.name));
        settings.setValue(QStringLiteral("Resolution"), p.measures.nominalResolution);
        settings.setValue(QStringLiteral("RegleHorizontale"), p.measures.rulerAcrossMm);
        settings.setValue(QStringLiteral("RegleVerticale"), p.measures.rulerAlongMm);
        settings.setValue(QStringLiteral("PeriodeHorizontale"), p.measures.finestAcross);
        settings.setValue(QStringLiteral("PeriodeVerticale"), p.measures.finestAlong);
        settings.setValue(QStringLiteral("PointEncre"), p.measures.dotDiameterUm);
    }
    settings.endArray();
    if (current_)
        settings.setValue(kCurrent, QString::fromStdString(*current_));
    else
        settings.remove(kCurrent);
    // Writes to the file now instead of waiting for QSettings to do so later.
    settings.sync();
}

const PrinterProfile* PrinterProfiles::find(const std::string& name) const {
    const auto at = std::find_if(profiles_.begin(), profiles_.end(),
                                 [&](const PrinterProfile& p) { return p.name == name; });
    return at == profiles_.end() ? nullptr : &*at;
}

const PrinterProfile* PrinterProfiles::current() const {
    return current_ ? find(*current_) : nullptr;
}

void PrinterProfiles::checkFreeName(const std::string& name) const {
    checkProfileName(name);
    // A malformed name is refused before a taken one is.
    if (find(name)) throw Error("Un profil s'appelle déjà « " + name + " »");
}

void PrinterProfiles::add(const PrinterProfile& profile) {
    // Both checks come before push_back, so a throw leaves the list and the file as they were.
    checkFreeName(profile.name);
    derivePrinter(profile.measures);
    profiles_.push_back(profile);
    save();
}

void PrinterProfiles::rename(const std::string& from, const std::string& to) {
    // Without this early return, checkFreeName would refuse a name because it is already taken by
    // the profile itself.
    if (from == to) return;
    checkFreeName(to);
    for (PrinterProfile& p : profiles_)
        if (p.name == from) p.name = to;
    if (current_ == from) current_ = to;
    save();
}

void PrinterProfiles::setMeasures(const std::string& name, const PrinterMeasures& measures,
                                  char separator) {
    // The measures are checked before anything changes. An unknown name changes nothing but still
    // rewrites the file.
    derivePrinter(measures, separator);
    for (PrinterProfile& p : profiles_)
        if (p.name == name) p.measures = measures;
    save();
}

void PrinterProfiles::remove(const std::string& name) {
    std::erase_if(profiles_, [&](const PrinterProfile& p) { return p.name == name; });
    // Removing the profile in use leaves no profile in use.
    if (current_ == name) current_.reset();
    save();
}

void PrinterProfiles::setCurrent(const std::optional<std::string>& name) {
    // An unknown name leaves no profile in use instead of pointing at nothing.
    current_ = name && find(*name) ? name : std::nullopt;
    save();
}

std::string PrinterProfiles::freeName() const {
    std::string name = "Nouveau profil";
    // Numbering starts at 2: if "Nouveau profil" and "Nouveau profil 2" are both taken, the answer
    // is "Nouveau profil 3".
    for (int i = 2; find(name); ++i)
        name = "Nouveau profil " + std::to_string(i);
    return name;
}

} // namespace frangeur
