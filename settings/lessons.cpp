/*
 * Checks, saves, deletes, finds and prints the lessons of a school. Nothing is remembered between
 * calls: functions take the database path and open the database for the one task. An entry goes
 * through LessonEntryCheck first and then to LessonTableSave, which does not repeat those checks;
 * likewise LessonDelete does not ask LessonIsInUse, so that question belongs to the caller. Names
 * are compared after TextGreekUpper on both sides, and field values pass through LessonFieldText,
 * so Null and an empty text look the same to the comparisons and the print-out.
 */
#include "settings/lessons.h"

#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/sql_text.h"

#include <QSet>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// Greek capitals, not the Latin letters that look like them; a kind typed with a Latin letter
// would equal neither.
const QString kSpecial = QStringLiteral("Ε");
const QString kCompulsory = QStringLiteral("Υ");

// Names the row for the action log, for example "LESSONS WHERE LESSON_ID=12"; the id is an
// integer, so it needs no quoting.
QString lessonQuery(qint32 lessonId)
{
    return QStringLiteral("LESSONS WHERE LESSON_ID=") + QString::number(lessonId);
}

// Only asks whether a first row exists and reads no field, so the select list of the query does
// not matter.
bool anyRow(const QString &dbPath, const QString &sql, const QList<Variant> &params)
{
    Database db = OpenDB(dbPath, false, true);
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    return !rs.eof();
}

}  // namespace

QString LessonFieldText(const Variant &value)
{
    return value.isNull() || value.isEmpty() ? QString() : value.toString();
}

QStringList LessonFields()
{
    return {QStringLiteral("MAUHMA"),     QStringLiteral("FULLTITLE"),  QStringLiteral("SXOLH"),
            QStringLiteral("TMHMA"),      QStringLiteral("RELATIVES"),  QStringLiteral("CLASS_SET"),
            QStringLiteral("ANAGNVRISM"), QStringLiteral("XARAKTHRAS"), QStringLiteral("PresencesChargeEvery"),
            QStringLiteral("SCHOOL_ID")};
}

// The numbers must stay in step with the message catalogue; None falls through to 0.
int LessonEntryFaultMessage(LessonEntryFault fault)
{
    switch (fault) {
    case LessonEntryFault::NameMissing: return 104;
    case LessonEntryFault::FullTitleMissing: return 124;
    case LessonEntryFault::ClassSetMissing: return 121;
    case LessonEntryFault::NameTaken: return 37;
    case LessonEntryFault::None: break;
    }
    return 0;
}

// The checks that need only the entry come first, so the database is opened only for an entry that
// is otherwise complete.
LessonEntryFault LessonEntryCheck(const QString &dbPath, qint32 schoolId, const LessonTableEntry &entry)
{
    if (TextTrim(entry.name).isEmpty())
        return LessonEntryFault::NameMissing;
    if (TextTrim(entry.fullTitle).isEmpty())
        return LessonEntryFault::FullTitleMissing;
    // A missing class set is a fault for the special kind alone; other kinds may leave it empty.
    if (TextTrim(entry.classSet).isEmpty() && entry.kind == kSpecial)
        return LessonEntryFault::ClassSetMissing;
    // Both names are trimmed and folded, so a change of letter case or outer blanks is no
    // renaming. An edited lesson that keeps its name skips the lookup and can be saved even if
    // another lesson already carries the same name.
    const bool renamed = TextGreekUpper(TextTrim(entry.name)) != TextGreekUpper(TextTrim(entry.shownName));
    if ((entry.isNew || renamed) &&
        LessonNameTaken(dbPath, schoolId, entry.name, entry.isNew ? 0 : entry.lessonId))
        return LessonEntryFault::NameTaken;
    return LessonEntryFault::None;
}

// The stored name is folded inside the query, so the connection must offer TextGreekUpper as an
// SQL function. The parameter is folded the same way here; changing one side alone would make
// equal names miss each other.
bool LessonNameTaken(const QString &dbPath, qint32 schoolId, const QString &name, qint32 exceptId)
{
    return anyRow(dbPath,
                  QStringLiteral("SELECT LESSON_ID FROM LESSONS WHERE SCHOOL_ID = ? AND LESSON_ID <> ? AND "
                                 "TextGreekUpper(TRIM(MAUHMA)) = ?"),
                  {Variant(qint64(schoolId)), Variant(qint64(exceptId)), Variant(TextGreekUpper(TextTrim(name)))});
}

bool LessonIsInUse(const QString &dbPath, const QString &name)
{
    // The match is by name, not by LESSON_ID, so the caller must pass the name under which the
    // lesson is stored, not one just typed over it.
    const Variant key(TextGreekUpper(TextTrim(name)));
    // The table names are fixed literals, so joining them into the statement brings in no outside
    // text. A Null DELETED counts as 0, that is as a live row; without IFNULL the condition would
    // be Null and the row would be passed over. The first table with a match ends the search.
    for (const char *table : {"M_ETHSIA", "K_ETHSIA", "GROUPS"})
        if (anyRow(dbPath,
                   QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(table) +
                       QStringLiteral(" WHERE TextGreekUpper(TRIM(MAUHMA)) = ? AND NOT IFNULL(DELETED, 0)"),
                   {key}))
            return true;
    return false;
}

