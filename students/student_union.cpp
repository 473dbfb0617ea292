/*
 * Finds a person who is already registered in some branch and writes the rows that link such
 * records. The search lets SQL narrow each branch's students by birth date, compares normalised
 * person keys in code, and turns a confirmed match into a union key. That key can then serve as
 * the link given to the add and update functions. Both run through unionWrite, which handles the
 * transaction and the busy message, and both insert through unionRowAdd. The search opens each
 * branch's own file, while the writes touch only UNION_STUNDENTS in the common database.
 */
#include "students/student_union.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QList>
#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

// Year first and fixed widths make text order equal date order, which the range test in the search
// relies on.
const QString kIsoDay = QStringLiteral("yyyy-MM-dd");

struct BranchRow {
    qint64 id = 0;
    QString name;
    QString fileName;
};

// Copies the rows out, so the common database is closed again before the branch files are opened
// and the operator is kept waiting at a question.
QList<BranchRow> activeBranches()
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM BRANCHES WHERE ACTIVE ORDER BY BRANCH_ID"),
                                    RecordsetType::Snapshot);
    QList<BranchRow> branches;
    for (; !rs.eof(); rs.moveNext())
        branches.append({rs.value(QStringLiteral("BRANCH_ID")).toInt(), rs.value(QStringLiteral("BRANCHNAME")).toString(),
                         rs.value(QStringLiteral("MDBNAME")).toString()});
    rs.close();
    db.close();
    return branches;
}

// The branch's database, or nothing when it cannot be opened: the operator and the text log are
// told which one, and the search goes on without it.
std::optional<Database> branchDatabaseOpen(const BranchRow &branch)
{
    // Built before the name is checked because the log line below needs it in either case; the
    // file is opened only after the check has passed.
    const QString path = QDir(State().DataFolderPath).filePath(branch.fileName);
    QString reason;
    // The name comes from a table, and one with folder parts could lead outside the data folder.
    if (!platform::os::isPlainFileName(branch.fileName)) {
        reason = QStringLiteral("not a file name of the data folder");
    } else {
        try {
            return Database::open(path);
        } catch (const platform::Error &e) {
            // Only the platform's own errors become a reason to skip the branch; an exception of
            // another type leaves the function.
            reason = e.description();
        }
    }
    // The log gets the full path and the reason, the operator only the branch and its file name.
    CoreLogWrite(QStringLiteral("DuplicateStudentSearch: the database of branch %1 (%2) was not searched: %3")
                     .arg(branch.id)
                     .arg(path, reason));
    ui::messageBox(GetMessage(kMsgBranchDatabaseUnreadable, {branch.name, branch.fileName}), ui::Buttons::Ok,
                   ui::Icon::Exclamation);
    return std::nullopt;
}

// Reads the current row, so the recordset must still stand on the match when this is called.
QString duplicateQuestion(const Recordset &rs, const QString &branchName)
{
    const auto text = [&rs](const char *field) { return rs.value(QString::fromLatin1(field)).toString(); };
    // The array order is the order on screen; the empty string makes the blank line before the
    // explanation of the buttons.
    const QString lines[] = {
        QStringLiteral("Βρέθηκε μαθητής με τα παρακάτω στοιχεία στο παράρτημα: ") + branchName,
        QStringLiteral("Α.Γ.Μ.: ") + text("AGM"),
        QStringLiteral("Ονοματεπώνυμο: ") + text("EPVNYMO") + QLatin1Char(' ') + text("ONOMA"),
        QStringLiteral("Γονείς: ") + text("PATRVNYMO") + QStringLiteral(", ") + text("MHTRVNYMO"),
        QStringLiteral("Ημ. γέννησης: ") + platform::formatDate(rs.value(QStringLiteral("BIRTHDATE")).toDate()),
        QStringLiteral("Αρ. ταυτότητας:") + text("AT"),
        QString(),
        QStringLiteral("YES=Είναι ο ίδιος, NO=Είναι άλλος, CANCEL=Ακύρωσε την καταχώρηση"),
    };
    return QStringList(std::begin(lines), std::end(lines)).join(QStringLiteral("\r\n"));
}

// A row without an AGM therefore counts as number 0, which the union key shows as "0000000000".
qint64 wholeNumber(const platform::Variant &v)
{
    return v.isNull() || v.isEmpty() ? 0 : v.toInt();
}

