/*
 * Finds the program for an extension in steps: extension to MIME type, type to desktop entries,
 * entry to the command on its Exec line. The first entry whose program is really installed wins.
 * The files are read afresh on each call, so a changed choice shows at once.
 */
#include "platform/os/desktop_apps.h"

#include "platform/os/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace platform::os {

namespace {

// The entries of one section of a desktop-style key file.
QStringList sectionValues(const QString &file, const QString &section, const QString &key)
{
    // A file that cannot be opened counts as one without the key, so callers may name files that
    // do not exist. The first match in the section ends the reading; its value is split at
    // semicolons.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inSection = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

QStringList applicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// The desktop entries chosen for a type, in the order the desktop asks the lists.
QStringList chosenEntries(const QString &mime)
{
    // The order is the ranking: the configuration folders' lists, then those beside the
    // applications, and last the caches, which tell what can open the type rather than what was
    // chosen.
    QStringList lists;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString &dir : applicationFolders())
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("defaults.list"));
    QStringList out;
    for (const QString &list : lists)
        out << sectionValues(list, QStringLiteral("Default Applications"), mime);
    for (const QString &dir : applicationFolders())
        out << sectionValues(QDir(dir).filePath(QStringLiteral("mimeinfo.cache")), QStringLiteral("MIME Cache"), mime);
    return out;
}

QString programOfEntry(const QString &desktopId)
{
    for (const QString &dir : applicationFolders()) {
        const QString file = QDir(dir).filePath(desktopId);
        // The first folder that holds the entry decides. When that entry has no usable program,
        // later folders are not tried.
        if (!QFileInfo::exists(file))
            continue;
        QStringList exec = sectionValues(file, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
        if (exec.isEmpty())
            return QString();
        // sectionValues() has split the command at its semicolons, so they are put back before it
        // is read as a command line.
        const QStringList words = splitCommandLine(exec.join(QLatin1Char(';')));
        if (words.isEmpty())
            return QString();
        const QString program = words.first();
        if (QFileInfo(program).isAbsolute())
            return QFileInfo(program).isExecutable() ? program : QString();
        return QStandardPaths::findExecutable(program);
    }
    return QString();
}

}  // namespace

QString desktopProgramForExtension(const QString &extension)
{
    if (extension.isEmpty())
        return QString();
    // Only the name is matched, so no such file need exist: "pdf" is asked as "x.pdf".
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    // The default type is what Qt answers for an unknown extension, and it says nothing about a
    // program.
    if (!type.isValid() || type.isDefault())
        return QString();
    // A list may know the type under another of its names, so the aliases are tried after the main
    // name.
    QStringList names{type.name()};
    names << type.aliases();
    for (const QString &mime : names)
        for (const QString &entry : chosenEntries(mime)) {
            // An entry left behind by a removed program gives "" and the search goes on with the
            // next.
            const QString program = programOfEntry(entry);
            if (!program.isEmpty())
                return program;
        }
    return QString();
}

}  // namespace platform::os
