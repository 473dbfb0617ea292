/*
 * Exports a small recordset to text files, spreadsheets and strings, then reads the results back
 * and compares them with the expected content. The fixture builds a fresh database for each test,
 * and the tests open snapshots on it and hand them to the export functions. A finished file export
 * leaves its recordset after the last record, so a test moves back to the first before it exports
 * the same one again. The remaining tests cover finding a following record, abandoning with Esc, a
 * full disk and characters that XML does not allow.
 */
#include "lib/recordset_export.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"

#include "support/db_fixture.h"
#include "support/full_disk.h"
#include "support/scripted_prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace varto;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace ui = platform::ui;

namespace {

// The three records carry the awkward values: a separator and a line feed inside a name, Nulls, a
// text that looks like a formula, a CR LF pair, a date with a time, and a memo that reads null.
// Expected texts throughout the tests depend on them, so changing a record means changing those
// too.
class RecordsetExport : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        p_ = makeDb(QStringLiteral("P001.MDB"),
                    {QStringLiteral("CREATE TABLE M_MASTER (AGM INTEGER PRIMARY KEY, EPVNYMO TEXT(50), ONOMA TEXT(50), "
                                    "BIRTH DATETIME, ACTIVE YESNO, NOTES LONGTEXT, BALANCE CURRENCY, HOURS DOUBLE)"),
                     QStringLiteral("INSERT INTO M_MASTER VALUES (1, 'Παπαδόπουλος', 'Γιώργος', '2010-03-05', 1, "
                                    "'σημ;είωση', 12.5, 1.25)"),
                     QStringLiteral("INSERT INTO M_MASTER VALUES (2, 'Κ;α' || char(10) || 'ρα', NULL, NULL, 0, NULL, "
                                    "-1234.5, NULL)"),
                     QStringLiteral("INSERT INTO M_MASTER VALUES (3, '=1+1', 'α' || char(13, 10) || 'β', "
                                    "'2011-12-31 10:20:00', 0, 'null', 0, 3)")});
        db_ = Database::open(p_);
    }
    void TearDown() override
    {
        // The database is closed before the base class clears up, the reverse of the order in
        // SetUp.
        db_.close();
        DbTest::TearDown();
    }
    // The condition is inserted as it stands and must bring its own WHERE. AGM comes third here
    // but first in the table, so the tests can tell recordset order from table order. The sort
    // keeps the row positions fixed.
    Recordset students(const QString &where = QString())
    {
        return db_.openRecordset(QStringLiteral("SELECT EPVNYMO, ONOMA, AGM, BIRTH, ACTIVE, NOTES, BALANCE, HOURS FROM "
                                                "M_MASTER ") +
                                     where + QStringLiteral(" ORDER BY AGM"),
                                 RecordsetType::Snapshot);
    }
    // The closing CR LF is checked and then cut off; otherwise the split would add an empty last
    // line to the list.
    static QStringList ansiLines(const QString &file)
    {
        const QByteArray bytes = readFile(file);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QString text = platform::os::fromCodePage(bytes, platform::os::CodePage::Windows1253);
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    // Reads one part of the workbook through unzip, which writes it to standard output. A missing
    // part shows up as an exit code other than 0.
    static QString sheetXml(const QString &xlsx, const QString &part = QStringLiteral("xl/worksheets/sheet1.xml"))
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, part});
        EXPECT_TRUE(unzip.waitForFinished(10000));
        EXPECT_EQ(unzip.exitCode(), 0) << "unzip " << part.toStdString();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    }
    // Esc waiting for the program, as the operator's press would be.
    void pressEsc()
    {
        // Posting only queues the key and hands the event over to Qt, which deletes it. It is
        // delivered when the export handles events, so it has to be posted before the export
        // starts.
        QCoreApplication::postEvent(&window_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    QString p_;
    Database db_;
    QWidget window_;
};

TEST_F(RecordsetExport, TextFileInWindowsGreekWithChosenFieldsInRecordsetOrder)
{
    Recordset rs = students();
    const QString file = path(QStringLiteral("orders.txt"));
    // Names in the field list are matched without regard to case or blanks, and the unknown NOSUCH
    // is skipped. The list only selects: AGM is named first but is written after EPVNYMO, as in
    // the recordset.
    const ExportResult r = RecordsetExportText(rs, file, QStringLiteral("agm , EPVNYMO,NOSUCH"), Variant(false),
                                               QStringLiteral(";"), QStringLiteral("ΑΡΧΕΙΟ 1"), QStringLiteral("NULL"));
    EXPECT_TRUE(bool(r));
    EXPECT_TRUE(rs.eof()) << "left after the last record";
    // The separator and the line feed inside the second name each become a dot, so a value cannot
    // break its line or add a column.
    EXPECT_EQ(ansiLines(file),
              QStringList({QStringLiteral("ΑΡΧΕΙΟ 1"), QStringLiteral("EPVNYMO;AGM"), QStringLiteral("Παπαδόπουλος;1"),
                           QStringLiteral("Κ.α.ρα;2"), QStringLiteral("=1+1;3")}));
    // The title takes 8 bytes and the header 11, each with 2 for its line end: 10 + 13 = 23, so
    // byte 23 is the first letter of the first record.
    EXPECT_EQ(readFile(file).at(23), '\xd0') << "Π in Windows Greek";

    rs.moveFirst();
    ASSERT_TRUE(bool(RecordsetExportText(rs, file, QString(), Variant(QStringLiteral("False")), QStringLiteral("\t"),
                                         QString(), QStringLiteral("-"))));
    // With a tab as separator the semicolon in the name may stay. The CR LF pair becomes two dots,
    // the time of the third date is dropped, and a memo that is not Null is written as the word
    // Memo, even when its text reads null.
    EXPECT_EQ(ansiLines(file),
              QStringList({QStringLiteral("EPVNYMO\tONOMA\tAGM\tBIRTH\tACTIVE\tNOTES\tBALANCE\tHOURS"),
                           QStringLiteral("Παπαδόπουλος\tΓιώργος\t1\t05/03/2010\tYes\tMemo\t12,5\t1,25"),
                           QStringLiteral("Κ;α.ρα\t-\t2\t-\tNo\t-\t-1234,5\t-"),
                           QStringLiteral("=1+1\tα..β\t3\t31/12/2011\tNo\tMemo\t0\t3")}));

    // UTF-16 little-endian with its mark; the same lines.
    rs.moveFirst();
    ASSERT_TRUE(bool(RecordsetExportText(rs, file, QStringLiteral("EPVNYMO"), Variant(true), QStringLiteral(";"),
                                         QString(), QStringLiteral("NULL"))));
    const QByteArray bytes = readFile(file);
    ASSERT_TRUE(bytes.startsWith("\xff\xfe"));
    // The two bytes of the mark are skipped, and the rest counts two bytes to a character.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2),
              QStringLiteral("EPVNYMO\r\nΠαπαδόπουλος\r\nΚ.α.ρα\r\n=1+1\r\n"));
}

