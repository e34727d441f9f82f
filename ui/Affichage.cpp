#include "Affichage.h"

namespace frangeur {

TFHolo::TFHolo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FHolo"));
    setWindowTitle(QStringLiteral("Hologramme"));
    // Dialog border: fixed size, a close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(354, 141);
    setFixedSize(200, 200);
}

} // namespace frangeur
