/*
 * Builds the lines of a registry book from enrolment rows into a fresh table of the work database.
 * The two entry points differ in their source statement and in whether rows are filtered: a main
 * book tests each row against its period, a supplementary book takes the enrolments chosen for it.
 * For each row the builder looks up the class, applies the filter, then composes the names, dates,
 * remark and teacher and inserts the line. The inserts form one transaction, and the table
 * outlives the build only when at least one line was taken and no row stopped it; the caller then
 * owns it and can remove it with BookWorkTableDrop.
 */
#include "books/book_lines.h"

#include "books/book_archive.h"
#include "books/book_periods.h"
#include "books/stored_query.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace varto {

using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

const QString kTransferKind = QStringLiteral("Από Μετεγγραφή");

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// Null and empty give an invalid date, which callers must test with isValid; the time of day is
// dropped.
QDate dateOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QDate();
    return v.toDateTime().date();
}

// The teacher's lesson (K_ETHSIA) with the names of its teacher and of its supervising teacher:
// one statement gives the line's teacher text and teacher code.
const char kTeacherSql[] =
    "SELECT K_ETHSIA.TEACH_CODE AS TEACH_CODE, IFNULL(K_ETHSIA.EPIBLEPVN, 0) AS EPIBLEPVN, "
    "T.TEACH_CODE AS T_CODE, T.EPVNYMO AS T_EPVNYMO, T.ONOMA AS T_ONOMA, "
    "S.TEACH_CODE AS S_CODE, S.EPVNYMO AS S_EPVNYMO, S.ONOMA AS S_ONOMA "
    "FROM (K_ETHSIA LEFT JOIN K_MASTER AS T ON T.TEACH_CODE = K_ETHSIA.TEACH_CODE) "
    "LEFT JOIN K_MASTER AS S ON S.TEACH_CODE = IFNULL(K_ETHSIA.EPIBLEPVN, 0) "
    "WHERE K_ETHSIA.K_ET_ID = ? ORDER BY K_ETHSIA.rowid LIMIT 1";

struct TeacherOfLine {
    QString text;
    qint64 code = 0;  // the supervising teacher when there is one, else the teacher
};

// A typed supervisor text wins over the database names, then comes the supervising teacher, then
// the teacher, then a fixed text. The code is settled separately and ignores the typed text. With
// teacher 12 and supervising teacher 30 the code is 30; if K_MASTER has no row for 30, the name
// shown is that of 12 while the code stays 30.
TeacherOfLine teacherOf(PreparedQuery &q, const QString &supervisor, qint32 kEtId)
{
    TeacherOfLine t;
    const QList<QList<Variant>> rows = q.rows({qint64(kEtId)});
    QString text;
    if (rows.isEmpty()) {
        text = QString::fromUtf8(kLessonMissing);
    } else {
        // the columns of kTeacherSql
        const QList<Variant> &r = rows.first();
        const qint64 supervisorCode = NullToDefault(r.at(1)).toInt();
        // A lesson key below 1 gives code 0 even if a row was found for it.
        t.code = kEtId < 1 ? 0 : supervisorCode != 0 ? supervisorCode : NullToDefault(r.at(0)).toInt();
        // The joined TEACH_CODE, not the name, tells whether the K_MASTER row exists, so a teacher
        // whose names are empty still counts as found.
        if (!r.at(5).isNull())
            text = textOf(r.at(6)) + QLatin1Char(' ') + textOf(r.at(7));
        else if (!r.at(2).isNull())
            text = textOf(r.at(3)) + QLatin1Char(' ') + textOf(r.at(4));
        else
            text = QString::fromUtf8(kTeacherMissing);
    }
    t.text = TextTrim(TextTrim(supervisor).isEmpty() ? text : supervisor).left(50);
    return t;
}

