/*
 * Sends the operator's queued SMS recipients to an external sender program and keeps the phones on
 * their cards in step. SmsSend() stores the message first, then finds the sender's list folder,
 * reads the recipients, writes the list to the scrap folder, copies it across and starts the
 * program; each step that fails ends the run with its own outcome. RecipientsAddAll() fills the
 * queue and gives each row a short SELECT naming its card, which SmsPhoneSourceOf() later
 * recognises so that SmsPhoneWriteBack() can update that card. The one state kept between calls is
 * the root folder used in the path searches.
 */
#include "settings/sms_folder.h"

#include "core/settings.h"
#include "core/sms_email.h"
#include "core/text_log.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/install_finder.h"
#include "lib/registry.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

constexpr char kSenderTitle[] = "dParlino";
// Relative on purpose: it is joined both to the fixed root and to the application-data folder.
constexpr char kListFolder[] = "Kelsoria/Parlino/DB/ToSendLists";
constexpr char kFixedProgram[] = "Kelsoria/Parlino/dParlino";
constexpr int kMessageTypeSms = 1;

// Returned by reference so that SetSmsFixedRoot() can assign through it; being local, it is ready
// at first use whatever the order of static initialisation.
QString &fixedRoot()
{
    static QString root = QStringLiteral("/");
    return root;
}

QString text(const Variant &v)
{
    return NullToDefault(v).toString();
}

// FolderPath and EXEName of the sender's record under the machine key; both "" without one.
std::pair<QString, QString> senderRecord()
{
    // The record holds the program first and the folder second, and the pair is returned the other
    // way round: "dParlino;/opt/p" gives {"/opt/p", "dParlino"}. Further fields are ignored. An
    // empty record splits into one part and so ends in the empty pair.
    const QStringList parts = ProgramRegistryRecordRead(QString::fromLatin1(kSenderTitle), false).split(QLatin1Char(';'));
    if (parts.size() < 2)
        return {};
    return {parts.at(1).trimmed(), parts.at(0).trimmed()};
}

// Turns a path that is not an existing folder into "", which lets the searches below try one place
// after another with isEmpty() alone.
QString existingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString existingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString SetSmsFixedRoot(const QString &root)
{
    // The old root is copied out before the assignment, so a caller can put it back by passing the
    // returned value in again.
    const QString previous = fixedRoot();
    fixedRoot() = root;
    return previous;
}

QByteArray SmsListFileBytes(const QString &message, const QList<SmsRecipient> &recipients,
                            const std::function<void(int, int)> &progress)
{
    // The file is read by lines, so the message has to stay on the first one: "Hi" CR LF "all"
    // becomes "Hi§all". Only the CR LF pair is replaced.
    QString out = QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("§")) + QStringLiteral("\r\n");
    for (int i = 0; i < recipients.size(); ++i) {
        const SmsRecipient &r = recipients.at(i);
        if (!r.phone.trimmed().isEmpty())
            out += r.phone + QStringLiteral(", ") + r.name + QStringLiteral("\r\n");
        // Called for skipped recipients too, so the count reaches the total even when some phones
        // are blank.
        if (progress)
            progress(i + 1, int(recipients.size()));
    }
    return platform::os::toCodePage(out, platform::os::CodePage::Windows1253);
}

QList<SmsRecipient> SmsRecipientsRead(qint32 userId)
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    // The ID settles the order of recipients with the same name, so the list comes out the same
    // each time.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT PhoneNumber, Name FROM SMS WHERE UserID = ? ORDER BY Name, ID"),
                                    RecordsetType::Snapshot, {Variant(userId)});
    QList<SmsRecipient> list;
    for (; !rs.eof(); rs.moveNext())
        list.append({text(rs.field(0).value()), text(rs.field(1).value())});
    return list;
}

