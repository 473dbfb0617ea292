#pragma once
// What the four income and expense lists share: on every page the title and the period line
// (both set by the caller before each run), the column headings and a rule; groups whose header
// names the group and whose footer totals its amounts; the single lines in the details section,
// which a brief print suppresses; the grand totals and, where asked, a bar chart of the first
// amount per outermost group at the end; the print date and "Σελίδα N από M" at the foot.

#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <memory>

namespace varto {

// The period line under the title and the myDATA section of the list by date.
inline constexpr char kCashListPeriod[] = "txtPeriod";
inline constexpr char kCashListMyData[] = "secMyData";

struct CashListColumn {
    const char *field;
    QString caption;
    int width = 0;  // twips
    enum Kind { Text, Date, Amount } kind = Text;
};

struct CashListGroup {
    const char *key;  // the field whose change starts a group
    platform::report::Formula header;  // the header's text
    QString totalCaption;  // "Σύνολο ..." before the totals of the footer
};

struct CashListDefinition {
    const char *name;
    QString title;
    platform::report::Orientation orientation = platform::report::Orientation::Portrait;
    QList<CashListColumn> columns;  // the single lines, left to right
    QList<CashListGroup> groups;  // outermost first
    bool chart = false;  // a chart of the first amount per outermost group
};

std::unique_ptr<platform::report::Report> CashListCreate(const CashListDefinition &definition);

// Before each run: the title, the period line, the single lines off for a brief print, and the
// myDATA section (where the report has one) shown or not.
void CashListTextsSet(platform::report::Report &report, const QString &title, const QString &period, bool brief,
                      bool myData);

}  // namespace varto