// The fields of a line, in the order of the work table.
const QStringList &lineFields()
{
    // The values in lineAdd are bound by position, so a field added, removed or moved here needs
    // the same change there.
    static const QStringList fields = {
        QStringLiteral("INSTANCE_ID"), QStringLiteral("AGM"),        QStringLiteral("NAME"),
        QStringLiteral("NAME_INDEX"),  QStringLiteral("FNAME"),      QStringLiteral("ETOSGEN"),
        QStringLiteral("ADDRESS"),     QStringLiteral("HMEG"),       QStringLiteral("CLASSNAME"),
        QStringLiteral("CLASSORDER"),  QStringLiteral("TEACHER"),    QStringLiteral("MAUHMA"),
        QStringLiteral("PARAT"),       QStringLiteral("LESSONORDER"), QStringLiteral("SXOLH"),
        QStringLiteral("TMHMA"),       QStringLiteral("LessonID"),   QStringLiteral("K_MASTER_TEACH_CODE"),
        QStringLiteral("M_ETHSIA_ETHSIA_ID"), QStringLiteral("M_ETHSIA_LASTISTID"), QStringLiteral("BranchID"),
        QStringLiteral("SchoolID")};
    return fields;
}

// One build: the source rows, the work table and the statements of the per-row lookups, each
// prepared once.
class BookBuilder {
public:
    // The input is held by reference and must outlive the builder. The per-row statements are
    // prepared on the branch connection once, and each row then only supplies its own values.
    BookBuilder(const BookBuildInput &in, const BoundSql &source)
        : in_(in), branch_(OpenDB(State().BranchDBPath, false, false)),
          classRow_(branch_, QStringLiteral("SELECT STATUS, GREEK, CLASSORDER FROM LEVELS WHERE CLASSCODE = ? "
                                            "ORDER BY rowid LIMIT 1")),
          teacher_(branch_, QString::fromLatin1(kTeacherSql)),
          placement_(branch_, GetSQL(63, {qint64(0), qint64(1)})),
          promoted_(branch_, GetSQL(62, {qint64(0), qint64(1), qint64(2)})),
          eeCount_(branch_, in.semesterA ? GetSQL(180, {qint64(0)}) : GetSQL(181, {qint64(0)})),
          limits_(BookSemesterLimitsGet(in.semesterA)),
          autoAlways_(SettingGet(QStringLiteral("YppoBookAddAutoCommentsAlways")).toBool()),
          schoolYearStart_(State().SchoolYearStart.toDateTime().date()), source_(source)
    {
    }

    // There are three ways out: an error drops the table and rises again, a fill that returns
    // false drops it and gives a result without a table name, and a successful fill hands the name
    // to the caller.
    BookBuildResult build(bool mainBook)
    {
        const WorkingState &s = State();
        BookBuildResult r;
        const QString table = TempTableCreate(s.WorkDBPath, templateFields());
        if (table == QLatin1String(kTempTableError))
            throw Error(Error::InvalidArgument, QStringLiteral("Δεν βρέθηκε ελεύθερος πίνακας εργασίας στη βάση %1").arg(s.WorkDBPath),
                        QStringLiteral("BookLinesBuild"));
        bool keep = false;
        try {
            // The work connection and the transaction are local to fill, so they are gone before
            // BookWorkTableDrop opens its own connection to drop the table.
            keep = fill(table, mainBook, r);
        } catch (...) {
            BookWorkTableDrop(table);
            throw;
        }
        if (!keep) {
            BookWorkTableDrop(table);
            // Lines counted before a stop were rolled back: if the sixth row stops the book after
            // five inserts, the result has 0 lines, with the stop details still set.
            r.lines = 0;
            return r;
        }
        r.table = table;
        return r;
    }

private:
    // The fields of the template's YPPO_BOOK; a template without it cannot make a book.
    static TableStructure templateFields()
    {
        const QString path = State().TemplateDBPath;
        // A missing template file and a template without the table both give an empty structure,
        // and so the same error.
        const TableStructure fields =
            QFileInfo(path).isFile() ? DbTableStructure(path, QStringLiteral("YPPO_BOOK")) : TableStructure();
        if (fields.isEmpty())
            throw Error(Error::FileNotFound,
                        QStringLiteral("Λείπει ο πίνακας YPPO_BOOK της βάσης προτύπων %1: το μαθητολόγιο δεν μπορεί να συνταχθεί.")
                            .arg(path),
                        QStringLiteral("BookLinesBuild"));
        return fields;
    }

