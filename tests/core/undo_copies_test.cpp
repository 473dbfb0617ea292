/*
 * Tests UndoCopyMake, which adds a row to UndoFiles in the common database, names the copy in the
 * UNDO folder after the row's ID and returns its path, or an empty string after telling the
 * operator of a failure. The tests take it through a database, plain files, a missing folder or
 * source, and a branch database that a child process keeps writing to. Parent and child keep in
 * step through printed lines and a .stop file.
 */
#include "core/undo_copies.h"

#include "core/working_state.h"
#include "core_state_fixture.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;

namespace {

class UndoCopies : public testsupport::CoreStateTest {
protected:
    // setPreparedFolders must come before mkpath, which needs UndoFolderPath; the user name ends
    // up in the User column of the rows.
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().setPreparedFolders();
        QDir().mkpath(State().UndoFolderPath);
        State().CurrentUserName = QStringLiteral("Διευθύντρια");
    }
    Variant undoField(qint64 id, const QString &field)
    {
        return scalar(common_, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM UndoFiles WHERE ID = ") +
                                   QString::number(id));
    }
    // Lines of filler so that a copy of the branch database takes a moment.
    void fill(int rows)
    {
        // One transaction for all rows: committed one by one, 20000 inserts would take far longer.
        Database db = Database::open(branch_);
        platform::db::Transaction t(db);
        for (int i = 0; i < rows; ++i)
            db.execute(QStringLiteral("INSERT INTO SINFO (Date, text) VALUES ('2024-01-01', ?)"),
                       {Variant(QString(200, QChar(0x3b1 + i % 20)))});
        t.commit();
    }
};

TEST_F(UndoCopies, ABranchDatabaseIsCopiedUnderItsRowsCounter)
{
    // With 16 as the highest ID the next row gets 17, and the copy is called 17.MDB.
    exec(common_, QStringLiteral("INSERT INTO UndoFiles (ID, Procedure) VALUES (16, 'παλιό')"));
    exec(branch_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Δεύτερη')"));
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 9, 2), QTime(8, 15, 0)));

    const QString copy = UndoCopyMake(branch_, QStringLiteral("frmO_AutoAPY-Start_Click"));

    EXPECT_EQ(copy, State().UndoFolderPath + QStringLiteral("/17.MDB"));
    const struct {
        const char *field;
        Variant value;
    } fields[] = {
        {"Procedure", "frmO_AutoAPY-Start_Click"},
        {"OriginalFullFileName", Variant(branch_)},
        {"GivenFileName", "17.MDB"},
        {"TimeStamp", QDateTime(QDate(2024, 9, 2), QTime(8, 15, 0))},
        {"User", "Διευθύντρια"},
    };
    for (const auto &f : fields)
        EXPECT_EQ(undoField(17, QString::fromLatin1(f.field)), f.value) << f.field;
    // the copy opens with the installation key and holds the branch as it was
    Database db = Database::open(copy);
    EXPECT_TRUE(db.isEncrypted());
    EXPECT_EQ(scalar(copy, QStringLiteral("SELECT NAME FROM SCHOOLS WHERE SCHOOL_ID = 2")), Variant("Δεύτερη"));
    EXPECT_TRUE(Database::isSound(copy));
    // filter() matches anywhere in the name and hidden files are listed too, so a companion such
    // as 17.MDB-journal left beside the copy would fail this.
    EXPECT_EQ(QDir(State().UndoFolderPath).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".MDB")),
              QStringList{QStringLiteral("17.MDB")});
}

TEST_F(UndoCopies, OtherFilesAreCopiedAsTheyAreEvenTwiceInOneSecond)
{
    // The clock stands still, so the copies share one time stamp; it is the row's ID that keeps
    // the second from overwriting the first.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 9, 2), QTime(8, 15, 0)));
    QDir().mkpath(State().InvTemplatesFolderPath);
    const QString templ = State().InvTemplatesFolderPath + QStringLiteral("/APY_1.txt");
    const QString bare = State().InvTemplatesFolderPath + QStringLiteral("/ΠΡΟΤΥΠΟ");
    for (const QString &p : {templ, bare}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes above 127 and a CR LF, which a copy made through a text conversion could change.
        f.write("\xc1\xd0\xcf\xc4\xc5\xc9\xce\xc7 @AR\r\n");
    }
    const QString first = UndoCopyMake(templ, QStringLiteral("frmT_APOD -> cmdSave_Click"));
    const QString second = UndoCopyMake(templ, QStringLiteral("frmT_APOD -> cmdSave_Click"));
    const QString third = UndoCopyMake(bare, QStringLiteral("frmT_APOD -> cmdSave_Click"));

    EXPECT_EQ(first, State().UndoFolderPath + QStringLiteral("/1.txt"));
    EXPECT_EQ(second, State().UndoFolderPath + QStringLiteral("/2.txt"));
    EXPECT_EQ(third, State().UndoFolderPath + QStringLiteral("/3."));  // no extension: a bare dot
    for (const QString &c : {first, second, third}) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.toStdString();
        EXPECT_EQ(f.readAll(), QByteArray("\xc1\xd0\xcf\xc4\xc5\xc9\xce\xc7 @AR\r\n"));
    }
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT group_concat(GivenFileName, ',') FROM UndoFiles")),
              Variant("1.txt,2.txt,3."));
}

