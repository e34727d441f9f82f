/*
 * Installs Qt's French catalogue from Qt's translations directory, then installs a small
 * translator above it for the print dialog texts that the catalogue leaves in English. Both
 * translators are children of the application, which owns and outlives them.
 */
#include "ui/platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace frangeur {

namespace {

// Texts of Qt's print dialog that its French file leaves in English.
class MissingTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    // It loads no file, yet it answers the texts below, so it must not report itself as empty.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        // Only the print dialog's output settings context is answered. A null string lets the next
        // translator, or the source text, answer instead.
        if (!context || !source || std::strcmp(context, "QPrintSettingsOutput") != 0)
            return QString();
        static const struct {
            const char* source;
            const char* french;
        } texts[] = {
            {"Double Sided Printing", "Recto verso"},
            {"Off", "Non"},
            {"Long side binding", "Reliure sur le grand côté"},
            {"Short side binding", "Reliure sur le petit côté"},
        };
        for (const auto& t : texts)
            if (std::strcmp(source, t.source) == 0) return QString::fromUtf8(t.french);
        return QString();
    }
};

} // namespace

bool installFrenchQtTranslations(QCoreApplication& application) {
    // The application is the parent. A catalogue that cannot be found is deleted at once rather
    // than kept unused until the end of the program.
    auto* qt = new QTranslator(&application);
    const bool found =
        qt->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        application.installTranslator(qt);
    else
        delete qt;
    // Asked first (the last installed is); it answers only the texts above.
    application.installTranslator(new MissingTexts(&application));
    return found;
}

} // namespace frangeur
