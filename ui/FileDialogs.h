#pragma once
// The three common dialogs of the main window as plain objects: what they
// show (filter, default extension) and what the user chose (file name,
// printer). The platform layer runs them; the commands only read and set them.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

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

  private:
    Kind kind_;
    QString filter_;
    QString defaultExt_;
    QString fileName_;
    int filterIndex_ = 0;
};

class PrinterSetupDialog : public QObject {
    Q_OBJECT
  public:
    explicit PrinterSetupDialog(QObject* parent);
    ~PrinterSetupDialog() override;

    // The printer chosen last; made on first use, since finding the printers
    // of the system takes a while.
    QPrinter& printer();

  private:
    std::unique_ptr<QPrinter> printer_;
};

// "desc|pattern|desc|pattern" as the name filters of a Qt file dialog, one
// entry per pair; the pattern of each pair is the one that applies.
QStringList nameFiltersFromBarFilter(const QString& filter);

} // namespace frangeur
