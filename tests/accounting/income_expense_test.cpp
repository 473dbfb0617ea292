/*
 * Checks the arithmetic, the temporary work databases, the pick lists and the sending indicators
 * behind income and expense entry. The totals test writes rows straight into a work database and
 * reads the sums back through the code under test. The pick list tests run the SQL on the branch
 * database through a real list widget, then take code and rate back out of the entry text. The
 * work database tests need an existing scrap folder, which the fixture makes before each test.
 */
#include "accounting/income_expense.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "support/scripted_prompts.h"

#include "platform/base/error.h"
#include "platform/db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;

namespace testsupport {

class IncomeExpenseWork : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // WorkDatabaseCreate throws when its folder is missing, so the folder is made here, after
        // the base set-up has prepared the state that holds its path.
        QDir().mkpath(State().ScrapFolderPath);
    }
    // Takes amounts with a decimal comma, such as "12,50". The parse result is dereferenced
    // unchecked, so the text must be a valid amount.
    static Money m(const char *text) { return *Money::fromText(QString::fromLatin1(text)); }
    // Fills a list the way a form would and returns the entry texts in list order. The separator
    // stands between the columns that are joined into one entry.
    QStringList listed(const QString &sql, const QString &separator)
    {
        QListWidget list;
        QString dataField;
        ListFillFromSql(State().BranchDBPath, sql, &list, separator, dataField);
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }
};

TEST_F(IncomeExpenseWork, ALineTakesItsVatFromTheNetRoundedToTheEvenCent)
{
    // VAT is net times rate over 100, rounded to the cent, and the total is net plus the rounded
    // VAT. 33,33 at 5,5 gives 1,83315, so 1,83 and a total of 35,16. The two exact halves, 1,625
    // and 0,065, are the rows that tell this rounding from half-up, which would give 1,63 and
    // 0,07.
    const struct {
        const char *net;
        double rate;
        const char *vat;
        const char *total;
    } cases[] = {
        {"100", 24, "24", "124"},      {"100", 13, "13", "113"},    {"0", 24, "0", "0"},
        {"12,50", 13, "1,62", "14,12"},  // 1,625: half to the even cent
        {"0,50", 13, "0,06", "0,56"},    // 0,065
        {"10,05", 24, "2,41", "12,46"},  {"-100", 24, "-24", "-124"}, {"33,33", 5.5, "1,83", "35,16"},
    };
    for (const auto &c : cases) {
        const CashLineAmounts a = CashLineCompute(m(c.net), c.rate);
        EXPECT_EQ(a.vat, m(c.vat)) << c.net << " @ " << c.rate;
        EXPECT_EQ(a.total, m(c.total)) << c.net << " @ " << c.rate;
    }
}

TEST_F(IncomeExpenseWork, EachWorkDatabaseTakesAFreeNameAndLeavesTheOthersAlone)
{
    const QString scrap = State().ScrapFolderPath;
    const QString first = WorkDatabaseCreate(scrap);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("TempDB.MDB"));
    const QString second = WorkDatabaseCreate(scrap);
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("TempDB(1).MDB"));
    // encrypted like every data file, with its two tables
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with exactly these 15 characters and a zero byte, so finding them
    // would mean the data lies unencrypted on disk.
    EXPECT_NE(f.read(15), QByteArray("SQLite format 3"));
    f.close();
    {
        // The block ends the connection before the file is deleted, as an open file cannot be
        // removed on every platform. The table names are compared in this order too.
        platform::db::Database db = platform::db::Database::open(second);
        EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("O_TAMEIO"), QStringLiteral("O_KRATHS")}));
    }
    EXPECT_TRUE(WorkDatabaseDelete(second));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(first));
    // a freed number is taken again
    EXPECT_EQ(QFileInfo(WorkDatabaseCreate(scrap)).fileName(), QStringLiteral("TempDB(1).MDB"));
}

