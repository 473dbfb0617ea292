/*
 * Reads, checks, saves and marks as deleted the rows behind the teachers' window: teachers, their
 * lessons and their absences. Functions that need the database open it themselves from the path
 * given, so no connection or cached row is shared between calls. Saves of whole rows pass through
 * a single routine that compares the row with what the user was shown before it writes. Deletes
 * set a DELETED flag inside a transaction that gives up quickly when the database is locked. The
 * user action log is written after the commit and only when the change went through.
 */
#include "teachers/teacher_records.h"

#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/identity_codes.h"
#include "lib/numbers_dates.h"
#include "lib/recordset_export.h"
#include "lib/text_utils.h"
#include "platform/base/dates.h"
#include "platform/base/error.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"

#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// A delete does not wait for another program's write lock beyond a moment.
constexpr int kNoWaitMs = 1000;

// Null and empty both become an empty text, which lets a field that was null when read match one
// that now holds an empty text.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Two readings of a field are the same value (no value and an empty text alike).
bool sameValue(const Variant &a, const Variant &b)
{
    // The comparison is made on texts, so a difference of type alone, such as a number against the
    // same number held as text, does not count as a change.
    return textOf(a) == textOf(b);
}

}  // namespace

// Runs `work` in one transaction and commits it. A lock held by another program comes back as an
// outcome with done false and a message; any other error, including one thrown by `work`, passes
// to the caller and the commit is not reached.
MarkOutcome WriteLockRun(const QString &dbPath, const std::function<void(Database &)> &work)
{
    Database db = OpenDB(dbPath, false, false);
    const int before = db.busyTimeout();
    db.setBusyTimeout(kNoWaitMs);
    // Held in an optional so that the transaction can be started inside the try block and still
    // live until the commit after it. Being declared after `db`, it is also destroyed before the
    // connection it belongs to.
    std::optional<Transaction> t;
    try {
        t.emplace(db);
    } catch (const platform::Error &e) {
        // The connection gets its former wait back on both paths, before the error is examined
        // here and before `work` runs below. The short wait therefore covers just the start of the
        // transaction.
        db.setBusyTimeout(before);
        if (e.number() != platform::db::err::Locked)
            throw;
        return {false, QStringLiteral("Message number ") + QString::number(e.number()) + QLatin1Char('\r') + e.description()};
    }
    db.setBusyTimeout(before);
    work(db);
    t->commit();
    return {true, QString()};
}

// Gives the tail of a query, for example "K_MASTER WHERE TEACH_CODE=12", used as the log's record
// of the row and, with a SELECT put before it, to read the row. Table and key are joined in
// unquoted, so pass names fixed in the code, not typed text.
QString KeyQuery(const char *table, const char *key, qint64 id)
{
    return QString::fromLatin1(table) + QStringLiteral(" WHERE ") + QString::fromLatin1(key) + QLatin1Char('=') +
           QString::number(id);
}

namespace {

// Table and key are fixed names from the callers; the id is bound. A done outcome means that the
// transaction was committed, not that a row had this id.
MarkOutcome rowDeleteMark(const QString &dbPath, const char *table, const char *key, qint32 id, const QString &title)
{
    const MarkOutcome outcome = WriteLockRun(dbPath, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE ") + QString::fromLatin1(table) + QStringLiteral(" SET DELETED = 1 WHERE ") +
                       QString::fromLatin1(key) + QStringLiteral(" = ?"),
                   {Variant(qint64(id))});
    });
    if (outcome.done)
        UserActionLog(title, KeyQuery(table, key, id), true, dbPath);
    return outcome;
}

// Counts by stepping through the result, so it works with any stored query, whatever columns it
// returns.
int rowCountOf(const QString &dbPath, const BoundSql &q)
{
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    int n = 0;
    for (; !rs.eof(); rs.moveNext())
        ++n;
    return n;
}

}  // namespace

