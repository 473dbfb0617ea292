/*
 * Exercises DataSource, which holds the rows of a query and buffers edits until save, and
 * DataTableModel, which shows and edits that same buffer in a grid. Edits and added rows reach the
 * table only through save, all together or not at all, while removing a stored row deletes it
 * immediately. Long lists are read in batches, or for a simple query on one table row by row when
 * asked for. The tests compare the buffer with the stored rows read separately, and play a second
 * user by writing to the same file.
 */
#include "platform/db/data_source.h"
#include "platform/db/errors.h"

#include "support/db_fixture.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace platform::db;

namespace {

class DataSources : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Three rows with AGM 1 to 3, where AGM is unique and one fee is null. The tests rely on
        // these for duplicates, missing values and row positions.
        p_ = makeDb(QStringLiteral("P001.MDB"),
                    {QStringLiteral("CREATE TABLE M (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME VARCHAR(30) NOT NULL "
                                    "DEFAULT '', AGM INTEGER UNIQUE, FEE DOUBLE)"),
                     QStringLiteral("INSERT INTO M (NAME, AGM, FEE) VALUES ('Άννα', 1, 10), ('Βασίλης', 2, 20), "
                                    "('Γιώργος', 3, NULL)")});
        ds_.setDatabaseName(p_);
        // TWICE is computed by the query and has no column to write to. Sorting by AGM makes row n
        // hold AGM n + 1.
        ds_.setRecordSource(QStringLiteral("SELECT ID, NAME, AGM, FEE, FEE * 2 AS TWICE FROM M ORDER BY AGM"));
        ds_.refresh();
    }
    QString p_;
    DataSource ds_;
};

TEST_F(DataSources, EditsStayInTheBufferUntilSaveWritesThemTogether)
{
    QSignalSpy moved(&ds_, &DataSource::repositioned);
    ASSERT_EQ(ds_.rowCount(), 3);
    EXPECT_EQ(ds_.currentRow(), 0);
    ds_.moveLast();
    ds_.moveNext();  // stays on the last row
    EXPECT_EQ(ds_.currentRow(), 2);
    // Only moveLast changed the row. A moveNext that stays where it is must not report a move.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(ds_.recordset().value(QStringLiteral("NAME")), Variant("Γιώργος"));

    ds_.setValue(0, QStringLiteral("NAME"), Variant("Άννα Μ."));
    // The text is converted when it enters the buffer, so the value reads back as the number 30.5
    // before anything is saved.
    ds_.setValue(2, QStringLiteral("FEE"), Variant("30,5"));
    const int added = ds_.addRow();
    ds_.setValue(added, QStringLiteral("NAME"), Variant("Δήμητρα"));
    ds_.setValue(added, QStringLiteral("AGM"), Variant(4));
    EXPECT_TRUE(ds_.isModified());
    EXPECT_EQ(ds_.value(2, QStringLiteral("FEE")), Variant(30.5));
    EXPECT_EQ(testsupport::errorOf([&] { ds_.setValue(0, QStringLiteral("TWICE"), Variant(1)); }),
              err::FieldNotUpdatable);

    // nothing is written, and nothing is locked, while the operator types
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME FROM M WHERE AGM = 1")), Variant("Άννα"));
    // This write from outside succeeds while edits are pending, and its fee of 11 is looked for
    // again after the save.
    EXPECT_NO_THROW(exec(p_, QStringLiteral("UPDATE M SET FEE = 11 WHERE AGM = 1")));

    ds_.save();
    EXPECT_FALSE(ds_.isModified());
    EXPECT_EQ(ds_.rowCount(), 4);
    // The name comes from the buffer and the fee from the outside update. Save writes only the
    // changed fields, otherwise the old fee of 10 would have come back.
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME || '/' || FEE FROM M WHERE AGM = 1")), Variant("Άννα Μ./11.0"));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT FEE FROM M WHERE AGM = 3")), Variant(30.5));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT ID FROM M WHERE NAME = 'Δήμητρα'")), Variant(4));
    EXPECT_EQ(ds_.value(3, QStringLiteral("ID")), Variant(4));  // the new row now has its counter

    ds_.setValue(1, QStringLiteral("NAME"), Variant("λάθος"));
    ds_.revert();
    EXPECT_EQ(ds_.value(1, QStringLiteral("NAME")), Variant("Βασίλης"));
}

