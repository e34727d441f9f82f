#pragma once
// The main window's side of the hologram window: applying the hologram side
// (the second half of edCoteHoloExit, once the field's text has converted)
// and the "Montrer" command.
//
// A side outside 1..16384 is refused by the field's error path (the focus
// back in edCoteHolo, the message shown), and so is a change of side while a
// synthesis run writes the image; in both cases CoteHolo, the window and its
// image stay as they were.

#include <QObject>

#include <cstdint>

namespace frangeur {

class TF;
class TFHolo;

class HologramWindowCommands {
  public:
    HologramWindowCommands(TF& F, TFHolo& FHolo);
    ~HologramWindowCommands();

    // Takes the side hook of the field rules and the clicks of "Montrer" and
    // "&Montrer holo".
    void bind();

    // While a run is in progress the side cannot change.
    void setRunInProgress(bool running) { runInProgress_ = running; }

    // The side a run has just read into CoteHolo (kept when a later side is
    // refused).
    void sideRead(int32_t side) { keptSide_ = side; }

    // Steps after the conversion: the window keeps its image when its client
    // width is already the side; otherwise "Montrer" is disabled and the
    // window gets a new white image of that side. Throws on refusal, after
    // the error path.
    void applySide(int32_t side);

    // Shows or hides the window while "Montrer" is enabled ("&Montrer holo"
    // does nothing while it is not).
    void btnMontrerClick();

  private:
    // Receiver of the connections, which end with this object.
    QObject context_;
    TF& F_;
    TFHolo& FHolo_;
    bool runInProgress_ = false;
    int32_t keptSide_ = 0;
};

} // namespace frangeur