const QStringList &TeacherCardFields()
{
    static const QStringList fields{
        QStringLiteral("EPVNYMO"),   QStringLiteral("ONOMA"),          QStringLiteral("PATRVNYMO"),
        QStringLiteral("BIRTHDATE"), QStringLiteral("ADT"),            QStringLiteral("ODOS"),
        QStringLiteral("TK"),        QStringLiteral("POLH"),           QStringLiteral("THLEFVNA"),
        QStringLiteral("FAX"),       QStringLiteral("AFM"),            QStringLiteral("DOY"),
        QStringLiteral("EMAIL"),     QStringLiteral("IPAGE"),          QStringLiteral("ADVSPEECHPHONE"),
        QStringLiteral("ADVSMSPHONE"), QStringLiteral("K_MA_ACTIVE"),  QStringLiteral("FYLO"),
        QStringLiteral("FAMILY_STATUS"), QStringLiteral("ONOMA_SYZ"),  QStringLiteral("CHILDREN"),
        QStringLiteral("AMT"),       QStringLiteral("COMMENTS")};
    return fields;
}

// Blanks around the text are dropped, but one inside it refuses the text: "1/2/2020 10:30" gives
// no date, so a time of day can't slip in. Empty text gives no date either, which makes the birth
// date compulsory in TeacherEntryProblems.
std::optional<QDate> TeacherDateRead(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' ')))
        return std::nullopt;
    const std::optional<QDateTime> d = platform::readDayMonthYear(t);
    if (!d || !d->date().isValid())
        return std::nullopt;
    return d->date();
}

// Returns the labels of the failing entries in a fixed order, all of them at once and not just the
// first; an empty list means that the entry may be saved.
QStringList TeacherEntryProblems(const QString &surname, const QString &name, const QString &birthDate,
                                 const QString &afm)
{
    QStringList failing;
    if (TextTrim(surname).isEmpty())
        failing.append(QStringLiteral("Επώνυμο"));
    if (TextTrim(name).isEmpty())
        failing.append(QStringLiteral("Όνομα"));
    if (!TeacherDateRead(birthDate))
        failing.append(QStringLiteral("Ημερ. γέννησης"));
    if (!AfmIsValid(afm, false))
        failing.append(QStringLiteral("Α.Φ.Μ."));
    return failing;
}

// Normalises what was typed to a plain whole number: " 03 " gives "3", while an empty text, "two"
// or "2,5" gives "0".
QString TeacherChildrenText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n != 0 ? QString::number(n) : QStringLiteral("0");
}

// An empty result means that no row has this id. Table and field names can't be bound as
// parameters, so they go through sqlIdentifier, while the id is bound.
TeacherValues TableRowRead(const QString &dbPath, const QString &table, const QString &keyField, qint32 id,
                           const QStringList &fields)
{
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + platform::db::sqlIdentifier(table) +
                                        QStringLiteral(" WHERE ") + platform::db::sqlIdentifier(keyField) + QStringLiteral(" = ?"),
                                    RecordsetType::Snapshot, {Variant(qint64(id))});
    TeacherValues values;
    if (rs.eof())
        return values;
    for (const QString &f : fields)
        values.insert(f, rs.value(f));
    return values;
}

// Rows marked as deleted are returned too, with their DELETED value. When these values are later
// handed to TeacherSave as `asRead`, a delete made in the meantime shows up as a change and stops
// the save.
TeacherValues TeacherRead(const QString &dbPath, qint32 teachCode)
{
    return TableRowRead(dbPath, QStringLiteral("K_MASTER"), QStringLiteral("TEACH_CODE"), teachCode,
                        TeacherCardFields() + QStringList{QStringLiteral("DELETED")});
}