    bool fill(const QString &table, bool mainBook, BookBuildResult &r)
    {
        Database work = OpenDB(State().WorkDBPath, false, false);
        QStringList marks;
        for (int i = 0; i < lineFields().size(); ++i)
            marks << QStringLiteral("?");
        // The field list and the question marks both come from lineFields, so their numbers always
        // agree.
        PreparedQuery insert(work, QStringLiteral("INSERT INTO ") + platform::db::sqlIdentifier(table) + QStringLiteral(" (") +
                                       lineFields().join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                       marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
        Recordset rs = branch_.openRecordset(source_.sql, RecordsetType::Snapshot, source_.params);
        if (rs.eof())
            return false;
        // The last row is visited before recordCount is read, so that the progress callback gets a
        // total; the empty set has already returned above.
        rs.moveLast();
        const int count = rs.recordCount();
        rs.moveFirst();
        Transaction t(work);
        // The position counts source rows, whereas r.lines counts only those taken: 10 rows with 3
        // passed over end at position 10 with 7 lines.
        for (int position = 1; !rs.eof(); rs.moveNext(), ++position) {
            const QString progress = textOf(rs.value(QStringLiteral("ETHSIA_ID"))) + QLatin1Char('-') +
                                     textOf(rs.value(QStringLiteral("EPVNYMO")));
            if (in_.progress)
                in_.progress(position, count, progress);
            const QString classCode = textOf(rs.value(QStringLiteral("TAJH")));
            std::optional<ClassRow> cls;
            // The class stays unset both for a Null TAJH and for a code that LEVELS does not have.
            // This is tested before the main-book filter, so even a row the filter would pass over
            // stops the book.
            if (!rs.value(QStringLiteral("TAJH")).isNull())
                cls = classRowOf(classCode);
            if (!cls) {
                // No class: the whole book stops, and nothing of it is kept.
                r.stopped = true;
                r.stopLesson = textOf(rs.value(QStringLiteral("MAUHMA")));
                r.stopProgress = progress;
                t.rollback();
                return false;
            }
            if (mainBook && !takenInMainBook(rs, *cls))
                continue;
            lineAdd(rs, *cls, insert);
            ++r.lines;
        }
        // When every row was passed over there is nothing to commit, and build drops the empty
        // table.
        if (r.lines == 0)
            return false;
        t.commit();
        return true;
    }

    // Name and order stay as LEVELS holds them, Null included, and go into the line unchanged;
    // only the status is turned into a number, with Null read as 0.
    struct ClassRow {
        qint64 status = 0;
        Variant name;
        Variant order;
    };

    std::optional<ClassRow> classRowOf(const QString &code)
    {
        const QList<QList<Variant>> rows = classRow_.rows({code});
        if (rows.isEmpty())
            return std::nullopt;
        return ClassRow{NullToDefault(rows.first().at(0)).toInt(), rows.first().at(1), rows.first().at(2)};
    }

    // In semester A a row needs an enrolment date within the period, both end days included, and a
    // class of status 0. In the other semester a promotion within its own period or a changed
    // teacher is enough by itself, whatever the class status; a row without a valid date is still
    // left out before those tests.
    bool takenInMainBook(Recordset &rs, const ClassRow &cls)
    {
        const QDate enrolled = dateOf(rs.value(QStringLiteral("HMEG")));
        if (!enrolled.isValid())
            return false;  // an enrolment without a date cannot be held against the period
        bool take = enrolled >= in_.enrolledFrom && enrolled <= in_.enrolledTo && cls.status == 0;
        if (!in_.semesterA) {
            const qint64 id = rs.value(QStringLiteral("ETHSIA_ID")).toInt();
            const bool promoted = promoted_.exists({id, in_.promotedFrom, in_.promotedTo});
            // This is the same teacher text that lineAdd would store, so the comparison is with
            // what the new book would show.
            const QString teacher = teacherOf(teacher_, textOf(rs.value(QStringLiteral("SUPERVISOR"))),
                                              qint32(NullToDefault(rs.value(QStringLiteral("KAUHGHTHS"))).toInt()))
                                        .text;
            const double agm = NullToDefault(rs.value(QStringLiteral("AGM"))).toDouble();
            const qint32 lessonId = qint32(NullToDefault(rs.value(QStringLiteral("LESSON_ID"))).toInt());
            // A callback given in the input replaces the lookup in the archived books, which are
            // then not read at all.
            const bool changed = in_.teacherChanged ? in_.teacherChanged(agm, lessonId, teacher)
                                                    : semesterATeachers().changed(agm, lessonId, teacher);
            take = take || promoted || changed;
        }
        return take;
    }

    // The teachers of the semester-A books, read at the first question of the build.
    const SemesterATeachers &semesterATeachers()
    {
        // The archived books are needed only by a main book of the second semester without a
        // callback, so reading them waits until then, and the object is reused for the remaining
        // rows.
        if (!teachersA_) {
            // A choice of all schools passes 0; otherwise the input's school counts, and the
            // working state's when the input has 0.
            const qint32 school = in_.allSchools ? 0 : in_.currentSchoolId ? in_.currentSchoolId : State().CurrentSchoolID;
            const qint32 branchId = in_.currentBranchId ? in_.currentBranchId : State().CurrentBranchID;
            teachersA_.emplace(in_.schoolYear, branchId, school);
        }
        return *teachersA_;
    }

    void lineAdd(Recordset &rs, const ClassRow &cls, PreparedQuery &insert)
    {
        const qint64 id = rs.value(QStringLiteral("ETHSIA_ID")).toInt();
        // The automatic remark is built in steps whose order matters: a transfer text replaces the
        // single blank, a placement date replaces either, and the ΕΕ count goes in front of
        // whatever is left. A transfer with a count of 2 gives "ΕΕ2 μετεγγραφή από: ..."; with a
        // placement as well, the transfer text is lost and the count stays.
        QString autoText = QStringLiteral(" ");
        if (textOf(rs.value(QStringLiteral("TYPOS_EGGR"))) == kTransferKind)
            autoText = QStringLiteral("μετεγγραφή από: ") + textOf(rs.value(QStringLiteral("METEGGRAFH")));
        std::optional<QDate> placement;
        const QList<QList<Variant>> placements = placement_.rows({id, schoolYearStart_});
        if (!placements.isEmpty()) {
            const QDate d = dateOf(placements.first().value(0));
            if (d.isValid())
                placement = d;
        }
        if (placement)
            autoText = QStringLiteral("Με κατάταξη στις ") + placement->toString(QStringLiteral("dd/MM/yyyy"));
        // The count is the number of rows the statement returns, not a value read from one of
        // them.
        const int ee = qint16(eeCount_.rows({id}).size());
        if (ee > 0)
            autoText = QStringLiteral("ΕΕ") + QString::number(ee) + QLatin1Char(' ') + autoText;

        const QString name = (textOf(rs.value(QStringLiteral("EPVNYMO"))) + QLatin1Char(' ') +
                              textOf(rs.value(QStringLiteral("ONOMA"))))
                                 .left(100);
        const QDate birth = dateOf(rs.value(QStringLiteral("BIRTHDATE")));
        QString address = textOf(rs.value(QStringLiteral("ODOS"))) + QStringLiteral(", ") + textOf(rs.value(QStringLiteral("TK"))) +
                          QLatin1Char(' ') + textOf(rs.value(QStringLiteral("POLH")));
        // The squeezed text comes back in address itself, so this must run before the insert.
        TextSqueezeSpaces(address, 60);
        // A placement date is shown as it is, while an enrolment date first goes through the
        // limits of the semester. Without either, the field is Null.
        Variant shownDate;
        if (placement) {
            shownDate = Variant(*placement);
        } else {
            const QDate enrolled = dateOf(rs.value(QStringLiteral("HMEG")));
            shownDate = enrolled.isValid() ? Variant(BookEnrolmentDateGet(enrolled, limits_)) : Variant::null();
        }
        const QString ownRemark = textOf(rs.value(QStringLiteral("PARAT_YPPO")));
        // With the setting on, the student's own remark and the automatic one are joined and
        // shortened to 250 characters. With it off, the automatic text appears only when the own
        // remark is blank, and an own remark is stored unshortened.
        const QString remark = autoAlways_ ? TextShortenMiddle(ownRemark + QLatin1Char(' ') + autoText, 250, QStringLiteral("..."))
                               : !TextTrim(ownRemark).isEmpty() ? ownRemark
                                                                : autoText;
        const TeacherOfLine teacher = teacherOf(teacher_, textOf(rs.value(QStringLiteral("SUPERVISOR"))),
                                                qint32(NullToDefault(rs.value(QStringLiteral("KAUHGHTHS"))).toInt()));
        const WorkingState &s = State();
        // The values follow the order of lineFields. NAME_INDEX is made from the name already cut
        // to 100 characters, so both describe the same text, and a branch or school of 0 in the
        // input falls back to that of the working state.
        insert.execute({rs.value(QStringLiteral("INSTANCE")),
                    rs.value(QStringLiteral("AGM")),
                    name,
                    TextGreekUpper(name),
                    textOf(rs.value(QStringLiteral("PATRVNYMO"))).left(30),
                    birth.isValid() ? QString::number(birth.year()) : QString(),
                    address,
                    shownDate,
                    cls.name,
                    cls.order,
                    teacher.text,
                    rs.value(QStringLiteral("MAUHMA")),
                    remark,
                    rs.value(QStringLiteral("BOOK_ORDER")),
                    rs.value(QStringLiteral("SXOLH")),
                    rs.value(QStringLiteral("TMHMA")),
                    rs.value(QStringLiteral("LESSON_ID")),
                    teacher.code,
                    id,
                    rs.value(QStringLiteral("LASTISTID")),
                    qint64(in_.currentBranchId ? in_.currentBranchId : s.CurrentBranchID),
                    qint64(in_.currentSchoolId ? in_.currentSchoolId : s.CurrentSchoolID)});
    }

    const BookBuildInput &in_;
    // The connection must stay declared before the statements: members are built in this order and
    // destroyed in reverse, so it exists before they are prepared and outlives them.
    Database branch_;
    PreparedQuery classRow_;
    PreparedQuery teacher_;
    StoredQuery placement_;
    StoredQuery promoted_;
    StoredQuery eeCount_;
    BookSemesterLimits limits_;
    bool autoAlways_ = false;
    QDate schoolYearStart_;
    BoundSql source_;
    std::optional<SemesterATeachers> teachersA_;
};

}  // namespace

