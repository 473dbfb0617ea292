/*
 * Builds, reads and changes rows of GRADUATES in the branch database that the working state points
 * to. A new title is first gathered in a field map from the school, institution, lesson, month and
 * grade lookups, then added in one transaction together with its counter number. Save and delete
 * both end in titleWrite, which compares the stored row with the caller's earlier reading before
 * it updates. A lookup that must find a row leaves through TitleRefusal, so those lookups run
 * before the write transaction opens. Apart from the create hook, nothing is kept here between
 * calls.
 */
#include "exams/titles.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/phrase_counts.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "lib/amount_words.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

#include <QStringList>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// A save or delete does not wait for another computer's write lock beyond a moment.
constexpr int kNoWaitMs = 1000;

// Returned by reference so that SetTitleCreateStepHook can replace the one shared hook and
// TitleCreate can call it. It starts as an empty function, which TitleCreate tests for before the
// call.
std::function<void()> &createStepHook()
{
    static std::function<void()> hook;
    return hook;
}

Database branch()
{
    return OpenDB(State().BranchDBPath, false, false);
}

// The first row of a query on the branch database, field name -> value; empty when none.
TitleValues firstRow(const QString &sql, const QList<Variant> &params = {})
{
    // The map is keyed by field name, so two result columns of the same name would leave only the
    // later one. An empty map means that no row came, which callers rely on.
    Database db = branch();
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    TitleValues row;
    if (rs.eof())
        return row;
    for (int i = 0; i < rs.fieldCount(); ++i)
        row.insert(rs.field(i).name(), rs.field(i).value());
    return row;
}

// The first row, or a refusal that names what is missing.
TitleValues rowOrRefuse(const QString &what, const QString &sql, const QList<Variant> &params = {})
{
    // Only a missing row refuses: a row whose fields are all null still has its keys in the map
    // and passes.
    TitleValues row = firstRow(sql, params);
    if (row.isEmpty())
        throw TitleRefusal(kMsgTitleNotFound, {Variant(what)});
    return row;
}

TitleValues lessonRow(const QString &mauhma)
{
    // When several lessons share the same MAUHMA, the one with the lowest LESSON_ID is taken, so
    // the choice stays the same from call to call.
    return rowOrRefuse(QStringLiteral("το μάθημα «") + mauhma + QStringLiteral("»"),
                       QStringLiteral("SELECT SXOLH, TMHMA, FULLTITLE, RELATIVES FROM LESSONS WHERE MAUHMA = ? "
                                      "ORDER BY LESSON_ID LIMIT 1"),
                       {Variant(mauhma)});
}

// Two readings of a field are the same value (no value and an empty text alike).
bool sameRow(const TitleValues &stored, const TitleValues &asRead)
{
    // Only the fields in asRead are compared, as text. A column that the caller did not read
    // cannot block the write, and an empty asRead matches any stored row.
    for (auto it = asRead.cbegin(); it != asRead.cend(); ++it)
        if (stored.value(it.key()).toString() != it.value().toString())
            return false;
    return true;
}

// Changes the title in one write transaction taken without waiting long, only when the row still
// holds what the window read; false, with nothing written, otherwise.
bool titleWrite(qint64 id, const TitleValues &asRead, const QStringList &fields, const QList<Variant> &values)
{
    // The row is read again only after the transaction has begun, so the comparison and the UPDATE
    // see the same state. Comparing before the lock would leave a gap in which another computer
    // could change the row.
    Database db = branch();
    std::optional<Transaction> t = TransactionBeginWithin(db, kNoWaitMs);
    if (!t)
        return false;
    const TitleValues stored = TitleRead(id);
    if (stored.isEmpty() || !sameRow(stored, asRead))
        return false;
    // Field names become part of the statement while values are bound, so callers must pass fixed
    // column names. For a delete this gives "UPDATE GRADUATES SET DELETED = ? WHERE ID = ?" with
    // the values true and id.
    QStringList sets;
    for (const QString &f : fields)
        sets.append(f + QStringLiteral(" = ?"));
    // The placeholders are filled by position: the values in the order of fields, then the ID last
    // for the WHERE.
    QList<Variant> params = values;
    params.append(Variant(id));
    db.execute(QStringLiteral("UPDATE GRADUATES SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
               params);
    // The early returns above leave the transaction uncommitted; only this line makes the change
    // last.
    t->commit();
    return true;
}

}  // namespace

