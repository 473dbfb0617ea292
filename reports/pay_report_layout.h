#pragma once
// What the two teachers' pay reports share (A4 portrait): on every page the report's title, the
// school, the run's heading text and the column headings; the lines grouped by teacher and, inside
// a teacher, by lesson or group (and the teacher's absences and bonuses together), both in the order
// the work table first names them; per lesson or group its monthly part once, its gross, its
// deductions and its net; per teacher the absences and bonuses and the net; the report's totals; at
// the foot the print date and "Σελίδα N από M".
//
// Deductions of a lesson or group: its fixed amount plus its percentage of the lesson's or
// group's gross (the lines' amounts and the monthly part), the percentage rounded halfway to even
// to the cent. Every figure is a Money sum of the records.

#include "platform/base/money.h"
#include "platform/report/record_source.h"
#include "platform/report/report.h"

#include <QString>
#include <memory>
#include <vector>

namespace varto {

using platform::Money;

// The objects that a run sets.
inline constexpr char kPayHeading[] = "txtHeading";  // the run's heading text
inline constexpr char kPaySchool[] = "txtSchool";

// The deductions of a gross: `fixed` plus `percent` % of the gross, that part rounded halfway to
// even to the cent.
Money PayDeduction(Money gross, Money fixed, double percent);

// The fields of a work table that the figures read.
struct PayReportFields {
    QString teacher;  // the teacher text
    QString mark;  // "G" a group, "A" an absence or bonus (only where `adjustments`), else a student
    QString title;  // the lesson's or group's name
    QString amount;  // the line's amount
    QString month;  // the monthly part of the line's lesson or group
    QString fixedDeduction;
    QString percentDeduction;
    QString id;  // tells groups apart
    bool adjustments = false;  // the records hold absences and bonuses
};

struct PayBlock {
    enum class Kind { Lesson, Group, Adjustments };
    Kind kind = Kind::Lesson;
    int teacher = 0;
    QString title;
    Money lines;  // Σ of the lines' amounts
    Money month;
    Money fixed;
    double percent = 0;
    Money gross;  // lines + month; for absences and bonuses their sum
    Money deductions;
    Money net;
};

struct PayTeacher {
    Money gross;
    Money deductions;
    Money adjustments;  // absences (negative) and bonuses
    Money net;
};

struct PayFigures {
    std::vector<int> rowBlock;  // the block of every record
    std::vector<PayBlock> blocks;  // in the order the records first name them
    std::vector<PayTeacher> teachers;
    Money gross;
    Money deductions;
    Money adjustments;
    Money net;
};

PayFigures PayFiguresOf(const platform::report::RecordSource &records, const PayReportFields &fields);

// A line column: the field it shows, its heading and place, and how its value is written.
struct PayColumn {
    enum class Kind { Text, Date, Money, MoneyOrBlank, Hours };
    const char *field;
    const char *caption;
    int left = 0;
    int width = 0;
    Kind kind = Kind::Text;
};

// A new pay report with its frame, groups, lines, block, teacher and report footers.
std::unique_ptr<platform::report::Report> PayReportCreate(const QString &name, const QString &title,
                                                          const std::vector<PayColumn> &columns,
                                                          const PayReportFields &fields);

// Works the figures out over the records the report will run on; called before the report is laid
// out on them.
void PayReportBind(platform::report::Report &report, const platform::report::RecordSource &records,
                   const PayReportFields &fields);

}  // namespace varto
