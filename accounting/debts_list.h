#pragma once
// The list of debts: the charges of a period still owed by the students whose enrolments carry
// the chosen marks, for every school of the branch or the current one, as one list (CR_O_Ofeiles)
// or grouped by teacher (CR_O_OfeilesAnaKauhghth), with or without their lines. Widget-free: the
// window frmO_Ofeiles reads its controls into DebtsListChoices and hands them here.

#include "lib/stored_sql.h"

#include <QDate>
#include <QString>
#include <array>

namespace platform::report {
class Report;
}

namespace varto {

// The captions of the three categories (the enrolment marks '+', '-', '?') and of "all schools".
inline constexpr std::array<const char *, 3> kDebtCategoryCaptions = {"Ενεργοί (γραμμένοι φέτος)", "Διαγραμμένοι",
                                                                      "Σε αναμονή"};
inline constexpr char kDebtAllSchoolsCaption[] = "Όλες";
inline constexpr char kDebtsListCaption[] = "Κατάλογος Οφειλών";
inline constexpr char kDebtsListByTeacherTitle[] = "Κατάλογος Οφειλών κατά καθηγητή";

struct DebtsListChoices {
    QDate from;
    QDate to;
    std::array<bool, 3> categories = {false, false, false};
    bool currentSchoolOnly = false;
    long schoolId = 0;
    QString schoolOptionCaption;  // the caption of the chosen school option
    bool detailed = true;
    bool byTeacher = false;
};

// "('+','?')" of the ticked categories in box order, "('')" when none is ticked; built only from
// the three fixed marks.
SqlFragment DebtMarksList(const std::array<bool, 3> &categories);
// " AND M_ETHSIA.SCHOOL_ID=n" for the current school only, else one blank.
SqlFragment DebtSchoolCondition(bool currentSchoolOnly, long schoolId);
// Stored text 150 (by teacher) or 60 with the marks, the school condition and the two dates.
BoundSql DebtsListSql(const DebtsListChoices &c);
// "dd/mm/yyyy - dd/mm/yyyy / <ticked captions, each with ", "> / <school option>".
QString DebtsListPeriodText(const DebtsListChoices &c);

// The report as a print makes it ready: title (331), period (334), and the line sections left
// out when the print is not detailed. One instance of each report for the run.
platform::report::Report &DebtsListReport(const DebtsListChoices &c);

// The whole print: records, report and viewer (caption "Κατάλογος Οφειλών"), shown modally over
// parent; the records are closed when the viewer closes.
void DebtsListPrint(const DebtsListChoices &c, QWidget *parent);

}  // namespace varto
