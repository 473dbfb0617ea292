/*
 * Turns template lines into charges and checks what is then stored, from the bare rules for due
 * dates and check digits up to whole runs against the branch database. The tests put lines into a
 * scenario, call one of the creating functions and read M_DEBTS and IntegrityCheck back with SQL.
 * The two tables go together: a new charge comes with one mark at X 0 and P 0, and a failed run
 * must leave neither. Lines, earlier charges and money order periods have to be in place before
 * the call, because amounts, due dates and charge numbers depend on them.
 */
#include "enrolment_fixture.h"

#include <optional>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

class DebtsFromTemplate : public testsupport::EnrolmentTest {};

// The result of fromText is used unchecked, so the text must be a valid amount.
Money money(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

TEST(TemplateDueDates, PlacedInTheSchoolYearAndPastTheLastMoneyOrderPeriod)
{
    const QDate start(2024, 9, 1);
    struct Case {
        const char *dDate;
        std::optional<QDate> periodEnd;
        QDate due;
    };
    // Without a period end, a day from 1 September on falls in 2024 and an earlier one in 2025, so
    // 31/08 is the last day of the year. With a period end of 31/10, a date up to and including
    // that day moves to 01/11, while 01/11 and 02/11 are already past it and stay.
    const Case cases[] = {
        {"15/10", std::nullopt, QDate(2024, 10, 15)},
        {"15/02", std::nullopt, QDate(2025, 2, 15)},
        {"01/09", std::nullopt, QDate(2024, 9, 1)},
        {"31/08", std::nullopt, QDate(2025, 8, 31)},
        {"29/02", std::nullopt, QDate(2025, 2, 28)},  // no such day in 2025: the month's last day
        {"31/04", std::nullopt, QDate(2025, 4, 30)},
        {" 5/3 ", std::nullopt, QDate(2025, 3, 5)},
        {"15/10", QDate(2024, 10, 31), QDate(2024, 11, 1)},
        {"31/10", QDate(2024, 10, 31), QDate(2024, 11, 1)},
        {"01/11", QDate(2024, 10, 31), QDate(2024, 11, 1)},
        {"02/11", QDate(2024, 10, 31), QDate(2024, 11, 2)},
    };
    for (const Case &c : cases) {
        const auto dm = TemplateDayMonthRead(QString::fromLatin1(c.dDate));
        // dm is read on the next line, so the test has to stop here when the text could not be
        // parsed.
        ASSERT_TRUE(dm) << c.dDate;
        EXPECT_EQ(TemplateDueDate(dm->first, dm->second, start, c.periodEnd), c.due) << c.dDate;
    }
    // 29/02 placed in a leap year stays
    EXPECT_EQ(TemplateDueDate(29, 2, QDate(2023, 9, 1), std::nullopt), QDate(2024, 2, 29));
    // The reader checks the shape, a day from 1 to 31 and a month from 1 to 12. It doesn't check
    // the day against the month: 31/04 passes here and is brought down to 30/04 by
    // TemplateDueDate.
    for (const char *bad : {"", "  ", "15-10", "32/01", "00/05", "15/13", "15/0", "1/2/3", "αβ/γδ", "15/10x"})
        EXPECT_FALSE(TemplateDayMonthRead(QString::fromUtf8(bad))) << bad;
}

// The Luhn sum doubles every second digit from the right, starting with the last, and takes 9 off
// a result above 9. For 000123 that is 6 + 2 + 2 = 10, so the check digit is 0; for 000001 it is
// 2, so the digit is 8. A seven-digit number gets no padding and gives eight digits.
TEST(DebtIdentifications, PaddedToSixDigitsWithTheLuhnDigitAndNeverCut)
{
    EXPECT_EQ(DebtIdentification(123), QStringLiteral("0001230"));
    EXPECT_EQ(DebtIdentification(1), QStringLiteral("0000018"));
    EXPECT_EQ(DebtIdentification(999999), QStringLiteral("9999996"));
    EXPECT_EQ(DebtIdentification(1234567), QStringLiteral("12345674"));
}

TEST_F(DebtsFromTemplate, OneChargeAndOneMarkPerLineWithItsDateReasonAndIdentification)
{
    // Only the first line is on the booking account, 73.01. The amounts 120 and 80 on the others
    // are therefore expected as 0,00 in the charges.
    line(1, 1, "15/10", "50", "73.01", "Εγγραφή");
    line(1, 2, "15/02", "120", "73.00", "Δόση Φεβρουαρίου");
    line(1, 3, "01/09", "0", "73.00", "Δόση Σεπτεμβρίου");
    line(1, 4, "29/02", "80", "73.00", "Δόση Μαρτίου");
    EXPECT_EQ(DebtsFromTemplateCreate(7, 10, 1, 1), 4);
    // The query builds the first six digits from M_DEBT_ID and takes the seventh from
    // Identification itself. It proves the padding and the length, but leaves the check digit to
    // the test above.
    const QStringList got =
        rows(QStringLiteral("SELECT AGM, ETHSIA_ID, LESSON_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, HMER_XRE, DEBTORDER, "
                            "ACCOUNT_NO, ORDIN_FEE, DISCOUNT, PISTVSH, HMER_PLHR, AR_APOD, Identification = "
                            "substr('000000' || M_DEBT_ID, -6) || substr(Identification, 7) AS IdOk, "
                            "length(Identification), DELETED FROM M_DEBTS ORDER BY M_DEBT_ID"));
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("7|10|1|Πιάνο|1|Εγγραφή|50,00|15/10/2024|1|73.01|1|0|0,00|-||1|7|0"),
                       QStringLiteral("7|10|1|Πιάνο|1|Δόση Φεβρουαρίου|0,00|15/02/2025|2|73.00|1|0|0,00|-||1|7|0"),
                       QStringLiteral("7|10|1|Πιάνο|1|Δόση Σεπτεμβρίου|0,00|01/09/2024|3|73.00|1|0|0,00|-||1|7|0"),
                       QStringLiteral("7|10|1|Πιάνο|1|Δόση Μαρτίου|0,00|28/02/2025|4|73.00|1|0|0,00|-||1|7|0"),
                   }));
    // The left join finds charges that have no mark or a mark that isn't zero. The count after it
    // rules out surplus marks, so together they prove one mark per charge.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM M_DEBTS LEFT JOIN IntegrityCheck ON R = M_DEBT_ID "
                                  "WHERE R IS NULL OR X <> 0 OR P <> 0")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 4);
    // Both lists are in id order, so each charge must point to the line it was made from, in the
    // order of the lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT TEMPLATE_ID FROM M_DEBTS ORDER BY M_DEBT_ID")),
              rows(QStringLiteral("SELECT TEMPL_DEBT_ID FROM TEMPLATE_DEBTS ORDER BY TEMPL_DEBT_ID")));
}

