// The students' web access code: drawn unique, handed to the portal's service first (an in-test
// web server), stored only when the service took it.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/frmS_NewLesson.h"
#include "lib/text_utils.h"
#include "students/StudNewForm.h"
#include "students/StudentsForm.h"
#include "students/student_entry.h"
#include "students/students.h"
#include "platform/os/network.h"
#include "students/web_code.h"
#include "support/page_server.h"
#include "support/scripted_prompts.h"
#include "students/students_state.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Fixture for the access code tests. It runs on the common database of the base fixture, names the
// branch file P001.MDB and excludes no operations for the user. The tests then point the portal
// address at a local server, fill Passwords by hand and compare three things: the prompt shown,
// the request the server got and the row stored.
class WebCodeTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().BranchDBFileName = QStringLiteral("P001.MDB");
        State().CurrentUserOperationsExcluded.clear();
        // The HTTP timeout is set through a free function and not kept in the fixture's state, so
        // a test that shortens it would pass its value on to later tests. It is read here and put
        // back in TearDown, which runs even after a failed ASSERT.
        savedTimeout_ = platform::os::httpTimeoutMs();
    }
    void TearDown() override
    {
        platform::os::setHttpTimeoutMs(savedTimeout_);
        CoreStateTest::TearDown();
    }
    // The setting is updated, not inserted, so its row must already exist. The code is added
    // straight after this address, hence the addresses used here end in "c=".
    void portalAt(const QString &url)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'VartoHybridCodeURL'"), {url});
    }
    // Puts in a row as if a code had been issued earlier; agm goes to SearchIDNumber, the column
    // by which the tests find a student's row.
    void addRow(const QString &code, double agm, int reissues, int entries, bool deleted)
    {
        exec(common_,
             QStringLiteral("INSERT INTO Passwords (Password, SearchDB, SearcTable, SearchFfield, SearchIDNumber, "
                            "Reissues, Entries, DELETED) VALUES (?, 'P001.MDB', 'M_MASTER', 'AGM', ?, ?, ?, ?)"),
             {code, agm, reissues, entries, deleted});
    }
    // Deleted rows count too, so a new row beside a deleted one shows up as one more.
    int rows() const { return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM Passwords")).toInt(); }
    // The code that the portal was given in the last request.
    static QString codeSent(const testsupport::PageServer &server)
    {
        // Needs at least one recorded request, because last() may not be called on an empty list.
        // What follows the first "=" is the code, and decoding turns "/code?c=ab%24-_12" back into
        // "ab$-_12".
        const QByteArray target = server.requests().last();
        return QUrl::fromPercentEncoding(target.mid(target.indexOf('=') + 1));
    }

    int savedTimeout_ = 0;
};

// Start of the success message; the address the code went to follows it.
const QString kSent = QStringLiteral("Ο κωδικός δημιουργήθηκε και απεστάλη στην διεύθυνση: ");

TEST_F(WebCodeTest, CodesAreSevenCharactersThenEightWhenTakenInAnyCaseEvenByADeletedRow)
{
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ_abcdefghijkmnopqrstyvwxyz-1234567890$");
    int asked = 0;
    const QString first = WebCodeDraw([&](const QString &) { return false; });
    EXPECT_EQ(first.size(), 7);
    // The callback answers "taken" for the first and second draw and "free" for the third, so
    // three questions are expected and the code that comes back has eight characters instead of
    // seven.
    const QString again = WebCodeDraw([&](const QString &) { return ++asked < 3; });
    EXPECT_EQ(again.size(), 8);
    EXPECT_EQ(asked, 3);
    for (const QChar c : first + again)
        EXPECT_TRUE(alphabet.contains(c)) << QString(c).toStdString();

    // The row is marked deleted and its code is in mixed case, yet "abcd$-1" must still count as
    // taken. "abcd$-2" differs in its last character and is free.
    addRow(QStringLiteral("AbCd$-1"), 9, 1, 1, true);
    EXPECT_TRUE(WebCodeTaken(QStringLiteral("abcd$-1")));
    EXPECT_FALSE(WebCodeTaken(QStringLiteral("abcd$-2")));
}

