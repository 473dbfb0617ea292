/*
 * Keeps the groups and categories of students, their weekly timetable and their members in the
 * database, and works out what the groups window may enable and where its parts lie. Checks and
 * writes are separate steps: the caller runs GroupEntryCheck or TimetableEntryCheck, shows any
 * message, and only then passes the result to GroupSave or TimetableRowAdd, which do not check
 * again. Rows are removed by marking them or by a stored text, and the lists are found by
 * GROUP_ID. Changes to groups and members are entered in the user action log after their
 * transaction has ended; timetable changes are not logged here.
 */
#include "teachers/groups.h"

#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "teachers/teacher_lessons.h"

#include <QFile>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

// A cleared box is stored as null, not as an empty text, so the field has one form of "nothing
// entered".
Variant textOrNull(const QString &text)
{
    return text.isEmpty() ? Variant::null() : Variant(text);
}

}  // namespace

QString GroupKindGroup()
{
    return QStringLiteral("Ομάδα");
}

QString GroupKindCategory()
{
    return QStringLiteral("Κατηγορία");
}

// ---------------------------------------------------------------------------------------------
// The group dialog

const QStringList &GroupAmountFields()
{
    // The positions matter as well as the names: GroupSave pairs each field with the amount of the
    // same index and treats index 3, KRATHS_POS, as the percent. A reordering here must be
    // followed there and in the dialog's boxes.
    static const QStringList fields{QStringLiteral("GANA_MHNA"), QStringLiteral("GANA_MAUHTH"), QStringLiteral("GANA_VRA"),
                                    QStringLiteral("KRATHS_POS"), QStringLiteral("KRATHS_DRX")};
    return fields;
}

const QStringList &GroupDialogFields()
{
    // INDEX_NAME is written by GroupSave but left out here, since it is derived from NAME and
    // changes only with it.
    static const QStringList fields =
        QStringList{QStringLiteral("NAME"),      QStringLiteral("Category"),        QStringLiteral("SCHOOL_ID"),
                    QStringLiteral("CANCELLATION"), QStringLiteral("MAUHMA"),       QStringLiteral("CLASSCODE"),
                    QStringLiteral("K_MA_TEACH_CODE"), QStringLiteral("GSTART"),    QStringLiteral("GEND"),
                    QStringLiteral("GCOMMENTS")} +
        GroupAmountFields();
    return fields;
}

// The name is trimmed and turned into its key exactly as GroupSave does for INDEX_NAME; if the two
// ever differed, an existing name would not be found. One row is enough for the answer, hence the
// LIMIT 1.
bool GroupNameTaken(const QString &dbPath, const QString &name, qint32 excludeId)
{
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT NAME FROM GROUPS WHERE INDEX_NAME = ? AND NOT DELETED AND GROUP_ID <> ? LIMIT 1"),
        RecordsetType::ForwardOnly, {Variant(TextGreekUpper(TextTrim(name))), Variant(qint64(excludeId))});
    return !rs.eof();
}

GroupCheck GroupEntryCheck(const QString &dbPath, const QString &name, const QString &openedName, bool isNew,
                           qint32 groupId, const QStringList &amountTexts)
{
    GroupCheck check;
    check.amountTexts = amountTexts;
    // Returns at once, so the other checks are not made and the amount texts come back as they
    // were typed.
    if (name.contains(QLatin1Char('"'))) {
        check.messages.append(GroupCheck::Message{257, {}});
        check.nameFocus = true;
        return check;
    }
    if (TextTrim(name).isEmpty()) {
        check.messages.append(GroupCheck::Message{38, {}});
        check.nameFocus = true;
    }
    // The typed text is compared untrimmed, so "Alpha " counts as different from "Alpha" and is
    // looked up; the group's own row is left out by its id, so this alone gives no message. A new
    // group has no row of its own to leave out and passes 0.
    if ((isNew || name != openedName) && GroupNameTaken(dbPath, name, isNew ? 0 : groupId)) {
        check.messages.append(GroupCheck::Message{37, {Variant(name)}});
        check.nameFocus = true;
        check.nameReset = true;
    }
    // Works on the copy in the result, which the caller puts back in the boxes. No message is
    // added, so a bad amount does not stop the save.
    for (QString &t : check.amountTexts)
        if (!AmountTextRead(t))
            t = QStringLiteral("0");
    return check;
}

// DELETED is read besides the dialog's fields, so the caller can tell a row marked deleted from a
// live one.
TeacherValues GroupRead(const QString &dbPath, qint32 groupId)
{
    return TableRowRead(dbPath, QStringLiteral("GROUPS"), QStringLiteral("GROUP_ID"), groupId,
                        GroupDialogFields() + QStringList{QStringLiteral("DELETED")});
}