TEST_F(DebtsFromTemplate, ChargesFallingInTheLastMoneyOrderPeriodAreDueTheDayAfterIt)
{
    line(1, 1, "15/10", "0", "73.00");
    line(1, 2, "31/10", "0", "73.00");
    line(1, 3, "01/11", "0", "73.00");
    // The latest end date counts, here 31/10, and the row with a null date must not disturb the
    // search for it. The first two lines move to 01/11 and the third is due then anyway.
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrderActions (PeriodEndDate) VALUES ('2024-09-30'), "
                                 "('2024-10-31'), (NULL)"));
    DebtsFromTemplateCreate(7, 10, 1, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT HMER_XRE FROM M_DEBTS ORDER BY M_DEBT_ID")),
              (QStringList{QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024"), QStringLiteral("01/11/2024")}));
}

TEST_F(DebtsFromTemplate, OnlyTheBookingLinesOfAStudentNotYetBookedAreCharged)
{
    line(1, 1, "01/09", "50", "73.01");
    line(1, 2, "15/10", "120", "73.00");
    line(2, 1, "01/09", "50", "73.01");
    line(2, 2, "02/09", "30,50", "73.01");
    line(2, 3, "15/10", "120", "73.00");
    // group_concat gives the numbers as SQLite holds them, so an amount typed as 30,50 is expected
    // as 30.5.
    const QString amounts = QStringLiteral("SELECT group_concat(XREVSH, ' ') FROM M_DEBTS WHERE ETHSIA_ID = ");

    DebtsFromTemplateCreate(7, 10, 1, 1);
    EXPECT_EQ(scalar(branch_, amounts + QStringLiteral("10")).toString(), QStringLiteral("50 0"));
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID) VALUES (11, 7, 5)"));
    // Being booked goes with the student and not with the enrolment or lesson: the 50 charged
    // under enrolment 10 makes the booking line of enrolment 11 zero.
    DebtsFromTemplateCreate(7, 11, 5, 1);  // enrolled again: already booked
    EXPECT_EQ(scalar(branch_, amounts + QStringLiteral("11")).toString(), QStringLiteral("0 0"));

    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID) VALUES (12, 8, 5)"));
    // Whether the student is booked must be settled before the run's own charges count, or the
    // first 50 would turn the second booking line to zero.
    DebtsFromTemplateCreate(8, 12, 5, 2);  // two booking lines: both charged
    EXPECT_EQ(scalar(branch_, amounts + QStringLiteral("12")).toString(), QStringLiteral("50 30.5 0"));

    // a deleted booking charge books nobody
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET DELETED = 1 WHERE AGM = 8"));
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID) VALUES (13, 8, 5)"));
    DebtsFromTemplateCreate(8, 13, 5, 1);
    EXPECT_EQ(scalar(branch_, amounts + QStringLiteral("13")).toString(), QStringLiteral("50 0"));

    // without a booking account no line is a booking line, not even those without an account
    exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '' WHERE LINE_NAME = 'BooKingCode'"));
    line(3, 1, "01/09", "50", "");
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID) VALUES (14, 9, 5)"));
    DebtsFromTemplateCreate(9, 14, 5, 3);
    EXPECT_EQ(scalar(branch_, amounts + QStringLiteral("14")).toString(), QStringLiteral("0"));
}