TEST_F(RecordsetExport, TextLinesNeverEndWithTheSeparator)
{
    // A one-field export of one-character values: the separator behind each value goes too.
    Recordset rs = db_.openRecordset(QStringLiteral("SELECT substr(EPVNYMO, 1, 1) AS L FROM M_MASTER ORDER BY AGM"),
                                     RecordsetType::Snapshot);
    const QString file = path(QStringLiteral("letters.csv"));
    ASSERT_TRUE(bool(RecordsetExportText(rs, file, QString(), Variant(false), QStringLiteral(";"), QString(),
                                         QStringLiteral("NULL"))));
    EXPECT_EQ(ansiLines(file),
              QStringList({QStringLiteral("L"), QStringLiteral("Π"), QStringLiteral("Κ"), QStringLiteral("=")}));

    Recordset two = students(QStringLiteral("WHERE AGM = 1"));
    // The first flag writes a memo as {Memo} instead of its text, and the flag behind the
    // separator asks for the header line. Unlike in the files, no line end follows the last
    // record.
    EXPECT_EQ(RecordsetToText(two, true, QStringLiteral(", "), true, 0, QStringLiteral("NULL")),
              QStringLiteral("EPVNYMO, ONOMA, AGM, BIRTH, ACTIVE, NOTES, BALANCE, HOURS\r\n"
                             "Παπαδόπουλος, Γιώργος, 1, 05/03/2010, Yes, {Memo}, 12,5, 1,25"));
}

