#pragma once
// The work of the enrolment dialog without its window: the lists it offers, the preparation of a
// new, corrected or renewed enrolment, the required-field check and the save.
//
// The dialog holds its entries in its controls while the operator types; nothing is locked. The
// save writes the enrolment row, its related general lessons, its history line, its schedule rows
// and its charges with their marks in one short transaction on the branch database: all of it, or
// on a refusal, a row changed or purged by another operator meanwhile, or any database error,
// nothing. The user actions follow the commit; the debt editor is the dialog's to show.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace varto {

using platform::Variant;

// Catalogue texts of the enrolment dialog that no other place numbers.
inline constexpr long kMsgEnrolmentGone = 1025;  // purged by another operator
inline constexpr long kMsgEnrolmentChangedMeanwhile = 1026;  // saved by another operator meanwhile
inline constexpr long kMsgEnrolmentLessonMissing = 1027;  // a new enrolment's lesson is no special lesson
inline constexpr long kMsgEnrolmentListEmpty = 1028;  // a list shows no entry of its own
inline constexpr long kMsgEnrolmentSaveFailed = 1029;  // a database error; nothing written
inline constexpr long kMsgEnrolmentBusy = 1030;  // the write lock did not come
inline constexpr long kMsgEnrolmentLessonUnknown = 1031;  // the classes of a lesson not found

// The kinds of enrolment the dialog sets itself (rows of TYPOI_EGGR).
inline constexpr char16_t kTypeBeginner[] = u"Αρχάριος";
inline constexpr char16_t kTypeRenewal[] = u"Επανεγγραφή (συνεχίζει)";
inline constexpr char16_t kTypeUnderPlacement[] = u"Υπό κατάταξη";
inline constexpr char16_t kTypeTransfer[] = u"Από Μετεγγραφή";
// The status of an enrolled student, and the pay mode of a new enrolment (per student).
inline constexpr char kStatusEnrolled[] = "+";
inline constexpr qint64 kPayPerStudent = 1;
// The labels of the required entries; the previous school is required for a transfer only.
inline constexpr char16_t kTagLesson[] = u"* Μάθημα";
inline constexpr char16_t kTagClass[] = u"* Τάξη";
inline constexpr char16_t kTagType[] = u"Τύπος εγγραφής";
inline constexpr char16_t kTagStatus[] = u"Κατάσταση";
inline constexpr char16_t kTagPayMode[] = u"Ο καθηγητής αμοίβεται:";
inline constexpr char16_t kTagPreviousSchool[] = u"Προηγούμενο εκπαιδευτήριο";

// An entry of one of the dialog's lists: the text shown and the value it stands for.
struct EnrolmentChoice {
    QString text;
    Variant value;
};

// The lists, read afresh from the branch database: the school's special lessons (value
// LESSON_ID), the teachers assigned to the lesson at the school (value K_ET_ID), the classes of a
// class set (value CLASSCODE), the kinds of enrolment (value the text), the status signs (value
// the sign), the pay modes (value the mode) and the debt scenarios (value SCENE_ID).
QList<EnrolmentChoice> EnrolmentLessonChoices(qint64 schoolId);
QList<EnrolmentChoice> EnrolmentTeacherChoices(const QString &lesson, qint64 schoolId);
QList<EnrolmentChoice> EnrolmentClassChoices(qint64 classSet);
QList<EnrolmentChoice> EnrolmentTypeChoices();
QList<EnrolmentChoice> EnrolmentStatusChoices();
QList<EnrolmentChoice> EnrolmentPayModeChoices();
QList<EnrolmentChoice> EnrolmentScenarioChoices();

// The class set of the school's special lesson of that name; nullopt when the school has none.
// An empty name gives class set 1.
std::optional<qint64> EnrolmentLessonClassSet(const QString &lesson, qint64 schoolId);
// The position of the scenario whose SCENE_ID is the whole number of the setting's text, else the
// first scenario; -1 without scenarios.
int EnrolmentDefaultScenario(const QList<EnrolmentChoice> &scenarios, const Variant &setting);

// ---- Preparation ----

// The fields of an enrolment that the dialog shows and writes, and compares before it overwrites a
// stored row (DELETED and the keys of the student and the lesson with them).
const QStringList &EnrolmentDialogFields();
using EnrolmentValues = QMap<QString, Variant>;
// Those fields of the enrolment as stored; empty when no row has the number.
EnrolmentValues EnrolmentRead(qint64 ethsiaId);
// The next number of the counter of enrolment periods; a number taken is not given back.
qint64 EnrolmentInstanceTake();
// The year of study a renewal shows: one more than the stored one when the enrolment date lies in
// another school year than today, else the stored one.
qint64 RenewalYearOfStudy(const Variant &hmeg, const Variant &ef, const QDate &today);
// Whether the class shown differs from the class stored (an empty stored class differs from any).
bool EnrolmentClassChanged(const QString &shownClass, const Variant &storedClass);

// ---- The check before a save ----

// The labels of the required entries whose texts (label -> trimmed text) are empty; the type
// "Από Μετεγγραφή" makes the previous school required.
QStringList EnrolmentRequiredFailing(const QMap<QString, QString> &texts);

// ---- The save ----

struct EnrolmentEntry {
    QString action;  // "NEW", "EDIT", "RENEW"
    qint64 ethsiaId = 0;  // EDIT, RENEW
    EnrolmentValues asRead;  // EDIT, RENEW: the row as the dialog read it
    Variant agm, masterId;  // NEW: the student shown
    qint64 instance = 0;  // NEW, RENEW: the period's number taken at the preparation
    QString lessonText;
    std::optional<qint64> lessonValue;
    QString classText;
    std::optional<QString> classValue;
    QString typeText;
    std::optional<QString> statusValue;
    std::optional<qint64> teacher;  // nullopt: no teacher
    std::optional<qint64> payMode;
    QDate hmeg;
    Variant dmark;  // a date or Null
    QString ef, startSemester, previousSchool, ministryRemarks, comments, supervisor, teacherRate;
    bool rateFromHere = false;
    std::optional<qint64> sceneId;  // NEW, RENEW
    bool classChanged = false;  // EDIT
};

struct EnrolmentSaveOutcome {
    enum Result { Saved, Refused, ChangedMeanwhile, Gone, Busy, Failed };
    Result result = Saved;
    QString message;  // what to show for anything but Saved
    qint64 ethsiaId = 0;
    Variant agm;
    qint64 lessonId = 0;
    QString mismatch;  // NEW: the lesson's list value was not the id found under its name
    bool rewritten = false;  // the stored row differed from the lists and was written again
    int charges = 0;
};

// The rate box's text at a save: "0" when it holds nothing or reads as zero.
QString EnrolmentRateChecked(const QString &text);

// The save, waiting at most waitMs for another writer of the branch database. After the commit
// the user action "Lesson " + action with the row, and for a correction that changed the class
// "Lesson EDIT. User changed class level directly. " + the class text.
EnrolmentSaveOutcome EnrolmentSave(const EnrolmentEntry &entry, int waitMs);

// A further set of charges of an enrolment from the scenario, in one transaction, and after the
// commit the user action that names the student, the enrolment and the lesson. Returns the number
// of charges made.
int EnrolmentExtraChargesAdd(const Variant &agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId);

// Shows the enrolment dialog (frmS_NewLesson) modally for the action ("NEW" for the student shown
// in the students' form, "EDIT" or "RENEW" of the enrolment) and returns its PrpAction afterwards
// ("CANCEL" when the operator cancelled).
QString NewLessonShow(QWidget *parent, const QString &action, qint64 ethsiaId);

}  // namespace varto
