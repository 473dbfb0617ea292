#pragma once
// The new and edit student dialog without its window: the boxes and their fields, the check and
// cleaning of a box as the focus leaves it (with the birth date and sex read from a
// social-security number and the tax-obliged person taken from another student with the same
// tax number), the checks of the whole entry before a save, and the save itself.
//
// The save is buffered: the dialog reads the student when it opens and holds no lock while the
// operator types; at save the student row, its AGM (for a new student) and its union row are
// written in one transaction over the branch database with the common database attached, and a
// row that another operator changed meanwhile is not overwritten.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Variant;

// Catalogue messages of the dialog.
inline constexpr long kMsgAmkaInvalid = 267;  // the social-security number is not a valid one
inline constexpr long kMsgAmkaTaken = 268;  // /&0/ the student who already has it
inline constexpr long kMsgStudentChangedMeanwhile = 1033;  // another operator saved the student meanwhile
inline constexpr long kMsgStudentGone = 1034;  // the student is no longer stored
inline constexpr long kMsgStudentSaveFailed = 1035;  // /&0/ the reason; nothing written

// The right to save a student.
inline constexpr long kOperationStudentSave = 75;

// The text boxes of the dialog, in the order of their array (Text1(0) to Text1(22)): the field,
// the Tag ("* " starts the Tag of a required box) and the index of the caption beside the box
// (Label1), the town sharing the caption of the post code.
struct StudentBox {
    const char *field;
    const char *tag;
    int label;
};
inline constexpr int kStudentBoxCount = 23;
inline constexpr int kBoxSurname = 0, kBoxFirstName = 1, kBoxFatherName = 2, kBoxBirthDate = 4, kBoxEmail = 16,
                     kBoxTaxLastName = 18, kBoxTaxFirstName = 19, kBoxAfm = 20, kBoxDoy = 21, kBoxAmka = 22;
const StudentBox &StudentBoxAt(int box);
// The captions Label1(i) by index (13 is not used).
const QMap<int, QString> &StudentLabelCaptions();

// The box check's cleaning of a text: trimmed; then every line break (CR LF, or a CR or LF alone,
// as a paste brings them here) becomes one space and every run of spaces one space; in a name box
// (surname, first name, father's and mother's name) every control character, the double quote and
// every character of !#$%&'*+/<;:=>?@[\^]`{|}~±°·² is deleted.
bool StudentNameBox(int box);
QString StudentBoxClean(const QString &text, bool nameBox);

// The check of a typed social-security number (not empty) for the row id: invalid (help holds
// message 267); taken by another student (help holds message 268 naming him; stored text 172,
// which leaves the row itself out); or free, with the birth date as "dd/mm/yyyy" and the sex
// (true male) that it gives.
struct AmkaBoxCheck {
    bool valid = false;
    bool taken = false;  // valid, but another student's
    QString help;
    QString birthDate;
    bool male = false;
};
AmkaBoxCheck StudentAmkaCheck(const QString &amka, qint64 rowId);

// The tax-obliged person of another student (not the row id) with the same tax number, the one
// with the lowest AGM: "<last name>,<first name>,<tax office>" from his tax-obliged names, or from
// his own surname and first name when his tax-obliged last name is empty; "" for a blank number or
// when no other student has it. The number is a bound value.
QString TaxObligedGetByAFM(const QString &afm, qint64 id);

// A birth date as the box holds it (day/month/year); nullopt for anything that is not a date of
// the calendar, an empty text too.
std::optional<QDate> StudentBirthDateRead(const QString &text);

// The entry checks before a save over the texts of the 23 boxes: the indexes of the captions
// (Label1) to paint red. Required boxes left blank mark every caption equal to their Tag; the birth
// date must be a date; the tax number must pass the check digit, and must be there when afmRequired;
// an e-mail address that is there must have its plain shape. Empty when the entry may be saved.
QList<int> StudentEntryFailingLabels(const QStringList &boxes, bool afmRequired);

// A yes/no setting; a missing one (or one that is not yes/no) counts as no.
bool SettingYes(const QString &name);
// The captions of the three variable boxes: the items of setting StudentVariableFieldsNames as
// they stand between the commas, "" for each one the setting lacks.
QStringList StudentVariableFieldNames();

// The student row as the dialog writes it: field name -> value (the box fields, BIRTHDATE as a
// date, FYLO when the sex was set, PubSchoolClassID, COMMENTS, PHOTO when the photo changed,
// VarField01 to VarField03).
using StudentValues = QMap<QString, Variant>;

// The values of a student row, or an empty map when no row has the ID.
StudentValues StudentRead(qint64 id);

struct StudentSaveInput {
    bool isNew = true;
    qint64 id = 0;  // EDIT: the row
    StudentValues values;
    StudentValues asRead;  // EDIT: the stored values of the same fields as the dialog read them
    QString link;  // the union link from the duplicate search ("" for none)
};
enum class StudentSaveResult { Saved, ChangedMeanwhile, Gone, Busy, Failed };
struct StudentSaveOutcome {
    StudentSaveResult result = StudentSaveResult::Saved;
    qint64 id = 0;
    double agm = 0;
    QString reason;  // Failed: what the database said
};
// Writes the student in one transaction over the branch database with the common database
// attached. NEW: BRANCH_CODE the current branch, AGM the next value of counter "AGM", the row,
// then its union row (UnionStudentAdd) and RELATIVE_PERSONS. EDIT: only when the stored values of
// the fields in asRead are still those (ChangedMeanwhile) and the row is there (Gone); the union
// row (UnionStudentUpdate) and the row. EPVNYMO_INDEX is the surname's search key and fields still
// Null get their defaults. Busy: another program held the databases (the file-busy message was
// shown); Failed: the database refused. Either way nothing is written and no number is used.
// After the commit the user action "Student New" ("M_MASTER WHERE ID=") or "Student Edit"
// ("M_MASTER WHERE AGM=") is logged with the saved row.
StudentSaveOutcome StudentSave(const StudentSaveInput &input);

}  // namespace varto