TEST_F(DataSources, AFailedSaveKeepsTheBufferAndLeavesTheTablesAsTheyWere)
{
    ds_.setValue(0, QStringLiteral("NAME"), Variant("Άννα Μ."));
    const int added = ds_.addRow();
    // AGM 2 belongs to a stored row, so the insert breaks the unique column.
    ds_.setValue(added, QStringLiteral("AGM"), Variant(2));  // taken
    EXPECT_EQ(testsupport::errorOf([&] { ds_.save(); }), err::DuplicateKey);
    // The edit of the first row was valid by itself, but it is undone along with the failed
    // insert.
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME FROM M WHERE AGM = 1")), Variant("Άννα"));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM M")), Variant(3));
    EXPECT_TRUE(ds_.isModified());
    EXPECT_EQ(ds_.rowCount(), 4);
    EXPECT_EQ(ds_.value(0, QStringLiteral("NAME")), Variant("Άννα Μ."));

    // Correcting the one bad value is enough. The buffer is still whole, so the same save now goes
    // through.
    ds_.setValue(added, QStringLiteral("AGM"), Variant(9));
    ds_.save();
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM M")), Variant(4));
}

TEST_F(DataSources, TheTableModelShowsAndEditsThroughTheBuffer)
{
    DataTableModel model(&ds_);
    // The checker listens to the model's signals and reports a model that breaks Qt's rules while
    // the test changes rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Ονοματεπώνυμο"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ονοματεπώνυμο"));

    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);  // the counter
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable);  // computed

    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("10"));
    EXPECT_TRUE(model.setData(model.index(0, 3), QStringLiteral("12,5")));
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("12,5"));
    EXPECT_TRUE(model.setData(model.index(1, 3), QString()));  // a cleared number is "no value"
    // An emptied number is stored as null and not as 0.
    EXPECT_TRUE(ds_.value(1, 3).isNull());
    // Text that is no number is refused, and the reason is left in lastError.
    EXPECT_FALSE(model.setData(model.index(1, 3), QStringLiteral("δέκα")));
    EXPECT_FALSE(model.lastError().isEmpty());

    ds_.addRow();
    EXPECT_EQ(model.rowCount(), 4);
    // Row 3 was only added to the buffer, so removing it touches no table. The row after it in
    // this test is a stored one.
    ds_.removeRow(3);
    ds_.removeRow(2);  // a stored row goes at once
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT count(*) FROM M")), Variant(2));
    // The edits of the two remaining rows were pending while the others were removed, and must
    // still be written now.
    ds_.save();
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT FEE FROM M WHERE AGM = 1")), Variant(12.5));
    EXPECT_TRUE(scalar(p_, QStringLiteral("SELECT FEE FROM M WHERE AGM = 2")).isNull());
    ds_.refresh();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(DataSources, AListOf100000RowsOpensWithItsFirstRowsAndReadsTheRestAsTheViewNeedsThem)
{
    // Adds AGM 4 to 100003, which with the three existing rows makes 100003 in an unbroken
    // sequence. The row number therefore tells which AGM to expect.
    exec(p_, QStringLiteral("INSERT INTO M (NAME, AGM) WITH RECURSIVE c(x) AS (SELECT 4 UNION ALL SELECT x + 1 FROM c "
                            "WHERE x < 100003) SELECT 'Μαθητής ' || x, x FROM c"));
    ds_.refresh();
    DataTableModel model(&ds_);
    const int batch = DataSource::kFetchRows + 1;  // one row more tells that there are more
    EXPECT_EQ(model.rowCount(), batch);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 2 * batch);
    EXPECT_EQ(inserted.count(), 1);
    // Row r holds AGM r + 1, so the last row of the second batch holds twice the batch size.
    EXPECT_EQ(model.data(model.index(2 * batch - 1, 2)).toString(), QString::number(2 * batch));
    // the model checker asks for more rows from inside the signals of each read
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // a stored row deleted in between: the rows read later follow on without a gap
    ds_.removeRow(1);
    model.fetchMore(QModelIndex());
    // AGM 2 is gone, so row 1 holds 3 and each later row r holds r + 2. Continuing by a plain row
    // count would skip one here.
    for (int r = 1; r < model.rowCount(); ++r)
        ASSERT_EQ(ds_.value(r, QStringLiteral("AGM")).toInt(), r + 2) << r;

    // the view asks for more as it reaches the end of the rows read
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Counted after the window is shown, because showing the view may itself read rows.
    const int before = model.rowCount();
    view.scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(model.rowCount(), before);
    // Scrolling to the end of the rows read brings some more, not the whole list.
    EXPECT_LT(model.rowCount(), 10000);

    // moving to the last row, or a new row, reads them all
    ds_.moveLast();
    // 100003 rows less the one removed.
    EXPECT_EQ(model.rowCount(), 100002);
    EXPECT_EQ(ds_.value(ds_.currentRow(), QStringLiteral("AGM")), Variant(100003));
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(ds_.recordset().recordCount(), 100002);
}

