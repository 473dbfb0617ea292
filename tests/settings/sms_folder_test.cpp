// The SMS folder: the list file handed to the SMS sender, where the sender's folder and program are
// found, the phone written back to the card of the branch the row came from, the groups added, the
// clearing, and the window driven offscreen.
#include "core/core_state_fixture.h"
#include "core/sms_email.h"
#include "core/text_log.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "settings/frmT_SMSFolder.h"
#include "settings/settings.h"
#include "settings/sms_folder.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Every test starts as operator 1 with an empty root folder of its own. The rows written by
// queue() carry UserID 1, so they belong to the operator whose folder is under test.
class SmsFolderTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        s.CurrentUserOperationsExcluded.clear();
        QDir().mkpath(s.ScrapFolderPath);
        UserActionsDBEnsure();
        root_ = path(QStringLiteral("root"));
        QDir().mkpath(root_);
        // The call swaps in the new root and hands back the one it replaces. The setting outlives
        // the test object, so TearDown has to put the old value back.
        savedRoot_ = SetSmsFixedRoot(root_);
        // An environment variable belongs to the whole process, so it is removed again in
        // TearDown; otherwise later tests would look in this test's folder.
        qputenv("VARTO_COMMON_APPDATA", path(QStringLiteral("appdata")).toUtf8());
    }
    void TearDown() override
    {
        SetSmsFixedRoot(savedRoot_);
        qunsetenv("VARTO_COMMON_APPDATA");
        CoreStateTest::TearDown();
    }
    // The sender's fixed folders under the test's root, the names in another letter case.
    QString senderInstalled(bool withProgram = true)
    {
        const QString lists = root_ + QStringLiteral("/kelsoria/PARLINO/db/ToSendLists");
        QDir().mkpath(lists);
        if (withProgram) {
            // An empty file is enough to be found as the program, because the tests that expect a
            // start replace the real launch with a RecordingLauncher. The file is closed when p
            // goes out of scope.
            QFile p(root_ + QStringLiteral("/kelsoria/PARLINO/dParlino"));
            p.open(QIODevice::WriteOnly);
        }
        return lists;
    }
    // Writes the SMS row directly instead of going through the code that adds recipients, so a
    // test can queue blank phones or a Query that the system itself would not write.
    void queue(const QString &phone, const QString &name, qint32 branch = 1, const QString &query = QString())
    {
        exec(common_, QStringLiteral("INSERT INTO SMS (UserID, BranchID, PhoneNumber, Name, Role, Query) VALUES (1, ?, ?, ?, 'Σπουδαστής', ?)"),
             {branch, phone, name, query});
    }
    // The row goes to branch_ unless db names another database. The first name is fixed, and id
    // fills both ID and AGM.
    void student(qint64 id, const QString &surname, const QString &phone, bool deleted = false, const QString &db = {})
    {
        exec(db.isEmpty() ? branch_ : db,
             QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA, ADV_SMSPHONE, DELETED) VALUES (?, ?, ?, 'Άννα', ?, ?)"),
             {id, Variant(double(id)), surname, phone, deleted});
    }
    // The table name is joined into the text because SQL cannot bind an identifier; pass only
    // literal names.
    int rows(const QString &table) const { return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        // The marker keeps a file that cannot be opened apart from one that exists but is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString root_, savedRoot_;
};

TEST_F(SmsFolderTest, ListFileHoldsTheMessageOnOneLineAndTheRecipientsWithAPhone)
{
    const QByteArray bytes = SmsListFileBytes(QStringLiteral("a\r\nb"), {{QStringLiteral("6971234567"), QStringLiteral("Άλφα Βήτα")},
                                                                          {QStringLiteral("   "), QStringLiteral("Κενός")},
                                                                          {QStringLiteral("+306972"), QStringLiteral("Γάμμα")}});
    // Greek is written in Windows code page 1253, so Ά is the single byte A2. The CR LF pair
    // inside the message becomes one A7 byte, the recipient whose phone is only spaces is dropped,
    // and the last line also ends in CR LF. The literal is split after \xA7 because the b that
    // follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(bytes, QByteArray("a\xA7" "b\r\n6971234567, \xA2\xEB\xF6\xE1 \xC2\xDE\xF4\xE1\r\n+306972, \xC3\xDC\xEC\xEC\xE1\r\n"));
}

