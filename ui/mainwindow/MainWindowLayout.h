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

// The controls of the client area, and the three dialogs (owned by dialogOwner).
void buildMainControls(QWidget& client, QObject& dialogOwner, MainControls& ui);

// The tab order, container by container.
void setMainTabOrder(MainControls& ui);

} // namespace frangeur
