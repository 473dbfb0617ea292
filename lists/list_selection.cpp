/*
 * Picks the enrolments that meet the lit criteria and stores them in LISTLINKS under the
 * operator's code. ListSelectionRun clears the operator's earlier rows, reads the candidates from
 * one snapshot and gives each a sign of 1s and 0s, a digit per lit criterion. Tests on the
 * candidate's own columns are made in memory; the rest go through RunQueries, which prepares its
 * queries once and caches balances, teachers and related lessons. Passing rows are held in memory
 * and written in one transaction after the scan, so an abandoned run writes nothing and a stopped
 * one writes what it had found.
 */
#include "lists/list_selection.h"

#include "core/lookups.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/numbers_dates.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QRegularExpression>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

const QString kNoTeacher = QStringLiteral("? Χωρίς διδάσκοντα");
constexpr int kTeacherSize = 50;

// A stored text asked once per run with a new value in one of its places for every row: the
// text is fetched and prepared once, and the row's value takes the place of a marker value.
class RowQuery {
public:
    // GetSQL decides where a value lands among the parameters, so the row's slot is found by
    // searching for the marker. The marker therefore has to differ from the other values; its
    // control characters see to that. The stored text must use the place as one parameter, because
    // only one slot is replaced later.
    RowQuery(Database &db, long number, QList<SqlArg> args, int rowPlace)
    {
        const Variant marker(QStringLiteral("\x01row\x01"));
        args[rowPlace] = SqlArg(marker);
        const BoundSql q = GetSQL(number, args);
        params_ = q.params;
        slot_ = int(params_.indexOf(marker));
        query_.emplace(db, q.sql);
    }
    bool exists(const Variant &value) { return query_->exists(with(value)); }
    // The open balance of the charges the query gives, each rounded to cents.
    Money balance(const Variant &value)
    {
        // The query's first three columns must be amounts in the order DebtBalance takes them.
        Money sum;
        for (const QList<Variant> &r : query_->rows(with(value)))
            sum += DebtBalance(r.at(0).toMoney(), r.at(1).toMoney(), r.at(2).toMoney());
        return sum;
    }

private:
    QList<Variant> with(const Variant &value)
    {
        // A copy is filled, so params_ stays the same template for each row.
        QList<Variant> p = params_;
        p[slot_] = value;
        return p;
    }
    std::optional<PreparedQuery> query_;
    QList<Variant> params_;
    int slot_ = -1;
};

// A chosen-items text too short to name an item names none.
QString itemsOrNone(const QString &items)
{
    const QString t = items.trimmed();
    // Even an empty item needs its two quotes, hence the limit of 2.
    return t.size() < 2 ? QStringLiteral("\"\"") : t;
}

// An item as the chosen-items texts write it: between double quotes, a double quote inside
// doubled, followed by a comma.
QString asItem(const QString &name)
{
    // The quotes and the comma let a plain contains() find whole items: "A", does not occur in
    // "AB",. The chosen text must therefore have a comma after its last item too. A name such as
    // A"B is written "A""B",.
    QString n = name.trimmed();
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QStringLiteral("\",");
}

