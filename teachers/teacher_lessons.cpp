/*
 * Reads, checks and saves a teacher's lessons and absences, and supplies the lists their dialogs
 * offer. A dialog reads a row with LessonRead or AbsenceRead and keeps that result, because an
 * edit has to hand it back as `asRead` for the comparison with the stored row. Both saves collect
 * their columns in a map, pass it to TableRowSave and then log the action if the row was saved.
 * The field list functions serve the reads, and LessonAmountFields also fixes the order in which
 * amounts are written.
 */
#include "teachers/teacher_lessons.h"

#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Opens the database anew for each list and keeps the row order of the query, so positions in the
// result follow its sorting. A row with a Null text still gives an entry, with an empty text.
QList<ListChoice> choicesOf(const QString &dbPath, const BoundSql &q, const QString &textField, const QString &idField)
{
    QList<ListChoice> choices;
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext())
        choices.append({textOf(rs.value(textField)), qint32(rs.value(idField).toInt())});
    return choices;
}

// Outcomes other than Saved leave no trace in the log. The row is named by the key in the outcome,
// since a new row has no key before it is saved: a lesson with key 57 is logged as "K_ETHSIA WHERE
// K_ET_ID=57".
void logSaved(const RowSaveOutcome &outcome, const QString &title, const char *table, const char *key,
              const QString &dbPath)
{
    if (outcome.result == TeacherSaveResult::Saved)
        UserActionLog(title, QString::fromLatin1(table) + QStringLiteral(" WHERE ") + QString::fromLatin1(key) +
                                 QLatin1Char('=') + QString::number(outcome.id),
                      true, dbPath);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Amount boxes

std::optional<Money> AmountTextRead(const QString &text)
{
    const std::optional<Money> m = Money::fromText(text);
    if (!m)
        return std::nullopt;
    return m->rounded(2);
}

QString AmountBoxText(const QString &text, bool focused)
{
    const std::optional<Money> m = AmountTextRead(text);
    if (!m)
        return text;
    // The focused form has no thousands separators, so the operator edits plain digits and a
    // decimal comma.
    QString shown = focused ? m->toText(2, QLatin1Char(',')) : m->toGreekText();
    // "#" shows no digit for a whole part of zero: ",50", "-,50", ",00".
    const int zero = shown.startsWith(QLatin1Char('-')) ? 1 : 0;
    // The index steps over a minus sign: "-0,50" has "0," at position 1 and becomes "-,50".
    // "10,00" starts with "10", so its zero stays.
    if (shown.mid(zero, 2) == QLatin1String("0,"))
        shown.remove(zero, 1);
    return shown;
}

// ---------------------------------------------------------------------------------------------
// Teacher's lessons

const QStringList &LessonAmountFields()
{
    // LessonSave pairs these names with the entry's amounts by position, so reordering them alone
    // would write amounts into the wrong columns.
    static const QStringList fields{QStringLiteral("ANA_VRA"), QStringLiteral("ANA_MAUHTH"), QStringLiteral("ANA_MHNA"),
                                    QStringLiteral("KRATHS_POS"), QStringLiteral("KRATHS_DRX")};
    return fields;
}

const QStringList &LessonDialogFields()
{
    // Taking in LessonAmountFields means an amount field added there is also read by LessonRead.
    static const QStringList fields = QStringList{QStringLiteral("MAUHMA"), QStringLiteral("TITLOS"),
                                                  QStringLiteral("EPIBLEPVN"), QStringLiteral("YPPO_REGIST"),
                                                  QStringLiteral("COMMENTS")} +
                                      LessonAmountFields();
    return fields;
}

QString LessonAmountChecked(const QString &text)
{
    const std::optional<Money> m = AmountTextRead(text);
    // A good text is kept as typed, not reformatted. The zero test sees the amount rounded to
    // cents, so "0,004" becomes "0" just as "abc" does.
    return m && !m->isZero() ? text : QStringLiteral("0");
}

QString LessonTeacherLabel(const QString &surname, const QString &fathersName, const QString &name)
{
    // An empty father's name still leaves the dot: "surname . name".
    return surname + QLatin1Char(' ') + fathersName.left(1) + QStringLiteral(". ") + name;
}

QList<ListChoice> SchoolLessonChoices(const QString &dbPath, qint32 schoolId)
{
    // The id here is the LESSON_ID of the school's lesson, not the K_ET_ID that AbsenceListChoices
    // gives for a teacher's lesson; the two must not be mixed.
    return choicesOf(dbPath, GetSQL(34, {Variant(qint64(schoolId))}), QStringLiteral("MAUHMA"), QStringLiteral("LESSON_ID"));
}

QList<ListChoice> SupervisorChoices(const QString &dbPath)
{
    return choicesOf(dbPath, GetSQL(35), QStringLiteral("ONOMEPVN"), QStringLiteral("TEACH_CODE"));
}

QList<ListChoice> RankChoices(const QString &dbPath)
{
    return choicesOf(dbPath, {QStringLiteral("SELECT * FROM K_RANKS ORDER BY ID"), {}}, QStringLiteral("RANK"),
                     QStringLiteral("ID"));
}

TeacherValues LessonRead(const QString &dbPath, qint32 kEtId)
{
    // DELETED is read in addition to the dialog's fields; LessonSave itself never puts it among
    // the values it writes.
    return TableRowRead(dbPath, QStringLiteral("K_ETHSIA"), QStringLiteral("K_ET_ID"), kEtId,
                        LessonDialogFields() + QStringList{QStringLiteral("DELETED")});
}

RowSaveOutcome LessonSave(const QString &dbPath, const QString &action, qint32 kEtId, qint32 teachCode,
                              qint32 branchId, qint32 schoolId, const LessonEntry &entry, const TeacherValues &asRead)
{
    // An action other than exactly "NEW" is handled as an edit of row kEtId.
    const bool isNew = action == QLatin1String("NEW");
    TeacherValues values;
    // These columns are set only at creation, so an edit cannot move a lesson to another teacher,
    // school or branch.
    if (isNew) {
        // BRANCH is written as text, unlike the numeric codes beside it.
        values.insert(QStringLiteral("BRANCH"), Variant(QString::number(branchId)));
        values.insert(QStringLiteral("SCHOOL"), Variant(qint64(schoolId)));
        values.insert(QStringLiteral("TEACH_CODE"), Variant(qint64(teachCode)));
        values.insert(QStringLiteral("MAUHMA"), Variant(TextTrim(entry.lesson)));
    }
    // Without a rank the column is left out of the map altogether, which is what preserves the
    // stored title on an edit. The fields below are put in every time, so clearing them takes
    // effect.
    if (entry.rank)
        values.insert(QStringLiteral("TITLOS"), Variant(qint64(*entry.rank)));
    values.insert(QStringLiteral("EPIBLEPVN"), Variant(qint64(entry.supervisor)));
    // A longer approval text is cut to 255 characters without a message.
    values.insert(QStringLiteral("YPPO_REGIST"), Variant(entry.approval.left(255)));
    values.insert(QStringLiteral("COMMENTS"), Variant(entry.comments));
    // value(i) gives a default Money when the entry holds fewer amounts than there are fields,
    // where at(i) would go out of range.
    for (int i = 0; i < LessonAmountFields().size(); ++i)
        values.insert(LessonAmountFields().at(i), Variant(entry.amounts.value(i).rounded(2)));
    // A new row has no earlier state to compare with, so it passes an empty map in place of
    // asRead.
    const RowSaveOutcome outcome = TableRowSave(dbPath, QStringLiteral("K_ETHSIA"), QStringLiteral("K_ET_ID"), isNew,
                                                    kEtId, values, isNew ? TeacherValues() : asRead);
    logSaved(outcome, QStringLiteral("Teachers Lesson ") + action, "K_ETHSIA", "K_ET_ID", dbPath);
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// Absences and bonuses

const QStringList &AbsenceDialogFields()
{
    static const QStringList fields{QStringLiteral("Date"),  QStringLiteral("From"),    QStringLiteral("To"),
                                    QStringLiteral("POSON"), QStringLiteral("AITIA"),   QStringLiteral("BONUS"),
                                    QStringLiteral("ISGROUP"), QStringLiteral("LESSON_ID"), QStringLiteral("MAUHMA")};
    return fields;
}

QList<ListChoice> AbsenceListChoices(const QString &dbPath, qint32 teachCode, qint32 schoolId, bool groups)
{
    // Both stored texts take the teacher code first and the school second.
    const QList<SqlArg> args{Variant(qint64(teachCode)), Variant(qint64(schoolId))};
    return groups ? choicesOf(dbPath, GetSQL(33, args), QStringLiteral("NAME"), QStringLiteral("GROUP_ID"))
                  : choicesOf(dbPath, GetSQL(29, args), QStringLiteral("MAUHMA"), QStringLiteral("K_ET_ID"));
}

int ListChoiceOf(const QList<ListChoice> &choices, const QString &text, int current)
{
    // The current position is tried first because texts may repeat: with entries A, B, A and
    // current 2, "A" answers 2, while the search below would answer 0. A current of -1 or past the
    // end goes straight to the search.
    if (current >= 0 && current < choices.size() && choices.at(current).text == text)
        return current;
    for (int i = 0; i < choices.size(); ++i)
        if (choices.at(i).text == text)
            return i;
    return -1;
}

// A failed check does not stop the later ones, so the operator learns of everything at once: a bad
// amount, no list entry and a bad time give three messages, in that order.
AbsenceCheck AbsenceEntryCheck(const QString &amountText, bool listChosen, const QString &fromText, const QString &toText)
{
    AbsenceCheck check;
    // A box with nothing but blanks counts as empty too.
    check.amountText = TextTrim(amountText).isEmpty() ? QStringLiteral("0") : amountText;
    const AbsenceCellValue amount = AbsenceCellCheck(QStringLiteral("POSON"), check.amountText);
    if (amount.ok) {
        check.amount = amount.value.toMoney();
    } else {
        check.messages.append(amount.message);
        // Clears only the text; the amount keeps its default value, so callers must look at the
        // messages before using it.
        check.amountText.clear();
    }
    if (!listChosen)
        check.messages.append(39);
    const AbsenceCellValue from = AbsenceCellCheck(QStringLiteral("From"), fromText);
    const AbsenceCellValue to = AbsenceCellCheck(QStringLiteral("To"), toText);
    // The times are taken over as a pair: if one is wrong, both stay empty and a single message 15
    // covers them.
    if (from.ok && to.ok) {
        check.from = from.value.toString();
        check.to = to.value.toString();
    } else {
        check.messages.append(15);
    }
    return check;
}

TeacherValues AbsenceRead(const QString &dbPath, qint32 kAbId)
{
    return TableRowRead(dbPath, QStringLiteral("K_ABSENCE"), QStringLiteral("K_AB_ID"), kAbId,
                        AbsenceDialogFields() + QStringList{QStringLiteral("DELETED")});
}

RowSaveOutcome AbsenceSave(const QString &dbPath, const QString &action, qint32 kAbId, const AbsenceEntry &entry,
                               const TeacherValues &asRead)
{
    const bool isNew = action == QLatin1String("NEW");
    TeacherValues values;
    // The teacher and the lesson link are fixed when the row is created; an edit leaves both
    // columns out.
    if (isNew) {
        values.insert(QStringLiteral("TEACH_CODE"), Variant(qint64(entry.teachCode)));
        values.insert(QStringLiteral("K_ET_ID"), Variant(qint64(entry.kEtId)));
    }
    // An invalid date is stored as Null.
    values.insert(QStringLiteral("Date"), entry.date.isValid() ? Variant(entry.date) : Variant::null());
    values.insert(QStringLiteral("From"), Variant(entry.from));
    values.insert(QStringLiteral("To"), Variant(entry.to));
    values.insert(QStringLiteral("POSON"), Variant(entry.amount.rounded(2)));
    // Trimmed before the cut, so leading blanks do not use up the 50 characters.
    values.insert(QStringLiteral("AITIA"), Variant(TextTrim(entry.reason).left(50)));
    values.insert(QStringLiteral("BONUS"), Variant(entry.bonus));
    values.insert(QStringLiteral("ISGROUP"), Variant(entry.isGroup));
    // Forced to 0 for a lesson entry whatever lessonId holds. K_ET_ID above has no such guard, so
    // the caller must set kEtId to 0 for a group.
    values.insert(QStringLiteral("LESSON_ID"), Variant(qint64(entry.isGroup ? entry.lessonId : 0)));
    // The name is written on an edit as well, unlike the MAUHMA of a lesson, which LessonSave sets
    // only on a new row.
    values.insert(QStringLiteral("MAUHMA"), Variant(entry.name));
    const RowSaveOutcome outcome = TableRowSave(dbPath, QStringLiteral("K_ABSENCE"), QStringLiteral("K_AB_ID"), isNew,
                                                    kAbId, values, isNew ? TeacherValues() : asRead);
    logSaved(outcome, QStringLiteral("Teachers Absence ") + action, "K_ABSENCE", "K_AB_ID", dbPath);
    return outcome;
}

}  // namespace varto