// Adds a row or edits an existing one in a single transaction. For a new row `id` is ignored and
// the outcome carries the key of the row added. For an existing row the outcome may be Gone or
// ChangedMeanwhile, and both return before anything is written.
RowSaveOutcome TableRowSave(const QString &dbPath, const QString &table, const QString &keyField, bool isNew,
                                qint32 id, const TeacherValues &values, const TeacherValues &asRead,
                                const std::function<void(Recordset &)> &complete)
{
    RowSaveOutcome outcome;
    outcome.id = id;
    Database db = OpenDB(dbPath, false, false);
    Transaction t(db);
    Recordset rs;
    if (isNew) {
        rs = db.openRecordset(table, RecordsetType::Table);
        rs.addNew();
        // The key is taken from the fresh record before update(), while the recordset still stands
        // on it.
        outcome.id = qint32(rs.value(keyField).toInt());
    } else {
        rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + platform::db::sqlIdentifier(table) + QStringLiteral(" WHERE ") +
                                  platform::db::sqlIdentifier(keyField) + QStringLiteral(" = ?"),
                              RecordsetType::Dynaset, {Variant(qint64(id))});
        if (rs.eof()) {
            outcome.result = TeacherSaveResult::Gone;
            return outcome;
        }
        // Only the fields present in `asRead` are compared, so an empty map skips the check. If
        // the card was read with CHILDREN 1 and the row now holds 2, the save stops, even when the
        // user did not touch that field.
        for (auto it = asRead.cbegin(); it != asRead.cend(); ++it)
            if (!sameValue(rs.value(it.key()), it.value())) {
                outcome.result = TeacherSaveResult::ChangedMeanwhile;
                return outcome;
            }
        rs.edit();
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rs.setValue(it.key(), it.value());
    // Runs after the values are set, so it can read or override them, and before the nulls are
    // filled, so it still sees which fields have none.
    if (complete)
        complete(rs);
    RecordFillNulls(rs);
    rs.update();
    t.commit();
    return outcome;
}

// Any action other than "NEW" is an edit. The branch is set on new rows alone, so an edit leaves a
// teacher in the branch already stored. `values` must include EPVNYMO even when the surname is
// unchanged, because EPVNYMO_INDEX is rebuilt from it on every save and would otherwise become
// empty.
TeacherSaveOutcome TeacherSave(const QString &dbPath, const QString &action, qint32 teachCode, qint32 branchId,
                               const TeacherValues &values, const TeacherValues &asRead)
{
    const bool isNew = action == QLatin1String("NEW");
    TeacherValues trimmed;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        trimmed.insert(it.key(), it.value().isString() ? Variant(TextTrim(it.value().toString())) : it.value());
    if (isNew)
        trimmed.insert(QStringLiteral("BRANCH_CODE"), Variant(qint64(branchId)));
    trimmed.insert(QStringLiteral("EPVNYMO_INDEX"),
                   Variant(TextGreekUpper(TextTrim(textOf(values.value(QStringLiteral("EPVNYMO")))))));
    const RowSaveOutcome row = TableRowSave(dbPath, QStringLiteral("K_MASTER"), QStringLiteral("TEACH_CODE"), isNew,
                                            teachCode, trimmed, isNew ? TeacherValues() : asRead);
    // The row's own id is used from here on, since for a new teacher `teachCode` is not the key
    // that was given.
    const TeacherSaveOutcome outcome{row.result, row.id};
    if (outcome.result == TeacherSaveResult::Saved)
        UserActionLog(QStringLiteral("Teachers Teacher ") + action, KeyQuery("K_MASTER", "TEACH_CODE", outcome.teachCode),
                      true, dbPath);
    return outcome;
}

