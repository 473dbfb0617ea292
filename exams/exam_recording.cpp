/*
 * Records student examinations as lines of M_IST, and supplies the class lists, remarks, grade
 * mean and checks needed before a save. SaveIst adds a line for the current enrolment and moves
 * the M_ETHSIA row on with it; SaveOldIst adds one for a given school year and leaves that row as
 * it is. Both do their writes inside writeRun, so the rows of one save are committed together or
 * not at all, and log the action only after the commit. Neither calls GradeValidate, so an entry
 * has to be checked before it is passed in.
 */
#include "exams/exam_recording.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/attachment.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>

namespace varto {

using platform::db::Database;
using platform::db::FieldType;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// Values of the lines whose text is still to be written by the save.
const char *const kGradeFields[] = {"BAUMOS_A", "BAUMOS_B", "BAUMOS_C"};

// The one hook of the process, held in a function static so that it exists from the first call,
// whichever function makes it.
ExamSaveStepHook &stepHook()
{
    static ExamSaveStepHook hook;
    return hook;
}

// Runs the hook, if one is set, inside the save's open transaction; a platform::Error thrown by it
// therefore undoes the writes made so far.
void step(int n)
{
    if (stepHook())
        stepHook()(n);
}

// Opens a new connection on each call, with the path taken from the working state at that moment.
Database branch()
{
    return OpenDB(State().BranchDBPath, false, false);
}

// The order and the shown name of a class of the set; nullopt when the set has no such class.
struct LevelRow {
    qint64 order = 0;
    QString name, fullName, remark;
};
std::optional<LevelRow> levelRead(qint64 classSet, const QString &code)
{
    Database db = branch();
    Recordset rs = db.openRecordset(QStringLiteral("SELECT CLASSORDER, GREEK, FULL_NAME, PARATHRHS FROM LEVELS "
                                                   "WHERE CLASS_SET = ? AND CLASSCODE = ?"),
                                    RecordsetType::ForwardOnly, {Variant(classSet), Variant(code)});
    if (rs.eof())
        return std::nullopt;
    // Null columns become 0 or empty text here, so callers need no Null checks of their own.
    return LevelRow{NullToDefault(rs.value(QStringLiteral("CLASSORDER"))).toInt(),
                    NullToDefault(rs.value(QStringLiteral("GREEK"))).toString(),
                    NullToDefault(rs.value(QStringLiteral("FULL_NAME"))).toString(),
                    NullToDefault(rs.value(QStringLiteral("PARATHRHS"))).toString()};
}

// A Null assignment counts as 0, and anything below 1 gives the caller's `none` text without a
// lookup.
QString teacherName(const Variant &teacherLesson, const char *none)
{
    const qint64 k = NullToDefault(teacherLesson).toInt();
    return k < 1 ? QString::fromUtf8(none) : TeacherNameOfAssignment(long(k), false);
}

// Keeps an empty box apart from a stored empty text: the column gets Null, which nullsFill can
// later turn into an empty text.
Variant textOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// The boxes of the window written into the exam line being added.
void boxesWrite(Recordset &line, const ExamEntry &e)
{
    line.setValue(QStringLiteral("WRITEN_FROM"), Variant(QString::fromUtf8(kExamWrittenFrom)));
    line.setValue(QStringLiteral("LINE_TYPE"), Variant(ExamLineCode(e.kind)));
    line.setValue(QStringLiteral("HMEJ"), Variant(e.examDate));
    line.setValue(QStringLiteral("NEA_TAJH"), textOrNull(e.newClass));
    line.setValue(QStringLiteral("PARATHRHS"), textOrNull(e.remark1));
    line.setValue(QStringLiteral("PARATHRHS2"), textOrNull(e.remark2));
    line.setValue(QStringLiteral("YLH"), textOrNull(e.syllabus));
    // A grade list shorter than three is allowed: value(i) gives an empty text for a missing
    // entry, which is stored as Null.
    for (int i = 0; i < 3; ++i)
        line.setValue(QString::fromLatin1(kGradeFields[i]), GradeValueOf(e.grades.value(i)));
    line.setValue(QStringLiteral("RANK"), textOrNull(e.rank));
}

// The Null fields of a line being written: numbers 0, texts empty; dates, grades and the rank stay
// Null (a grade never given is no 0).
void nullsFill(Recordset &line)
{
    for (int i = 0; i < line.fieldCount(); ++i) {
        const platform::db::Field f = line.field(i);
        // Fields that already have a value are skipped, so this has to run after the known fields
        // are set and before update().
        if (!f.value().isNull() || f.name().startsWith(QLatin1String("BAUMOS_")) || f.name() == QLatin1String("RANK"))
            continue;
        switch (f.type()) {
        case FieldType::Long:
        case FieldType::Single:
        case FieldType::Double: f.setValue(Variant(0)); break;
        case FieldType::Text: f.setValue(Variant(QString())); break;
        default: break;
        }
    }
}

// SQLite keeps this id per connection, so it has to be read on the connection that inserted,
// before another insert replaces it.
qint64 lastId(Database &db)
{
    return db.openRecordset(QStringLiteral("SELECT last_insert_rowid()"), RecordsetType::ForwardOnly).field(0).value().toInt();
}

// A new exam line copied from the enrolment row (the fields both tables have alike).
Recordset lineStart(Database &db, Recordset &enrolment)
{
    // The condition 0 matches no row: the recordset brings only the columns of M_IST, ready for
    // addNew(). The caller still has to call update().
    Recordset line = db.openRecordset(QStringLiteral("SELECT * FROM M_IST WHERE 0"), RecordsetType::Dynaset);
    line.addNew();
    RecordCopyFieldsNoCounter(enrolment, line);
    return line;
}

Recordset enrolmentOpen(Database &db, qint64 ethsiaId)
{
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID = ?"), RecordsetType::Dynaset,
                                    {Variant(ethsiaId)});
    // A missing enrolment ends the save: writeRun drops the transaction and passes this error on,
    // as it is not a lock error.
    if (rs.eof())
        throw platform::Error(platform::db::err::NoCurrentRecord, QStringLiteral("M_ETHSIA ETHSIA_ID=%1").arg(ethsiaId));
    return rs;
}

