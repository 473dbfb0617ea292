/*
 * Backs up an installed version and then copies an update medium's folders over it. VersionBackUp
 * has to come before UpdateFilesCopy, since the copies replace files in place and nothing here
 * puts them back. UpdateFilesCopy makes the medium the current folder, which the relative names
 * handed to CF and CFPreserveFiles depend on; both of those run through folderFiles. The file
 * helpers throw, while folderFiles and the two main steps catch, write a log line and answer with
 * false or nothing, and the first false ends the copy.
 */
#include "tools/setup/setup_copy.h"

#include "tools/setup/setup_checks.h"

#include "lib/files.h"
#include "lib/folder_copy.h"
#include "lib/install_finder.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"

#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace novamo {

namespace os = platform::os;
using platform::Error;

namespace {

constexpr long kCommonAppData = 35;
const QString kConfigPlaceholder = QStringLiteral("@MDBDBPATH@");

QString errorText(const Error &e)
{
    return QString::number(e.number()) + QLatin1Char(' ') + e.description();
}

// A folder named as the medium names it ("./updfiles", "MyData") or an absolute one: relative
// names are looked for in the current folder, each name in any letter case.
QString folderOnDisk(const QString &folder)
{
    if (QDir::isAbsolutePath(folder))
        return folder;
    QString relative = os::nativePath(folder);
    // The leading "./" is dropped so that the lookup gets plain names: "./updfiles" becomes
    // "updfiles" and then finds a folder written UPDFILES on a disk that tells letter cases apart.
    if (relative.startsWith(QLatin1String("./")))
        relative = relative.mid(2);
    const QString found = varto::PathInAnyCase(QDir::currentPath(), relative);
    // When nothing matches, the result is still a full path, one that does not exist, so the
    // callers' isDir test is false and they treat the folder as absent.
    return found.isEmpty() ? QDir::current().filePath(relative) : found;
}

// The permissions of a copy: writable by its owner, readable by the operators' group, with the
// execute bits that the medium's file has.
void plainPermissions(const QString &source, const QString &target)
{
    const QFileDevice::Permissions from = QFileInfo(source).permissions();
    // The rights are built up from nothing instead of copied, so files from a read-only medium do
    // not stay read-only in the installation. A medium file with mode 0444 ends as 0640 and one
    // with 0755 as 0750; other users get no access in either case.
    QFileDevice::Permissions to = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                  QFileDevice::WriteUser | QFileDevice::ReadGroup;
    if (from & QFileDevice::ExeOwner)
        to |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (from & QFileDevice::ExeGroup)
        to |= QFileDevice::ExeGroup;
    if (!QFile::setPermissions(target, to))
        throw varto::FileAccessError(QStringLiteral("Δεν άλλαξαν τα δικαιώματα του αρχείου"), target, QString());
}

// Copies one file over its target (grown under a temporary name and renamed over it).
void fileCopy(const QString &source, const QString &target)
{
    QString reason;
    if (!os::copyFileReplacing(source, target, &reason))
        throw varto::FileAccessError(QStringLiteral("Δεν αντιγράφηκε το αρχείο"), source, reason);
    plainPermissions(source, target);
}

// The files directly in a folder, in name order (hidden ones too).
QStringList filesIn(const QString &folder)
{
    QStringList names;
    // Subfolders are left out and not entered, which is why UpdateFilesCopy names REPORTS, PICT
    // and the other subfolders one by one.
    for (const os::DirEntry &e : os::listFolder(folder, QStringLiteral("*"), os::ListHidden))
        if (!e.folder)
            names.append(e.name);
    return names;
}

// The folder copies of the step: every file directly in the source; with `preserve` a file the
// target holds already is passed over without a line.
bool folderFiles(const QString &sFromFolder, const QString &sDestDir, bool bCreateDestinationFolder,
                 const QString &sExcludeFilesLike, bool preserve, const LogFunction &log)
{
    const QString from = folderOnDisk(sFromFolder);
    // A folder absent from the medium counts as success. The check stands before the one on the
    // target, so a missing target matters only when there is something to copy.
    if (!QFileInfo(from).isDir()) {
        log(QStringLiteral("Δεν υπάρχει ο φάκελος ") + sFromFolder + QStringLiteral(" στο μέσο εγκατάστασης"));
        return true;
    }
    try {
        // mkdir makes one level, so the parent of sDestDir must exist. Without
        // bCreateDestinationFolder a missing target falls to the next test and ends the step with
        // PathNotFound.
        if (bCreateDestinationFolder && !QFileInfo(sDestDir).isDir() && !QDir().mkdir(sDestDir))
            throw varto::FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), sDestDir, QStringLiteral("ο φάκελος δεν γράφεται"));
        if (!QFileInfo(sDestDir).isDir())
            throw Error(Error::PathNotFound, QStringLiteral("Δεν βρέθηκε ο φάκελος \"") + sDestDir + QLatin1Char('"'));
        for (const QString &name : filesIn(from)) {
            const QString source = os::joinPath(sFromFolder, name);
            const QString target = os::joinPath(sDestDir, name);
            if (!sExcludeFilesLike.isEmpty() && os::wildcardMatch(sExcludeFilesLike, name)) {
                log(QStringLiteral("Εξαίρεση αντιγραφής ") + source + QStringLiteral(" στο ") + target);
                continue;
            }
            if (preserve && QFileInfo::exists(target))
                continue;
            fileCopy(os::joinPath(from, name), target);
            log(QStringLiteral("Αντιγραφή αρχείου ") + source + QStringLiteral(" στο ") + target);
            // Lets the window repaint between files during a long copy. User events are handled
            // here too, so whatever they start runs while the folder is half copied.
            QCoreApplication::processEvents();
        }
    } catch (const Error &e) {
        log(QStringLiteral("Copy folder Error ") + errorText(e));
        return false;
    }
    return true;
}