// Wraps the list's own query as a subquery, so matches are limited to rows that the list shows.
// The key text column must hold upper-cased text, as TeacherSave stores it, because the typed text
// is upper-cased before the comparison. Empty text finds nothing rather than everything.
QSet<qint32> ListSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &keyField,
                               const QString &keyTextField, const QString &text, bool anywhere)
{
    QSet<qint32> found;
    if (text.isEmpty())
        return found;
    // Escaping makes a typed % or _ stand for itself. Typing "ab" gives "AB%", a match at the
    // start, or "%AB%" with `anywhere`.
    const QString pattern = (anywhere ? QStringLiteral("%") : QString()) +
                            platform::db::sqlLikeEscape(TextGreekUpper(text)) + QLatin1Char('%');
    QList<Variant> params = listSql.params;
    // Parameters are bound by position, and the LIKE mark comes after those inside the subquery,
    // so the pattern must be last.
    params.append(Variant(pattern));
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ") + platform::db::sqlIdentifier(keyField) + QStringLiteral(" FROM (") +
                                        listSql.sql + QStringLiteral(") WHERE ") + platform::db::sqlIdentifier(keyTextField) +
                                        QStringLiteral(" LIKE ? ESCAPE '\\'"),
                                    RecordsetType::ForwardOnly, params);
    for (; !rs.eof(); rs.moveNext())
        found.insert(qint32(rs.field(0).value().toInt()));
    return found;
}

QSet<qint32> TeacherSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &text)
{
    return ListSearchMatches(dbPath, listSql, QStringLiteral("TEACH_CODE"), QStringLiteral("EPVNYMO_INDEX"), text, false);
}

// Derives the enabled controls from the counts alone. With 3 teachers, 1 lesson, no students and 2
// groups, the teacher can be edited but not deleted, and the print of students and groups is on.
TeacherControlsState TeacherControlsStateOf(const TeacherListCounts &c)
{
    TeacherControlsState s;
    const bool teacher = c.teachers > 0, lesson = c.lessons > 0;
    s.search = teacher;
    s.editTeacher = teacher;
    s.deleteTeacher = teacher && c.students == 0 && c.groups == 0;
    s.folderAndCard = teacher;
    s.newLesson = teacher;
    s.editDeleteLesson = lesson;
    s.newAbsenceBonus = lesson;
    s.editDeleteAbsence = c.absences > 0;
    s.editDeleteBonus = c.bonuses > 0;
    s.printStudentsGroups = c.students > 0 || c.groups > 0;
    return s;
}

// TeacherDeleteMark does not consult this count; asking first is up to the caller.
int TeacherDeleteBlockers(const QString &dbPath, qint32 teachCode)
{
    return rowCountOf(dbPath, GetSQL(30, {Variant(qint64(teachCode))}));
}

int LessonDeleteBlockers(const QString &dbPath, qint32 kEtId)
{
    return rowCountOf(dbPath, GetSQL(36, {Variant(qint64(kEtId))}));
}

// The teacher's row and the stored statements for lessons and absences run in one transaction, so
// either all of the marks are committed or none.
MarkOutcome TeacherDeleteMark(const QString &dbPath, qint32 teachCode)
{
    const Variant code{qint64(teachCode)};
    const MarkOutcome outcome = WriteLockRun(dbPath, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE K_MASTER SET DELETED = 1 WHERE TEACH_CODE = ?"), {code});
        const BoundSql lessons = GetSQL(31, {code});
        db.execute(lessons.sql, lessons.params);
        const BoundSql absences = GetSQL(39, {code});
        db.execute(absences.sql, absences.params);
    });
    if (outcome.done)
        UserActionLog(QStringLiteral("Teachers Teacher Deleted"), KeyQuery("K_MASTER", "TEACH_CODE", teachCode), true,
                      QString());
    return outcome;
}

MarkOutcome LessonDeleteMark(const QString &dbPath, qint32 kEtId)
{
    return rowDeleteMark(dbPath, "K_ETHSIA", "K_ET_ID", kEtId, QStringLiteral("Teachers Lesson ToDelete"));
}

MarkOutcome AbsenceDeleteMark(const QString &dbPath, qint32 kAbId)
{
    return rowDeleteMark(dbPath, "K_ABSENCE", "K_AB_ID", kAbId, QStringLiteral("Teachers Absence ToDelete"));
}