// An empty recordset is a result of its own, not an error. No file is created, not even one with
// the header alone, and the string form answers with a fixed text although a header was asked for.
TEST_F(RecordsetExport, AnEmptyRecordsetWritesNothing)
{
    Recordset rs = students(QStringLiteral("WHERE AGM > 100"));
    const QString text = path(QStringLiteral("none.txt"));
    const QString xlsx = path(QStringLiteral("none.xlsx"));
    EXPECT_EQ(RecordsetExportText(rs, text, QString(), Variant(false), QStringLiteral(";"), QString(), QString()).kind,
              ExportResult::NoRecord);
    EXPECT_EQ(RecordsetToExcel(rs, xlsx, QString()).kind, ExportResult::NoRecord);
    EXPECT_FALSE(QFile::exists(text));
    EXPECT_FALSE(QFile::exists(xlsx));
    EXPECT_EQ(RecordsetToText(rs, true, QStringLiteral(";"), true, 0, QString()), QStringLiteral("No record"));
}

TEST_F(RecordsetExport, AnAbandonedExportReportsItAndLeavesNoFile)
{
    testsupport::ScriptedPrompts prompts;
    for (const bool spreadsheet : {false, true}) {
        SCOPED_TRACE(spreadsheet ? "spreadsheet" : "text");
        // The file already exists, empty, before the export starts, so the check below shows that
        // abandoning removes it and does not merely avoid creating it.
        const QString file =
            writeFile(spreadsheet ? QStringLiteral("UserList000001.xlsx") : QStringLiteral("orders.txt"),
                      QByteArray());  // made ready by the caller
        auto run = [&](Recordset &rs) {
            return spreadsheet ? RecordsetToExcel(rs, file, QString())
                               : RecordsetExportText(rs, file, QString(), Variant(false), QStringLiteral(";"),
                                                     QString(), QStringLiteral("NULL"));
        };
        Recordset rs = students();
        // The answer and the key must both be waiting before the run, because the question is
        // asked from inside the export call.
        prompts.answer(ui::Answer::Yes);
        pressEsc();
        const ExportResult r = run(rs);
        EXPECT_TRUE(r.abandoned());
        EXPECT_FALSE(bool(r));
        EXPECT_FALSE(QFile::exists(file));
        // The key is noticed before the first record is written, so the position is still 0.
        EXPECT_EQ(rs.absolutePosition(), 0) << "left on the record not written";
        EXPECT_EQ(prompts.lastText(), QStringLiteral("You want to abandon?"));

        rs.moveFirst();
        prompts.answer(ui::Answer::No);
        pressEsc();
        EXPECT_EQ(run(rs).kind, ExportResult::Written) << "the operator goes on";
        EXPECT_TRUE(QFile::exists(file));
    }
    // One question for each of the two runs, in each of the two formats.
    EXPECT_EQ(prompts.count(), 4);
}

TEST_F(RecordsetExport, TextTables)
{
    Recordset rs = students();
    // Moves off the first record, so the checks show both that the text starts from the beginning
    // and that the position is put back.
    rs.moveNext();
    // With both flags off there is no header and the memo's own text is written. A separator
    // inside a value becomes a vertical bar here, while line feeds are kept.
    EXPECT_EQ(RecordsetToText(rs, false, QStringLiteral(";"), false, 0, QStringLiteral("0")),
              QStringLiteral("Παπαδόπουλος;Γιώργος;1;05/03/2010;Yes;σημ|είωση;12,5;1,25\r\n"
                             "Κ|α\nρα;0;2;0;No;0;-1234,5;0\r\n"
                             "=1+1;α\r\nβ;3;31/12/2011;No;0;0;3"))
        << "a memo reading null takes the null text too";
    EXPECT_EQ(rs.absolutePosition(), 1) << "the caller's record stays";

    // The third record is left out because its CR LF would be kept in the text and would make the
    // split below count one line too many.
    Recordset first = students(QStringLiteral("WHERE AGM < 3"));
    const QStringList lines = RecordsetToText(first, true, QStringLiteral("\t"), true, 5, QStringLiteral("NULL"))
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    // A width of 5 pads shorter values with blanks and cuts longer ones, the header included: AGM
    // gets two blanks and BALANCE becomes BALAN.
    EXPECT_EQ(lines.at(0), QStringLiteral("EPVNY\tONOMA\tAGM  \tBIRTH\tACTIV\tNOTES\tBALAN\tHOURS"));
    // The line feed counts as one of the five characters, and a number is cut like a text: -1234,5
    // becomes -1234.
    EXPECT_EQ(lines.at(2), QStringLiteral("Κ;α\nρ\tNULL \t2    \tNULL \tNo   \tNULL \t-1234\tNULL "));

    EXPECT_EQ(SqlToText(p_, QStringLiteral("SELECT AGM, EPVNYMO FROM M_MASTER WHERE AGM < 3 ORDER BY AGM"), true,
                        QStringLiteral(";"), false, 0, QStringLiteral("NULL")),
              QStringLiteral("1;Παπαδόπουλος\r\n2;Κ|α\nρα"));
    EXPECT_EQ(SqlToText(p_, QStringLiteral("SELECT SUM(HOURS) AS S FROM M_MASTER WHERE AGM = 2"), true,
                        QStringLiteral(";"), true, 0, QStringLiteral("0")),
              QStringLiteral("S\r\n0"))
        << "an empty sum reads as the null text";
}

