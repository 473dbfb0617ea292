#pragma once
// A teacher's lessons (K_ETHSIA) and absences and bonuses (K_ABSENCE) without windows: the texts of
// the amount boxes, the checks before a save, the lists the dialogs offer and the buffered saves.
// The dialogs (frmK_NewLesson, frmK_AbsEdit) only read their controls, call these and show the
// outcome.

#include "platform/base/money.h"
#include "teachers/teacher_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Money;

// Catalogue messages of the lesson and absence dialogs that no numbered text covers.
inline constexpr long kMsgEntryChangedMeanwhile = 1040;  // the row was saved elsewhere meanwhile
inline constexpr long kMsgEntryGone = 1041;  // the row of an open dialog is no longer stored

// ---------------------------------------------------------------------------------------------
// Amount boxes

// An amount typed into an amount box, read by the program's one number rule whatever the
// machine's locale ("12,5", "12.5" and "1.234,5" alike), rounded to the cent; nullopt for a text
// that is no number.
std::optional<Money> AmountTextRead(const QString &text);
// The text of an amount box: "#,#.00" when it is left ("1.234,50", ",50", ",00"), "#.00" while
// it has the focus ("1234,50"). A text that is no number stays as it is.
QString AmountBoxText(const QString &text, bool focused);

// ---------------------------------------------------------------------------------------------
// Teacher's lessons

// The amount fields of K_ETHSIA in the order of the dialog's amount boxes: per hour, per student,
// base salary, deduction in percent, deduction a month.
const QStringList &LessonAmountFields();
// What the dialog writes of a lesson row (and compares before it overwrites one).
const QStringList &LessonDialogFields();

// The text an amount box keeps after the checks of a save: a text that does not read as a
// number, or reads as zero, becomes "0".
QString LessonAmountChecked(const QString &text);

// The label of the teacher in the dialog's caption: surname, the first letter of the father's
// name with ". ", and the first name ("Μουσική Γ. Ελένη").
QString LessonTeacherLabel(const QString &surname, const QString &fathersName, const QString &name);

// An entry of a dialog's list: the text shown and the value bound.
struct ListChoice {
    QString text;
    qint32 id = 0;
};
// The lessons of the school (stored text 34), by name; id is the LESSON_ID.
QList<ListChoice> SchoolLessonChoices(const QString &dbPath, qint32 schoolId);
// The teachers (stored text 35) by ONOMEPVN; id is the TEACH_CODE.
QList<ListChoice> SupervisorChoices(const QString &dbPath);
// The teacher titles of K_RANKS; id is the title's ID.
QList<ListChoice> RankChoices(const QString &dbPath);

// A lesson as the dialog holds it at Save.
struct LessonEntry {
    QString lesson;  // the lesson list's text: MAUHMA of a new row
    std::optional<qint32> rank;  // the title's ID; nullopt when the title list is empty
    qint32 supervisor = 0;  // the supervising teacher's TEACH_CODE, 0 for none
    QString approval;  // YPPO_REGIST
    QString comments;
    QList<Money> amounts;  // in the order of LessonAmountFields
};

// The row of the lesson (the fields of LessonDialogFields and DELETED), empty when it is gone.
TeacherValues LessonRead(const QString &dbPath, qint32 kEtId);

// Writes the lesson in one short transaction. "NEW" adds a row with BRANCH, SCHOOL, TEACH_CODE
// and MAUHMA (its counter is the outcome's key); "EDIT" changes the row kEtId when it still holds
// what was read (asRead) and leaves its MAUHMA alone; an empty title list keeps the stored title,
// a cleared supervisor, approval or note is stored cleared. After the commit the user action
// "Teachers Lesson " + action is logged with the row.
RowSaveOutcome LessonSave(const QString &dbPath, const QString &action, qint32 kEtId, qint32 teachCode,
                              qint32 branchId, qint32 schoolId, const LessonEntry &entry, const TeacherValues &asRead);

// ---------------------------------------------------------------------------------------------
// Absences and bonuses

// What the dialog writes of an absence or bonus row (and compares before it overwrites one).
const QStringList &AbsenceDialogFields();

// The teacher's lessons in the school (stored text 29, id the K_ET_ID) or groups (stored text 33,
// id the GROUP_ID), as the teachers' window lists them, read afresh.
QList<ListChoice> AbsenceListChoices(const QString &dbPath, qint32 teachCode, qint32 schoolId, bool groups);
// The position of the entry the list's text names (the current one when several carry the
// text), or -1 when the text is none of them.
int ListChoiceOf(const QList<ListChoice> &choices, const QString &text, int current = -1);

// The checks before an absence or bonus is saved, all of them, in their order: the amount (an
// empty box counts as 0; other characters than "1234567890.," or a second comma give message 32
// and the box is emptied), the list (a text that is none of its entries gives 39), the two times
// ("h:m", hours 0 to 23 and minutes 0 to 59, else 15, once for both).
struct AbsenceCheck {
    QList<long> messages;  // in the order they are shown; empty when the entry may be saved
    QString amountText;  // what the amount box holds after the checks
    Money amount;
    QString from, to;  // "hh:mm"
};
AbsenceCheck AbsenceEntryCheck(const QString &amountText, bool listChosen, const QString &fromText,
                               const QString &toText);

// An absence or bonus as the dialog holds it at Save.
struct AbsenceEntry {
    qint32 teachCode = 0;  // written on a new row only
    qint32 kEtId = 0;  // the lesson chosen, 0 for a group entry; a new row only
    QDate date;
    QString from, to;
    Money amount;
    QString reason;
    bool bonus = false;
    bool isGroup = false;
    qint32 lessonId = 0;  // the group's GROUP_ID, 0 for a lesson entry
    QString name;  // the lesson's or group's name
};

// The row of the entry (the fields of AbsenceDialogFields and DELETED), empty when it is gone.
TeacherValues AbsenceRead(const QString &dbPath, qint32 kAbId);

// Writes the entry in one short transaction ("NEW" adds a row, "EDIT" changes the row kAbId when
// it still holds what was read); after the commit the user action "Teachers Absence " + action is
// logged with the row (bonuses too).
RowSaveOutcome AbsenceSave(const QString &dbPath, const QString &action, qint32 kAbId, const AbsenceEntry &entry,
                               const TeacherValues &asRead);

}  // namespace varto