RowSaveOutcome GroupSave(const QString &dbPath, const QString &action, qint32 groupId, qint32 schoolId,
                         const GroupEntry &entry, const TeacherValues &asRead)
{
    // Any action other than "NEW" is treated as a change of the row groupId.
    const bool isNew = action == QLatin1String("NEW");
    // Trimmed once and used for both NAME and INDEX_NAME, so the stored name and its search key
    // come from the same text.
    const QString name = TextTrim(entry.name);
    TeacherValues values;
    values.insert(QStringLiteral("NAME"), Variant(name));
    values.insert(QStringLiteral("INDEX_NAME"), Variant(TextGreekUpper(name)));
    values.insert(QStringLiteral("Category"), Variant(entry.isGroup ? GroupKindGroup() : GroupKindCategory()));
    values.insert(QStringLiteral("CANCELLATION"), Variant(entry.cancellation));
    values.insert(QStringLiteral("SCHOOL_ID"), Variant(qint64(entry.allSchools ? 0 : schoolId)));
    values.insert(QStringLiteral("MAUHMA"), textOrNull(entry.lesson));
    values.insert(QStringLiteral("CLASSCODE"), textOrNull(entry.classCode));
    values.insert(QStringLiteral("K_MA_TEACH_CODE"), Variant(qint64(entry.teacher)));
    // An invalid date means that none was entered and is stored as null; the same holds for the
    // end.
    values.insert(QStringLiteral("GSTART"), entry.start.isValid() ? Variant(entry.start) : Variant::null());
    values.insert(QStringLiteral("GEND"), entry.end.isValid() ? Variant(entry.end) : Variant::null());
    values.insert(QStringLiteral("GCOMMENTS"), textOrNull(entry.comments));
    for (int i = 0; i < GroupAmountFields().size(); ++i) {
        // Rounded to two decimals before storing. The value() call gives a default Money when the
        // list is shorter than the fields, where at() would read past its end.
        const Money m = entry.amounts.value(i).rounded(2);
        // The percent is a plain number; the others are amounts.
        values.insert(GroupAmountFields().at(i), i == 3 ? Variant(m.toDouble()) : Variant(m));
    }
    // A new row has nothing to be compared with, so what was read is passed on only for a change.
    const RowSaveOutcome outcome = TableRowSave(dbPath, QStringLiteral("GROUPS"), QStringLiteral("GROUP_ID"), isNew, groupId,
                                                values, isNew ? TeacherValues() : asRead);
    // Logged only when the row was really saved. The id comes from the outcome, because for "NEW"
    // the groupId passed in is not the key of the added row.
    if (outcome.result == TeacherSaveResult::Saved)
        UserActionLog(QStringLiteral("Groups Group ") + action, KeyQuery("GROUPS", "GROUP_ID", outcome.id), true, dbPath);
    return outcome;
}

MarkOutcome GroupDeleteMark(const QString &dbPath, qint32 groupId)
{
    const Variant id{qint64(groupId)};
    // The mark and stored text 49 run under the same lock and with the same id, so the group is
    // not left marked without the work that belongs to its deletion.
    const MarkOutcome outcome = WriteLockRun(dbPath, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE GROUPS SET DELETED = 1 WHERE GROUP_ID = ?"), {id});
        const BoundSql after = GetSQL(49, {id});
        db.execute(after.sql, after.params);
    });
    if (outcome.done)
        UserActionLog(QStringLiteral("Groups Group Deleted"), KeyQuery("GROUPS", "GROUP_ID", groupId), true, dbPath);
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// The groups window

GroupControlsState GroupControlsStateOf(bool hasGroups, bool isCategory, bool hasMembers, bool hasSlots)
{
    GroupControlsState s;
    // A category has no timetable, so these tabs need a real group. For example, a category with
    // two members and no slots can be edited and its members removed, but its tabs stay off and it
    // cannot be deleted.
    s.timetableAndGeneral = hasGroups && !isCategory;
    // A group that still has members cannot be deleted; they must be removed first.
    s.deleteGroup = hasGroups && !hasMembers;
    s.editGroup = hasGroups;
    s.memberButtons = hasMembers;
    s.removeSlot = hasSlots;
    s.chooserAndSearch = hasGroups;
    return s;
}

QSet<qint32> GroupSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &text)
{
    return ListSearchMatches(dbPath, listSql, QStringLiteral("GROUP_ID"), QStringLiteral("INDEX_NAME"), text, true);
}

