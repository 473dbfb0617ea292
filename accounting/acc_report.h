#pragma once
// The income and expense lists and the general-ledger export, without widgets: what the window
// frmO_AccReport chose, the condition and the query of each list, its title and period texts, the
// dates of the current month, and the export of the installation's general-ledger query to a
// numbered spreadsheet in SCRAP.

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>

namespace platform::report {
class Report;
}

namespace varto {

// The five outputs of the window (OptionReportChoose).
enum class AccOutput { ByDate = 0, ByAccount = 1, BySchool = 2, PerLesson = 3, GeneralLedger = 4 };

struct AccReportChoice {
    AccOutput output = AccOutput::ByDate;
    int entries = 0;  // Option1: 0 closed ("CHECKED"), 1 in the temporary cash, 2 all
    int kind = 0;  // Option2: 0 income, 1 expense
    bool onlyCurrentSchool = true;
    qint32 schoolId = 0;
    QString accountPattern;  // with "*" and "?" as wildcards
    QDate from, to;
    bool brief = false;  // the single lines left out
    bool additionalInfo = false;  // the myDATA section of the list by date
};

// The captions of the entry and kind options, by index.
QString AccEntriesCaption(int entries);
QString AccKindCaption(int kind);

// The first parameter of the list's stored text: for the cash lists the pieces of entries, kind
// and school joined (the list by school never takes the school piece); for the receipts per
// lesson the school piece on the charges, or a single blank.
SqlFragment AccReportCondition(const AccReportChoice &choice);
// The account pattern as the value compared by LIKE: "*" becomes "%" and "?" becomes "_".
QString AccountPatternLike(const QString &pattern);
// The stored text of the list with its four parameters (the condition pasted, the pattern and
// the two dates bound). Not for the general-ledger export.
BoundSql AccReportQuery(const AccReportChoice &choice);

// The line under the title: the period, the pattern and, for the cash lists, the captions of the
// entry and kind options.
QString AccReportPeriodText(const AccReportChoice &choice);
QString AccReportTitle(const AccReportChoice &choice);
// The viewer's caption.
QString AccReportCaption(const AccReportChoice &choice);
// The report of a list (one object for the program) with the title, period line and sections of
// the choice set.
platform::report::Report &AccReportPrepared(const AccReportChoice &choice);

// The first and last day of the month of the day.
struct AccMonth {
    QDate first, last;
};
AccMonth AccReportMonth(const QDate &day);

// The general-ledger export: the query of the setting GenAccountExportQuery, its "@DFrom@" and
// "@DTo@" given as the two dates (bound values), run on a read-only connection of the branch
// database only when it is a single statement that reads; its rows, all fields, written to the
// first free GenAccExportNNNNNN.xlsx of SCRAP. The path written, or "" with `failure` set to what
// the operator is told (the refused query also goes to the text log). A query without rows leaves
// the numbered file empty.
QString GenAccountExport(const QDate &from, const QDate &to, QString &failure);
// The statement of the query with its date marks turned into parameters, and their values.
BoundSql GenAccountExportStatement(const QString &query, const QDate &from, const QDate &to);

}  // namespace varto
