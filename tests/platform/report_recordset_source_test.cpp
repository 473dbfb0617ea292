/*
 * Feeds a report source from recordsets opened on a small database that the test creates. It
 * checks field names, row count and values, first on two rows and then on a query that finds none.
 */
#include "platform/report/recordset_source.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace {

class RecordsetSourceTest : public testsupport::DbTest {};

TEST_F(RecordsetSourceTest, ReportsRunOnTheRowsOfARecordset)
{
    const QString db =
        makeDb(QStringLiteral("P001.MDB"),
               {QStringLiteral("CREATE TABLE M_MASTER (ID INTEGER PRIMARY KEY, EPVNYMO TEXT(50), XREVSH CURRENCY)"),
                QStringLiteral("INSERT INTO M_MASTER VALUES (1, 'Αλεξίου', 10.5)"),
                QStringLiteral("INSERT INTO M_MASTER VALUES (2, 'Βασιλείου', NULL)")});
    auto d = platform::db::Database::open(db);
    auto rs = d.openRecordset(QStringLiteral("SELECT EPVNYMO, XREVSH FROM M_MASTER ORDER BY ID"),
                              platform::db::RecordsetType::Snapshot);
    platform::report::RecordsetSource source(rs);
    EXPECT_EQ(source.fieldNames(), (QStringList{QStringLiteral("EPVNYMO"), QStringLiteral("XREVSH")}));
    ASSERT_EQ(source.rowCount(), 2);
    // Field names are found whatever their case, and rows count from 0, so row 1 is the record
    // with ID 2.
    EXPECT_EQ(source.value(1, QStringLiteral("epvnymo")).toString(), QStringLiteral("Βασιλείου"));
    // A NULL in the database must stay null and not turn into a zero amount.
    EXPECT_TRUE(source.value(1, QStringLiteral("XREVSH")).isNull());
    EXPECT_EQ(source.value(0, QStringLiteral("XREVSH")).toMoney(), platform::Money::fromCents(1050));

    auto empty = d.openRecordset(QStringLiteral("SELECT EPVNYMO FROM M_MASTER WHERE ID = 0"),
                                 platform::db::RecordsetType::Snapshot);
    platform::report::RecordsetSource none(empty);
    EXPECT_EQ(none.rowCount(), 0);
    // The field names come from the query, so they are known even without a row.
    EXPECT_EQ(none.fieldNames(), QStringList{QStringLiteral("EPVNYMO")});
}

}  // namespace