void heading(const LogFunction &log, const QString &text)
{
    log(QString());
    log(text);
}

// The placeholder of the sender's configuration becomes the data folder, written for XML.
QString xmlEscaped(const QString &text)
{
    // toHtmlEscaped covers the ampersand, the angle brackets and the double quote but not the
    // apostrophe. That one is replaced afterwards, so that the ampersand of its own entity is not
    // escaped again.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

}  // namespace

bool CF(const QString &sFromFolder, const QString &sDestDir, bool bCreateDestinationFolder,
        const QString &sExcludeFilesLike, const LogFunction &log)
{
    return folderFiles(sFromFolder, sDestDir, bCreateDestinationFolder, sExcludeFilesLike, false, log);
}

bool CFPreserveFiles(const QString &sFromFolder, const QString &sDestDir, bool bCreateDestinationFolder,
                     const LogFunction &log)
{
    return folderFiles(sFromFolder, sDestDir, bCreateDestinationFolder, QString(), true, log);
}

QString FolderNewNameIfExist(const QString &path)
{
    if (!varto::FolderExists(path))
        return path;
    for (int n = 1; n <= 999999; ++n) {
        // The position counts from 1: in MyData.old the dot has index 6, so the text goes in at
        // position 7, in front of the dot, and gives MyData(1).old. Each number is put into the
        // original path, so the next try is MyData(2).old and not MyData(1)(2).old.
        long position = long(path.lastIndexOf(QLatin1Char('.')) + 1);
        const QString candidate = varto::TextInsertAt(path, QLatin1Char('(') + QString::number(n) + QLatin1Char(')'), position, 0);
        if (!varto::FolderExists(candidate))
            return candidate;
    }
    return varto::FileNameWithoutExtension(path) + QStringLiteral("-error FolderNewNameIfExist-.") + varto::FileExtensionOf(path);
}

bool SenderConfigurationWrite(const QString &configPath, const QString &dataFolder)
{
    QFile in(configPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Works on the raw bytes, so whatever surrounds the placeholder keeps its encoding and line
    // ends; the data folder goes in as UTF-8. A file without the placeholder is rewritten with the
    // same content.
    QByteArray text = in.readAll();
    in.close();
    text.replace(kConfigPlaceholder.toUtf8(), xmlEscaped(dataFolder).toUtf8());
    const QString temporary = os::temporaryFileBeside(configPath);
    if (temporary.isEmpty())
        return false;
    QFile out(temporary);
    // A short write, as on a full disk, is caught by comparing sizes, and flush brings out errors
    // still waiting in the buffer.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush()) {
        out.close();
        QFile::remove(temporary);
        return false;
    }
    out.close();
    // The rename brings in the new file with its own rights, so the old file's rights are put on
    // it first.
    QFile::setPermissions(temporary, QFileInfo(configPath).permissions());
    return os::renameOver(temporary, configPath);
}

