/*
 * Supplies the enrolment dialog with lists and starting values and carries its entries into the
 * branch database. EnrolmentRead hands out the stored row, and EnrolmentSave later compares that
 * copy with the row before overwriting it. A save checks the lists first, then opens one
 * transaction, writes M_ETHSIA, reads it back and passes the same Database to the helpers for
 * links, history, schedule rows and charges. Refusals and errors leave before the commit, and the
 * user action is logged only after it. The list functions share choicesOf, which opens the
 * database anew at each call.
 */
#include "enrolment/lesson_enrolment.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/text_log.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/debts_from_template.h"
#include "enrolment/enrolment_write.h"
#include "enrolment/history_lines.h"
#include "enrolment/relatives_links.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

const QString kSpecialLesson = QStringLiteral("Ε");

// Null and Empty both become an empty string here, so callers can trim, compare or parse the
// result without testing for a missing value first.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Takes the first column as the text shown and the second as the value. Queries that return the
// key first therefore come out reversed, and their callers swap the two.
QList<EnrolmentChoice> choicesOf(const BoundSql &sql)
{
    Database db = EnrolmentBranchOpen();
    QList<EnrolmentChoice> out;
    for (const QList<Variant> &row : PreparedQuery(db, sql.sql).rows(sql.params))
        out.append({textOf(row.value(0)), row.value(1)});
    return out;
}

QList<EnrolmentChoice> choicesOf(const char *sql)
{
    return choicesOf(BoundSql{QString::fromUtf8(sql), {}});
}