TEST_F(WebCodeTest, TheServiceTakesTheCodeUrlEncodedAndOnlyThenTheStudentsRowGetsIt)
{
    testsupport::PageServer server([](const QByteArray &) { return testsupport::Page{}; });
    portalAt(server.url(QStringLiteral("/code?c=")));
    // An empty result means the service took the code; "$" travels as %24, while "-" and "_" stay
    // as they are.
    EXPECT_EQ(WebCodePortalSend(QStringLiteral("ab$-_12")), QString());
    EXPECT_EQ(server.requests().last(), QByteArray("/code?c=ab%24-_12"));

    // a student with a row: the same row, Reissues one more, Entries back to 1
    addRow(QStringLiteral("OLDCODE"), 57, 3, 9, false);
    // A second student's row, there to show that issuing a code for 57 leaves the others alone.
    addRow(QStringLiteral("OTHER01"), 58, 1, 4, false);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    // The blanks around the address are deliberate: the message checked next must show it trimmed.
    EXPECT_EQ(WebCodeIssue(QStringLiteral(" maria@example.gr "), 57), WebCodeOutcome::Issued);
    EXPECT_EQ(prompts.lastText(), kSent + QStringLiteral("maria@example.gr"));
    // The code is random, so the test learns it from the request and then expects the same one in
    // the row.
    const QString code = codeSent(server);
    EXPECT_EQ(code.size(), 7);
    EXPECT_EQ(rows(), 2);
    // Reads one field by student number without looking at DELETED, so it suits only a student
    // with a single row. Once 58 has two rows, the queries below filter on DELETED themselves.
    const auto row = [this](double agm, const char *field) {
        return scalar(common_, QStringLiteral("SELECT %1 FROM Passwords WHERE SearchIDNumber = %2")
                                   .arg(QString::fromLatin1(field))
                                   .arg(agm));
    };
    EXPECT_EQ(row(57, "Password").toString(), code);
    EXPECT_EQ(row(57, "Reissues").toInt(), 4);
    EXPECT_EQ(row(57, "Entries").toInt(), 1);
    EXPECT_EQ(row(58, "Password").toString(), QStringLiteral("OTHER01"));

    // a student whose only row is deleted: a new row of its own
    exec(common_, QStringLiteral("UPDATE Passwords SET DELETED = 1 WHERE SearchIDNumber = 58"));
    prompts.answer(Answer::Ok);
    EXPECT_EQ(WebCodeIssue(QStringLiteral("nikos@example.gr"), 58), WebCodeOutcome::Issued);
    EXPECT_EQ(rows(), 3);
    // Joined into one string, the new row must read as the sent code followed by /1/1/P001.MDB:
    // both counters start at 1 and the file name is the one set in SetUp.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Password || '/' || Reissues || '/' || Entries || '/' || SearchDB "
                                             "FROM Passwords WHERE SearchIDNumber = 58 AND DELETED = 0"))
                  .toString(),
              codeSent(server) + QStringLiteral("/1/1/P001.MDB"));
    // The deleted row keeps its old code; it is neither revived nor overwritten.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Password FROM Passwords WHERE SearchIDNumber = 58 AND DELETED = 1"))
                  .toString(),
              QStringLiteral("OTHER01"));
}

// Four failures in a row, three from a server and one from a closed port, run against the same
// stored row, which must come out unchanged.
TEST_F(WebCodeTest, AServiceThatDidNotTakeTheCodeStoresNothingAndSaysWhy)
{
    struct Case {
        const char *name;
        QByteArray status;  // "" leaves the request unanswered
        QString cause;
    };
    const Case cases[] = {
        {"404", "404 Not Found", QStringLiteral("HTTP 404")},
        {"500", "500 Internal Server Error", QStringLiteral("HTTP 500")},
        {"time-out", "", QStringLiteral("δεν απάντησε εγκαίρως")},
    };
    // Half a second keeps the unanswered case short; TearDown restores the former value.
    platform::os::setHttpTimeoutMs(500);
    addRow(QStringLiteral("OLDCODE"), 57, 3, 9, false);
    for (const Case &c : cases) {
        // Returning no page leaves the request open, so the client runs into its timeout. The
        // request is still recorded, which is why codeSent works for that case as well.
        testsupport::PageServer server([&](const QByteArray &) -> std::optional<testsupport::Page> {
            if (c.status.isEmpty())
                return std::nullopt;
            testsupport::Page page;
            page.status = c.status;
            return page;
        });
        portalAt(server.url(QStringLiteral("/code?c=")));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_EQ(WebCodeIssue(QStringLiteral("maria@example.gr"), 57), WebCodeOutcome::NotSent) << c.name;
        EXPECT_TRUE(prompts.lastText().contains(c.cause)) << c.name << ": " << prompts.lastText().toStdString();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Ο κωδικός διαδικτυακής πρόσβασης δεν στάλθηκε")));
        EXPECT_FALSE(prompts.lastText().contains(codeSent(server))) << "the code is not shown";
    }

    // a closed port
    QTcpServer probe;
    // Listening for a moment gets a free port number from the system; after the close nothing
    // listens there, so the connection is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    portalAt(QStringLiteral("http://127.0.0.1:%1/code?c=").arg(port));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_EQ(WebCodeIssue(QStringLiteral("maria@example.gr"), 57), WebCodeOutcome::NotSent);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("δεν έγινε σύνδεση"))) << prompts.lastText().toStdString();

    // Still one row, with code, Reissues 3 and Entries 9 as they were put in: a failed send must
    // not touch even the counters.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Password || '/' || Reissues || '/' || Entries FROM Passwords"))
                  .toString(),
              QStringLiteral("OLDCODE/3/9"));
}