std::optional<QString> VersionBackUp(const InstallTarget &target, const LogFunction &log)
{
    try {
        const QString appData = varto::SpecialFolderPath(kCommonAppData, true);
        if (appData.isEmpty())
            throw Error(Error::PathNotFound, QStringLiteral("Δεν βρέθηκε ο κοινός φάκελος δεδομένων εφαρμογών"));
        const QString root = appData + QStringLiteral("KELSORIA/VARTO/VersioningBackUp");
        if (!QDir().mkpath(root))
            throw varto::FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), root, QStringLiteral("ο φάκελος δεν γράφεται"));
        // Date and time come from a single reading of the clock; two readings could straddle
        // midnight and name the wrong day.
        const QDateTime now = os::now();
        const QString stamp = now.toString(QStringLiteral("yyyyMMdd")) + QChar(u'§') + now.toString(QStringLiteral("HHmmss"));
        const QString base = os::joinPath(root, QStringLiteral("VerBU_") + stamp);
        // A second run within the same second gets a folder of its own.
        QString folder;
        for (int n = 1; folder.isEmpty(); ++n) {
            const QString candidate = n == 1 ? base : base + QLatin1Char('_') + QString::number(n);
            // mkdir both tests and claims the name, so two runs cannot end up sharing a folder. A
            // name that exists leads to the next one, base, base_2, base_3; a name that does not
            // exist and still cannot be made is a real failure, and throwing there keeps the loop
            // from running for ever.
            if (QDir().mkdir(candidate))
                folder = candidate;
            else if (!QFileInfo::exists(candidate))
                throw varto::FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), candidate,
                                             QStringLiteral("ο φάκελος δεν γράφεται"));
        }
        log(QStringLiteral("Αντιγραφή του ") + target.programFolder + QStringLiteral(" στο ") + folder);
        varto::FolderCopier({QFileInfo(root).canonicalFilePath()}).copy(target.programFolder, folder);
        if (target.dataElsewhere) {
            log(QStringLiteral("Η βάση δεδομένων βρίσκεται αλλού"));
            log(QStringLiteral("Αντιγραφή του ") + target.dataFolder);
            const QString elsewhere = os::joinPath(folder, QStringLiteral("DBFromElseWhere"));
            if (!QDir().mkdir(elsewhere))
                throw varto::FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), elsewhere,
                                             QStringLiteral("ο φάκελος δεν γράφεται"));
            varto::FolderCopier({QFileInfo(root).canonicalFilePath()}).copy(target.dataFolder, elsewhere);
        }
        log(QStringLiteral("Η αντιγραφή τελείωσε"));
        return folder;
    } catch (const Error &e) {
        const QString line = QStringLiteral("BackUp Error ") + errorText(e);
        log(line);
        platform::ui::messageBox(line, platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
        return std::nullopt;
    }
}