QString SmsListFolderFind()
{
    const QString relative = QString::fromLatin1(kListFolder);
    if (const QString fixed = existingFolder(PathInAnyCase(fixedRoot(), relative)); !fixed.isEmpty())
        return fixed;
    // A setting that names a missing folder does not end the search; the next places are still
    // tried. Its path is taken as written, without the any-case matching used for the other
    // places.
    if (const QString setting = existingFolder(text(SettingGet(QStringLiteral("SMSListSendPath"))).trimmed());
        !setting.isEmpty())
        return setting;
    if (const QString folder = senderRecord().first; !folder.isEmpty())
        if (const QString found = existingFolder(PathInAnyCase(folder, QStringLiteral("DB/ToSendLists")));
            !found.isEmpty())
            return found;
    const QString appData = SpecialFolderPath(35, true);
    return appData.isEmpty() ? QString() : existingFolder(PathInAnyCase(appData, relative));
}

QString SmsProgramFind()
{
    if (const QString fixed = existingFile(PathInAnyCase(fixedRoot(), QString::fromLatin1(kFixedProgram)));
        !fixed.isEmpty())
        return fixed;
    // Both parts of the record are needed here, whereas the folder search does with the folder
    // alone. QDir::filePath() returns an absolute program name unchanged, without the folder in
    // front.
    if (const auto [folder, exe] = senderRecord(); !folder.isEmpty() && !exe.isEmpty())
        if (const QString found = existingFile(QDir(folder).filePath(exe)); !found.isEmpty())
            return found;
    // The setting names the program itself: an absolute path, never a name looked up on the path.
    const QString setting = text(SettingGet(QStringLiteral("ParlinoProgram"))).trimmed();
    return QDir::isAbsolutePath(setting) ? existingFile(setting) : QString();
}

SmsSendResult SmsSend(const QString &message, const std::function<void(int, int)> &progress)
{
    SmsSendResult result;
    // The result still has its default outcome here, EmptyMessage.
    if (message.isEmpty())
        return result;
    const WorkingState &s = State();
    {
        // The inner block closes this connection before UserActionLog() is called with the same
        // database path.
        Database db = OpenDB(s.CommonDBPath, false, false);
        platform::db::PreparedQuery insert(
            db, QStringLiteral("INSERT INTO Messages (UserID, message, MessageType, TIMESTAMP) VALUES (?, ?, ?, ?)"));
        insert.execute({Variant(s.CurrentUserID), Variant(message), Variant(kMessageTypeSms),
                        Variant(platform::os::now())});
        result.messageId = insert.lastInsertId();
    }
    UserActionLog(QStringLiteral("SMS message sent"), QStringLiteral("Messages WHERE ID=") + QString::number(result.messageId),
                  true, s.CommonDBPath);

    // From here on the message is already stored, and no later failure takes it back. Folder and
    // recipients are checked before a file is created, so neither refusal leaves a list in the
    // scrap folder.
    const QString folder = SmsListFolderFind();
    if (folder.isEmpty()) {
        result.outcome = SmsSendOutcome::NoListFolder;
        return result;
    }
    const QList<SmsRecipient> recipients = SmsRecipientsRead(s.CurrentUserID);
    if (recipients.isEmpty()) {
        result.outcome = SmsSendOutcome::NoRecipients;
        return result;
    }
    QString scrap = s.ScrapFolderPath, prefix = QStringLiteral("VartoSMS"), extension = QStringLiteral("TXT");
    const QString file = FileCreateNumbered(scrap, prefix, extension);
    // The copy keeps the numbered name of the scrap file. The value is set ahead of the checks and
    // replaced below if they fail.
    result.listFile = QDir(folder).filePath(FileNameOfPath(file));
    // The order of the conditions matters: nothing is written unless a file was made, and nothing
    // is copied unless the writing succeeded. The two file helpers mark failure differently, one
    // by an ending, the other by a whole value.
    if (file.isEmpty() || file.endsWith(QLatin1String("@ERROR")) ||
        !platform::os::writeAtStart(file, SmsListFileBytes(message, recipients, progress)) ||
        FileCopyReplace(file, result.listFile) == QLatin1String("%ERROR%")) {
        result.outcome = SmsSendOutcome::WriteFailed;
        // After a failure this names the scrap file, or just the prefix when there is no path at
        // all, so the caller has something to show.
        result.listFile = file.isEmpty() ? prefix : file;
        return result;
    }
    // Looked up after the copy, so with NoProgram the list is already in place for the sender.
    result.program = SmsProgramFind();
    if (result.program.isEmpty()) {
        result.outcome = SmsSendOutcome::NoProgram;
        return result;
    }
    LogWrite(QStringLiteral("SMS: ") + result.program + QStringLiteral(" ") + result.listFile);
    platform::os::launcher().start({result.program, {result.listFile}, QString()});
    result.outcome = SmsSendOutcome::Started;
    return result;
}

