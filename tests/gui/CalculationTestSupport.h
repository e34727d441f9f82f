#pragma once
// What the calculation and hologram window tests share: the program started,
// points put straight into the scene (their mouse editing is tested
// elsewhere), and the image the synthesis gives for the window's values.

#include "tests/gui/GuiTestSupport.h"

#include "scene/HoloObj.h"
#include "synthesis/HoloImage.h"

#include <QImage>
#include <QString>

#include <vector>

namespace frangeur {

class CalculationCommand;
class TFHolo;

class CalculationTest : public ProgrammeTest {
  protected:
    void SetUp() override { start(); }

    TFHolo& holo();
    CalculationCommand& calculation();

    // The text of the status bar's last panel.
    QString runState();

    // The points of the scene, with the point commands enabled as adding
    // points enables them.
    void setPoints(const std::vector<THoloObj>& points);

    // "Calculer" clicked, then the posted work run.
    void clickCalculer();

    // The image of these points with the values the window shows now,
    // computed by the plain reference loop.
    HoloImage expectedImage(const std::vector<THoloObj>& points);
};

// The colour 0x00BBGGRR of a shown pixel.
uint32_t colourOf(QRgb shown);

// What a widget shows, pixel by pixel, as colours 0x00BBGGRR.
HoloImage shownImage(QWidget& widget);

} // namespace frangeur