// Finds the record that meets the condition and answers with a field of the one after it, so AGM=1
// gives 2. Null and Empty mean different things: Null says that no record follows or that the
// recordset has none, Empty that nothing matched, the field is unknown or its value is Null.
TEST_F(RecordsetExport, FindTheRecordThatFollows)
{
    Recordset rs = students();
    rs.moveLast();
    EXPECT_EQ(RecordsetFindAll(rs, QStringLiteral("AGM=1"), QStringLiteral("agm")), Variant(2));
    EXPECT_EQ(RecordsetFindAll(rs, QStringLiteral("AGM=1"), QStringLiteral("ONOMA")), Variant())
        << "Null becomes Empty";
    EXPECT_TRUE(RecordsetFindAll(rs, QStringLiteral("AGM=3"), QStringLiteral("AGM")).isNull()) << "the last record";
    EXPECT_TRUE(RecordsetFindAll(rs, QStringLiteral("AGM=99"), QStringLiteral("AGM")).isEmpty());
    EXPECT_TRUE(RecordsetFindAll(rs, QStringLiteral("AGM=1"), QStringLiteral("NOSUCH")).isEmpty());
    // The search leaves the caller on the record where it stood, the last one.
    EXPECT_EQ(rs.absolutePosition(), 2);
    Recordset none = students(QStringLiteral("WHERE AGM > 100"));
    EXPECT_TRUE(RecordsetFindAll(none, QStringLiteral("AGM=1"), QStringLiteral("AGM")).isNull());
}

TEST_F(RecordsetExport, SpreadsheetWithTypedCellsAndGreekText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    Recordset rs = students();
    const QString file = path(QStringLiteral("out.xlsx"));
    ASSERT_TRUE(bool(RecordsetToExcel(rs, file, QString())));
    EXPECT_TRUE(rs.eof());

    const QString sheet = sheetXml(file);
    for (const char *name : {"EPVNYMO", "ONOMA", "AGM", "BIRTH", "ACTIVE", "NOTES", "BALANCE", "HOURS"})
        EXPECT_TRUE(sheet.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(name)))) << name;
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Παπαδόπουλος</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>=1+1</t>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>"))) << "a text that looks like a formula stays a text";
    // Row 1 is the header, so the first record stands in row 2, and AGM is the third column, C. No
    // type attribute means a number.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\"><v>1</v></c>"))) << "numbers stay numbers";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-1234.5</v>")));
    // Days are counted from 30 December 1899: 1 January 2010 is 40179, and 63 days later comes 5
    // March, 40242.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>40242</v>"))) << "05/03/2010 as a date value";
    // The second record is in row 3, and its missing ONOMA belongs in column B.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B3\" t=\"inlineStr\"><is><t>-</t></is></c>"))) << "Null";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Yes</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Memo</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("state=\"frozen\""))) << "the header stays in view";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<cols>")));
    const QString styles = sheetXml(file, QStringLiteral("xl/styles.xml"));
    // Number and date formats are kept in a separate part of the workbook, so they are looked for
    // there and not in the sheet.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("FF0000FF"))) << "the header in blue";

    // A field list that skips earlier fields: the chosen fields take the first columns.
    rs.moveFirst();
    ASSERT_TRUE(bool(RecordsetToExcel(rs, file, QStringLiteral("BALANCE, onoma"))));
    const QString two = sheetXml(file);
    // The sheet too keeps recordset order: ONOMA takes column A although BALANCE is named first.
    // Without gaps for the skipped fields, column C must not appear.
    EXPECT_TRUE(two.contains(QStringLiteral("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>ONOMA</t></is></c>")));
    EXPECT_TRUE(two.contains(QStringLiteral("<c r=\"A3\" t=\"inlineStr\"><is><t>-</t></is></c>")));
    EXPECT_FALSE(two.contains(QStringLiteral("r=\"C1\"")));
}