std::optional<SmsPhoneSource> SmsPhoneSourceOf(const QString &query)
{
    // The pattern is anchored at both ends, so text with anything before or after the one
    // statement is refused. Fifteen digits at most keep the key well within 64 bits.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*SELECT\s+(\w+)\s+FROM\s+(\w+)\s+WHERE\s+(\w+)\s*=\s*(\d{1,15})\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(query);
    if (!m.hasMatch())
        return std::nullopt;
    static const SmsPhoneSource known[] = {
        {QStringLiteral("M_MASTER"), QStringLiteral("ADV_SMSPHONE"), QStringLiteral("ID"), 0},
        {QStringLiteral("K_MASTER"), QStringLiteral("ADVSMSPHONE"), QStringLiteral("TEACH_CODE"), 0},
        {QStringLiteral("COOPERATORS"), QStringLiteral("PH_MOB"), QStringLiteral("ID"), 0},
    };
    // Field, table and key must match as one set; a field of one table paired with another table
    // is refused. "select ph_mob from cooperators where id = 12;" gives COOPERATORS, PH_MOB, ID
    // and key 12, with the names taken from this table and not from the text.
    for (const SmsPhoneSource &k : known) {
        if (m.captured(1).compare(k.field, Qt::CaseInsensitive) == 0 &&
            m.captured(2).compare(k.table, Qt::CaseInsensitive) == 0 &&
            m.captured(3).compare(k.keyField, Qt::CaseInsensitive) == 0) {
            SmsPhoneSource found = k;
            found.key = m.captured(4).toLongLong();
            return found;
        }
    }
    return std::nullopt;
}

QString SmsPhoneWriteBack(qint32 branchId, const QString &query, const QString &phone)
{
    const std::optional<SmsPhoneSource> source = SmsPhoneSourceOf(query);
    if (!source)
        return QString();
    const WorkingState &s = State();
    QString mdb;
    {
        Database common = OpenDB(s.CommonDBPath, false, true);
        Recordset rs = common.openRecordset(QStringLiteral("SELECT MDBNAME FROM BRANCHES WHERE BRANCH_ID = ?"),
                                            RecordsetType::Snapshot, {Variant(branchId)});
        if (rs.eof())
            return QString();
        mdb = text(rs.field(0).value()).trimmed();
    }
    // The branch's database is a file of the data folder, named plainly.
    if (mdb.isEmpty() || mdb.contains(QLatin1Char('/')) || mdb.contains(QLatin1Char('\\')) || mdb == QLatin1String("..") ||
        mdb == QLatin1String("."))
        return QString();
    // The name was checked above for separators and dot names, so the path stays directly inside
    // the data folder.
    const QString path = QDir(s.DataFolderPath).filePath(mdb);
    if (!QFileInfo(path).isFile())
        return QString();
    // Errors in the branch database become the returned reason; those of the common database
    // lookup above are outside this block and reach the caller.
    try {
        Database db = OpenDB(path, false, false);
        // With a wait of 0 a busy database is reported at once instead of holding up the operator.
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, 0);
        if (!t)
            return QStringLiteral("Η καρτέλα χρησιμοποιείται από άλλο χρήστη.");
        // Table and field names cannot be bound, so they are joined into the text; they come from
        // the fixed list in SmsPhoneSourceOf(). Phone and key are bound.
        db.execute(QStringLiteral("UPDATE ") + source->table + QStringLiteral(" SET ") + source->field +
                       QStringLiteral(" = ? WHERE ") + source->keyField + QStringLiteral(" = ?"),
                   {Variant(phone), Variant(source->key)});
        t->commit();
    } catch (const platform::Error &e) {
        return e.description();
    }
    return QString();
}