TEST_F(SmsFolderTest, TwoSendsHandTwoNumberedListsToTheSenderAndStoreBothMessages)
{
    const QString lists = senderInstalled();
    // A setting that names another existing folder is not read while the fixed folder exists.
    const QString other = path(QStringLiteral("other"));
    QDir().mkpath(other);
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SMSListSendPath'"), {other});
    queue(QStringLiteral("6971111111"), QStringLiteral("Βήτα"));
    queue(QStringLiteral("  "), QStringLiteral("Άλφα"));
    // Pins the time, so both stored messages can be compared with an exact TIMESTAMP.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(11, 30)));
    testsupport::RecordingLauncher launcher;
    const QString program = root_ + QStringLiteral("/kelsoria/PARLINO/dParlino");

    const SmsSendResult first = SmsSend(QStringLiteral("Καλή χρονιά\r\nαπό το σχολείο"));
    // The folder is not changed between the two sends. The first list is still there, so this one
    // must get number 000002 and leave 000001 alone.
    const SmsSendResult second = SmsSend(QStringLiteral("Δεύτερο"));

    EXPECT_EQ(first.outcome, SmsSendOutcome::Started);
    EXPECT_EQ(second.outcome, SmsSendOutcome::Started);
    // The path is compared with the spelling used on disk, so the folder search has to return the
    // names as found, not as the code spells them.
    EXPECT_EQ(first.listFile, lists + QStringLiteral("/VartoSMS000001.TXT"));
    EXPECT_EQ(bytesOf(first.listFile), bytesOf(State().ScrapFolderPath + QStringLiteral("/VartoSMS000001.TXT")));
    // The phone 6971111111 appears again in the second list, which shows that sending does not
    // empty the folder. The row with the blank phone is in neither line.
    EXPECT_EQ(bytesOf(lists + QStringLiteral("/VartoSMS000002.TXT")), QByteArray("\xC4\xE5\xFD\xF4\xE5\xF1\xEF\r\n6971111111, \xC2\xDE\xF4\xE1\r\n"));
    EXPECT_TRUE(QDir(other).isEmpty());
    ASSERT_EQ(launcher.count(), 2);
    // The program receives the full path of the list as its one argument, and each start has to
    // carry the list of its own send.
    EXPECT_TRUE(launcher.launched(program, {first.listFile}));
    EXPECT_TRUE(launcher.launched(program, {second.listFile}));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT group_concat(UserID || '|' || MessageType || '|' || TIMESTAMP, ';') FROM Messages")).toString(),
              QStringLiteral("1|1|2026-12-18 11:30:00;1|1|2026-12-18 11:30:00"));
    EXPECT_TRUE(bytesOf(TextLogPath()).contains(first.listFile.toUtf8()));
}

TEST_F(SmsFolderTest, WithoutAListFolderTheMessageIsStoredAndNothingStarts)
{
    queue(QStringLiteral("6971111111"), QStringLiteral("Βήτα"));
    testsupport::RecordingLauncher launcher;
    // senderInstalled() is not called here, so the fixed folder does not exist under the root.
    EXPECT_EQ(SmsSend(QStringLiteral("Γεια")).outcome, SmsSendOutcome::NoListFolder);
    EXPECT_EQ(rows(QStringLiteral("Messages")), 1);
    EXPECT_EQ(launcher.count(), 0);
    // A send that finds no folder must not leave a list behind in the scrap folder either.
    EXPECT_TRUE(QDir(State().ScrapFolderPath).entryList(QDir::Files).isEmpty());

    // The folder of the setting, but no program anywhere: the list is there, nothing starts.
    const QString other = path(QStringLiteral("lists"));
    QDir().mkpath(other);
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'SMSListSendPath'"), {other});
    // A program named without a path is never looked up along the search path.
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'sh' WHERE LINE_NAME = 'ParlinoProgram'"));
    const SmsSendResult r = SmsSend(QStringLiteral("Γεια"));
    EXPECT_EQ(r.outcome, SmsSendOutcome::NoProgram);
    // The number is 000001 although this is the second call: the send that stopped for lack of a
    // folder used up no number.
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/VartoSMS000001.TXT")));
    EXPECT_EQ(launcher.count(), 0);
}

