// The yearly fee statement: the year's rows, the three files of the SCRAP folder checked byte by
// byte and against the authority's schema, the school's tax number, failures that leave the
// earlier files whole, and the window driven offscreen from the cash book's print menu.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/os/codepage.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/test_pictures.h"
#include "support/unwritable_folder.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Both numbers pass the Greek tax number check: with 123456783 the weighted sum of the first eight
// digits is 1004, which leaves 3 modulo 11, the last digit. The first is the school's stored
// number in most tests, the second the one typed in its place, so a test can tell which of the two
// reached the file.
const QString kValidAfm = QStringLiteral("094019245");
const QString kOtherValidAfm = QStringLiteral("123456783");

// A file that can't be opened gives the same empty array as an empty one, so tests that care about
// presence ask QFile::exists instead.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program's standard output (and whether it ended with 0).
QByteArray programOutput(const QString &program, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    // The error channel is merged in because xmllint and iconv report their complaints there, and
    // the callers show the returned text when a check fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAll();
}

// The directory is a string literal fixed when the test is built, so the schema is found through
// the source tree and must stay under accounting/ there.
QString schemaPath()
{
    return QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/accounting/pol1195.xsd");
}

// xmllint's verdict on the file ("" when it validates).
QString schemaErrors(const QString &xmlPath)
{
    bool ok = false;
    // With --noout the document itself is not echoed, so what comes back on failure is the
    // validator's messages. Returning them rather than a bool lets EXPECT_EQ print the reason.
    const QByteArray out = programOutput(QStringLiteral("xmllint"),
                                         {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaPath(), xmlPath}, &ok);
    return ok ? QString() : QString::fromUtf8(out);
}

// Tests put rows straight into the branch database through the helpers below, then call the query
// and file functions directly. FeeStatementWindow adds the window on top of the same data.
class FeeStatement : public testsupport::CashBookTest {
protected:
    // The base runs first, since the scrap folder's path and the branch database are used right
    // after it. Storing a valid school number here lets the window go straight to writing; tests
    // of the question store another one later.
    void SetUp() override
    {
        CashBookTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
        firma(kValidAfm);
    }
    void TearDown() override
    {
        // The entry is set through a free function and so isn't tied to this fixture object;
        // emptying it here keeps one test's window from staying attached to the cash book in the
        // next.
        CashBookEntrySet(QStringLiteral("frmO_POL1195"), {});
        CashBookTest::TearDown();
    }
    void student(qint64 agm, const char *surname, const char *name, const char *afm, const char *taxLast = nullptr,
                 const char *taxFirst = nullptr)
    {
        // A null pointer becomes SQL NULL while "" stays an empty text, so leaving out afm or the
        // tax-obliged names really tests missing values. The literals are Greek, hence UTF-8.
        const auto text = [](const char *t) { return t ? Variant(QString::fromUtf8(t)) : Variant::null(); };
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, AFM, TaxObligedLastName, TaxObligedFirstName) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {Variant(agm), text(surname), text(name), text(afm), text(taxLast), text(taxFirst)});
    }
    // Tests fill this by position, as in {1, "7", "2011-03-01", true}, so the order of the fields
    // matters. The defaults describe a fee in force within 2011; each flag set to true turns it
    // into a row that the statement must leave out.
    struct Receipt {
        qint64 agm;
        const char *amount;
        const char *date = "2011-05-10";
        bool expense = false;
        bool canceled = false;
        bool deleted = false;
    };
    // The amount is parsed with a decimal point whatever the locale, and the flags are stored as 0
    // or 1. AGM isn't checked against M_MASTER, which lets tests add a receipt with no student by
    // passing 0.
    void receipt(const Receipt &r)
    {
        exec(branch_,
             QStringLiteral("INSERT INTO O_APOD (AR_APOD, AGM, AMMOUNT, DATE, EXPENSE, CANCELED, DELETED, SCHOOL_ID) "
                            "VALUES ('Α1', ?, ?, ?, ?, ?, ?, 1)"),
             {Variant(r.agm), Variant(QString::fromLatin1(r.amount).toDouble()), Variant(QString::fromLatin1(r.date)),
              Variant(qint64(r.expense)), Variant(qint64(r.canceled)), Variant(qint64(r.deleted))});
    }
    // The update has no WHERE and inserts nothing, so it needs the FIRMA row to exist already.
    void firma(const QString &afm) { exec(branch_, QStringLiteral("UPDATE FIRMA SET AFM = ?"), {Variant(afm)}); }
    QString firmaAfm() const { return scalar(branch_, QStringLiteral("SELECT AFM FROM FIRMA")).toString(); }
    // The stem comes from the same function as the program's names, so these tests follow a change
    // of naming without noticing it. The branch is part of the stem, which lets a test name
    // another branch's file in the same folder.
    QString file(const char *extension, int year = 2011, int branch = 1) const
    {
        return State().ScrapFolderPath + QLatin1Char('/') + FeeStatementFileStem(branch, year) +
               QString::fromLatin1(extension);
    }
    // The payers of the statement fixture: with and without a tax number, names that XML and CSV
    // must carry, the tax-obliged person's names in place of the student's.
    void payers()
    {
        student(1, "Α&Β", "Ελένη", "123456783");
        student(2, "Παπάς;Γ", "Νίκος", nullptr);
        student(3, "Κώστα", "Μαρία", "998877666", "Κωστόπουλος", "Πέτρος");
        // Student 1 totals 1000.25 + 250.25 = 1250.5, student 2 totals 100 and student 3 totals
        // 35.75. The dates 2011-01-01 and 2011-12-31 are the two ends of the year, so losing
        // either end would change an expected total.
        receipt({1, "1000.25"});
        receipt({1, "250.25", "2011-12-31"});
        receipt({2, "100"});
        receipt({3, "35.75", "2011-01-01"});
    }

    // With today held at 15 March 2012, last year is 2011, which is the year the window opens on
    // and the default year of the receipts.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2012, 3, 15), QTime(10, 0))};
    // Requests to open something on the desktop are recorded here, and the window tests read them
    // back through opened().
    testsupport::RecordingLauncher launcher_;
};