// "12" stays "12" and "1a" becomes "0". Emptiness is tested on its own, so the answer for "" does
// not depend on TextIsDigits.
QString LessonChargeEveryText(const QString &text)
{
    return !text.isEmpty() && TextIsDigits(text, false) ? text : QStringLiteral("0");
}

// For a new lesson, lessonId and asRead are not used. For an existing one only the fields present
// in asRead are compared, so a field left out of it can change unnoticed.
LessonSaveOutcome LessonTableSave(const QString &dbPath, qint32 schoolId, bool isNew, qint32 lessonId,
                             const LessonValues &values, const LessonValues &asRead)
{
    LessonSaveOutcome outcome{LessonSaveResult::Saved, lessonId};
    {
        // The inner block ends the recordset, the transaction and the connection before the action
        // is logged.
        Database db = OpenDB(dbPath, false, false);
        Transaction t(db);
        Recordset rs;
        if (isNew) {
            rs = db.openRecordset(QStringLiteral("LESSONS"), RecordsetType::Table);
            rs.addNew();
            // The code is read between addNew and update, so it relies on the counter being
            // assigned as soon as the row is added.
            outcome.lessonId = qint32(rs.value(QStringLiteral("LESSON_ID")).toInt());
        } else {
            rs = db.openRecordset(QStringLiteral("SELECT * FROM LESSONS WHERE LESSON_ID = ?"), RecordsetType::Dynaset,
                                  {Variant(qint64(lessonId))});
            if (rs.eof()) {
                outcome.result = LessonSaveResult::Gone;
                return outcome;
            }
            // Reading and comparing happen in the same transaction as the write. Values are
            // compared as text, so Null against "" or the number 5 against "5" is no change. The
            // first difference returns before anything is written.
            for (auto it = asRead.cbegin(); it != asRead.cend(); ++it)
                if (LessonFieldText(rs.value(it.key())) != LessonFieldText(it.value())) {
                    outcome.result = LessonSaveResult::ChangedMeanwhile;
                    return outcome;
                }
            rs.edit();
        }
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs.setValue(it.key(), it.value());
        // Set after the loop, so schoolId wins over a SCHOOL_ID contained in values.
        rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(qint64(schoolId)));
        // Blanks alone count as empty here, so "  " is stored as Null too.
        if (LessonFieldText(values.value(QStringLiteral("RELATIVES"))).trimmed().isEmpty())
            rs.setValue(QStringLiteral("RELATIVES"), Variant::null());
        rs.update();
        t.commit();
    }
    // Logged after the commit, so a save that failed or was refused leaves no action, and a new
    // lesson is logged under its new code.
    UserActionLog(QStringLiteral("Lessons Lesson New/Edit"), lessonQuery(outcome.lessonId), true, dbPath);
    return outcome;
}

bool LessonDelete(const QString &dbPath, qint32 lessonId)
{
    // Checked first so that no deletion is logged for a lesson that does not exist.
    if (!anyRow(dbPath, QStringLiteral("SELECT 1 FROM LESSONS WHERE LESSON_ID = ?"), {Variant(qint64(lessonId))}))
        return false;
    // The action carries the row, so it is written while the row is still there.
    UserActionLog(QStringLiteral("Lessons Lesson to Delete"), lessonQuery(lessonId), true, dbPath);
    DbExecute(QStringLiteral("DELETE FROM LESSONS WHERE LESSON_ID = ?"), dbPath, {Variant(qint64(lessonId))});
    return true;
}

std::optional<qint32> LessonFind(const QString &dbPath, qint32 schoolId, const QString &text,
                                 const QList<qint32> &listIds)
{
    const QString typed = TextTrim(text);
    if (listIds.isEmpty())
        return std::nullopt;
    if (typed.isEmpty())
        return listIds.first();
    // Digits are taken as a code only; when the code is not in the list the search ends without
    // trying names that begin with those digits.
    if (TextIsDigits(typed, false)) {
        bool ok = false;
        const qint64 code = typed.toLongLong(&ok);
        // The last comparison rejects numbers that wrap when cut to 32 bits: 4294967301 would
        // become 5 and could otherwise select lesson 5.
        if (ok && listIds.contains(qint32(code)) && code == qint32(code))
            return qint32(code);
        return std::nullopt;
    }
    QSet<qint32> matches;
    Database db = OpenDB(dbPath, false, true);
    // The typed text is escaped before "%" is added, so that final "%" is the only wildcard in the
    // pattern.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT LESSON_ID FROM LESSONS WHERE SCHOOL_ID = ? AND TextGreekUpper(MAUHMA) LIKE ? ESCAPE '\\'"),
        RecordsetType::ForwardOnly,
        {Variant(qint64(schoolId)), Variant(platform::db::sqlLikeEscape(TextGreekUpper(typed)) + QLatin1Char('%'))});
    for (; !rs.eof(); rs.moveNext())
        matches.insert(qint32(rs.field(0).value().toInt()));
    // The query has no order of its own, so the list decides: with matches 3 and 7 and a list of
    // 7, 3, the result is 7. Matches outside the list are ignored.
    for (qint32 id : listIds)
        if (matches.contains(id))
            return id;
    return std::nullopt;
}