TEST_F(WebCodeTest, AnInvalidAddressIsShownBetweenAngleBracketsAndNothingIsSent)
{
    testsupport::PageServer server([](const QByteArray &) { return testsupport::Page{}; });
    portalAt(server.url(QStringLiteral("/code?c=")));
    // Three ways to be invalid: empty, without "@", and without a dot after the "@". The empty one
    // shows as "<>" in the message.
    for (const char *address : {"", "maria.example.gr", "maria@example"}) {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_EQ(WebCodeIssue(QString::fromLatin1(address), 57), WebCodeOutcome::InvalidEmail);
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Η μορφή της διεύθυνσης eMail : <") + QString::fromLatin1(address) +
                                          QStringLiteral("> δεν είναι έγκυρη. Δεν θα εκδοθεί νέος κωδικός"));
    }
    // The address is checked before the portal is called, so the server sees no request and no row
    // is made.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(rows(), 0);
}

// ---------------------------------------------------------------------------------------------
// The student dialog's button and the question after a new student is saved

class WebCodeWindowTest : public WebCodeTest {
protected:
    void SetUp() override
    {
        WebCodeTest::SetUp();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserID = 1;
        UserActionsDBEnsure();
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = 'True' WHERE LINE_NAME = 'VartoHybridCodeEnabled'"));
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        QApplication::processEvents();
    }
    // The dialog goes first, then the main window. The students' window is looked up again only
    // after that, since it may have gone with its parent, and deleting it through an older pointer
    // could free it twice. The base state is torn down last.
    void TearDown() override
    {
        if (StudNewForm *d = StudNewFormInstance())
            delete d;
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        WebCodeTest::TearDown();
    }
    StudNewForm *open(const QString &action, qint64 id = 0)
    {
        StudNewForm *d = StudNewFormShow(main_, action, id, id);
        QApplication::setActiveWindow(d);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return d;
    }
    QString codeOf(double agm) const
    {
        return scalar(common_, QStringLiteral("SELECT Password FROM Passwords WHERE SearchIDNumber = %1").arg(agm))
            .toString();
    }
    QMainWindow *main_ = nullptr;
};

TEST_F(WebCodeWindowTest, ANewStudentGetsItsCodeOnYesAndAnEditedOneFromTheButton)
{
    testsupport::PageServer server([](const QByteArray &) { return testsupport::Page{}; });
    portalAt(server.url(QStringLiteral("/code?c=")));
    // With the counter at 40 the new student gets number 41, which the queries below rely on.
    exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = 40"));
    testsupport::ScriptedPrompts prompts;
    StudNewForm *d = open(QStringLiteral("NEW"));
    EXPECT_FALSE(d->cmdPassword->isEnabled()) << "a new student has no number yet";
    d->Text1[kBoxSurname]->setText(QStringLiteral("Νέα"));
    d->Text1[kBoxFirstName]->setText(QStringLiteral("Άννα"));
    d->Text1[kBoxFatherName]->setText(QStringLiteral("Πέτρος"));
    d->Text1[kBoxBirthDate]->setText(QStringLiteral("04/05/2012"));
    d->Text1[kBoxEmail]->setText(QStringLiteral("anna@example.gr"));
    // Both answers are queued before the click, as the prompts come up while it is still running:
    // Yes to the question whether to create a code, Ok to the message that it was sent.
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    // The portal request runs its own event loop before the enrolment dialog opens, so the dialog is
    // looked for until it shows rather than at the first turn of the loop.
    auto *poll = new QTimer(d);
    // The enrolment dialog is modal and would hold up the click on Save, so the timer cancels it
    // from inside that dialog's event loop. It stops itself first, so that Cancel is pressed once.
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto *lesson = dynamic_cast<frmS_NewLesson *>(QApplication::activeModalWidget())) {
            poll->stop();
            lesson->Cancel->click();
        }
    });
    poll->start(20);
    d->Save->click();
    QApplication::processEvents();
    // ASSERT, because the lines below read the first and last prompt and mean nothing if the
    // question or the message did not come.
    ASSERT_EQ(prompts.count(), 2) << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.texts().first(), QStringLiteral("Να δημιουργηθεί και να σταλεί κωδικός διαδικτυακής πρόσβασης;"));
    EXPECT_EQ(prompts.lastText(), kSent + QStringLiteral("anna@example.gr"));
    EXPECT_EQ(codeOf(41), codeSent(server));

    // The dialog opens by the record's ID, which need not equal the student number, so it is
    // looked up from AGM 41.
    const qint64 id = scalar(branch_, QStringLiteral("SELECT ID FROM M_MASTER WHERE AGM = 41")).toInt();
    d = open(QStringLiteral("EDIT"), id);
    ASSERT_TRUE(d->cmdPassword->isEnabled());
    prompts.answer(Answer::Ok);
    d->cmdPassword->click();
    EXPECT_EQ(prompts.lastText(), kSent + QStringLiteral("anna@example.gr"));
    // The button draws a new code; the stored one must match the latest request, not the one sent
    // on saving.
    EXPECT_EQ(codeOf(41), codeSent(server));
    // The first issue made the row with Reissues 1 and the button raised it to 2. No filter is
    // needed, as the table holds this student's row alone.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT Reissues FROM Passwords")).toInt(), 2);
}

}  // namespace
