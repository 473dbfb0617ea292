// The operators' own list types: the window's moves and commands, the saved rows, and the runs
// into a spreadsheet or a text file over the operator's listed students.
#include "books/books.h"
#include "books/frmUserReports.h"
#include "books/user_reports.h"
#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "platform/db/database.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// The apostrophe is deliberate: a statement that pasted the operator's code between quotes,
// instead of binding it, would break on it.
const QString kCode = QStringLiteral("op'one");

// Returns whatever the program wrote to its standard output within 30 seconds. A program that
// can't be started gives an empty string, so callers notice it by their checks on the text.
QString run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        // Closing the channel signals the end of the input. Without it a filter such as iconv
        // would go on waiting for more.
        p.closeWriteChannel();
    }
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test a new data folder, one signed-in operator with every right, and registry and
// desktop settings of its own. Whether a spreadsheet program exists is thus decided by the test
// and not by the machine it runs on.
class UserReportsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        // The scrap folder is where runs leave their files. Its path is read only after the new
        // data folder has been set.
        QDir().mkpath(s.ScrapFolderPath);
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = kCode;
        // The list names the operations refused to the operator, so an empty one allows them all.
        // The test of refused rights fills it later.
        s.CurrentUserOperationsExcluded.clear();
        qputenv("VARTO_REGISTRY_ROOT", path(QStringLiteral("registry")).toUtf8());
        // Remembers whether each variable was set as well as its value, since qgetenv returns the
        // same empty result for an unset variable and an empty one.
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg/data")).toUtf8());
        // The system folders stay in the search path behind the test's own, as the shared MIME
        // database usually lives there. The configuration path below is replaced completely, which
        // keeps the machine's default programs out.
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("xdg/nodata")).toUtf8() + ":/usr/local/share:/usr/share");
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("xdg/config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("xdg/noconfig")).toUtf8());
    }
    void TearDown() override
    {
        // A variable that did not exist before is removed again rather than set to an empty value,
        // which programs may treat differently.
        for (const Saved &s : saved_) {
            if (s.had)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        qunsetenv("VARTO_REGISTRY_ROOT");
        WorkingStateTest::TearDown();
    }

    // The desktop gets a program for .xlsx files.
    void spreadsheetProgram()
    {
        // Three files work together: an executable script, a desktop entry that names it in Exec,
        // and a mimeapps.list that makes this entry the default for the spreadsheet type. They lie
        // under the XDG folders set in SetUp.
        const QString program = writeFile(QStringLiteral("bin/sheets"), "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(QStringLiteral("xdg/config/mimeapps.list"),
                  "[Default Applications]\napplication/vnd.openxmlformats-officedocument.spreadsheetml.sheet=sheets.desktop;\n");
        writeFile(QStringLiteral("xdg/data/applications/sheets.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Sheets\nExec=" + program.toUtf8() + " %F\n");
    }

    static QString branch() { return State().BranchDBPath; }
    static QString common() { return State().CommonDBPath; }

    // Adds a student to the register and, if listed, to the operator's list through a LISTLINKS
    // row under kCode. The enrolment id is ten times the student's number, so student 2 gets 20.
    static void student(qint64 agm, const QString &surname, const QString &name, const Variant &phone, bool listed = true)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX, ADV_SMSPHONE) VALUES (?, ?, ?, ?, ?)"),
             {agm, surname, name, surname.toUpper(), phone});
        if (listed)
            exec(branch(), QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES (?, ?, ?)"), {kCode, agm, agm * 10});
    }
    // A saved type of the fields (ReportFields ids); its id.
    static qint32 listType(const QString &fields, qint64 user = 1, bool shared = false, bool deleted = false,
                           const QString &description = QStringLiteral("Τύπος"))
    {
        // The fields are stored as one comma-separated text of ids, and their order in it is the
        // order of the columns.
        exec(common(), QStringLiteral("INSERT INTO ReportDefinition (UserID, AllUsers, Description, FieldIDs, DELETED) VALUES (?, ?, ?, ?, ?)"),
             {user, shared, description, fields, deleted});
        // The highest id belongs to the row just inserted, as long as ids grow and nothing else
        // adds types in between.
        return qint32(scalar(common(), QStringLiteral("SELECT MAX(ID) FROM ReportDefinition")).toInt());
    }
    // Looks the id up by its label, so tests don't depend on how the fields are numbered. The
    // label is pasted into the statement and must not contain a quote.
    static qint32 fieldId(const QString &label)
    {
        return qint32(scalar(common(), QStringLiteral("SELECT ID FROM ReportFields WHERE FieldLabel = '%1'").arg(label)).toInt());
    }
    // Matches both kinds of run file, .xlsx and .csv, by their common beginning, so an empty
    // result means that no run left anything.
    static QStringList scrapFiles()
    {
        return QDir(State().ScrapFolderPath).entryList({QStringLiteral("UserList*")}, QDir::Files);
    }
    static QStringList texts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Replaces the selection instead of adding to it. A label that isn't in the list is passed
    // over silently, so a misspelt one shows up only in a later check.
    static void select(QListWidget *list, const QStringList &labels)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (labels.contains(list->item(i)->text()))
                list->item(i)->setSelected(true);
    }
    std::unique_ptr<frmUserReports> open()
    {
        auto form = std::make_unique<frmUserReports>(kCode);
        form->show();
        // Lets the events waiting after show() be handled before a test looks at the window or
        // clicks in it.
        QTest::qWait(0);
        return form;
    }

    // One environment variable as it was before the test. The name points to a string literal,
    // which lives as long as the program, so no copy is needed.
    struct Saved {
        const char *name;
        QByteArray value;
        bool had;
    };
    QList<Saved> saved_;
};

