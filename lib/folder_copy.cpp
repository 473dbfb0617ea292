#include "lib/folder_copy.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace varto {

namespace {

const QString kInstancesFolder = QStringLiteral(".instances");

// Sidecars and journals belong to a database while it is open; copied, they would only mislead.
bool isLeftOut(const QFileInfo &file)
{
    return file.suffix().compare(QLatin1String("ldb"), Qt::CaseInsensitive) == 0 ||
           file.fileName().endsWith(QLatin1String("-journal"), Qt::CaseInsensitive);
}

bool isDatabaseFile(const QFileInfo &file)
{
    return file.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0;
}

}  // namespace

platform::Error FileAccessError(const QString &what, const QString &path, const QString &reason)
{
    return platform::Error(kFileAccessError, what + QStringLiteral(" \"") + path + QStringLiteral("\": ") + reason);
}

FolderCopier::FolderCopier(QStringList skipFolders, PlainCopyNote plainCopyNote)
    : skip_(std::move(skipFolders)), note_(std::move(plainCopyNote))
{}

void FolderCopier::copy(const QString &from, const QString &to)
{
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = platform::os::joinPath(to, entry.fileName());
        if (entry.isDir()) {
            // Linked folders are not followed (a link may lead back up); the target itself may
            // lie inside the source and is not copied into itself.
            if (entry.isSymLink() || entry.fileName() == kInstancesFolder || skip_.contains(entry.canonicalFilePath()))
                continue;
            if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
                throw FileAccessError(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος"), target,
                                      QStringLiteral("ο φάκελος δεν γράφεται"));
            copy(entry.absoluteFilePath(), target);
        } else if (!isLeftOut(entry)) {
            copyFile(entry.absoluteFilePath(), target);
        }
    }
}

void FolderCopier::copyFile(const QString &source, const QString &target)
{
    if (isDatabaseFile(QFileInfo(source))) {
        try {
            if (QFileInfo::exists(target))
                QFile::remove(target);
            platform::db::Database::backup(source, target);
            if (!platform::db::Database::isSound(target))
                whole_ = false;
            QFile::remove(platform::db::lockFilePath(target));
            return;
        } catch (const platform::Error &e) {
            namespace err = platform::db::err;
            // A file of that name that the engine cannot read as a database is nobody's open
            // database: it is kept as it is.
            if (e.number() != err::UnrecognizedFormat && e.number() != err::NotValidPassword)
                throw;
            if (note_)
                note_(source);
        }
    }
    const qint64 size = QFileInfo(source).size();
    QString reason;
    if (!platform::os::copyFileReplacing(source, target, &reason))
        throw FileAccessError(QStringLiteral("Δεν αντιγράφηκε το αρχείο"), source, reason);
    if (QFileInfo(target).size() != size)
        whole_ = false;
}

}  // namespace varto