QStringList FullTitleList(const QString &dbPath, const QString &kind, qint32 schoolId)
{
    QStringList titles;
    if (kind != kCompulsory)
        return titles;
    // The parameters are given in the order kind, school, which the stored statement must share;
    // it must also return a FULLTITLE column.
    const BoundSql q = GetSQL(105, {Variant(kind), Variant(qint64(schoolId))});
    Database db = OpenDB(dbPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext())
        titles << LessonFieldText(rs.value(QStringLiteral("FULLTITLE")));
    return titles;
}

// Code 12 with the name "ΑΛΓΕΒΡΑ" gives "  12) ΑΛΓΕΒΡΑ" followed by 18 dots. The blanks between
// the last fields are written even when those fields are Null.
QString LessonsPrintLine(const Variant &lessonId, const Variant &name, const Variant &recognised, const Variant &kind,
                         const Variant &relatives)
{
    return TextPadLeft(LessonFieldText(lessonId), 4) + QStringLiteral(") ") + TextPadRight(LessonFieldText(name), 25, QStringLiteral(".")) +
           QLatin1Char(' ') + LessonFieldText(recognised) + QLatin1Char(' ') + LessonFieldText(kind) + QLatin1Char(' ') + LessonFieldText(relatives);
}

QString LessonsPrintOut(const QString &dbPath, qint32 schoolId, bool byCode, const QString &scrapFolder)
{
    // Both stored statements must return the five columns read below, since only the order of the
    // lessons may differ.
    const BoundSql q = GetSQL(byCode ? 117 : 116, {Variant(qint64(schoolId))});
    Database db = OpenDB(dbPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (rs.eof())
        return QString();
    QString folder = scrapFolder, prefix = QStringLiteral("Lessons"), extension = QStringLiteral("TMP");
    const QString path = FileCreateNumbered(folder, prefix, extension);
    // The file helper reports failure in its return value, as an empty path or one ending in
    // "@ERROR"; both become an exception here.
    if (path.isEmpty() || path.endsWith(QStringLiteral("@ERROR")))
        throw platform::Error(75, QStringLiteral("Δεν δημιουργήθηκε αρχείο στο φάκελο ") + scrapFolder);
    // A line that cannot be written throws, so a returned path means that all lines went in.
    for (; !rs.eof(); rs.moveNext())
        if (!TextFileAppend(path, LessonsPrintLine(rs.value(QStringLiteral("LESSON_ID")), rs.value(QStringLiteral("MAUHMA")),
                                                   rs.value(QStringLiteral("ANAGNVRISM")),
                                                   rs.value(QStringLiteral("XARAKTHRAS")),
                                                   rs.value(QStringLiteral("RELATIVES")))))
            throw platform::Error(75, QStringLiteral("Δεν γράφτηκε το αρχείο ") + path);
    return path;
}

// Code 1 with the name "Α" gives "1)", a no-break space, "Α" and a blank; the no-break space keeps
// code and name together when the text wraps.
QString ClassSetLevelsText(const QString &dbPath, qint32 classSet)
{
    QString text;
    Database db = OpenDB(dbPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM LEVELS WHERE CLASS_SET = ?"), RecordsetType::Snapshot,
                                    {Variant(qint64(classSet))});
    for (; !rs.eof(); rs.moveNext())
        text += LessonFieldText(rs.value(QStringLiteral("CLASSCODE"))) + QLatin1Char(')') + QChar(0x00A0) +
                LessonFieldText(rs.value(QStringLiteral("GREEK"))) + QLatin1Char(' ');
    return text;
}

int ClassSetCount(const QString &dbPath)
{
    return int(DbRecordCount(QStringLiteral("SELECT * FROM LEVEL_SETS"), dbPath));
}

std::optional<qint32> ClassSetHighest(const QString &dbPath)
{
    // The maximum over no rows is Null, which is passed on as nothing rather than as set number 0.
    const Variant v = DbMaxValue(dbPath, QStringLiteral("LEVEL_SETS"), QStringLiteral("LEVEL_SET_ID"));
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    return qint32(v.toInt());
}

}  // namespace varto
