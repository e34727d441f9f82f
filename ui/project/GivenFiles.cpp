/*
 * Opens the file named at start. Only the first name is acted on: it is made absolute, judged by
 * FileDrop::kindOfName, then opened or imported inside errors.run. A name of no known kind is
 * reported instead. Every further name is quoted and listed in one message.
 */
#include "ui/project/GivenFiles.h"

#include "models/ModelFile.h"
#include "ui/platform/ErrorReporter.h"

#include <QFileInfo>

namespace frangeur {

namespace {

QString quoted(const QString& name) {
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

// A name that tells no kind the program opens.
QString unknownKindMessage(const QString& name) {
    return quoted(name) +
           QStringLiteral(" n'est ni un projet (.hol), ni une liste de points (.loh), ni un "
                          "modèle ou un nuage de points (") +
           QString::fromLatin1(kModelExtensions) + QStringLiteral(") : il n'est pas ouvert");
}

} // namespace

void openGivenFiles(const QStringList& names, ErrorReporter& errors,
                    const FileDrop::Bindings& open) {
    // An empty list opens nothing and reports nothing.
    if (names.isEmpty()) return;
    // Absolute, so that the recent files and "Enregistrer" name the file
    // wherever the program was started from.
    const QString name = QFileInfo(names.front()).absoluteFilePath();
    const FileDrop::Kind kind = FileDrop::kindOfName(name);
    if (kind == FileDrop::Kind::None)
        errors.report(unknownKindMessage(name));
    else
        errors.run([&] {
            if (kind == FileDrop::Kind::Project)
                open.openFile(name);
            else
                open.importFile(name);
        });
    // With three names, for example, the second and third are joined with ", " and given the
    // plural "ne sont pas ouverts"; a single extra name takes "n'est pas ouvert".
    if (names.size() == 1) return;
    QStringList others;
    for (qsizetype i = 1; i < names.size(); ++i)
        others << quoted(names[i]);
    errors.report(QStringLiteral("Un seul fichier s'ouvre à la fois : ") +
                  others.join(QStringLiteral(", ")) +
                  (others.size() == 1 ? QStringLiteral(" n'est pas ouvert")
                                      : QStringLiteral(" ne sont pas ouverts")));
}

} // namespace frangeur
