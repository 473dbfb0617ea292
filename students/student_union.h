#pragma once
// The same person registered in several branches (or twice in one): the search of every active
// branch for the student being saved, and the union rows of UNION_STUDENTS in the common database
// that link each student record to the record the operator confirmed as the same person.
//
// The student dialog's save runs DuplicateStudentSearch before it writes anything, then writes the
// student row together with its union row: UnionStudentAdd for a new student, UnionStudentUpdate
// for an edit. The union text they give is what M_MASTER.RELATIVE_PERSONS keeps.

#include "platform/base/variant.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace platform::db {
class Recordset;
}

namespace varto {

// Catalogue texts of the student union that no other place numbers.
inline constexpr long kMsgBranchDatabaseUnreadable = 1032;  // /&0/ the branch, /&1/ its file

// The answers of the duplicate search besides a union key.
inline constexpr char kDuplicateNone[] = "NO";
inline constexpr char kDuplicateCancel[] = "CANCEL";

// The title and the last line of the question about a possible duplicate.
inline constexpr char kDuplicateQuestionTitle[] = "Πιθανή διπλοεγγραφή";

// The entry being saved: the texts of its surname, first name and father's name boxes, its birth
// date, and the ID and branch of its M_MASTER row (a new row's ID is already set).
struct DuplicateSearchEntry {
    QString surname;
    QString firstName;
    QString fatherName;
    QDate birthDate;
    qint64 id = 0;
    qint32 branch = 0;
};

// The person key: surname, first name, father's name and the birth date as "yyyy/mm/dd", joined
// without separators, runs of spaces squeezed to one and turned into the search form
// (TextGreekUpper). An empty part (an invalid date) adds nothing.
QString StudentPersonKey(const QString &surname, const QString &firstName, const QString &fatherName,
                         const QDate &birthDate);

// Searches M_MASTER of every active branch (in BRANCH_ID order) for students with the entry's
// person key, skipping the entry's own row (same ID, BRANCH_CODE equal to the entry's branch) and
// rows marked DELETED or without a birth date. Each match asks the operator (Yes/No/Cancel, title
// "Πιθανή διπλοεγγραφή"): Yes gives the union key of that student at once, Cancel gives "CANCEL"
// at once, No goes on with the next match. "NO" when every question was answered No or nothing
// matched (then nothing is asked). A branch database that cannot be opened (or whose file name
// leads out of the data folder) is named in message 1032 and in the text log; the search goes on
// with the other branches. Only the students born on the entry's birth date are read.
QString DuplicateStudentSearch(const DuplicateSearchEntry &entry);

// The fields of a student record that its union key and union row are made of.
struct StudentUnionRecord {
    qint64 branchCode = 0;  // M_MASTER.BRANCH_CODE
    qint64 id = 0;  // M_MASTER.ID
    qint64 agm = 0;  // M_MASTER.AGM
};
// The record of the current row of an M_MASTER recordset (Null counts as 0).
StudentUnionRecord StudentUnionRecordOf(const platform::db::Recordset &master);

// BRANCH_CODE, ID and AGM padded on the left with "0" to 5, 10 and 10 characters and joined by
// "-" (a longer number keeps its first characters): branch 3, ID 1523, AGM 412 give
// "00003-0000001523-0000000412".
QString UnionKeyBuild(const StudentUnionRecord &record);

// Both write inside a write transaction on the common database: the caller's when it passes its
// connection (the common database's own, or a connection with the common database attached as
// kCommonSchema), as a savepoint of it; else one of their own on the common database. The union
// text they give is "<key>,<chain>,<SERIAL>". An empty text means the row could not be written
// because another program held the common database past the busy timeout: the file-busy message
// was shown, nothing of the call was written, and the save must stop (keeping RELATIVE_PERSONS as
// it was). Other errors reach the caller.

// Adds the record's row: chain the link (the record's own key when the link is empty), BRANCH the
// current branch, SERIAL the next number of the table, taken under the write lock (and guarded by
// the table's unique index). The text keeps the link as given: "<key>,,<SERIAL>" for an empty link.
QString UnionStudentAdd(const StudentUnionRecord &record, const QString &link,
                        platform::db::Database *common = nullptr);

// Sets the chain of the record's row to the link; an empty link becomes the record's own key (the
// caller's variable holds it afterwards). A record without a row gets one (UnionStudentAdd), so
// the text then holds the key in both first places.
QString UnionStudentUpdate(const StudentUnionRecord &record, QString &link, platform::db::Database *common = nullptr);

}  // namespace varto
