// The database viewer as the operator uses it: started on a new data folder with scripted
// prompts, driven offscreen through its controls.
#include "tools/dbtools/tabscope/Form1.h"
#include "tools/dbtools/tabscope/access.h"
#include "tools/dbtools/tabscope/saved_statements.h"
#include "tools/dbtools/tabscope/start.h"

#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/os/codepage.h"
#include "platform/os/installation.h"
#include "platform/os/network.h"
#include "platform/os/program_folder.h"
#include "platform/ui/script_file.h"
#include "platform/ui/twips.h"
#include "support/data_folder_fixture.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tabscope;
using platform::ui::Answer;
using testsupport::ScriptedPrompts;

namespace {

// Each test works on a data folder of its own, with P001.MDB as the database to open. The helpers
// build on each other: start() passes the password gate, openDatabase() picks a file, clickItem()
// picks a table and run() executes a statement, all through the controls.
class TabscopeWindow : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        data_ = makeDataFolder();
        p001_ = QDir(data_).filePath(QStringLiteral("P001.MDB"));
    }

    // The viewer started as the program starts it, the right password typed.
    std::unique_ptr<Form1> start(ScriptedPrompts &prompts)
    {
        // Queued before the start, because TabscopeStart asks for the password before it returns.
        // This prompt is included in prompts.count(), so a test that expects no further prompt
        // compares with 1.
        prompts.input(QString::fromLatin1(testsupport::kTestDbPassword));
        std::unique_ptr<Form1> form;
        // -1 means the window is up and the program goes on; 0 and 1 are exit codes, as the tests
        // below show. The empty function replaces the wait after wrong passwords.
        EXPECT_EQ(TabscopeStart(form, {QString(), [](int) {}}), -1);
        if (form) {
            // Clicks and measured positions need a window that is shown and laid out. After a
            // failed start the form is null, which callers must check before using it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
        return form;
    }
    // The assertion ends only this helper, not the test that called it, so a missing item shows up
    // there as later failures too.
    static void clickItem(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // An item outside the visible part has its rectangle outside the viewport, and the click
        // would miss it.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    void openDatabase(Form1 &f, const QString &path)
    {
        // The folder comes first, because File1 lists only the files of the folder chosen.
        f.setDirPath(QFileInfo(path).absolutePath());
        clickItem(f.File1, QFileInfo(path).fileName());
    }
    // Started, with the table of P001.MDB in the grid.
    std::unique_ptr<Form1> startOnTable(ScriptedPrompts &prompts, const QString &table)
    {
        std::unique_ptr<Form1> form = start(prompts);
        if (form) {
            openDatabase(*form, p001_);
            clickItem(form->lstTables, table);
        }
        return form;
    }
    static void run(Form1 &f, const QString &statement)
    {
        f.Text1->setPlainText(statement);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
    }
    // The name is joined into the statement as it is, which lets callers add a condition, as in
    // "M_MASTER WHERE ONOMA = 'Χ'".
    static int count(const QString &db, const QString &table)
    {
        return int(scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt());
    }
    QString savedPath() const { return QDir(programFolder()).filePath(QStringLiteral("Tabscope.MDB")); }

    QString data_;
    QString p001_;
};

// The settings are checked before the password is asked: no input is queued, and the settings
// message is the only text shown. The start also stops before it makes the saved statements.
TEST_F(TabscopeWindow, UnreadableSettingsEndTheProgramWithTheirMessage)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("no-settings"))));
    platform::db::resetPassword();
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    std::unique_ptr<Form1> form;
    EXPECT_EQ(TabscopeStart(form), 1);
    EXPECT_FALSE(form);
    EXPECT_EQ(prompts.texts(), QStringList{platform::db::dbError(platform::db::err::SettingsUnreadable,
                                                                 platform::os::installationSettingsPath())
                                               .description()});
    EXPECT_FALSE(QFile::exists(savedPath()));
}

