/*
 * Answers the questions the set-up window asks before it changes an installation: what the medium
 * offers, which versions are installed and new, whether receipts are open and whether main
 * programs still run. Functions that return an empty optional or false after a problem have mostly
 * shown their own message, so the caller just ends; SetupOptionsRead and InstallationSettingsCheck
 * leave the message to Form_Load. Versions are read from the databases themselves, while
 * RecordVersionPart takes one from the registry record. Apart from quitting main programs and
 * mending the settings' mode, nothing here is meant to alter the installation.
 */
#include "tools/setup/setup_checks.h"

#include "lib/access_code.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/install_finder.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/instance_registry.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace novamo {

namespace os = platform::os;
using platform::Variant;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

const QString kVersionTable = QStringLiteral("SYSTEM_ZQ");
const QString kVersionRow = QStringLiteral("LINE_NAME='PrVersion'");
const QString kVersionField = QStringLiteral("LINE_VALUE");
const QString kCrLf = QStringLiteral("\r\n");

QString versionOf(const QString &database)
{
    return varto::GetField(database, kVersionTable, kVersionRow, kVersionField, false).toString();
}

// The callers treat an empty path as a missing model file.
QString modelPath(const QString &mediumFolder)
{
    return MediumPath(mediumFolder, QString::fromLatin1(kUpdateFolder) + QLatin1Char('/') + QString::fromLatin1(kModelFile));
}

// Receipts on credit still open: neither deleted, cancelled nor checked.
const QString kOpenCreditReceipts =
    QStringLiteral("SELECT * FROM O_APOD WHERE COALESCE(ONCREDIT, 0) <> 0 AND COALESCE(DELETED, 0) = 0 "
                   "AND COALESCE(CHECKED, 0) = 0 AND COALESCE(CANCELED, 0) = 0");

// The pause between two rounds of the quit loop: the quit takes effect in the other program.
constexpr int kQuitRoundPauseMs = 2;
// With 2 ms a round the pauses add up to 2002 ms at most for one title pattern, so a program that
// refuses to quit cannot hold up the set-up for ever.
constexpr int kQuitRounds = 1001;

}  // namespace

std::optional<SetupOptions> SetupOptionsRead(const QString &mediumFolder)
{
    const QString path = MediumPath(mediumFolder, QString::fromLatin1(kOptionsFile));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QString whole;
    try {
        whole = varto::TextRead(path);
    } catch (const platform::Error &) {
        return std::nullopt;
    }
    // The pair \r\n comes first in the pattern so that it counts as one break. Four lines that
    // each end in \r\n split into five parts; the empty fifth is dropped below and four remain.
    // Lines after the fourth are ignored.
    QStringList lines = whole.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();  // the end of the last line
    if (lines.size() < 4)
        return std::nullopt;
    return SetupOptions{lines.at(0), lines.at(1), lines.at(2), lines.at(3)};
}

QString MediumPath(const QString &mediumFolder, const QString &relative)
{
    return varto::PathInAnyCase(mediumFolder, relative);
}

OptionsAvailable OptionsAvailableFor(const QString &mediumFolder, const SetupOptions &options, bool pastVersion6)
{
    OptionsAvailable a;
    // A lone "-" as the text of the new version switches the option off even when its folder is on
    // the medium.
    a.newVersion = !MediumPath(mediumFolder, QString::fromLatin1(kUpdateFolder)).isEmpty() &&
                   varto::TextTrim(options.newVersion) != QLatin1String("-");
    a.add = !MediumPath(mediumFolder, QString::fromLatin1(kAddFolder)).isEmpty() && !pastVersion6;
    a.classChange = !MediumPath(mediumFolder, QString::fromLatin1(kClassChangeFolder)).isEmpty() && !pastVersion6;
    return a;
}

// The version is the third item of the semicolon list. For "a;b;7.2.1" part 0 gives the text
// 7.2.1, part 1 gives 7 and part 3 gives 1. A part beyond the last number, a negative one, a part
// that is not a number or a record of fewer than three items gives 0.
Variant RecordVersionPart(const QString &record, int part)
{
    QString semicolon = QStringLiteral(";");
    if (varto::ListItemCount(record, semicolon) < 3)
        return Variant(qint64(0));
    const QString field = varto::ListItemGet(record, 3, semicolon);
    if (part == 0)
        return Variant(field);
    if (part < 0)
        return Variant(qint64(0));
    const QStringList numbers = field.split(QLatin1Char('.'));
    if (part > numbers.size())
        return Variant(qint64(0));
    bool ok = false;
    const int n = numbers.at(part - 1).trimmed().toInt(&ok);
    return Variant(qint64(ok ? n : 0));
}

QString DataVersionRead(const QString &dataFolder)
{
    return versionOf(os::joinPath(dataFolder, QStringLiteral("COMMON.MDB")));
}

std::optional<QString> InstalledVersionChecked(const QString &dataFolder)
{
    const QString installed = DataVersionRead(dataFolder);
    if (!varto::VersionIsReadable(installed)) {
        platform::ui::messageBox(text::InstalledVersionUnreadable.arg(installed, os::joinPath(dataFolder, QStringLiteral("COMMON.MDB"))),
                                 Buttons::Ok, Icon::Critical);
        return std::nullopt;
    }
    return installed;
}

