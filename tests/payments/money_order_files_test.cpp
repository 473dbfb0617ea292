// The files of a money-order run: the roll and debtor files against golden files, the chosen
// columns, values that hold separators, a second export, and the copies into XK and the further
// folder with their failures.
#include "money_orders_fixture.h"

#include "support/recording_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using testsupport::kAfmA;
using testsupport::kAfmB;

namespace {

// Makes a money-order run from a fixed set of students and charges, exports it, and compares what
// lands on disk with golden files, with the stored rows and with the copies. SetUp fills the
// settings and tables, run() stores run 12, and a test then calls MoneyOrderFilesWrite for the
// files alone or MoneyOrderExport for the files with their message or opened folder. Settings,
// charges and run number are shared by the tests, so a change in SetUp moves the golden files and
// the line counts too.
class MoneyOrderFiles : public testsupport::MoneyOrdersTest {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the databases and folders that the settings and rows
        // below are written to.
        MoneyOrdersTest::SetUp();
        setting(QStringLiteral("MO_FNT_DESCR"), QStringLiteral("ΩΔΕΙΟ"));
        setting(QStringLiteral("MO_INC_CODE"), QStringLiteral("3520"));
        setting(QStringLiteral("MO_ACC_DESCR"), QStringLiteral("Δίδακτρα"));
        setting(QStringLiteral("MO_FIN_DESCR"), QStringLiteral("Ταμείο"));
        setting(QStringLiteral("MO_FNC_GENREASON"), QStringLiteral("Οφειλές"));
        // The list mixes upper and lower case, stray spaces and a column that does not exist, so
        // the golden roll file also fixes how such a list is read.
        setting(QStringLiteral("MOsFieldList1"),
                QStringLiteral("FNL_CODE, FIYID, fnt_descr ,INC_CODE,ACC_DESCR,FIN_DESCR,FNC_GENREASON,AFM,"
                               "FNL_EXPDATE,FNL_SPECREASON,FNL_PARAT,FNL_AMOUNT,FNL_AA, NoSuchColumn"));
        setting(QStringLiteral("MOsFieldList2"), QStringLiteral("AFM, Name, fName"));
        // An earlier run, so that this one is run 12.
        exec(branch_, QStringLiteral("INSERT INTO MoneyOrderActions (ActionNo, ActionName) VALUES (11, 'παλιός')"));
        student(1, kAfmA, "Αλεξίου", "Νίκος", "Αλεξίου", "Πέτρος");
        student(2, kAfmB, "Βλάχου", "Άννα");
        charge(1, "2025-10-05", 100);
        // Discount and part payment together: 50 less 10% is 45, less 20.5 paid leaves 24.5 to
        // send.
        charge(1, "2025-10-31", 50, 10, 20.5, "Δόση 2");
        charge(2, "2025-10-20", 1234.56);
    }
    MoneyOrderRunResult run()
    {
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value. The test goes on with the result even when the run was not stored.
        const MoneyOrderRunResult r = MoneyOrdersCreate(october());
        EXPECT_EQ(r.status, MoneyOrderRunResult::Stored) << r.error.toStdString();
        return r;
    }
    QString scrap(const char *name) const { return State().ScrapFolderPath + QLatin1Char('/') + QString::fromUtf8(name); }
    QString xk(const char *name) const { return State().DataFolderPath + QStringLiteral("/XK/") + QString::fromUtf8(name); }
    static void expectGolden(const QByteArray &actual, const char *name)
    {
        // Compares raw bytes, so code page and line ends count as well as text. With
        // VARTO_GOLDEN_WRITE set the golden file is first overwritten with the actual bytes and
        // then read back, so such a run renews the file and tests nothing. A failed ASSERT here
        // leaves only this helper, not the calling test.
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/payments/golden/") + QString::fromLatin1(name));
        if (qEnvironmentVariableIsSet("VARTO_GOLDEN_WRITE")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(actual);
            f.close();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), actual) << name;
    }
    // Lives as long as the fixture, so a test can check what the export opened: one folder after a
    // run with files, nothing for a run without charges.
    testsupport::RecordingLauncher launcher_;
};