// The program itself, run as the operator starts it, its prompts answered by a script; its exit
// code and the transcript of its prompts.
class TabscopeProgram : public testsupport::DbTest {
protected:
    // Gives the exit code, or -1 when the program crashed or did not end in time. The transcript
    // is filled only if its file can be read; otherwise the caller's list stays as it was.
    int runProgram(const QByteArray &script, QStringList *transcript)
    {
        const QString scriptPath = writeFile(QStringLiteral("script.txt"), script);
        QProcess p;
        // The child starts from this process's environment, so a VARTO_REGISTRY_ROOT set with
        // qputenv in a test reaches it as well.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VARTO_PROGRAM_FOLDER"), programFolder());
        env.insert(QString::fromLatin1(platform::ui::kTestScriptVariable), scriptPath);
        p.setProcessEnvironment(env);
        // The program is expected in the same folder as the test executable.
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Tabscope")), {});
        // After a minute the program is killed. The second wait lets it end before the QProcess
        // goes out of scope.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        QFile log(platform::ui::scriptTranscriptPath(scriptPath));
        // Empty parts are skipped, so the line break at the end adds no entry and the size of the
        // list is the number of prompts.
        if (log.open(QIODevice::ReadOnly))
            *transcript = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // After a crash the exit code means nothing, so the exit status is looked at first.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString savedPath() const { return QDir(programFolder()).filePath(QStringLiteral("Tabscope.MDB")); }
};

// The same failure as in the window test above, seen from outside: exit code 1, a single message
// in the transcript and no Tabscope.MDB.
TEST_F(TabscopeProgram, WithoutTheSettingsItEndsWithTheirMessage)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(path(QStringLiteral("no-settings"))));
    QStringList transcript;
    EXPECT_EQ(runProgram("answer 1\n", &transcript), 1);
    ASSERT_EQ(transcript.size(), 1);
    EXPECT_TRUE(transcript.at(0).startsWith(QStringLiteral("message\t")));
    // Only the start and the end of the line are compared, as the fields between them do not
    // matter here.
    EXPECT_TRUE(transcript.at(0).endsWith(platform::db::dbError(platform::db::err::SettingsUnreadable,
                                                                platform::os::installationSettingsPath())
                                              .description()))
        << transcript.at(0).toStdString();
    EXPECT_FALSE(QFile::exists(savedPath()));
}

// Two wrong passwords, each followed by its message, and a cancelled prompt make five transcript
// lines, 0 to 4. Cancelling is an ordinary end, so the exit code is 0.
TEST_F(TabscopeProgram, WrongPasswordsOpenNothingAndAreNeverWrittenDown)
{
    QStringList transcript;
    EXPECT_EQ(runProgram("input μάντεψα\nanswer 1\ninput guess-2\nanswer 1\ncancel-input\n", &transcript), 0);
    ASSERT_EQ(transcript.size(), 5);
    EXPECT_EQ(transcript.at(0), QStringLiteral("input\t(masked)\t") + text::PasswordPrompt);
    EXPECT_TRUE(transcript.at(1).endsWith(text::PasswordWrong));
    EXPECT_EQ(transcript.at(4), QStringLiteral("input\t(cancel)\t") + text::PasswordPrompt);
    // Each line is searched, messages included, because a message that quoted the typed text would
    // give it away as much as the input line.
    for (const QString &line : transcript) {
        EXPECT_FALSE(line.contains(QStringLiteral("μάντεψα")));
        EXPECT_FALSE(line.contains(QStringLiteral("guess-2")));
    }
    EXPECT_FALSE(QFile::exists(savedPath()));
}