// Runs the write in one transaction on the branch database with the common database attached
// (a counter of global scope lives there); busy when the write lock does not come.
template <typename Fn>
ExamSaveResult writeRun(Fn &&fn)
{
    ExamSaveResult r;
    Database db = branch();
    // Attached before the transaction begins and declared before it, so the transaction is
    // destroyed first; SQLite cannot detach a database inside a transaction.
    platform::db::AttachedFile common(db, State().CommonDBPath, QString::fromLatin1(kCommonSchema));
    std::optional<Transaction> t = TransactionBeginWithin(db, db.busyTimeout());
    if (!t)
        return r;
    try {
        r.lineId = fn(db);
        t->commit();
    } catch (const platform::Error &e) {
        // Destroys the uncommitted transaction before the outcome is decided, so no write lock is
        // held while the error travels up.
        t.reset();
        // A lock met during the writes or at the commit gives the same result as one met at the
        // start. The fresh result also drops a line id already set when the commit is what failed.
        if (e.number() == platform::db::err::Locked)
            return ExamSaveResult{};
        throw;
    }
    r.status = ExamSaveResult::Saved;
    return r;
}

void actionLog(const char *title, qint64 lineId)
{
    UserActionLog(QString::fromLatin1(title), QStringLiteral("M_IST WHERE M_IST_ID=") + QString::number(lineId), true);
}

}  // namespace

void ExamSaveStepHookSet(ExamSaveStepHook hook)
{
    stepHook() = std::move(hook);
}

// Kind 0 gives 210, kind 1 gives 220 and kind 3 gives 240. The code is stored both in the line's
// LINE_TYPE and in the enrolment's LASTEXAMTYPE.
int ExamLineCode(int kind)
{
    return 200 + 10 * (kind + 1);
}

// The placement class allows the kinds at index 3 and 4, every other class those at 0, 1, 2 and 4.
// Index 4 is on in both cases, so there is always a kind to choose.
std::array<bool, kExamKinds> ExamKindsEnabled(const QString &classCode)
{
    const bool placement = classCode == QString::fromUtf8(kPlacementClass);
    return {!placement, !placement, !placement, placement, true};
}

