// Import of collection files: the file checks before anything is written, the acceptance (undo
// copy, kept copy, import row), the conversion and checks of the lines, the run with its errors
// file and error rows, the window driven offscreen, and a seeded fuzz of malformed files.
#include "payments/payments.h"

#include "../core/core_state_fixture.h"
#include "accounting/accounting.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

// Nine names joined by eight TABs. The refusal test is called for nine columns, so one TAB more or
// fewer here would make every file built on this header fail the layout check.
const QByteArray kHeader = "CHARGE\tX\tAMOUNT\tY\tDATE\tNUMBER\tSERIES\tCLCID\tSURCHARGE";

// A data line of the nine columns given, TAB-separated, in Windows Greek.
QByteArray line(const QStringList &columns)
{
    // The column count is not checked here: tests pass eight, ten or a single empty column on
    // purpose to get lines of the wrong shape.
    return platform::os::toCodePage(columns.join(QLatin1Char('\t')), platform::os::CodePage::Windows1253);
}

QByteArray file(const QList<QByteArray> &lines)
{
    // Each line gets its own CR LF, the last one included, so the bytes do not end in an
    // unfinished line.
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

class CollectionImportTest : public testsupport::CoreStateTest {
protected:
    // The order matters: setPreparedFolders comes before the two mkpath calls, which read the
    // folder paths from the state. AGM 7 is the payer that every row made by charge() refers to.
    void SetUp() override
    {
        CoreStateTest::SetUp();
        UserActionsDBEnsure();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        QDir().mkpath(s.UndoFolderPath);
        QDir().mkpath(s.PaymentsImportsFolderPath);
        prompts_.answerAllWith(platform::ui::Answer::Ok);
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (7, 'Παπαδόπουλος', 'Γιώργος')"));
    }
    // A charge of 50 with its money-order row.
    void charge(qint32 id, bool active = true, bool deleted = false, bool inRoll = true, bool inCharges = true)
    {
        // The two inserts are switched separately, so a test can have a charge that was never
        // sent, or a money order whose charge does not exist. The line checker has a different
        // error for each.
        if (inCharges)
            exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, XREVSH) VALUES (?, 7, 50)"), {Variant(id)});
        if (inRoll)
            exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID, ACTIVE, DELETED, FNL_AMOUNT) VALUES (?, ?, ?, 50)"),
                 {Variant(id), Variant(qint64(active)), Variant(qint64(deleted))});
    }
    // The table name is joined into the SQL as it stands, because a name cannot be a bound
    // parameter. Pass literals only.
    qint64 count(const char *table) const
    {
        return scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }
    // Sorted by name and limited to files, so that an empty list means no kept copy was left
    // behind.
    QStringList keptFiles() const
    {
        return QDir(State().PaymentsImportsFolderPath).entryList(QDir::Files, QDir::Name);
    }
    qint64 undoRows() const { return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM UndoFiles")).toInt(); }
    // The errors of the line, checked on the branch database.
    QString errorsOf(const QByteArray &raw)
    {
        // Follows the way of an import: bytes are decoded from Windows-1253, then converted. The
        // checker gets both forms because the converted line has nine items even when columns are
        // missing; only the raw text can show that there were 8 or 10.
        platform::db::Database db = platform::db::Database::open(branch_);
        const QString text = platform::os::fromCodePage(raw, platform::os::CodePage::Windows1253);
        return CollectionLineCheckerCreate(db)->errors(text, ChangeLineToNewSchema(text));
    }
    // A sound file: the header and the lines, at least 30 bytes.
    QString collectionFile(const QString &name, const QList<QByteArray> &lines)
    {
        // Sources go under in/, apart from data/PaymentsImports, so the original and its kept copy
        // can be compared as two files.
        return writeFile(QStringLiteral("in/") + name, file(QList<QByteArray>{kHeader} + lines));
    }

    // Answers the message boxes and the file dialog by script and records what was shown. Tests
    // clear it between steps so that lastText() and texts() speak of the latest step only.
    testsupport::ScriptedPrompts prompts_;
};