// Turns a typed grid cell into the value to store, or into a refusal with a message number. An
// unknown field is refused with number 0, which means no message. Field names match here in any
// letter case, whereas AbsenceCellSave wants the exact spelling.
AbsenceCellValue AbsenceCellCheck(const QString &field, const QString &text)
{
    const QString t = TextTrim(text);
    if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        const std::optional<QDate> d = TeacherDateRead(t);
        return d ? AbsenceCellValue{true, 0, Variant(*d)} : AbsenceCellValue{false, kMsgDateInvalid, Variant()};
    }
    if (field.compare(QLatin1String("From"), Qt::CaseInsensitive) == 0 ||
        field.compare(QLatin1String("To"), Qt::CaseInsensitive) == 0) {
        if (!TimeTextIsValid(Variant(t)))
            return {false, 15, Variant()};
        // Pads both parts to two digits, so "9:5" is stored as "09:05". Taking parts[1] relies on
        // the check above to have let through only texts with a colon.
        const QStringList parts = t.split(QLatin1Char(':'));
        return {true, 0,
                Variant(QStringLiteral("%1:%2").arg(parts[0].trimmed().toInt(), 2, 10, QLatin1Char('0'))
                            .arg(parts[1].trimmed().toInt(), 2, 10, QLatin1Char('0')))};
    }
    if (field.compare(QLatin1String("POSON"), Qt::CaseInsensitive) == 0) {
        // An emptied amount cell means zero, not an error. A text that passes the character test
        // can still be refused by Money::fromText, which leaves `m` unset.
        const QString amount = t.isEmpty() ? QStringLiteral("0") : t;
        std::optional<platform::Money> m;
        if (TextOnlyOfChars(QStringLiteral("1234567890.,"), amount) && amount.count(QLatin1Char(',')) <= 1)
            m = platform::Money::fromText(amount);
        if (!m)
            return {false, 32, Variant()};
        return {true, 0, Variant(m->rounded(2))};
    }
    if (field.compare(QLatin1String("AITIA"), Qt::CaseInsensitive) == 0)
        return {true, 0, Variant(t.left(50))};
    return {false, 0, Variant()};
}

// Writes one cell that AbsenceCellCheck has already converted; the value itself is not checked
// again. Returns false when the row no longer exists, and throws for a field outside the list
// before the database is opened.
bool AbsenceCellSave(const QString &dbPath, qint32 kAbId, const QString &field, const Variant &value)
{
    // The column name becomes part of the SQL text, so it is taken from this fixed list.
    static const QStringList editable{QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("To"),
                                      QStringLiteral("POSON"), QStringLiteral("AITIA")};
    const int i = int(editable.indexOf(field));
    if (i < 0)
        throw platform::Error(platform::Error::InvalidArgument, QStringLiteral("Το πεδίο δεν διορθώνεται: ") + field);
    const QString query = KeyQuery("K_ABSENCE", "K_AB_ID", kAbId);
    const QString select = QStringLiteral("SELECT * FROM ") + query;
    // Declared outside the block because the log entry is written after the transaction and its
    // connection have been closed.
    QString before, after;
    {
        Database db = OpenDB(dbPath, false, false);
        Transaction t(db);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT K_AB_ID FROM K_ABSENCE WHERE K_AB_ID = ?"),
                                        RecordsetType::ForwardOnly, {Variant(qint64(kAbId))});
        if (rs.eof())
            return false;
        rs.close();
        // The old row must be read ahead of the update, since the log entry sets it beside the new
        // one.
        before = SqlToText(dbPath, select, true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
        db.execute(QStringLiteral("UPDATE K_ABSENCE SET ") + platform::db::sqlIdentifier(editable.at(i)) +
                       QStringLiteral(" = ? WHERE K_AB_ID = ?"),
                   {value, Variant(qint64(kAbId))});
        after = SqlToText(dbPath, select, true, QStringLiteral(";"), false, 0, QStringLiteral("NULL"));
        t.commit();
    }
    UserActionLog(QStringLiteral("Teachers Absence GridEdit"), query, true, dbPath,
                  QStringLiteral("Πριν: ") + before + QStringLiteral("\r\nΜετά: ") + after);
    return true;
}

}  // namespace varto
