#include "core/enrolment_links.h"

#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/files.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "platform/ui/pointer.h"

#include <cmath>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;

namespace {

constexpr qint64 kLargestField = 2147483647;  // a 32-bit field

EnrolmentLinksRowHook &rowHook()
{
    static EnrolmentLinksRowHook hook;
    return hook;
}

// A whole number held by the field, else nothing (Empty, Null, text, fractions).
std::optional<double> wholeNumber(const Variant &v)
{
    if (!v.isNumeric())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d)
        return std::nullopt;
    return d;
}

bool aboveZero(const Variant &v)
{
    return v.isNumeric() && v.toDouble() > 0;
}

bool belowZero(const Variant &v)
{
    return v.isNumeric() && v.toDouble() < 0;
}

void logRowLeft(const char *prefix, const QString &path, const Variant &id)
{
    CoreLogWrite(QLatin1String(prefix) + path + QStringLiteral(" ETHSIA_ID=") + id.toString());
}

enum class Direction { Scramble, Restore };

// One pass over M_ETHSIA in its stored order, inside the caller's transaction.
void linksPass(Database &db, const QString &path, Direction direction)
{
    Recordset rs = db.openRecordset(
        direction == Direction::Scramble
            ? QStringLiteral("SELECT ETHSIA_ID, AGM, MASTER_ID FROM M_ETHSIA ORDER BY ETHSIA_ID")
            : QStringLiteral("SELECT ETHSIA_ID, AGM, MASTER_ID FROM M_ETHSIA WHERE AGM < 0 ORDER BY ETHSIA_ID"),
        RecordsetType::Snapshot);
    const char *leftPrefix = direction == Direction::Scramble ? "Encr left: " : "Decr left: ";
    int changed = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const Variant id = rs.field(0).value();
        const Variant agm = rs.field(1).value();
        const Variant master = rs.field(2).value();
        std::optional<qint64> newAgm;
        Variant newMaster = master;
        bool fits = true;
        if (direction == Direction::Scramble) {
            if (!aboveZero(agm))
                break;  // the pass ends at the first row that is not plain
            newAgm = LinkScrambled(agm.toDouble());
            if (aboveZero(master)) {
                const std::optional<qint64> m = LinkScrambled(master.toDouble());
                fits = m.has_value();
                if (m)
                    newMaster = Variant(*m);
            }
        } else {
            if (const std::optional<double> whole = wholeNumber(agm))
                newAgm = LinkRestored(*whole);
            if (belowZero(master)) {
                const std::optional<double> whole = wholeNumber(master);
                const std::optional<qint64> m = whole ? LinkRestored(*whole) : std::nullopt;
                fits = m.has_value();
                if (m)
                    newMaster = Variant(*m);
            }
        }
        if (!newAgm || !fits) {
            // Only whole rows change: a row with one link plain and one scrambled would hide its
            // student from the restore as well as show it.
            logRowLeft(leftPrefix, path, id);
            continue;
        }
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET AGM = ?, MASTER_ID = ? WHERE ETHSIA_ID = ?"),
                   {Variant(*newAgm), newMaster, id});
        ++changed;
        if (rowHook())
            rowHook()(path, changed);
    }
}

// Deletes the signal file when the scrambling run ends, however it ends.
class SignalFileRemoval {
public:
    explicit SignalFileRemoval(QString path) : path_(std::move(path)) {}
    ~SignalFileRemoval()
    {
        FileKill(path_);
        CoreLogWrite(QStringLiteral("AllBranch QuitOnProgress.SGN deleted: ") +
                     (FileExists(path_) ? QStringLiteral("Fail") : QStringLiteral("Success")));
    }
    SignalFileRemoval(const SignalFileRemoval &) = delete;
    SignalFileRemoval &operator=(const SignalFileRemoval &) = delete;

private:
    QString path_;
};

}  // namespace

std::optional<qint64> LinkScrambled(double link)
{
    if (!std::isfinite(link) || std::floor(link) != link || link <= 0 ||
        link > double((kLargestField - kLinkAddend) / kLinkMultiplier))
        return std::nullopt;
    return -(qint64(link) * kLinkMultiplier + kLinkAddend);
}