GroupsLayout GroupsLayoutOf(int innerWidth, int tabWidth, int kindColumnWidth, int gridLeft)
{
    GroupsLayout l;
    // Below 9252 the fixed places apply whatever the other widths are. Above, with an inner width
    // of 12000, a tab control of 4800, a kind column of 900 and a grid left of 120, tabLeft is
    // 7200, the grid 7200 - 120 - 200 = 6880 and the name column 6880 - 900 - 600 = 5380.
    if (innerWidth < 9252) {
        l.tabLeft = 4443;
        l.gridWidth = 4208;
        l.nameColumnWidth = 2678;
    } else {
        l.tabLeft = innerWidth - tabWidth;
        l.gridWidth = l.tabLeft - gridLeft - 200;
        l.nameColumnWidth = l.gridWidth - kindColumnWidth - 600;
    }
    // Holds for both cases, since it starts from the tabLeft chosen above; in the example it gives
    // 7200 + 4800 - 120 = 11880.
    l.captionWidth = l.tabLeft + tabWidth - gridLeft;
    return l;
}

// ---------------------------------------------------------------------------------------------
// The timetable of a group

TimetableCheck TimetableEntryCheck(const QString &dayText, const QString &fromText, const QString &toText,
                                   const QString &weekDaysFirstLetters)
{
    // The working-days count of the pay knows these days only; a slot on any other is paid nothing.
    static const QStringList kPaidDays = QStringLiteral("ΚΥ,ΔΕ,ΤΡ,ΤΕ,ΠΕ,ΠΑ,ΣΑ").split(QLatin1Char(','));
    // Stops at the first failure, so a wrong day hides a wrong time. The day and times are filled
    // in only when both checks pass; with a message set they stay empty.
    TimetableCheck check;
    const QString day = dayText.toUpper();
    QStringList items;
    // Split into whole items, so that a piece such as "Ε," that merely occurs in the setting's
    // text is not taken for a day. Blanks around the items are dropped, but those in the typed day
    // are not: " ΔΕ" has three characters and fails.
    for (const QString &item : weekDaysFirstLetters.split(QLatin1Char(',')))
        items.append(item.trimmed().toUpper());
    if (day.size() != 2 || !items.contains(day) || !kPaidDays.contains(day)) {
        check.message = 14;
        return check;
    }
    // The times are compared in the form the check returns, not as typed. "9:30" to "10:00"
    // becomes "09:30" and "10:00" and passes, while the typed texts would order the other way
    // round. Equal times are refused, and so is a slot over midnight such as 23:00 to 01:00.
    const AbsenceCellValue from = AbsenceCellCheck(QStringLiteral("From"), fromText);
    const AbsenceCellValue to = AbsenceCellCheck(QStringLiteral("To"), toText);
    // "hh:mm" texts order as the times do.
    if (!from.ok || !to.ok || to.value.toString() <= from.value.toString()) {
        check.message = 15;
        return check;
    }
    check.day = day;
    // The day is known to be in the setting, so indexOf finds it and the result is at least 1. In
    // "ΚΥ,ΔΕ,ΤΡ" the days get 1, 4 and 7: not consecutive, but rising in the setting's order,
    // which is all that sorting needs.
    check.sortOrder = int(weekDaysFirstLetters.toUpper().indexOf(day)) + 1;
    check.from = from.value.toString();
    check.to = to.value.toString();
    return check;
}

// Expects a slot whose message is 0; the day and the times are stored as they come. From and To
// are quoted in the statement because they are SQL keywords.
qint32 TimetableRowAdd(const QString &dbPath, qint32 groupId, qint32 schoolId, const TimetableCheck &slot)
{
    Database db = OpenDB(dbPath, false, false);
    Transaction t(db);
    platform::db::PreparedQuery add(
        db, QStringLiteral("INSERT INTO G_HMERES (GROUP_ID, Active, SCHOOL_ID, Day, \"From\", \"To\", SortOrder, DELETED) "
                           "VALUES (?, 1, ?, ?, ?, ?, ?, 0)"));
    add.execute({Variant(qint64(groupId)), Variant(qint64(schoolId)), Variant(slot.day), Variant(slot.from), Variant(slot.to),
                 Variant(qint64(slot.sortOrder))});
    // Taken from the statement that made the insert, on the same connection, so another program's
    // insert cannot supply the key.
    const qint32 id = qint32(add.lastInsertId());
    t.commit();
    return id;
}

MarkOutcome TimetableRowRemove(const QString &dbPath, qint32 slotId)
{
    return WriteLockRun(dbPath, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE G_HMERES SET DELETED = 1 WHERE ID = ?"), {Variant(qint64(slotId))});
    });
}