TEST_F(FeeStatement, QueriesTakeTheWholeCalendarYear)
{
    for (const BoundSql &q : {FeeStatementGridQuery(2011), FeeStatementRowsQuery(2011)}) {
        // This has to stop the test, because first() and last() on an empty list are undefined.
        // The dates are expected at the two ends of the list, so any further parameter must be
        // bound between them.
        ASSERT_GE(q.params.size(), 2);
        EXPECT_EQ(q.params.first().toDate(), QDate(2011, 1, 1));
        EXPECT_EQ(q.params.last().toDate(), QDate(2011, 12, 31));
    }
}

// Rows are grouped by student, not by tax number: students 1 and 2 share 123456783 and still give
// two rows. Student 1 comes to 100 - 50 = 50, because the credit note counts with its sign while
// the expense, the cancelled, the deleted and the out-of-year rows add nothing.
TEST_F(FeeStatement, OnlyFeesInForceOfTheYearAreSummedPerPayer)
{
    student(1, "Αλεξίου", "Άννα", "123456783");
    student(2, "Βλάχου", "Ιωάννα", "123456783");  // two children of one payer
    student(3, "Γεωργίου", "Δημήτρης", nullptr);
    receipt({1, "100"});
    receipt({2, "60"});
    receipt({1, "-50"});  // a credit note
    receipt({1, "7", "2011-03-01", true});  // an expense that carries the student
    receipt({1, "8", "2011-03-01", false, true});  // cancelled
    receipt({1, "9", "2011-03-01", false, false, true});  // deleted
    receipt({1, "11", "2010-12-31"});
    receipt({1, "13", "2012-01-01"});
    // 20.10 + 0.20 has no exact binary form, so the totals are rounded to two places before they
    // are compared; the expected text is 20.3, without a trailing zero.
    receipt({3, "20.10"});
    receipt({3, "0.20"});
    // No M_MASTER row has AGM 0, so this amount must not turn up as a fourth row.
    receipt({0, "500"});  // no student

    platform::db::Database db = OpenDB(State().BranchDBPath, false, false);
    const BoundSql rows = FeeStatementRowsQuery(2011);
    // The order of the rows is checked too: the student without a tax number comes last, and the
    // NULL reads back as empty text before the first bar.
    platform::db::Recordset rs = db.openRecordset(rows.sql, platform::db::RecordsetType::Snapshot, rows.params);
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs.value(QStringLiteral("AFM")).toString() + QLatin1Char('|') +
                   rs.value(QStringLiteral("FY_LastName")).toString() + QLatin1Char('|') +
                   rs.value(QStringLiteral("TOTAL")).toMoney().rounded(2).toSqlText();
    EXPECT_EQ(got, (QStringList{QStringLiteral("123456783|Αλεξίου|50"), QStringLiteral("123456783|Βλάχου|60"),
                                QStringLiteral("|Γεωργίου|20.3")}));

    // The grid has its own query, so it is checked separately for the same three students and the
    // same sum of 50 for the first.
    const BoundSql grid = FeeStatementGridQuery(2011);
    platform::db::Recordset g = db.openRecordset(grid.sql, platform::db::RecordsetType::Snapshot, grid.params);
    EXPECT_EQ(g.recordCount(), 3);
    EXPECT_EQ(g.value(QStringLiteral("AGM")).toInt(), 1);
    EXPECT_EQ(g.value(QStringLiteral("SumAmmount")).toMoney().rounded(2), platform::Money::fromUnits(50));
}

