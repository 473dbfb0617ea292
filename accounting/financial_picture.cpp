/*
 * Prints the income and expense picture of a period: the setting decides the SQL condition, the
 * dates give the heading, and both go with the shared report to the viewer.
 */
#include "accounting/financial_picture.h"

#include "shell/frmCRView.h"
#include "core/settings.h"
#include "core/phrase_counts.h"
#include "platform/report/report.h"
#include "reports/CR_O_General1.h"

#include <memory>

namespace varto {

using platform::Variant;
using platform::report::Report;

// The condition is passed as an SQL fragment, not a value; counting documents on credit passes a
// blank in its place.
BoundSql FinancialPictureSql(const QDate &from, const QDate &to, bool includeOnCredit)
{
    const SqlFragment onCredit = includeOnCredit ? SqlFragment(" ") : SqlFragment(" AND (NOT O_APOD.ONCREDIT) ");
    return GetSQL(58, {Variant(from), Variant(to), onCredit});
}

QString FinancialPictureHeading(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Γενική Οικονομική Εικόνα ") + from.toString(format) + QStringLiteral(" - ") + to.toString(format);
}

// Created on first use and then reused, so each call overwrites the heading and school name of the
// previous one.
Report &FinancialPictureReport(const QString &heading)
{
    static std::unique_ptr<Report> report;
    if (!report)
        report = CR_O_General1Create();
    report->object(QString::fromLatin1(kGeneralSubtitleObject))->setText(heading);
    report->object(QString::fromLatin1(kGeneralSchoolObject))->setText(SchoolNameGet(1));
    return *report;
}

void FinancialPicturePrint(const QDate &from, const QDate &to, QWidget *parent)
{
    // A setting that does not convert to a boolean counts as false, which leaves documents on
    // credit out.
    bool ok = false;
    const bool includeOnCredit = SettingGet(QStringLiteral("IncludeOnCreditInCash")).toBool(&ok) && ok;
    const BoundSql sql = FinancialPictureSql(from, to, includeOnCredit);
    ReportOnSqlShow(FinancialPictureReport(FinancialPictureHeading(from, to)), QString::fromUtf8(kFinancialPictureCaption), sql,
                    parent, true);
}

}  // namespace varto
