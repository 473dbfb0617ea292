#pragma once
// Printers as a test sets them up (names, the default, printers that are down, paper forms of a
// driver, drivers that refuse landscape, round or limit the width); installed for the lifetime of
// the object. No job reaches a device: print jobs become PDF files, as on a computer without
// printers.

#include "platform/report/printer.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace testsupport {

class FakePrinters final : public platform::report::PrinterSystem {
public:
    using PageSettings = platform::report::PageSettings;
    using PaperForm = platform::report::PaperForm;
    using PrinterInfo = platform::report::PrinterInfo;

    explicit FakePrinters(const QStringList &names, const QString &defaultName = QString())
        : names_(names), default_(defaultName)
    {
        previous_ = platform::report::setPrinterSystem(this);
    }
    ~FakePrinters() override { platform::report::setPrinterSystem(previous_); }

    QList<PrinterInfo> printers() const override
    {
        QList<PrinterInfo> out;
        for (const QString &n : names_)
            out.append(PrinterInfo{n, QStringLiteral("driver"), QStringLiteral("port")});
        return out;
    }
    QString defaultPrinter() const override { return default_; }
    bool isReady(const QString &name) const override { return names_.contains(name) && !down_.contains(name); }
    QList<PaperForm> paperForms(const QString &name) const override
    {
        return forms_.contains(name) ? forms_.value(name) : PrinterSystem::paperForms(name);
    }
    PageSettings setOrientation(const QString &name, PageSettings page, int o) const override
    {
        return portraitOnly_ && o == 2 ? page : PrinterSystem::setOrientation(name, page, o);
    }
    PageSettings setWidth(const QString &name, PageSettings page, int twips) const override
    {
        if (widthStep_ > 0)
            twips = twips / widthStep_ * widthStep_;
        if (maxWidth_ > 0)
            twips = std::min(twips, maxWidth_);
        return PrinterSystem::setWidth(name, page, twips);
    }

    QStringList names_;
    QString default_;
    QSet<QString> down_;
    QHash<QString, QList<PaperForm>> forms_;
    bool portraitOnly_ = false;
    int widthStep_ = 0;
    int maxWidth_ = 0;

private:
    PrinterSystem *previous_ = nullptr;
};

}  // namespace testsupport