// ---------------------------------------------------------------------------------------------
// The editor

TEST_F(UserReportsTest, FieldsMoveBetweenTheListsAndInOrder)
{
    auto form = open();
    ASSERT_GT(form->lstAvail->count(), 5);
    EXPECT_TRUE(form->framePrint->isVisible());
    EXPECT_FALSE(form->FrameCreate->isVisible());
    QTest::mouseClick(form->lblMenu[0], Qt::LeftButton);
    ASSERT_TRUE(form->FrameCreate->isVisible());

    // Two fields moved at once arrive in the reverse of their order in the available list.
    select(form->lstAvail, {QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα")});
    // The expected result is worked out from the order the available list really has, so the test
    // holds whichever of the two fields comes first.
    const bool surnameFirst = texts(form->lstAvail).indexOf(QStringLiteral("Επώνυμο")) < texts(form->lstAvail).indexOf(QStringLiteral("Όνομα"));
    QTest::mouseClick(form->cmdAdd, Qt::LeftButton);
    const QStringList reversed = surnameFirst ? QStringList{QStringLiteral("Όνομα"), QStringLiteral("Επώνυμο")}
                                              : QStringList{QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα")};
    EXPECT_EQ(texts(form->lstSelected), reversed);
    EXPECT_FALSE(texts(form->lstAvail).contains(QStringLiteral("Όνομα")));
    // A later move adds to the end of the chosen fields: Α.Μ. comes third, at row 2, which the
    // steps with up and down start from.
    select(form->lstAvail, {QStringLiteral("Α.Μ.")});
    QTest::mouseClick(form->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(texts(form->lstSelected).constLast(), QStringLiteral("Α.Μ."));
    testsupport::saveTestPicture(form.get(), QStringLiteral("frmUserReports_editor"));

    // Up and down, enabled only where the entry can go.
    form->lstSelected->setCurrentRow(2);
    EXPECT_TRUE(form->cmdUp->isEnabled());
    EXPECT_FALSE(form->cmdDown->isEnabled());
    // Two clicks take the entry from row 2 to row 0 without selecting it again, so the current row
    // has to follow the entry as it moves.
    QTest::mouseClick(form->cmdUp, Qt::LeftButton);
    QTest::mouseClick(form->cmdUp, Qt::LeftButton);
    EXPECT_EQ(texts(form->lstSelected).constFirst(), QStringLiteral("Α.Μ."));
    EXPECT_FALSE(form->cmdUp->isEnabled());
    EXPECT_TRUE(form->cmdDown->isEnabled());
    QTest::mouseClick(form->cmdDown, Qt::LeftButton);
    EXPECT_EQ(texts(form->lstSelected).at(1), QStringLiteral("Α.Μ."));
    // The field id is kept in the item's user data and must travel with the label, because the ids
    // are what a type is saved with.
    EXPECT_EQ(form->lstSelected->item(1)->data(Qt::UserRole).toInt(), fieldId(QStringLiteral("Α.Μ.")));

    // Back to the end of the available list; the first chosen entry becomes the selected one.
    QTest::mouseClick(form->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(texts(form->lstAvail).constLast(), QStringLiteral("Α.Μ."));
    EXPECT_EQ(form->lstSelected->count(), 2);
    EXPECT_EQ(form->lstSelected->currentRow(), 0);

    // Esc leaves the editor (keeping what it holds), then the window.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->framePrint->isVisible());
    EXPECT_EQ(form->lstSelected->count(), 2);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UserReportsTest, SavingKeepsTheFieldIdsAndACutDescription)
{
    auto form = open();
    testsupport::ScriptedPrompts prompts;
    QTest::mouseClick(form->lblMenu[0], Qt::LeftButton);
    // The answer is queued before the click, because the message appears while the click is still
    // being handled.
    prompts.answer(Answer::Ok);
    QTest::mouseClick(form->lblMenu[5], Qt::LeftButton);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν έχετε επιλέξει κανένα πεδίο"));
    EXPECT_EQ(scalar(common(), QStringLiteral("SELECT COUNT(*) FROM ReportDefinition")).toInt(), 0);

    // Adding the fields one at a time fixes their order. Moved together they would arrive
    // reversed, and the saved ids are compared in sequence.
    for (const QString &label : {QStringLiteral("Τόπος γέννησης"), QStringLiteral("Τηλ. κιν.")}) {
        select(form->lstAvail, {label});
        QTest::mouseClick(form->cmdAdd, Qt::LeftButton);
    }
    // This choice keeps the type to its owner, which is the 0 expected for AllUsers below.
    form->Option1[1]->setChecked(true);
    form->txtDescription->setText(QString(300, QLatin1Char('x')));
    QTest::mouseClick(form->lblMenu[5], Qt::LeftButton);
    // Saving returns to the print pane and empties the editor, unlike Esc, which keeps the chosen
    // fields.
    EXPECT_TRUE(form->framePrint->isVisible());
    EXPECT_EQ(form->lstSelected->count(), 0);
    EXPECT_TRUE(form->txtDescription->text().isEmpty());

    // One text checks the whole row: both ids in the order chosen, the owner, the private flag,
    // and a description cut from 300 to 255 characters.
    EXPECT_EQ(scalar(common(), QStringLiteral("SELECT FieldIDs || '|' || UserID || '|' || AllUsers || '|' || length(Description) "
                                              "FROM ReportDefinition")).toString(),
              QStringLiteral("%1,%2|1|0|255").arg(fieldId(QStringLiteral("Τόπος γέννησης"))).arg(fieldId(QStringLiteral("Τηλ. κιν."))));
    // The type is stored as field ids alone and its Query column stays null, so the statement has
    // to be built from the ids at run time.
    EXPECT_EQ(scalar(common(), QStringLiteral("SELECT COUNT(*) FROM ReportDefinition WHERE Query IS NOT NULL")).toInt(), 0);
    ASSERT_EQ(form->DBList1->count(), 1);
    EXPECT_EQ(form->boundId(), scalar(common(), QStringLiteral("SELECT ID FROM ReportDefinition")).toInt());

    // The labels shortened to ten characters, "/" in the middle.
    EXPECT_EQ(UserReportDescription(QStringLiteral("Λίστα"), {{1, QStringLiteral("Τόπος γέννησης"), {}, {}}, {2, QStringLiteral("Α.Μ."), {}, {}}}),
              QStringLiteral("Λίστα. Τόπος/ησης Α.Μ. "));
}

TEST_F(UserReportsTest, TheOperatorSeesHisOwnAndTheSharedTypesByIdNeverDeleted)
{
    // Four types cover the cases: another operator's shared one, his private one, the operator's
    // own, and an own one that is shared but deleted. Only the first and the third may be listed.
    const qint32 shared = listType(QStringLiteral("1"), 2, true, false, QStringLiteral("Κοινός άλλου"));
    listType(QStringLiteral("1"), 2, false, false, QStringLiteral("Ιδιωτικός άλλου"));
    const qint32 own = listType(QStringLiteral("1"), 1, false, false, QStringLiteral("Δικός μου"));
    listType(QStringLiteral("1"), 1, true, true, QStringLiteral("Διαγραμμένος"));
    auto form = open();
    EXPECT_EQ(texts(form->DBList1), (QStringList{QStringLiteral("Κοινός άλλου"), QStringLiteral("Δικός μου")}));
    testsupport::saveTestPicture(form.get(), QStringLiteral("frmUserReports"));

    // Deleting asks first; No keeps it, Yes marks it deleted. A shared type of another operator too.
    testsupport::ScriptedPrompts prompts;
    form->DBList1->setCurrentRow(0);
    prompts.answer(Answer::No);
    QTest::mouseClick(form->lblMenu[1], Qt::LeftButton);
    EXPECT_EQ(form->DBList1->count(), 2);
    prompts.answer(Answer::Yes);
    QTest::mouseClick(form->lblMenu[1], Qt::LeftButton);
    EXPECT_EQ(texts(form->DBList1), QStringList{QStringLiteral("Δικός μου")});
    // The row stays in the table with its DELETED mark set. The window then moves on to the
    // remaining type, as boundId() shows.
    EXPECT_EQ(scalar(common(), QStringLiteral("SELECT COUNT(*) FROM ReportDefinition WHERE ID = %1 AND DELETED").arg(shared)).toInt(), 1);
    EXPECT_EQ(form->boundId(), own);
}

TEST_F(UserReportsTest, EachRefusedRightShowsTheRefusalAndChangesNothing)
{
    // A listed student and a runnable type are in place, so only the missing right can be what
    // stops the run.
    student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), Variant(QStringLiteral("6900000001")));
    listType(QString::number(fieldId(QStringLiteral("Επώνυμο"))));
    auto form = open();
    // The rights are withdrawn after the window has opened, so the check has to happen at the
    // click and not just when the window is built.
    State().CurrentUserOperationsExcluded = QStringLiteral("76,77,78");
    testsupport::RecordingLauncher launcher;
    for (const int index : {0, 1, 2}) {
        // New prompts for each command make the count start from zero, so a count of 1 means
        // exactly one message for this click.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        QTest::mouseClick(form->lblMenu[index], Qt::LeftButton);
        ASSERT_EQ(prompts.count(), 1) << index;
        // The operation numbers follow the menu: entries 0, 1 and 2 are refused as 76, 77 and 78.
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν έχετε δικαίωμα για την εργασία %1").arg(76 + index)))
            << prompts.lastText().toStdString();
    }
    EXPECT_TRUE(form->framePrint->isVisible());
    EXPECT_EQ(form->DBList1->count(), 1);
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(launcher.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Runs

TEST_F(UserReportsTest, ARunWritesASpreadsheetOfTheListedStudentsAndOpensIt)
{
    spreadsheetProgram();
    // Ζαχαρίου is entered before Αλεξίου, so the order expected in the sheet can't come from the
    // order of insertion.
    student(2, QStringLiteral("Ζαχαρίου"), QStringLiteral("Ίων"), Variant::null());
    student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), Variant(QStringLiteral("6900000001")));
    student(3, QStringLiteral("Μπέη"), QStringLiteral("Ρένα"), Variant(QStringLiteral("6900000003")), false);  // not listed
    const qint32 id = listType(QStringLiteral("%1,%2,%3")
                                   .arg(fieldId(QStringLiteral("Επώνυμο")))
                                   .arg(fieldId(QStringLiteral("Τηλ. κιν.")))
                                   .arg(fieldId(QStringLiteral("Α.Μ."))));
    auto form = open();
    // Must exist before the run, so that the opening of the file is recorded.
    testsupport::RecordingLauncher launcher;
    QTest::keyClick(form->DBList1, Qt::Key_Return);
    const QString file = form->lastRunFile();
    ASSERT_TRUE(file.endsWith(QStringLiteral("/UserList000001.xlsx"))) << file.toStdString();
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{file});
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().arguments, QStringList{file});

    // An .xlsx file is a zip archive, and -p writes the named part to standard output, where run()
    // picks it up.
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
    if (strings.isEmpty())
        strings = sheet;  // texts written in their cells
    // The headings are expected with a raised dot in place of each full stop: "Τηλ. κιν." is
    // written as "Τηλ· κιν·".
    for (const char *text : {"Επώνυμο", "Τηλ· κιν·", "Α·Μ·", "Αλεξίου", "Ζαχαρίου"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(strings.contains(QStringLiteral("Μπέη")));
    // Both names were found in the loop above, so neither index is -1 and the comparison really
    // tells their order.
    EXPECT_LT(strings.indexOf(QStringLiteral("Αλεξίου")), strings.indexOf(QStringLiteral("Ζαχαρίου")));
    // The sheet must hold a frozen pane, which keeps part of it in view while the rest scrolls.
    EXPECT_TRUE(sheet.contains(QStringLiteral("state=\"frozen\""))) << sheet.left(600).toStdString();

    // The next run takes the next number.
    EXPECT_TRUE(UserReportRun(id, kCode).endsWith(QStringLiteral("/UserList000002.xlsx")));
}

TEST_F(UserReportsTest, WithoutASpreadsheetProgramTheRunWritesAGreekTextFile)
{
    student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), Variant::null());
    // spreadsheetProgram() is not called here, so the test's desktop settings name no program for
    // .xlsx files and the run has to fall back to text.
    const qint32 id = listType(QStringLiteral("%1,%2").arg(fieldId(QStringLiteral("Επώνυμο"))).arg(fieldId(QStringLiteral("Τηλ. κιν."))));
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    const QString file = UserReportRun(id, kCode);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.messages().front().request.text, QStringLiteral("Το αρχείο θα αποθηκευτεί με μορφή CSV"));
    EXPECT_EQ(prompts.messages().front().request.title, QStringLiteral("Το Excel δεν βρέθηκε"));
    ASSERT_TRUE(file.endsWith(QStringLiteral("/UserList000001.csv"))) << file.toStdString();
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{file});

    QFile f(file);
    // Opened without the Text flag, which would turn each "\r\n" into "\n" and hide the line ends
    // checked below.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\n"));
    // The file is in the Greek Windows code page, so its bytes are converted before comparing.
    // Semicolons separate the fields, headings get the raised dots here too, and a null phone is
    // written as the word NULL.
    const QString text = run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1253"), QStringLiteral("-t"), QStringLiteral("UTF-8")}, bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Επώνυμο;Τηλ· κιν·\r\nΑλεξίου;NULL"))) << text.toStdString();
}