TEST_F(DataSources, MovingToTheLastOfManyRowsOfOneTableReadsTheOthersOnlyWhenAskedFor)
{
    exec(p_, QStringLiteral("INSERT INTO M (NAME, AGM, FEE) WITH RECURSIVE c(x) AS (SELECT 4 UNION ALL SELECT x + 1 "
                            "FROM c WHERE x < 20003) SELECT 'Μαθητής ' || x, x, x / 4.0 FROM c"));
    // The first query includes the key ID and the second leaves it out. Rows must be found again,
    // edited and saved in both cases.
    for (const QString &source : {QStringLiteral("SELECT * FROM M WHERE AGM > ?1 ORDER BY AGM DESC"),
                                  QStringLiteral("SELECT NAME, AGM, FEE FROM M WHERE AGM > ?1 ORDER BY AGM DESC")}) {
        SCOPED_TRACE(source.toStdString());
        ds_.setRecordSource(source);
        // The parameter leaves out AGM 1, so 20002 rows remain. In descending order AGM n stands
        // at row 20003 - n, and the last row is AGM 2.
        ds_.setParameters({Variant(1)});
        ds_.refresh();
        DataTableModel model(&ds_);
        // The move comes before the outside update, so a source that had read every row on the way
        // would show the old name below.
        ds_.moveLast();
        // changed by another program after the move: rows not read yet show what is stored now
        exec(p_, QStringLiteral("UPDATE M SET NAME = 'Άλλος' WHERE AGM = 5000"));
        EXPECT_EQ(model.rowCount(), 20002);
        EXPECT_FALSE(model.canFetchMore(QModelIndex()));
        EXPECT_EQ(ds_.value(ds_.currentRow(), QStringLiteral("NAME")), Variant("Βασίλης"));
        EXPECT_EQ(ds_.recordset().value(QStringLiteral("AGM")), Variant(2));
        EXPECT_EQ(ds_.value(20003 - 5000, QStringLiteral("NAME")), Variant("Άλλος"));
        // The fee was filled as AGM / 4, so 5001 gives 1250.25.
        EXPECT_EQ(ds_.value(20003 - 5001, QStringLiteral("FEE")), Variant(1250.25));

        // such a row is edited and saved like any other, and a deleted one shows empty in the grid
        ds_.setValue(20003 - 7000, QStringLiteral("FEE"), Variant(7));
        ds_.save();
        EXPECT_EQ(scalar(p_, QStringLiteral("SELECT FEE FROM M WHERE AGM = 7000")), Variant(7.0));
        exec(p_, QStringLiteral("DELETE FROM M WHERE AGM = 9000"));
        // The deleted row keeps its place and shows nothing. Its neighbour 9001 stays at its own
        // row, so positions do not shift under the view.
        EXPECT_FALSE(model.data(model.index(20003 - 9000, 0)).isValid());
        EXPECT_EQ(model.data(model.index(20003 - 9001, ds_.fieldIndex(QStringLiteral("AGM")))).toInt(), 9001);
        // Makes the data fit for the second query: AGM 7000 gets a fee other than 7, so its save
        // has something to change, and AGM 9000 returns so the count is 20002 again.
        exec(p_, QStringLiteral("UPDATE M SET NAME = 'Μαθητής 5000', FEE = 1250 WHERE AGM IN (5000, 7000)"));
        exec(p_, QStringLiteral("INSERT INTO M (NAME, AGM, FEE) VALUES ('Μαθητής 9000', 9000, 2250)"));
    }
}

}  // namespace