// Takes the stored kind only if it is a whole number in range and enabled now, otherwise the first
// enabled one. A stored "3" with a class other than the placement class gives 0, since index 3 is
// off there.
int ExamTypeRestore(const std::array<bool, kExamKinds> &enabled, const Variant &stored)
{
    bool ok = false;
    // A Null or empty value leaves `ok` false, as does text that is no number, so the 0 that toInt
    // returns on failure is not taken for kind 0.
    const int k = stored.isNull() || stored.isEmpty() ? -1 : stored.toString().trimmed().toInt(&ok);
    if (ok && k >= 0 && k < kExamKinds && enabled[size_t(k)])
        return k;
    for (int i = 0; i < kExamKinds; ++i)
        if (enabled[size_t(i)])
            return i;
    return kExamInspection;
}

ExamClassPlace ExamClassPlaceRead(const QString &lesson, qint64 schoolId, const QString &classCode)
{
    ExamClassPlace p;
    {
        // The inner block closes this recordset and connection before levelRead opens its own. If
        // several lessons match, the one with the lowest LESSON_ID decides the class set.
        Database db = branch();
        Recordset rs = db.openRecordset(QStringLiteral("SELECT CLASS_SET FROM LESSONS WHERE MAUHMA = ? AND SCHOOL_ID = ? "
                                                       "ORDER BY LESSON_ID LIMIT 1"),
                                        RecordsetType::ForwardOnly, {Variant(lesson), Variant(schoolId)});
        if (rs.eof() || rs.value(QStringLiteral("CLASS_SET")).isNull()) {
            p.error = GetMessage(1124, {Variant(lesson)});
            return p;
        }
        p.classSet = rs.value(QStringLiteral("CLASS_SET")).toInt();
    }
    const std::optional<LevelRow> level = levelRead(*p.classSet, classCode);
    if (!level) {
        // Here classSet stays filled although the read failed, so a caller has to look at `error`
        // and not at classSet alone.
        p.error = GetMessage(1125, {Variant(classCode)});
        return p;
    }
    p.classOrder = level->order;
    p.className = level->name;
    return p;
}

// Gives up to three codes: the first class at or after classOrder, the next one of the same team,
// and the first one of a higher team. With A, B and C in team 1 and D in team 2, starting at A
// gives A, B, D.
QStringList ClassCodesList(qint64 classOrder, qint64 classSet)
{
    Database db = branch();
    Recordset rs = db.openRecordset(QStringLiteral("SELECT CLASSCODE, IFNULL(CLASSTEAM, 0) AS TEAM FROM LEVELS "
                                                   "WHERE CLASS_SET = ? AND CLASSORDER >= ? ORDER BY CLASSORDER"),
                                    RecordsetType::ForwardOnly, {Variant(classSet), Variant(classOrder)});
    QStringList codes;
    if (rs.eof())
        return codes;
    const qint64 team = rs.value(QStringLiteral("TEAM")).toInt();
    codes.append(rs.value(QStringLiteral("CLASSCODE")).toString());
    bool sameTeamFound = false;
    for (rs.moveNext(); !rs.eof(); rs.moveNext()) {
        const qint64 t = rs.value(QStringLiteral("TEAM")).toInt();
        // Only the first further class of the same team is taken; in the example C fails both
        // tests and is passed over.
        if (t == team && !sameTeamFound) {
            sameTeamFound = true;
            codes.append(rs.value(QStringLiteral("CLASSCODE")).toString());
        } else if (t > team) {
            codes.append(rs.value(QStringLiteral("CLASSCODE")).toString());
            break;
        }
    }
    return codes;
}

