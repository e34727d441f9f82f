#pragma once
// "Règle de contrôle": whether printing, its preview and the PDF export put
// the control ruler beside the hologram. Off until the user checks it, so
// that a print is the hologram alone; kept between sessions in the settings
// file.

#include "files/ControlRuler.h"
#include "synthesis/SynthesisFields.h"

#include <QObject>
#include <QString>

#include <optional>

class QAction;

namespace frangeur {

class ControlRulerOption : public QObject {
    Q_OBJECT
  public:
    // Checks the item as the settings file says.
    ControlRulerOption(QAction* miRegle, QString settingsFile);

    // Every change of the item is written to the settings file at once.
    void bind();

    bool on() const;

    // The ruler's values for an image made from `fields`, or none while the
    // option is off.
    std::optional<RulerValues> rulerFor(const SynthesisFields& fields) const;

  private:
    QAction* miRegle_;
    QString settingsFile_;
};

// The caption's values of a run read from the texts it read. Throws the
// conversion error of a field that does not convert.
RulerValues rulerValuesOf(const SynthesisFields& fields);

} // namespace frangeur
