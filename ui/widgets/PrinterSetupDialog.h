#pragma once
// The printer set-up dialog of the main window as a plain object: the printer
// the user chose last. The platform layer runs it; printing reads it, and a
// page being printed on a thread of its own shares it until it is done.

#include <QObject>

#include <memory>

class QPrinter;

namespace frangeur {

class PrinterSetupDialog : public QObject {
    Q_OBJECT
  public:
    explicit PrinterSetupDialog(QObject* parent);
    ~PrinterSetupDialog() override;

    // The printer chosen last; made on first use, since finding the printers
    // of the system takes a while.
    QPrinter& printer();
    std::shared_ptr<QPrinter> sharedPrinter();

  private:
    std::shared_ptr<QPrinter> printer_;
};

} // namespace frangeur
