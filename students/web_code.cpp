/*
 * Issues a web access code to a student in a fixed order: the address is checked, a free code is
 * drawn, the portal is told, and the common database is written last. WebCodeIssue runs these
 * steps and stops at the first one that fails, showing a message for it. The portal and store
 * steps report by text, where an empty string means success and anything else is the cause shown
 * to the operator. A refusal by the portal therefore leaves Passwords untouched, while a failed
 * store comes after the portal has already accepted the code.
 */
#include "students/web_code.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/identity_codes.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/os/network.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QUrl>

namespace varto {

using namespace platform::ui;
using platform::db::PreparedQuery;

namespace {

// How long the store waits for another writer of the common database.
constexpr int kStoreLockWaitMs = 15000;

}  // namespace

// The loop ends only when `taken` answers false, so a predicate that never does would keep it
// running. Passing the test in keeps the drawing free of the database.
QString WebCodeDraw(const std::function<bool(const QString &)> &taken)
{
    QString code = RandomCode(7);
    while (taken(code))
        code = RandomCode(8);
    return code;
}

bool WebCodeTaken(const QString &code)
{
    platform::db::Database db = OpenDB(State().CommonDBPath, false, true);
    PreparedQuery q(db, QStringLiteral("SELECT 1 FROM Passwords WHERE Password = ? COLLATE NOCASE"));
    return q.exists({Variant(code)});
}

QString WebCodePortalSend(const QString &code)
{
    // A setting that is not text, or that holds the marker %ERROR%, counts as no address, just
    // like a blank one. No request is made then.
    const Variant setting = SettingGet(QStringLiteral("VartoHybridCodeURL"));
    const QString base = setting.isString() && setting.toString() != QLatin1String("%ERROR%")
                             ? setting.toString().trimmed()
                             : QString();
    if (base.isEmpty())
        return QStringLiteral("δεν έχει οριστεί η διεύθυνση της υπηρεσίας (VartoHybridCodeURL)");
    PointerScope hourglass;
    const platform::os::HttpAnswer a = platform::os::httpGet(
        base + QString::fromLatin1(QUrl::toPercentEncoding(code)), platform::os::httpTimeoutMs());
    // Only 200 counts as accepted; another success status such as 204 ends in the HTTP error text
    // below.
    if (a.status == 200)
        return QString();
    // Tested before status 0, so that a call that ran out of time is named as such even when it
    // carries no status.
    if (a.timedOut)
        return QStringLiteral("η υπηρεσία της σχολής δεν απάντησε εγκαίρως");
    if (a.status == 0)
        return QStringLiteral("δεν έγινε σύνδεση με την υπηρεσία της σχολής");
    return QStringLiteral("η υπηρεσία της σχολής απάντησε με σφάλμα HTTP %1").arg(a.status);
}

QString WebCodeStore(double agm, const QString &code)
{
    try {
        platform::db::Database db = OpenDB(State().CommonDBPath, false, false);
        // The transaction starts before the row is looked up, so that the lookup and the write
        // belong together and two stores for one student do not both find no row and both add one.
        std::optional<platform::db::Transaction> tx = TransactionBeginWithin(db, kStoreLockWaitMs);
        if (!tx)
            return QStringLiteral("η βάση δεδομένων είναι κλειδωμένη από άλλο χρήστη");
        const QString branchFile = State().BranchDBFileName;
        // The number arrives as a double and is cut to a whole number, so it is compared and
        // stored as an integer.
        const Variant number{qint64(agm)};
        PreparedQuery find(db, QStringLiteral("SELECT rowid FROM Passwords WHERE DELETED = 0 AND SearchDB = ? AND "
                                              "SearcTable = 'M_MASTER' AND SearchFfield = 'AGM' AND "
                                              "SearchIDNumber = ? ORDER BY rowid LIMIT 1"));
        const QList<QList<Variant>> rows = find.rows({Variant(branchFile), number});
        if (rows.isEmpty()) {
            PreparedQuery add(db, QStringLiteral("INSERT INTO Passwords (Password, SearchDB, SearcTable, SearchFfield, "
                                                 "SearchIDNumber, Reissues, Entries) "
                                                 "VALUES (?, ?, 'M_MASTER', 'AGM', ?, 1, 1)"));
            add.execute({Variant(code), Variant(branchFile), number});
        } else {
            // A Null Reissues counts as 0 and becomes 1, the value that a new row starts with.
            // Entries goes back to 1 whatever it held.
            PreparedQuery update(db, QStringLiteral("UPDATE Passwords SET Password = ?, "
                                                    "Reissues = COALESCE(Reissues, 0) + 1, Entries = 1 "
                                                    "WHERE rowid = ?"));
            update.execute({Variant(code), rows.first().first()});
        }
        tx->commit();
        return QString();
    } catch (const platform::Error &e) {
        // Only platform errors become a returned text; other exceptions pass on to the caller.
        return e.description();
    }
}

WebCodeOutcome WebCodeIssue(const QString &email, double agm)
{
    const QString address = email.trimmed();
    if (!EmailIsValid(address)) {
        messageBox(QStringLiteral("Η μορφή της διεύθυνσης eMail : <") + address +
                   QStringLiteral("> δεν είναι έγκυρη. Δεν θα εκδοθεί νέος κωδικός"));
        return WebCodeOutcome::InvalidEmail;
    }
    const QString code = WebCodeDraw(WebCodeTaken);
    const QString cause = WebCodePortalSend(code);
    if (!cause.isEmpty()) {
        messageBox(GetMessage(1036, {Variant(cause)}), Buttons::Ok, Icon::Exclamation);
        return WebCodeOutcome::NotSent;
    }
    const QString failure = WebCodeStore(agm, code);
    if (!failure.isEmpty()) {
        messageBox(GetMessage(1037, {Variant(failure)}), Buttons::Ok, Icon::Critical);
        return WebCodeOutcome::NotStored;
    }
    messageBox(QStringLiteral("Ο κωδικός δημιουργήθηκε και απεστάλη στην διεύθυνση: ") + address);
    return WebCodeOutcome::Issued;
}

}  // namespace varto