// The test is on the month alone: 31 March gives the first word, 1 April the second, and so do
// October to December.
QString ExamPeriodWord(const QDate &date)
{
    return date.month() <= 3 ? QStringLiteral("Χειμερινής") : QStringLiteral("Θερινής");
}

// The month's name is looked up first, so a refusal comes before any text is built. The words,
// period and school year all come from the same date and cannot disagree.
ExamDateText ExamDateApply(const QDate &date)
{
    const TitleValues month =
        rowOrRefuse(QStringLiteral("το όνομα του μήνα ") + QString::number(date.month()),
                    QStringLiteral("SELECT GMonthName FROM AS_MONTHS WHERE MonthNO = ?"), {Variant(qint64(date.month()))});
    ExamDateText t;
    t.words = QString::number(date.day()) + QLatin1Char(' ') + month.value(QStringLiteral("GMonthName")).toString() +
              QLatin1Char(' ') + QString::number(date.year());
    t.period = ExamPeriodWord(date);
    t.schoolYear = SchoolYearOfDate(date);
    return t;
}

// TitleSave uses only the number from here; the description it stores is the one in the entry's
// box.
GradeReading GradeRead(const QString &text)
{
    GradeReading r;
    r.grade = platform::parseNumber(text);
    r.description = r.grade ? RankDescriptionGet(*r.grade) : QString::fromUtf8(kTitleRankUnset);
    return r;
}