// Builds one condition by the first case that applies, so the order of the tests matters: another
// year lists the whole set, and "SetInRow" is tested before the exam kind and overrides it.
// Parameters are appended in the order of their question marks, after the class set.
QList<ExamClass> ClassListsLoad(qint64 classOrder, qint64 classSet, int kind, bool otherYear)
{
    QString where;
    QList<Variant> params{Variant(classSet)};
    Database db = branch();
    const Variant arrangement = db.openRecordset(QStringLiteral("SELECT M_2_LINE FROM LEVELS WHERE CLASS_SET = ? LIMIT 1"),
                                                 RecordsetType::ForwardOnly, {Variant(classSet)})
                                    .field(0)
                                    .value();
    if (otherYear) {
        where = QString();
    } else if (NullToDefault(arrangement).toString() == QLatin1String("SetInRow")) {
        where = QStringLiteral(" AND CLASSORDER >= ?");
        params.append(Variant(classOrder));
    } else if (kind == kExamPromotion || kind == kExamRepeat) {
        // No codes means no classes, so the query is not run. Otherwise one question mark is made
        // for each code, and STATUS = 0 may still drop some of the codes found.
        const QStringList codes = ClassCodesList(classOrder, classSet);
        if (codes.isEmpty())
            return {};
        where = QStringLiteral(" AND CLASSORDER >= ? AND STATUS = 0 AND CLASSCODE IN (") +
                QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        params.append(Variant(classOrder));
        for (const QString &c : codes)
            params.append(Variant(c));
    } else if (kind == kExamFinal) {
        where = QStringLiteral(" AND (CLASSORDER = ? OR STATUS IN (2, 3))");
        params.append(Variant(classOrder));
    } else if (kind == kExamPlacement) {
        where = QStringLiteral(" AND CLASSORDER > ? AND CLASSORDER < 4030 AND STATUS = 0");
        params.append(Variant(classOrder));
    } else {
        where = QStringLiteral(" AND CLASSORDER = ?");
        params.append(Variant(classOrder));
    }
    Recordset rs = db.openRecordset(QStringLiteral("SELECT CLASSCODE, GREEK FROM LEVELS WHERE CLASS_SET = ?") + where +
                                        QStringLiteral(" ORDER BY CLASSORDER"),
                                    RecordsetType::ForwardOnly, params);
    QList<ExamClass> classes;
    for (; !rs.eof(); rs.moveNext())
        classes.append({NullToDefault(rs.value(QStringLiteral("CLASSCODE"))).toString(),
                        NullToDefault(rs.value(QStringLiteral("GREEK"))).toString()});
    return classes;
}

// The tests run by priority: no chosen class gives no remark, and a class with the current name
// gives the repeat remark whatever the kind, even for a placement. The names are compared, not the
// codes.
QString ExamRemark(qint64 classSet, const QString &chosenCode, const QString &chosenName, const QString &currentName,
                   int kind)
{
    if (chosenCode.isEmpty())
        return QString();
    if (chosenName == currentName)
        return QString::fromUtf8(kRepeatsYearRemark);
    const std::optional<LevelRow> level = levelRead(classSet, chosenCode);
    if (!level)
        return QString();
    if (kind == kExamPlacement)
        return QString::fromUtf8(kPlacedInRemark) + level->fullName;
    return level->remark;
}

// Averages the grades that are not empty and puts a space before the result. "8,5", "9" and ""
// give 17.5 / 2 = 8.75, since the empty one is not counted; with no grades at all there is no text
// rather than a mean of 0.
std::optional<QString> GradesMeanText(const QStringList &grades)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    double sum = 0;
    int count = 0;
    for (const QString &g : grades) {
        if (g.isEmpty())
            continue;
        // Counted before the match: a text that does not start with a number adds 0 to the sum but
        // still lowers the mean, so "x" and "10" give 5.
        ++count;
        const QRegularExpressionMatch m = leading.match(QString(g).replace(QLatin1Char(','), QLatin1Char('.')));
        if (m.hasMatch())
            sum += m.captured(0).trimmed().toDouble();
    }
    if (count == 0)
        return std::nullopt;
    const double mean = platform::roundHalfEven(sum / count, 2);
    return QLatin1Char(' ') + platform::joinDecimalText(platform::decimalTextOf(mean), QLatin1Char(','));
}

// Blank text is Null, a grade not given; other text that cannot be parsed becomes 0. "8,5" is
// stored as 8.5.
Variant GradeValueOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Variant::null();
    return Variant(platform::parseNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))).value_or(0.0));
}

// Allows digits and at most one comma, so "8,5" passes while "8.5", "-1" and "1,2,3" do not. An
// empty text passes; whether a grade is required is decided in GradeValidate.
bool GradeTextValid(const QString &grade)
{
    for (const QChar c : grade)
        if (!QStringLiteral("0123456789,").contains(c))
            return false;
    return grade.count(QLatin1Char(',')) <= 1;
}