TEST_F(IncomeExpenseWork, AWorkDatabaseThatCannotBeMadeIsNamed)
{
    const QString missing = path(QStringLiteral("data/NOSCRAP"));
    try {
        WorkDatabaseCreate(missing);
        // Reached only when nothing was thrown. FAIL records the failure and returns, so the catch
        // block does not hide it.
        FAIL() << "made in a missing folder";
    } catch (const platform::Error &e) {
        // The message opens with the full path of the file that could not be made, followed by the
        // cause.
        EXPECT_TRUE(e.description().startsWith(missing + QStringLiteral("/TempDB.MDB: "))) << e.description().toStdString();
    }
    // The failed attempt must not create the folder as a side effect.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IncomeExpenseWork, TotalsAreNetPlusVatLessTheWithheld)
{
    const QString work = WorkDatabaseCreate(State().ScrapFolderPath);
    EntryTotals t = DocumentTotalsRead(work);
    // With both tables still empty the totals come back as zero, and zero is written without
    // decimals.
    EXPECT_EQ(t.total, Money());
    EXPECT_EQ(DocumentTotalText(t.total), QStringLiteral("0"));
    exec(work, QStringLiteral("INSERT INTO O_TAMEIO (NetAmount, VATAmount, AMMOUNT) VALUES (100, 24, 124), (50, 12, 62), "
                              "(0.1, 0.02, 0.12), (0.2, NULL, 0.2)"));
    exec(work, QStringLiteral("INSERT INTO O_KRATHS (TaxAmount) VALUES (20), (0.1)"));
    // Net is 100 + 50 + 0,1 + 0,2 = 150,3. VAT is 24 + 12 + 0,02 = 36,02, the NULL counting as
    // nothing. Withheld is 20 + 0,1 = 20,1, which leaves 150,3 + 36,02 - 20,1 = 166,22. Summed as
    // doubles, 0.1 and 0.2 would not give exactly 0.3.
    t = DocumentTotalsRead(work);
    EXPECT_EQ(t.net, m("150,3"));  // no binary drift in the sums
    EXPECT_EQ(t.vat, m("36,02"));
    EXPECT_EQ(t.krat, m("20,1"));
    EXPECT_EQ(t.total, m("166,22"));
    EXPECT_EQ(DocumentTotalPick(t, QStringLiteral("NET")), m("150,3"));
    EXPECT_EQ(DocumentTotalPick(t, QStringLiteral("KRAT")), m("20,1"));
    EXPECT_EQ(DocumentTotalPick(t, QStringLiteral("VAT")), m("36,02"));
    EXPECT_EQ(DocumentTotalPick(t, QStringLiteral("TOTAL")), m("166,22"));
    // The key is case-sensitive, and one that is not recognised yields zero instead of an error.
    EXPECT_EQ(DocumentTotalPick(t, QStringLiteral("total")), Money());
    EXPECT_EQ(DocumentTotalText(t.net), QStringLiteral("150,3"));
    EXPECT_EQ(DocumentTotalText(-m("20")), QStringLiteral("-20"));
}

TEST_F(IncomeExpenseWork, PickListsOfferTheAccountsOfTheKindAndTheRatesOfTheCategories)
{
    const QStringList income = listed(AccountsPickSql(true), QStringLiteral(" "));
    const QStringList expense = listed(AccountsPickSql(false), QStringLiteral(" "));
    ASSERT_FALSE(income.isEmpty());
    ASSERT_FALSE(expense.isEmpty());
    for (const QString &e : income)
        EXPECT_TRUE(e.startsWith(QStringLiteral("000.1"))) << e.toStdString();
    for (const QString &e : expense)
        EXPECT_FALSE(e.startsWith(QStringLiteral("000.1"))) << e.toStdString();
    // The prefix checks above keep the two lists apart, so sizes that add up to the whole table
    // show that no account is left out of both.
    EXPECT_EQ(income.size() + expense.size(), scalar(branch_, QStringLiteral("SELECT count(*) FROM ACCPLAN")).toInt());
    EXPECT_TRUE(income.contains(QStringLiteral("000.100.001§ Δίδακτρα")));
    // The code is the part of the entry before the § sign.
    EXPECT_EQ(PickEntryCode(QStringLiteral("000.100.001§ Δίδακτρα")), QStringLiteral("000.100.001"));

    // Sort orders 20 and 21 put these rows at the end of the list, where the checks below look for
    // them by counting back from the last entry.
    exec(branch_, QStringLiteral("INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) "
                                 "VALUES (20, NULL, 'Χωρίς συντελεστή', 20), (21, 5.5, 'Μειωμένος', 21)"));
    const QStringList vat = listed(VatCategoriesPickSql(), QStringLiteral("#"));
    ASSERT_FALSE(vat.isEmpty());
    EXPECT_EQ(vat.first(), QStringLiteral("1§ ΦΠΑ 24% #24"));
    EXPECT_EQ(PickEntryCode(vat.first()), QStringLiteral("1"));
    EXPECT_EQ(PickEntryRate(vat.first()), 24.0);
    EXPECT_EQ(PickEntryRate(vat.at(vat.size() - 1)), 5.5);
    EXPECT_EQ(vat.at(vat.size() - 2), QStringLiteral("20§ Χωρίς συντελεστή #"));
    // A NULL rate leaves nothing after the #, and that reads as no rate at all, which stays
    // distinct from a rate of 0.
    EXPECT_EQ(PickEntryRate(vat.at(vat.size() - 2)), std::nullopt);

    const QStringList taxes = listed(TaxKindsPickSql(), QStringLiteral(" "));
    ASSERT_FALSE(taxes.isEmpty());
    EXPECT_EQ(taxes.first(), QStringLiteral("1§ Παρακράτηση φόρου"));
}

// The flags are, in order: sender present, income sent, expenses sent, document type sent, and
// whether the entry is an expense.
TEST_F(IncomeExpenseWork, LampsFollowTheSenderTheSettingsAndTheType)
{
    // without the sender: grey and hatched, whatever the settings say
    SendIndicators s = SendIndicatorsCompute(false, true, true, true, true);
    EXPECT_EQ(s.incomeLamp, kLampGrey);
    EXPECT_EQ(s.expenseLamp, kLampGrey);
    EXPECT_EQ(s.documentLamp, kLampGrey);
    EXPECT_TRUE(s.hatched);
    // An empty optional is neither shown nor hidden. The later comparisons with true or false
    // would fail on an empty one as well.
    EXPECT_FALSE(s.sendPictureShown.has_value());
    EXPECT_FALSE(s.incomeDocumentShown.has_value());

    s = SendIndicatorsCompute(true, true, false, true, true);
    EXPECT_EQ(s.incomeLamp, kLampGreen);
    EXPECT_EQ(s.expenseLamp, kLampRed);
    EXPECT_EQ(s.documentLamp, kLampGreen);
    EXPECT_FALSE(s.hatched);
    EXPECT_EQ(s.expenseDocumentShown, true);
    EXPECT_EQ(s.incomeDocumentShown, false);
    EXPECT_EQ(s.sendPictureShown, false);  // expenses are not sent
    // Only the last flag differs from the call before: the same settings for an income entry show
    // the picture, because income is sent.
    s = SendIndicatorsCompute(true, true, false, true, false);
    EXPECT_EQ(s.sendPictureShown, true);
    s = SendIndicatorsCompute(true, true, true, false, false);
    EXPECT_EQ(s.documentLamp, kLampRed);
    // The income setting is on here, but a document type that is not sent is enough to hide the
    // picture.
    EXPECT_EQ(s.sendPictureShown, false);
}

TEST_F(IncomeExpenseWork, TypesSayWhetherTheyAreSent)
{
    EXPECT_FALSE(InvoiceTypeMustBeSent(platform::Variant()));
    EXPECT_FALSE(InvoiceTypeMustBeSent(platform::Variant(0)));
    // The two flags get opposite values, so a function that read the other's column would fail
    // below.
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET MustSendToMyData = 1, InvoiceHasCounter = 0 WHERE InvoiceTypeID = 6"));
    EXPECT_TRUE(InvoiceTypeMustBeSent(platform::Variant(6)));
    EXPECT_FALSE(InvoiceTypeHasCounter(platform::Variant(6)));
    // The prompts are set up only now, so the count covers just the lookup of the type that does
    // not exist.
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    EXPECT_FALSE(InvoiceTypeMustBeSent(platform::Variant(9999)));
    EXPECT_EQ(prompts.count(), 1);  // the missing row is said
}

}  // namespace testsupport
