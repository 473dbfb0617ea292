/*
 * Gives the pay tests a small language for filling a data folder and reading back what a pay run
 * wrote. A test first makes a teacher, then a lesson or group with its rates, then enrolments,
 * timetables, absences or charges that hang on the returned ids, so that order of calls is needed.
 * payA() and payB() then run one of the two reports over the period and hand the resulting work
 * table to rows(), which copies it into maps keyed by field name. Most helpers are static and
 * share only the database; enrol() also draws on the student counter agm_.
 */
#pragma once
// The pay tests' data folder: the school year 2025-2026, teachers with lessons and their rates,
// enrolments with timetables, groups, absences and bonuses, charges; and the rows of a work table.
#include "core/school_calendar.h"
#include "core/settings.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "teachers/teacher_pay.h"
#include "teachers/teachers_fixture.h"

#include <QMap>
#include <stdexcept>

namespace teacherpaytest {

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

using Row = QMap<QString, Variant>;

// The period starts on a Monday and ends on a Tuesday: it holds five Mondays and Tuesdays and four
// of each other weekday, which the expected hours rest on.
inline const QDate kFrom(2025, 9, 1);
inline const QDate kTo(2025, 9, 30);

inline Money cents(qint64 c)
{
    return Money::fromCents(c);
}

class TeacherPayTest : public teachertest::TeachersTest {
protected:
    // The start of the school year is written both to the stored settings and to the running
    // state, so that code reading either one sees the same year.
    void SetUp() override
    {
        TeachersTest::SetUp();
        SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(QDate(2025, 9, 1)));
        State().SchoolYearStart = Variant(QDate(2025, 9, 1));
    }

