#include "lib/stored_sql.h"

#include "lib/db_access.h"
#include "lib/fatal_error.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"

namespace varto {

namespace {

QString &storedSqlDatabase()
{
    static QString path;
    return path;
}

platform::Error nullUse()
{
    return platform::Error(platform::Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null"),
                           QStringLiteral("GetSQL"));
}

}  // namespace

void SetStoredSqlDatabase(const QString &commonDbPath)
{
    storedSqlDatabase() = commonDbPath;
}

QString StoredSqlDatabase()
{
    return storedSqlDatabase();
}

QString PlaceholdersFill(const QString &text, const QList<Variant> &params)
{
    QString result = TextReplaceAll(text, QStringLiteral("/&/"), QStringLiteral("/&0/"));
    for (int i = 0; i < params.size(); ++i) {
        if (params.at(i).isNull())
            throw nullUse();
        const QString value = params.at(i).toString();
        if (!value.isEmpty())
            result = TextReplaceAll(result, QStringLiteral("/&") + QString::number(i) + QLatin1Char('/'), value);
    }
    return result;
}

QString GetSQL(long number, const QList<Variant> &params)
{
    platform::db::Database db = OpenDB(StoredSqlDatabase(), false, false);
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT PHRASE FROM PHRASES WHERE ID = ?"),
                                                  platform::db::RecordsetType::ForwardOnly, {Variant(qint64(number))});
    if (rs.eof())
        FatalError(QStringLiteral("GetSQL-Seek"));
    const Variant phrase = rs.value(QStringLiteral("PHRASE"));
    if (phrase.isNull())
        throw nullUse();
    return PlaceholdersFill(phrase.toString(), params).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

}  // namespace varto
