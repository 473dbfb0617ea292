#pragma once
// A computer without any printer, installed for the lifetime of the object.

#include "platform/report/printer.h"

namespace reportsample {

class NoPrinters final : public platform::report::PrinterSystem {
public:
    NoPrinters() : previous_(platform::report::setPrinterSystem(this)) {}
    ~NoPrinters() override { platform::report::setPrinterSystem(previous_); }
    QList<platform::report::PrinterInfo> printers() const override { return {}; }
    QString defaultPrinter() const override { return QString(); }
    bool isReady(const QString &) const override { return false; }

private:
    platform::report::PrinterSystem *previous_;
};

}  // namespace reportsample
