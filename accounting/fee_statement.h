#pragma once
// The yearly statement of fees received per payer, filed with the tax authority: the grid's query,
// the statement rows, the three files of the SCRAP folder (XML in the authority's format, a CSV
// copy in Windows Greek, a spreadsheet copy) and the school's own tax number. Widget-free; the
// window frmO_POL1195 calls these.
//
// The files are named "<branch>_POL1195_<yyyy>" with ".XML", ".CSV" and ".XLSX". Each is made
// whole under a temporary name beside it and renamed over the earlier one only when all of them
// were made, so a failure leaves the earlier files as they were.

#include "lib/stored_sql.h"
#include "platform/base/money.h"

#include <QList>
#include <QString>

namespace varto {

using platform::Money;

// The settings: the namespace of the XML root element, and the page of the authority's checker.
inline const QString kFeeStatementNamespaceSetting = QStringLiteral("POL1195Namespace");
inline const QString kFeeStatementCheckerSetting = QStringLiteral("POL1195CheckerURL");

// The grid of the year (stored text 145): per student AGM, AFM, FY_LastName, FY_FirstName and
// SumAmmount of the fees received from 1 January to 31 December.
BoundSql FeeStatementGridQuery(int year);
// The statement rows of the year (stored text 146): AFM, FY_LastName, FY_FirstName and TOTAL, one
// row per payer.
BoundSql FeeStatementRowsQuery(int year);

struct FeeStatementRow {
    QString afm;  // "" when the payer has none
    QString lastName;
    QString firstName;
    Money total;
};

// The files' texts, every line ended by CR LF. The XML text carries no byte-order mark (the
// writer puts it in front); `ns` is the root element's namespace.
QString FeeStatementXml(const QList<FeeStatementRow> &rows, int year, const QString &ns, const QString &companyTin);
// The CSV text: the header, one line per row and one more empty line.
QString FeeStatementCsv(const QList<FeeStatementRow> &rows);
// An element's text with "&" and "<" as entity references; every other character as it is.
QString FeeStatementXmlText(const QString &text);
// A CSV field: quoted, with its quotes doubled, when it holds ";", '"' or a line break.
QString FeeStatementCsvField(const QString &text);

// "<branch>_POL1195_<yyyy>", the files' name without extension.
QString FeeStatementFileStem(qint32 branchId, int year);

// The school's own tax number (FIRMA AFM, Null as ""); `exists` false when FIRMA has no row.
struct CompanyTaxNumber {
    bool exists = false;
    QString afm;
};
CompanyTaxNumber FeeStatementCompanyTaxNumber();
// Stores the number into FIRMA AFM; false when there is no row to take it.
bool FeeStatementCompanyTaxNumberStore(const QString &afm);

// What a run of the files did. On failure `failedFile` names the file that could not be made and
// `cause` says why; no file of the statement was replaced.
struct FeeStatementFiles {
    bool ok = false;
    QString xmlPath, csvPath, xlsxPath;
    int rows = 0;
    QString failedFile, cause;
};
// Reads the year's statement rows from the current branch and writes the three files into the
// folder under the current branch's number. A year without rows leaves no spreadsheet (and
// removes an earlier one, which would no longer agree with the other two).
FeeStatementFiles FeeStatementFilesWrite(const QString &folder, int year, const QString &companyTin);

}  // namespace varto
