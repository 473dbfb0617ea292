/*
 * Builds the addresses of the web messages, filters the names the server lists and records which
 * operator has acknowledged which message. The list's body goes through WebMessageNamesOfBody, and
 * WebMessageFirstUnseen then looks for the first of those names without an acknowledged row.
 * WebMessageAcknowledge adds that row, after which the search passes over the name.
 */
#include "settings/web_messages.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/os/clock.h"

#include <QRegularExpression>
#include <QUrl>

namespace varto {

using platform::Variant;
using platform::db::Database;

QString WebMessagesListUrl(const QString &base)
{
    return base + QStringLiteral("/m/dirfiles.php?fileslike=varto_m_*.html");
}

QString WebMessagePageUrl(const QString &base, const QString &name)
{
    // Percent-encoding leaves only ASCII characters, so the Latin-1 conversion loses nothing. A
    // blank in the name becomes "%20".
    return base + QStringLiteral("/m/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool WebMessageNameAccepted(const QString &name)
{
    static const QRegularExpression form(QStringLiteral(R"(^varto_m_.*\.html$)"));
    // The $ also matches before a final line feed; the loop below refuses such a name as holding a
    // control character.
    if (!form.match(name).hasMatch() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList WebMessageNamesOfBody(const QString &body)
{
    QStringList names;
    // The trim serves to skip blank lines; a name is tested and kept as received, so one with a
    // blank at either end is refused. A body with bare line feeds is not split there, and the
    // joined names are refused too.
    for (const QString &line : body.split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty() && WebMessageNameAccepted(line))
            names.append(line);
    return names;
}

namespace {

bool rowExists(qint32 userId, const QString &name, bool acknowledgedOnly)
{
    Database db = OpenDB(State().CommonDBPath, false, true);
    platform::db::PreparedQuery q(
        db, QStringLiteral("SELECT 1 FROM UsersToWebMessages WHERE USER_ID = ? AND MessageFileName = ?") +
                (acknowledgedOnly ? QStringLiteral(" AND Active <> 0 AND Shown <> 0") : QString()));
    return q.exists({Variant(userId), Variant(name)});
}

}  // namespace

bool WebMessageAcknowledged(qint32 userId, const QString &name)
{
    return rowExists(userId, name, true);
}

bool WebMessageRowExists(qint32 userId, const QString &name)
{
    return rowExists(userId, name.trimmed(), false);
}

void WebMessageAcknowledge(qint32 userId, const QString &name)
{
    const QString file = name.trimmed();
    Database db = OpenDB(State().CommonDBPath, false, false);
    platform::db::Transaction t(db);
    platform::db::PreparedQuery exists(db, QStringLiteral("SELECT 1 FROM UsersToWebMessages WHERE USER_ID = ? AND MessageFileName = ?"));
    // Leaves without a commit, as nothing was written; the row already there keeps its values and
    // time.
    if (exists.exists({Variant(userId), Variant(file)}))
        return;
    // Active and Shown are both 1 because WebMessageAcknowledged asks for both to be non-zero.
    db.execute(QStringLiteral("INSERT INTO UsersToWebMessages (Active, USER_ID, MessageFileName, Shown, DateTimeStamp, "
                              "UserAction) VALUES (1, ?, ?, 1, ?, 0)"),
               {Variant(userId), Variant(file), Variant(platform::os::now())});
    t.commit();
}

int WebMessageFirstUnseen(qint32 userId, const QStringList &names)
{
    // Asks the database once per name, in list order, and stops at the first hit: with only the
    // first of three acknowledged the result is 1. An empty list gives -1, as does one with every
    // name acknowledged.
    for (int i = 0; i < names.size(); ++i)
        if (!WebMessageAcknowledged(userId, names.at(i)))
            return i;
    return -1;
}

}  // namespace varto
