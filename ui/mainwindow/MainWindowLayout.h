#pragma once
// Builds the controls of the main window at their places, with their texts,
// defaults and tab order. No behaviour is attached here, and the commands'
// enabled states are CommandStates'.

class QObject;
class QWidget;

namespace frangeur {

struct MainControls;

// Client area: 632 x 434 pixels below the menu bar.
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 434;

// The progress bar's full width, and the stop button's, which stands at the
// bar's right end while a run goes.
inline constexpr int kProgressBarWidth = 265;
inline constexpr int kStopButtonWidth = 58;

// The controls of the client area, and the three dialogs (owned by dialogOwner).
void buildMainControls(QWidget& client, QObject& dialogOwner, MainControls& ui);

// The tab order, container by container.
void setMainTabOrder(MainControls& ui);

} // namespace frangeur
