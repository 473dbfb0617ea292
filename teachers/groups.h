#pragma once
// Groups and categories of students without windows: the checks and the save of the group
// dialog, the group delete, the weekly timetable of a group, the members and their spreadsheet,
// and what the groups window enables. The windows (frmGR_Main, frmGR_AddEdit) only read their
// controls, call these and show the outcome.

#include "platform/base/money.h"
#include "teachers/teacher_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Money;

// The members' spreadsheet could not be written (the file, the reason).
inline constexpr long kMsgGroupsExportFailed = 1042;

// The group id that matches no group, used while the groups list is empty.
inline constexpr qint32 kNoGroupId = -999;

// The two kinds of GROUPS rows, as the field Category holds them.
QString GroupKindGroup();  // "Ομάδα"
QString GroupKindCategory();  // "Κατηγορία"

// ---------------------------------------------------------------------------------------------
// The group dialog

// The amount fields of GROUPS in the order of the dialog's amount boxes: pay per month, per
// student, per hour, deductions in percent and in euros.
const QStringList &GroupAmountFields();
// What the dialog writes of a GROUPS row (and compares before it overwrites one).
const QStringList &GroupDialogFields();

// The checks before a save. A name with a double quote gives message 257 alone; otherwise, in
// order: an empty name 38; a name whose search key another group not deleted already has (the
// edited row itself left out) 37 with the typed name, tested only for a new row or a name that
// differs from the one the dialog opened with; amount texts that do not read as a number become
// "0" (never a failure).
struct GroupCheck {
    struct Message {
        long number = 0;
        QList<Variant> params;
    };
    QList<Message> messages;  // in the order they are shown; empty when the entry may be saved
    bool nameFocus = false;  // the name box takes the focus
    bool nameReset = false;  // the name box returns to the name the dialog opened with
    QStringList amountTexts;  // what the amount boxes hold after the checks
};
GroupCheck GroupEntryCheck(const QString &dbPath, const QString &name, const QString &openedName, bool isNew,
                           qint32 groupId, const QStringList &amountTexts);

// True when a group or category not deleted, other than the one of excludeId, has the name's
// search key (TextGreekUpper); the key is a bound value.
bool GroupNameTaken(const QString &dbPath, const QString &name, qint32 excludeId);

// A group as the dialog holds it at Save.
struct GroupEntry {
    QString name;
    bool isGroup = true;  // "Ομάδα"; otherwise "Κατηγορία"
    bool allSchools = true;  // SCHOOL_ID 0
    bool cancellation = false;
    QString lesson, classCode;  // empty when cleared
    qint32 teacher = 0;  // K_MA_TEACH_CODE, 0 for none
    QDate start, end;
    QList<Money> amounts;  // in the order of GroupAmountFields
    QString comments;
};

// The row of the group (the fields of GroupDialogFields and DELETED), empty when it is gone.
TeacherValues GroupRead(const QString &dbPath, qint32 groupId);

// Writes the group in one short transaction: "NEW" adds a row (its counter is the outcome's id),
// "EDIT" changes the row groupId when it still holds what was read (asRead). Every field is
// written as the dialog holds it, a cleared box or list cleared; INDEX_NAME is the name's search
// key and SCHOOL_ID 0 for all schools, else schoolId. After the commit the user action
// "Groups Group " + action is logged with the row.
RowSaveOutcome GroupSave(const QString &dbPath, const QString &action, qint32 groupId, qint32 schoolId,
                         const GroupEntry &entry, const TeacherValues &asRead);

// Marks the group deleted and runs stored text 49 in one transaction taken without waiting; the
// user action "Groups Group Deleted" is logged after the commit.
MarkOutcome GroupDeleteMark(const QString &dbPath, qint32 groupId);

// ---------------------------------------------------------------------------------------------
// The groups window

// What the groups window shows and enables from its lists.
struct GroupControlsState {
    bool timetableAndGeneral = false;  // the two tabs usable and their frames shown
    bool deleteGroup = false, editGroup = false;
    bool memberButtons = false;  // remove, remove all, print
    bool removeSlot = false;
    bool chooserAndSearch = false;  // shown
};
GroupControlsState GroupControlsStateOf(bool hasGroups, bool isCategory, bool hasMembers, bool hasSlots);

// The keys of the groups of the list (stored text 45) whose search key holds the text's key
// anywhere; %, _ and the escape character match only themselves.
QSet<qint32> GroupSearchMatches(const QString &dbPath, const BoundSql &listSql, const QString &text);

// The places of the window's parts for its inner width, in twips: narrow windows keep the designed
// places, wider ones give the groups list what the tab control leaves.
struct GroupsLayout {
    int tabLeft = 0;
    int gridWidth = 0;
    int nameColumnWidth = 0;
    int captionWidth = 0;  // the caption bar, from its left edge to the tab control's right edge
};
GroupsLayout GroupsLayoutOf(int innerWidth, int tabWidth, int kindColumnWidth, int gridLeft);

// ---------------------------------------------------------------------------------------------
// The timetable of a group

// A timetable slot as typed: the day must be two characters that, upper-cased, are one whole
// item of the setting WeekDaysFirstLetters and one of ΚΥ, ΔΕ, ΤΡ, ΤΕ, ΠΕ, ΠΑ, ΣΑ (else message
// 14); the two times "h:m" with hours 0 to 23 and minutes 0 to 59, the end after the start (else
// 15).
struct TimetableCheck {
    long message = 0;  // 0 when the slot may be added
    QString day;  // upper case
    int sortOrder = 0;  // the day's place (from 1, in characters) in the setting's text
    QString from, to;  // "hh:mm"
};
TimetableCheck TimetableEntryCheck(const QString &dayText, const QString &fromText, const QString &toText,
                                   const QString &weekDaysFirstLetters);

// Adds the checked slot to the group's timetable (Active, the school that entered it) and returns
// its key.
qint32 TimetableRowAdd(const QString &dbPath, qint32 groupId, qint32 schoolId, const TimetableCheck &slot);
// Marks one slot deleted in a transaction taken without waiting.
MarkOutcome TimetableRowRemove(const QString &dbPath, qint32 slotId);

// ---------------------------------------------------------------------------------------------
// The members of a group

// The chooser's bound value names a student: not empty and digits only.
bool MemberChoiceIsStudent(const QString &boundValue);

// Adds the student to the group in one write transaction, unless a live membership row exists
// (stored text 163, looked up again under the write lock and kept by the unique index). The user
// action "Groups Group Student Add" is logged either way, with the filled text of 163.
enum class MemberAddResult { Added, AlreadyMember };
MemberAddResult GroupMemberAdd(const QString &dbPath, qint32 groupId, qint32 agm);

// Marks one membership row deleted (taken without waiting); a row already gone changes nothing.
// The user action "Groups Group Student Removed" is logged unless another program held the lock.
MarkOutcome GroupMemberRemove(const QString &dbPath, qint32 linkId);

// Removes every member of the group (stored text 164) and logs "Groups Group Students Removed All".
void GroupMembersRemoveAll(const QString &dbPath, qint32 groupId);

// Writes the group's member names (stored text 46, the column ONOMEPVN) into a new numbered
// spreadsheet GroupStudents<nnnnnn>.xlsx of the folder. The path written, or the reason it could
// not be written in failure (and then no file is left behind).
struct MembersExport {
    QString path;
    QString failure;
};
MembersExport GroupMembersExport(const QString &dbPath, qint32 groupId, const QString &folder);

}  // namespace varto
