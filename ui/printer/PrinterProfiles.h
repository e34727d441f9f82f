#pragma once
// The printer profiles the user made, and the one in use, kept in the
// settings file: each profile as what was measured on the test sheet (what
// follows from it is derived again on reading, so that a better derivation
// reaches old profiles). A profile the file holds damaged is left out.

#include "calibration/PrinterProfile.h"

#include <QString>

#include <optional>
#include <vector>

namespace frangeur {

class PrinterProfiles {
  public:
    explicit PrinterProfiles(QString settingsFile);

    const std::vector<PrinterProfile>& all() const { return profiles_; }
    const PrinterProfile* find(const std::string& name) const;
    // The profile in use, if any.
    const PrinterProfile* current() const;

    // Each change is written at once. Throws Error, in French, for a name
    // that is blank, on two lines or already taken, and for measures
    // derivePrinter refuses; nothing changes then.
    void add(const PrinterProfile& profile);
    void rename(const std::string& from, const std::string& to);
    // The refusal writes decimals with `separator`.
    void setMeasures(const std::string& name, const PrinterMeasures& measures,
                     char separator = ',');
    void remove(const std::string& name);
    // None: no profile in use.
    void setCurrent(const std::optional<std::string>& name);

    // A name not taken yet: "Nouveau profil", else "Nouveau profil 2" ...
    std::string freeName() const;

  private:
    void load();
    void save() const;
    void checkFreeName(const std::string& name) const;

    QString settingsFile_;
    std::vector<PrinterProfile> profiles_;
    std::optional<std::string> current_;
};

} // namespace frangeur
