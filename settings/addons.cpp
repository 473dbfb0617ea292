/*
 * Finds add-on descriptions, reads single values from them, and turns the names found there into a
 * program that may be started. A description's folder and program names go through the check,
 * which gives back a resolved path; that path and the joined parameter line then go to the launch.
 * The launch repeats none of the checks, so it must be given the path that the check returned.
 * Failures are thrown as errors, except for pictures, where an empty path is the answer.
 */
#include "settings/addons.h"

#include "core/messages_counters.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"
#include "platform/os/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace varto {

namespace {

// Adds the slash only where it is absent, so a folder that already ends in one, such as the root,
// does not get a second.
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Never returns, so callers may rely on their condition being met on the lines after it.
[[noreturn]] void refuse(int number, long message, const QString &what)
{
    throw platform::Error(number, GetMessage(message, {platform::Variant(what)}), QStringLiteral("AddOnStart"));
}

// The file that the two names lead to, links followed, when it lies inside the folder; "".
QString insideFolder(const QString &folder, const QString &dir, const QString &name)
{
    // Both sides are made canonical before they are compared, so ".." parts and links are resolved
    // first. A path that does not exist comes back empty and is turned down here.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(joined(joined(folder, dir), name)).canonicalFilePath();
    // The prefix ends in a slash: with the folder /d/ACTIONS, the target /d/ACTIONS2/x does not
    // pass, while /d/ACTIONS/p/x does.
    if (canonicalFolder.isEmpty() || target.isEmpty() || !target.startsWith(joined(canonicalFolder, QString())))
        return QString();
    return target;
}

}  // namespace

QStringList AddOnDescriptionFiles(const QString &actionsFolder)
{
    QStringList files;
    if (actionsFolder.isEmpty() || !FolderExistsFso(actionsFolder))
        return files;
    for (const QString &name : DirListFiles(joined(actionsFolder, QStringLiteral("*.DRC")), 0))
        if (!name.isEmpty())
            files.append(joined(actionsFolder, name));
    return files;
}

QString AddOnDescriptionValue(const QString &key, const QString &descriptionFile)
{
    QFile f(descriptionFile);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::Error::FileNotFound, QStringLiteral("File not found: ") + descriptionFile,
                              QStringLiteral("AddOnDescriptionValue"));
    // The bytes are decoded before the text is split, so Greek values are already proper
    // characters when they are compared and returned.
    const QString text = platform::os::fromCodePage(f.readAll(), platform::os::CodePage::Windows1253);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting at LF and dropping a final CR accepts files with either line ending.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = TextTrim(line);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The key is taken up to the equals sign without a further trim, so a blank before the
        // sign makes it a different key.
        const QString lineKey = equals < 0 ? line : line.left(equals);
        if (lineKey.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // A line that is the bare key ends the search with an empty value, even if a later line
        // gives the key one.
        if (equals < 0)
            return QString();
        const qsizetype second = line.indexOf(QLatin1Char('='), equals + 1);
        // For "Usage=Print=2" the signs stand at 5 and 11, so 11 - 5 - 1 = 5 characters are taken:
        // "Print". Without a second sign, -1 takes the rest of the line.
        return line.mid(equals + 1, second < 0 ? -1 : second - equals - 1);
    }
    return QString();
}

AddOnParameters AddOnParametersNow(const QString &setId, const QString &agm, const QString &ethsiaId)
{
    const WorkingState &s = State();
    AddOnParameters p;
    p.dbPath = s.DataFolderPath;
    p.dbFullName = s.BranchDBPath;
    p.vartoPath = platform::os::programFolder();
    p.setId = setId;
    p.agm = agm;
    p.ethsiaId = ethsiaId;
    p.user = s.CurrentUserName;
    p.vartoVersion = ProgramVersionText();
    p.vartohInstance = QString::number(QCoreApplication::applicationPid());
    return p;
}

QString AddOnParameterLine(const AddOnParameters &p)
{
    // Holds pointers to the fields of p, which outlives the array; the order here is the order of
    // the pairs in the line.
    const std::pair<const char *, const QString *> pairs[] = {
        {"dbPath", &p.dbPath}, {"dbFullName", &p.dbFullName}, {"VartoPath", &p.vartoPath},
        {"SET_ID", &p.setId},  {"AGM", &p.agm},               {"ETHSIA_ID", &p.ethsiaId},
        {"USER", &p.user},     {"VartoVersion", &p.vartoVersion}, {"VartohInstance", &p.vartohInstance}};
    QStringList items;
    for (const auto &[key, value] : pairs)
        items.append(QLatin1String(key) + QLatin1Char('=') + *value);
    return items.join(QLatin1Char('|'));
}

QString AddOnProgramCheck(const QString &actionsFolder, const QString &progDir, const QString &exeName)
{
    // The names are checked before any path is built from them, so a name with a folder part is
    // refused before the disk is touched.
    for (const QString &name : {progDir, exeName})
        if (!platform::os::isPlainFileName(name))
            refuse(52, kMsgAddOnNameNotPlain, name);
    const QString path = joined(joined(actionsFolder, progDir), exeName);
    // Asked separately from the folder test because that test gives the same empty result for an
    // absent file and for one outside; this keeps the two messages apart.
    if (!QFileInfo::exists(path))
        refuse(platform::Error::FileNotFound, kMsgAddOnProgramMissing, path);
    const QString target = insideFolder(actionsFolder, progDir, exeName);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.isFile() || !info.isExecutable())
        refuse(platform::Error::PermissionDenied, kMsgAddOnProgramRefused, path);
    // The resolved path is returned rather than the joined one, so what is started is the file
    // that was examined and not a link to it.
    return target;
}

QString AddOnImagePath(const QString &actionsFolder, const QString &progDir, const QString &image)
{
    if (!platform::os::isPlainFileName(progDir) || !platform::os::isPlainFileName(image))
        return QString();
    const QString target = insideFolder(actionsFolder, progDir, image);
    const QFileInfo info(target);
    return !target.isEmpty() && info.isFile() && info.isReadable() ? target : QString();
}

void AddOnLaunch(const QString &program, const QString &parameterLine)
{
    // Logged before the start is tried, so a refused start leaves its line in the log too.
    LogWrite(QStringLiteral("AddOn -> ") + program);
    if (!platform::os::launcher().start({program, {parameterLine}, QString()}).started())
        refuse(platform::Error::InvalidArgument, kMsgAddOnStartFailed, program);
}

QString AddOnErrorText(int number, const QString &description)
{
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral("\r\n") + description;
}

}  // namespace varto
