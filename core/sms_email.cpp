/*
 * Queues text messages in the common database and hands a pupil's particulars to an external
 * e-mail program. The queue writer groups its inserts into transactions, and SMSQueueAdd is the
 * same path for a single row. For an e-mail, EmailPackageSend reads the program's text files, the
 * pupil's row and two query tables, writes them into a package file, and passes subject, recipient
 * and package text as one argument. The steps run in that order so that a failure while gathering
 * the data stops before the old package is deleted. EmailPackageLine keeps the package's path in
 * the working state between calls.
 */
#include "core/sms_email.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/recordset_export.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

// Members are destroyed in reverse order, so the prepared queries and an open transaction go
// before the connection they use. Keep db first.
struct SmsQueueWriter::Impl {
    static constexpr int kBatch = 500;
    Database db;
    std::optional<platform::db::Transaction> t;
    std::optional<platform::db::PreparedQuery> queued;
    std::optional<platform::db::PreparedQuery> insert;
    qint32 user = 0;
    qint32 branch = 0;
    int pending = 0;
};

SmsQueueWriter::SmsQueueWriter() : d_(std::make_unique<Impl>())
{
    // Operator and branch are read once here; a later change in the working state does not affect
    // a writer that already exists.
    const WorkingState &s = State();
    d_->user = s.CurrentUserID;
    d_->branch = s.CurrentBranchID;
    d_->db = OpenDB(s.CommonDBPath, false, false);
    d_->queued.emplace(d_->db, QStringLiteral("SELECT 1 FROM SMS WHERE PhoneNumber = ? AND UserID = ?"));
    d_->insert.emplace(
        d_->db,
        QStringLiteral("INSERT INTO SMS (UserID, BranchID, PhoneNumber, Name, Role, Query) VALUES (?, ?, ?, ?, ?, ?)"));
}

SmsQueueWriter::~SmsQueueWriter()
{
    // An exception that leaves a destructor ends the program, so a failed commit is swallowed
    // here. A caller that has to know about it must call commit() itself first.
    try {
        commit();
    } catch (const platform::Error &) {
        // The rows of the unfinished batch roll back with the transaction.
    }
}

bool SmsQueueWriter::add(QString &phone, QString &name, const QString &role, const QString &query)
{
    // The trimmed texts go back into the caller's variables, even when the row is then refused as
    // a duplicate.
    phone = TextTrim(phone);
    name = TextTrim(name);
    // The test and the row in one write transaction: two windows queueing one phone add it once.
    if (!d_->t)
        d_->t.emplace(d_->db);
    // The test is per operator, so two operators may queue the same phone. A row without a phone
    // skips the test, so several of them can be queued. Rows of the batch still open count too, as
    // the same connection wrote them.
    if (!phone.isEmpty() && d_->queued->exists({Variant(phone), Variant(d_->user)}))
        return false;
    d_->insert->execute({Variant(d_->user), Variant(d_->branch), Variant(phone), Variant(name), Variant(role),
                         Variant(query)});
    // With 1200 new rows, commits fall after the 500th and the 1000th, and the last 200 wait for
    // commit() or the destructor. Refused duplicates do not count.
    if (++d_->pending >= Impl::kBatch)
        commit();
    return true;
}

void SmsQueueWriter::commit()
{
    // Without an open transaction there is nothing to commit, so a second call does no harm. After
    // the reset the next add() opens a new transaction.
    if (d_->t) {
        d_->t->commit();
        d_->t.reset();
    }
    d_->pending = 0;
}

bool SMSQueueAdd(QString &phone, QString &name, const QString &role, const QString &query)
{
    SmsQueueWriter writer;
    const bool added = writer.add(phone, name, role, query);
    // Committed here rather than left to the destructor, so that a failure reaches the caller
    // instead of a true result.
    writer.commit();
    return added;
}

bool EmailPackageLine(const QString &label, const QString &value, const QString &packageFilePath)
{
    WorkingState &s = State();
    // A given path becomes the current package for later calls; an empty one means the package
    // named last.
    if (!packageFilePath.isEmpty())
        s.EmailPackageFilePath = packageFilePath;
    // "#" separates the parts of the argument that EmailPackageSend builds, so a value such as
    // "5#B" is written as "5-B".
    return TextFileAppend(s.EmailPackageFilePath, label + QStringLiteral(":\t") +
                                                      TextReplaceAll(value, QStringLiteral("#"), QStringLiteral("-")));
}