// A semicolon, a quote or a line break puts the field in quotes, and a quote inside is doubled. An
// ampersand needs nothing here, although the XML has to escape it.
TEST_F(FeeStatement, CsvFieldsWithSeparatorsOrQuotesAreQuoted)
{
    const struct {
        const char *in, *out;
    } cases[] = {{"Παπάς", "Παπάς"},        {"Παπάς;Γ", "\"Παπάς;Γ\""}, {"Ο \"Μικρός\"", "\"Ο \"\"Μικρός\"\"\""},
                 {"Α&Β", "Α&Β"},            {"", ""},                   {"Α\r\nΒ", "\"Α\r\nΒ\""}};
    for (const auto &c : cases)
        EXPECT_EQ(FeeStatementCsvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(FeeStatement, FilesCarryEveryRowInTheirFormats)
{
    payers();
    const FeeStatementFiles r = FeeStatementFilesWrite(State().ScrapFolderPath, 2011, kValidAfm);
    ASSERT_TRUE(r.ok) << r.failedFile.toStdString() << " " << r.cause.toStdString();
    EXPECT_EQ(r.xmlPath, file(".XML"));
    EXPECT_EQ(r.rows, 3);

    const QByteArray xml = fileBytes(file(".XML"));
    // The file must start with the three-byte UTF-8 mark; mid(3) below removes it, as it would
    // otherwise stick to the first line and break the comparison.
    ASSERT_TRUE(xml.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(xml.endsWith("\r\n"));
    // Splitting on CR LF means that a lone CR or LF stays inside a line, where the loop finds it.
    // The closing CR LF yields one last empty entry, matched by the empty string that ends the
    // expected list.
    const QStringList lines = QString::fromUtf8(xml.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty());
    for (const QString &l : lines) {
        EXPECT_FALSE(l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r'))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QLatin1Char(' ')) || l.startsWith(QLatin1Char('\t'))) << l.toStdString();
    }
    // Payers with a tax number come first, with T, F and S wrapped in ID. The one without a number
    // follows, with F and S directly under PSD and no ID at all. Student 3 appears under the
    // tax-obliged person's names, and amounts use a point without trailing zeros.
    const QStringList expected{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<Pfd xmlns=\"http://www.gsis.gr/pfd/1.0\">"),
        QStringLiteral("<PrivateSchools>"),
        QStringLiteral("<PSDList Year=\"2011\">"),
        QStringLiteral("<PSD>"), QStringLiteral("<ID>"), QStringLiteral("<T>123456783</T>"),
        QStringLiteral("<F>Ελένη</F>"), QStringLiteral("<S>Α&amp;Β</S>"), QStringLiteral("</ID>"),
        QStringLiteral("<A>1250.5</A>"), QStringLiteral("</PSD>"),
        QStringLiteral("<PSD>"), QStringLiteral("<ID>"), QStringLiteral("<T>998877666</T>"),
        QStringLiteral("<F>Πέτρος</F>"), QStringLiteral("<S>Κωστόπουλος</S>"), QStringLiteral("</ID>"),
        QStringLiteral("<A>35.75</A>"), QStringLiteral("</PSD>"),
        QStringLiteral("<PSD>"), QStringLiteral("<F>Νίκος</F>"), QStringLiteral("<S>Παπάς;Γ</S>"),
        QStringLiteral("<A>100</A>"), QStringLiteral("</PSD>"),
        QStringLiteral("</PSDList>"),
        QStringLiteral("</PrivateSchools>"),
        QStringLiteral("<CompanyTIN>094019245</CompanyTIN>"),
        QStringLiteral("</Pfd>"),
        QString()};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(schemaErrors(file(".XML")), QString());

    bool ok = false;
    // Decoding with an outside tool checks the code page independently of the program's own
    // conversion. Unlike the XML, amounts here use a decimal comma, a missing tax number leaves
    // the first field empty, and a blank line ends the file.
    const QByteArray csv = programOutput(QStringLiteral("iconv"),
                                         {QStringLiteral("-f"), QStringLiteral("CP1253"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), file(".CSV")},
                                         &ok);
    ASSERT_TRUE(ok) << csv.toStdString();
    EXPECT_EQ(QString::fromUtf8(csv), QStringLiteral("Α.Φ.Μ.;ΕΠΩΝΥΜΟ;ΟΝΟΜΑ;ΠΟΣΟΝ\r\n"
                                                     "123456783;Α&Β;Ελένη;1250,5\r\n"
                                                     "998877666;Κωστόπουλος;Πέτρος;35,75\r\n"
                                                     ";\"Παπάς;Γ\";Νίκος;100\r\n"
                                                     "\r\n"));

    // An XLSX is a zip archive, so its text can't be searched in the raw bytes; unzip -p prints
    // the unpacked members one after another. The headings looked for are the query's field names.
    const QByteArray sheet = programOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), file(".XLSX")});
    for (const char *column : {"AFM", "FY_LastName", "FY_FirstName", "TOTAL"})
        EXPECT_TRUE(sheet.contains(column)) << column;
    EXPECT_TRUE(sheet.contains("Κωστόπουλος"));
    // Nothing of the run is left beside the files.
    EXPECT_EQ(QDir(State().ScrapFolderPath).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(FeeStatement, AYearWithoutRowsGivesTheFrameOnlyAndAValidDocument)
{
    // The table isn't empty, but a receipt without a student gives no row for the statement.
    receipt({0, "10"});
    // A workbook from an earlier run is imitated, since a year without rows must remove it rather
    // than merely not write one.
    QFile stale(file(".XLSX"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const FeeStatementFiles r = FeeStatementFilesWrite(State().ScrapFolderPath, 2011, kValidAfm);
    ASSERT_TRUE(r.ok);
    const QStringList lines = QString::fromUtf8(fileBytes(file(".XML")).mid(3)).split(QStringLiteral("\r\n"));
    // Eight lines of frame, from the XML declaration to the closing Pfd, plus the empty entry
    // after the last CR LF.
    EXPECT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.value(3), QStringLiteral("<PSDList Year=\"2011\">"));
    EXPECT_EQ(lines.value(4), QStringLiteral("</PSDList>"));
    EXPECT_EQ(schemaErrors(file(".XML")), QString());
    EXPECT_EQ(fileBytes(file(".CSV")), platform::os::toCodePage(QStringLiteral("Α.Φ.Μ.;ΕΠΩΝΥΜΟ;ΟΝΟΜΑ;ΠΟΣΟΝ\r\n\r\n"),
                                                                platform::os::CodePage::Windows1253));
    EXPECT_FALSE(QFile::exists(file(".XLSX")));  // would disagree with the other two
}

TEST_F(FeeStatement, ANullTotalIsWrittenZero)
{
    student(1, "Αλεξίου", "Άννα", "123456783");
    // The helper can't store a NULL amount, so the row is inserted by hand. It also leaves out the
    // flags and SCHOOL_ID, and must still count as a fee in force. SQL's SUM over nothing but NULL
    // is NULL, which both files must show as 0.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (AGM, AMMOUNT, DATE) VALUES (1, NULL, '2011-02-02')"));
    ASSERT_TRUE(FeeStatementFilesWrite(State().ScrapFolderPath, 2011, kValidAfm).ok);
    EXPECT_TRUE(fileBytes(file(".XML")).contains("<A>0</A>\r\n"));
    EXPECT_TRUE(fileBytes(file(".CSV")).endsWith(";0\r\n\r\n"));
    EXPECT_EQ(schemaErrors(file(".XML")), QString());
}

TEST_F(FeeStatement, AnUnwritableFolderNamesTheFileAndKeepsTheEarlierOnes)
{
    payers();
    ASSERT_TRUE(FeeStatementFilesWrite(State().ScrapFolderPath, 2011, kValidAfm).ok);
    const QByteArray xml = fileBytes(file(".XML")), csv = fileBytes(file(".CSV")), sheet = fileBytes(file(".XLSX"));
    // This raises student 2 from 100 to 101, so a file written again despite the failure would
    // differ from the bytes kept above.
    receipt({2, "1"});
    FeeStatementFiles r;
    {
        // The branch database stays open across the change of identity that the lock may take.
        const platform::db::Database open = OpenDB(State().BranchDBPath, false, false);
        testsupport::UnwritableFolder locked(State().ScrapFolderPath);
        // Without a lock that really holds, the write would succeed and the test would say nothing
        // about failures.
        ASSERT_TRUE(locked.holds());
        r = FeeStatementFilesWrite(State().ScrapFolderPath, 2011, kValidAfm);
    }
    EXPECT_FALSE(r.ok);
    // The lock has ended with the block, so the files can be read again. The XML is the file named
    // in the failure, and all three must still have their earlier bytes.
    EXPECT_EQ(r.failedFile, file(".XML"));
    EXPECT_FALSE(r.cause.isEmpty());
    EXPECT_EQ(fileBytes(file(".XML")), xml);
    EXPECT_EQ(fileBytes(file(".CSV")), csv);
    EXPECT_EQ(fileBytes(file(".XLSX")), sheet);
}

// The window over the cash book.
class FeeStatementWindow : public FeeStatement {
protected:
    void SetUp() override
    {
        FeeStatement::SetUp();
        // The window is hooked into the cash book after the common set-up; the fixture's TearDown
        // takes the hook out again.
        FeeStatementInstall();
    }
    // Runs the window from the cash book's print menu; `drive` works it while it is shown.
    void fromCashBook(const std::function<void(frmO_POL1195 &)> &drive)
    {
        frmO_Tameio cashBook;
        cashBook.resize(1000, 700);
        cashBook.show();
        ASSERT_TRUE(cashBook.mnuPOL1195->isEnabled());
        // The driver has to be in place before the menu is triggered, because the modal window
        // then runs its own event loop and nothing after trigger() executes until it closes.
        // Escape closes it once drive is done, so tests can look at the results as soon as this
        // helper returns.
        testsupport::whileModal<frmO_POL1195>(
            [drive](frmO_POL1195 &f) {
                drive(f);
                QTest::keyClick(&f, Qt::Key_Escape);
            },
            [](frmO_POL1195 &f) { f.reject(); });
        cashBook.mnuPOL1195->trigger();
    }
    void create(frmO_POL1195 &f)
    {
        // A failed ASSERT leaves this helper without the click but doesn't stop the calling test,
        // whose later checks still run.
        ASSERT_TRUE(f.cmdCreate->isEnabled());
        f.cmdCreate->click();
    }
    QStringList opened() const { return launcher_.openedWithDesktop(); }
};

TEST_F(FeeStatementWindow, OpensOnLastYearAndWritesTheFilesThenShowsTheFolder)
{
    payers();
    // These two lie just outside 2011 on either side. Their odd amount makes a leak easy to see:
    // 999 must not occur anywhere in the XML.
    receipt({1, "999", "2012-01-05"});
    receipt({2, "999", "2010-12-31"});
    // The answer is queued beforehand, as the message appears while the click in create() is still
    // being handled.
    prompts_.answer(Answer::Ok);
    fromCashBook([&](frmO_POL1195 &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ΠΟΛ. 1195"));
        EXPECT_EQ(f.DTPicker1->date().year(), 2011);
        EXPECT_EQ(f.DTPicker1->displayFormat(), QStringLiteral("yyyy"));
        EXPECT_EQ(f.Data1->rowCount(), 3);
        EXPECT_EQ(f.DBGrid1->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Σύνολο εισπ. / ΑΓΜ"));
        testsupport::saveTestPicture(&f, QStringLiteral("frmO_POL1195"));
        create(f);
    });
    // One message carries the path of the XML file, whereas the launcher receives the folder and
    // not a file.
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), GetMessage(227, {Variant(file(".XML"))}));
    EXPECT_EQ(opened(), QStringList{State().ScrapFolderPath});
    EXPECT_TRUE(fileBytes(file(".XML")).contains("<A>1250.5</A>"));
    EXPECT_FALSE(fileBytes(file(".XML")).contains("999"));
}

TEST_F(FeeStatementWindow, TheButtonWantsMoreThanOneRowAndTheYearRefreshesTheList)
{
    student(1, "Αλεξίου", "Άννα", "123456783");
    student(2, "Βλάχου", "Ιωάννα", nullptr);
    // The years give one row for 2011, two for 2010 and none for 2009. One row is not enough for
    // the button, two are, and going back to none must disable it again.
    receipt({1, "10", "2011-05-05"});
    receipt({1, "10", "2010-05-05"});
    receipt({2, "10", "2010-06-05"});
    fromCashBook([&](frmO_POL1195 &f) {
        EXPECT_EQ(f.Data1->rowCount(), 1);
        EXPECT_FALSE(f.cmdCreate->isEnabled());
        // The list and the button are checked straight after setDate, so the refresh has to happen
        // within the date's change signal and not on a later event.
        f.DTPicker1->setDate(QDate(2010, 1, 1));
        EXPECT_EQ(f.Data1->rowCount(), 2);
        EXPECT_TRUE(f.cmdCreate->isEnabled());
        f.DTPicker1->setDate(QDate(2009, 1, 1));
        EXPECT_FALSE(f.cmdCreate->isEnabled());
    });
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(FeeStatementWindow, AnInvalidSchoolTaxNumberIsAskedFor)
{
    payers();
    struct Case {
        const char *stored;
        std::optional<QString> typed;  // nullopt: cancelled
        bool written;
    };
    // Only the first case types a valid number. 123456789 fails because its check digit should be
    // 3, as 094019240 fails because its own should be 5. Cancelling and confirming an empty field
    // must end just like an invalid number.
    const Case cases[] = {{"123", kOtherValidAfm, true},
                          {"", QStringLiteral("123456789"), false},
                          {"094019240", std::nullopt, false},
                          {"", QString(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        firma(QString::fromLatin1(c.stored));
        // The first case writes the file, so it is removed before each round; otherwise the later
        // cases would find it and seem to have written. Prompts and launches are cleared for the
        // same reason.
        QFile::remove(file(".XML"));
        prompts_.clear();
        launcher_.clear();
        if (c.typed)
            prompts_.input(*c.typed);
        else
            prompts_.cancelInput();
        prompts_.answer(Answer::Ok);
        fromCashBook([&](frmO_POL1195 &f) { create(f); });
        // Two prompts come up either way: the question, then the completion message or the
        // refusal.
        ASSERT_EQ(prompts_.count(), 2);
        EXPECT_EQ(prompts_.texts().first(), QStringLiteral("Παρακαλώ δώστε έγκυρο ΑΦΜ της επιχείρησής σας"));
        EXPECT_EQ(QFile::exists(file(".XML")), c.written);
        if (c.written) {
            // An accepted number is both stored in FIRMA and used in the same run's XML. After a
            // refusal the stored value stays as it was.
            EXPECT_EQ(firmaAfm(), kOtherValidAfm);
            EXPECT_TRUE(fileBytes(file(".XML")).contains("<CompanyTIN>123456783</CompanyTIN>\r\n</Pfd>"));
        } else {
            EXPECT_EQ(prompts_.lastText(), QStringLiteral("Ο ΑΦΜ δεν είναι έγκυρος"));
            EXPECT_EQ(firmaAfm(), QString::fromLatin1(c.stored));
            EXPECT_TRUE(opened().isEmpty());
        }
    }
}

TEST_F(FeeStatementWindow, WithoutTheSchoolsRowNothingIsWritten)
{
    payers();
    // With no row to read or update, a number typed by the user would have nowhere to go. The
    // single expected prompt shows that the window reports this instead of asking for one.
    exec(branch_, QStringLiteral("DELETE FROM FIRMA"));
    prompts_.answer(Answer::Ok);
    fromCashBook([&](frmO_POL1195 &f) { create(f); });
    EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(1237)});
    EXPECT_FALSE(QFile::exists(file(".XML")));
    EXPECT_FALSE(QFile::exists(file(".CSV")));
}

TEST_F(FeeStatementWindow, ASecondRunReplacesTheFilesAndLeavesOtherBranchesAndNoQuery)
{
    payers();
    // Another branch's statement for the same year lies in the same folder, and its content must
    // survive both runs.
    QFile other(file(".XML", 2011, 2));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("branch 2");
    other.close();
    // Each of the two runs shows a message, so one standing answer serves both.
    prompts_.answerAllWith(Answer::Ok);
    fromCashBook([&](frmO_POL1195 &f) { create(f); });
    // Student 2 goes from 100 to 150. Having no tax number, this payer is the last row, which is
    // why the CSV can be checked by its ending.
    receipt({2, "50"});
    fromCashBook([&](frmO_POL1195 &f) { create(f); });
    EXPECT_EQ(prompts_.count(), 2);
    EXPECT_TRUE(fileBytes(file(".XML")).contains("<A>150</A>"));
    EXPECT_TRUE(fileBytes(file(".CSV")).endsWith(";150\r\n\r\n"));
    EXPECT_EQ(fileBytes(file(".XML", 2011, 2)), QByteArray("branch 2"));
    // Neither the database's own catalogue nor the QueryDefs table may hold a saved query of this
    // name after the runs.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%POL1195%'")).toInt(), 0);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM QueryDefs WHERE Name LIKE '%POL1195%'")).toInt(), 0);
}

TEST_F(FeeStatementWindow, AFailedWriteShowsTheFileAndOpensNothing)
{
    payers();
    prompts_.answer(Answer::Ok);
    // The database is opened before the folder is locked and stays open until after the lock is
    // released, since locals are destroyed in reverse order.
    const platform::db::Database open = OpenDB(State().BranchDBPath, false, false);
    testsupport::UnwritableFolder locked(State().ScrapFolderPath);
    ASSERT_TRUE(locked.holds());
    fromCashBook([&](frmO_POL1195 &f) { create(f); });
    // Just one message means that the failure was reported and no completion message followed it.
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_TRUE(prompts_.lastText().contains(file(".XML"))) << prompts_.lastText().toStdString();
    EXPECT_TRUE(opened().isEmpty());
}

TEST_F(FeeStatementWindow, TheLinkOpensOnlyAWebAddress)
{
    const struct {
        const char *setting;
        bool opens;
    } cases[] = {{"https://www.gsis.gr/", true},
                 {"http://example.gr/checker?x=1", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"/usr/bin/xterm", false},
                 {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        setting(kFeeStatementCheckerSetting, QString::fromLatin1(c.setting));
        launcher_.clear();
        prompts_.clear();
        // An answer is queued just for the refused cases; for the others the count of 0 below
        // shows that the link opened without any message.
        if (!c.opens)
            prompts_.answer(Answer::Ok);
        fromCashBook([&](frmO_POL1195 &f) {
            QTest::mouseClick(f.Label2, Qt::LeftButton);
        });
        if (c.opens) {
            EXPECT_EQ(opened(), QStringList{QString::fromLatin1(c.setting)});
            EXPECT_EQ(prompts_.count(), 0);
        } else {
            EXPECT_TRUE(opened().isEmpty());
            EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(1238, {Variant(kFeeStatementCheckerSetting)})});
        }
    }
}

}  // namespace