// The leading number of a text, as typed into a short number box ("2a" is 2); 0 when it has none.
double leadingNumber(const QString &text)
{
    // Only a point counts as the decimal mark, so "2,5" gives 2. Leading blanks and a sign are
    // accepted.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// The choice is mapped to fixed fragments, so text from the form does not enter the SQL. Anything
// other than > or < means equality.
SqlFragment comparisonOf(const QString &chosen)
{
    if (chosen.trimmed() == QLatin1String(">"))
        return SqlFragment(">");
    if (chosen.trimmed() == QLatin1String("<"))
        return SqlFragment("<");
    return SqlFragment("=");
}

// Both ends belong to the range. A missing or unreadable date fails, so such a row cannot meet a
// date criterion.
bool inRange(const Variant &value, const QDate &from, const QDate &to)
{
    if (value.isNull() || value.isEmpty())
        return false;
    bool ok = false;
    const QDate d = value.toDate(&ok);
    return ok && d.isValid() && d >= from && d <= to;
}

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

struct Teacher {
    qint64 code = 0;
    QString name;
};

// One LISTLINKS row waiting to be written. otherInfos is filled for certificates only and is
// stored as NULL otherwise.
struct LinkRow {
    qint64 agm = 0;
    qint64 enrolment = 0;
    QString sign, teacher, sortText;
    Money debt;
    Variant otherInfos;
};

// Everything a run asks per row, prepared at its start and cached where a value repeats.
class RunQueries {
public:
    // A query is prepared only when its criterion is lit, so yearOfStudy, generalLesson, owes and
    // inGroups may be called only for lit criteria; otherwise their optional is empty.
    RunQueries(Database &db, const ListCriteria &c)
        : lessons_(db, QStringLiteral("SELECT RELATIVES FROM LESSONS WHERE LESSON_ID = ?"))
    {
        const Variant row;  // replaced per row
        // With all schools, or a current school number below 1, the year-of-study query gets a
        // blank in place of a school condition.
        const long school = c.allSchools ? 0 : long(State().CurrentSchoolID);
        const SqlFragment schoolCondition =
            school >= 1 ? SqlFragment(" AND SCHOOL_ID=") + SqlFragment::number(school) : SqlFragment(" ");
        if (c.lit[kCritYearOfStudy])
            years_.emplace(db, 71, QList<SqlArg>{row, comparisonOf(c.yearComparison), schoolCondition,
                                                 leadingNumber(c.yearText)},
                           0);
        if (c.lit[kCritGeneralLessons])
            general_.emplace(db, 118, QList<SqlArg>{row, itemsOrNone(c.generalLessons)}, 0);
        if (c.lit[kCritOwing])
            owing_.emplace(db, 123, QList<SqlArg>{row, c.debtFrom, c.debtTo}, 0);
        if (c.lit[kCritGroups])
            groups_.emplace(db, 69, QList<SqlArg>{row, itemsOrNone(c.groups)}, 0);
        // Prepared whatever is lit, because each passing row stores its student's balance. It uses
        // the debt dates even when the owing criterion is off.
        balance_.emplace(db, 124, QList<SqlArg>{row, c.debtFrom, c.debtTo}, 0);
    }

    bool yearOfStudy(qint64 agm) { return years_->exists(agm); }
    bool generalLesson(qint64 agm) { return general_->exists(agm); }
    // Strictly above zero: a settled or credit balance does not count as owing.
    bool owes(qint64 enrolment) { return owing_->balance(enrolment) > Money(); }
    bool inGroups(qint64 agm) { return groups_->exists(agm); }

    // A student with several enrolments comes up several times in a run, so the balance is worked
    // out once and kept.
    Money studentBalance(qint64 agm)
    {
        auto it = balances_.constFind(agm);
        if (it == balances_.constEnd())
            it = balances_.insert(agm, balance_->balance(agm));
        return *it;
    }

    // The reference points into the cache and should not be kept across another call, which may
    // insert an entry. Assignment 0 stands for a row without one.
    const Teacher &teacher(qint64 assignment)
    {
        auto it = teachers_.find(assignment);
        if (it == teachers_.end()) {
            Teacher t;
            t.code = TeacherCodeOfAssignment(long(assignment));
            QString name = TeacherNameOfAssignment(long(assignment), true);
            TextSqueezeSpaces(name);
            // Blanks were squeezed before the cut, so they do not use up the 50 characters.
            t.name = name == QLatin1String(kLessonMissing) ? kNoTeacher : name.left(kTeacherSize);
            it = teachers_.insert(assignment, t);
        }
        return *it;
    }

    // The related lessons of the lesson; nullopt when LESSONS has no such lesson.
    std::optional<QString> relatives(const Variant &lessonId)
    {
        if (lessonId.isNull() || lessonId.isEmpty())
            return std::nullopt;
        // A lesson that is not found is cached as nullopt and so is not looked up again. A lesson
        // found with no related lessons gives an empty text instead, and the caller relies on the
        // difference.
        const qint64 id = lessonId.toInt();
        auto it = relatives_.constFind(id);
        if (it == relatives_.constEnd()) {
            const QList<QList<Variant>> rows = lessons_.rows({id});
            it = relatives_.insert(id, rows.isEmpty() ? std::nullopt : std::optional(textOf(rows.first().first())));
        }
        return *it;
    }

private:
    PreparedQuery lessons_;
    std::optional<RowQuery> years_, general_, owing_, groups_, balance_;
    QHash<qint64, Money> balances_;
    QHash<qint64, Teacher> teachers_;
    QHash<qint64, std::optional<QString>> relatives_;
};

// The candidate row's columns, found once.
struct Columns {
    int onoma, epvnymo, birthdate, masterAgm, hmeg, mauhma, tajh, kauhghths, aneggr, lessonId, ethsiaId, ethsiaAgm;
    explicit Columns(const Recordset &rs)
        : onoma(rs.fieldIndex(QStringLiteral("ONOMA"))), epvnymo(rs.fieldIndex(QStringLiteral("EPVNYMO"))),
          birthdate(rs.fieldIndex(QStringLiteral("BIRTHDATE"))), masterAgm(rs.fieldIndex(QStringLiteral("MASTER_AGM"))),
          hmeg(rs.fieldIndex(QStringLiteral("HMEG"))), mauhma(rs.fieldIndex(QStringLiteral("MAUHMA"))),
          tajh(rs.fieldIndex(QStringLiteral("TAJH"))), kauhghths(rs.fieldIndex(QStringLiteral("KAUHGHTHS"))),
          aneggr(rs.fieldIndex(QStringLiteral("ANEGGR"))), lessonId(rs.fieldIndex(QStringLiteral("LESSON_ID"))),
          ethsiaId(rs.fieldIndex(QStringLiteral("ETHSIA_ID"))), ethsiaAgm(rs.fieldIndex(QStringLiteral("ETHSIA_AGM")))
    {
    }
};

}  // namespace

