#pragma once
// Builds the main window's menu bar: its four menus and their items, with
// their captions and shortcuts. Which items are enabled is CommandStates'.

class QMenuBar;

namespace frangeur {

struct MainControls;

void buildMainMenu(QMenuBar& menuBar, MainControls& ui);

} // namespace frangeur