namespace {

TEST_F(DataSources, AFailedDeleteKeepsEveryOtherPendingEdit)
{
    DataTableModel model(&ds_);
    // Fatal mode stops the test at the first broken model rule, also when a removal ends in an
    // error.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds_.setValue(0, QStringLiteral("NAME"), Variant("Άννα Κ."));
    ds_.setValue(2, QStringLiteral("FEE"), Variant(35));
    const int added = ds_.addRow();
    ds_.setValue(added, QStringLiteral("NAME"), Variant("Δήμητρα"));
    ds_.setValue(added, QStringLiteral("AGM"), Variant(4));

    // Another user holds the write lock: the delete is refused and nothing changes here.
    {
        // The two promises fix the order: the other thread signals once it holds the lock, then
        // waits until the delete here has been refused.
        std::promise<void> locked;
        std::promise<void> done;
        std::thread other([&] {
            // The thread opens its own connection, as another program would. Its update sets the
            // fee to itself, so it takes the lock without changing any value.
            auto db = Database::open(p_);
            Transaction hold(db);
            db.execute(QStringLiteral("UPDATE M SET FEE = FEE WHERE AGM = 3"));
            locked.set_value();
            done.get_future().wait();
        });
        locked.get_future().wait();
        // A short wait is needed because the other thread gives up the lock only after this delete
        // has returned.
        ds_.database().setBusyTimeout(50);
        EXPECT_EQ(testsupport::errorOf([&] { ds_.removeRow(1); }), err::Locked);
        done.set_value();
        // Joining makes sure that the lock is gone before the next write to the file.
        other.join();
    }
    // Three stored rows and the added one: the refused delete took none away.
    EXPECT_EQ(ds_.rowCount(), 4);
    EXPECT_EQ(ds_.value(1, QStringLiteral("NAME")), Variant("Βασίλης"));

    // Another program deleted the row already: only that row is reported, and it goes.
    exec(p_, QStringLiteral("DELETE FROM M WHERE AGM = 2"));
    // The error still reports that the row was already gone, but unlike the refusal above it also
    // takes the row out of the buffer.
    EXPECT_EQ(testsupport::errorOf([&] { ds_.removeRow(1); }), err::RecordDeleted);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(ds_.isModified());
    EXPECT_EQ(ds_.value(0, QStringLiteral("NAME")), Variant("Άννα Κ."));
    // The rows below have moved up by one with their edits: the fee set on row 2 is now on row 1.
    EXPECT_EQ(ds_.value(1, QStringLiteral("FEE")), Variant(35.0));
    EXPECT_EQ(ds_.value(2, QStringLiteral("NAME")), Variant("Δήμητρα"));

    ds_.save();
    // Both edits and the new row are written, so neither failed delete cost any pending work.
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME FROM M WHERE AGM = 1")), Variant("Άννα Κ."));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT FEE FROM M WHERE AGM = 3")), Variant(35.0));
    EXPECT_EQ(scalar(p_, QStringLiteral("SELECT NAME FROM M WHERE AGM = 4")), Variant("Δήμητρα"));
}

}  // namespace