TEST_F(TabscopeWindow, AWrongPasswordOpensNothingAndTheRightOneListsTheTables)
{
    {
        // TabscopeStart is not handed the prompts: the ScriptedPrompts object alive at the time
        // answers. The block therefore ends this one before the next is made.
        ScriptedPrompts prompts;
        prompts.input(QStringLiteral("guess")).input(QStringLiteral("guess 2")).input(QStringLiteral("guess 3"));
        prompts.cancelInput();
        prompts.answerAllWith(Answer::Ok);
        QList<int> waits;
        std::unique_ptr<Form1> form;
        EXPECT_EQ(TabscopeStart(form, {QString(), [&](int s) { waits << s; }}), 0);
        EXPECT_FALSE(form);
        EXPECT_EQ(prompts.texts().count(text::PasswordWrong), 3);
        // The first two failures have no delay and the third has one second, so three wrong
        // passwords bring a single wait.
        EXPECT_EQ(waits, QList<int>{1});
        EXPECT_FALSE(QFile::exists(savedPath()));
        for (const QString &shown : prompts.texts())
            EXPECT_FALSE(shown.contains(QStringLiteral("guess")));
    }
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = start(prompts);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tabscoper"));
    EXPECT_EQ(form->Drive1->itemText(0), QStringLiteral("/"));
    EXPECT_EQ(form->dirPath(), QStringLiteral("/"));  // no installation folder on this computer

    // The first start made the saved statements, encrypted and empty, and the chooser is off.
    ASSERT_TRUE(QFile::exists(savedPath()));
    EXPECT_TRUE(platform::db::Database::open(savedPath()).isEncrypted());
    EXPECT_EQ(count(savedPath(), QStringLiteral("Queries")), 0);
    EXPECT_FALSE(form->VScroll1->isEnabled());

    openDatabase(*form, p001_);
    QStringList tables;
    for (int i = 0; i < form->lstTables->count(); ++i)
        tables << form->lstTables->item(i)->text();
    EXPECT_TRUE(tables.contains(QStringLiteral("M_MASTER")));
    // SQLite keeps this table for its own numbering; the operator is not to see it among the
    // tables.
    EXPECT_FALSE(tables.contains(QStringLiteral("sqlite_sequence")));
    EXPECT_EQ(form->Data1Caption->text(), p001_);
    EXPECT_EQ(prompts.count(), 1);  // the password only

    // A file that is no database: its error, and the viewer goes on.
    writeFile(QStringLiteral("data/Broken.mdb"), QByteArray(4096, 'x'));
    prompts.answer(Answer::Ok);
    openDatabase(*form, path(QStringLiteral("data/Broken.mdb")));
    // Either number will do: 4096 times the letter x can be taken for an unknown format or for a
    // database under another password.
    EXPECT_TRUE(prompts.lastText().contains(QString::number(platform::db::err::UnrecognizedFormat)) ||
                prompts.lastText().contains(QString::number(platform::db::err::NotValidPassword)))
        << prompts.lastText().toStdString();
    // The tables of P001.MDB must go from the list, or a click would pick a table of a database
    // that is no longer the chosen one.
    EXPECT_EQ(form->lstTables->count(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TabscopeWindow, ATableOf1234RowsShowsInTheGridWithItsCount)
{
    {
        // One transaction spares a separate commit for each of the 1234 rows. The block closes the
        // database before the viewer opens it.
        platform::db::Database db = platform::db::Database::open(p001_);
        platform::db::Transaction tx(db);
        for (int i = 1; i <= 1234; ++i)
            db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (?, ?, 'Ελένη')"),
                       {platform::Variant(i), platform::Variant(QStringLiteral("Παπαδοπούλου %1").arg(i))});
        tx.commit();
    }
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = startOnTable(prompts, QStringLiteral("M_MASTER"));
    ASSERT_TRUE(form);
    // The name is put in brackets, which is what lets the table with a blank in its name work
    // further down.
    EXPECT_EQ(form->Text1->toPlainText(), QStringLiteral("SELECT * FROM [M_MASTER]"));
    EXPECT_EQ(form->lblRecCOunt->text(), QStringLiteral("1234"));
    QAbstractItemModel *model = form->DBGrid1->model();
    // The model loads its rows in portions, so at this point it need not hold all of them, while
    // the label already gives the full count of 1234.
    ASSERT_GT(model->rowCount(), 0);
    // Found by name, so that the test does not depend on the order of the columns in M_MASTER.
    const int surname = form->viewer().data().fieldIndex(QStringLiteral("EPVNYMO"));
    EXPECT_EQ(model->data(model->index(0, surname)).toString(), QStringLiteral("Παπαδοπούλου 1"));
    EXPECT_EQ(model->headerData(surname, Qt::Horizontal).toString(), QStringLiteral("EPVNYMO"));
    form->DBGrid1->scrollToBottom();
    // Scrolling alone need not bring in the last row; fetching until nothing is left makes the row
    // count comparable with the label.
    while (model->canFetchMore({}))
        model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 1234);
    form->resize(1400, 900);
    testsupport::saveTestPicture(form.get(), QStringLiteral("Tabscope_Form1"));

    // A table whose name holds a blank opens and is counted too.
    exec(p001_, QStringLiteral("CREATE TABLE [Νέοι μαθητές] (ID INTEGER PRIMARY KEY, N TEXT(9))"));
    exec(p001_, QStringLiteral("INSERT INTO [Νέοι μαθητές] (N) VALUES ('α'), ('β')"));
    // Opening the database again reads its tables anew; the list on screen is older than the table
    // just created.
    openDatabase(*form, p001_);
    clickItem(form->lstTables, QStringLiteral("Νέοι μαθητές"));
    EXPECT_EQ(form->Text1->toPlainText(), QStringLiteral("SELECT * FROM [Νέοι μαθητές]"));
    EXPECT_EQ(form->lblRecCOunt->text(), QStringLiteral("2"));
}