// The items come out as column 8, column 1, the year of the date, column 5, column 7, column 6, a
// fixed 0, column 3 and column 9; columns 2 and 4 are dropped. A blank series becomes "_", so that
// item is never empty. A semicolon inside a value turns into a space, as in "Α;" to "Α ", or it
// would split the item in two. Missing columns give empty items, and a date without a year, 15/03,
// gives an empty year.
TEST(CollectionLine, ConvertsIntoTheNineItems)
{
    struct Case {
        const char *line;
        const char *converted;
    } cases[] = {
        {"1234\tx\t12,50\ty\t15/03/2021\t567\t\t88\t0", "88;1234;2021;15/03/2021;_;567;0;12,50;0"},
        {"  1234\tx\t12,50\ty\t15/3/2021\t567\t  \t88\t5  ", "88;1234;2021;15/3/2021;_;567;0;12,50;5"},
        {"1234\ta;b\t12,50\ty\t15/03/2021\t567\tΑ;\t88\t0", "88;1234;2021;15/03/2021;Α ;567;0;12,50;0"},
        {"1234\tx\t12,50", ";1234;;;_;;0;12,50;"},
        {"1234\tx\t12,50\ty\t15/03\t567\tΑ\t88\t0", "88;1234;;15/03;Α;567;0;12,50;0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChangeLineToNewSchema(QString::fromUtf8(c.line)), QString::fromUtf8(c.converted)) << c.line;
}

TEST(CollectionLine, ShowsPaddedItemsAndWholeLineNumbers)
{
    // The nine items are padded to 7, 7, 5, 11, 3, 7, 8, 7 and 6 characters, which keeps the
    // columns of the list aligned: "88" is followed by five spaces, "1234" by three.
    const QString display = ImportLineDisplay(QStringLiteral("88;1234;2021;15/03/2021;_;567;0;12,50;0"),
                                              CollectionImportKind().displayWidths);
    EXPECT_EQ(display, QStringLiteral("88     1234   2021 15/03/2021 _  567    0       12,50  0     "));
    // The number part is padded to 12 characters: "Γραμμή 7" has 8 and gets four spaces. A long
    // number is not cut to fit: "Γραμμή 1234567" has 14, so the text follows at once.
    EXPECT_EQ(ImportLineItemText(7, QStringLiteral("x")), QStringLiteral("Γραμμή 7    x"));
    EXPECT_EQ(ImportLineItemText(1234567, QStringLiteral("x")), QStringLiteral("Γραμμή 1234567x"));
    EXPECT_EQ(ImportLineErrorEntry(3, QStringLiteral("a;b"), QStringLiteral("-E")),
              QStringLiteral("Line 3    a;b\r\n-E\r\n"));
    EXPECT_EQ(ImportLineErrorEntry(1234567, QStringLiteral("a"), QStringLiteral("-E")).left(13),
              QStringLiteral("Line 1234567a"));
}

TEST_F(CollectionImportTest, LinesGiveTheirErrorsInOrder)
{
    // 1234 is the one charge that passes both lookups: it is in an active, undeleted roll and in
    // M_DEBTS.
    charge(1234);
    charge(500, false);  // only in an inactive roll
    charge(501, true, true);  // only in a deleted roll
    charge(502, true, false, true, false);  // sent, but no such charge
    // An empty field ends the checks: with column 6 empty, the "x" in column 8 goes unreported.
    // With "5a" in column 6 instead, both errors are given, joined in a fixed order. A wrong
    // column count is also reported alone. 2147483648 is one above the largest signed 32-bit
    // number and counts as no number, and 12.50 fails because the decimal sign is the comma.
    struct Case {
        QStringList columns;
        const char *errors;
    } cases[] = {
        {{"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, ""},
        {{"12a", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, "-MIG_SRCID οχι αριθμός"},
        {{"1234", "x", "12,50", "y", "15/03/2021", "", "", "x", "0"}, "6ο πεδίο κενό"},
        {{"1234", "x", "12,50", "y", "15/03/2021", "5a", "", "x", "0"}, "-CLCID οχι αριθμός-CLCNO όχι αριθμός"},
        {{"500", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, "-MIG_SRCID δεν έχει σταλεί"},
        {{"501", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, "-MIG_SRCID δεν έχει σταλεί"},
        {{"502", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, "-MIG_SRCID δεν υπάρχει στο M_DEBTS"},
        {{"2147483648", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}, "-MIG_SRCID οχι αριθμός"},
        {{"1234", "x", "12.50", "y", "15/03/2021", "567", "", "88", "1,2,3"},
         "-TOTAL_CLL όχι αριθμός-PROSAV όχι αριθμός"},
        {{"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", ""}, "9ο πεδίο κενό"},
        {{"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88"},
         "-Στήλες γραμμής 8 αντί για 9: λείπει η στήλη 9"},
        {{"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0", ""},
         "-Στήλες γραμμής 10 αντί για 9: περισσεύει η στήλη 10"},
        {{"1234", "x", "12,50", "y", "15/03", "567", "", "88", "0"},
         "-CLCDATE όχι ημ/νία: η στήλη 5 δεν έχει ημερομηνία με έτος"},
        {{""}, "-Στήλες γραμμής 0 αντί για 9: λείπει η στήλη 1"},
    };
    // The joined columns are printed on a failure, since many cases differ in one field only.
    for (const Case &c : cases)
        EXPECT_EQ(errorsOf(line(c.columns)), QString::fromUtf8(c.errors)) << c.columns.join(QLatin1Char('|')).toStdString();
}

TEST_F(CollectionImportTest, ALineSeenBeforeIsADuplicateWhateverTheDateIsWrittenAs)
{
    charge(1234);
    // The key is charge, date, series and number, with "_" for the blank series. The amount has no
    // part in it, so a line with the same four values is a duplicate whatever its amount.
    exec(branch_, QStringLiteral("INSERT INTO MOPaymentsImports (UniqueImportLineKey) VALUES ('1234-15/03/2021-_-567')"));
    const QString duplicate = QStringLiteral(" - Η Εγγραφή αυτή έχει ήδη καταχωρηθεί ή απορριφθεί1234-15/03/2021-_-567");
    // The date enters the key in one form: 15/3/2021 and the date with spaces around it both
    // become 15/03/2021. Without this a rewritten file could be entered twice.
    for (const char *date : {"15/03/2021", "15/3/2021", " 15/03/2021 "})
        EXPECT_EQ(errorsOf(line({"1234", "x", "12,50", "y", QString::fromLatin1(date), "567", "", "88", "0"})), duplicate)
            << date;
    // One different part, number 568 for 567, is enough to make a new line.
    EXPECT_EQ(errorsOf(line({"1234", "x", "12,50", "y", "15/03/2021", "568", "", "88", "0"})), QString());
}

TEST_F(CollectionImportTest, AFileIsRefusedWithOneMessageBeforeAnythingIsWritten)
{
    const QString layout = QStringLiteral("Το αρχείο που υποδείξατε έχει λάθος γραμμογράφηση");
    const QByteArray utf8Line = (QStringLiteral("1234\tΚιθάρα\t12,50\ty\t15/03/2021\t567\t\t88\t0")).toUtf8();
    const QByteArray sound = line({"1234", "Κιθάρα", "12,50", "y", "15/03/2021", "567", "Α", "88", "0"});
    // An empty refusal means the file is accepted. The first two cases sit on either side of the
    // size limit: eight TABs, 12 letters and 9 more make 29 bytes, refused, and one letter more
    // makes 30, accepted. The NUL case gives its length, 5, because the text would otherwise end
    // at the NUL, and its literal is split so that the digits after \0 are not read as part of the
    // escape.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {"a29.txt", QByteArray(20, 'h').replace(0, 8, "\t\t\t\t\t\t\t\t") + QByteArray(9, 'x'), GetMessage(318)},
        {"a30.txt", QByteArray(21, 'h').replace(0, 8, "\t\t\t\t\t\t\t\t") + QByteArray(9, 'x'), QString()},
        {"tabs10.txt", file({kHeader + "\t", sound}), layout},
        {"tabs8.txt", file({"A\tB\tC\tD\tE\tF\tG\tH", sound}), layout},
        {"utf8.txt", file({kHeader, sound, utf8Line}), GetMessage(1360, {QStringLiteral("utf8.txt"), 3})},
        {"bom.txt", "\xEF\xBB\xBF" + file({kHeader, sound}), GetMessage(1360, {QStringLiteral("bom.txt"), 1})},
        {"nul.txt", file({kHeader, QByteArray("12\0" "34", 5), sound}),
         GetMessage(1361, {QStringLiteral("nul.txt"), 2, QStringLiteral("0x00")})},
        {"undefined.txt", file({kHeader, sound, "1234\t\x98"}),
         GetMessage(1361, {QStringLiteral("undefined.txt"), 3, QStringLiteral("0x98")})},
        {"greek.txt", file({kHeader, sound}), QString()},
    };
    for (const Case &c : cases) {
        const QString p = writeFile(QStringLiteral("in/") + QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(ImportFileRefusal(p, 9), c.refusal) << c.name;
    }
    // Each folder name has 120 characters, within the usual limit of 255 for one name, so only the
    // whole path is too long. The part below the test folder has 253 characters by itself.
    const QString deep = path(QStringLiteral("in/") + QString(120, QLatin1Char('d')) + QLatin1Char('/') +
                              QString(120, QLatin1Char('e')) + QStringLiteral("/long.txt"));
    // The length depends on where the test folder lies, so the premise is checked before the
    // refusal is.
    ASSERT_GT(deep.size(), 255);
    // writeFile takes a path relative to the test folder, so the root and its slash are cut off.
    // The content is well formed, which leaves the length as the only ground for refusal.
    writeFile(deep.mid(path().size() + 1), file({kHeader, sound}));
    EXPECT_EQ(ImportFileRefusal(deep, 9), GetMessage(318));

    // The refused file leaves no undo copy, no kept copy and no row.
    qint64 id = -1;
    prompts_.clear();
    // A refusal shows its message once and returns an empty path; callers tell a refused file from
    // an accepted one by that path, not by the id.
    EXPECT_EQ(ImportFileAccept(CollectionImportKind(), path(QStringLiteral("in/tabs10.txt")), id), QString());
    EXPECT_EQ(prompts_.texts(), QStringList{layout});
    EXPECT_EQ(undoRows(), 0);
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(count("MOPaymentFiles"), 0);
}

TEST_F(CollectionImportTest, AnAcceptedFileIsKeptUnderAFreeNameAndRecordedAsNamed)
{
    const QString source = collectionFile(QStringLiteral("O'Brien.txt"),
                                          {line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"})});
    // Occupies the name in the kept folder, so the new copy has to become O'Brien(1).txt and the
    // earlier file must keep its content.
    writeFile(QStringLiteral("data/PaymentsImports/O'Brien.txt"), "earlier");
    qint64 id = 0;
    const QString kept = ImportFileAccept(CollectionImportKind(), source, id);
    EXPECT_EQ(FileNameOfPath(kept), QStringLiteral("O'Brien(1).txt"));
    EXPECT_EQ(readFile(kept), readFile(source));
    EXPECT_EQ(readFile(path(QStringLiteral("data/PaymentsImports/O'Brien.txt"))), QByteArray("earlier"));
    EXPECT_EQ(undoRows(), 1);
    ASSERT_EQ(count("MOPaymentFiles"), 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT ImportID FROM MOPaymentFiles")).toInt(), id);
    // The row holds the path as the user gave it, not the changed name of the copy. The apostrophe
    // in it also shows that the value reaches the SQL unharmed.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT SourceFile FROM MOPaymentFiles")).toString(), source);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT KeptFile FROM MOPaymentFiles")).toString(), kept);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT UserName FROM MOPaymentFiles")).toString(),
              QStringLiteral("Δοκιμαστής"));
    EXPECT_TRUE(prompts_.texts().isEmpty()) << prompts_.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CollectionImportTest, AFailedStepTakesTheCopyBackAndShowsTheFailure)
{
    const QString source =
        collectionFile(QStringLiteral("c.txt"), {line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"})});
    qint64 id = 0;
    // No undo copy, no import.
    QDir(State().UndoFolderPath).removeRecursively();
    // The undo copy comes before the kept copy, so when its folder is missing nothing has been
    // kept yet.
    EXPECT_EQ(ImportFileAccept(CollectionImportKind(), source, id), QString());
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Αποτυχία δημιουργίας αρχείου επαναφοράς"));
    EXPECT_TRUE(keptFiles().isEmpty());
    // The folder has to be back, or the next call would stop at the undo copy again and never
    // reach the import row.
    QDir().mkpath(State().UndoFolderPath);
    // The import row cannot be written: the kept copy goes, the failure is told under 319.
    exec(branch_, QStringLiteral("DROP TABLE MOPaymentFiles"));
    prompts_.clear();
    EXPECT_EQ(ImportFileAccept(CollectionImportKind(), source, id), QString());
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].request.title, GetMessage(319));
    EXPECT_TRUE(prompts_.lastText().endsWith(GetMessage(320)));
    // By the time the row fails the copy has already been made, so an empty folder here means it
    // was removed again.
    EXPECT_TRUE(keptFiles().isEmpty());
    // A file that is not there.
    prompts_.clear();
    EXPECT_EQ(ImportFileAccept(CollectionImportKind(), path(QStringLiteral("in/none.txt")), id), QString());
    EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("53\r\n")));
}

// The window, driven offscreen.
class PaymentsInsertWindow : public CollectionImportTest {
protected:
    // What the drop target hands on when something is dropped on it.
    void dropOn(frmO_PaymentsInsert &w, QMimeData *data)
    {
        // The handler is called directly, without a drag and drop by the system. The data is
        // deleted right after, so the window must not hold on to it once the handler returns.
        w.lblOleDrop_OLEDragDrop(data);
        delete data;
    }
    // The caller owns the result; dropOn() takes it over and deletes it.
    QMimeData *files(const QStringList &paths)
    {
        auto *d = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        d->setUrls(urls);
        return d;
    }
    QColor duty(const frmO_PaymentsInsert &w) const { return w.ShapeOnDuty->palette().color(QPalette::Window); }
    // The state in which the window can take a file, expected both before the first import and
    // after each run. The file path has to be empty again, while the import id and the errors path
    // stay readable after the run.
    void expectIdle(const frmO_PaymentsInsert &w)
    {
        EXPECT_FALSE(w.running());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_FALSE(w.cmdFindFile->isHidden());
        EXPECT_EQ(duty(w), QColor(0, 0, 0));
        EXPECT_EQ(w.lblOleDrop->text(), QStringLiteral("Σύρετε και αφήστε το αρχείο εισπράξεων εδώ"));
        EXPECT_TRUE(w.import.filePath.isEmpty());
    }
    // Records what would be opened on the desktop, so a run with errors starts no viewer during
    // the tests.
    testsupport::RecordingLauncher launcher_;
};

TEST_F(PaymentsInsertWindow, TheDialogTakesAFileAndTheRunListsItsLines)
{
    charge(1234);
    charge(1235);
    const QString source = collectionFile(
        QStringLiteral("c.txt"), {line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}),
                                  line({"1235", "x", "7,00", "y", "16/03/2021", "568", "Α", "89", "0"})});
    frmO_PaymentsInsert w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Εισαγωγή Εισπράξεων"));
    expectIdle(w);

    // An empty name stands for a dialog left without a choice: it gives a message and must not
    // start the timer.
    prompts_.file(QString());
    w.cmdFindFile->click();
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Το όνομα του αρχείου δεν μπορεί να είναι κενό"));
    EXPECT_FALSE(w.TimerStart->isActive());

    prompts_.clear();
    prompts_.file(source);
    w.cmdFindFile->click();
    // Choosing a file only accepts it and starts the timer; the lines are read later, in the
    // timer's handler.
    EXPECT_TRUE(w.TimerStart->isActive());
    EXPECT_EQ(w.TimerStart->interval(), 1000);
    EXPECT_EQ(FileNameOfPath(w.import.filePath), QStringLiteral("c.txt"));
    // Calls the handler directly instead of waiting out the second, so the whole run is finished
    // when it returns.
    w.TimerStart_Timer();

    ASSERT_EQ(w.lstImport->count(), 2);
    EXPECT_TRUE(w.lstImport->item(1)->text().startsWith(QStringLiteral("Γραμμή 2    89     1235   2021 16/03/2021 Α")));
    // The line number is kept as data on the item as well, so it need not be read back from the
    // padded text.
    EXPECT_EQ(w.lstImport->item(1)->data(Qt::UserRole).toInt(), 2);
    // The label shows the line handled last, here the second.
    EXPECT_TRUE(w.Label1->text().startsWith(QStringLiteral("89     1235")));
    EXPECT_EQ(prompts_.lastText(), CollectionImportKind().finishedText);
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_EQ(count("MOPaymentsImportsErrors"), 0);
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Εισαγωγή αρχείου εισπράξεων'"))
                  .toInt(),
              1);
    expectIdle(w);
    testsupport::saveTestPicture(&w, QStringLiteral("frmO_PaymentsInsert"));
}

TEST_F(PaymentsInsertWindow, DropsAreCheckedAndErrorsGoToTheErrorsFileAndTheViewer)
{
    charge(1234);
    const QString first = collectionFile(
        QStringLiteral("first.txt"), {line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"}),
                                      line({"12a", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"})});
    // Eight columns, so the count error is the only one reported, although the "x" in column 8 is
    // no number either.
    const QString second = collectionFile(
        QStringLiteral("second.txt"), {line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "x"})});
    frmO_PaymentsInsert w;
    w.show();

    // Two files at once are refused as a whole; the first is not taken in place of both.
    dropOn(w, files({first, second}));
    EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(318)});
    prompts_.clear();
    // Dropped text carries no file. The failure is shown in a message and must not leave the
    // handler as an exception.
    auto *text = new QMimeData;
    text->setText(QStringLiteral("κείμενο"));
    dropOn(w, text);
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].request.title, GetMessage(319));
    EXPECT_TRUE(prompts_.lastText().endsWith(GetMessage(320)));
    EXPECT_FALSE(w.TimerStart->isActive());
    EXPECT_EQ(count("MOPaymentFiles"), 0);

    prompts_.clear();
    dropOn(w, files({first}));
    ASSERT_TRUE(w.TimerStart->isActive());
    w.TimerStart_Timer();
    // Read after the run, since the name is built from the import id, which exists only once the
    // file is accepted.
    const QString errorsFile = w.import.errorsFilePath;
    EXPECT_EQ(FileNameOfPath(errorsFile), QString::number(w.import.importId) + QStringLiteral("_Errors.txt"));
    EXPECT_EQ(prompts_.lastText(),
              QStringLiteral("Κατά την εισαγωγή προέκυψαν σφάλματα. Ανατρέξτε στο αρχείο: ") + errorsFile);
    EXPECT_EQ(launcher_.openedWithDesktop(), QStringList{platform::os::nativePath(errorsFile)});
    // In the list the errors are appended to the line after "§", while the errors file puts them
    // on the next line and closes the entry with a blank one. The line without errors does not
    // appear in that file.
    EXPECT_TRUE(w.lstImport->item(1)->text().endsWith(QStringLiteral(" §-MIG_SRCID οχι αριθμός")));
    EXPECT_EQ(readFile(errorsFile),
              platform::os::toCodePage(QStringLiteral("Line 2    88;12a;2021;15/03/2021;_;567;0;12,50;0\r\n"
                                                      "-MIG_SRCID οχι αριθμός\r\n\r\n"),
                                       platform::os::CodePage::Windows1253));
    expectIdle(w);

    // The second file's lines number on from the first's.
    dropOn(w, files({second}));
    w.TimerStart_Timer();
    // The list is emptied for each run but the line counter is not: the first file had two lines,
    // so the only line of the second is number 3.
    ASSERT_EQ(w.lstImport->count(), 1);
    EXPECT_EQ(w.lstImport->item(0)->data(Qt::UserRole).toInt(), 3);
    // Both runs leave rows, told apart by import ids 1 and 2. MIG_SRCID is stored as it was read,
    // so "12a" survives even though it is no number.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(SourceFileLineNUmber || ':' || MOPaymentFilesImportID "
                                             "|| ':' || MIG_SRCID || ':' || reason, '|') FROM MOPaymentsImportsErrors"))
                  .toString(),
              QStringLiteral("2:1:12a:-MIG_SRCID οχι αριθμός|3:2:1234:-Στήλες γραμμής 8 αντί για 9: λείπει η στήλη 9"));
}