TEST_F(MoneyOrderFiles, TheRunWritesTheRollAndDebtorFilesAsTheServiceReadsThem)
{
    const MoneyOrderRunResult r = run();
    // The file names below carry the run number, so a different number would make every later
    // check fail for the wrong reason.
    ASSERT_EQ(r.actionNo, 12);
    const MoneyOrderExportResult out = MoneyOrderFilesWrite(r.actionNo);
    EXPECT_TRUE(out.written);
    EXPECT_EQ(out.failures, QStringList());
    EXPECT_EQ(QFileInfo(out.rollFile).fileName(), QStringLiteral("12_xk.txt"));
    EXPECT_EQ(QFileInfo(out.debtorFile).fileName(), QStringLiteral("12_ofeiletes.txt"));
    expectGolden(bytes(scrap("12_xk.txt")), "money_order_roll.txt");
    expectGolden(bytes(scrap("12_ofeiletes.txt")), "money_order_debtors.txt");
    EXPECT_EQ(bytes(xk("12_xk.txt")), bytes(scrap("12_xk.txt")));
    EXPECT_EQ(bytes(xk("12_ofeiletes.txt")), bytes(scrap("12_ofeiletes.txt")));

    // The operator is shown the roll file's folder.
    MoneyOrderExport(r.actionNo);
    // The list must hold exactly one folder, which also shows that MoneyOrderFilesWrite above
    // opened nothing.
    EXPECT_EQ(launcher_.openedWithDesktop(), QStringList{State().ScrapFolderPath});
}

TEST_F(MoneyOrderFiles, AnEmptyListWritesEveryColumnAndSeparatorsInValuesBecomeDots)
{
    setting(QStringLiteral("MOsFieldList1"), QString());
    // Changed before the run, because the run stores the roll rows that the export then writes.
    // The reason holds a tab, a CR LF pair and a lone LF, the characters that would break a row of
    // the file.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AITIA = ? WHERE M_DEBT_ID = 1"), {Variant(QStringLiteral("Δόση\tΑ\r\nκαι\nΒ"))});
    const MoneyOrderRunResult r = run();
    MoneyOrderFilesWrite(r.actionNo);
    const QStringList lines = fileText(scrap("12_xk.txt")).split(QStringLiteral("\r\n"));
    // An ASSERT, since the lines are indexed below. A line break left inside a value would give
    // more than five pieces.
    ASSERT_EQ(lines.size(), 5) << "header, three rows and the end of the last line";
    QStringList columns;
    {
        // The expected header comes from the table itself, so a column added to MoneyOrders needs
        // no change here.
        platform::db::Database db = platform::db::Database::openOwn(branch_);
        for (const platform::db::FieldInfo &f : db.tableDef(QStringLiteral("MoneyOrders")).fields)
            columns << f.name;
    }
    EXPECT_EQ(lines[0].split(QLatin1Char('\t')), columns);
    // A tab left inside a value would give its row one field too many.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(lines[i].split(QLatin1Char('\t')).size(), columns.size()) << lines[i].toStdString();
    EXPECT_EQ(lines[4], QString());
    // Each character becomes its own dot, so CR LF gives two: "Α..και". The tabs around the text
    // ask for a column that holds the reason alone.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tΔόση.Α..και.Β\t"))) << lines[1].toStdString();
}

TEST_F(MoneyOrderFiles, ASecondExportReplacesTheFourFilesFromTheRowsAsTheyStand)
{
    const MoneyOrderRunResult r = run();
    MoneyOrderFilesWrite(r.actionNo);
    // Kept to show further down that the copy in XK was itself replaced, not just the file in the
    // scrap folder.
    const QByteArray roll = bytes(xk("12_xk.txt"));
    exec(branch_, QStringLiteral("UPDATE MoneyOrders SET FNL_PARAT = 'διορθώθηκε' WHERE FNL_CODE = 1"));
    exec(branch_, QStringLiteral("UPDATE MoneyOrderDebtors SET fName = 'Παύλος' WHERE AFM = ?"), {Variant(kAfmA)});
    const MoneyOrderExportResult again = MoneyOrderFilesWrite(r.actionNo);
    EXPECT_EQ(again.failures, QStringList());
    for (const char *name : {"12_xk.txt", "12_ofeiletes.txt"}) {
        EXPECT_EQ(bytes(xk(name)), bytes(scrap(name))) << name;
        // The fourth character tells the files apart: 'x' in "12_xk.txt", 'o' in
        // "12_ofeiletes.txt". The roll has a header and three rows, 4 line ends; the debtors a
        // header and two rows, 3. Appending to the old files would give more.
        EXPECT_EQ(bytes(scrap(name)).count("\r\n"), name[3] == 'x' ? 4 : 3) << name;
    }
    EXPECT_NE(bytes(xk("12_xk.txt")), roll);
    EXPECT_TRUE(fileText(xk("12_xk.txt")).contains(QStringLiteral("\tδιορθώθηκε\t")));
    // fName is the last column of MOsFieldList2, so the line end follows it, while FNL_PARAT above
    // stands between two tabs.
    EXPECT_TRUE(fileText(xk("12_ofeiletes.txt")).contains(QStringLiteral("Αλεξίου\tΠαύλος\r\n")));
}

