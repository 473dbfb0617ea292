#pragma once
// The frame that the lists of the main menu share: on every page the report's title, an optional
// line of text under it (a period), the column headings and a rule; at the foot the print date and
// "Σελίδα N από M". Used by the report definitions of this folder only.

#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace varto {

struct ReportColumn {
    QString name;  // the heading object's name
    QString caption;
    int left = 0;
    int width = 0;
    bool right = false;  // amounts: aligned right
};

// A field of the record as trimmed text; "" for Null or Empty.
QString ReportFieldText(const platform::report::RowContext &c, const char *field);

// The width between the margins, in twips.
int ReportFrameWidth(const platform::report::Report &report);

// The page footer alone: the print date and "Σελίδα N από M".
void ReportFooterAdd(platform::report::Report &report);

// The page header and footer; `subtitleObject` names the text object under the title ("" none).
void ReportFrameAdd(platform::report::Report &report, const QList<ReportColumn> &columns,
                    const QString &subtitleObject = QString());

}  // namespace varto
