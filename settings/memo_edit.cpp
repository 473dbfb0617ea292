/*
 * Reads and stores a single text field of a single row, scrambled or plain. MemoRead and MemoStore
 * both turn the target into SQL through memoSql, which refuses a bad target before the database is
 * opened. For a scrambled field the caller gets the key from MemoKey and passes the same one to
 * both. MemoStore does not look for characters that scrambling cannot carry, so
 * MemoCharacterNotScrambled has to be asked beforehand.
 */
#include "settings/memo_edit.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "platform/os/installation.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace varto {

using platform::Variant;

namespace {

// Applies only when a key is made; a key already kept is used at whatever length it has.
constexpr int kMemoKeyLength = 71;
// A moment for another computer's write to end before the save says the row is in use.
constexpr int kMemoLockWaitMs = 300;

// Table and field names cannot be bound as parameters and enter the statement as text, hence this
// pattern.
bool plainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// "<key field>=<whole number>": the field and the number, or nothing.
std::optional<std::pair<QString, qint64>> rowCondition(const QString &where)
{
    // "ID = 42" gives ID and 42. The limit of 18 digits keeps the number within qint64, so the
    // conversion cannot overflow.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(-?[0-9]{1,18})\\s*$"));
    const QRegularExpressionMatch m = re.match(where);
    if (!m.hasMatch())
        return std::nullopt;
    return std::make_pair(m.captured(1), m.captured(2).toLongLong());
}

struct MemoSql {
    QString select, update;
    Variant key;
};

// For Comments2 of M_MASTER and "ID=42" the select is "SELECT Comments2 FROM M_MASTER WHERE ID =
// ?" with 42 as key. The update has two marks, the new value first and the key second, and
// MemoStore must bind them in that order.
MemoSql memoSql(const MemoTarget &t)
{
    const auto row = rowCondition(t.whereClause);
    if (!plainName(t.table) || !plainName(t.field) || !row)
        throw platform::Error(platform::Error::InvalidArgument,
                              QStringLiteral("Μη αποδεκτό πεδίο σημείωσης: ") + t.table + QLatin1Char('.') + t.field);
    const QString where = QStringLiteral(" WHERE ") + row->first + QStringLiteral(" = ?");
    return {QStringLiteral("SELECT ") + t.field + QStringLiteral(" FROM ") + t.table + where,
            QStringLiteral("UPDATE ") + t.table + QStringLiteral(" SET ") + t.field + QStringLiteral(" = ?") + where,
            Variant(row->second)};
}

QString newMemoKey()
{
    // Greek and Latin letters, digits and marks, all of them in the Windows Greek code page.
    const QString alphabet = QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω"
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789!#$%&*+-=?@^_~");
    QString key;
    // The upper bound of bounded() is exclusive, so the index stays inside the alphabet.
    for (int i = 0; i < kMemoKeyLength; ++i)
        key.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    return key;
}

}  // namespace

// Makes the same tests as memoSql but answers instead of throwing; the two must be changed
// together.
bool MemoTargetIsValid(const MemoTarget &target)
{
    return plainName(target.table) && plainName(target.field) && rowCondition(target.whereClause).has_value();
}

QString MemoKey()
{
    const QString setting = QString::fromLatin1(kMemoKeySetting);
    QString key = platform::os::installationSetting(setting);
    if (!key.isEmpty())
        return key;
    // Settings that exist but cannot be read are never written over.
    if (platform::os::installationSettingsAccess() == platform::os::SettingsAccess::Unreadable)
        return QString();
    key = newMemoKey();
    // A key that could not be kept is not handed out, because text scrambled with it could not be
    // read again later.
    if (!platform::os::setInstallationSetting(setting, key))
        return QString();
    // Read back from the settings, so the caller works with the key as it was kept.
    return platform::os::installationSetting(setting);
}

// Only the plain blank is removed, unlike QString::trimmed: "  a", a line break and a blank keep
// the line break. A text of blanks alone gives "".
QString MemoTextTrimmed(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

std::optional<QChar> MemoCharacterNotScrambled(const QString &text)
{
    for (QChar c : text) {
        const int code = platform::os::codeOfChar(c);
        if (code < 0 || code == 255)
            return c;
    }
    return std::nullopt;
}

std::optional<QString> MemoRead(const MemoTarget &target, const QString &key)
{
    const MemoSql sql = memoSql(target);
    platform::db::Database db = OpenDB(target.database, false, false);
    platform::db::Recordset rs = db.openRecordset(sql.select, platform::db::RecordsetType::Snapshot, {sql.key});
    // Nothing means that the row is missing, while an empty or Null field gives "".
    if (rs.eof())
        return std::nullopt;
    // An empty text is not unscrambled, matching MemoStore, which stores it as it is.
    const QString stored = NullToDefault(rs.value(target.field)).toString();
    return target.encrypt && !stored.isEmpty() ? TextUnscramble(stored, key) : stored;
}

MemoWrite MemoStore(const MemoTarget &target, const QString &text, const QString &key)
{
    const MemoSql sql = memoSql(target);
    const QString trimmed = MemoTextTrimmed(text);
    // Worked out before the transaction begins, so the write lock is not held during scrambling.
    const Variant value(target.encrypt && !trimmed.isEmpty() ? TextScramble(trimmed, key) : trimmed);
    platform::db::Database db = OpenDB(target.database, false, false);
    std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, kMemoLockWaitMs);
    if (!t)
        return MemoWrite::Locked;
    db.execute(sql.update, {value, sql.key});
    // No row matched the key, so the function leaves without a commit.
    if (db.recordsAffected() == 0)
        return MemoWrite::RowGone;
    t->commit();
    return MemoWrite::Stored;
}

}  // namespace varto