TEST_F(DebtsFromTemplate, AChargeNumberOfSevenDigitsKeepsThemAll)
{
    line(1, 1, "01/09", "0", "73.00");
    // The new charge takes the next number after the highest one, 1234567, which no longer fits in
    // six digits.
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID) VALUES (1234566)"));
    DebtsFromTemplateCreate(7, 10, 1, 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Identification FROM M_DEBTS WHERE M_DEBT_ID = 1234567")).toString(),
              QStringLiteral("12345674"));
    // The rows must go before the counter is set back, because SQLite continues from the larger of
    // the counter and the highest id present. With the table empty and the counter at 122, the
    // next charge is 123.
    exec(branch_, QStringLiteral("DELETE FROM M_DEBTS"));
    exec(branch_, QStringLiteral("UPDATE sqlite_sequence SET seq = 122 WHERE name = 'M_DEBTS'"));
    DebtsFromTemplateCreate(7, 10, 1, 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Identification FROM M_DEBTS")).toString(), QStringLiteral("0001230"));
}

TEST_F(DebtsFromTemplate, RefusalsWriteNothing)
{
    // A scenario without lines is no error: the result is 0 and nothing is thrown.
    EXPECT_EQ(DebtsFromTemplateCreate(7, 10, 1, 99), 0);  // a scenario without lines
    line(1, 1, "15/10", "50", "73.01", "Εγγραφή");
    // The bad line stands between two good ones, so a run that wrote its charges before reading
    // all the dates would leave the first one behind.
    const qint64 bad = line(1, 2, "", "0", "73.00", "Δόση");
    line(1, 3, "15/11", "0", "73.00");
    try {
        DebtsFromTemplateCreate(7, 10, 1, 1);
        // Without this line the test would pass even if nothing were thrown.
        ADD_FAILURE() << "an empty due day was taken";
    } catch (const EnrolmentRefusal &e) {
        EXPECT_EQ(e.messageNumber(), kMsgTemplateDateInvalid);
        EXPECT_TRUE(e.description().contains(QString::number(bad))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("Δόση")));
    }
    // This text has the right shape but no such month, and is refused in the same way as an empty
    // one.
    exec(branch_, QStringLiteral("UPDATE TEMPLATE_DEBTS SET dDate = '15/13' WHERE TEMPL_DEBT_ID = ?"), {Variant(bad)});
    EXPECT_THROW(DebtsFromTemplateCreate(7, 10, 1, 1), EnrolmentRefusal);
    // All the dates are made good first, so the missing lesson is the one thing left to refuse.
    exec(branch_, QStringLiteral("UPDATE TEMPLATE_DEBTS SET dDate = '10/12'"));
    try {
        DebtsFromTemplateCreate(7, 10, 42, 1);  // a lesson that LESSONS does not hold
        ADD_FAILURE() << "a missing lesson was taken";
    } catch (const EnrolmentRefusal &e) {
        EXPECT_EQ(e.messageNumber(), 5);
        EXPECT_TRUE(e.description().contains(QStringLiteral("42")));
    }
    // Checked once at the end, so it covers all the calls above, including those that failed on a
    // later line.
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 0);
}