// The LESSON_ID of the school's special lesson of that name.
std::optional<qint64> lessonIdOf(Database &db, const QString &lesson, qint64 schoolId)
{
    // Should several lessons share the name, the ordering makes the lowest LESSON_ID win, so
    // repeated lookups agree.
    const QList<QList<Variant>> rows =
        PreparedQuery(db, QStringLiteral("SELECT LESSON_ID FROM LESSONS WHERE MAUHMA = ? AND XARAKTHRAS = ? AND "
                                         "SCHOOL_ID = ? ORDER BY LESSON_ID"))
            .rows({Variant(lesson), Variant(kSpecialLesson), Variant(schoolId)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toInt();
}

// Two stored values alike as the dialog compares them: Empty and Null alike, numbers by value,
// the rest by their text.
bool sameValue(const Variant &a, const Variant &b)
{
    // A missing value equals only another missing one: Null against Empty is alike, Null against 0
    // is a difference. This decides both whether another operator changed the row and whether the
    // row just written must be written again.
    const bool aNone = a.isNull() || a.isEmpty(), bNone = b.isNull() || b.isEmpty();
    if (aNone || bNone)
        return aNone == bNone;
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// Accepts a decimal comma as well as a point: "12,5" becomes 12.5. Empty text and text that is no
// number, such as "abc", give Null and not 0, so the caller decides what a missing number means.
Variant numberOrNull(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? Variant(d) : Variant::null();
}

// Only a truly empty text becomes Null; nothing is trimmed, so a single blank is kept as text.
Variant textOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

// Builds a fresh outcome instead of reusing the one being filled, so a refused save reports no
// ethsiaId, lessonId or charge count from work that was not committed.
EnrolmentSaveOutcome refusal(EnrolmentSaveOutcome::Result result, const QString &message)
{
    EnrolmentSaveOutcome out;
    out.result = result;
    out.message = message;
    return out;
}

}  // namespace

QList<EnrolmentChoice> EnrolmentLessonChoices(qint64 schoolId)
{
    return choicesOf(GetSQL(4, {Variant(schoolId)}));
}

// Swaps the columns back: a row read as text "17" with the name as its value becomes the name with
// the number 17. The key is turned into a number because the save stores it in KAUHGHTHS as one.
QList<EnrolmentChoice> EnrolmentTeacherChoices(const QString &lesson, qint64 schoolId)
{
    const QList<EnrolmentChoice> rows = choicesOf(GetSQL(3, {Variant(lesson), Variant(schoolId)}));
    QList<EnrolmentChoice> out;
    for (const EnrolmentChoice &r : rows)  // the text query gives the key first
        out.append({textOf(r.value), Variant(r.text.toLongLong())});
    return out;
}

// The same swap as for the teachers, except that the code stays text, as EnrolmentEntry holds the
// class value as a string and TAJH is written from it.
QList<EnrolmentChoice> EnrolmentClassChoices(qint64 classSet)
{
    const QList<EnrolmentChoice> rows = choicesOf(GetSQL(15, {Variant(classSet)}));
    QList<EnrolmentChoice> out;
    for (const EnrolmentChoice &r : rows)  // code first, name second
        out.append({textOf(r.value), Variant(r.text)});
    return out;
}

// The description is selected twice because the enrolment stores the text of its kind in
// TYPOS_EGGR, not an ID.
QList<EnrolmentChoice> EnrolmentTypeChoices()
{
    return choicesOf("SELECT DESCRIPT, DESCRIPT FROM TYPOI_EGGR ORDER BY ID");
}

QList<EnrolmentChoice> EnrolmentStatusChoices()
{
    return choicesOf("SELECT DESCRIPT, SIGN FROM M_ETHSIA_STATUS ORDER BY rowid");
}

QList<EnrolmentChoice> EnrolmentPayModeChoices()
{
    return choicesOf("SELECT TROPOS, TROPOI_PLHR_ID FROM TROPOI_PLHR ORDER BY TROPOI_PLHR_ID");
}

QList<EnrolmentChoice> EnrolmentScenarioChoices()
{
    return choicesOf("SELECT DESCRIPTION, SCENE_ID FROM TEMPLATE_DebtScenarios ORDER BY SCENE_ID");
}

// The name is trimmed before the lookup, and a blank one is answered without opening the database.
// As in lessonIdOf, the lowest LESSON_ID decides among lessons of the same name.
std::optional<qint64> EnrolmentLessonClassSet(const QString &lesson, qint64 schoolId)
{
    if (lesson.trimmed().isEmpty())
        return 1;
    Database db = EnrolmentBranchOpen();
    const QList<QList<Variant>> rows =
        PreparedQuery(db, QStringLiteral("SELECT CLASS_SET FROM LESSONS WHERE MAUHMA = ? AND XARAKTHRAS = ? AND "
                                         "SCHOOL_ID = ? ORDER BY LESSON_ID"))
            .rows({Variant(lesson.trimmed()), Variant(kSpecialLesson), Variant(schoolId)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toInt();
}

// With scenarios 1, 3 and 5, the setting "3" gives position 1. A setting that is blank, not a
// whole number or names no listed scenario gives position 0; when the text does not parse, ok
// stays false and the loop never runs.
int EnrolmentDefaultScenario(const QList<EnrolmentChoice> &scenarios, const Variant &setting)
{
    bool ok = false;
    const qint64 wanted = textOf(setting).trimmed().toLongLong(&ok);
    for (int i = 0; ok && i < scenarios.size(); ++i)
        if (scenarios[i].value.toInt() == wanted)
            return i;
    return scenarios.isEmpty() ? -1 : 0;
}

// EnrolmentRead copies exactly these columns, and the save compares every one it was given. A
// column added here thus joins the check for changes by others, but is written only if
// EnrolmentSave also sets it. With DELETED and INSTANCE in the list, a deletion or a renewal made
// meanwhile stops the save too.
const QStringList &EnrolmentDialogFields()
{
    static const QStringList fields = {
        QStringLiteral("DELETED"), QStringLiteral("AGM"), QStringLiteral("MASTER_ID"), QStringLiteral("LESSON_ID"),
        QStringLiteral("INSTANCE"), QStringLiteral("HMEG"), QStringLiteral("MAUHMA"), QStringLiteral("EF"),
        QStringLiteral("SXOL_ETOS"), QStringLiteral("KAUHGHTHS"), QStringLiteral("ANEGGR"),
        QStringLiteral("TEACH_CRED"), QStringLiteral("DMARK"), QStringLiteral("PARAT_YPPO"),
        QStringLiteral("COMMENTS"), QStringLiteral("TAJH"), QStringLiteral("TYPOS_EGGR"),
        QStringLiteral("START_SEMESTER"), QStringLiteral("METEGGRAFH"), QStringLiteral("TROPOS_PLHR_KAUHGHTH"),
        QStringLiteral("CALC_FROM_HERE"), QStringLiteral("SUPERVISOR"), QStringLiteral("LASTEXAMTYPE")};
    return fields;
}

EnrolmentValues EnrolmentRead(qint64 ethsiaId)
{
    Database db = EnrolmentBranchOpen();
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
                                    RecordsetType::Snapshot, {Variant(ethsiaId)});
    EnrolmentValues values;
    if (rs.eof())
        return values;
    for (const QString &f : EnrolmentDialogFields())
        values.insert(f, rs.value(f));
    return values;
}

qint64 EnrolmentInstanceTake()
{
    QString path;
    return Increase_Counter(QStringLiteral("M_ET_INSTANCE"), path).toInt();
}

// With a stored year of 2, an enrolment dated in an earlier school year gives 3 and one dated in
// the current school year stays 2. Without a date the year is raised as well.
qint64 RenewalYearOfStudy(const Variant &hmeg, const Variant &ef, const QDate &today)
{
    const qint64 stored = ef.toInt();
    const bool dated = !(hmeg.isNull() || hmeg.isEmpty());
    if (!dated || SchoolYearOfDate(hmeg.toDate()) != SchoolYearOfDate(today))
        return stored + 1;
    return stored;
}

bool EnrolmentClassChanged(const QString &shownClass, const Variant &storedClass)
{
    const QString stored = textOf(storedClass).trimmed();
    return stored.isEmpty() || stored != shownClass.trimmed();
}

// Labels serve as the keys of the map, so the caller must use the kTag constants. A label absent
// from the map counts as empty, and failing labels come back in the order listed here, the
// previous school last.
QStringList EnrolmentRequiredFailing(const QMap<QString, QString> &texts)
{
    QStringList required = {QString::fromUtf16(kTagLesson), QString::fromUtf16(kTagClass),
                            QString::fromUtf16(kTagType), QString::fromUtf16(kTagStatus),
                            QString::fromUtf16(kTagPayMode)};
    if (texts.value(QString::fromUtf16(kTagType)).trimmed() == QString::fromUtf16(kTypeTransfer))
        required.append(QString::fromUtf16(kTagPreviousSchool));
    QStringList failing;
    for (const QString &tag : required)
        if (texts.value(tag).trimmed().isEmpty())
            failing.append(tag);
    return failing;
}

// Returns the operator's own text when it is a number other than zero, so "12,5" keeps its comma;
// "", "abc" and "0,0" all become "0".
QString EnrolmentRateChecked(const QString &text)
{
    const Variant n = numberOrNull(text);
    return n.isNull() || n.toDouble() == 0 ? QStringLiteral("0") : text;
}

EnrolmentSaveOutcome EnrolmentSave(const EnrolmentEntry &e, int waitMs)
{
    using R = EnrolmentSaveOutcome;
    const WorkingState &s = State();
    const bool isNew = e.action == QLatin1String("NEW"), isRenew = e.action == QLatin1String("RENEW"),
               isEdit = e.action == QLatin1String("EDIT");
    // Lists that show a text of no entry of theirs refuse the save.
    const QList<std::pair<const char16_t *, bool>> lists = {
        {kTagClass, bool(e.classValue)}, {kTagStatus, bool(e.statusValue)}, {kTagPayMode, bool(e.payMode)}};
    // The first list without a choice, in the order class, status, pay mode, is the one reported.
    // Passing this loop is what allows classValue, statusValue and payMode to be dereferenced
    // further down.
    for (const auto &[tag, chosen] : lists)
        if (!chosen)
            return refusal(R::Refused, GetMessage(kMsgEnrolmentListEmpty, {Variant(QString::fromUtf16(tag))}));
    // Only a new enrolment needs the list value, which is compared below with the id found by
    // name; a correction or renewal takes its lesson id from the stored row.
    if (isNew && !e.lessonValue)
        return refusal(R::Refused, GetMessage(kMsgEnrolmentListEmpty, {Variant(QString::fromUtf16(kTagLesson))}));

    R out;
    try {
        Database db = EnrolmentBranchOpen();
        // Begun before the row is read, so the comparison with asRead and the write that follows
        // belong to one transaction. Every return or throw before the commit ends the scope
        // without committing.
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, waitMs);
        if (!t)
            return refusal(R::Busy, GetMessage(kMsgEnrolmentBusy));
        Recordset rs;
        if (isNew) {
            const std::optional<qint64> found = lessonIdOf(db, e.lessonText, s.CurrentSchoolID);
            if (!found)
                return refusal(R::Refused, GetMessage(kMsgEnrolmentLessonMissing, {Variant(e.lessonText)}));
            out.lessonId = *found;
            // The id found by name wins and the save goes on. If the list held 12 and the name
            // gives 15, LESSON_ID becomes 15, the details are logged and mismatch carries a
            // message for the operator.
            if (*e.lessonValue != *found) {
                const QString detail = QStringLiteral("Μάθημα: ") + e.lessonText + QStringLiteral(" lLessonID:") +
                                       QString::number(*found) + QStringLiteral(" DBCb_LESSON.Text : ") + e.lessonText +
                                       QStringLiteral(" DBCb_LESSON.BoundText: ") + QString::number(*e.lessonValue);
                out.mismatch = QStringLiteral("Προέκυψε αναντιστοιχία μεταξύ μαθήματος και κωδικού. Παρακαλώ ελέγξατε "
                                              "το μάθημα στην οικονομική καρτέλα \r\n") +
                               detail;
                LogWrite(detail);
            }
            rs = db.openRecordset(QStringLiteral("M_ETHSIA"), RecordsetType::Table);
            rs.addNew();
        } else {
            rs = db.openRecordset(QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID = ?"), RecordsetType::Dynaset,
                                  {Variant(e.ethsiaId)});
            if (rs.eof())
                return refusal(R::Gone, GetMessage(kMsgEnrolmentGone));
            // Compares the row with what the dialog first read, not with the new entries. One
            // differing field is enough to stop, so another operator's changes are not
            // overwritten.
            for (auto it = e.asRead.cbegin(); it != e.asRead.cend(); ++it)
                if (!sameValue(rs.value(it.key()), it.value()))
                    return refusal(R::ChangedMeanwhile, GetMessage(kMsgEnrolmentChangedMeanwhile));
            out.lessonId = rs.value(QStringLiteral("LESSON_ID")).toInt();
            // Looks up the stored lesson name, not the one in the entry. If that fails too, the id
            // stays 0 and the related lessons are later linked by the lesson text.
            if (out.lessonId == 0)  // rows of old versions may lack it
                out.lessonId = lessonIdOf(db, textOf(rs.value(QStringLiteral("MAUHMA"))), s.CurrentSchoolID).value_or(0);
            rs.edit();
        }
        const qint64 teacher = e.teacher.value_or(0);
        rs.setValue(QStringLiteral("MAUHMA"), Variant(e.lessonText));
        rs.setValue(QStringLiteral("TAJH"), Variant(*e.classValue));
        rs.setValue(QStringLiteral("TYPOS_EGGR"), textOrNull(e.typeText));
        // A new enrolment starts as enrolled, "+", whatever sign the list shows; only a correction
        // or renewal takes the chosen one.
        rs.setValue(QStringLiteral("ANEGGR"), Variant(isNew ? QString::fromLatin1(kStatusEnrolled) : *e.statusValue));
        rs.setValue(QStringLiteral("KAUHGHTHS"), Variant(teacher));
        rs.setValue(QStringLiteral("TROPOS_PLHR_KAUHGHTH"), Variant(*e.payMode));
        // The school year follows from the enrolment date, not from today, so correcting the date
        // can move the enrolment to another school year.
        rs.setValue(QStringLiteral("SXOL_ETOS"), Variant(SchoolYearOfDate(e.hmeg)));
        rs.setValue(QStringLiteral("HMEG"), e.hmeg.isValid() ? Variant(e.hmeg) : Variant::null());
        rs.setValue(QStringLiteral("EF"), numberOrNull(e.ef));
        rs.setValue(QStringLiteral("START_SEMESTER"), textOrNull(e.startSemester));
        rs.setValue(QStringLiteral("METEGGRAFH"), textOrNull(e.previousSchool));
        rs.setValue(QStringLiteral("PARAT_YPPO"), textOrNull(e.ministryRemarks));
        rs.setValue(QStringLiteral("COMMENTS"), textOrNull(e.comments));
        rs.setValue(QStringLiteral("SUPERVISOR"), textOrNull(e.supervisor));
        // The rate passes through the check first, so it is stored as a number and never as Null:
        // empty text gives 0, "12,5" gives 12.5.
        rs.setValue(QStringLiteral("TEACH_CRED"), numberOrNull(EnrolmentRateChecked(e.teacherRate)));
        rs.setValue(QStringLiteral("CALC_FROM_HERE"), Variant(e.rateFromHere));
        // A renewal clears this date even if the entry carries one.
        rs.setValue(QStringLiteral("DMARK"), isRenew ? Variant::null() : e.dmark);
        // A new or renewed enrolment opens a period of its own; a correction leaves INSTANCE
        // alone, which lets UpdateStudentHist find the period's line below.
        if (isNew || isRenew)
            rs.setValue(QStringLiteral("INSTANCE"), Variant(double(e.instance)));
        if (isNew) {
            rs.setValue(QStringLiteral("BRANCH_CODE"), Variant(double(s.CurrentBranchID)));
            rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(qint64(s.CurrentSchoolID)));
            rs.setValue(QStringLiteral("AGM"), e.agm);
            rs.setValue(QStringLiteral("MASTER_ID"), e.masterId);
            rs.setValue(QStringLiteral("MARK1"), Variant(QStringLiteral(" ")));
            rs.setValue(QStringLiteral("LESSON_ID"), Variant(out.lessonId));
            rs.setValue(QStringLiteral("XARAKTHRAS"), Variant(kSpecialLesson));
        }
        // Numbers left empty become 0 and texts empty; dates left empty stay empty.
        QStringList emptyDates;
        // The names are collected before the fill, because afterwards a date that was empty could
        // no longer be told from one that was entered.
        for (const platform::db::FieldInfo &f : rs.fields())
            if (f.type == platform::db::FieldType::Date && rs.value(f.name).isNull())
                emptyDates.append(f.name);
        RecordFillNulls(rs);
        for (const QString &f : emptyDates)
            rs.setValue(f, Variant::null());
        // Both are taken from the record while it is still being edited. AGM comes from the row
        // and not from the entry, whose agm is set only for a new enrolment.
        out.ethsiaId = rs.value(QStringLiteral("ETHSIA_ID")).toInt();
        out.agm = rs.value(QStringLiteral("AGM"));
        rs.update();

        // The stored row must hold what the lists show; a row that does not is written again.
        const QList<QList<Variant>> back =
            PreparedQuery(db, QStringLiteral("SELECT TYPOS_EGGR, TAJH, MAUHMA, KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = ?"))
                .rows({Variant(out.ethsiaId)});
        const QList<Variant> wanted = {textOrNull(e.typeText), Variant(*e.classValue), Variant(e.lessonText),
                                       Variant(teacher)};
        // The row just written must be found again; if not, the error goes to the handler below
        // and the save ends as Failed.
        if (back.isEmpty())
            throw platform::Error(3021, QStringLiteral("M_ETHSIA ETHSIA_ID=") + QString::number(out.ethsiaId));
        // Stops at the first difference, since one is enough for all four columns to be written
        // again.
        for (int i = 0; i < wanted.size() && !out.rewritten; ++i)
            out.rewritten = !sameValue(back.first().value(i), wanted[i]);
        if (out.rewritten)
            db.execute(QStringLiteral("UPDATE M_ETHSIA SET TYPOS_EGGR = ?, TAJH = ?, MAUHMA = ?, KAUHGHTHS = ? "
                                      "WHERE ETHSIA_ID = ?"),
                       wanted + QList<Variant>{Variant(out.ethsiaId)});

        // From here on each helper gets this Database, so its rows stand or fall with the
        // enrolment. The row is written first because the history line is copied from it.
        RelativesLessonLinksAdd(out.lessonId ? Variant(out.lessonId) : Variant(e.lessonText), out.agm.toInt(), &db);
        if (isNew || isRenew) {
            StudentHistoryAdd(out.ethsiaId, QString::fromUtf8(kWrittenFromEnrolment),
                              isNew ? kHistoryNew : kHistoryRenewal, &db);
            if (isRenew)
                AssociatedRowsActivate(QStringLiteral("M_HMERES"), out.ethsiaId, std::nullopt, &db);
            out.charges = DebtsFromTemplateCreate(out.agm.toInt(), out.ethsiaId, out.lessonId, e.sceneId.value_or(0), &db);
        } else if (isEdit) {
            // The INSTANCE as read can be used here: the comparison above found it equal to the
            // stored one, and a correction does not change it.
            UpdateStudentHist(e.asRead.value(QStringLiteral("INSTANCE")), e.classChanged, &db);
        }
        t->commit();
    } catch (const EnrolmentRefusal &r) {
        // A refusal raised by a helper shows its own text, while other database errors are wrapped
        // in the general save message.
        return refusal(R::Refused, r.description());
    } catch (const platform::Error &err) {
        return refusal(R::Failed, GetMessage(kMsgEnrolmentSaveFailed, {Variant(err.description())}));
    }

    // Logged after the commit, so a refused or failed save leaves no user action behind.
    UserActionLog(QStringLiteral("Lesson ") + e.action,
                  QStringLiteral("M_ETHSIA WHERE ETHSIA_ID=") + QString::number(out.ethsiaId), true, s.BranchDBPath);
    if (isEdit && e.classChanged)
        UserActionLog(QStringLiteral("Lesson EDIT. User changed class level directly. ") + e.classText,
                      QString::fromLatin1(kNoQuery), false, s.BranchDBPath);
    return out;
}

int EnrolmentExtraChargesAdd(const Variant &agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId)
{
    // No Database is passed, so the charges do not join a transaction of this function. An error
    // leaves before the log call; a result of 0 charges is still logged.
    const int made = DebtsFromTemplateCreate(agm.toInt(), ethsiaId, lessonId, sceneId);
    UserActionLog(QStringLiteral("Debt scenario added by user. cmdAddDebt_Click. AGM, ETHSIA_ID, lESSON_ID:") +
                      agm.toString() + QStringLiteral(", ") + QString::number(ethsiaId) + QStringLiteral(", ") +
                      QString::number(lessonId),
                  QString::fromLatin1(kNoQuery), false, State().BranchDBPath);
    return made;
}

}  // namespace varto
