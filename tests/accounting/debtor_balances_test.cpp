// The debtor balances export from the cash book: the period's two questions and their check, the
// file's name and form, the saved queries made afresh, the period reaching the query as ISO dates
// and the folder shown on the desktop.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "core/saved_queries.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "support/recording_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

// Every test here runs against a branch database that holds two students, 7 and 8, and no charges,
// so a test that wants rows adds them with charge(). The export asks its two dates through
// prompts_, which must hold the answers before DebtorBalancesExport() is called, and its opening
// of the folder is read back from launcher_.
class DebtorBalancesTest : public testsupport::CashBookTest {
protected:
    void SetUp() override
    {
        // The base runs first because the lines below use the paths of State() and the open
        // branch_.
        CashBookTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, AFM) VALUES (7, 'Αλεξίου', 'Μαρία', '123456789')"));
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (8, 'Βλάχος', 'Νίκος')"));
    }
    void charge(qint64 agm, const char *charged, const char *chargeDate, const char *paid = "0",
                const char *payDate = nullptr)
    {
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, XREVSH, HMER_XRE, PISTVSH, HMER_PLHR, AITIA) VALUES (?, ?, ?, ?, ?, 'Δίδακτρα')"),
             {Variant(agm), Variant(QString::fromLatin1(charged).toDouble()), Variant(QString::fromLatin1(chargeDate)),
              Variant(QString::fromLatin1(paid).toDouble()),
              payDate ? Variant(QString::fromLatin1(payDate)) : Variant::null()});
    }
    // The answers are taken in the order they are queued, so the start of the period goes in
    // before its end.
    QString exportWith(const QString &from, const QString &to)
    {
        prompts_.input(from).input(to);
        return DebtorBalancesExport();
    }
    // A file that cannot be opened gives an empty text, so the caller sees it as missing lines.
    static QString csvText(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        QByteArray bytes = f.readAll();
        // The byte order mark is cut off so that the text begins with the first heading, which a
        // test compares from the first character.
        if (bytes.startsWith("\xFF\xFE"))
            bytes.remove(0, 2);
        return utf16(bytes);
    }

    testsupport::RecordingLauncher launcher_;
};

TEST_F(DebtorBalancesTest, TheProposalsGiveASpreadsheetAndASecondRunAddsANumber)
{
    charge(7, "60.00", "2024-03-01", "20.00", "2024-03-05");
    const QString today = platform::os::today().toString(QStringLiteral("dd_MM_yyyy"));
    // The second date is typed with padded day and month, which is why today's part of the file
    // name is padded while 1/1/2000 becomes 1_1_2000.
    prompts_.input(QStringLiteral("1/1/2000")).input(platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
    const QString first = DebtorBalancesExport();
    // This is checked before the second export, whose own two questions would add to the recorded
    // defaults.
    EXPECT_EQ(prompts_.inputDefaults(),
              (QStringList{QStringLiteral("1/1/2000"), platform::os::today().toString(QStringLiteral("dd/MM/yyyy"))}));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("_YX_1_1_2000-%1.xlsx").arg(today));
    // The same period gives the same name, so the second file takes (1) before its extension and
    // the first one stays in place.
    const QString second = exportWith(QStringLiteral("1/1/2000"), platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("_YX_1_1_2000-%1(1).xlsx").arg(today));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(launcher_.openedWithDesktop(), (QStringList{State().ScrapFolderPath, State().ScrapFolderPath}));
    EXPECT_EQ(actions(QStringLiteral("Εκτύπωση καταλόγου χρεωστών")), 2);
    for (const char *name : {"PaymentsImportsTotal", "moneyorders_TOTAL", "FOROLOGIKOI_YPOXREOI", "CertifiedPayments_M_Master"})
        EXPECT_TRUE(QueryDefExists(State().BranchDBPath, QString::fromLatin1(name))) << name;
}

TEST_F(DebtorBalancesTest, TextFormBalancesOfThePeriodWithPaddedDates)
{
    // With this setting the export is tab-separated UTF-16 text with a .csv name instead of a
    // spreadsheet.
    setting(QStringLiteral("AlwaysExportCSV"), QStringLiteral("True"));
    // Αλεξίου: charged 60 in January, paid 20 on 5 February (after the period). Βλάχος: charged and
    // paid in full on 31 December 2023, inside the period, so no balance.
    charge(7, "60.00", "2024-01-10", "20.00", "2024-02-05");
    // This charge falls on the first day of the period. Its balance is 45 - 45 = 0, so student 8
    // gets no row.
    charge(8, "45.00", "2023-12-31", "45.00", "2023-12-31");
    const QString path = exportWith(QStringLiteral("31/12/2023"), QStringLiteral("1/2/2024"));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("_YX_31_12_2023-1_2_2024.csv"));
    // The break after the last row would leave an empty part, so empty parts are skipped; the
    // heading and one row make 2.
    const QStringList lines = csvText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << csvText(path).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ΑΜ\tΕπώνυμο\tΌνομα")));
    const QStringList row = lines[1].split(QLatin1Char('\t'));
    EXPECT_EQ(row.value(1), QStringLiteral("Αλεξίου"));
    // Charged 60, paid 0, balance 60: the 20 paid on 5 February comes after the period's end on 1
    // February and is not counted.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\t60\t0\t60\t"))) << lines[1].toStdString();

    const std::optional<DebtorPeriod> p = DebtorPeriodRead(QStringLiteral("31/12/2023"), QStringLiteral("1/2/2024"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fromParameter(), QStringLiteral("2023-12-31"));
    // The day comes first in what is typed, so 1/2/2024 is 1 February, and both parts are padded.
    // Unpadded ISO texts would not sort in date order.
    EXPECT_EQ(p->toParameter(), QStringLiteral("2024-02-01"));
}

TEST_F(DebtorBalancesTest, AWrongPeriodIsToldAndNothingIsMade)
{
    // The first question is cancelled and the second gets a good date, so one bad date is enough
    // to stop the export. The last answer closes the message.
    prompts_.cancelInput().input(QStringLiteral("1/2/2024")).answer(platform::ui::Answer::Ok);
    EXPECT_EQ(DebtorBalancesExport(), QString());
    ASSERT_EQ(prompts_.messages().size(), 1u);
    // The message repeats both entries around the dash; the cancelled one is empty, so nothing
    // stands before it.
    EXPECT_EQ(prompts_.messages()[0].request.text,
              QStringLiteral("Κάποια από τις ημερομηνίες δεν είναι στην σωστή μορφή\n - 1/2/2024"));
    EXPECT_EQ(prompts_.messages()[0].request.title, QStringLiteral("Λάθος ημερομηνίες"));
    // The refusal comes before the saved queries are made, so this one is still absent.
    EXPECT_FALSE(QueryDefExists(State().BranchDBPath, QStringLiteral("CertifiedPayments_M_Master")));
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_EQ(actions(QStringLiteral("Εκτύπωση καταλόγου χρεωστών")), 0);
}

TEST_F(DebtorBalancesTest, NoRowsNoFileButTheFolderIsShown)
{
    // The two students exist but have no charges, so the query gives no rows and the returned path
    // is empty.
    const QString path = exportWith(QStringLiteral("1/1/2000"), QStringLiteral("31/12/2000"));
    EXPECT_EQ(path, QString());
    EXPECT_TRUE(QDir(State().ScrapFolderPath).entryList({QStringLiteral("_YX_*")}, QDir::Files).isEmpty());
    EXPECT_EQ(launcher_.openedWithDesktop(), QStringList{State().ScrapFolderPath});
}

}  // namespace