bool AnyCriterionOn(const ListCriteria &criteria)
{
    for (const bool on : criteria.lit)
        if (on)
            return true;
    return false;
}

// Limited to the current operator, so lists held by others in the same branch database stay
// intact.
void ListLinksClear()
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    db.execute(QStringLiteral("DELETE FROM LISTLINKS WHERE USER_CODE = ?"), {State().CurrentUserCode});
}

QString DebtBandText(Money debt)
{
    const Money top = Money::fromUnits(10000);
    if (debt > top)
        return QStringLiteral(" > 10.000 €");
    if (debt == Money())
        return QStringLiteral("Χωρίς χρέος");
    if (debt < Money())
        return QStringLiteral("Πιστωτικό  ");
    // Walks down from 10000 in steps of 250 to the first bound not above the debt: 300 stops at
    // 250 and gives the band 250 to 500, and exactly 250 falls in it too. Zero and negative debts
    // were answered above, so the walk ends at 0 at the latest, after 40 steps.
    const Money step = Money::fromUnits(250);
    Money b = top;
    while (b > debt)
        b -= step;
    // The fixed widths keep the lower bounds in order of amount when the bands are compared as
    // text for sorting.
    return QStringLiteral("> ") + TextPadLeft(platform::formatNumber(b.toDouble(), 2), 10) + QStringLiteral(" - ") +
           TextPadLeft(platform::formatNumber((b + step).toDouble(), 2) + QStringLiteral(" €"), 11);
}