TEST_F(UserReportsTest, ARunIsRefusedOrReportedWithoutLeavingAFile)
{
    // With a spreadsheet program in place no message about CSV appears, so the one prompt answered
    // in each block is the refusal itself.
    spreadsheetProgram();
    testsupport::RecordingLauncher launcher;
    const qint32 surname = fieldId(QStringLiteral("Επώνυμο"));

    // Nobody listed: said, and no empty numbered file.
    student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), Variant::null(), false);
    const qint32 id = listType(QString::number(surname), 1, false, false, QStringLiteral("Ονόματα"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(UserReportRun(id, kCode).isEmpty());
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Ο κατάλογος δεν έχει κανέναν μαθητή")));
    }
    // Now the student is listed, so the refusals that follow can only come from the field and no
    // longer from an empty list.
    exec(branch(), QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID) VALUES (?, 1, 10)"), {kCode});

    // A field whose expression is not a plain column of the view, or whose source is a table,
    // or that is no longer offered.
    const struct {
        // Two rows add further SQL to the column, one names a real column but takes it from a
        // table instead of the view, and one adds a statement to the view's name. Each must be
        // refused as a whole.
        const char *column, *table;
    } hostile[] = {{"AGM; DROP TABLE M_MASTER", "UserListStudents"},
                   {"EPVNYMO FROM M_MASTER --", "UserListStudents"},
                   {"EPVNYMO", "M_MASTER"},
                   {"EPVNYMO", "UserListStudents; DROP TABLE M_MASTER"}};
    for (const auto &h : hostile) {
        // The texts are bound as values, so they reach ReportFields unchanged and aren't run here.
        // Only the report run could turn them into SQL.
        exec(common(), QStringLiteral("UPDATE ReportFields SET FieldName = ?, TableName = ? WHERE ID = ?"),
             {QString::fromUtf8(h.column), QString::fromUtf8(h.table), qint64(surname)});
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(UserReportRun(id, kCode).isEmpty()) << h.column;
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("δεν προσφέρεται πια"))) << prompts.lastText().toStdString();
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Ονόματα")));
    }
    exec(common(), QStringLiteral("DELETE FROM ReportFields WHERE ID = ?"), {qint64(surname)});
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_TRUE(UserReportRun(id, kCode).isEmpty());
        // The deleted field has no label left to show, so the message gives its id in brackets.
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("(%1)").arg(surname)));
    }
    // The count also proves that M_MASTER still exists with its one student, so neither DROP TABLE
    // was carried out. No file was left and no program was started either.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 1);
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(launcher.count(), 0);
}

}  // namespace
