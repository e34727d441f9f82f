/*
 * Gives the calculation tests their shortcuts into the running program: the hologram window and
 * the calculation command, scene points set directly, and a click on "Calculer" followed by
 * settling. The expected image comes from the reference engine fed the window's current fields.
 * shownImage turns a widget's grab into a HoloImage for comparison.
 */
#include "tests/gui/CalculationTestSupport.h"

#include "scene/Scene.h"
#include "synthesis/Synthesis.h"
#include "ui/CommandStates.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QToolButton>

namespace frangeur {

TFHolo& CalculationTest::holo() {
    return programme->FHolo();
}

CalculationCommand& CalculationTest::calculation() {
    return programme->calculation();
}

QString CalculationTest::runState() {
    return ui().StatusBar->panelText(kRunStatePanel);
}

// The point commands are enabled only for a non-empty list.
void CalculationTest::setPoints(const std::vector<THoloObj>& points) {
    programme->scene().Objets = points;
    programme->commandStates().setPoints(!points.empty());
}

void CalculationTest::clickCalculer() {
    click(*ui().btnCalculer);
    settle();
}

HoloImage CalculationTest::expectedImage(const std::vector<THoloObj>& points) {
    // The fields are parsed with the program's decimal separator, as the window's own text is
    // written.
    const SynthesisFields fields = synthesisFieldsFrom(ui(), F().decimalSeparator());
    ReferenceEngine engine;
    return hologramOf(fields, points, engine);
}

// Red goes to the low byte and blue to the high one: qRgb(0x12, 0x34, 0x56) gives 0x563412.
uint32_t colourOf(QRgb shown) {
    return static_cast<uint32_t>(qRed(shown)) | static_cast<uint32_t>(qGreen(shown)) << 8 |
           static_cast<uint32_t>(qBlue(shown)) << 16;
}

HoloImage shownImage(QWidget& widget) {
    const QImage grabbed = widget.grab().toImage();
    // The image is square on the grab's width; a taller grab is cut to that side, and a shorter
    // grab leaves the lower rows unset.
    HoloImage shown(grabbed.width());
    for (int y = 0; y < grabbed.height() && y < shown.side(); ++y)
        for (int x = 0; x < shown.side(); ++x)
            shown.setPixel(x, y, colourOf(grabbed.pixel(x, y)));
    return shown;
}

} // namespace frangeur
