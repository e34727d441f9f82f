#include "ui/project/FileDialog.h"

#include <QFileInfo>

namespace frangeur {

FileDialog::FileDialog(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

QString proposedName(const QString& lastName, const QString& extension) {
    const QString suffix = QFileInfo(lastName).suffix();
    if (suffix.isEmpty() || suffix.compare(extension, Qt::CaseInsensitive) == 0) return lastName;
    return lastName.left(lastName.size() - suffix.size()) + extension;
}

QStringList nameFiltersFromBarFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the last parentheses of an entry; the
        // description may show other ones (the export lists "*bmp" under a
        // description that says "*.bmp").
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString tail = u'(' + patterns + u')';
        if (parts[i].endsWith(tail))
            result << parts[i];
        else
            result << parts[i] + u' ' + tail;
    }
    return result;
}

} // namespace frangeur