// Checks the characters alone, ignoring case: their number and order are free, and an empty rank
// passes.
bool RankTextValid(const QString &rank)
{
    for (const QChar c : rank.toUpper())
        if (!QStringLiteral("ABCDEF+-").contains(c))
            return false;
    return true;
}

bool GradeValidate(const ExamEntry &e)
{
    bool allEmpty = e.rank.isEmpty();
    for (int i = 0; i < 3; ++i) {
        const QString g = e.grades.value(i);
        if (!g.isEmpty())
            allEmpty = false;
        if (!GradeTextValid(g))
            return false;
    }
    if (!RankTextValid(e.rank))
        return false;
    // These kinds need at least one grade or a rank; either is enough.
    if ((e.kind == kExamPromotion || e.kind == kExamRepeat || e.kind == kExamFinal) && allEmpty)
        return false;
    // The range test relies on the numeric order of the kind constants: each kind from
    // kExamPromotion to kExamPlacement needs a new class.
    if (e.kind >= kExamPromotion && e.kind <= kExamPlacement && e.newClass.isEmpty())
        return false;
    return e.kind >= 0 && e.kind < kExamKinds;
}

// Adds the exam line and updates the enrolment to point to it, in one transaction. If the write
// lock does not come, neither row changes and nothing is logged.
ExamSaveResult SaveIst(const ExamEntry &e)
{
    const int code = ExamLineCode(e.kind);
    ExamSaveResult r = writeRun([&](Database &db) {
        Recordset enrolment = enrolmentOpen(db, e.ethsiaId);
        // Copied before the enrolment is edited, so the fields taken from it, such as the class in
        // TAJH, show the state before the exam, while NEA_TAJH gets the new class.
        Recordset line = lineStart(db, enrolment);
        boxesWrite(line, e);
        line.setValue(QStringLiteral("TEACH_NAME"), Variant(teacherName(enrolment.value(QStringLiteral("KAUHGHTHS")), kNoTeacherName)));
        line.update();
        // Read right after the insert, because the enrolment keeps it in LASTISTID as the link to
        // its latest exam line.
        const qint64 id = lastId(db);
        step(1);
        enrolment.edit();
        enrolment.setValue(QStringLiteral("HMEJ"), Variant(e.examDate));
        enrolment.setValue(QStringLiteral("LASTEXAMTYPE"), Variant(code));
        enrolment.setValue(QStringLiteral("LASTISTID"), Variant(id));
        // An inspection does not move the student, so the enrolment keeps its class; for the other
        // kinds the new class replaces it.
        if (e.kind != kExamInspection)
            enrolment.setValue(QStringLiteral("TAJH"), textOrNull(e.newClass));
        if (code == ExamLineCode(kExamPlacement))
            enrolment.setValue(QStringLiteral("TYPOS_EGGR"), Variant(QString::fromUtf8(kPlacementEnrolmentType)));
        enrolment.update();
        step(2);
        return id;
    });
    if (r.status == ExamSaveResult::Saved)
        actionLog("Student Examination registered SaveIst", r.lineId);
    return r;
}