ListRunResult ListSelectionRun(const ListCriteria &c, const ListRunHooks &hooks)
{
    ListRunResult result;
    // Returns before anything is cleared, so a run with nothing lit leaves the operator's earlier
    // rows in place.
    if (!AnyCriterionOn(c))
        return result;
    const WorkingState &s = State();

    // The school condition is appended with AND, so stored text 67 must end inside its WHERE
    // clause.
    BoundSql q = GetSQL(67);
    if (!c.allSchools)
        q.sql += (SqlFragment(" AND M_ETHSIA.SCHOOL_ID=") + SqlFragment::number(s.CurrentSchoolID)).text();
    // Cleared before the candidates are looked at, so a run that finds none does not leave the
    // previous selection to be printed.
    ListLinksClear();

    Database db = OpenDB(s.BranchDBPath, false, false);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof()) {
        result.outcome = ListRunResult::NoRows;
        return result;
    }
    if (hooks.started)
        hooks.started(rs.recordCount());

    const Columns col(rs);
    RunQueries ask(db, c);
    // The search texts are converted once, the same way as the row's names below. A lit name
    // criterion with a blank text passes each row, since an empty text is contained in any other.
    const QString firstName = TextGreekUpper(c.firstName.trimmed());
    const QString surname = TextGreekUpper(c.surname.trimmed());
    const QString status = c.status.trimmed();
    QList<LinkRow> rows;
    QList<qint64> missing;
    result.outcome = ListRunResult::Completed;

    for (; !rs.eof(); rs.moveNext()) {
        auto value = [&rs](int column) { return rs.field(column).value(); };
        const Variant agmValue = value(col.ethsiaAgm);
        const qint64 agm = agmValue.isNull() ? 0 : agmValue.toInt();
        const Variant assignment = value(col.kauhghths);
        const qint64 enrolment = value(col.ethsiaId).toInt();

        QString sign;
        // There is no early exit on a failed criterion, because the complete sign is stored with
        // the row.
        for (int k = 0; k < kCriteriaCount; ++k) {
            if (!c.lit[k])
                continue;
            bool pass = false;
            switch (k) {
            case kCritFirstName: pass = TextGreekUpper(textOf(value(col.onoma))).contains(firstName); break;
            case kCritSurname: pass = TextGreekUpper(textOf(value(col.epvnymo))).contains(surname); break;
            case kCritBirthDate: pass = inRange(value(col.birthdate), c.birthFrom, c.birthTo); break;
            case kCritEnrolDate: pass = inRange(value(col.hmeg), c.enrolledFrom, c.enrolledTo); break;
            case kCritSpecialLessons: {
                const Variant lesson = value(col.mauhma);
                // The lesson must match a whole chosen item; a row without a lesson fails.
                pass = !lesson.isNull() && c.specialLessons.contains(asItem(lesson.toString()));
                break;
            }
            case kCritClasses: {
                // the class code as a whole item: a chosen "AB" is not class "A"
                const QString code = textOf(value(col.tajh)).trimmed();
                pass = !code.isEmpty() && c.classes.contains(asItem(code));
                break;
            }
            case kCritYearOfStudy: pass = ask.yearOfStudy(value(col.masterAgm).toInt()); break;
            case kCritTeacher:
                // Fails when no teacher was chosen or the row has no assignment.
                pass = c.teacherCode && !assignment.isNull() && ask.teacher(assignment.toInt()).code == *c.teacherCode;
                break;
            case kCritGeneralLessons: pass = ask.generalLesson(agm); break;
            case kCritOwing: pass = ask.owes(enrolment); break;
            case kCritStatus: {
                const QString a = textOf(value(col.aneggr));
                // Only the first character is compared. A blank choice passes each row, while a
                // row without a status fails once one is chosen.
                pass = status.isEmpty() || (!a.isEmpty() && a.left(1) == status.left(1));
                break;
            }
            // One test serves both directions: with groupsExclude set, membership fails and
            // absence passes.
            case kCritGroups: pass = ask.inGroups(agm) != c.groupsExclude; break;
            }
            sign += pass ? QLatin1Char('1') : QLatin1Char('0');
        }

        // With three criteria lit and the first and third met, the sign is 101: it passes when any
        // one is enough and fails when all are required.
        const bool passes = c.anyCriterion ? sign.contains(QLatin1Char('1')) : !sign.contains(QLatin1Char('0'));
        if (passes) {
            LinkRow r;
            r.agm = agm;
            r.enrolment = enrolment;
            r.sign = sign;
            r.teacher = ask.teacher(assignment.isNull() ? 0 : assignment.toInt()).name;
            r.debt = ask.studentBalance(agm);
            // With any other sort key the sort text stays empty.
            if (c.sortKey == QLatin1String("TEACHER"))
                r.sortText = r.teacher;
            else if (c.sortKey == QLatin1String("MAUHMA"))
                r.sortText = textOf(value(col.mauhma));
            else if (c.sortKey == QLatin1String("DEBT"))
                r.sortText = DebtBandText(r.debt);
            if (c.output == kOutCertificates) {
                const Variant lesson = value(col.lessonId);
                const std::optional<QString> relatives = ask.relatives(lesson);
                // A lesson that cannot be found does not drop the row: its id is noted once for
                // the caller, with 0 for a row that names no lesson.
                if (!relatives) {
                    const qint64 id = lesson.isNull() || lesson.isEmpty() ? 0 : lesson.toInt();
                    if (!missing.contains(id))
                        missing.append(id);
                }
                // Commas enclose the text at both ends, so "5,8" becomes ",5,8,"; no related
                // lessons or a missing lesson give ",,".
                r.otherInfos = QLatin1Char(',') + relatives.value_or(QString()) + QLatin1Char(',');
            }
            rows.append(r);
        }
        ++result.candidates;
        // The count already includes this row, and without a rowDone hook the scan goes on.
        // Abandonment is checked before the stop request, so it wins when both occur and nothing
        // is stored.
        const bool goOn = !hooks.rowDone || hooks.rowDone(result.candidates);
        if (hooks.abandoned && hooks.abandoned()) {
            result.outcome = ListRunResult::Abandoned;
            return result;
        }
        if (!goOn) {
            result.outcome = ListRunResult::Stopped;
            break;
        }
    }
    rs.close();

    // All rows are stored together: if an insert fails, the commit is not reached.
    Transaction t(db);
    PreparedQuery add(db, QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID, Sign, TEACHER, SORTTEXT, "
                                         "DEBT, OTHERINFOS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const LinkRow &r : std::as_const(rows))
        add.execute({s.CurrentUserCode, r.agm, r.enrolment, r.sign, r.teacher, r.sortText, r.debt,
                     r.otherInfos.isEmpty() ? Variant::null() : r.otherInfos});
    t.commit();
    // Reached by completed and stopped runs alike. An abandoned run has returned earlier, without
    // handing over the missing lessons it had gathered.
    result.written = int(rows.size());
    result.missingLessons = missing;
    return result;
}

}  // namespace varto