// The table's name on the connection: through the attached common database, or its own.
QString unionTable(const Database &db)
{
    // On a caller's connection the main database may be another file, so the schema prefix names
    // the common table explicitly.
    return db.isAttached(QString::fromLatin1(kCommonSchema))
               ? QString::fromLatin1(kCommonSchema) + QStringLiteral(".UNION_STUDENTS")
               : QStringLiteral("UNION_STUDENTS");
}

// Runs work(db, table) in a write transaction on the caller's connection (a savepoint of its
// transaction) or on the common database; the file-busy message and "" when the lock did not come.
template<typename Work> QString unionWrite(Database *caller, Work &&work)
{
    Database db = caller ? *caller : OpenDB(State().CommonDBPath, false, false);
    try {
        // An empty result means that the write lock was not obtained within the connection's busy
        // timeout.
        std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, db.busyTimeout());
        if (!t) {
            MsgFileBusy();
            return QString();
        }
        // The text is handed out only after the commit, so a caller that gets one knows the step
        // succeeded. Within a caller's transaction, the outer commit still decides.
        const QString text = work(db, unionTable(db));
        t->commit();
        return text;
    } catch (const platform::Error &e) {
        // A lock error can also come from the work or the commit, and ends like a lock that was
        // never obtained. Other errors go on to the caller.
        if (e.number() != platform::db::err::Locked)
            throw;
        MsgFileBusy();
        return QString();
    }
}

// Must run inside the write transaction: it reads the highest SERIAL and then inserts the next
// one, and another writer between the two steps could take the same number.
QString unionRowAdd(Database &db, const QString &table, const StudentUnionRecord &record, const QString &key,
                    const QString &link)
{
    // A highest SERIAL of 41 gives 42; an empty table has a Null maximum, which IFNULL turns to 0,
    // so numbering starts at 1.
    Recordset top =
        db.openRecordset(QStringLiteral("SELECT IFNULL(MAX(SERIAL), 0) + 1 AS NEXT_SERIAL FROM ") + table,
                         RecordsetType::Snapshot);
    const qint64 serial = top.value(QStringLiteral("NEXT_SERIAL")).toInt();
    top.close();
    // BRANCH is the branch now being worked in, while the key carries the record's own
    // BRANCH_CODE, so the two can differ. With an empty link the chain column gets the key, but
    // the text returned below leaves that place empty.
    db.execute(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (ISDELETED, UNIONID, BRANCH, MASTERID, MASTERAGM, UNION_ID_CHAIN, CARGO, Stamp, "
                                  "SERIAL) VALUES (0, ?, ?, ?, ?, ?, '-', ?, ?)"),
               {key, qint64(State().CurrentBranchID), record.id, record.agm, link.isEmpty() ? key : link,
                platform::os::now(), serial});
    return TextTrim(key) + QLatin1Char(',') + TextTrim(link) + QLatin1Char(',') + QString::number(serial);
}

}  // namespace

// The search builds both the entry's key and each stored row's key here, so both sides are
// normalised alike. A change here affects which students count as the same person.
QString StudentPersonKey(const QString &surname, const QString &firstName, const QString &fatherName,
                         const QDate &birthDate)
{
    QString joined = surname + firstName + fatherName +
                     (birthDate.isValid() ? birthDate.toString(QStringLiteral("yyyy/MM/dd")) : QString());
    return TextGreekUpper(TextSqueezeSpaces(joined));
}