std::optional<qint64> LinkRestored(double scrambled)
{
    if (!std::isfinite(scrambled) || std::floor(scrambled) != scrambled || scrambled >= 0 ||
        -scrambled > double(kLargestField))
        return std::nullopt;
    const qint64 plain = qint64(-scrambled) - kLinkAddend;
    if (plain <= 0 || plain % kLinkMultiplier != 0)
        return std::nullopt;
    return plain / kLinkMultiplier;
}

bool EnrolmentLinksScrambled(Database &db)
{
    // The lowest value that is not empty: an enrolment without a number (sorted first by the
    // index) must not make a scrambled database look plain, or it would never be restored.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT MIN(AGM) FROM M_ETHSIA"), RecordsetType::Snapshot);
    return !rs.eof() && belowZero(rs.field(0).value());
}

void EnrolmentLinksDecode()
{
    platform::ui::PointerScope hourglass;
    const QString path = State().BranchDBPath;
    bool scrambled;
    {
        Database db = OpenDB(path, false, true);
        scrambled = EnrolmentLinksScrambled(db);
    }
    if (!scrambled)
        return;
    Database db = OpenDB(path, false, false);
    Transaction t(db);
    // Only scrambled rows are touched: an instance that restored the database meanwhile leaves
    // nothing to do here.
    linksPass(db, path, Direction::Restore);
    t.commit();
}

void EnrolmentLinksEncodeAll()
{
    const WorkingState &s = State();
    CoreLogWrite(QStringLiteral("AllBranch Start"));
    const QString signal = platform::os::joinPath(s.DataFolderPath, QString::fromLatin1(kQuitOnProgressFile));
    const QString block = QStringLiteral("EncrAllBranch\r\n") +
                          platform::os::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("\r\n") +
                          s.InstanceGUID + QStringLiteral("\r\n") + platform::os::computerHostName() +
                          QStringLiteral("\r\n") + platform::os::sessionUserName() + QStringLiteral("\r\n");
    TextFileAppend(signal, block);
    const SignalFileRemoval removal(signal);
    CoreLogWrite(QStringLiteral("AllBranch QuitOnProgress.SGN Written: ") +
                 (FileExists(signal) ? QStringLiteral("Success") : QStringLiteral("Fail")));
    const QStringList names = DatabaseFilesList(true);
    // Nothing of this instance may keep a database open, or it would skip its own databases.
    DbCloseLeftRecordsets(true);
    if (names.first().isEmpty())
        return;
    for (const QString &name : names)
        EnrolmentLinksEncodeDB(platform::os::joinPath(s.DataFolderPath, name));
}

void EnrolmentLinksEncodeDB(const QString &path)
{
    CoreLogWrite(QStringLiteral("Encr Start: ") + path);
    Database db;
    // Open elsewhere is the sidecar's lock, not its presence; an exclusive open that still fails
    // (someone opened it meanwhile) skips the database too, since nothing at exit may end the program.
    if (!platform::db::isInUse(path)) {
        try {
            db = Database::open(path, true, false);
        } catch (const platform::Error &) {
        }
    }
    if (!db.isOpen()) {
        CoreLogWrite(QStringLiteral("Encr abandoned: ") + path + QStringLiteral(" can not be opened exclusivelly"));
        return;
    }
    Transaction t(db);
    linksPass(db, path, Direction::Scramble);
    db.execute(QStringLiteral("DELETE FROM LISTLINKS"));
    t.commit();
    CoreLogWrite(QStringLiteral("Encr End  : ") + path);
    db.close();
}

QStringList DatabaseFilesList(bool withArchives)
{
    const QString folder = State().DataFolderPath;
    QStringList names = DirListFiles(platform::os::joinPath(folder, QStringLiteral("P???.MDB")), 0);
    if (withArchives)
        names += DirListFiles(platform::os::joinPath(folder, QStringLiteral("???SY??_??.MDB")), 0);
    names.removeAll(QString());
    if (names.isEmpty())
        names << QString();
    return names;
}

EnrolmentLinksRowHook SetEnrolmentLinksRowHook(EnrolmentLinksRowHook hook)
{
    EnrolmentLinksRowHook previous = std::move(rowHook());
    rowHook() = std::move(hook);
    return previous;
}

}  // namespace varto
