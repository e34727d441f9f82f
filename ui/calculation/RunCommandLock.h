#pragma once
// The menu commands that would start a synthesis run or replace the hologram
// image ("&Calculer", "&Imprimer", "&Nouveau", "&Ouvrir ...", "Enregistrer
// &hologramme ..."), held disabled while a run is in progress: the run
// handles the window's events once per row, and the menu stays usable.
//
// The items are held through an action group, so the rest of the program
// keeps enabling and disabling them as usual meanwhile (a point added during
// the run enables "&Calculer"): at the end of the run each item takes the
// state it was last given, the one it had before the run if nobody changed it.

#include <memory>

class QActionGroup;

namespace frangeur {

struct MainControls;

class RunCommandLock {
  public:
    explicit RunCommandLock(MainControls& ui);
    ~RunCommandLock();

    void setLocked(bool locked);
    bool locked() const;

  private:
    std::unique_ptr<QActionGroup> group_;
};

} // namespace frangeur