namespace {

// The registration line of the year, found by text 101 or made; its values the exam line takes.
struct RegistrationLine {
    Variant instance, hmeg, ef, year, type, teacher;
};

// Returns the values of the first row that query 101 gives for the enrolment and year. Without
// such a row it adds one, dated fakeStart, inside the same transaction, so a failure later in the
// save takes the added row away again.
RegistrationLine HistoryFromEnrolmentBuild(Database &db, Recordset &enrolment, const ExamEntry &e, const QDate &fakeStart)
{
    const BoundSql q = GetSQL(101, {Variant(e.ethsiaId), Variant(e.schoolYear)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Dynaset, q.params);
    if (rs.eof()) {
        rs.addNew();
        // The counter is raised through the save's own connection, which has the common database
        // attached.
        rs.setValue(QStringLiteral("INSTANCE"), Variant(Increase_Counter(QStringLiteral("M_ET_INSTANCE"), db)));
        rs.setValue(QStringLiteral("HMEG"), Variant(fakeStart));
        rs.setValue(QStringLiteral("EF"), Variant(1));
        rs.setValue(QStringLiteral("HMEJ"), Variant(e.examDate));
        rs.setValue(QStringLiteral("MAUHMA"), enrolment.value(QStringLiteral("MAUHMA")));
        rs.setValue(QStringLiteral("SXOL_ETOS"), Variant(e.schoolYear));
        rs.setValue(QStringLiteral("TYPOS_EGGR"), Variant(GetMessage(115)));
        rs.setValue(QStringLiteral("TAJH"), textOrNull(e.oldClass));
        rs.setValue(QStringLiteral("PARATHRHS"), Variant(QString::fromUtf8(kFromHistoryRemark)));
        rs.setValue(QStringLiteral("ETHSIA_ID"), Variant(e.ethsiaId));
        rs.setValue(QStringLiteral("TEACH_NAME"),
                    Variant(teacherName(enrolment.value(QStringLiteral("KAUHGHTHS")), kUnknownTeacherName)));
        rs.setValue(QStringLiteral("WRITEN_FROM"), Variant(QStringLiteral("Εγγραφή")));
        rs.setValue(QStringLiteral("LINE_TYPE"), Variant(120));
        rs.setValue(QStringLiteral("AGM"), enrolment.value(QStringLiteral("AGM")));
        // Runs once every known value is set, so an old class left Null by textOrNull is stored as
        // an empty text.
        nullsFill(rs);
        rs.update();
        // Runs query 101 again so that the values returned below come from the stored row. This
        // works because the row was given the same ETHSIA_ID and school year that the query was
        // given.
        rs.requery();
        rs.moveFirst();
        step(1);
    }
    return {rs.value(QStringLiteral("INSTANCE")), rs.value(QStringLiteral("HMEG")), rs.value(QStringLiteral("EF")),
            rs.value(QStringLiteral("SXOL_ETOS")), rs.value(QStringLiteral("TYPOS_EGGR")),
            rs.value(QStringLiteral("TEACH_NAME"))};
}

}  // namespace

// Adds an exam line for the entry's school year, with the registration line it belongs to. The
// enrolment is only read here: its class and last exam stay as they are.
ExamSaveResult SaveOldIst(const ExamEntry &e)
{
    // The registration date of a made line: the setting's day and month in the year's first year.
    const QString dayMonth = NullToDefault(SettingGet(QStringLiteral("SemesterA_FakeDate"))).toString().trimmed();
    // A setting of "01/09" with a school year starting "2019" gives 1 September 2019. The date can
    // be invalid for one year only: "29/02" fails with 2019 but works with 2020.
    const QDate fakeStart = QDate::fromString(dayMonth + QLatin1Char('/') + e.schoolYear.left(4), QStringLiteral("dd/MM/yyyy"));
    // Refused before any connection is opened, even when the year already has a registration line
    // and the date would not be used.
    if (!fakeStart.isValid()) {
        ExamSaveResult r;
        r.status = ExamSaveResult::Refused;
        r.message = GetMessage(1126, {Variant(dayMonth)});
        return r;
    }
    ExamSaveResult r = writeRun([&](Database &db) {
        Recordset enrolment = enrolmentOpen(db, e.ethsiaId);
        // Has to come before the exam line: it supplies the values set below, and its own insert
        // must not come between the line's insert and lastId.
        const RegistrationLine reg = HistoryFromEnrolmentBuild(db, enrolment, e, fakeStart);
        Recordset line = lineStart(db, enrolment);
        boxesWrite(line, e);
        // From here the registration's values and the old class replace what lineStart copied from
        // the enrolment, which may describe a different year.
        line.setValue(QStringLiteral("INSTANCE"), reg.instance);
        line.setValue(QStringLiteral("HMEG"), reg.hmeg);
        line.setValue(QStringLiteral("EF"), reg.ef);
        line.setValue(QStringLiteral("SXOL_ETOS"), reg.year);
        line.setValue(QStringLiteral("TYPOS_EGGR"), reg.type);
        line.setValue(QStringLiteral("TEACH_NAME"), reg.teacher);
        line.setValue(QStringLiteral("TAJH"), textOrNull(e.oldClass));
        // Last before update(), so that it also sees what boxesWrite left Null: empty remarks
        // become empty texts, while missing grades and rank stay Null.
        nullsFill(line);
        line.update();
        const qint64 id = lastId(db);
        step(2);
        return id;
    });
    if (r.status == ExamSaveResult::Saved)
        actionLog("Student Examination registered SaveOldIst", r.lineId);
    return r;
}

}  // namespace varto
