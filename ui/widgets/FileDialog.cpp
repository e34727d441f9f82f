#include "ui/widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace frangeur {

namespace {

// The entry of the filter a Qt dialog names: by the name filter, or by the
// text it shows when it hides the details; -1 for none.
int entryOf(const QString& filter, const QString& chosen) {
    const QStringList parts = filter.split(u'|');
    const QStringList filters = nameFiltersFromBarFilter(filter);
    const qsizetype index = filters.indexOf(chosen);
    if (index >= 0) return static_cast<int>(index);
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (parts[2 * i].simplified() == chosen.simplified()) return static_cast<int>(i);
    return -1;
}

} // namespace

FileDialog::FileDialog(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

QString proposedName(const QString& lastName, const QString& extension) {
    const QString suffix = QFileInfo(lastName).suffix();
    if (suffix.isEmpty() || suffix.compare(extension, Qt::CaseInsensitive) == 0) return lastName;
    return lastName.left(lastName.size() - suffix.size()) + extension;
}

QString filterExtension(const QString& filter, int index) {
    const QStringList parts = filter.split(u'|');
    if (index < 0 || 2 * index + 1 >= parts.size()) return QString();
    QString pattern = parts[2 * index + 1].section(u';', 0, 0);
    while (pattern.startsWith(u'*') || pattern.startsWith(u'.'))
        pattern.remove(0, 1);
    return pattern;
}

QStringList nameFiltersFromBarFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The pattern is always given, even when the description seems to
        // show it: the one that applies may differ ("*.bmp" shown, "*bmp"
        // matched).
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        result << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return result;
}

void FileDialog::setUp(QFileDialog& box) const {
    // The entries read as the program's descriptions, not as Qt's
    // "description (patterns)".
    box.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = nameFiltersFromBarFilter(filter_);
    box.setNameFilters(filters);
    if (filterIndex_ >= 0 && filterIndex_ < filters.size())
        box.selectNameFilter(filters[filterIndex_]);
    box.setDefaultSuffix(defaultExt_);
    // With a default extension, a name typed without one takes the extension
    // of the entry chosen, when the entry has one.
    if (!defaultExt_.isEmpty())
        QObject::connect(&box, &QFileDialog::filterSelected, &box,
                         [&box, filter = filter_](const QString& chosen) {
                             const QString ext = filterExtension(filter, entryOf(filter, chosen));
                             if (!ext.isEmpty()) box.setDefaultSuffix(ext);
                         });
    if (!fileName_.isEmpty()) box.selectFile(fileName_);
}

void FileDialog::takeChoice(const QFileDialog& box) {
    if (!box.selectedFiles().isEmpty()) fileName_ = box.selectedFiles().constFirst();
    filterIndex_ = entryOf(filter_, box.selectedNameFilter());
}

} // namespace frangeur