QString RecipientsAddAll(int item, const std::function<bool()> &stop)
{
    struct Group {
        const char *sql;
        const char *phone;
        const char *surname;
        const char *name;
        const char *key;
        // The start of the statement stored with each row; the key is appended. It must keep a
        // form that SmsPhoneSourceOf() knows, or an edited phone would no longer reach the card.
        const char *query;
        const char *role;
        const char *title;
    };
    // Deleted cards are left out: their phones are not to be sent to.
    static const Group groups[] = {
        {"SELECT * FROM K_MASTER WHERE NOT DELETED ORDER BY TEACH_CODE", "ADVSMSPHONE", "EPVNYMO", "ONOMA", "TEACH_CODE",
         "SELECT ADVSMSPHONE FROM K_MASTER WHERE TEACH_CODE=", "Καθηγητής", "Όλοι οι Καθηγητές"},
        {"SELECT * FROM K_MASTER WHERE K_MA_ACTIVE AND NOT DELETED ORDER BY TEACH_CODE", "ADVSMSPHONE", "EPVNYMO",
         "ONOMA", "TEACH_CODE", "SELECT ADVSMSPHONE FROM K_MASTER WHERE TEACH_CODE=", "Καθηγητής",
         "Όλοι οι ενεργοί Καθηγητές"},
        {"SELECT * FROM COOPERATORS WHERE NOT DELETED ORDER BY ID", "PH_MOB", "LNAME", "FNAME", "ID",
         "SELECT PH_MOB FROM COOPERATORS WHERE ID=", "Συνεργάτης", "Όλοι οι Συνεργάτες"},
        {"SELECT * FROM M_MASTER WHERE NOT DELETED ORDER BY ID", "ADV_SMSPHONE", "EPVNYMO", "ONOMA", "ID",
         "SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=", "Σπουδαστής", "Όλοι οι Μαθητές"},
    };
    if (item < 0 || item >= int(std::size(groups)))
        return QString();
    const Group &g = groups[item];
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(QString::fromUtf8(g.sql), RecordsetType::Snapshot);
    // Positions are looked up once, as the groups name their phone, name and key columns
    // differently.
    const int phone = rs.fieldIndex(QString::fromLatin1(g.phone)), surname = rs.fieldIndex(QString::fromLatin1(g.surname)),
              name = rs.fieldIndex(QString::fromLatin1(g.name)), key = rs.fieldIndex(QString::fromLatin1(g.key));
    const QString role = QString::fromUtf8(g.role), query = QString::fromLatin1(g.query);
    SmsQueueWriter writer;
    for (; !rs.eof(); rs.moveNext()) {
        QString number = text(rs.field(phone).value());
        QString person = text(rs.field(surname).value()) + QLatin1Char(' ') + text(rs.field(name).value());
        writer.add(number, person, role, query + QString::number(rs.field(key).value().toInt()));
        // Asked after the row is added, so a run stopped at once has still handed one row to the
        // writer. Leaving the loop this way still reaches commit().
        if (stop && stop())
            break;
    }
    writer.commit();
    return QString::fromUtf8(g.title);
}

}  // namespace varto
