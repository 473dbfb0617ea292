#pragma once
// Student document folders, the period that a regular fee covers, and the presence readings of a
// student.
//
// A student's folder lies in StudentFoldersPath and is named "<name>, <branch code>.<AGM>.{VartoFS}":
// only the part after ", " identifies the student, the name before it follows the student's
// current name.

#include "platform/base/variant.h"

#include <QDate>
#include <QString>

namespace varto {

using platform::Variant;

inline constexpr char kPersonFolderMark[] = ".{VartoFS}";

// The student's document folder, made ready: an empty name is looked up in M_MASTER ("surname
// first-name (father's name)") and written back, then made safe for a file name and written back.
// A folder of the student under an earlier name is renamed to the current one; without any, the
// folder is made. With `open` the folder is handed to the desktop. Returns the folder's path; ""
// when StudentFoldersPath is empty or no student has the number (its message is shown). A rename
// that fails (a file of the folder held by another program) is reported, and the old folder is
// kept and returned.
QString PersonFolderOpen(const Variant &agm, QString &personName, bool open);

// A person's document folder "<name><identity>" in the parent folder, made ready: the person's
// folder under an earlier name (any folder whose name ends in the identity) is renamed, and
// without any the folder is made. The name is made safe for a file name first, so the folder is
// always a child of the parent whatever the name holds. Kept: the rename was refused (a file of
// the folder held open) and the path is the old folder's; NotMade: the folder could not be made
// (or is not a folder inside the parent) and the path is the one it would have.
enum class DocumentFolderState { Ready, Kept, NotMade };
struct DocumentFolder {
    QString path;
    DocumentFolderState state = DocumentFolderState::NotMade;
};
DocumentFolder DocumentFolderPrepare(const QString &parent, const QString &personName, const QString &identity);

// The last day of the period that one regular fee of the student covers: the day before the
// first regular fee due after the date; without a later one, the student's first regular fee plus
// one year; without any regular fee, the date itself. The lesson list (comma-separated LESSON_ID
// numbers, or "") narrows the fees to those lessons.
QDate NextFeeDateGet(qint32 agm, const QDate &date, const QString &lessonList);

// The accepted presence readings of the student from one date to another, both included, in date
// and time order. Mode "RECCOUNT": their number; "DATELIST": one line per reading, "date - time"
// and CR LF; "IDLIST": each reading's ID followed by ","; any other mode: Empty.
Variant CardDetectionsGet(qint32 agm, const QDate &fromDate, const QDate &toDate, const QString &mode);

}  // namespace varto