TEST_F(PaymentsInsertWindow, TheCashBookOpensANewWindowModally)
{
    CollectionImportInstall();
    EXPECT_TRUE(CashBookEntryGet(QStringLiteral("frmO_PaymentsInsert")));
    // Puts an empty entry back, so the registration does not carry over into other tests of the
    // same process.
    CashBookEntrySet(QStringLiteral("frmO_PaymentsInsert"), {});
    bool shown = false;
    // Has to be set up before PaymentsImportShow, which blocks until the window closes; the Escape
    // key sent from here is what lets it return.
    testsupport::whileModal<frmO_PaymentsInsert>(
        [&shown](frmO_PaymentsInsert &w) {
            shown = w.import.lineNumber == 0 && w.lstImport->count() == 0;
            QTest::keyClick(&w, Qt::Key_Escape);
        },
        [](frmO_PaymentsInsert &w) { w.reject(); });
    QWidget parent;
    PaymentsImportShow(&parent);
    EXPECT_TRUE(shown);
}

// Malformed files and lines never stop the import: a file is refused whole with nothing written,
// or every line that fails is reported with its number in the errors file and an error row.
TEST_F(CollectionImportTest, MalformedFilesAreRefusedWholeOrReportedLineByLine)
{
    charge(1234);
    // A fixed seed gives the same files on every run, so a failing file number can be reproduced.
    QRandomGenerator random(20261218);
    const QByteArray sound = line({"1234", "x", "12,50", "y", "15/03/2021", "567", "", "88", "0"});
    // Works on its own copy of the line. A result may still be valid: the default case changes
    // nothing and the random byte may equal the one it replaces. The test therefore relies on what
    // the run reports and does not expect each mangled line to fail.
    const auto mangled = [&](QByteArray l) -> QByteArray {
        switch (random.bounded(7)) {
        // bounded() excludes its upper limit, so at least one byte is cut, and the result can be
        // empty.
        case 0: return l.left(random.bounded(l.size()));  // cut
        case 1: return l.insert(random.bounded(l.size()), '\t');  // an extra TAB
        case 2: l[random.bounded(l.size())] = char(random.bounded(256)); return l;  // a binary byte
        case 3: return QByteArray(10000, '7') + "\t" + l;  // a line of 10,000 characters
        case 4: return QByteArray();  // blank
        case 5: return l.replace('\t', ";");
        default: return l;
        }
    };
    qint64 reported = 0;
    for (int f = 0; f < 40; ++f) {
        // The header goes through mangled() in about one file of five. If it were damaged more
        // often, most files would be refused early and few lines would reach the checker.
        QList<QByteArray> lines{random.bounded(5) == 0 ? mangled(kHeader) : kHeader};
        const int n = 1 + random.bounded(6);
        for (int i = 0; i < n; ++i)
            lines << (random.bounded(3) == 0 ? sound : mangled(sound));
        const QString p = writeFile(QStringLiteral("fuzz/%1.txt").arg(f), file(lines));
        SCOPED_TRACE(f);
        // Taken anew for each file, because the table and the folder keep growing over the 40
        // rounds and a refusal must leave both as they were.
        const qint64 filesBefore = count("MOPaymentFiles");
        const qint64 keptBefore = keptFiles().size();
        // A new state for each file, unlike the window, which keeps its state from one file to the
        // next.
        ImportRunState state;
        state.filePath = ImportFileAccept(CollectionImportKind(), p, state.importId);
        if (state.filePath.isEmpty()) {
            EXPECT_EQ(count("MOPaymentFiles"), filesBefore);
            EXPECT_EQ(keptFiles().size(), keptBefore);
            continue;
        }
        QList<long> shown, failed;
        ImportRunView view;
        view.lineShown = [&](const QString &, long number, const QString &) { shown << number; };
        // lineFailed does not get a number, so the last one shown is used. This relies on a line
        // being shown before its failure is reported; otherwise last() would run on an empty list.
        view.lineFailed = [&](const QString &errors) {
            EXPECT_FALSE(errors.isEmpty());
            failed << shown.last();
        };
        ImportRun(CollectionImportKind(), state, view);
        // Each failure must have exactly one row under this import id, since the same line numbers
        // come back in other files.
        for (long number : failed) {
            EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MOPaymentsImportsErrors WHERE "
                                                     "SourceFileLineNUmber = %1 AND MOPaymentFilesImportID = %2 "
                                                     "AND reason <> ''")
                                          .arg(number)
                                          .arg(state.importId))
                          .toInt(),
                      1);
            EXPECT_TRUE(platform::os::fromCodePage(readFile(state.errorsFilePath), platform::os::CodePage::Windows1253)
                            .contains(QStringLiteral("Line %1").arg(number).leftJustified(10, QLatin1Char(' '))));
        }
        reported += failed.size();
    }
    // Guards against an empty pass: if every file were refused, the checks in the loop above would
    // never run.
    EXPECT_GT(reported, 0);
    // The total also catches rows in excess, such as one written for a line that had no error.
    EXPECT_EQ(count("MOPaymentsImportsErrors"), reported);
}

}  // namespace
