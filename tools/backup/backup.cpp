/*
 * Makes a dated copy of a source folder inside a target folder and then thins out the older copies
 * there. Control runs from PakfoldStart() through SetVars(), which turns the command line into the
 * BackUpVars that the later calls take, to BackUpMake(), which measures, copies, renames and
 * finally calls OldCopiesRemove(). The steps report by return values, message boxes and lines in
 * one log file; an Error thrown while copying is caught in BackUpMake(). The only state kept
 * between calls is the replaceable source of the free space figure. The remembered target is a
 * small file per title, read and written apart from the copying.
 */
#include "tools/backup/backup.h"

#include "lib/files.h"
#include "lib/folder_copy.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/base/variant.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <utility>

namespace pakfold {

namespace {

using platform::Error;
using platform::ui::messageBox;

const QString kCrLf = QStringLiteral("\r\n");

// Holds the one reader shared by DiskOrFolderSize() and SetFreeSpaceReader(). It starts empty,
// which means that the file system itself is asked. The reference lets the setter replace it in
// place.
FreeSpaceReader &freeSpaceReader()
{
    static FreeSpaceReader reader;
    return reader;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString numberText(double value)
{
    return platform::Variant(value).toString();
}

// Shows the failed call with its arguments and the error, then gives -1, so that a caller can
// return the result directly. No real size is negative, which keeps -1 apart from an empty
// folder's 0.
double sizeError(const QString &path, bool totalSize, bool available, int number, const QString &text)
{
    messageBox(QStringLiteral("DiskOrFolderSize (") + path + QStringLiteral(", ") + boolText(totalSize) +
                   QStringLiteral(", ") + boolText(available) + QLatin1Char(')') + kCrLf + QString::number(number) +
                   kCrLf + text,
               platform::ui::Buttons::Ok, platform::ui::Icon::Information);
    return -1;
}

Error accessError(const QString &what, const QString &path, const QString &reason)
{
    return varto::FileAccessError(what, path, reason);
}

// A new hidden folder in the target, in which the copy grows until it is whole.
QString growingFolder(const QString &targetFolder, const QString &name)
{
    // mkdir() also fails when the name is taken, so another random suffix is tried. A target that
    // is no longer a folder ends the tries at once, and a hundred failures count as a target that
    // cannot be written.
    for (int tries = 0; tries < 100; ++tries) {
        const QString path = platform::os::joinPath(
            targetFolder, QLatin1Char('.') + name + QStringLiteral(".part-") +
                              QString::number(QRandomGenerator::global()->generate(), 16));
        if (QDir().mkdir(path))
            return path;
        if (!QFileInfo(targetFolder).isDir())
            break;
    }
    throw accessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος του αντιγράφου στο"), targetFolder,
                      QStringLiteral("ο φάκελος δεν γράφεται"));
}

// Gives the whole copy its name: the minute's, or with "_2", "_3", ... when a copy of that
// minute exists already.
QString nameCopy(const QString &growing, const QString &targetFolder, const QString &name)
{
    // The rename itself tells whether the name is taken, so there is no gap between a check and
    // the rename. With "X" and "X_2" present, n = 1 and n = 2 give Exists and n = 3 gives "X_3".
    for (int n = 1;; ++n) {
        const QString path =
            platform::os::joinPath(targetFolder, n == 1 ? name : name + QLatin1Char('_') + QString::number(n));
        QString reason;
        switch (platform::os::renameToNewName(growing, path, &reason)) {
        case platform::os::CreateResult::Created:
            return path;
        case platform::os::CreateResult::Exists:
            break;
        case platform::os::CreateResult::Failed:
            throw accessError(QStringLiteral("Δεν ονομάστηκε το αντίγραφο"), path, reason);
        }
    }
}

QStringList copyFolders(const QString &folder)
{
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (IsCopyFolderName(name))
            names.append(name);
    return names;
}

// The log gets the error on one line, the operator the same parts on separate lines. The log is
// written first, so the entry does not wait for the box to be answered.
void reportFailure(const QString &logText, const Error &e)
{
    BackUpLogWrite(logText + QString::number(e.number()) + QLatin1Char(' ') + e.description());
    messageBox(logText + kCrLf + QString::number(e.number()) + kCrLf + e.description(), platform::ui::Buttons::Ok,
               platform::ui::Icon::Critical);
}

}  // namespace

QString WindowCaption(const QString &title)
{
    return title + QStringLiteral(" - Αντίγραφα ασφαλείας");
}

// Each title has its own file, so back-up sets with different titles can remember different
// targets.
QString IniPathOf(const QString &title)
{
    return platform::os::joinPath(platform::os::programFolder(), QLatin1String(kProgramTitle) + QLatin1Char('-') +
                                                                     varto::FileNameSafe(title) + QStringLiteral(".INI"));
}

std::optional<BackUpVars> SetVars(const QString &commandLine)
{
    QString separator = QStringLiteral("|");
    // Both an empty line and a wrong number of fields are refused here, before any field is read.
    // "Office|C:\Data" has two fields and passes; "Office" alone does not.
    if (commandLine.isEmpty() || varto::ListItemCount(commandLine, separator) != 2) {
        messageBox(QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη") + kCrLf + commandLine);
        BackUpLogWrite(QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη ") + commandLine);
        BackUpLogWrite(QStringLiteral("Το πρόγραμμα θα κλείσει"));
        // An empty entry and the separator line end the log of this run, the same ending that the
        // window writes when it closes.
        BackUpLogWrite(QString());
        BackUpLogWrite(QLatin1String(kSeparatorLine));
        return std::nullopt;
    }
    BackUpLogWrite(QStringLiteral("Παράμετροι: ") + commandLine);
    BackUpVars vars;
    vars.commandLine = commandLine;
    vars.title = varto::TextTrim(varto::ListItemGet(commandLine, 1, separator));
    vars.sourceFolder = varto::TextTrim(varto::ListItemGet(commandLine, 2, separator));
    vars.iniPath = IniPathOf(vars.title);
    return vars;
}

std::optional<BackUpVars> PakfoldStart(const QString &commandLine)
{
    BackUpLogWrite(QStringLiteral("Εκκίνηση"));
    std::optional<BackUpVars> vars = SetVars(commandLine);
    if (vars)
        BackUpLogWrite(QStringLiteral("SetVars ολοκληρώθηκε"));
    return vars;
}

QString FolderSelect()
{
    return platform::ui::folderName(QStringLiteral("Επιλέξτε φάκελο για αντίγραφα ασφαλείας"), QString());
}

// The whole content is the path, used as it stands; StoredTargetWrite() therefore puts nothing
// else into the file.
QString StoredTargetRead(const BackUpVars &vars)
{
    return varto::FileExists(vars.iniPath) ? varto::TextRead(vars.iniPath) : QString();
}

bool StoredTargetWrite(const BackUpVars &vars, const QString &targetFolder)
{
    // The file is written from its start: an older, longer path must not leave its tail behind.
    QFile::remove(vars.iniPath);
    return varto::FileWriteBinaryRetry(vars.iniPath, targetFolder);
}

// An empty text still gives a line with the time and "; ".
bool BackUpLogWrite(const QString &text)
{
    return varto::TextFileAppend(platform::os::joinPath(platform::os::programFolder(), QLatin1String(kLogFileName)),
                                 platform::formatDateTime(platform::os::now()) + QStringLiteral("; ") + text);
}

FreeSpaceReader SetFreeSpaceReader(FreeSpaceReader reader)
{
    return std::exchange(freeSpaceReader(), std::move(reader));
}

// The flags have an order: available wins over totalSize, and only with both false are the files
// under the folder added up. The sum is a double, which holds whole byte counts exactly up to
// 2^53. The path must exist in every case, even when a replaced reader would supply the figure.
double DiskOrFolderSize(const QString &path, bool totalSize, bool available, bool inMegabytes)
{
    const QString native = platform::os::nativePath(path);
    const QFileInfo info(native);
    if (path.isEmpty() || !info.exists())
        return sizeError(path, totalSize, available, Error::PathNotFound, QStringLiteral("Δεν βρέθηκε η διαδρομή"));
    double bytes = 0;
    if (available && freeSpaceReader()) {
        bytes = freeSpaceReader()(native);
    } else if (available || totalSize) {
        const QStorageInfo volume(native);
        if (!volume.isValid() || !volume.isReady())
            return sizeError(path, totalSize, available, 71, QStringLiteral("Ο δίσκος δεν είναι έτοιμος"));
        bytes = double(available ? volume.bytesAvailable() : volume.bytesTotal());
    } else if (info.isDir()) {
        // Without the Hidden filter, hidden files and the content of hidden folders would be
        // missing from the sum. Linked folders are not entered, as the iterator is not told to
        // follow them.
        QDirIterator it(native, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += double(it.fileInfo().size());
        }
    } else {
        return sizeError(path, totalSize, available, Error::PathNotFound, QStringLiteral("Δεν βρέθηκε η διαδρομή"));
    }
    return inMegabytes ? bytes / 1024 / 1024 : bytes;
}

// In Qt's format "MM" is the month and "mm" the minute, so their case matters. Seven minutes past
// nine in the morning ends the name with "-09.07". IsCopyFolderName() must accept whatever is
// built here.
QString CopyFolderName(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy_MM_dd-HH.mm"));
}

bool IsCopyFolderName(const QString &name)
{
    // Only the digits and their places are checked, not whether they form a real date: month 99
    // would pass. The anchors keep out the growing folders, whose names start with a dot and end
    // in ".part-" and a number.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}_[0-9]{2}_[0-9]{2}-[0-9]{2}\\.[0-9]{2}(_[0-9]+)?$"));
    return form.match(name).hasMatch();
}

int BackUpMake(const BackUpVars &vars, const QString &targetFolder)
{
    const double sourceSize = DiskOrFolderSize(vars.sourceFolder, false, false, false);
    const double freeSpace = DiskOrFolderSize(targetFolder, false, true, false);
    // At least 1024 bytes must remain beyond the source's size: 10000 free for a source of 9000
    // leaves 1000 and is refused. A free space that could not be read is -1 and is refused here
    // too.
    if (freeSpace - sourceSize < 1024) {
        messageBox(QStringLiteral("Ο χώρος στον δίσκο που υποδείξατε δεν επαρκεί για το αντίγραφο ασφαλείας") + kCrLf +
                   QStringLiteral("Απαιτούνται ") + numberText(platform::roundHalfEven(sourceSize / 1024 / 1024, 2)) +
                   QStringLiteral(" Mbytes") + kCrLf + kCrLf +
                   QStringLiteral("Ελευθερώστε χώρο από τον υποδειχθέντα δίσκο ή επιλέξτε άλλον δίσκο για αντίγραφο "
                                  "ασφαλείας"));
        BackUpLogWrite(QStringLiteral("Ο διαθέσιμος χώρος στον δίσκο δεν αρκεί BackUp size=") + numberText(sourceSize) +
                       QStringLiteral(" Disk availiable size=") + numberText(freeSpace));
        return BackUpNotMade;
    }

    const platform::ui::PointerScope hourglass;
    const QString target = platform::os::nativePath(targetFolder);
    const QString name = CopyFolderName(platform::os::now());
    QString growing;
    QString copy;
    bool whole = false;
    try {
        growing = growingFolder(target, name);
        // canonicalFilePath() is empty for a path that does not exist, so the growing folder has
        // to be made before the copier is given its path.
        varto::FolderCopier copier({QFileInfo(target).canonicalFilePath(), QFileInfo(growing).canonicalFilePath()},
                                   [](const QString &path) { BackUpLogWrite(QStringLiteral("Αντιγράφηκε ως απλό αρχείο: ") + path); });
        // A missing source measured -1 above, which does not stop the space check, so it is caught
        // here and the new folder is removed again below.
        if (!QFileInfo(platform::os::nativePath(vars.sourceFolder)).isDir())
            throw Error(Error::PathNotFound, QStringLiteral("Δεν βρέθηκε ο φάκελος \"") + vars.sourceFolder +
                                                 QLatin1Char('"'));
        copier.copy(platform::os::nativePath(vars.sourceFolder), growing);
        whole = copier.whole();
        // The rename does not depend on whole: a copy with differences also gets its dated name
        // and counts as a copy from then on. If the rename throws, the folder still has its hidden
        // name, and that is the one removed.
        copy = nameCopy(growing, target, name);
    } catch (const Error &e) {
        // growing is empty when growingFolder() itself threw. An empty path makes QDir stand for
        // the current directory, so without this test the removal would run there.
        if (!growing.isEmpty())
            QDir(growing).removeRecursively();
        reportFailure(QStringLiteral("Το αντίγραφο ασφαλείας δεν δημιουργήθηκε: "), e);
        return BackUpNotMade;
    }

    // Older copies are left alone when the new one differs from its source, so they are thinned
    // out only after a whole copy.
    if (!whole) {
        BackUpLogWrite(QStringLiteral("Δεν είναι ίδια τα μεγέθη target και source") + copy);
        return BackUpSizesDiffer;
    }
    BackUpLogWrite(QStringLiteral("Το αντίγραφο δημιουργήθηκε χωρίς λάθη. ") + copy);
    OldCopiesRemove(freeSpace, sourceSize, targetFolder);
    return BackUpWhole;
}

int AllowedCopies(double freeSpace, double sourceSize)
{
    if (sourceSize <= 0)
        return 0;
    // With 10 GB free and a source of 2 GB the quotient is 2.5, which rounds to 2; with 14 GB it
    // is 3.5 and gives 4. The limit is applied before the conversion, so a tiny source cannot
    // overflow the int.
    return int(std::min(365.0, platform::roundHalfEven(freeSpace / 2 / sourceSize, 0)));
}

void OldCopiesRemove(double freeSpace, double sourceSize, const QString &targetFolder)
{
    const QString target = platform::os::nativePath(targetFolder);
    const int allowed = AllowedCopies(freeSpace, sourceSize);
    // The copy just made already has its dated name and is counted. The free space, however, is
    // the figure taken before that copy was written.
    const qsizetype existing = copyFolders(target).size();
    BackUpLogWrite(QStringLiteral("Αριθμός αντιγράφων που επιτρέπεται: ") + QString::number(allowed));
    BackUpLogWrite(QStringLiteral("Αριθμός αντιγράφων που υπάρχουν στον δίσκο: ") + QString::number(existing));
    if (allowed < 1 || existing <= allowed || existing <= 1)
        return;
    // With 5 copies and 2 allowed, three rounds remove one each. The oldest is looked up again
    // every round, since the previous one is gone.
    for (qsizetype i = existing - allowed; i > 0; --i) {
        const QString oldest = OldestSubfolderGet(target, true, true);
        if (oldest.isEmpty())
            return;
        const QString name = platform::os::namePart(oldest);
        if (!QDir(oldest).removeRecursively()) {
            reportFailure(QStringLiteral("Δεν σβήστηκε το αντίγραφο: "),
                          accessError(QStringLiteral("Δεν σβήστηκε ο φάκελος"), oldest,
                                      QStringLiteral("κάποιο αρχείο του δεν σβήνεται")));
            // Another round would most likely find the same folder again, so the first failure
            // ends the removal.
            return;
        }
        BackUpLogWrite(QStringLiteral("Σβήστηκε το αντίγραφο: ") + name);
    }
}

// Age is the folder's modification time, not the date in its name. An oldest with an empty path
// means that nothing has been found yet.
QString OldestSubfolderGet(const QString &folder, bool withPath, bool copiesOnly)
{
    const QString native = platform::os::nativePath(folder);
    if (!varto::FolderExistsFso(native))
        return QString();
    QFileInfo oldest;
    const QFileInfoList entries =
        QDir(native).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (copiesOnly && !IsCopyFolderName(entry.fileName()))
            continue;
        // The strict comparison keeps the earlier entry on equal times, and entries come sorted by
        // name.
        if (oldest.filePath().isEmpty() || entry.lastModified() < oldest.lastModified())
            oldest = entry;
    }
    if (oldest.filePath().isEmpty())
        return QString();
    return withPath ? oldest.absoluteFilePath() : oldest.fileName();
}

}  // namespace pakfold
