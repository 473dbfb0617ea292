/*
 * Turns the choices made in the window into a bound stored query and a prepared report, then shows
 * the two together in the viewer. DebtsListPrint drives the rest. The report objects outlive a
 * print, so DebtsListReport has to set again whatever depends on the choices.
 */
#include "accounting/debts_list.h"

#include "shell/frmCRView.h"
#include "core/phrase_counts.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "platform/report/report.h"
#include "platform/ui/pointer.h"
#include "reports/CR_O_Ofeiles.h"
#include "reports/CR_O_OfeilesAnaKauhghth.h"

#include <memory>

namespace varto {

using platform::Variant;
using platform::report::Report;

SqlFragment DebtMarksList(const std::array<bool, 3> &categories)
{
    const std::array<SqlFragment, 3> marks = {SqlFragment("'+'"), SqlFragment("'-'"), SqlFragment("'?'")};
    SqlFragment list("(");
    bool first = true;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (!categories[i])
            continue;
        list = first ? list + marks[i] : list + SqlFragment(",") + marks[i];
        first = false;
    }
    // Standard SQL does not accept an empty pair of parentheses after IN, so with nothing ticked
    // one empty text fills the list.
    if (first)
        list = list + SqlFragment("''");
    return list + SqlFragment(")");
}

// The fragment brings its own AND, so the stored text must not put one before this place.
SqlFragment DebtSchoolCondition(bool currentSchoolOnly, long schoolId)
{
    return currentSchoolOnly ? SqlFragment("AND M_ETHSIA.SCHOOL_ID=") + SqlFragment::number(schoolId) : SqlFragment(" ");
}

BoundSql DebtsListSql(const DebtsListChoices &c)
{
    // Both stored texts receive the same four arguments, so their order must stay common to the
    // two.
    const QList<SqlArg> args = {DebtMarksList(c.categories), DebtSchoolCondition(c.currentSchoolOnly, c.schoolId),
                                Variant(c.from), Variant(c.to)};
    return c.byTeacher ? GetSQL(150, args) : GetSQL(60, args);
}

QString DebtsListPeriodText(const DebtsListChoices &c)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    // Each caption brings its own comma, the last one too: the second category alone gives
    // "01/02/2024 - 29/02/2024 / Διαγραμμένοι,  / Όλες".
    QString text = c.from.toString(format) + QStringLiteral(" - ") + c.to.toString(format) + QStringLiteral(" / ");
    for (size_t i = 0; i < c.categories.size(); ++i)
        if (c.categories[i])
            text += QString::fromUtf8(kDebtCategoryCaptions[i]) + QStringLiteral(", ");
    return text + QStringLiteral(" / ") + c.schoolOptionCaption;
}

Report &DebtsListReport(const DebtsListChoices &c)
{
    // Static ownership keeps the returned reference valid after the call.
    static std::unique_ptr<Report> plain, byTeacher;
    std::unique_ptr<Report> &report = c.byTeacher ? byTeacher : plain;
    if (!report)
        report = c.byTeacher ? CR_O_OfeilesAnaKauhghthCreate() : CR_O_OfeilesCreate();
    report->setTitle(QString::fromUtf8(c.byTeacher ? kDebtsListByTeacherTitle : kDebtsListCaption));
    report->object(QString::fromLatin1(kDebtsPeriodObject))->setText(DebtsListPeriodText(c));
    report->object(QString::fromLatin1(kDebtsSchoolObject))->setText(SchoolNameGet(1));
    const QStringList lines = c.byTeacher ? CR_O_OfeilesAnaKauhghthLineSections() : CR_O_OfeilesLineSections();
    // Set in both directions, since a detailed print after a short one must bring the sections
    // back.
    for (const QString &name : lines)
        report->section(name)->setSuppressed(!c.detailed);
    return *report;
}

void DebtsListPrint(const DebtsListChoices &c, QWidget *parent)
{
    MousePointerSet(platform::ui::kPointerHourglass);
    const BoundSql sql = DebtsListSql(c);
    ReportOnSqlShow(DebtsListReport(c), QString::fromUtf8(kDebtsListCaption), sql, parent);
    MousePointerSet(platform::ui::kPointerDefault);
}

}  // namespace varto