TEST_F(DebtsFromTemplate, AFailureAfterTheFifthChargeLeavesNoChargeAndNoMark)
{
    for (int i = 1; i <= 10; ++i)
        line(1, i, "15/10", "10", "73.00");
    // The trigger counts the rows already there: charges one to five go in and the sixth insert
    // aborts. The five charges and their marks then have to be rolled back.
    exec(branch_, QStringLiteral("CREATE TRIGGER FailSixth BEFORE INSERT ON M_DEBTS WHEN (SELECT COUNT(*) FROM "
                                 "M_DEBTS) >= 5 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_THROW(DebtsFromTemplateCreate(7, 10, 1, 1), platform::Error);
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 0);

    // inside a caller's transaction: the caller's own writes go with it
    {
        platform::db::Database db = platform::db::Database::open(branch_);
        // Declared after db, so it ends before the connection does. It is never committed, and the
        // class in TAJH is back at Α1 afterwards.
        platform::db::Transaction t(db);
        db.execute(QStringLiteral("UPDATE M_ETHSIA SET TAJH = 'Β2' WHERE ETHSIA_ID = 10"));
        EXPECT_THROW(DebtsFromTemplateCreate(7, 10, 1, 1, &db), platform::Error);
    }
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 0);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT TAJH FROM M_ETHSIA WHERE ETHSIA_ID = 10")).toString(),
              QStringLiteral("Α1"));

    exec(branch_, QStringLiteral("DROP TRIGGER FailSixth"));
    {
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Transaction t(db);
        // Given a connection, the function works inside the caller's transaction, and the ten
        // charges are kept by the caller's commit.
        EXPECT_EQ(DebtsFromTemplateCreate(7, 10, 1, 1, &db), 10);
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 10);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 10);
}

TEST_F(DebtsFromTemplate, OneChargeFromALineDueToday)
{
    const qint64 zero = line(1, 1, "15/10", "0", "73.00", "Παρουσίες");
    const qint64 thirty = line(1, 2, "15/10", "30", "73.02", "Μηνιαία");
    struct Case {
        qint64 line;
        const char *reason;
        const char *amount;
        QString expected;
    };
    // The typed amount counts when the line's own is zero: the first case gives 25,50. The line
    // with 30 keeps its 30,00 although 99 was passed. An empty reason falls back to the line's.
    // All are due on the current day, 05/10/2024, and not on the line's 15/10, and have no
    // identification.
    const Case cases[] = {
        {zero, "Κύκλος 1", "25,50", QStringLiteral("7|1|Πιάνο|Κύκλος 1|25,50|05/10/2024|73.00|1||1")},
        {thirty, "", "99", QStringLiteral("7|1|Πιάνο|Μηνιαία|30,00|05/10/2024|73.02|2||1")},
        {zero, "", "0,01", QStringLiteral("7|1|Πιάνο|Παρουσίες|0,01|05/10/2024|73.00|1||1")},
    };
    for (const Case &c : cases) {
        const qint64 id = DebtsAddOneRecord(10, c.line, QString::fromUtf8(c.reason), money(c.amount));
        ASSERT_GT(id, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT AGM, LESSON_ID, MAUHMA, AITIA, XREVSH, HMER_XRE, ACCOUNT_NO, DEBTORDER, "
                                      "Identification, (SELECT COUNT(*) FROM IntegrityCheck WHERE R = M_DEBT_ID) "
                                      "FROM M_DEBTS WHERE M_DEBT_ID = ") +
                       QString::number(id)),
                  QStringList{c.expected});
    }

    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    // A missing template line is shown in a prompt and gives 0, whereas a missing enrolment is
    // thrown as a refusal. A caller has to deal with both.
    EXPECT_EQ(DebtsAddOneRecord(10, 999, QString(), money("5")), 0);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("DebtsAddOneRecord. Δεν βρέθηκε TEMPL_DEBT_ID:999"));
    try {
        DebtsAddOneRecord(77, zero, QString(), money("5"));
        ADD_FAILURE() << "a missing enrolment was taken";
    } catch (const EnrolmentRefusal &e) {
        EXPECT_EQ(e.messageNumber(), 4);
    }
    // Three charges from the three cases: neither failed call left a charge or a mark.
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 3);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 3);
    // The argument is placed in the query after FROM, so it can carry a condition. No charge may
    // hold the error text in place of a lesson or student.
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE MAUHMA = '%ERROR%' OR AGM = '%ERROR%'")), 0);
}

