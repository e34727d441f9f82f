#pragma once
// Qt's own dialogs (file, print, page set-up, print preview, the message
// boxes' buttons) and the shortcut names in the menus speak French, whatever
// the user's locale: the interface is French. Qt's French translations come
// from the system (Debian's qt6-translations-l10n); the few texts they
// leave in English are given here.

class QCoreApplication;

namespace frangeur {

// Installs the translations on the application; false when Qt's own French
// file could not be found (the dialogs then stay as Qt writes them, with our
// own texts still in French).
bool installFrenchQtTranslations(QCoreApplication& application);

} // namespace frangeur