TEST_F(UndoCopies, AMissingCopyIsReportedToTheOperatorAndTheCaller)
{
    testsupport::ScriptedPrompts prompts;
    QDir(State().UndoFolderPath).removeRecursively();
    // no UNDO folder; a source that is not there
    const QString sources[] = {branch_, path(QStringLiteral("data/ΚΑΝΕΝΑ.txt")),
                               path(QStringLiteral("data/ΚΑΝΕΝΑ.MDB"))};
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        // In the first round the source is there but the folder is not. The folder is then made
        // again, so the other two fail for the missing source alone, once as a plain file and once
        // as a database.
        if (source != branch_)
            QDir().mkpath(State().UndoFolderPath);
        prompts.clear();
        prompts.answer(Answer::Ok);
        EXPECT_EQ(UndoCopyMake(source, QStringLiteral("InvoicesUpdateToVersion22")), QString());
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Αποτυχία δημιουργίας αρχείου επαναφοράς")});
    }
    // the rows stay
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT count(*) FROM UndoFiles")), Variant(3));
}

// Run only in the child process of the next test: writes into the branch database until told to
// stop, as a program saving one payment after another; every transaction adds one SINFO row and
// raises the counter by one, so a whole moment of the file always has as many rows as the counter
// says.
TEST(UndoCopiesChild, DISABLED_WriteUntilStopped)
{
    const QString branch = qEnvironmentVariable("VARTO_CHILD_BRANCH");
    Database db = Database::open(branch);
    // Waits up to 20 seconds for a lock, so that a copy in progress delays the writer and does not
    // make it fail.
    db.setBusyTimeout(20000);
    std::cout << "writing" << std::endl;
    qint64 n = 0;
    while (!QFile::exists(branch + QStringLiteral(".stop"))) {
        platform::db::Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO SINFO (Date, text) VALUES ('2024-09-02', 'γραφή')"));
        db.execute(QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = AR_APOD + 1"));
        t.commit();
        ++n;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::cout << "wrote " << n << std::endl;
}

TEST_F(UndoCopies, ACopyTakenWhileAnotherProgramWritesIsWholeAndConsistent)
{
    fill(20000);
    // Counted before the child starts, or some of its rows would be taken for filler.
    const qint64 filler = scalar(branch_, QStringLiteral("SELECT count(*) FROM SINFO")).toInt();
    testsupport::ChildTest child(QStringLiteral("UndoCopiesChild.DISABLED_WriteUntilStopped"),
                                 {{QStringLiteral("VARTO_CHILD_BRANCH"), branch_}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("writing"))) << child.output().toStdString();
    QStringList copies;
    for (int i = 0; i < 5; ++i) {
        copies.append(UndoCopyMake(branch_, QStringLiteral("Εισαγωγή εισπράξεων - frmO_PaymentsInsert")));
        platform::os::waitMs(30);
    }
    // The temporary QFile creates an empty file and closes it at the end of the statement; that
    // the file exists is enough to end the child's loop.
    QFile(branch_ + QStringLiteral(".stop")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(child.waitForLine(QStringLiteral("wrote "))) << child.output().toStdString();
    ASSERT_TRUE(child.finish()) << child.output().toStdString();

    qint64 last = -1;
    for (const QString &copy : copies) {
        SCOPED_TRACE(copy.toStdString());
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_TRUE(Database::isSound(copy));
        const qint64 written = scalar(copy, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS")).toInt();
        // With a counter that starts at 0, a copy with 12 in AR_APOD must hold filler + 12 rows. A
        // copy mixed from two moments could break this sum even where isSound finds nothing wrong.
        EXPECT_EQ(scalar(copy, QStringLiteral("SELECT count(*) FROM SINFO")).toInt(), filler + written);
        EXPECT_GE(written, last);
        last = written;
    }
    // If the child had written nothing, the checks above could all pass without a copy ever having
    // met a writer.
    EXPECT_GT(last, 0) << "the other program wrote nothing while the copies were made";
}

}  // namespace
