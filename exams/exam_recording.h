#pragma once
// Recording one exam of an enrolment as a line of the student history (M_IST): the exam kinds, the
// classes offered, the remark proposed, the mean of the grades, the checks of the input and the
// saves, of the enrolment's own school year (the enrolment moves on) and of another school year
// (the line joins that year's registration line, made when the history has none).

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace varto {

using platform::Variant;

// The exam kinds, as the window's buttons Option1(0..4) offer them.
enum ExamKind { kExamPromotion = 0, kExamRepeat = 1, kExamFinal = 2, kExamPlacement = 3, kExamInspection = 4 };
inline constexpr int kExamKinds = 5;
inline constexpr char kExamWrittenFrom[] = "Εξέταση";
inline constexpr char kRepeatsYearRemark[] = "Επαναλαμβάνει το έτος";
inline constexpr char kPlacedInRemark[] = "Κατατάσσεται στο ";
inline constexpr char kPlacementEnrolmentType[] = "Με κατατακτήριες";
inline constexpr char kFromHistoryRemark[] = "ΑΠΟ ΙΣΤΟΡΙΚΟ";
inline constexpr char kUnknownTeacherName[] = "* ΑΓΝΩΣΤΟΣ";
// The class of students who enter by a placement exam.
inline constexpr char kPlacementClass[] = "ΥΚ";

// The history line code of an exam kind: 210 promotion ... 250 inspection.
int ExamLineCode(int kind);

// The kinds the window enables for an enrolment in the class: a "ΥΚ" enrolment takes only placement
// and inspection, any other class every kind but placement.
std::array<bool, kExamKinds> ExamKindsEnabled(const QString &classCode);

// The kind selected at opening: the operator's last one (the USERS field EXAMS_Option1) when it is
// a kind the window enables, else the first enabled kind.
int ExamTypeRestore(const std::array<bool, kExamKinds> &enabled, const Variant &stored);

// Where the enrolment's class stands: the class set of its lesson in the school and the order and
// shown name of its class. error holds the Greek text to show when the lesson or the class is
// missing from the tables; the class lists are then empty.
struct ExamClassPlace {
    std::optional<qint64> classSet;
    qint64 classOrder = 0;
    QString className;
    QString error;
    bool found() const { return classSet.has_value() && error.isEmpty(); }
};
ExamClassPlace ExamClassPlaceRead(const QString &lesson, qint64 schoolId, const QString &classCode);

// The codes of at most three classes the enrolment's class may lead to, from the classes of the
// set whose order is at least the class order: the first of them, the next one of its team and the
// first one of a later team.
QStringList ClassCodesList(qint64 classOrder, qint64 classSet);

// A class the class boxes offer.
struct ExamClass {
    QString code, name;
};
// The classes offered for the kind, ordered by CLASSORDER (see the window for the rules); in the
// other-year mode every class of the set.
QList<ExamClass> ClassListsLoad(qint64 classOrder, qint64 classSet, int kind, bool otherYear);

// The remark (1) proposed when the new class changes: empty without a class, "Επαναλαμβάνει το
// έτος" for a class shown with the enrolment's class name, "Κατατάσσεται στο " and the full name for
// a placement, else the class's own remark.
QString ExamRemark(qint64 classSet, const QString &chosenCode, const QString &chosenName,
                   const QString &currentName, int kind);

// The mean of the grade texts that are not empty, each read as the number its text starts with (a
// comma as the decimal point, 0 for no number), rounded half to even to 2 places and shown after a
// space with a decimal comma; nullopt when all three are empty.
std::optional<QString> GradesMeanText(const QStringList &grades);

// What the window's boxes hold when save is pressed.
struct ExamEntry {
    qint64 ethsiaId = 0;
    int kind = -1;
    QDate examDate;
    QString schoolYear;   // the year shown
    QString oldClass;     // the previous-class box (other-year mode)
    QString newClass;     // the new-class box ("" none)
    QString remark1, remark2, syllabus;
    QStringList grades;   // A, B, C as typed
    QString rank;         // as typed
};

// The input checks: grades of digits with at most one comma, a rank of "ABCDEF+-" (any case),
// some grade or rank for promotion, repeat and final exams, a new class for all but inspection.
bool GradeValidate(const ExamEntry &e);
// The first two of those rules, for one grade text and one rank text (empty texts pass).
bool GradeTextValid(const QString &grade);
bool RankTextValid(const QString &rank);
// A grade text's stored value: Null when empty, else the number it gives with the comma as the
// decimal point.
Variant GradeValueOf(const QString &text);

// The outcome of a save: written (with the exam line's id), or busy (another computer held the
// write lock; nothing written), or refused with a Greek text (nothing written).
struct ExamSaveResult {
    enum Status { Saved, Busy, Refused } status = Busy;
    qint64 lineId = 0;
    QString message;
};

// An exam of the enrolment's own year: the exam line (copied from the enrolment, with the boxes'
// values; an empty grade or rank box gives no value) and the enrolment's exam date, last exam,
// class (not for an inspection) and, after a placement, enrolment type, in one transaction.
ExamSaveResult SaveIst(const ExamEntry &e);

// An exam of another school year: that year's registration line (made when the history has none,
// with a new enrolment instance) and the exam line on its instance, in one transaction; the
// enrolment is not changed.
ExamSaveResult SaveOldIst(const ExamEntry &e);

// Tests: called inside a save's transaction after each write (1 the first line, 2 the second
// write); a throw there rolls everything back.
using ExamSaveStepHook = std::function<void(int step)>;
void ExamSaveStepHookSet(ExamSaveStepHook hook);

}  // namespace varto
