#pragma once
// The lines of a registry book: the enrolments that enter a main book (or the chosen ones of a
// supplementary book), one line each, written into a new work table "ZQnnnnnn" of the work
// database with the fields of the template table YPPO_BOOK. No widgets: the book's window hands in
// its choices and shows the progress and the messages.
//
//     BookBuildInput in;  // semester, school choice, periods ...
//     in.progress = [&](int position, int count, const QString &text) { ... };
//     const BookBuildResult r = MainBookLinesBuild(in);
//     if (r.stopped) ... message 147 with r.stopLesson, r.stopProgress
//     else if (!r.table.isEmpty()) ... print r.table, then BookWorkTableDrop(r.table)

#include <QDate>
#include <QString>
#include <functional>

namespace varto {

struct BookBuildInput {
    bool semesterA = true;  // semester B otherwise
    bool allSchools = false;  // a main book of every school of the branch
    qint32 currentSchoolId = 0;
    qint32 currentBranchId = 0;
    // Enrolled in, and (semester B) promoted in, both days included.
    QDate enrolledFrom, enrolledTo;
    QDate promotedFrom, promotedTo;
    // A supplementary book: the chosen enrolment ids, "12,7,30".
    QString chosenEnrolments;
    // The book's school year ("2024-2025"): its semester-A books tell whose teacher changed.
    QString schoolYear;
    // A semester-B book also takes the students whose teacher of the lesson changed since the
    // semester-A book; the archived semester-A books of the school year tell it when not given.
    std::function<bool(double agm, qint32 lessonId, const QString &teacher)> teacherChanged;
    // Called before each source row: its position (1 ...), the row count, and the enrolment id,
    // "-" and the surname.
    std::function<void(int position, int count, const QString &text)> progress;
};

struct BookBuildResult {
    QString table;  // the filled work table; "" when no line was written (nothing is left then)
    int lines = 0;
    // An enrolment without a class (no class code, or one that no class has) stops the whole
    // book: nothing is kept, and these name the enrolment for the message.
    bool stopped = false;
    QString stopLesson;
    QString stopProgress;
};

// A main book: the enrolments of stored SQL 61 enrolled in the period in a class of status 0; in
// semester B also those promoted in the promotion period and those whose teacher changed. An
// enrolment without an enrolment date is left out.
BookBuildResult MainBookLinesBuild(const BookBuildInput &in);
// A supplementary book: every chosen enrolment. A choice that is no list of whole numbers
// ("12,7,30") builds nothing.
BookBuildResult SupplementaryBookLinesBuild(const BookBuildInput &in);

// True when the text is a list of whole numbers joined by commas.
bool BookChosenEnrolmentsValid(const QString &list);

// The teacher text of a line (at most 50 characters): the enrolment's supervisor text, else the
// name of the assignment's supervising teacher, else of its teacher ("surname first-name").
QString BookLineTeacherText(const QString &supervisor, qint32 kEtId);

// Drops a book's work table from the work database; nothing happens for "" or a missing table.
void BookWorkTableDrop(const QString &table);

}  // namespace varto