std::optional<QString> NewVersionRead(const QString &mediumFolder)
{
    const QString model = modelPath(mediumFolder);
    if (model.isEmpty() || !QFileInfo(model).isFile()) {
        // The model path may be empty here, so the message gets a path built from the expected
        // names.
        const QString expected = os::joinPath(os::joinPath(mediumFolder, QString::fromLatin1(kUpdateFolder)),
                                              QString::fromLatin1(kModelFile));
        platform::ui::messageBox(text::ModelMissing.arg(expected), Buttons::Ok, Icon::Critical);
        return std::nullopt;
    }
    const QString version = versionOf(model);
    if (!varto::VersionIsReadable(version)) {
        platform::ui::messageBox(text::NewVersionUnreadable.arg(version, model), Buttons::Ok, Icon::Critical);
        return std::nullopt;
    }
    return version;
}

bool VersionCheckConfirm(const QString &dataFolder, const QString &mediumFolder)
{
    const std::optional<QString> installed = InstalledVersionChecked(dataFolder);
    if (!installed)
        return false;
    const std::optional<QString> fresh = NewVersionRead(mediumFolder);
    if (!fresh)
        return false;
    // Only an installed version below the new one passes without a question. With 7.2 installed
    // and 7.1 on the medium, the user has to answer Yes twice.
    if (varto::VersionIsBelow(*installed, *fresh))
        return true;
    const QString question = QStringLiteral("Εγκατεστημένη έκδοση βάσης δεδομένων: ") + *installed + kCrLf +
                             QStringLiteral("Έκδοση που προτίθεστε να εγκαταστήσετε: ") + *fresh + kCrLf + kCrLf +
                             QStringLiteral("Η έκδοση του Varto που υπάρχει σε αυτόν τον Η/Υ δεν είναι προγενέστερη "
                                            "της παρούσας.") +
                             kCrLf + QStringLiteral("Να προχωρήσω στην εγκατάσταση;");
    if (platform::ui::messageBox(question, Buttons::YesNo, Icon::Question, text::VersionTitle, 2) != Answer::Yes)
        return false;
    return platform::ui::messageBox(text::SureQuestion, Buttons::YesNo, Icon::Question, QString(), 2) == Answer::Yes;
}

QStringList BranchDatabasesOf(const QString &dataFolder)
{
    QStringList found;
    QSet<QString> seen;
    // The canonical path is the key, so a database that matches the name pattern and is also
    // listed in BRANCHES enters once and its receipts are not counted twice. The file test comes
    // first because a missing file has an empty canonical path.
    const auto add = [&](const QString &path) {
        const QFileInfo info(path);
        if (!info.isFile())
            return;
        const QString key = info.canonicalFilePath();
        if (seen.contains(key))
            return;
        seen.insert(key);
        found.append(path);
    };
    for (const os::DirEntry &e : os::listFolder(dataFolder, QStringLiteral("P???.MDB"), 0))
        add(os::joinPath(dataFolder, e.name));
    const QString common = os::joinPath(dataFolder, QStringLiteral("COMMON.MDB"));
    if (QFileInfo(common).isFile()) {
        platform::db::Database db = varto::OpenDB(common, false, true);
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT MDBNAME FROM BRANCHES"),
                                                      platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = varto::TextTrim(rs.value(QStringLiteral("MDBNAME")).toString());
            // A row whose name is not a plain file name is passed over, which keeps the search
            // inside the data folder.
            if (os::isPlainFileName(name))
                add(varto::PathInAnyCase(dataFolder, name));
        }
    }
    return found;
}

bool CreditReceiptsPending(const QString &dataFolder)
{
    // Adds up the open receipts of all branches; one is enough to stop. The query reads NULL as 0,
    // so a receipt with ONCREDIT 1 and the other flags NULL counts, and one with ONCREDIT NULL
    // does not.
    double count = 0;
    for (const QString &branch : BranchDatabasesOf(dataFolder))
        count += varto::DbRecordCount(kOpenCreditReceipts, branch);
    if (count <= 0)
        return false;
    platform::ui::messageBox(text::CreditReceipts, Buttons::Ok);
    return true;
}

// The presence of DBPATH.TXT in the program folder decides; with mustExist the data folder must be
// found as well.
bool DatabaseIsElsewhere(const QString &programFolder, bool mustExist)
{
    const QString pathFile = os::joinPath(os::nativePath(programFolder), QStringLiteral("DBPATH.TXT"));
    if (!QFileInfo(pathFile).isFile())
        return false;
    return !mustExist || !varto::DatabaseFolderFind(programFolder, true).isEmpty();
}

void MainProgramsQuit()
{
    for (const QString &pattern : {QStringLiteral("Varto 2000 *"), QStringLiteral("{.Varto 2000 *")}) {
        // Each round looks for a matching window, posts the quit and pauses, until none is left or
        // the rounds run out. What still runs then is caught later by MainProgramsRegistered in
        // runChecks.
        for (int round = 0; round < kQuitRounds; ++round) {
            const long window = varto::WindowFindByTitlePart(pattern, true);
            if (window == 0)
                break;
            varto::WindowMessagePost(varto::WindowFindByTitlePart(pattern, true), varto::WM_QUIT);
            os::waitMs(kQuitRoundPauseMs);
        }
    }
}

int MainProgramsRegistered(const QString &dataFolder)
{
    return os::otherInstancesCount(dataFolder, QString());
}

std::optional<QString> InstallationSettingsCheck()
{
    if (const std::optional<platform::Error> problem = varto::InstallationSettingsProblem())
        return problem->description();
    // Reached only when the settings show no problem; otherwise the description goes back to the
    // caller and the mode is left alone.
    os::installationSettingsModeMend();
    return std::nullopt;
}

}  // namespace novamo