bool UpdateFilesCopy(const QString &mediumFolder, const InstallTarget &target, const CopyChoices &choices,
                     const LogFunction &log)
{
    // The relative names below are resolved from here by folderOnDisk. The setting holds for the
    // whole process and is not put back.
    QDir::setCurrent(mediumFolder);
    const QString data = target.dataFolder;
    // The central computer gets all the folders, a terminal just the main program's file. A
    // terminal with only add or classChange chosen copies nothing and still gets true.
    if (choices.newVersion && choices.central) {
        heading(log, QStringLiteral("Αντιγραφή .\\updfiles"));
        if (!CF(QStringLiteral("./updfiles"), target.programFolder, false, QString(), log))
            return false;
        // The flag says whether the target may be made: when the medium has them, REPORTS and PICT
        // must already be in the data folder or the step fails, while TEMPLATES and ComputerInfo
        // are created.
        for (const auto &[sub, create] : {std::pair{QStringLiteral("REPORTS"), false}, std::pair{QStringLiteral("PICT"), false},
                                          std::pair{QStringLiteral("TEMPLATES"), true},
                                          std::pair{QStringLiteral("ComputerInfo"), true}}) {
            heading(log, QStringLiteral("Αντιγραφή .\\updfiles\\") + sub);
            if (!CF(QStringLiteral("./updfiles/") + sub, os::joinPath(data, sub), create, QString(), log))
                return false;
        }
        heading(log, QStringLiteral("Αντιγραφή μονο νεων.\\updfiles\\InvTemplates"));
        if (!CFPreserveFiles(QStringLiteral("./updfiles/InvTemplates"), os::joinPath(data, QStringLiteral("InvTemplates")), true, log))
            return false;

        // The e-invoice sender: installed once, refreshed afterwards keeping its configuration.
        const bool onMedium = QFileInfo(folderOnDisk(QStringLiteral("MyData"))).isDir();
        const QString installed = os::joinPath(data, QStringLiteral("MyData"));
        if (onMedium && !QFileInfo(installed).isDir()) {
            heading(log, QStringLiteral("Αντιγραφή MyDATA για πρώτη φορά"));
            if (!CF(QStringLiteral("MyData"), installed, true, QString(), log))
                return false;
            // The data folder is filled in only on this first installation; the refresh below
            // passes over *.config and so keeps the file written here.
            const QString config = os::joinPath(installed, QStringLiteral("Parvolo.exe.config"));
            if (QFileInfo(config).isFile()) {
                heading(log, QStringLiteral("Διαμόρφωση MyDATA ") + config);
                if (!SenderConfigurationWrite(config, data)) {
                    log(QStringLiteral("Copy folder Error ") + QString::number(varto::kFileAccessError) +
                        QStringLiteral(" Δεν γράφτηκε το αρχείο ") + config);
                    return false;
                }
            }
        } else if (onMedium) {
            heading(log, QStringLiteral("Υπάρχει ήδη MyDATA. Δημιουργώ αντίγραφο"));
            // The back-up comes before the overwrite, and a failure in it returns at once with the
            // installed sender untouched. Earlier back-ups are kept: with MyData.old present this
            // one goes to MyData(1).old.
            const QString backUp = FolderNewNameIfExist(os::joinPath(data, QStringLiteral("MyData.old")));
            if (!CF(installed, backUp, true, QString(), log))
                return false;
            heading(log, QStringLiteral("Αντιγραφή νέας έκδοσης MyDATA Διατήρηση αρχείων config"));
            if (!CF(QStringLiteral("MyData"), installed, true, QStringLiteral("*.config"), log))
                return false;
        }

        // Part 1 is the first number of the version: 7.12 gives 7 and copies ACTIONS, 8.0 does
        // not. A version that cannot be read gives 0 and so counts as old.
        if (RecordVersionPart(target.record, 1).toInt() < 8) {
            heading(log, QStringLiteral("Αντιγραφή .\\ACTIONS"));
            const QString actions = folderOnDisk(QStringLiteral("./ACTIONS"));
            const QString into = os::joinPath(varto::DatabaseFolderFind(target.programFolder, false), QStringLiteral("ACTIONS"));
            try {
                if (QFileInfo(actions).isDir()) {
                    if (!QDir().mkpath(into))
                        throw varto::FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), into,
                                                     QStringLiteral("ο φάκελος δεν γράφεται"));
                    varto::FolderCopier().copy(actions, into);
                }
            } catch (const Error &e) {
                // Unlike the other folders, a failure here is only logged and the update goes on.
                log(QStringLiteral("Copy folder Error ") + errorText(e));
            }
        }
    } else if (choices.newVersion) {
        heading(log, QStringLiteral("Αντιγραφή μόνον του εκτελέσιμου αρχείου Varto 2000.exe"));
        const QString source = MediumPath(mediumFolder, QString::fromLatin1(kUpdateFolder) + QLatin1Char('/') +
                                                            QString::fromLatin1(kMainProgramFile));
        const QString programTarget = os::joinPath(target.programFolder, QString::fromLatin1(kMainProgramFile));
        try {
            if (source.isEmpty())
                throw Error(Error::FileNotFound, QStringLiteral("Δεν βρέθηκε το αρχείο \"") +
                                                     os::joinPath(os::joinPath(mediumFolder, QString::fromLatin1(kUpdateFolder)),
                                                                  QString::fromLatin1(kMainProgramFile)) +
                                                     QLatin1Char('"'));
            fileCopy(source, programTarget);
            log(QStringLiteral("Αντιγραφή αρχείου ") + source + QStringLiteral(" στο ") + programTarget);
        } catch (const Error &e) {
            log(QStringLiteral("Copy folder Error ") + errorText(e));
            return false;
        }
    }
    // ADDULO and then GRADMEND go into the same program folder as updfiles, so where names
    // coincide the later copy wins; changing the order changes the result.
    if (choices.add && choices.central) {
        heading(log, QStringLiteral("Αντιγραφή .\\ADDULO"));
        if (!CF(QStringLiteral("./ADDULO"), target.programFolder, false, QString(), log))
            return false;
    }
    if (choices.classChange && choices.central) {
        heading(log, QStringLiteral("Αντιγραφή .\\GRADMEND"));
        if (!CF(QStringLiteral("./GRADMEND"), target.programFolder, false, QString(), log))
            return false;
    }
    return true;
}

}  // namespace novamo