TEST_F(SmsFolderTest, OnlyTheThreeQueriesTheSystemWritesNameACard)
{
    struct Case {
        const char *query;
        const char *table;
        qint64 key;
    };
    // An empty table with key 0 means that no card is named. Letter case and spaces around the
    // equals sign do not matter, and the table comes back in capitals. Column and table must
    // belong together: advsmsphone goes with K_MASTER, so ADV_SMSPHONE with K_MASTER is refused.
    // Anything after the number also refuses the whole text, so a stored Query can never widen the
    // update beyond one card.
    const Case cases[] = {
        {"SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=15", "M_MASTER", 15},
        {"select advsmsphone from k_master where teach_code = 7", "K_MASTER", 7},
        {"SELECT PH_MOB FROM COOPERATORS WHERE ID=3", "COOPERATORS", 3},
        {"SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=15 OR 1=1", "", 0},
        {"SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=15; DELETE FROM M_MASTER", "", 0},
        {"SELECT PHONE FROM M_MASTER WHERE ID=15", "", 0},
        {"SELECT ADV_SMSPHONE FROM K_MASTER WHERE ID=15", "", 0},
        {"UPDATE M_MASTER SET ADV_SMSPHONE='1'", "", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const auto source = SmsPhoneSourceOf(QString::fromLatin1(c.query));
        EXPECT_EQ(source ? source->table : QString(), QString::fromLatin1(c.table)) << c.query;
        EXPECT_EQ(source ? source->key : 0, c.key) << c.query;
    }
}

TEST_F(SmsFolderTest, APhoneEditedInTheGridGoesToTheCardOfItsOwnBranch)
{
    const QString second = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
    // This row links branch 2 to its database file; the edit below needs it to get from the
    // BranchID of the SMS row to the right card.
    exec(common_, QStringLiteral("INSERT INTO BRANCHES (BRANCH_ID, BRANCHNAME, MDBNAME, ACTIVE) VALUES (2, 'Δεύτερο', 'P002.MDB', 1)"));
    student(5, QStringLiteral("Πρώτου"), QStringLiteral("6970000001"));
    // Both branches hold a student with ID 5, so a write that reached the wrong database would
    // change a phone that is checked below.
    student(5, QStringLiteral("Δευτέρου"), QStringLiteral("6970000002"), false, second);
    queue(QStringLiteral("6970000002"), QStringLiteral("Δευτέρου Άννα"), 2, QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=5"));
    queue(QStringLiteral("6970000009"), QStringLiteral("Χειρόγραφος"), 1, QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=5 OR 1=1"));
    testsupport::ScriptedPrompts prompts;

    frmT_SMSFolder f;
    f.show();
    QAbstractItemModel *m = f.DBGrid->model();
    ASSERT_EQ(m->rowCount(), 2);
    const int phone = 3, query = 6;
    // Query decides which card a phone edit is written to, so the grid must not let it be changed.
    EXPECT_FALSE(m->flags(m->index(0, query)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    // The spaces around the number are deliberate: the card gets the trimmed phone, while the SMS
    // row keeps the text as typed.
    ASSERT_TRUE(m->setData(m->index(0, phone), QStringLiteral(" 6979999999 ")));
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID = 5")).toString(), QStringLiteral("6979999999"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID = 5")).toString(), QStringLiteral("6970000001"));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT PhoneNumber FROM SMS WHERE BranchID = 2")).toString(), QStringLiteral(" 6979999999 "));

    // A Query typed by hand changes only the SMS row.
    ASSERT_TRUE(m->setData(m->index(1, phone), QStringLiteral("6975555555")));
    // Reads the phones of all students in the branch, since a Query ending in OR 1=1 would touch
    // every row if it were ever run as it stands.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(ADV_SMSPHONE) FROM M_MASTER")).toString(), QStringLiteral("6970000001"));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT PhoneNumber FROM SMS WHERE BranchID = 1")).toString(), QStringLiteral("6975555555"));
    EXPECT_EQ(prompts.count(), 0);
    f.lblMenu[7]->click();
}

TEST_F(SmsFolderTest, AnEditWhileTheFolderIsHeldElsewhereIsRefusedAndTheCellGoesBack)
{
    queue(QStringLiteral("6970000002"), QStringLiteral("Βήτα"));
    DbAccessTimings quick;
    // Removes the pauses between attempts and shortens the database's own wait to 50 ms, so the
    // refusal comes at once. The timings are shared, so they are restored at the end.
    quick.wait = [](int) {};
    quick.busyTimeoutMs = 50;
    const DbAccessTimings saved = SetDbAccessTimings(quick);
    testsupport::ScriptedPrompts prompts;
    {
        frmT_SMSFolder f;
        f.show();
        QAbstractItemModel *m = f.DBGrid->model();
        // The lock has to come from a connection other than the window's, or the window's write
        // would not be blocked.
        platform::db::Database other = platform::db::Database::openOwn(common_);
        {
            // The lock lasts until the end of this block, so it is gone before the connection and
            // the window are closed.
            platform::db::Transaction hold(other);
            // The answer is queued beforehand because the message opens inside setData, which does
            // not return until it is answered.
            prompts.answer(Answer::Ok);
            EXPECT_FALSE(m->setData(m->index(0, 3), QStringLiteral("6979999999")));
            EXPECT_EQ(prompts.count(), 1);
            EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("6970000002"));
        }
        other.close();
        f.lblMenu[7]->click();
    }
    SetDbAccessTimings(saved);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT PhoneNumber FROM SMS")).toString(), QStringLiteral("6970000002"));
}

TEST_F(SmsFolderTest, AddingAllStudentsLeavesOutDeletedOnesAndAStopKeepsWhatWasQueued)
{
    for (int i = 1; i <= 12; ++i)
        student(i, QStringLiteral("Μαθητής%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("69700000%1").arg(i, 2, 10, QLatin1Char('0')), i == 3);
    int calls = 0;
    // The callback asks to stop on its tenth call and ten rows remain, so it is asked after a row
    // is stored, and the deleted student 3 does not use up a call.
    EXPECT_EQ(RecipientsAddAll(3, [&] { return ++calls == 10; }), QStringLiteral("Όλοι οι Μαθητές"));
    EXPECT_EQ(rows(QStringLiteral("SMS")), 10);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SMS WHERE PhoneNumber = '6970000003'")).toInt(), 0);
    // The Query has the exact form that SmsPhoneSourceOf accepts, so a later phone edit in the
    // grid can find its way back to this card.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Query FROM SMS WHERE PhoneNumber = '6970000001'")).toString(),
              QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=1"));
    // A second run queues only the phones not there yet.
    RecipientsAddAll(3);
    // Twelve students less the deleted one make 11: the second run adds the one phone left over by
    // the stop and repeats none of the first ten.
    EXPECT_EQ(rows(QStringLiteral("SMS")), 11);
}

TEST_F(SmsFolderTest, WindowShowsTheFolderClearsItAndSendsTheMessage)
{
    exec(common_, QStringLiteral("INSERT INTO Messages (UserID, message, MessageType, TIMESTAMP) VALUES (1, 'Παλιό', 1, '2026-01-01 10:00:00')"));
    exec(common_, QStringLiteral("INSERT INTO Messages (UserID, message, MessageType, TIMESTAMP) VALUES (1, 'Νεότερο', 1, '2026-02-01 10:00:00')"));
    queue(QStringLiteral("6971111111"), QStringLiteral("Βήτα"));
    queue(QStringLiteral(""), QStringLiteral("Άλφα"));
    queue(QStringLiteral("   "), QStringLiteral("Γάμμα"));
    // A row of operator 2 with an empty phone, which neither the count nor the two clearing
    // entries may touch.
    exec(common_, QStringLiteral("INSERT INTO SMS (UserID, BranchID, PhoneNumber, Name) VALUES (2, 1, '', 'Άλλου')"));
    senderInstalled();
    testsupport::ScriptedPrompts prompts;
    testsupport::RecordingLauncher launcher;

    frmT_SMSFolder f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Χαρτοφύλακας SMS"));
    EXPECT_EQ(f.txtSMS->toPlainText(), QStringLiteral("Νεότερο"));
    // The table holds four rows, but only the three of the current operator are counted.
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.lblMenu[6]->isVisibleTo(&f));
    testsupport::saveTestPicture(&f, QStringLiteral("frmT_SMSFolder"));

    f.txtSMS->clear();
    prompts.answer(Answer::Ok);
    // Entry 6 sends. An empty text is refused before anything is stored, so the two earlier
    // messages remain the only ones.
    f.lblMenu[6]->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Το μήνυμα δεν μπορεί να είναι κενό"));
    EXPECT_EQ(rows(QStringLiteral("Messages")), 2);

    prompts.answer(Answer::No);
    // Entry 5 clears the folder, but asks first; after No, all four rows are still there.
    f.lblMenu[5]->click();
    EXPECT_EQ(rows(QStringLiteral("SMS")), 4);
    prompts.answer(Answer::Yes);
    f.lblMenu[8]->click();  // the blank phone is not empty and stays
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("2"));
    // Of four rows only operator 1's empty phone goes. The filled phone, the phone of three spaces
    // and operator 2's empty one make up the 3.
    EXPECT_EQ(rows(QStringLiteral("SMS")), 3);

    f.txtSMS->setPlainText(QStringLiteral("Α\nΒ"));
    f.lblMenu[6]->click();
    EXPECT_EQ(launcher.count(), 1);
    // The window must be usable again and the progress bar hidden once the send has returned.
    EXPECT_TRUE(f.isEnabled());
    EXPECT_FALSE(f.PB->isVisible());
    // The editor's single LF is stored as CR LF, while the list file below carries the same break
    // as one A7 byte.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT message FROM Messages ORDER BY ID DESC LIMIT 1")).toString(), QStringLiteral("Α\r\nΒ"));
    EXPECT_TRUE(bytesOf(State().ScrapFolderPath + QStringLiteral("/VartoSMS000001.TXT")).startsWith("\xC1\xA7\xC2\r\n"));

    prompts.answer(Answer::Yes);
    f.lblMenu[5]->click();
    EXPECT_EQ(rows(QStringLiteral("SMS")), 1);  // the other operator's row stays
    // The send entry is shown only while the operator has rows to send to.
    EXPECT_FALSE(f.lblMenu[6]->isVisibleTo(&f));
    EXPECT_EQ(f.lblCount->text(), QStringLiteral("0"));
    f.lblMenu[7]->click();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