TEST_F(RecordsetExport, AFailedExportLeavesTheOlderFileAsItWasAndSaysWhy)
{
    const QString text = writeFile(QStringLiteral("orders.txt"), "the older export\r\n");
    const QString sheet = writeFile(QStringLiteral("list.xlsx"), "the older workbook");
    Recordset rs = students();
    // An empty result means that no error was thrown, which makes the checks for the system's
    // message below fail.
    const auto failure = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const platform::Error &e) {
            return e.description();
        }
        return QString();
    };
    {
        // The limit is 64 bytes. The header line alone takes 51 with its line end, so the first
        // record already goes past it. The block ends the limit before the later exports, which
        // need the room.
        testsupport::FileSizeLimit full(64);  // a disk with room for a few lines only
        const QString why = failure([&] {
            RecordsetExportText(rs, text, QString(), Variant(false), QStringLiteral(";"), QString(), QString());
        });
        EXPECT_TRUE(why.contains(QString::fromLocal8Bit(strerror(EFBIG)))) << why.toStdString();
        rs.moveFirst();
        const QString sheetWhy = failure([&] { RecordsetToExcel(rs, sheet, QString()); });
        EXPECT_TRUE(sheetWhy.contains(QString::fromLocal8Bit(strerror(EFBIG)))) << sheetWhy.toStdString();
    }
    // The older content is still complete after the failure, so a new export may take the place of
    // the file only once it has been written in full.
    EXPECT_EQ(readFile(text), QByteArray("the older export\r\n"));
    EXPECT_EQ(readFile(sheet), QByteArray("the older workbook"));
    // Hidden files are listed too, so a leftover under a hidden name would be noticed. P001.ldb
    // stands beside the database while the fixture has it open.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("list.xlsx"), QStringLiteral("orders.txt"), QStringLiteral("P001.ldb"),
                           QStringLiteral("P001.MDB")}))
        << "no temporary file stays behind";

    // With room on the disk the new files take the older ones' places.
    rs.moveFirst();
    ASSERT_TRUE(
        bool(RecordsetExportText(rs, text, QString(), Variant(false), QStringLiteral(";"), QString(), QString())));
    // The header and three records; nothing of the older text is left.
    EXPECT_EQ(ansiLines(text).size(), 4);
    rs.moveFirst();
    ASSERT_TRUE(bool(RecordsetToExcel(rs, sheet, QString())));
    // A workbook is a zip archive, and those start with the letters PK.
    EXPECT_TRUE(readFile(sheet).startsWith("PK"));
}

TEST_F(RecordsetExport, ASpreadsheetStaysWellFormedWhateverTheTextsHold)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "unzip or xmllint is not installed";
    // U+FFFF, U+0001 and U+FFFE are not allowed in XML 1.0, not even as character references, so
    // the export has to leave them out. The update comes before the snapshot is opened, so that
    // the snapshot holds the changed name.
    db_.execute(
        QStringLiteral("UPDATE M_MASTER SET ONOMA = ? WHERE AGM = 1"),
        {Variant(QStringLiteral("Γιώ") + QChar(0xFFFF) + QChar(0x0001) + QChar(0xFFFE) + QStringLiteral("ργος"))});
    Recordset rs = students();
    const QString file = path(QStringLiteral("hostile.xlsx"));
    ASSERT_TRUE(bool(RecordsetToExcel(rs, file, QString())));
    const QString sheet = sheetXml(file);
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Γιώργος</t>")));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    lint.write(sheet.toUtf8());
    // The dash makes xmllint read standard input; without closing the channel it would go on
    // waiting for more, and the wait below would run out.
    lint.closeWriteChannel();
    ASSERT_TRUE(lint.waitForFinished(10000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

}  // namespace