TEST_F(DebtsFromTemplate, AnExpressChargeTakesTheFirstLineAndTheAmountAsTyped)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    // An express scenario without lines gives a prompt and 0, and writes nothing.
    EXPECT_EQ(DebtExpressAdd(7, 10, 1, 5, money("10")), 0);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν υπάρχει express template"));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 0);

    line(5, 1, "01/09", "70", "73.05", "Express");
    line(5, 2, "01/09", "80", "73.06", "Δεύτερη");
    // The scenario has two lines and the first is taken. Unlike in DebtsAddOneRecord, the typed
    // 33,33 wins over the line's own 70, while reason and account still come from the line.
    const qint64 id = DebtExpressAdd(7, 10, 1, 5, money("33,33"));
    EXPECT_EQ(rows(QStringLiteral("SELECT AGM, ETHSIA_ID, LESSON_ID, MAUHMA, AITIA, XREVSH, HMER_XRE, ACCOUNT_NO, "
                                  "Identification FROM M_DEBTS WHERE M_DEBT_ID = ") +
                   QString::number(id)),
              QStringList{QStringLiteral("7|10|1|Πιάνο|Express|33,33|05/10/2024|73.05|")});
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 1);
}

TEST_F(DebtsFromTemplate, AmountsComeBackExactlyAndAddUpToWhatWasGiven)
{
    line(5, 1, "01/09", "0", "73.05", "Express");
    // Amounts such as 0,1 and 0,2 have no exact binary form, so repeated adding in floating point
    // can drift. One round is 1.234.721,64, and sixty rounds make 480 charges and 74.083.298,40.
    const char *amounts[] = {"33,33", "0,01", "0,1", "0,2", "19,99", "1234567,89", "0,07", "100,05"};
    Money given;
    for (int round = 0; round < 60; ++round) {
        for (const char *a : amounts) {
            DebtExpressAdd(7, 10, 1, 5, money(a));
            given += money(a);
        }
    }
    platform::db::Database d = platform::db::Database::openOwn(branch_);
    platform::db::Recordset rs =
        d.openRecordset(QStringLiteral("SELECT XREVSH FROM M_DEBTS ORDER BY M_DEBT_ID"), platform::db::RecordsetType::Snapshot);
    Money read;
    int i = 0;
    const int n = int(std::size(amounts));
    while (!rs.eof()) {
        const Money m = rs.field(0).value().toMoney();
        // Charges are read in id order, which is the order they were added in, so i % n finds the
        // amount that was typed for this row.
        EXPECT_EQ(m, money(amounts[i % n])) << i;
        read += m;
        ++i;
        rs.moveNext();
    }
    // Without this count, a reading that stopped early would be harder to tell from a wrong
    // amount.
    EXPECT_EQ(i, 60 * n);
    EXPECT_EQ(read, given);
    // SQLite adds these in floating point, so the sum is rounded to two decimals before it is
    // compared with the exact one.
    EXPECT_EQ(Money::fromDouble(scalar(branch_, QStringLiteral("SELECT ROUND(SUM(XREVSH), 2) FROM M_DEBTS")).toDouble()),
              given);
}

TEST_F(DebtsFromTemplate, ThePurgeRemovesOnlyTheMarksOfPurgedCharges)
{
    line(1, 1, "15/10", "0", "73.00");
    line(1, 2, "15/11", "0", "73.00");
    line(1, 3, "15/12", "0", "73.00");
    DebtsFromTemplateCreate(7, 10, 1, 1);
    // The third charge is just flagged as deleted and its row stays, while the second is really
    // removed. The purge goes by the missing row, so it takes the second mark and keeps the third.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET DELETED = 1 WHERE DEBTORDER = 3"));
    exec(branch_, QStringLiteral("DELETE FROM M_DEBTS WHERE DEBTORDER = 2"));
    IntegrityMarksPurge();
    EXPECT_EQ(rows(QStringLiteral("SELECT DEBTORDER FROM IntegrityCheck JOIN M_DEBTS ON R = M_DEBT_ID ORDER BY R")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // The join above would hide a mark without a charge, so the plain count is needed to show that
    // it is gone.
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 2);
    // A mark can be added for a number that has no charge: the function doesn't look it up, and
    // starts X and P at zero.
    IntegrityMarkAdd(4242);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck WHERE R = 4242 AND X = 0 AND P = 0")), 1);
}

}  // namespace