QString DuplicateStudentSearch(const DuplicateSearchEntry &entry)
{
    // A stored student without a birth date never matches, and the key ends with the date: only
    // the students born that day can match, and the engine finds them without reading the rest.
    if (!entry.birthDate.isValid())
        return QString::fromLatin1(kDuplicateNone);
    const QString key = StudentPersonKey(entry.surname, entry.firstName, entry.fatherName, entry.birthDate);
    // The upper bound is the next day and is excluded. For a birth date of 9 March 2010 the bounds
    // are "2010-03-09" and "2010-03-10", so a stored value with a time, such as "2010-03-09
    // 00:00:00", is found too.
    const QList<platform::Variant> params = {entry.birthDate.toString(kIsoDay),
                                             entry.birthDate.addDays(1).toString(kIsoDay), entry.id,
                                             qint64(entry.branch)};
    // IS compares Null as an ordinary value. With "=" a row whose BRANCH_CODE is Null could make
    // the whole condition Null and drop out of the search. A Null DELETED counts as not deleted.
    const QString sql = QStringLiteral(
        "SELECT ID, AGM, BRANCH_CODE, EPVNYMO, ONOMA, PATRVNYMO, MHTRVNYMO, BIRTHDATE, AT FROM M_MASTER "
        "WHERE BIRTHDATE >= ? AND BIRTHDATE < ? AND NOT IFNULL(DELETED, 0) AND NOT (ID IS ? AND BRANCH_CODE IS ?) "
        "ORDER BY ID");

    for (const BranchRow &branch : activeBranches()) {
        std::optional<Database> db = branchDatabaseOpen(branch);
        if (!db)
            continue;
        Recordset rs = db->openRecordset(sql, RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext()) {
            // SQL has matched only the day; the names are compared here because their normalised
            // form is computed in code.
            const QString rowKey = StudentPersonKey(
                rs.value(QStringLiteral("EPVNYMO")).toString(), rs.value(QStringLiteral("ONOMA")).toString(),
                rs.value(QStringLiteral("PATRVNYMO")).toString(), rs.value(QStringLiteral("BIRTHDATE")).toDate());
            if (rowKey != key)
                continue;
            switch (ui::messageBox(duplicateQuestion(rs, branch.name), ui::Buttons::YesNoCancel, ui::Icon::None,
                                   QString::fromUtf8(kDuplicateQuestionTitle))) {
            case ui::Answer::Yes: return UnionKeyBuild(StudentUnionRecordOf(rs));
            // This break leaves only the switch, so the loop goes on to the next row.
            case ui::Answer::No: break;
            default: return QString::fromLatin1(kDuplicateCancel);
            }
        }
        rs.close();
        db->close();
    }
    return QString::fromLatin1(kDuplicateNone);
}

// Needs BRANCH_CODE, ID and AGM among the selected columns, which is why the search selects them
// all.
StudentUnionRecord StudentUnionRecordOf(const Recordset &master)
{
    return {wholeNumber(master.value(QStringLiteral("BRANCH_CODE"))), wholeNumber(master.value(QStringLiteral("ID"))),
            wholeNumber(master.value(QStringLiteral("AGM")))};
}

// The fixed widths make each key 27 characters long: 5, 10 and 10 plus two dashes.
QString UnionKeyBuild(const StudentUnionRecord &record)
{
    const QString zero = QStringLiteral("0");
    return TextPadLeft(QString::number(record.branchCode), 5, zero) + QLatin1Char('-') +
           TextPadLeft(QString::number(record.id), 10, zero) + QLatin1Char('-') +
           TextPadLeft(QString::number(record.agm), 10, zero);
}

QString UnionStudentAdd(const StudentUnionRecord &record, const QString &link, Database *common)
{
    const QString key = UnionKeyBuild(record);
    // Capturing by reference is sound because unionWrite runs the work before it returns.
    return unionWrite(common,
                      [&](Database &db, const QString &table) { return unionRowAdd(db, table, record, key, link); });
}

QString UnionStudentUpdate(const StudentUnionRecord &record, QString &link, Database *common)
{
    const QString key = UnionKeyBuild(record);
    // The caller's variable is filled before the write, so it holds the key even if the lock fails
    // and the text comes back empty.
    if (link.isEmpty())
        link = key;
    const QString chain = link;
    return unionWrite(common, [&](Database &db, const QString &table) {
        Recordset rs = db.openRecordset(QStringLiteral("SELECT UNIONID, SERIAL FROM ") + table +
                                            QStringLiteral(" WHERE UNIONID = ?"),
                                        RecordsetType::Snapshot, {key});
        // The insert happens in the same transaction as the lookup, so no other writer can add the
        // row in between. The chain is already filled here, so no place in the text stays empty.
        if (rs.eof()) {
            rs.close();
            return unionRowAdd(db, table, record, key, chain);
        }
        // Built while the recordset is still open. The update changes only the chain, so the
        // SERIAL read here remains valid.
        const QString text = TextTrim(rs.value(QStringLiteral("UNIONID")).toString()) + QLatin1Char(',') +
                             TextTrim(chain) + QLatin1Char(',') + rs.value(QStringLiteral("SERIAL")).toString();
        rs.close();
        db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET UNION_ID_CHAIN = ? WHERE UNIONID = ?"),
                   {chain, key});
        return text;
    });
}

}  // namespace varto
