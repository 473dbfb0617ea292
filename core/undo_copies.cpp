/*
 * Copies a file into the undo folder under a name taken from a freshly added UndoFiles row. The
 * row has to come first because its counter supplies the name, so a failed copy leaves a row
 * without a file. UndoFolderPath and CommonDBPath of State() must be set before the first call.
 */
#include "core/undo_copies.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

namespace varto {

namespace {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

// The row of the copy; the copy's file name, made of the row's counter and the extension.
QString recordCopy(const QString &fullFileName, const QString &procedure)
{
    const WorkingState &s = State();
    Database db = OpenDB(s.CommonDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM UndoFiles WHERE 0"), RecordsetType::Dynaset);
    rs.addNew();
    rs.setValue(QStringLiteral("Procedure"), procedure);
    rs.setValue(QStringLiteral("OriginalFullFileName"), fullFileName);
    // The counter is readable between addNew and update: with ID 17, an original "P001.MDB" gives
    // "17.MDB".
    const QString given = QString::number(rs.value(QStringLiteral("ID")).toInt()) + QLatin1Char('.') +
                          FileExtensionOf(FileNameOfPath(fullFileName));
    rs.setValue(QStringLiteral("GivenFileName"), given);
    rs.setValue(QStringLiteral("TimeStamp"), platform::os::now());
    rs.setValue(QStringLiteral("User"), s.CurrentUserName);
    rs.update();
    return given;
}

bool copyFile(const QString &source, const QString &copy)
{
    // Case is ignored, so "p001.mdb" also goes through the back-up and not the plain copy.
    if (FileExtensionOf(FileNameOfPath(source)).compare(QLatin1String("MDB"), Qt::CaseInsensitive) != 0)
        return FileCopyReplace(source, copy) != QLatin1String(kErrorValue);
    try {
        Database::backup(platform::os::nativePath(source), copy);
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

}  // namespace

QString UndoCopyMake(const QString &fullFileName, const QString &procedure)
{
    const QString copy = platform::os::joinPath(State().UndoFolderPath, recordCopy(fullFileName, procedure));
    // The file is looked for even after a reported success, so a path is returned only when the
    // copy was found there.
    if (!copyFile(fullFileName, copy) || !FileExists(copy)) {
        platform::ui::messageBox(QStringLiteral("Αποτυχία δημιουργίας αρχείου επαναφοράς"));
        return QString();
    }
    return copy;
}

}  // namespace varto
