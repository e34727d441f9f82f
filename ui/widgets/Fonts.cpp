/*
 * Picks the window font family once per run, as the first entry of a fixed preference list that
 * the font database reports, and builds fonts from it at a wanted pixel height. The narrow
 * families keep that height; the wider fallbacks, and the case where none is found, take one pixel
 * off.
 */
#include "ui/widgets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace frangeur {

namespace {

struct Choice {
    QString family;
    int sizeDelta; // pixels taken off the wanted height
};

// The first family of the list that the desktop has.
const Choice& chosenFamily() {
    // The lambda runs only on the first call and its result is kept from then on, so a family that
    // appears in the database later is not picked up.
    static const Choice choice = [] {
        const Choice candidates[] = {
            {QStringLiteral("Nimbus Sans Narrow"), 0},
            {QStringLiteral("Liberation Sans Narrow"), 0},
            {QStringLiteral("Arial Narrow"), 0},
            {QStringLiteral("DejaVu Sans Condensed"), 1},
            {QStringLiteral("Nimbus Sans"), 1},
            {QStringLiteral("Liberation Sans"), 1},
        };
        for (const Choice& c : candidates)
            if (QFontDatabase::hasFamily(c.family)) return c;
        // With no family found the family stays empty, so windowFont keeps Qt's default family and
        // only the SansSerif hint and the one-pixel reduction apply.
        return Choice{QString(), 1};
    }();
    return choice;
}

} // namespace

QFont windowFont(int pixelSize, bool bold) {
    const Choice& choice = chosenFamily();
    QFont font;
    if (!choice.family.isEmpty()) font.setFamily(choice.family);
    font.setStyleHint(QFont::SansSerif);
    // For example, an 11-pixel request gives 11 pixels with a narrow family and 10 with a
    // fallback.
    font.setPixelSize(pixelSize - choice.sizeDelta);
    font.setBold(bold);
    return font;
}

} // namespace frangeur
