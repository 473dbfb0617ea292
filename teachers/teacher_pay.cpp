/*
 * Works out what teachers earn in a period and writes the result, row by row, to a work table for
 * the reports. One kind of run fills a KM1 table through PayRunA, from enrolments, groups,
 * absences and bonuses; the other fills a KM2 table with the teacher's share of what students paid
 * on their charges. Both read the branch database and insert through a PayTableWriter inside one
 * transaction, and the runs that create a table return its name. A groups-and-absences run needs
 * the name of an existing table with the KM1 fields. Amounts are computed in integers and rounded
 * to the cent, halves to even, at the end of each formula.
 */
#include "teachers/teacher_pay.h"

#include "core/messages_counters.h"
#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <cmath>

namespace varto {

using platform::Error;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// The marks tell the row kinds of KM1 apart: G for a group and A for an absence or bonus.
// Enrolment rows carry the first letter of ANEGGR instead.
const QString kGroupKindMark = QStringLiteral("G");
const QString kAbsenceMark = QStringLiteral("A");
// These four texts explain a row without pay, the first pair for enrolments and the second for
// groups. They must fit the comment column of kCommentWidth characters; the longest has 16.
const QString kEnrolledAfter = QStringLiteral("γράφτηκε μετά");
const QString kLeftBefore = QStringLiteral("διαγράφτηκε πριν");
const QString kStartedAfter = QStringLiteral("άρχισε μετά");
const QString kEndedBefore = QStringLiteral("τελείωσε πριν");
const QString kGroupPayMode = QStringLiteral("Συνολικά");

// The widths the reports print.
constexpr int kNameWidth = 50;
// The student name gets 35 characters in KM1 rows and 25 in KM2 rows.
constexpr int kStudentWidthA = 35;
constexpr int kStudentWidthB = 25;
constexpr int kCommentWidth = 20;
constexpr int kReasonWidth = 60;

// ---------------------------------------------------------------------------------------------
// Values of the source rows; an empty value counts as nothing (0, no text, no date)

bool blank(const Variant &v)
{
    return v.isNull() || v.isEmpty();
}

QString textOf(const Variant &v)
{
    return blank(v) ? QString() : v.toString();
}

qint64 wholeOf(const Variant &v)
{
    return blank(v) ? 0 : v.toInt();
}

double numberOf(const Variant &v)
{
    return blank(v) ? 0.0 : v.toDouble();
}

bool flagOf(const Variant &v)
{
    return !blank(v) && v.toBool();
}

// An amount of the source, as stored (rates and amounts hold cents), rounded to the cent.
Money moneyOf(const Variant &v)
{
    // Blank is tested first, so a missing amount counts as zero while a filled but unreadable one
    // stops the run with an error.
    if (blank(v))
        return Money();
    bool ok = false;
    const Money m = v.toMoney(&ok);
    if (!ok)
        throw Error::typeMismatch(QStringLiteral("TeachersPay"));
    return m.rounded(2);
}

std::optional<QDate> dateOf(const Variant &v)
{
    // A missing date is a normal case that callers handle; a filled value that is no date raises
    // an error, so bad data is not taken for a missing date.
    if (blank(v))
        return std::nullopt;
    bool ok = false;
    const QDate d = v.toDate(&ok);
    if (!ok || !d.isValid())
        throw Error::typeMismatch(QStringLiteral("TeachersPay"));
    return d;
}

QString padded(const QString &text, int width)
{
    return TextPadRight(text, width);
}

// The minutes since midnight of a slot's time ("17:00", "17:00:00" or a date with a time).
std::optional<int> minuteOfDay(const Variant &v, const QString &source)
{
    if (blank(v))
        return std::nullopt;
    const QString text = TextTrim(v.toString());
    // The plain time forms are tried before the date with a time. "17:30" gives 17 × 60 + 30 =
    // 1050, and "17:30:59" gives 1050 as well, because the division drops the seconds.
    for (const char *form : {"H:mm", "H:mm:ss"}) {
        const QTime t = QTime::fromString(text, QLatin1String(form));
        if (t.isValid())
            return t.msecsSinceStartOfDay() / 60000;
    }
    bool ok = false;
    const QDateTime moment = v.toDateTime(&ok);
    if (!ok || !moment.isValid())
        throw Error::typeMismatch(source);
    return moment.time().msecsSinceStartOfDay() / 60000;
}

// The school year of the setting SchoolYearStartDate: its date and the day before a year later.
struct SchoolYearBounds {
    QDate first;
    QDate last;
};

SchoolYearBounds schoolYearBounds()
{
    const Variant setting = SettingGet(QStringLiteral("SchoolYearStartDate"));
    bool ok = false;
    const QDate first = setting.toDate(&ok);
    // A missing or unreadable setting stops the run, because these bounds stand in for missing
    // start and end dates.
    if (!ok || !first.isValid())
        throw Error::typeMismatch(QStringLiteral("SchoolYearStartDate"));
    // A year that starts on 1 September 2023 ends on 31 August 2024.
    return {first, first.addYears(1).addDays(-1)};
}

// The start of the current school year, below which an enrolment is not paid; without one,
// every enrolment date passes.
QDate currentSchoolYearStart()
{
    const Variant start = State().SchoolYearStart;
    bool ok = false;
    // ok stays false for a blank start, so blank and unreadable values both take the early
    // fallback date below. Unlike the setting above, neither raises an error.
    const QDate d = blank(start) ? QDate() : start.toDate(&ok);
    return ok && d.isValid() ? d : QDate(1899, 12, 30);
}

// ---------------------------------------------------------------------------------------------
// The work table of a run

const QStringList &km1Fields()
{
    // The values are bound by position, so this order must match Km1Row::values() exactly. A new
    // field has to be added at the same place in both, and in the template table.
    static const QStringList fields = {
        QStringLiteral("kName"),    QStringLiteral("kETID"),     QStringLiteral("SMark"),   QStringLiteral("SName"),
        QStringLiteral("SHmeg"),    QStringLiteral("SHmDiagr"),  QStringLiteral("SPayMode"), QStringLiteral("SPoson"),
        QStringLiteral("SHours"),   QStringLiteral("STotal"),    QStringLiteral("SComments"), QStringLiteral("kMonthPay"),
        QStringLiteral("mMauhma"),  QStringLiteral("ID"),        QStringLiteral("kKraDRX"), QStringLiteral("kKraPos"),
        QStringLiteral("kHourPay"), QStringLiteral("kStudPay")};
    return fields;
}

const QStringList &km2Fields()
{
    // The order must match the value list in TeachersPayFromDebtsCalc, which is bound by position.
    static const QStringList fields = {
        QStringLiteral("sM_ET_ID"), QStringLiteral("sMark"),   QStringLiteral("sName"),  QStringLiteral("sHmeg"),
        QStringLiteral("sHmDiagr"), QStringLiteral("mMauhma"), QStringLiteral("kName"),  QStringLiteral("kMonthPay"),
        QStringLiteral("kKraDRX"),  QStringLiteral("kKraPos"), QStringLiteral("dID"),    QStringLiteral("dXre"),
        QStringLiteral("dPis"),     QStringLiteral("dTotal"),  QStringLiteral("dHmXre"), QStringLiteral("dHmPis"),
        QStringLiteral("dAitia")};
    return fields;
}

// A new work table with the fields of the template table; an error when none can be made.
QString payTableCreate(const QString &templateTable)
{
    const WorkingState &s = State();
    // A missing template file gives an empty structure, so it ends in the same error as a template
    // table without fields.
    const TableStructure fields =
        QFileInfo(s.TemplateDBPath).isFile() ? DbTableStructure(s.TemplateDBPath, templateTable) : TableStructure();
    if (fields.isEmpty())
        throw Error(Error::FileNotFound, GetMessage(1044, {templateTable, s.TemplateDBPath}),
                    QStringLiteral("TempTableCreate"));
    const QString table = TempTableCreate(s.WorkDBPath, fields);
    // TempTableCreate reports failure through a special name. Turning it into an exception here
    // keeps that name from being used as a table by the runs.
    if (table == QLatin1String(kTempTableError))
        throw Error(Error::InvalidArgument, GetMessage(1043, {s.WorkDBPath}), QStringLiteral("TempTableCreate"));
    return table;
}

// The rows of a run go in through one statement on one connection of the work database.
class PayTableWriter {
public:
    // The statement is prepared on db_, so db_ must be declared before insert_: members are built
    // in the order of declaration and destroyed in reverse.
    PayTableWriter(const QString &table, const QStringList &fields)
        : db_(OpenDB(State().WorkDBPath, false, false)), insert_(db_, insertSql(table, fields)), width_(fields.size())
    {
    }
    // Gives out the connection so that the transaction covers the same connection the inserts use.
    Database &db() { return db_; }
    void add(const QList<Variant> &values)
    {
        // Checks the number of values, in builds with assertions, but not their order.
        Q_ASSERT(values.size() == width_);
        insert_.execute(values);
    }

private:
    static QString insertSql(const QString &table, const QStringList &fields)
    {
        // One mark is made per field. For a table T with fields a and b the text is INSERT INTO T
        // (a, b) VALUES (?, ?), with T passed through sqlIdentifier.
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO ") + platform::db::sqlIdentifier(table) + QStringLiteral(" (") +
               fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    }

    Database db_;
    PreparedQuery insert_;
    qsizetype width_;
};

Recordset snapshotOf(Database &db, const BoundSql &q)
{
    return db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
}

int rowCountOf(Recordset &rs)
{
    if (rs.eof())
        return 0;
    // The recordset is moved to its last row before its count is read, then back to the first.
    // Call this before walking the rows, since it resets the position; an empty recordset returns
    // earlier and is not moved.
    rs.moveLast();
    const int n = rs.recordCount();
    rs.moveFirst();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Report (a)

// One row of KM1. Every row kind sets every field, so nothing of a teacher, lesson or group
// reaches the next one's rows.
struct Km1Row {
    // A new instance is made for each table row. Fields that a row kind does not assign, such as
    // the rates of an absence, are written with their defaults.
    QString kName;
    QString SMark;
    QString SName;
    Variant SHmeg;
    Variant SHmDiagr;
    QString SPayMode;
    Money SPoson;
    double SHours = 0;
    Money STotal;
    QString SComments;
    Money kMonthPay;
    QString mMauhma;
    qint64 ID = 0;
    Money kKraDRX;
    double kKraPos = 0;
    Money kHourPay;
    Money kStudPay;

    QList<Variant> values() const
    {
        // The order is that of km1Fields(). The texts are padded to the report widths, except
        // SPayMode, and kETID is 0 in each row.
        return {Variant(padded(kName, kNameWidth)),
                Variant(qint64(0)),  // kETID
                Variant(padded(SMark, 1)),
                Variant(padded(SName, kStudentWidthA)),
                SHmeg,
                SHmDiagr,
                Variant(SPayMode),
                Variant(SPoson),
                Variant(SHours),
                Variant(STotal),
                Variant(padded(SComments, kCommentWidth)),
                Variant(kMonthPay),
                Variant(padded(mMauhma, kNameWidth)),
                Variant(ID),
                Variant(kKraDRX),
                Variant(kKraPos),
                Variant(kHourPay),
                Variant(kStudPay)};
    }
};

// The pay of one enrolment or group: the fields of its row that the pay decides.
struct PayOutcome {
    // The defaults describe a row without pay: zero hours, zero total and no comment. An early
    // return from the pay computation therefore still gives a complete row.
    QDate start;
    QDate end;
    QString comment;
    Money rate;
    double hours = 0;
    Money total;
};

// Holds what the passes of one run share: the period, the branch connection, the school year, the
// prepared queries and the timetables already read. It keeps references to the options and the
// writer, so both must outlive it. The two passes may follow each other on one object; each sets
// the progress position and maximum anew.
class PayRunA {
public:
    // The members are initialised in their declared order. A bad school year setting throws here,
    // before a row is written.
    PayRunA(const QDate &from, const QDate &to, const TeacherPayOptions &options, PayTableWriter &out)
        : from_(from), to_(to), options_(options), out_(out), branch_(OpenDB(State().BranchDBPath, false, true)),
          year_(schoolYearBounds()), enrolledFrom_(currentSchoolYearStart())
    {
    }

    // The lessons pass.
    void lessons(long phraseId, long teacherCode)
    {
        Recordset rs = snapshotOf(branch_, GetSQL(phraseId, {qint64(teacherCode)}));
        maximum_ = rowCountOf(rs);
        // The position counts lessons, not students. Ticks from inside a lesson repeat its
        // position, so the callback can see the same pair of numbers many times.
        for (position_ = 1; !rs.eof(); rs.moveNext(), ++position_) {
            const QString teacher = TeacherPayTextA(textOf(rs.value(QStringLiteral("EPVNYMO"))),
                                                    textOf(rs.value(QStringLiteral("ONOMA"))),
                                                    wholeOf(rs.value(QStringLiteral("TEACH_CODE"))));
            teacherLessonPay(teacher, wholeOf(rs.value(QStringLiteral("K_ET_ID"))));
            tick();
        }
    }

    // The groups, absences and bonuses pass.
    void groupsAbsences(long teacherCode)
    {
        // Code 0 selects the teachers without a restriction; code 12 adds " AND TEACH_CODE=12" to
        // the stored text.
        const SqlFragment which = teacherCode == 0 ? SqlFragment(" ")
                                                   : SqlFragment(" AND TEACH_CODE=") + SqlFragment::number(teacherCode);
        Recordset rs = snapshotOf(branch_, GetSQL(50, {which}));
        maximum_ = rowCountOf(rs);
        for (position_ = 1; !rs.eof(); rs.moveNext(), ++position_) {
            const qint64 code = wholeOf(rs.value(QStringLiteral("TEACH_CODE")));
            const QString teacher = TeacherPayTextA(textOf(rs.value(QStringLiteral("EPVNYMO"))),
                                                    textOf(rs.value(QStringLiteral("ONOMA"))), code);
            // A teacher's group rows are written before the same teacher's absences, so they enter
            // the table in that order.
            teacherGroupsPay(teacher, code);
            teacherAbsencesAdd(teacher, code);
            tick();
        }
    }

private:
    void tick()
    {
        // The callback is optional; without one the run goes on silently.
        if (options_.progress)
            options_.progress(position_, maximum_);
    }

    // The student rows of one teacher's lesson.
    void teacherLessonPay(const QString &teacher, qint64 kEtId)
    {
        Recordset rs = snapshotOf(branch_, GetSQL(41, {kEtId}));
        // A lesson without student rows writes nothing, and the reads below need a first row.
        if (rs.eof())
            return;
        // The lesson's values, the same on every row of the lesson.
        const QString lesson = textOf(rs.value(QStringLiteral("LESSON_MAUHMA")));
        const Money hourPay = moneyOf(rs.value(QStringLiteral("ANA_VRA")));
        const Money studentPay = moneyOf(rs.value(QStringLiteral("ANA_MAUHTH")));
        // The monthly amount is fitted to the period once per lesson and repeated on its rows. It
        // is not added to the row's total.
        const Money monthPay =
            MonthPayForPeriod(moneyOf(rs.value(QStringLiteral("ANA_MHNA"))), from_, to_, options_.monthChosen);
        const Money deduction = moneyOf(rs.value(QStringLiteral("KRATHS_DRX")));
        const double deductionPercent = numberOf(rs.value(QStringLiteral("KRATHS_POS")));
        for (; !rs.eof(); rs.moveNext()) {
            const std::optional<QDate> enrolled = dateOf(rs.value(QStringLiteral("HMEG")));
            // Enrolments of earlier school years, and those without a date, are not paid here.
            if (enrolled && *enrolled >= enrolledFrom_) {
                const PayOutcome pay = enrolmentPay(rs, *enrolled, hourPay, studentPay);
                Km1Row row;
                row.kName = teacher;
                row.SMark = textOf(rs.value(QStringLiteral("ANEGGR"))).left(1);
                row.SName = StudentPayText(textOf(rs.value(QStringLiteral("EPVNYMO"))),
                                           textOf(rs.value(QStringLiteral("PATRVNYMO"))),
                                           textOf(rs.value(QStringLiteral("ONOMA"))), kStudentWidthA);
                // The dates are those of the enrolment, not cut to the period, even when pay is
                // counted for a part of it.
                row.SHmeg = Variant(pay.start);
                row.SHmDiagr = Variant(pay.end);
                row.SPayMode = textOf(rs.value(QStringLiteral("TROPOS")));
                row.SPoson = pay.rate;
                row.SHours = pay.hours;
                row.STotal = pay.total;
                row.SComments = pay.comment;
                row.kMonthPay = monthPay;
                row.mMauhma = lesson;
                row.ID = wholeOf(rs.value(QStringLiteral("ETHSIA_ID")));
                row.kKraDRX = deduction;
                row.kKraPos = deductionPercent;
                row.kHourPay = hourPay;
                row.kStudPay = studentPay;
                out_.add(row.values());
            }
            // Skipped enrolments tick too, so the callback keeps being called through a long
            // lesson.
            tick();
        }
    }

    // One enrolment: 1 per student (the rate once for the period), 2 per hour (its timetable's
    // hours in the part of the period it is enrolled), 3 salaried and 4 unpaid (nothing here).
    PayOutcome enrolmentPay(Recordset &rs, const QDate &enrolled, Money hourPay, Money studentPay)
    {
        PayOutcome o;
        const qint64 way = wholeOf(rs.value(QStringLiteral("TROPOS_PLHR_KAUHGHTH")));
        o.start = enrolled;
        // An enrolment without an end date is taken to last until the end of the school year.
        o.end = dateOf(rs.value(QStringLiteral("DMARK"))).value_or(year_.last);
        // The enrolment's own amount replaces the lesson's rate, whatever the way of payment. For
        // ways other than 1 and 2 it appears as the rate while the total stays zero.
        if (flagOf(rs.value(QStringLiteral("CALC_FROM_HERE"))))
            o.rate = moneyOf(rs.value(QStringLiteral("TEACH_CRED")));
        else
            o.rate = way == 1 ? studentPay : way == 2 ? hourPay : Money();
        // These ways leave before the period test, so their rows carry no comment about dates.
        if (way != 1 && way != 2)
            return o;
        if (!inPeriod(o, kEnrolledAfter, kLeftBefore))
            return o;
        if (way == 1) {
            // The rate is paid in full even if the enrolment covers a small part of the period.
            o.total = o.rate;
        } else {
            // The hours count over the overlap of enrolment and period. For a period of 1 to 31
            // March and an enrolment from 10 March to 20 April, that is 10 to 31 March.
            const HoursPay h = SlotsHoursPay(enrolmentSlots(wholeOf(rs.value(QStringLiteral("ETHSIA_ID")))), o.rate,
                                             std::max(o.start, from_), std::min(o.end, to_), days_);
            o.hours = h.hours();
            o.total = h.total;
        }
        return o;
    }

    // Whether the dates of an enrolment or group reach into the period; the comment says why not.
    bool inPeriod(PayOutcome &o, const QString &startedAfter, const QString &endedBefore) const
    {
        // The two ends are treated differently. For a period from 1 to 31 March, a start on 31
        // March still counts, but an end on 1 March does not; an end on 2 March does.
        if (o.start > to_) {
            o.comment = startedAfter;
            return false;
        }
        if (o.end <= from_) {
            o.comment = endedBefore;
            return false;
        }
        return true;
    }

    // The timetables of the enrolments, read once per run (slots marked deleted left out, inactive
    // ones counted).
    QList<WeeklySlot> enrolmentSlots(qint64 enrolmentId)
    {
        // The whole table is read at the first hourly enrolment and grouped by enrolment, which
        // saves a query for each later one. Changes made to the timetables after that are not seen
        // by this run.
        if (!enrolmentSlots_) {
            enrolmentSlots_.emplace();
            Recordset rs = branch_.openRecordset(
                QStringLiteral("SELECT ETHSIA_ID, Day, \"From\", \"To\" FROM M_HMERES WHERE NOT DELETED ORDER BY ID"),
                RecordsetType::ForwardOnly);
            for (; !rs.eof(); rs.moveNext())
                (*enrolmentSlots_)[wholeOf(rs.value(QStringLiteral("ETHSIA_ID")))].append(
                    {textOf(rs.value(QStringLiteral("Day"))), rs.value(QStringLiteral("From")),
                     rs.value(QStringLiteral("To"))});
        }
        // An enrolment without slots gives an empty list, which leads to zero hours and zero pay.
        return enrolmentSlots_->value(enrolmentId);
    }

    QList<WeeklySlot> groupSlots(qint64 groupId)
    {
        // From is an SQL keyword, so the column needs its quotes. The statement is prepared at the
        // first group and run again with another id for the next ones.
        if (!groupSlotsQuery_)
            groupSlotsQuery_.emplace(branch_, QStringLiteral("SELECT Day, \"From\", \"To\" FROM G_HMERES WHERE GROUP_ID = ? "
                                                             "AND NOT DELETED ORDER BY ID"));
        QList<WeeklySlot> timetable;
        // The positions follow the column order of the SELECT: day, start, end.
        for (const QList<Variant> &r : groupSlotsQuery_->rows({groupId}))
            timetable.append({textOf(r.at(0)), r.at(1), r.at(2)});
        return timetable;
    }

    // The group rows of one teacher.
    void teacherGroupsPay(const QString &teacher, qint64 code)
    {
        Recordset rs = snapshotOf(branch_, GetSQL(51, {code}));
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 groupId = wholeOf(rs.value(QStringLiteral("GROUP_ID")));
            const long members = GroupMemberCount(long(groupId));
            const Money hourPay = moneyOf(rs.value(QStringLiteral("GANA_VRA")));
            const Money studentPay = moneyOf(rs.value(QStringLiteral("GANA_MAUHTH")));

            PayOutcome o;
            // A group without dates is taken to run through the whole school year.
            o.start = dateOf(rs.value(QStringLiteral("GSTART"))).value_or(year_.first);
            o.end = dateOf(rs.value(QStringLiteral("GEND"))).value_or(year_.last);
            // A group outside the period keeps zero hours and total but is still written, with the
            // reason as its comment.
            if (inPeriod(o, kStartedAfter, kEndedBefore)) {
                const HoursPay h = SlotsHoursPay(groupSlots(groupId), hourPay, std::max(o.start, from_),
                                                 std::min(o.end, to_), days_);
                o.hours = h.hours();
                // A group earns both parts together, where an enrolment earns one or the other.
                // With 5.00 per member, 6 members and 40.00 for the hours, the total is 5.00 × 6 +
                // 40.00 = 70.00.
                o.total = studentPay * qint64(members) + h.total;
            }

            QString name = textOf(rs.value(QStringLiteral("NAME")));
            Km1Row row;
            row.kName = teacher;
            row.SMark = kGroupKindMark;
            // The columns change roles for groups: the student column shows the lesson with the
            // member count, as in "Lesson (6)", and the lesson column takes the group's name.
            row.SName = textOf(rs.value(QStringLiteral("MAUHMA"))) + QStringLiteral(" (") + QString::number(members) +
                        QLatin1Char(')');
            row.SHmeg = Variant(o.start);
            row.SHmDiagr = Variant(o.end);
            // SPoson stays zero on group rows, since two rates may apply; they are passed on in
            // kHourPay and kStudPay.
            row.SPayMode = kGroupPayMode;
            row.SHours = o.hours;
            row.STotal = o.total;
            row.SComments = o.comment;
            row.kMonthPay = MonthPayForPeriod(moneyOf(rs.value(QStringLiteral("GANA_MHNA"))), from_, to_,
                                              options_.monthChosen);
            row.mMauhma = TextSqueezeSpaces(name);
            row.ID = groupId;
            row.kKraDRX = moneyOf(rs.value(QStringLiteral("KRATHS_DRX")));
            row.kKraPos = numberOf(rs.value(QStringLiteral("KRATHS_POS")));
            row.kHourPay = hourPay;
            row.kStudPay = studentPay;
            out_.add(row.values());
            tick();
        }
    }

    // The absence and bonus rows of one teacher dated in the period, in the order they were entered.
    void teacherAbsencesAdd(const QString &teacher, qint64 code)
    {
        // The rows are read by position below, so the order of these columns must be kept.
        if (!absencesQuery_)
            absencesQuery_.emplace(branch_, QStringLiteral("SELECT K_AB_ID, Date, LESSON_ID, MAUHMA, AITIA, POSON, BONUS "
                                                           "FROM K_ABSENCE WHERE NOT DELETED AND TEACH_CODE = ? ORDER BY K_AB_ID"));
        for (const QList<Variant> &r : absencesQuery_->rows({code})) {
            const std::optional<QDate> date = dateOf(r.at(1));
            // Both ends of the period count here, unlike the end date in inPeriod. Rows without a
            // date are left out.
            if (!date || *date < from_ || *date > to_)
                continue;
            const Money amount = moneyOf(r.at(5));
            Km1Row row;
            row.kName = teacher;
            row.SMark = kAbsenceMark;
            row.SName = textOf(r.at(4));
            row.SHmeg = Variant(*date);
            row.SHmDiagr = Variant::null();
            row.SPayMode = QStringLiteral(" ");
            // The amount's sign comes from the row kind: 20.00 adds 20.00 as a bonus and takes off
            // 20.00 as an absence.
            row.STotal = flagOf(r.at(6)) ? amount : -amount;
            row.mMauhma = absenceGroupName(wholeOf(r.at(2)), textOf(r.at(3)));
            row.ID = wholeOf(r.at(0));
            out_.add(row.values());
            tick();
        }
    }

    // The group an absence names by its id, or "%ERROR%" when that group is gone; an absence of a
    // lesson keeps its own text.
    QString absenceGroupName(qint64 groupId, const QString &own)
    {
        // An id of zero or less means that no group is named.
        if (groupId <= 0)
            return own;
        if (!groupNameQuery_)
            groupNameQuery_.emplace(branch_, QStringLiteral("SELECT NAME FROM GROUPS WHERE GROUP_ID = ? ORDER BY rowid LIMIT 1"));
        const QList<QList<Variant>> rows = groupNameQuery_->rows({groupId});
        // The marker makes a lost group visible in the report, and the amount of the absence still
        // counts.
        return rows.isEmpty() ? QStringLiteral("%ERROR%") : textOf(rows.first().first());
    }

    const QDate from_;
    const QDate to_;
    const TeacherPayOptions &options_;
    PayTableWriter &out_;
    Database branch_;
    const SchoolYearBounds year_;
    const QDate enrolledFrom_;
    // One counter serves the slots of enrolments and groups alike for the length of the run.
    WorkingDaysCounter days_;
    // This and the three queries below stay empty until first needed, so a run with lessons alone
    // prepares no group or absence statement.
    std::optional<QHash<qint64, QList<WeeklySlot>>> enrolmentSlots_;
    std::optional<PreparedQuery> groupSlotsQuery_;
    std::optional<PreparedQuery> absencesQuery_;
    std::optional<PreparedQuery> groupNameQuery_;
    int position_ = 0;
    int maximum_ = 0;
};

// The rows of a run, written in one transaction of the work database.
template<typename Fill> void payRowsWrite(const QString &table, const QStringList &fields, Fill fill)
{
    PayTableWriter out(table, fields);
    // Declared after the writer, the transaction ends before the connection closes. If fill
    // throws, the commit is not reached. The table itself was created earlier and is not part of
    // this transaction.
    Transaction t(out.db());
    fill(out);
    t.commit();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The computations

Money MonthPayForPeriod(Money monthlyRate, const QDate &from, const QDate &to, bool monthChosen)
{
    // A chosen calendar month earns the full rate, whatever its number of days.
    if (monthChosen)
        return monthlyRate;
    // The last day is not counted, so 1 to 31 March is 30 days and earns one full month.
    const qint64 days = from.daysTo(to);
    // A month counts as 30 days, and raw amounts hold 100 units per cent. For 300.00 and 15 days
    // this is 3,000,000 × 15 / 3000 = 15,000 cents, or 150.00. The 128-bit product leaves room for
    // large amounts.
    return Money::fromCents(platform::divRoundHalfEven(__int128(monthlyRate.raw()) * days, __int128(30) * 100));
}

HoursPay SlotsHoursPay(const QList<WeeklySlot> &timetable, Money rate, const QDate &first, const QDate &last,
                       WorkingDaysCounter &days)
{
    HoursPay pay;
    for (const WeeklySlot &slot : timetable) {
        const std::optional<int> start = minuteOfDay(slot.from, QStringLiteral("SlotsHoursPay"));
        const std::optional<int> end = minuteOfDay(slot.to, QStringLiteral("SlotsHoursPay"));
        // A slot that lacks a time, or ends at or before its start, is skipped and cannot reduce
        // the total.
        if (!start || !end || *end <= *start)
            continue;  // no length, nothing to pay
        // The slot's length is multiplied by the count for its weekday between the two dates. A
        // slot from 17:00 to 18:30 with a count of 4 adds 90 × 4 = 360 minutes.
        pay.minutes += qint64(*end - *start) * days.count(Variant(first), Variant(last), slot.day);
    }
    // The minutes are added up first and rounded once, so small slots do not pile up rounding
    // errors. At 10.00 an hour, 360 minutes give 100,000 × 360 / 6000 = 6000 cents, or 60.00.
    pay.total = Money::fromCents(platform::divRoundHalfEven(__int128(rate.raw()) * pay.minutes, __int128(60) * 100));
    return pay;
}

Money TeacherCreditValue(const QString &text)
{
    // Text that is not a decimal number counts as no credit and raises no error.
    if (!TextIsDecimal(text))
        return Money();
    // The decimal sign is a comma. Either side of it may be empty and then counts as zero.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? text : text.left(comma);
    const QString decimals = comma < 0 ? QString() : text.mid(comma + 1);
    // Both parts are digits alone; the field holds 8 characters at most.
    qint64 raw = (whole.isEmpty() ? 0 : whole.toLongLong()) * Money::kScale;
    if (!decimals.isEmpty()) {
        // The decimals are filled up to four digits, the precision of the raw amount: "12,5" gives
        // 120,000 + 5000 = 125,000.
        const QString four = (decimals + QStringLiteral("0000")).left(4);
        raw += four.toLongLong();
        if (decimals.size() > 4) {
            // beyond the fourth decimal: halfway to even
            const QString rest = decimals.mid(4);
            const __int128 tail = rest.toLongLong();
            __int128 unit = 1;
            // The unit is ten to the number of remaining digits, which puts the raw amount and the
            // tail on one scale. "1,00015" becomes (10,001 × 10 + 5) / 10 = 10,001.5 and rounds to
            // 10,002, while "1,00005" gives 10,000.5 and rounds to 10,000.
            for (qsizetype i = 0; i < rest.size(); ++i)
                unit *= 10;
            raw = platform::divRoundHalfEven(__int128(raw) * unit + tail, unit);
        }
    }
    return Money::fromRaw(raw);
}

ChargeShare TeacherShareOfCharge(Money charge, double discountPercent, Money paid, Money credit)
{
    // The discount in millionths of the whole (a percent with four decimals), so that the net
    // charge is charge × (1 000 000 − discount) / 1 000 000 without binary fractions.
    constexpr qint64 kWhole = 1000000;
    // A discount of 12.5 percent becomes 125,000 millionths. The rounding removes the binary error
    // of the double before integer arithmetic takes over.
    const qint64 discount = std::llround(discountPercent * 10000.0);
    const __int128 netScaled = __int128(charge.raw()) * (kWhole - discount);  // net × kWhole, raw
    ChargeShare s;
    // For a charge of 100.00 with 12.5 percent off, 1,000,000 × 875,000 / 100,000,000 gives 8750
    // cents, or 87.50.
    s.net = Money::fromCents(platform::divRoundHalfEven(netScaled, __int128(kWhole) * 100));
    // The share is the credit times the paid part of the net charge: a credit of 20.00 with 43.75
    // paid of 87.50 gives 10.00. The division uses the unrounded net, so the cent rounding above
    // does not carry over. A zero net, from a zero charge or a full discount, would divide by zero
    // and leaves the share at zero.
    if (netScaled != 0)
        s.share = Money::fromCents(
            platform::divRoundHalfEven(__int128(credit.raw()) * paid.raw() * kWhole, netScaled * 100));
    return s;
}

QString TeacherPayTextA(const QString &surname, const QString &name, qint64 code)
{
    // The name is cut to 40 characters before the code is added, so a long name cannot push the
    // code out. With brackets and blank, codes of up to 7 digits fit the 50 characters of the
    // column.
    return (surname + QLatin1Char(' ') + name).left(40) + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
}

QString TeacherPayTextB(const QString &surname, const QString &name, qint64 code)
{
    // The name is not cut here; the caller fits the whole text to the column.
    return surname + QLatin1Char(' ') + name + QStringLiteral(" / ") + QString::number(code);
}

QString StudentPayText(const QString &surname, const QString &fathersName, const QString &name, int width)
{
    // The father's name shrinks to its initial, as in "Surname F.Name". If it is missing, the
    // point remains: "Surname .Name".
    QString text = surname + QLatin1Char(' ') + fathersName.left(1) + QLatin1Char('.') + name;
    return TextSqueezeSpaces(text, width);
}

// ---------------------------------------------------------------------------------------------
// The runs

QString TeachersPayLessonsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                               const TeacherPayOptions &options)
{
    // The table is made before the rows' transaction starts, so a template or work database
    // problem ends the run before a pay row is computed.
    const QString table = payTableCreate(QStringLiteral("KM1"));
    payRowsWrite(table, km1Fields(), [&](PayTableWriter &out) { PayRunA(from, to, options, out).lessons(phraseId, teacherCode); });
    return table;
}

void TeachersPayGroupsAbsencesCalc(const QDate &from, const QDate &to, const QString &table, long teacherCode,
                                   const TeacherPayOptions &options)
{
    // Adds to the given table and does not clear it, so it can continue a table from
    // TeachersPayLessonsCalc. Calling it twice on one table would write the rows twice.
    payRowsWrite(table, km1Fields(), [&](PayTableWriter &out) { PayRunA(from, to, options, out).groupsAbsences(teacherCode); });
}

QString TeachersPayLessonsGroupsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                                     const TeacherPayOptions &options)
{
    const QString table = payTableCreate(QStringLiteral("KM1"));
    payRowsWrite(table, km1Fields(), [&](PayTableWriter &out) {
        // One object makes both passes, so they share the open branch connection and are committed
        // together. If the second pass fails, the lesson rows are not committed either.
        PayRunA run(from, to, options, out);
        run.lessons(phraseId, teacherCode);
        run.groupsAbsences(teacherCode);
    });
    return table;
}

QString TeachersPayFromDebtsCalc(long phraseId, const QDate &from, const QDate &to, long teacherCode,
                                 const TeacherPayOptions &options)
{
    const QString table = payTableCreate(QStringLiteral("KM2"));
    payRowsWrite(table, km2Fields(), [&](PayTableWriter &out) {
        Database branch = OpenDB(State().BranchDBPath, false, true);
        // This recordset stays open as the outer loop while a second one on the same connection
        // reads the charges of each lesson.
        Recordset lessons = snapshotOf(branch, GetSQL(phraseId, {qint64(teacherCode)}));
        const int maximum = rowCountOf(lessons);
        for (int position = 1; !lessons.eof(); lessons.moveNext(), ++position) {
            const auto tick = [&] {
                if (options.progress)
                    options.progress(position, maximum);
            };
            // The teacher text, the same on every row of the lesson.
            const QString teacher = TeacherPayTextB(textOf(lessons.value(QStringLiteral("EPVNYMO"))),
                                                    textOf(lessons.value(QStringLiteral("ONOMA"))),
                                                    wholeOf(lessons.value(QStringLiteral("TEACH_CODE"))));
            // The period goes into the stored text as parameters; the dates are not tested again
            // here.
            Recordset rs = snapshotOf(branch, GetSQL(44, {wholeOf(lessons.value(QStringLiteral("K_ET_ID"))), from, to}));
            for (; !rs.eof(); rs.moveNext()) {
                // The credit is stored as text and goes through TeacherCreditValue, so an
                // unreadable credit gives a share of zero while the charge still gets its row.
                const ChargeShare share =
                    TeacherShareOfCharge(moneyOf(rs.value(QStringLiteral("XREVSH"))),
                                         numberOf(rs.value(QStringLiteral("DISCOUNT"))),
                                         moneyOf(rs.value(QStringLiteral("PISTVSH"))),
                                         TeacherCreditValue(textOf(rs.value(QStringLiteral("TEACHER_CREDIT")))));
                // The order is that of km2Fields(). The net charge, the payment and the teacher's
                // share stand side by side, and the stored dates are passed on unconverted.
                out.add({Variant(wholeOf(rs.value(QStringLiteral("ETHSIA_ID")))),
                         Variant(padded(textOf(rs.value(QStringLiteral("ANEGGR"))).left(1), 1)),
                         Variant(StudentPayText(textOf(rs.value(QStringLiteral("EPVNYMO"))),
                                                textOf(rs.value(QStringLiteral("PATRVNYMO"))),
                                                textOf(rs.value(QStringLiteral("ONOMA"))), kStudentWidthB)),
                         rs.value(QStringLiteral("HMEG")),
                         Variant::null(),  // sHmDiagr
                         Variant(padded(textOf(rs.value(QStringLiteral("MAUHMA"))), kNameWidth)),
                         Variant(padded(teacher, kNameWidth)),
                         Variant(moneyOf(rs.value(QStringLiteral("ANA_MHNA")))),
                         Variant(moneyOf(rs.value(QStringLiteral("KRATHS_DRX")))),
                         Variant(numberOf(rs.value(QStringLiteral("KRATHS_POS")))),
                         Variant(wholeOf(rs.value(QStringLiteral("M_DEBT_ID")))),
                         Variant(share.net),
                         Variant(moneyOf(rs.value(QStringLiteral("PISTVSH")))),
                         Variant(share.share),
                         rs.value(QStringLiteral("HMER_XRE")),
                         rs.value(QStringLiteral("HMER_PLHR")),
                         Variant(padded(textOf(rs.value(QStringLiteral("AITIA"))), kReasonWidth))});
                tick();
            }
            // Ticks once more per lesson, so a lesson without charges moves the progress on too.
            tick();
        }
    });
    return table;
}

}  // namespace varto
