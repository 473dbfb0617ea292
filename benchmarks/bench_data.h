#pragma once
// What the data benchmarks share: an encrypted database in a temporary folder with a students'
// table of the usual field kinds, and a raw engine connection to the same file for the floors
// (the least any reader of those rows must do, measured in the same run as the figure).

#include "bench_common.h"

#include "platform/db/database.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QDate>
#include <QTemporaryDir>
#define SQLITE_HAS_CODEC 1  // declares the key call
#include <sqlcipher/sqlite3.h>

namespace bench {

using platform::Variant;

// Sets up the installation (registry root, database password) inside the folder.
inline void useInstallation(const QTemporaryDir &tmp)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    platform::os::setInstallationSetting(QStringLiteral("Database/Password"), QStringLiteral("benchmark password"));
}

// M_MASTER: eight fields of the usual kinds (number, texts, date, yes/no, amount, real, phone),
// Greek texts, every fifth real Null.
inline void fillStudents(platform::db::Database &db, int rows)
{
    db.execute(QStringLiteral("CREATE TABLE M_MASTER (AGM INTEGER PRIMARY KEY, EPVNYMO TEXT(50), ONOMA TEXT(50), "
                              "BIRTH DATETIME, ACTIVE YESNO, BALANCE CURRENCY, HOURS DOUBLE, PHONE TEXT(20))"));
    platform::db::Transaction t(db);
    for (int i = 1; i <= rows; ++i)
        db.execute(QStringLiteral("INSERT INTO M_MASTER VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(i), Variant(QStringLiteral("Παπαδόπουλος %1").arg(i)), Variant(QStringLiteral("Γεώργιος")),
                    Variant(QDate(2000, 1, 1).addDays(i % 7000)), Variant(i % 2 == 0), Variant((i % 90000) / 100.0),
                    i % 5 == 0 ? Variant::null() : Variant(i / 7.0),
                    Variant(QStringLiteral("210%1").arg(i, 7, 10, QLatin1Char('0')))});
    t.commit();
}

// The same file opened straight through the engine, with the layer's key and page size.
class RawConnection {
public:
    explicit RawConnection(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        const QByteArray key = platform::db::detail::rawKey();
        if (!key.isEmpty()) {
            sqlite3_key(db_, key.constData(), int(key.size()));
            sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        }
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        return s;
    }

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace bench
