#pragma once
// The students' degree titles without windows: the values of a new title, the exam date in words,
// the reading of a grade, the related lessons with the ranks of the student's grades, and the
// writes of a title (new, save, delete). The titles window (frmS_Titles) only reads its boxes,
// calls these and shows the outcome.
//
// Every write is one short transaction on the branch database: a new title takes its serial
// number from the school's DIPLOMA counter inside the transaction that adds the row, so a failed
// create gives the number back; save and delete change the row by its ID only when it still holds
// what the window read, and never wait long for another computer's lock. Nothing is held while
// the operator types. Every lookup is made before anything is written: a missing row refuses the
// write with a message that names it.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace varto {

using platform::Variant;

// Catalogue messages of the titles that no numbered text covers.
inline constexpr long kMsgTitleNoEnrolment = 1100;  // New without a current enrolment
inline constexpr long kMsgTitleNotFound = 1101;  // "/&0/": what a lookup did not find
inline constexpr long kMsgTitleChangedElsewhere = 1102;  // the row changed or is held elsewhere

// The placeholders of a new title.
inline constexpr char kTitleKindUnset[] = "Απροσδιόριστο";
inline constexpr char kTitleDecisionUnset[] = "αριθμός απόφασης";
inline constexpr char kTitleRankUnset[] = "*";

// A title's fields, or a row of the students' form, by field name.
using TitleValues = QMap<QString, Variant>;

// A write refused before anything was written: the catalogue message to show and its values.
class TitleRefusal : public std::exception {
public:
    explicit TitleRefusal(long message, QList<Variant> params = {}) : message_(message), params_(std::move(params)) {}
    long message() const { return message_; }
    const QList<Variant> &params() const { return params_; }
    const char *what() const noexcept override { return "title refused"; }

private:
    long message_;
    QList<Variant> params_;
};

// The exam date in words ("5 Ιουνίου 2024": day without leading zero, the month's genitive from
// AS_MONTHS, the year), its period word ("Χειμερινής" January to March, else "Θερινής") and its
// school year. A month without its row refuses (1101).
struct ExamDateText {
    QString words;
    QString period;
    QString schoolYear;
};
QString ExamPeriodWord(const QDate &date);
ExamDateText ExamDateApply(const QDate &date);

// A grade as typed: a number by the program's one number rule ("8,5" and "8.5" alike) with the
// rank description of AS_RANKS; anything else (an empty text too) is no grade, described "*".
struct GradeReading {
    std::optional<double> grade;
    QString description;
};
GradeReading GradeRead(const QString &text);

// The LESSON_IDs of a RELATIVES text: its items that are whole numbers, in order; anything else
// is passed over, so only numbers reach the query.
QList<qint64> RelativesIds(const QString &relatives);
// The rank of the student's grades in the lesson of that full title: the rank description of the
// average of the grades above 0 of its exam lines; "-" when there is none.
QString LessonRankOfGrades(const Variant &agm, const QString &fullTitle);
// The related lessons of a lesson as "full title\rank" items joined by "|"; a "|" or "\" inside
// a full title becomes "/". "" for no related lessons (and then no query runs).
QString RelatedLessonsText(const QString &relatives, const Variant &agm);

// Adds a new title for the enrolment (AGM, ETHSIA_ID, MAUHMA, KAUHGHTHS) of the student (EPVNYMO,
// ONOMA, PATRVNYMO, TOPOSGEN, BIRTHDATE) of the current school, with the placeholders of a new
// title and the exam date of today, and returns its ID. Refuses with 1100 without an enrolment and
// with 1101 when the school, the institution's row, the lesson or the month is not found.
qint64 TitleCreate(const TitleValues &student, const TitleValues &enrolment);
// Runs inside the create's transaction right after the serial number is taken (tests make it
// fail); returns the previous hook.
std::function<void()> SetTitleCreateStepHook(std::function<void()> hook);

// The stored title; empty when there is no row of that ID.
TitleValues TitleRead(qint64 id);
// The values that query 106 offers for a new title (its first row); empty when it gives none.
TitleValues TitleDefaultsRead();

// What the boxes of the titles window hold.
struct TitleEntry {
    QString examWords;  // box 0
    QString period;  // box 1
    QString regNumber;  // box 2
    QString grade;  // box 3
    QString teacher;  // box 4
    QString birthPlace;  // box 5
    QString members;  // box 6
    QString gradeDescription;  // box 7
    QString serial;  // box 8
    QDate examDate;  // the picker
    QString kind;  // the kind shown in the combo; "" for none
};
// True when every box holds text and a kind is shown.
bool TitleEntryComplete(const TitleEntry &e);
// The committee as one line: the line breaks typed between the names are dropped.
QString CommitteeOneLine(const QString &text);
// A serial number as typed: blanks skipped, digits read up to the first other character; 0
// without a leading number.
qint64 SerialNumberRead(const QString &text);

// Writes the boxes into the title and confirms it. Refuses with 148 when a box is empty or no
// kind is shown, and with 1101 when the kind or the exam month is not found. False, with nothing
// written, when the row no longer holds asRead or another computer holds the database.
bool TitleSave(qint64 id, const TitleValues &asRead, const TitleEntry &entry);
// Marks the title deleted; false, with nothing written, as for a save.
bool TitleDelete(qint64 id, const TitleValues &asRead);

// What the titles window enables: document (1) for a confirmed current title, delete (2) and
// save (4) for any current title, template (5) when a kind is shown and a program opens ".doc".
struct TitleButtons {
    bool document = false, remove = false, save = false, templ = false;
};
TitleButtons TitleButtonsFor(bool current, bool confirmed, bool kindShown, bool docProgram);

}  // namespace varto