TEST_F(MoneyOrderFiles, ARunWithoutChargesGetsNoFiles)
{
    // Run 11 is just the row inserted in SetUp, without roll rows; its count is set to 0 here to
    // make it a finished run that found nothing.
    exec(branch_, QStringLiteral("UPDATE MoneyOrderActions SET SumOfRecords = 0 WHERE ActionNo = 11"));
    EXPECT_TRUE(MoneyOrderFilesWrite(11).noCharges);
    // The answer is queued before the call, because MoneyOrderExport shows its message while it
    // runs.
    prompts_.answer(platform::ui::Answer::Ok);
    MoneyOrderExport(11);
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Δεν βρέθηκε χρέωση. Δεν δημιουργήθηκαν αρχεία ΧΚ"));
    EXPECT_FALSE(QFileInfo::exists(scrap("11_xk.txt")));
    EXPECT_EQ(launcher_.count(), 0);
}

TEST_F(MoneyOrderFiles, TheFurtherFolderMustBeAbsoluteAndFailedCopiesAreNamed)
{
    const MoneyOrderRunResult r = run();

    // Empty: no further copy.
    EXPECT_EQ(MoneyOrderFilesWrite(r.actionNo).failures, QStringList());

    setting(QStringLiteral("MOCopyXKToFolder"), QStringLiteral("../../etc"));
    MoneyOrderExportResult out = MoneyOrderFilesWrite(r.actionNo);
    // A relative folder is refused as a whole: one message with the setting's value, not one for
    // each file.
    EXPECT_EQ(out.failures, QStringList{GetMessage(1351, {Variant(QStringLiteral("../../etc"))})});
    EXPECT_TRUE(fileText(State().DataFolderPath + QStringLiteral("/VartoLog.txt")).contains(QStringLiteral("MOCopyXKToFolder")));
    EXPECT_TRUE(QFileInfo::exists(xk("12_xk.txt"))) << "the XK copy still made";

    // An absolute folder, which the test itself does not create before the export.
    const QString further = path(QStringLiteral("genesis/out"));
    setting(QStringLiteral("MOCopyXKToFolder"), further);
    out = MoneyOrderFilesWrite(r.actionNo);
    EXPECT_EQ(out.failures, QStringList());
    EXPECT_EQ(bytes(further + QStringLiteral("/12_xk.txt")), bytes(scrap("12_xk.txt")));
    EXPECT_EQ(bytes(further + QStringLiteral("/12_ofeiletes.txt")), bytes(scrap("12_ofeiletes.txt")));

    // A folder whose places for the files are taken by folders: each copy is reported by its
    // name, and the export goes on.
    const QString closed = path(QStringLiteral("closed"));
    // A folder standing under the file's name makes the copy fail whatever rights the test runs
    // with, which a write-protected folder would not do.
    QDir().mkpath(closed + QStringLiteral("/12_xk.txt"));
    QDir().mkpath(closed + QStringLiteral("/12_ofeiletes.txt"));
    setting(QStringLiteral("MOCopyXKToFolder"), closed);
    out = MoneyOrderFilesWrite(r.actionNo);
    EXPECT_EQ(out.failures, (QStringList{GetMessage(1350, {Variant(QStringLiteral("12_xk.txt")), Variant(closed)}),
                                         GetMessage(1350, {Variant(QStringLiteral("12_ofeiletes.txt")), Variant(closed)})}));
    // A failed copy does not undo the export: written stays true and the failures are listed
    // beside it.
    EXPECT_TRUE(out.written);
}

}  // namespace
