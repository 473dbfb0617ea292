#pragma once
// Restore copies: before an operation changes many rows at once, or overwrites a template file,
// the file that will change is copied into the data folder's UNDO folder, and the copy is recorded
// in UndoFiles of the common database (which operation, the original, the copy's name, when and by
// whom). The copy is named after its row's counter ("17.MDB"), so no two copies ever share a name.
// The program never restores them itself; the start-up duties delete copies older than 31 days.

#include <QString>

namespace varto {

// Records the copy and makes it: a database (".MDB") through the engine's online back-up, so the
// copy is whole and consistent even while other programs write to it, and keyed as every data
// file; any other file as a plain copy. Returns the copy's path, or "" when there is no copy, after
// the message "Αποτυχία δημιουργίας αρχείου επαναφοράς" (the row stays): the operation that asked
// for the copy must then not go on. Errors of the common database rise to the caller.
QString UndoCopyMake(const QString &fullFileName, const QString &procedure);

}  // namespace varto