// Five statements are run and four are saved. The one tried without a source leaves no record; the
// refused word, the good query, the double statement and the missing table become numbers 1 to 4,
// in that order.
TEST_F(TabscopeWindow, OnlyOneAcceptedStatementRunsAndEveryRunIsSaved)
{
    exec(p001_, QStringLiteral("INSERT INTO M_MASTER (AGM, ONOMA) VALUES (1, 'Α'), (2, 'Β'), (3, 'Γ')"));
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = start(prompts);
    ASSERT_TRUE(form);

    // Nothing picked yet: the message, nothing saved.
    prompts.answer(Answer::Ok);
    run(*form, QStringLiteral("SELECT * FROM M_MASTER"));
    EXPECT_EQ(prompts.lastText(), text::NoSource);
    EXPECT_EQ(count(savedPath(), QStringLiteral("Queries")), 0);

    openDatabase(*form, p001_);
    clickItem(form->lstTables, QStringLiteral("M_MASTER"));

    prompts.answer(Answer::Ok);
    // The word check shows its refusal without an error number, unlike the database errors further
    // down, which begin with "number - ".
    run(*form, QStringLiteral("drop table x"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Η λέξη 'DROP' δεν είναι αποδεκτή"));
    EXPECT_EQ(form->txtLastError->text(), prompts.lastText());

    run(*form, QStringLiteral("  select * from M_MASTER where AGM >= 2"));
    // The record source keeps the statement as typed, leading blanks included, while the saved
    // copy checked below has lost them.
    EXPECT_EQ(form->viewer().data().recordSource(), QStringLiteral("  select * from M_MASTER where AGM >= 2"));
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(form->lblRecCOunt->text(), QStringLiteral("2"));
    // A run that succeeds clears the refusal left by the one before it.
    EXPECT_EQ(form->txtLastError->text(), QString());

    prompts.answer(Answer::Ok);
    run(*form, QStringLiteral("SELECT 1; DELETE FROM M_MASTER"));
    const QString refused = QStringLiteral("3142 - ") +
                            platform::db::dbError(platform::db::err::CharactersAfterStatement).description();
    EXPECT_EQ(prompts.lastText(), refused);
    // The SELECT in front must not let the DELETE through: all three rows are still there.
    EXPECT_EQ(count(p001_, QStringLiteral("M_MASTER")), 3);

    prompts.answer(Answer::Ok);
    run(*form, QStringLiteral("SELECT * FROM NOSUCHTABLE"));
    EXPECT_TRUE(prompts.lastText().startsWith(QString::number(platform::db::err::TableNotFound) + QStringLiteral(" - ")))
        << prompts.lastText().toStdString();

    const QString saved = savedPath();
    EXPECT_EQ(count(saved, QStringLiteral("Queries")), 4);
    const std::optional<SavedStatement> drop = SavedStatementFind(saved, 1);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->q, QStringLiteral("drop table x"));
    EXPECT_EQ(drop->er, QStringLiteral("Η λέξη 'DROP' δεν είναι αποδεκτή"));
    EXPECT_EQ(drop->db, p001_);
    // The source saved is the one in force when the statement was run. No query had replaced the
    // table yet, so it is the bracketed table name.
    EXPECT_EQ(drop->rSource, QStringLiteral("[M_MASTER]"));
    EXPECT_EQ(SavedStatementFind(saved, 2)->q, QStringLiteral("select * from M_MASTER where AGM >= 2"));
    EXPECT_EQ(SavedStatementFind(saved, 3)->er, refused);
    // The chooser grows with the saved statements and stands on the newest.
    EXPECT_EQ(form->VScroll1->maximum(), 4);
    EXPECT_EQ(form->VScroll1->value(), 4);
}

// Three changes are tried: one declined, one accepted and one that fails halfway. Each run needs
// two answers, first to the question and then to the message with the outcome, and both are queued
// before the click.
TEST_F(TabscopeWindow, AChangeRunsOnlyAfterYesAndWhollyOrNotAtAll)
{
    exec(p001_, QStringLiteral("INSERT INTO M_MASTER (AGM, ONOMA) VALUES (1, 'Α'), (2, 'Β'), (3, 'Γ')"));
    // Adding 4 turns 10 into 14, which the rule allows, and 21 into 25, which it does not. The
    // update thus fails after one row has already been changed.
    exec(p001_, QStringLiteral("CREATE TABLE LIMITED (ID INTEGER PRIMARY KEY, V INTEGER CHECK (V < 25))"));
    exec(p001_, QStringLiteral("INSERT INTO LIMITED (V) VALUES (10), (21), (5)"));
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = startOnTable(prompts, QStringLiteral("M_MASTER"));
    ASSERT_TRUE(form);

    const QString update = QStringLiteral("UPDATE M_MASTER SET ONOMA = 'Χ'");
    prompts.answer(Answer::No).answer(Answer::Ok);
    run(*form, update);
    // Must hold before the next line, where taking 2 from a smaller unsigned size would wrap
    // round.
    ASSERT_GE(prompts.messages().size(), 2u);
    // The last message is the outcome, so the question is the one before it.
    const auto &question = prompts.messages().at(prompts.messages().size() - 2).request;
    EXPECT_EQ(question.text, text::ChangeQuestion + p001_);
    EXPECT_EQ(question.title, text::ChangeTitle);
    // The second button is No, so pressing Enter without reading does not run the change.
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(prompts.lastText(), text::NotRun);
    EXPECT_EQ(count(p001_, QStringLiteral("M_MASTER WHERE ONOMA = 'Χ'")), 0);
    // A declined change is saved like any other run, with no error text.
    EXPECT_EQ(SavedStatementFind(savedPath(), 1)->er, QString());

    prompts.answer(Answer::Yes).answer(Answer::Ok);
    run(*form, update);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Records Affected: 3"));
    EXPECT_EQ(count(p001_, QStringLiteral("M_MASTER WHERE ONOMA = 'Χ'")), 3);
    // The grid shows the change.
    const int name = form->viewer().data().fieldIndex(QStringLiteral("ONOMA"));
    // Row 0 is read through the grid's model, which has to have fetched its data again after the
    // update.
    EXPECT_EQ(form->DBGrid1->model()->data(form->DBGrid1->model()->index(0, name)).toString(), QStringLiteral("Χ"));

    // The second row breaks the rule: the first keeps its value too.
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    run(*form, QStringLiteral("UPDATE LIMITED SET V = V + 4"));
    // Only the first digit is checked, so the test does not depend on which number of the 3000s
    // the broken rule is given.
    EXPECT_TRUE(form->txtLastError->text().startsWith(QStringLiteral("3")));
    EXPECT_EQ(prompts.lastText(), form->txtLastError->text());
    // 10 and not 14 in the first place shows that the row changed before the failure was put back.
    EXPECT_EQ(scalar(p001_, QStringLiteral("SELECT group_concat(V) FROM LIMITED")).toString(), QStringLiteral("10,21,5"));
    EXPECT_EQ(SavedStatementFind(savedPath(), 3)->er, form->txtLastError->text());
}

// Three statements are saved, numbers 1 to 3, and the chooser is then moved back through them.
// Recalling one restores its text, its error and its record source, but must not execute a change
// again.
TEST_F(TabscopeWindow, TheChooserRecallsAStatementWithoutRunningIt)
{
    exec(p001_, QStringLiteral("INSERT INTO M_MASTER (AGM, ONOMA) VALUES (1, 'Α'), (2, 'Β')"));
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = startOnTable(prompts, QStringLiteral("M_MASTER"));
    ASSERT_TRUE(form);

    run(*form, QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = 1"));
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    // Each execution adds one more "+", so a second run would be visible as "Α++" where setting a
    // fixed value would hide it.
    const QString change = QStringLiteral("UPDATE M_MASTER SET ONOMA = ONOMA || '+'");
    run(*form, change);
    run(*form, QStringLiteral("SELECT * FROM M_MASTER"));
    EXPECT_EQ(form->VScroll1->maximum(), 3);
    EXPECT_TRUE(form->VScroll1->isEnabled());
    EXPECT_EQ(form->lblRecCOunt->text(), QStringLiteral("2"));

    // Setting the value from code sends the same signal as moving the bar by hand.
    form->VScroll1->setValue(2);
    EXPECT_EQ(form->Text1->toPlainText(), change);
    EXPECT_EQ(form->txtLastError->text(), QString());
    EXPECT_EQ(scalar(p001_, QStringLiteral("SELECT group_concat(ONOMA) FROM M_MASTER")).toString(), QStringLiteral("Α+,Β+"));
    // Its record source came back: the statement run before it.
    EXPECT_EQ(form->viewer().data().recordSource(), QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = 1"));
    // The restored source is queried again: one row, where the statement shown before the recall
    // had two.
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(form->lblRecCOunt->text(), QStringLiteral("1"));

    form->VScroll1->setValue(1);
    EXPECT_EQ(form->Text1->toPlainText(), QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = 1"));

    // A later start opens on the statement saved last.
    form.reset();
    std::unique_ptr<Form1> again = start(prompts);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->VScroll1->value(), 3);
    EXPECT_EQ(again->Text1->toPlainText(), QStringLiteral("SELECT * FROM M_MASTER"));
    // The database comes back along with the statement; no file or table is picked after this
    // start.
    EXPECT_EQ(again->viewer().currentDatabase(), p001_);
    EXPECT_EQ(again->DBGrid1->model()->rowCount(), 2);
}

// Two exports of the same table must give two files with equal content, the second leaving the
// first in place.
TEST_F(TabscopeWindow, ExportsAreNumberedWrittenAsTheSystemWritesTextAndShown)
{
    exec(p001_, QStringLiteral("CREATE TABLE EXP (ID INTEGER PRIMARY KEY, NAME TEXT(50), NOTE LONGTEXT, AMOUNT CURRENCY)"));
    exec(p001_, QStringLiteral("INSERT INTO EXP (NAME, NOTE, AMOUNT) VALUES ('Οδός 1; Αθήνα', 'μακρύ κείμενο', 12.5), "
                               "(NULL, NULL, NULL)"));
    // Has to exist before the first export: it records what would be opened on the desktop, which
    // is compared at the end.
    testsupport::RecordingLauncher launcher;
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = startOnTable(prompts, QStringLiteral("EXP"));
    ASSERT_TRUE(form);

    QTest::mouseClick(form->cmdExport, Qt::LeftButton);
    QTest::mouseClick(form->cmdExport, Qt::LeftButton);
    const QString first = QDir(programFolder()).filePath(QStringLiteral("TSCExport000001.CSV"));
    const QString second = QDir(programFolder()).filePath(QStringLiteral("TSCExport000002.CSV"));
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(second));
    // The bytes are decoded as Windows-1253, the Greek code page, because the file is not written
    // in UTF-8.
    const QString text = platform::os::fromCodePage(readFile(first), platform::os::CodePage::Windows1253);
    // The semicolon separates the fields, so the one inside "Οδός 1; Αθήνα" is written as a point.
    // Long text appears only as the word Memo, 12.5 gets a decimal comma, and an empty field is
    // written NULL in each column, the long text included.
    EXPECT_EQ(text, QStringLiteral("ID;NAME;NOTE;AMOUNT\r\n1;Οδός 1. Αθήνα;Memo;12,5\r\n2;NULL;NULL;NULL\r\n"));
    EXPECT_EQ(readFile(second), readFile(first));
    // Each file shown in its folder, then opened.
    EXPECT_EQ(launcher.openedWithDesktop(), (QStringList{programFolder(), first, programFolder(), second}));
}

// The amounts are 1000, 234.5, NULL, 0.06 and 0, which add up to 1234.56 with the NULL left out.
// The heading is clicked three times: on a text column, with the question declined, and with it
// accepted.
TEST_F(TabscopeWindow, AHeadingClickSumsANumericColumnExactlyAndCopiesIt)
{
    exec(p001_, QStringLiteral("CREATE TABLE PAID (ID INTEGER PRIMARY KEY, WHO TEXT(50), AMOUNT CURRENCY)"));
    exec(p001_, QStringLiteral("INSERT INTO PAID (WHO, AMOUNT) VALUES ('α', 1000), ('β', 234.5), ('γ', NULL), "
                               "('δ', 0.06), ('ε', 0)"));
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = startOnTable(prompts, QStringLiteral("PAID"));
    ASSERT_TRUE(form);
    // Row 2 is made current so that the return to the first row after the sum can be seen.
    form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(2, 1));
    EXPECT_EQ(form->viewer().data().currentRow(), 2);
    // A known text on the clipboard shows whether a click copied anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // A text column: nothing asked, nothing copied.
    emit form->DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    prompts.answer(Answer::No);
    emit form->DBGrid1->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(prompts.lastText(), text::SumQuestion);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    prompts.answer(Answer::Yes).answer(Answer::Ok);
    emit form->DBGrid1->horizontalHeader()->sectionClicked(2);
    // The clipboard gets the formatted text, the same one the closing message shows.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(prompts.lastText(), text::SumDone.arg(QStringLiteral("1.234,56")));
    EXPECT_EQ(form->viewer().data().currentRow(), 0);
    // The grid's own selection must move along with the data's current row, or the two would point
    // to different rows.
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 0);
    // After the sum the window must take input again.
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(TabscopeWindow, FoldersAreWalkedFromTheDrivesAndTheGridWritesItsEdits)
{
    const QString disk = path(QStringLiteral("disk"));
    QDir().mkpath(disk);
    // The table names only the second disk, yet Drive1 has two entries: the root is offered
    // without a line of its own, and the disk is entry 1.
    platform::os::setMountTablePath(writeFile(QStringLiteral("mounts"), "/dev/sdb1 " + disk.toUtf8() + " ext4 rw 0 0\n"));
    exec(p001_, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, WHO TEXT(50))"));
    exec(p001_, QStringLiteral("INSERT INTO T (WHO) VALUES ('α'), ('β'), ('γ')"));
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = start(prompts);
    // Reset straight after the start and before the first assertion, since an assertion that fails
    // leaves the test and the setting would stay for the tests after it.
    platform::os::setMountTablePath(QString());
    ASSERT_TRUE(form);
    ASSERT_EQ(form->Drive1->count(), 2);
    form->Drive1->setCurrentIndex(1);
    EXPECT_EQ(form->dirPath(), disk);
    form->setDirPath(data_);
    // Matched by its ending, so it does not matter what the list shows in front of the name.
    // value(0) gives null when nothing is found, which the assertion catches.
    QListWidgetItem *reports = form->Dir1->findItems(QStringLiteral("REPORTS"), Qt::MatchEndsWith).value(0);
    ASSERT_TRUE(reports);
    form->Dir1->setFocus();
    form->Dir1->setCurrentItem(reports);
    // Return on the selected folder enters it, and File1 follows with the one database lying
    // there.
    QTest::keyClick(form->Dir1, Qt::Key_Return);
    EXPECT_EQ(form->dirPath(), QDir(data_).filePath(QStringLiteral("REPORTS")));
    EXPECT_EQ(form->File1->count(), 1);
    EXPECT_EQ(form->File1->item(0)->text(), QStringLiteral("TEMPLATE.MDB"));

    openDatabase(*form, p001_);
    clickItem(form->lstTables, QStringLiteral("T"));
    QAbstractItemModel *grid = form->DBGrid1->model();
    form->DBGrid1->setFocus();
    form->DBGrid1->setCurrentIndex(grid->index(0, 1));
    // The edit is only held in the grid at first; the database is read after the move to another
    // row.
    ASSERT_TRUE(grid->setData(grid->index(0, 1), QStringLiteral("άλφα")));
    form->DBGrid1->setCurrentIndex(grid->index(1, 1));  // leaving the row writes it
    EXPECT_EQ(scalar(p001_, QStringLiteral("SELECT WHO FROM T WHERE ID = 1")).toString(), QStringLiteral("άλφα"));

    // Insert adds an empty row after the three there are, at index 3. Like an edit, it reaches the
    // database when the row is left.
    QTest::keyClick(form->DBGrid1, Qt::Key_Insert);
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_TRUE(grid->setData(grid->index(3, 1), QStringLiteral("δ")));
    form->DBGrid1->setCurrentIndex(grid->index(0, 1));
    EXPECT_EQ(count(p001_, QStringLiteral("T WHERE WHO = 'δ'")), 1);

    // Row 1 holds "β". Delete removes it at once without asking, which the unchanged prompt count
    // at the end confirms.
    form->DBGrid1->selectRow(1);
    QTest::keyClick(form->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(scalar(p001_, QStringLiteral("SELECT group_concat(WHO) FROM T")).toString(), QStringLiteral("άλφα,γ,δ"));
    EXPECT_EQ(prompts.count(), 1);
}

// The same least size as in the layout arithmetic, here on a real window: asked for 5000 by 5000
// twips, it has to end at 11250 by 7760.
TEST_F(TabscopeWindow, TheWindowKeepsItsLeastSize)
{
    ScriptedPrompts prompts;
    std::unique_ptr<Form1> form = start(prompts);
    ASSERT_TRUE(form);
    form->resize(platform::ui::twipsToPixelsX(5000, form.get()), platform::ui::twipsToPixelsY(5000, form.get()));
    // Lets the pending resize and layout events run before anything is measured.
    QCoreApplication::processEvents();
    // A pixel is 15 twips at 96 dots per inch, so rounding to whole pixels may move the result by
    // up to that much.
    EXPECT_NEAR(platform::ui::pixelsToTwipsX(form->width(), form.get()), 11250, 15);
    EXPECT_NEAR(platform::ui::pixelsToTwipsY(form->height(), form.get()), 7760, 15);
    const QRect grid = form->DBGrid1->geometry();
    // The grid ends exactly where the chooser begins, so the layout was applied to the enlarged
    // window and not to the size asked for.
    EXPECT_EQ(grid.right() + 1, form->VScroll1->geometry().left());
    testsupport::saveTestPicture(form.get(), QStringLiteral("Tabscope_Form1_least"));
}

}  // namespace
