#pragma once
// A common file dialog of the main window as a plain object: what it shows
// (filter, default extension) and what the user chose (file name). The
// platform layer runs it; the commands only read and set it.

#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;

namespace frangeur {

class FileDialog : public QObject {
    Q_OBJECT
  public:
    enum class Kind { Open, Save };

    FileDialog(Kind kind, QObject* parent);

    Kind kind() const { return kind_; }

    // Filter written as "description|pattern|description|pattern".
    const QString& filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }

    // Extension (without dot) added to a name typed without one; empty for none.
    const QString& defaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& ext) { defaultExt_ = ext; }

    // The chosen file, also proposed the next time the dialog is shown.
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    // Index (from 0) of the filter entry shown first.
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }

    // A Qt file dialog set up as this one: its filter entries, each reading
    // as its description and listing the files its pattern matches; the
    // entry shown first, the default extension and the proposed name.
    void setUp(QFileDialog& box) const;
    // What the user chose in that dialog: the file and the filter entry.
    void takeChoice(const QFileDialog& box);

  private:
    Kind kind_;
    QString filter_;
    QString defaultExt_;
    QString fileName_;
    int filterIndex_ = 0;
};

// The name the shared save dialog proposes to a command that writes files
// with this extension: the name chosen last, with the extension made this
// one, so that accepting it never writes a project over a bitmap or a bitmap
// over a project. A name without an extension is left for the dialog's own.
QString proposedName(const QString& lastName, const QString& extension);

// The extension (without dot) of an entry of a "desc|pattern|..." filter:
// its first pattern without "*" and "."; empty when there is no such entry.
QString filterExtension(const QString& filter, int index);

// "desc|pattern|desc|pattern" as the name filters of a Qt file dialog, one
// per pair: the description, then the pattern in the parentheses that Qt
// reads it from ("Images bitmaps (*.bmp) (*bmp)"). A dialog that hides the
// filters' details then shows each entry as its description alone.
QStringList nameFiltersFromBarFilter(const QString& filter);

} // namespace frangeur