    // With code 0 the base fixture picks the code; a given code is written as it is, for tests
    // that expect it in the printed name.
    static qint32 teacher(const QString &surname, const QString &name, qint32 code = 0)
    {
        if (code == 0)
            return addTeacher(surname, name);
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, ?, ?)"),
             {qint64(code), surname, name, TextGreekUpper(surname)});
        return code;
    }

    // Rates not named by a test stay zero, so a case can set just the one it is about, as in
    // {.hour = 10}.
    struct Rates {
        double hour = 0, student = 0, month = 0, deduction = 0, percent = 0;
    };
    // Returns the id of the teacher's lesson row. It is this id, not the teacher's code, that
    // enrol() takes.
    static qint32 lesson(qint32 teacherCode, const QString &name, const Rates &r)
    {
        const qint32 id = addLesson(teacherCode, name);
        exec(branch(), QStringLiteral("UPDATE K_ETHSIA SET ANA_VRA = ?, ANA_MAUHTH = ?, ANA_MHNA = ?, KRATHS_DRX = ?, KRATHS_POS = ? "
                                      "WHERE K_ET_ID = ?"),
             {r.hour, r.student, r.month, r.deduction, r.percent, qint64(id)});
        return id;
    }

    struct Enrolment {
        // How the teacher is paid for this student: 1 per student, 2 per hour of the timetable, 3
        // by salary.
        int way = 1;
        QDate enrolled = QDate(2025, 9, 1);
        QDate left = QDate();  // none when null
        // With ownRate set, ownCredit takes the place of the lesson's rate; otherwise ownCredit
        // has no say.
        bool ownRate = false;
        double ownCredit = 0;
        QString mark = QStringLiteral("+");
        QString surname = QStringLiteral("Αλεξίου");
        QString father = QStringLiteral("Γιώργος");
        QString name = QStringLiteral("Μαρία");
    };
    // Each call makes a new student as well as the enrolment, and returns the enrolment's id for
    // slot() and charge().
    qint32 enrol(qint32 kEtId, const Enrolment &e)
    {
        ++agm_;
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) VALUES (?, ?, ?, ?, ?)"),
             {qint64(agm_), e.surname, e.name, e.father, TextGreekUpper(e.surname)});
        // The lesson name here is 'Πιάνο' whatever lesson is passed. The pay rows take the name
        // from the teacher's lesson, as the violin row in the test of texts shows.
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, SCHOOL_ID, KAUHGHTHS, ANEGGR, HMEG, DMARK, "
                                      "TROPOS_PLHR_KAUHGHTH, CALC_FROM_HERE, TEACH_CRED) VALUES (?, 'Πιάνο', 1, ?, ?, ?, ?, ?, ?, ?)"),
             {qint64(agm_), qint64(kEtId), e.mark, e.enrolled.isValid() ? Variant(e.enrolled) : Variant::null(),
              e.left.isValid() ? Variant(e.left) : Variant::null(), qint64(e.way), e.ownRate, e.ownCredit});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(ETHSIA_ID) FROM M_ETHSIA")).toInt());
    }

    static void slot(qint32 enrolment, const char *day, const char *from, const char *to, bool deleted = false,
                     bool active = true)
    {
        // "From" and "To" are SQL keywords and have to stand in quotes as column names.
        exec(branch(), QStringLiteral("INSERT INTO M_HMERES (ETHSIA_ID, Day, \"From\", \"To\", DELETED, Active) VALUES (?, ?, ?, ?, ?, ?)"),
             {qint64(enrolment), QString::fromUtf8(day), QString::fromUtf8(from), QString::fromUtf8(to), deleted, active});
    }
    static void groupSlot(qint32 group, const char *day, const char *from, const char *to, bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO G_HMERES (GROUP_ID, Day, \"From\", \"To\", DELETED) VALUES (?, ?, ?, ?, ?)"),
             {qint64(group), QString::fromUtf8(day), QString::fromUtf8(from), QString::fromUtf8(to), deleted});
    }
    // Day and month without a year, so a holiday can run over New Year, as from 24/12 to 06/01.
    static void holiday(const char *from, const char *to)
    {
        exec(branch(), QStringLiteral("INSERT INTO AS_Holidays (HoFROM, HoTO, HoReason) VALUES (?, ?, 'Αργία')"),
             {QString::fromUtf8(from), QString::fromUtf8(to)});
    }

    // Null dates mean that the group has no start or end of its own. members is the number of
    // links to be made, not a stored field.
    struct Group {
        QString kind = QStringLiteral("Ομάδα");
        QString lesson = QStringLiteral("Θεωρία");
        QDate start = QDate(), end = QDate();
        double perHour = 0, perStudent = 0, perMonth = 0;
        int members = 0;
    };
    qint32 group(qint32 teacherCode, const char *name, const Group &g)
    {
        const qint32 id = addGroup(teacherCode, name);
        // The deductions are the same for every group, 3 and 2.5, and the group test expects the 3
        // in its row.
        exec(branch(), QStringLiteral("UPDATE GROUPS SET Category = ?, MAUHMA = ?, GSTART = ?, GEND = ?, GANA_VRA = ?, "
                                      "GANA_MAUHTH = ?, GANA_MHNA = ?, KRATHS_DRX = 3, KRATHS_POS = 2.5 WHERE GROUP_ID = ?"),
             {g.kind, g.lesson, g.start.isValid() ? Variant(g.start) : Variant::null(),
              g.end.isValid() ? Variant(g.end) : Variant::null(), g.perHour, g.perStudent, g.perMonth, qint64(id)});
        // Only links are written, with no student rows behind them, so the number of members has
        // to come from the links.
        for (int m = 0; m < g.members; ++m)
            exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"), {qint64(id), qint64(1000 + m)});
        // Every group also gets one deleted link. With 8 members there are 9 rows, and a count of
        // 9 would show that deleted links are taken in.
        exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (?, 999, 1)"), {qint64(id)});
        return id;
    }

    // The amount is given without a sign; bonus decides whether it is added or taken off. A
    // groupId above 0 marks the row as a group's and is stored in LESSON_ID.
    static qint32 absence(qint32 teacherCode, const QDate &date, double amount, bool bonus, qint32 groupId = 0,
                          const QString &reason = QStringLiteral("Ασθένεια"))
    {
        exec(branch(), QStringLiteral("INSERT INTO K_ABSENCE (TEACH_CODE, Date, POSON, AITIA, BONUS, ISGROUP, LESSON_ID, MAUHMA) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, 'Πιάνο')"),
             {qint64(teacherCode), date, amount, reason, bonus, groupId > 0, qint64(groupId)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_AB_ID) FROM K_ABSENCE")).toInt());
    }

    // The credit is a Variant because the column holds text that may be null or no number at all.
    // The payment date is fixed; due is the date that places the charge in a period.
    static qint32 charge(qint32 enrolment, double amount, double discount, double paid, const Variant &credit,
                         const QDate &due = QDate(2025, 9, 10))
    {
        exec(branch(), QStringLiteral("INSERT INTO M_DEBTS (ETHSIA_ID, AITIA, XREVSH, DISCOUNT, PISTVSH, TEACHER_CREDIT, HMER_XRE, "
                                      "HMER_PLHR) VALUES (?, 'Δίδακτρα Σεπτεμβρίου', ?, ?, ?, ?, ?, '2025-09-12')"),
             {qint64(enrolment), amount, discount, paid, credit, due});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(M_DEBT_ID) FROM M_DEBTS")).toInt());
    }

    // The rows of a work table in the order they were written.
    static QList<Row> rows(const QString &table)
    {
        Database db = OpenDB(State().WorkDBPath, false, true);
        // Ordered by rowid, since without an ORDER BY SQL promises no order and the tests check
        // the rows by position.
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                        RecordsetType::Snapshot);
        QList<Row> out;
        for (; !rs.eof(); rs.moveNext()) {
            Row r;
            for (const auto &f : rs.fields())
                r.insert(f.name, rs.value(f.name));
            out.append(r);
        }
        return out;
    }
    // Work tables are known by their "ZQ" prefix. Tests compare the number before and after a run,
    // as a folder may already hold some.
    static QStringList workTables()
    {
        Database db = OpenDB(State().WorkDBPath, false, true);
        QStringList names;
        for (const QString &n : db.tableNames())
            if (n.startsWith(QLatin1String("ZQ")))
                names << n;
        return names;
    }

    // Code 0 stands for all teachers and goes with 43 as first argument, a single teacher with 42.
    static QList<Row> payA(long code = 0, const QDate &from = kFrom, const QDate &to = kTo, bool month = false)
    {
        TeacherPayOptions o;
        o.monthChosen = month;
        return rows(TeachersPayLessonsGroupsCalc(code ? 42 : 43, from, to, code, o));
    }
    static QList<Row> payB(long code = 0, const QDate &from = kFrom, const QDate &to = kTo)
    {
        return rows(TeachersPayFromDebtsCalc(code ? 42 : 43, from, to, code));
    }
    // The field name must match in upper and lower case, "SName" in report (a) but "sName" in (b):
    // QMap gives a default Variant for an unknown key, not an error.
    static Money money(const Row &r, const char *field) { return r.value(QString::fromLatin1(field)).toMoney(); }
    static QString text(const Row &r, const char *field) { return r.value(QString::fromLatin1(field)).toString(); }
    // Text fields come padded with spaces to a fixed width, which most checks are not about.
    static QString trimmed(const Row &r, const char *field) { return text(r, field).trimmed(); }

    // Number of the last student made; it rises with every enrol(), so students of one test do not
    // collide.
    int agm_ = 0;
};

}  // namespace teacherpaytest