// ---------------------------------------------------------------------------------------------
// The members of a group

bool MemberChoiceIsStudent(const QString &boundValue)
{
    // "1523" is a student, while an empty value or "-1" is not.
    return !boundValue.isEmpty() && TextOnlyOfChars(QStringLiteral("0123456789"), boundValue);
}

MemberAddResult GroupMemberAdd(const QString &dbPath, qint32 groupId, qint32 agm)
{
    MemberAddResult result = MemberAddResult::AlreadyMember;
    {
        // The inner block ends the transaction and lets go of the connection before the log entry
        // below is written to the same database path.
        Database db = OpenDB(dbPath, false, false);
        Transaction t(db);
        const BoundSql q = GetSQL(163, {Variant(qint64(agm)), Variant(qint64(groupId))});
        Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
        const bool member = !rs.eof();
        // Closed before the insert and the commit, so no open read stands in their way; the answer
        // is already kept in member.
        rs.close();
        if (!member) {
            try {
                db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (?, ?, 0)"),
                           {Variant(qint64(groupId)), Variant(qint64(agm))});
                // Reached only when the insert succeeded, so a duplicate key leaves the result at
                // AlreadyMember. Any other error leaves the method before the commit and the log.
                result = MemberAddResult::Added;
            } catch (const platform::Error &e) {
                // Another program added the same student a moment before: the index keeps one row.
                if (e.number() != platform::db::err::DuplicateKey)
                    throw;
            }
        }
        t.commit();
    }
    // The numbers are filled into the text here instead of being bound, because the log keeps the
    // text alone and placeholders would not show which student and group were meant.
    UserActionLog(QStringLiteral("Groups Group Student Add"),
                  GetSQL(163, {SqlFragment::number(agm), SqlFragment::number(groupId)}).sql, false, dbPath);
    return result;
}

MarkOutcome GroupMemberRemove(const QString &dbPath, qint32 linkId)
{
    // The membership row stays in the table with its mark, which is why the log entry below can
    // still point to it by its key.
    const MarkOutcome outcome = WriteLockRun(dbPath, [&](Database &db) {
        db.execute(QStringLiteral("UPDATE M_GROUPLink SET DELETED = 1 WHERE ID = ?"), {Variant(qint64(linkId))});
    });
    if (outcome.done)
        UserActionLog(QStringLiteral("Groups Group Student Removed"), KeyQuery("M_GROUPLink", "ID", linkId), true, dbPath);
    return outcome;
}

void GroupMembersRemoveAll(const QString &dbPath, qint32 groupId)
{
    {
        Database db = OpenDB(dbPath, false, false);
        Transaction t(db);
        const BoundSql q = GetSQL(164, {Variant(qint64(groupId))});
        db.execute(q.sql, q.params);
        t.commit();
    }
    // Keyed by GROUP_ID, not by ID, since the action concerns all membership rows of the group.
    // The block above has ended first, so the removal is committed before it is logged.
    UserActionLog(QStringLiteral("Groups Group Students Removed All"), KeyQuery("M_GROUPLink", "GROUP_ID", groupId), true,
                  dbPath);
}

MembersExport GroupMembersExport(const QString &dbPath, qint32 groupId, const QString &folder)
{
    MembersExport out;
    QString where = folder, prefix = QStringLiteral("GroupStudents"), extension = QStringLiteral("xlsx");
    const QString path = where.isEmpty() ? QString() : FileCreateNumbered(where, prefix, extension);
    // Without a folder, or when no file could be created, there is no file to name, so path holds
    // the folder for the message and nothing has to be removed.
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR"))) {
        out.path = folder;
        out.failure = QStringLiteral("Δεν δημιουργήθηκε αρχείο στον φάκελο.");
        return out;
    }
    out.path = path;
    try {
        Database db = OpenDB(dbPath, false, true);
        const BoundSql q = GetSQL(46, {Variant(qint64(groupId))});
        Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
        const ExportResult written = RecordsetToExcel(rs, path, QStringLiteral("ONOMEPVN"));
        // A false result has two meanings here: the export was broken off, or the group has no
        // members to write.
        if (!written)
            out.failure = written.abandoned() ? QStringLiteral("Η εξαγωγή διακόπηκε.") : QStringLiteral("Η ομάδα δεν έχει μαθητές.");
    } catch (const platform::Error &e) {
        out.failure = e.description();
    }
    // The numbered file exists before the first row is written, so each failure after that point
    // must remove it. The recordset and the database are closed by now, and path still names the
    // file that was tried.
    if (!out.failure.isEmpty())
        QFile::remove(path);
    return out;
}

}  // namespace varto