namespace {

void notSent(long message, const QList<Variant> &values)
{
    // Each reason has its own message number: 1001 unreadable text file, 1002 no such pupil, 1003
    // failed query, 1004 not a single SELECT, 1005 package not written, 1006 argument too long,
    // 1007 program not started.
    platform::ui::messageBox(GetMessage(message, values), platform::ui::Buttons::Ok, platform::ui::Icon::Exclamation);
}

// The text of one SELECT statement; "" for anything else (several statements, other commands).
QString singleSelect(const QString &sql)
{
    const QStringList statements = platform::db::splitSqlStatements(sql);
    if (statements.size() != 1)
        return QString();
    // Blanks and comments of both kinds may come before SELECT, and a block comment may span
    // lines. "-- debts", a new line and "SELECT 1" pass, while a statement that begins with WITH
    // or UPDATE gives "".
    static const QRegularExpression select(QStringLiteral("^\\s*(?:(?:--[^\\n]*\\n|/\\*.*?\\*/)\\s*)*SELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    return select.match(statements.first()).hasMatch() ? statements.first() : QString();
}

// The table of the query of one of the e-mail program's SQL files for the student, as the
// package writes it; false (and the operator told) when it cannot be had. The files lie in a
// writable folder, so their query runs on a read-only connection, as one SELECT, with the number
// pasted in as digits only.
bool packageTable(const QString &fileName, const QString &sqlText, qint32 agm, int columnWidth, QString &table)
{
    // The number goes in before the check, so the text that is checked is the text that runs.
    const QString sql = singleSelect(TextReplaceAll(sqlText, QStringLiteral("@AGM@"), QString::number(agm)));
    if (sql.isEmpty()) {
        notSent(1004, {Variant(fileName)});
        return false;
    }
    try {
        Database db = OpenDB(State().BranchDBPath, false, true);
        Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot);
        table = RecordsetToText(rs, true, QStringLiteral("\t"), true, columnWidth, QStringLiteral("NULL"));
        rs.close();
        db.close();
    } catch (const platform::Error &e) {
        notSent(1003,
                {Variant(fileName), Variant(QString::number(e.number()) + QStringLiteral(" : ") + e.description())});
        return false;
    }
    return true;
}

// A Windows command-line argument that the launcher's splitting gives back whole.
QString quotedArgument(const QString &text)
{
    // Inner quotes are doubled, so say "hi" becomes "say ""hi""".
    return QLatin1Char('"') + TextReplaceAll(text, QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

void EmailPackageSend(qint32 agm)
{
    const WorkingState &s = State();
    const QString folder =
        platform::os::joinPath(platform::os::nativePath(s.DataFolderPath), QStringLiteral("Mailora"));

    // What the e-mail program brings with it: SQLDebts.txt, SQLGroups.txt, Subject.txt, Recipient.txt.
    static const char *const kFiles[] = {"SQLDebts.txt", "SQLGroups.txt", "Subject.txt", "Recipient.txt"};
    // Filled in the order of kFiles and read by position below: 0 debts, 1 groups, 2 subject, 3
    // recipient. A change in that list must be followed there.
    QStringList texts;
    for (const char *file : kFiles) {
        const QString path = platform::os::joinPath(folder, QLatin1String(file));
        try {
            texts.append(TextRead(path));
        } catch (const platform::Error &) {
            notSent(1001, {Variant(path)});
            return;
        }
    }

    QList<std::pair<QString, QString>> lines;
    {
        Database db = OpenDB(s.BranchDBPath, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = ?"), RecordsetType::Snapshot,
                                        {Variant(agm)});
        if (rs.eof()) {
            notSent(1002, {Variant(agm)});
            return;
        }
        // Reads from the record rs stands on, so the lines must be complete before rs is closed.
        // They hold plain texts and outlive it.
        const auto f = [&rs](const char *field) { return rs.field(QLatin1String(field)).value().toString(); };
        const Variant birth = rs.field(QStringLiteral("BIRTHDATE")).value();
        const QString taxLast = f("TaxObligedLastName");
        const QString rule(80, QLatin1Char('-'));
        lines = {
            {QStringLiteral("Ενέργεια"), QStringLiteral("Καταχώρηση οικονομικών στοιχείων ") +
                                             platform::formatDateTime(platform::os::now()) + QStringLiteral("\r\n") +
                                             rule + QStringLiteral("\r\n")},
            {QStringLiteral("Ονοματεπώνυμο"), f("EPVNYMO") + QLatin1Char(' ') + f("ONOMA")},
            {QStringLiteral("Πατρώνυμο, Μητρώνυμο"), f("PATRVNYMO") + QStringLiteral(", ") + f("MHTRVNYMO")},
            {QStringLiteral("Α.Γ.Μ. Varto"), f("AGM")},
            {QStringLiteral("Ημ. Γεν."), birth.isDate() ? platform::formatDate(birth.toDate()) : birth.toString()},
            {QStringLiteral("Τηλέφωνα"), f("THLEFVNA")},
            {QStringLiteral("Διεύθυνση"), f("ODOS") + QLatin1Char('-') + f("TK") + QLatin1Char(' ') + f("POLH")},
            {QStringLiteral("Α.Μ.Κ.Α."), f("AMKA")},
            {QStringLiteral("Α.Φ.Μ."), f("AFM")},
            {QStringLiteral("Φορ. Υπόχρεος"),
             taxLast.isEmpty() ? QStringLiteral("Ο ίδιος") : taxLast + QLatin1Char(' ') + f("TaxObligedFirstName")},
        };
        rs.close();
        db.close();
    }

    // The tables come before the package is made, so a query that fails leaves the last package.
    QString debts, groups;
    // packageTable has already told the operator why it failed, so the return is silent. After a
    // failure of the first table the second query is not run.
    if (!packageTable(QLatin1String(kFiles[0]), texts.at(0), agm, 15, debts) ||
        !packageTable(QLatin1String(kFiles[1]), texts.at(1), agm, 0, groups))
        return;

    // Packages of earlier runs are removed before the new one is created, since the pattern would
    // match the new file as well.
    FileKill(platform::os::joinPath(folder, QStringLiteral("*.veml")));
    QString where = folder, prefix, extension = QStringLiteral("veml");
    const QString package = FileCreateNumbered(where, prefix, extension);
    // The package holds a pupil's particulars: readable by the operator's account only.
    bool written = !package.isEmpty() && QFileInfo(package).isFile() &&
                   QFile::setPermissions(package, QFile::ReadOwner | QFile::WriteOwner);
    // The first line passes the path, which EmailPackageLine remembers, and the others pass an
    // empty one and land in the same file. The first failed write ends the loop and skips the
    // tables.
    for (qsizetype i = 0; written && i < lines.size(); ++i)
        written = EmailPackageLine(lines.at(i).first, lines.at(i).second, i == 0 ? package : QString());
    written = written && TextFileAppend(package, QStringLiteral("\r\n\r\n") + debts) &&
              TextFileAppend(package, QStringLiteral("\r\n\r\n") + groups);
    if (!written) {
        notSent(1005, {Variant(folder)});
        return;
    }

    // The subject comes first, then the recipient, then the package as read back from disk, with
    // "#" between them.
    const QString argument =
        texts.at(2).trimmed() + QLatin1Char('#') + texts.at(3).trimmed() + QLatin1Char('#') + TextRead(package);
    // The limit is in bytes, and a Greek letter takes two in UTF-8: "Α.Φ.Μ." is 6 characters but 9
    // bytes. A text of exactly the limit still passes.
    const qsizetype bytes = argument.toUtf8().size();
    if (bytes > kMaxProgramArgumentBytes) {
        notSent(1006, {Variant(qint64(bytes)), Variant(kMaxProgramArgumentBytes), Variant(package)});
        return;
    }
    const QString program = platform::os::joinPath(folder, QStringLiteral("Mailora.exe"));
    // A result of 32 or less means that the program did not start, as with the Windows
    // ShellExecute call. The package file stays in the folder either way.
    if (ShellOpen(0, QStringLiteral("Open"), program, quotedArgument(argument), folder, 1) <= 32)
        notSent(1007, {Variant(program)});
}

}  // namespace varto
