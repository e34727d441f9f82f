/*
 * Holds one printer for the dialog, made on first request.
 */
#include "ui/output/PrinterSetupDialog.h"

#include <QPrinter>

namespace frangeur {

PrinterSetupDialog::PrinterSetupDialog(QObject* parent) : QObject(parent) {}

PrinterSetupDialog::~PrinterSetupDialog() = default;

QPrinter& PrinterSetupDialog::printer() {
    // Made once at high resolution; later calls return the same printer.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

} // namespace frangeur
