/*
 * Keeps the chosen printer in a shared pointer made on first access, so a page printed on another
 * thread can hold it after this object is gone.
 */
#include "ui/widgets/PrinterSetupDialog.h"

#include <QPrinter>

namespace frangeur {

PrinterSetupDialog::PrinterSetupDialog(QObject* parent) : QObject(parent) {}

PrinterSetupDialog::~PrinterSetupDialog() = default;

QPrinter& PrinterSetupDialog::printer() {
    // Goes through sharedPrinter so both accessors return the same printer.
    return *sharedPrinter();
}

std::shared_ptr<QPrinter> PrinterSetupDialog::sharedPrinter() {
    // A high-resolution printer is made.
    if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return printer_;
}

} // namespace frangeur