bool BookChosenEnrolmentsValid(const QString &list)
{
    // One or more whole numbers separated by single commas: "12,15" passes, while an empty list,
    // "12," and "12, 15" do not.
    static const QRegularExpression wholeNumbers(QStringLiteral("^\\d+(,\\d+)*$"));
    return wholeNumbers.match(list).hasMatch();
}

BookBuildResult MainBookLinesBuild(const BookBuildInput &in)
{
    const qint32 school = in.currentSchoolId ? in.currentSchoolId : State().CurrentSchoolID;
    // The school condition is spliced into the statement as a fragment, with the number coming
    // from an integer; for all schools a blank takes its place.
    const BoundSql source = in.allSchools ? GetSQL(61, {SqlFragment(" ")})
                                          : GetSQL(61, {SqlFragment(" AND M_ETHSIA.SCHOOL_ID=") + SqlFragment::number(school)});
    BookBuilder b(in, source);
    return b.build(true);
}

BookBuildResult SupplementaryBookLinesBuild(const BookBuildInput &in)
{
    // The list is checked before it reaches the statement, and a list of another form returns a
    // default result before any table is made.
    if (!BookChosenEnrolmentsValid(in.chosenEnrolments))
        return {};
    BookBuilder b(in, GetSQL(159, {in.chosenEnrolments}));
    // No period test applies to chosen enrolments, but a row without a class still stops the book.
    return b.build(false);
}

QString BookLineTeacherText(const QString &supervisor, qint32 kEtId)
{
    // Each call opens the branch database and prepares the statement anew, which suits a single
    // line; a build reuses its own prepared statement for the same rule.
    Database branch = OpenDB(State().BranchDBPath, false, false);
    PreparedQuery q(branch, QString::fromLatin1(kTeacherSql));
    return teacherOf(q, supervisor, kEtId).text;
}

void BookWorkTableDrop(const QString &table)
{
    const QString path = State().WorkDBPath;
    // An empty name, a missing file or a table already gone is passed over quietly, so a repeated
    // call does no harm.
    if (table.isEmpty() || !QFileInfo(path).isFile() || !DbTableExists(table, path))
        return;
    Database work = OpenDB(path, false, false);
    work.execute(QStringLiteral("DROP TABLE ") + platform::db::sqlIdentifier(table));
}

}  // namespace varto