// An item that does not parse whole is dropped and duplicates stay: "12, x,,7" gives 12 and 7.
QList<qint64> RelativesIds(const QString &relatives)
{
    QList<qint64> ids;
    for (const QString &item : relatives.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The average is taken over single grades, not over lines. A line with 8, null and 0 and a line
// with 9, 7 and null give 24 / 3 = 8, and the rank description is that of 8.
QString LessonRankOfGrades(const Variant &agm, const QString &fullTitle)
{
    const BoundSql q = GetSQL(109, {agm, Variant(fullTitle)});
    Database db = branch();
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    double sum = 0;
    int count = 0;
    for (; !rs.eof(); rs.moveNext())
        for (const char *f : {"BAUMOS_A", "BAUMOS_B", "BAUMOS_C"}) {
            const Variant v = rs.value(QString::fromLatin1(f));
            // Null, empty and zero grades are left out of both the sum and the count, so a grade
            // not yet given does not pull the average down.
            if (!v.isNull() && !v.isEmpty() && v.toDouble() > 0) {
                sum += v.toDouble();
                ++count;
            }
        }
    // Without a counted grade the division would be by zero, so the dash is returned instead.
    return count > 0 ? RankDescriptionGet(sum / count) : QStringLiteral("-");
}

// Works in two passes: query 108 turns the ids into full titles, then each title gets its rank
// from LessonRankOfGrades. The items follow the order of the query's rows, not necessarily that of
// the RELATIVES text.
QString RelatedLessonsText(const QString &relatives, const Variant &agm)
{
    const QList<qint64> ids = RelativesIds(relatives);
    if (ids.isEmpty())
        return QString();
    // The list starts with the first id and each further one brings its own comma, so 12 and 7
    // become "12,7". The return above for an empty list is what makes first() valid.
    SqlFragment list = SqlFragment::number(ids.first());
    for (qsizetype i = 1; i < ids.size(); ++i)
        list = list + SqlFragment(",") + SqlFragment::number(ids.at(i));
    const BoundSql q = GetSQL(108, {list});
    QStringList titles;
    {
        // The inner block closes this recordset and database before the second pass, where
        // LessonRankOfGrades opens its own for each title.
        Database db = branch();
        Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
        for (; !rs.eof(); rs.moveNext())
            titles.append(rs.value(QStringLiteral("FULLTITLE")).toString());
    }
    QStringList items;
    for (const QString &title : titles) {
        // Only the copy is cleaned of separators; the rank lookup needs the title exactly as
        // stored. A title "A|B\C" is shown as "A/B/C", so a reader can still split the text at "|"
        // and "\".
        QString shown = title;
        shown.replace(QLatin1Char('|'), QLatin1Char('/')).replace(QLatin1Char('\\'), QLatin1Char('/'));
        items.append(shown + QLatin1Char('\\') + LessonRankOfGrades(agm, title));
    }
    return items.join(QLatin1Char('|'));
}

// Runs in three stages: the lookups, the field map, then a transaction with the counter and the
// new row. A new lookup that may refuse belongs in the first stage, so that the counter is not
// taken for nothing.
qint64 TitleCreate(const TitleValues &student, const TitleValues &enrolment)
{
    const Variant enrolmentId = enrolment.value(QStringLiteral("ETHSIA_ID"));
    // The enrolment's ID is tested as well as the map, because the new row stores it as its link
    // to the enrolment.
    if (enrolment.isEmpty() || enrolmentId.isNull() || enrolmentId.isEmpty())
        throw TitleRefusal(kMsgTitleNoEnrolment);
    const WorkingState &s = State();

    // Every value is gathered before anything is written.
    const TitleValues school =
        rowOrRefuse(QStringLiteral("η σχολή ") + QString::number(s.CurrentSchoolID),
                    QStringLiteral("SELECT NAME FROM SCHOOLS WHERE SCHOOL_ID = ?"), {Variant(qint64(s.CurrentSchoolID))});
    const TitleValues firma = rowOrRefuse(QStringLiteral("τα στοιχεία του εκπαιδευτηρίου"),
                                          QStringLiteral("SELECT NAME1, ADEIA, DIRECTOR_NAME FROM FIRMA LIMIT 1"));
    const QString mauhma = enrolment.value(QStringLiteral("MAUHMA")).toString();
    const TitleValues lesson = lessonRow(mauhma);
    const Variant agm = enrolment.value(QStringLiteral("AGM"));
    const QString related = RelatedLessonsText(lesson.value(QStringLiteral("RELATIVES")).toString(), agm);
    // The clock is read once, so CREATED, LASTEDITED and the exam date agree even when the call
    // runs across midnight.
    const QDateTime now = platform::os::now();
    const ExamDateText exam = ExamDateApply(now.date());
    const QString teacher = TeacherNameOfAssignment(long(enrolment.value(QStringLiteral("KAUHGHTHS")).toInt()), false);
    const QString members = GetMessage(125);

    const Variant birth = student.value(QStringLiteral("BIRTHDATE"));
    // A birth value that is not a date becomes an invalid QDate, which leaves BIRTHYEAR and
    // BIRTHDATE as empty texts further down.
    const QDate birthDate = birth.isDate() ? birth.toDate() : QDate();
    const QString fatherName = student.value(QStringLiteral("PATRVNYMO")).toString();

    TitleValues row;
    row.insert(QStringLiteral("CREATED"), Variant(now));
    row.insert(QStringLiteral("LASTEDITED"), Variant(now));
    row.insert(QStringLiteral("AGM"), agm);
    row.insert(QStringLiteral("ETHSIA_ID"), enrolmentId);
    row.insert(QStringLiteral("SCHOOL_ID"), Variant(qint64(s.CurrentSchoolID)));
    row.insert(QStringLiteral("SCHOOL_NAME"), Variant(school.value(QStringLiteral("NAME")).toString()));
    row.insert(QStringLiteral("INSTITUTE"), Variant(firma.value(QStringLiteral("NAME1")).toString()));
    row.insert(QStringLiteral("Register"), Variant(firma.value(QStringLiteral("ADEIA")).toString()));
    row.insert(QStringLiteral("STUDENTNAME"), Variant(student.value(QStringLiteral("EPVNYMO")).toString() + QLatin1Char(' ') +
                                                      student.value(QStringLiteral("ONOMA")).toString()));
    row.insert(QStringLiteral("FATHERNAME"), Variant(fatherName));
    row.insert(QStringLiteral("FATHERNAMEG"), Variant(GreekNameGenitive(Variant(fatherName)).toString()));
    row.insert(QStringLiteral("BIRTHPLACE"), Variant(QStringLiteral("...") + student.value(QStringLiteral("TOPOSGEN")).toString()));
    // A birth date of 5 March 2001 gives "2001" here and "5-3-2001" in the next field, without
    // leading zeros.
    row.insert(QStringLiteral("BIRTHYEAR"), Variant(birthDate.isValid() ? birthDate.toString(QStringLiteral("yyyy")) : QString()));
    row.insert(QStringLiteral("BIRTHDATE"), Variant(birthDate.isValid() ? birthDate.toString(QStringLiteral("d-M-yyyy")) : QString()));
    row.insert(QStringLiteral("Section"), Variant(lesson.value(QStringLiteral("SXOLH")).toString()));
    row.insert(QStringLiteral("SUBSECTION"), Variant(lesson.value(QStringLiteral("TMHMA")).toString()));
    // The kind, decision and rank start as placeholders, with 0 as the kind's ID and as the grade.
    // TitleSave later overwrites all of them with the operator's entry.
    row.insert(QStringLiteral("DEGREEG"), Variant(QString::fromUtf8(kTitleKindUnset)));
    row.insert(QStringLiteral("DEGREE"), Variant(QString::fromUtf8(kTitleKindUnset)));
    row.insert(QStringLiteral("DEGREEID"), Variant(qint64(0)));
    row.insert(QStringLiteral("MAINLESSONG"), Variant(lesson.value(QStringLiteral("FULLTITLE")).toString()));
    row.insert(QStringLiteral("MAINLESSON"), Variant(mauhma));
    row.insert(QStringLiteral("REGNUMBER"), Variant(QString::fromUtf8(kTitleDecisionUnset)));
    row.insert(QStringLiteral("DEGREERANK"), Variant(QString::fromUtf8(kTitleRankUnset)));
    row.insert(QStringLiteral("DEGREERANKNO"), Variant(0.0));
    row.insert(QStringLiteral("DIRECTOR"), Variant(firma.value(QStringLiteral("DIRECTOR_NAME")).toString()));
    row.insert(QStringLiteral("TEACHER"), Variant(teacher));
    row.insert(QStringLiteral("MEMBERS"), Variant(members));
    // TitleSave does not write this field, so the related lessons and their ranks stay as they
    // were when the title was created.
    row.insert(QStringLiteral("LESSONS"), Variant(related));
    row.insert(QStringLiteral("EXAMSDATE"), Variant(exam.words));
    row.insert(QStringLiteral("DEXAMSDATE"), Variant(now.date()));
    row.insert(QStringLiteral("SchoolYear"), Variant(exam.schoolYear));
    row.insert(QStringLiteral("Period"), Variant(exam.period));

    Database db = branch();
    // The transaction must begin before SchoolCounter, so that the number and the row are kept or
    // given up together.
    Transaction t(db);
    row.insert(QStringLiteral("SNUM"), SchoolCounter(QStringLiteral("DIPLOMA"), 1));
    // An exception from the hook leaves before the commit, at the point where the number is taken
    // but the row is not yet added.
    if (createStepHook())
        createStepHook()();
    Recordset rs = db.openRecordset(QStringLiteral("GRADUATES"), RecordsetType::Table);
    rs.addNew();
    // The ID is read right after addNew, while the new row is the current one, and is returned
    // once the commit has succeeded.
    const qint64 id = rs.value(QStringLiteral("ID")).toInt();
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        rs.setValue(it.key(), it.value());
    rs.update();
    t.commit();
    return id;
}

// Passing the returned function back in restores the former state; an empty function switches the
// step off.
std::function<void()> SetTitleCreateStepHook(std::function<void()> hook)
{
    std::function<void()> previous = std::move(createStepHook());
    createStepHook() = std::move(hook);
    return previous;
}

// Takes every column and does not filter on DELETED. When such a reading is handed back as asRead,
// a change in any column, LASTEDITED included, stops the write.
TitleValues TitleRead(qint64 id)
{
    return firstRow(QStringLiteral("SELECT * FROM GRADUATES WHERE ID = ?"), {Variant(id)});
}

TitleValues TitleDefaultsRead()
{
    const BoundSql q = GetSQL(106);
    return firstRow(q.sql, q.params);
}

// The boxes are tested with isEmpty, so one holding only blanks counts as filled. The exam date is
// not tested here.
bool TitleEntryComplete(const TitleEntry &e)
{
    for (const QString *box : {&e.examWords, &e.period, &e.regNumber, &e.grade, &e.teacher, &e.birthPlace, &e.members,
                               &e.gradeDescription, &e.serial})
        if (box->isEmpty())
            return false;
    return !e.kind.isEmpty();
}

// Nothing is put in place of a break: "A,\r\nB" becomes "A,B", so names need their own separator.
QString CommitteeOneLine(const QString &text)
{
    QString t = text;
    t.remove(QStringLiteral("\r\n")).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return t;
}

// "12 34/5" gives 1234, and "-5" gives 0 because the sign ends the reading before any digit.
qint64 SerialNumberRead(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits.append(c);
    }
    // A qint64 holds any number of 18 digits but not all of 19, so the cut keeps the conversion
    // from overflowing; an empty text converts to 0.
    return digits.left(18).toLongLong();
}

// The entry is checked and its lookups are made first, and titleWrite opens its transaction only
// after that. When two kinds carry the same DEGREE text, the lower ID is stored.
bool TitleSave(qint64 id, const TitleValues &asRead, const TitleEntry &e)
{
    if (!TitleEntryComplete(e))
        throw TitleRefusal(148);
    const TitleValues kind = rowOrRefuse(QStringLiteral("ο τίτλος «") + e.kind + QStringLiteral("»"),
                                         QStringLiteral("SELECT ID, GDEGREE FROM AS_DEGREES WHERE DEGREE = ? ORDER BY ID LIMIT 1"),
                                         {Variant(e.kind)});
    const ExamDateText exam = ExamDateApply(e.examDate);
    const GradeReading grade = GradeRead(e.grade);
    // This list and the values below are paired by position, so a field added to one needs its
    // value at the same place in the other.
    const QStringList fields{
        QStringLiteral("LASTEDITED"), QStringLiteral("CONFIRMED"),    QStringLiteral("SNUM"),
        QStringLiteral("DEGREE"),     QStringLiteral("DEGREEG"),      QStringLiteral("DEGREEID"),
        QStringLiteral("REGNUMBER"),  QStringLiteral("DEGREERANK"),   QStringLiteral("DEGREERANKNO"),
        QStringLiteral("BIRTHPLACE"), QStringLiteral("TEACHER"),      QStringLiteral("MEMBERS"),
        QStringLiteral("EXAMSDATE"),  QStringLiteral("DEXAMSDATE"),   QStringLiteral("SchoolYear"),
        QStringLiteral("Period")};
    // The exam words and period are derived again from examDate; the texts in those two boxes only
    // count for completeness. A grade that is not a number is stored as 0.0, next to the
    // description from its box.
    const QList<Variant> values{Variant(platform::os::now()),
                                Variant(true),
                                Variant(SerialNumberRead(e.serial)),
                                Variant(e.kind),
                                Variant(kind.value(QStringLiteral("GDEGREE")).toString()),
                                kind.value(QStringLiteral("ID")),
                                Variant(e.regNumber),
                                Variant(e.gradeDescription),
                                Variant(grade.grade.value_or(0.0)),
                                Variant(e.birthPlace),
                                Variant(e.teacher),
                                Variant(CommitteeOneLine(e.members)),
                                Variant(exam.words),
                                Variant(e.examDate),
                                Variant(exam.schoolYear),
                                Variant(exam.period)};
    return titleWrite(id, asRead, fields, values);
}

// The row stays in the table; only the DELETED mark is set, and LASTEDITED keeps its value.
bool TitleDelete(qint64 id, const TitleValues &asRead)
{
    return titleWrite(id, asRead, {QStringLiteral("DELETED")}, {Variant(true)});
}

// The template button does not depend on a current title, while the document button needs one that
// is also confirmed.
TitleButtons TitleButtonsFor(bool current, bool confirmed, bool kindShown, bool docProgram)
{
    TitleButtons b;
    b.templ = kindShown && docProgram;
    if (current) {
        b.document = confirmed;
        b.remove = true;
        b.save = true;
    }
    return b;
}

}  // namespace varto
