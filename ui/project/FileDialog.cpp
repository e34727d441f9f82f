#include "ui/project/FileDialog.h"

#include <QFileDialog>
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
    if (!fileName_.isEmpty()) box.selectFile(fileName_);
}

void FileDialog::takeChoice(const QFileDialog& box) {
    if (!box.selectedFiles().isEmpty()) fileName_ = box.selectedFiles().constFirst();
    // The dialog names the entry chosen by the filter, or by the text it
    // shows when it hides the details.
    const QStringList parts = filter_.split(u'|');
    const QStringList filters = nameFiltersFromBarFilter(filter_);
    const QString chosen = box.selectedNameFilter();
    filterIndex_ = static_cast<int>(filters.indexOf(chosen));
    for (qsizetype i = 0; filterIndex_ < 0 && i < filters.size(); ++i)
        if (parts[2 * i].simplified() == chosen.simplified()) filterIndex_ = static_cast<int>(i);
}

} // namespace frangeur
