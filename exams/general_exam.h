#pragma once
// The exam of a general lesson, kept on the enrolment row itself (M_ETHSIA): three grades, the
// rank, the exam date and school year, two remarks and the syllabus. The row is read when the
// window opens, edited in the window and written in one short transaction at save, and only when
// nobody changed it meanwhile.

#include "platform/base/variant.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace varto {

using platform::Variant;

// The enrolment's exam as read at opening: the stored values of the fields the window edits,
// the lesson name and the sizes of the text fields (0 for no limit).
struct GeneralExamRow {
    qint64 ethsiaId = 0;
    bool found = false;
    QString lesson;
    QMap<QString, Variant> stored;
    QMap<QString, int> lengths;
};
GeneralExamRow GeneralExamRead(qint64 ethsiaId);

// What the window's boxes hold.
struct GeneralExamEntry {
    QStringList grades;  // A, B, C as typed
    QString rank;        // as typed
    QDate examDate;
    QString schoolYear;
    QString remark1, remark2, syllabus;
    // True when the grades and the rank are all empty: saving withdraws the exam.
    bool withdrawn() const;
};

// The boxes at opening: the row's values, with today as the exam date when it has none and the
// school year of today when it has none (the row's own year otherwise).
GeneralExamEntry GeneralExamOpening(const GeneralExamRow &row, const QDate &today);

// The grade and rank rules of the exam window (digits with at most one comma; "ABCDEF+-" in any
// case); empty boxes pass.
bool GeneralExamCheck(const GeneralExamEntry &e);

struct GeneralExamSaveResult {
    // Saved; Busy: the write lock did not come; Changed: another user changed the exam since it
    // was read; Gone: the enrolment is no longer there. Only Saved writes anything.
    enum Status { Saved, Busy, Changed, Gone } status = Saved;
};

// Writes the entry into the row: grades (Null when empty) and rank as typed, remarks and syllabus;
// a withdrawn exam clears EDITED and HMEJ and keeps SXOL_ETOS, an entered one sets EDITED, HMEJ
// and SXOL_ETOS. Then the user action "Student YpMAU Examination added/canceled" with the row.
GeneralExamSaveResult GeneralExamSave(const GeneralExamRow &row, const GeneralExamEntry &e);

}  // namespace varto
