// The student register book without its window: the fixed-width columns of a line and of its
// charges, the listing of printed, changed and new lines, the numbering and saving in one
// transaction (also from two processes at once), and a run that stops leaving nothing behind.
#include "book_fixture.h"

#include "books/tax_book.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/base/error.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QSet>
#include <iostream>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Money;
using platform::Variant;

namespace {

// Blank counterpart of the number column: five digits and the space after them. Each printed row
// of charges starts with these six blanks, so charges stand to the right of the numbers.
const QString kSix(6, QLatin1Char(' '));
const QString kFive(5, QLatin1Char(' '));

// Gives a charge whose label and amount both follow from n: charge(3) is labelled Χ03 and costs
// 3,00. The last two arguments stay empty, as for a charge not yet paid.
QString charge(int n)
{
    return RegisterChargeText(QStringLiteral("Χ%1").arg(n, 2, 10, QLatin1Char('0')), Money::fromUnits(n), Variant(), Variant());
}

// Counts from 1 while the list counts from 0, so c[0] holds charge Χ01 and c[6] holds Χ07.
QStringList charges(int count)
{
    QStringList c;
    for (int i = 1; i <= count; ++i)
        c << charge(i);
    return c;
}

}  // namespace

TEST(TaxBookColumns, NumberChargeAndChargesPart)
{
    EXPECT_EQ(RegisterNumberText(42), QStringLiteral("   42"));
    EXPECT_EQ(RegisterNumberText(12345), QStringLiteral("12345"));
    EXPECT_EQ(RegisterNumberText(123456), QStringLiteral("123456"));  // whole: cut to five it names another

    // The label is cut to its first 8 characters, the amount is right-aligned in 9, then come a
    // space, the 8 of the date, a space and the receipt right-aligned in 8. That makes 35
    // characters for every charge.
    EXPECT_EQ(RegisterChargeText(QStringLiteral("Δίδακτρα Οκτωβρίου"), Money::fromCents(4550), Variant(QDate(2024, 11, 3)),
                                 QStringLiteral("A-17")),
              QStringLiteral("Δίδακτρα    45,50 03/11/24     A-17"));
    // Nulls must keep the width: 8 blanks for the label, a zero amount, and 17 blanks for date,
    // space and receipt, again 35 characters in all.
    EXPECT_EQ(RegisterChargeText(Variant::null(), Money(), Variant::null(), Variant::null()),
              QString(8, QLatin1Char(' ')) + QStringLiteral("     0,00 ") + QString(17, QLatin1Char(' ')));

    const QStringList c = charges(7);
    struct Case {
        int count, max;
        QString expected;
    };
    // '^' is the row break inside one stored line. Seven charges at three a row give rows of 3, 3
    // and 1, and exactly three give no trailing break. A maximum of 0 leaves the first row empty
    // and puts every charge on the second.
    const Case cases[] = {
        {0, 3, kSix},
        {7, 3, kSix + c[0] + c[1] + c[2] + QLatin1Char('^') + kSix + c[3] + c[4] + c[5] + QLatin1Char('^') + kSix + c[6]},
        {2, 0, kSix + QLatin1Char('^') + kSix + c[0] + c[1]},
        {3, 3, kSix + c[0] + c[1] + c[2]},
    };
    for (const Case &k : cases)
        EXPECT_EQ(DebtsTextFormat(c.mid(0, k.count), k.max), k.expected) << k.count << " charges, " << k.max << " a line";
}

TEST(TaxBookColumns, LineColumnsCutAndSqueezed)
{
    // Values are chosen to overflow their columns, and the street and town carry repeated blanks,
    // so that cutting and squeezing both show in one line.
    RegisterLineFields f;
    f.number = qint64(42);
    f.surname = QStringLiteral("Παπαδοπούλου-Κωνσταντινίδου");
    f.father = QStringLiteral("Γεώργιος");
    f.name = QStringLiteral("Ελένη");
    f.lesson = QStringLiteral("Πιάνο κλασικό προχωρημένοι");
    f.street = QStringLiteral("Λεωφόρος  Βασιλίσσης   Σοφίας 125");
    f.postCode = QStringLiteral("11521");
    f.town = QStringLiteral("Αθήνα  Αττικής");
    f.enrolled = QDate(2024, 10, 15);
    const QString line = RegisterLineFormat(f, kSix);

    EXPECT_EQ(line.left(6), QStringLiteral("   42 "));
    // The surname takes 27 of the 30 columns, and a space with the father's initial fills the
    // rest, so the first name drops out altogether.
    EXPECT_EQ(line.mid(6, 30), QStringLiteral("Παπαδοπούλου-Κωνσταντινίδου Γ."));
    EXPECT_EQ(line.mid(37, 20), QStringLiteral("Πιάνο κλασικό προχωρ"));
    // Blanks are squeezed before the cut at 40. Done the other way round, the extra blanks would
    // use up columns and less of the town would remain.
    EXPECT_EQ(line.mid(58, 40), QStringLiteral("Λεωφόρος Βασιλίσσης Σοφίας 125, 11521 Αθ"));
    // Columns 98 to 123 hold five blanks, the enrolment date, five blanks and the deregistration
    // date, here blank because none is set. The charges part follows the '^'.
    EXPECT_EQ(line.mid(98), kFive + QStringLiteral("15/10/24") + kFive + QString(8, QLatin1Char(' ')) + QLatin1Char('^') + kSix);

    f.number = Variant::null();  // a new line: its number goes in front of it
    f.deregistered = QDate(2025, 2, 1);
    f.surname = Variant::null();
    const QString unnumbered = RegisterLineFormat(f, kSix);
    // A numbered line has 124 characters before the '^'. Without a number the five digits go but
    // the space after them stays, which leaves 119, and every later column moves left by five.
    EXPECT_EQ(unnumbered.size(), 119 + 1 + 6);
    EXPECT_EQ(unnumbered.left(10), QStringLiteral(" Γ. Ελένη "));
    EXPECT_EQ(unnumbered.mid(111, 8), QStringLiteral("01/02/25"));

    // A six-digit number is written whole and pushes the rest of the line one column to the right,
    // instead of being cut to another student's number.
    f.number = qint64(123456);
    EXPECT_TRUE(RegisterLineFormat(f, kSix).startsWith(QStringLiteral("123456 Γ. Ελένη  ")));
}

class TaxBookTest : public BookTest {
protected:
    void TearDown() override
    {
        // The hook is set through a free function and so outlives the fixture. Left in place, it
        // would also run in the next test of this process.
        RegisterComposeHookSet({});
        BookTest::TearDown();
    }
    // The first flag stays false, which asks for new and changed lines rather than the printed
    // ones. With print set, the same call also numbers and stores what it lists.
    static RegisterListResult toPrint(bool print = false, bool todayOnly = false)
    {
        return RegisterLinesList({false, todayOnly, print});
    }
    // TAX_AM holds the last number given, not the next one: at 41 the next new line becomes 42. A
    // null counts as 0, so a school without a counter starts at 1.
    static qint64 taxAm(int school = 1)
    {
        return scalar(branch(), QStringLiteral("SELECT IFNULL(TAX_AM, 0) FROM SCHOOLS WHERE SCHOOL_ID = %1").arg(school)).toInt();
    }
    static QStringList taxBook()
    {
        return shellRows(branch(), QStringLiteral("SELECT SCHOOL_ID, AM, ETHSIA_ID, PRINTEDLINE FROM TAXBOOK ORDER BY SCHOOL_ID, AM"));
    }
    // AR_MHT_EF of the enrolments, then of their history rows.
    static QStringList numbers()
    {
        // Enrolment rows come first, by id, so tests can take them with first() or mid(). A '-'
        // stands for a row that has no number yet.
        return shellRows(branch(), QStringLiteral("SELECT ETHSIA_ID, IFNULL(CAST(AR_MHT_EF AS INTEGER), '-') FROM M_ETHSIA ORDER BY ETHSIA_ID")) +
               shellRows(branch(), QStringLiteral("SELECT CAST(INSTANCE AS INTEGER), DELETED, IFNULL(CAST(AR_MHT_EF AS INTEGER), '-') "
                                                  "FROM M_IST ORDER BY M_IST_ID"));
    }
};

TEST_F(TaxBookTest, NewLineNumberedOnPrintAndListedAgainWhenItChanges)
{
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET TAX_AM = 41 WHERE SCHOOL_ID = 1"));
    const qint32 id = addEnrolment({});
    addExam(id, 210, QDate(2025, 1, 10));
    // The second history row is a deleted one. The numbers expected below show that deleted
    // history gets the register number too.
    addExam(id, 220, QDate(2025, 2, 10), true);
    const QString expected = QStringLiteral("   42 ") + QStringLiteral("Παπαδοπούλου Γ. Ελένη").leftJustified(30) + QLatin1Char(' ') +
                             QStringLiteral("Πιάνο").leftJustified(20) + QLatin1Char(' ') +
                             QStringLiteral("Ερμού 12, 10563 Αθήνα").leftJustified(40) + kFive + QStringLiteral("15/10/24") + kFive +
                             QString(8, QLatin1Char(' ')) + QLatin1Char('^') + kSix + QStringLiteral("Δίδακτρα    45,00 ") +
                             QString(17, QLatin1Char(' '));

    // A listing shows the number the line would get, 42, yet leaves the counter at 41. Only a
    // printing run may use the number up.
    RegisterListResult listed = toPrint();
    EXPECT_EQ(listed.lines, QStringList{expected});
    EXPECT_EQ(taxAm(), 41);  // listing numbers nothing

    RegisterListResult printed = toPrint(true);
    ASSERT_EQ(printed.status, RegisterListStatus::Listed);
    EXPECT_EQ(printed.lines, QStringList{expected});
    EXPECT_EQ(taxAm(), 42);
    EXPECT_EQ(taxBook(), QStringList{QStringLiteral("1|42|%1|%2").arg(id).arg(expected)});
    // The name is stored padded to 50 characters. The bar added in the query marks the end, so the
    // trailing blanks are part of the comparison.
    EXPECT_EQ(shellRows(branch(), QStringLiteral("SELECT ONOMEPVN || '|' FROM TAXBOOK")),
              QStringList{QStringLiteral("Παπαδοπούλου Ελένη").leftJustified(50) + QLatin1Char('|')});
    const QString inst = QString::number(scalar(branch(), QStringLiteral("SELECT INSTANCE FROM M_ETHSIA")).toInt());
    EXPECT_EQ(numbers(), (QStringList{QStringLiteral("%1|42").arg(id), inst + QStringLiteral("|0|42"), inst + QStringLiteral("|1|42")}));
    EXPECT_EQ(PrintedLineGet(42), expected);
    EXPECT_TRUE(toPrint().lines.isEmpty());

    // A charge paid since changes the line: listed again, reprinted under the same number.
    exec(branch(), QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 45, HMER_PLHR = '2025-03-10', AR_APOD = '517'"));
    // The last 17 characters are the blank payment date, a space and the receipt column. Payment
    // fills just these, with 517 right-aligned in its 8 columns, and the rest of the line must
    // stay identical.
    const QString paid = expected.left(expected.size() - 17) + QStringLiteral("10/03/25      517");
    EXPECT_EQ(toPrint().lines, QStringList{paid});
    EXPECT_EQ(toPrint(true).lines, QStringList{paid});
    EXPECT_EQ(taxAm(), 42);
    // The reprint replaces the stored line: there is still one row under number 42, now with the
    // paid text.
    EXPECT_EQ(taxBook(), QStringList{QStringLiteral("1|42|%1|%2").arg(id).arg(paid)});
    EXPECT_EQ(numbers().first(), QStringLiteral("%1|42").arg(id));
    EXPECT_TRUE(toPrint().lines.isEmpty());

    // "Τυπωμένα": the lines of every school, in number order.
    exec(branch(), QStringLiteral("INSERT INTO TAXBOOK (SCHOOL_ID, AM, PRINTEDLINE) VALUES (2, 99, 'Β99'), (2, 3, 'Β3')"));
    EXPECT_EQ(RegisterLinesList({true, false, false}).lines, (QStringList{QStringLiteral("Β3"), paid, QStringLiteral("Β99")}));
}

TEST_F(TaxBookTest, NewLinesOfTheSchoolYearOrOfToday)
{
    Enrolment last;
    last.enrolled = QDate(2024, 6, 1);  // before the school year
    const qint32 old = addEnrolment(last);
    Enrolment today;
    today.surname = QStringLiteral("Σήμερα");
    // The today-only listing below expects exactly this enrolment, so the date has to match the
    // working date the fixture sets.
    today.enrolled = QDate(2025, 3, 15);
    const qint32 now = addEnrolment(today);
    const qint32 autumn = addEnrolment({});
    Enrolment other;
    other.school = 2;
    other.lesson = 3;
    addEnrolment(other);
    // Gives the autumn enrolment a second charge whose discounted amount falls exactly between two
    // cents, to pin down the rounding.
    exec(branch(), QStringLiteral("INSERT INTO M_DEBTS (ETHSIA_ID, AITIA, XREVSH, DISCOUNT, HMER_XRE) VALUES (?, 'Εξέταση', 0.25, 50, '2025-01-01')"),
         {qint64(autumn)});

    // Twelve characters cover the five-digit number, the space and six letters of the surname,
    // enough to check order and numbering without the whole line.
    const auto firstColumns = [](const QStringList &lines) {
        QStringList out;
        for (const QString &l : lines)
            out << l.left(12);
        return out;
    };
    // in the order of their enrolment dates, numbered from the counter on
    EXPECT_EQ(firstColumns(toPrint().lines), (QStringList{QStringLiteral("    1 Παπαδο"), QStringLiteral("    2 Σήμερα")}));
    // 0,25 less 50%: 0,125 rounds to the even cent
    EXPECT_TRUE(toPrint().lines.first().endsWith(QStringLiteral("Εξέταση      0,12 ") + QString(17, QLatin1Char(' '))));
    // Numbers in a listing are provisional: the same enrolment was 2 in the full list and is 1
    // when listed alone.
    EXPECT_EQ(firstColumns(toPrint(false, true).lines), QStringList{QStringLiteral("    1 Σήμερα")});
    SettingPut(QStringLiteral("TaxBookIncludeOldDebts"), Variant(true));
    EXPECT_EQ(firstColumns(toPrint().lines).size(), 3);

    // Today only prints today's line alone; the others wait for the next run.
    toPrint(true, true);
    EXPECT_EQ(numbers().mid(0, 3), (QStringList{QStringLiteral("%1|-").arg(old), QStringLiteral("%1|1").arg(now),
                                                QStringLiteral("%1|-").arg(autumn)}));
    EXPECT_TRUE(toPrint(false, true).lines.isEmpty());
}

TEST_F(TaxBookTest, FailureWhileNumberingLeavesNothing)
{
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET TAX_AM = 41 WHERE SCHOOL_ID = 1"));
    addEnrolment({});
    // The failure is aimed at the second enrolment, so the run has already dealt with the first
    // and there is work to undo.
    const qint32 second = addEnrolment({});
    const QStringList before = numbers();
    struct Case {
        const char *what;
        std::function<void(qint32)> hook;
        RegisterListStatus status;
        QString message;
    };
    const Case cases[] = {
        {"composing fails",
         [second](qint32 id) {
             if (id == second)
                 throw platform::Error(5, QStringLiteral("δοκιμαστική βλάβη"));
         },
         RegisterListStatus::ComposeFailed, GetMessage(1069, {qint64(second), QStringLiteral("δοκιμαστική βλάβη")})},
        {"the enrolment is gone",
         [second](qint32 id) {
             // Deletes the row in the middle of the run. The deletion has to be undone with
             // everything else, since numbers() must equal its earlier value and the last run
             // still prints two lines.
             if (id == second)
                 DbExecute(QStringLiteral("DELETE FROM M_ETHSIA WHERE ETHSIA_ID = ?"), State().BranchDBPath, {qint64(id)});
         },
         RegisterListStatus::EnrolmentMissing, GetMessage(1068, {qint64(second)})},
    };
    // The cases share one set of data, so each also depends on the one before having left counter,
    // book and enrolments untouched.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RegisterComposeHookSet(c.hook);
        const RegisterListResult r = toPrint(true);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_EQ(RegisterListFailureText(r), c.message);
        EXPECT_EQ(taxAm(), 41);
        EXPECT_TRUE(taxBook().isEmpty());
        EXPECT_EQ(numbers(), before);
    }
    RegisterComposeHookSet({});
    // With the hook gone both lines print and the counter goes from 41 to 43, so the failed runs
    // used up no number.
    EXPECT_EQ(toPrint(true).lines.size(), 2);
    EXPECT_EQ(taxAm(), 43);
}

// Run by TaxBookTest.TwoProcessesNumberOneSchool in a second and third process: adds enrolments of
// its own one at a time and prints the new lines after each, reporting every number printed.
TEST(TaxBookChild, DISABLED_AddAndPrint)
{
    const QString folder = qEnvironmentVariable("VARTO_TAXBOOK_DATA");
    const int child = qEnvironmentVariableIntValue("VARTO_TAXBOOK_CHILD");
    WorkingState &s = State();
    // The data folder comes first, because the branch and common database paths used below are
    // read from the state after it.
    s.setDataFolder(folder);
    s.CurrentBranchID = 1;
    s.CurrentSchoolID = 1;
    SetStoredSqlDatabase(s.CommonDBPath);
    for (int i = 0; i < 5; ++i) {
        // Keeps the two processes' students apart: child 1 adds 1000 to 1004 and child 2 adds 2000
        // to 2004.
        const qint64 agm = 1000 * child + i;
        DbExecute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (?, 'Παιδί', ?)"), s.BranchDBPath,
                  {agm, QString::number(agm)});
        DbExecute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, INSTANCE, MAUHMA, HMEG, SCHOOL_ID) VALUES (?, ?, 'Πιάνο', '2024-10-15', 1)"),
                  s.BranchDBPath, {agm, agm});
        RegisterListResult r;
        // Busy is an expected answer while the other process is at work, so the run is simply
        // repeated until it ends in some other status.
        do
            r = RegisterLinesList({false, false, true});
        while (r.status == RegisterListStatus::Busy);
        ASSERT_EQ(r.status, RegisterListStatus::Listed);
        // A run may also print an enrolment the other child has just added, so one child can
        // report more or fewer than five lines. Only the total of both is fixed.
        for (const QString &line : r.lines)
            std::cout << "printed " << line.left(5).trimmed().toStdString() << std::endl;
    }
}

TEST_F(TaxBookTest, TwoProcessesNumberOneSchool)
{
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET TAX_AM = 41 WHERE SCHOOL_ID = 1"));
    const QString filter = QStringLiteral("TaxBookChild.DISABLED_AddAndPrint");
    // Both children are created before either is waited for, because the test is about runs that
    // overlap.
    testsupport::ChildTest a(filter, {{QStringLiteral("VARTO_TAXBOOK_DATA"), State().DataFolderPath}, {QStringLiteral("VARTO_TAXBOOK_CHILD"), QStringLiteral("1")}});
    testsupport::ChildTest b(filter, {{QStringLiteral("VARTO_TAXBOOK_DATA"), State().DataFolderPath}, {QStringLiteral("VARTO_TAXBOOK_CHILD"), QStringLiteral("2")}});
    ASSERT_TRUE(a.finish()) << a.output().toStdString();
    ASSERT_TRUE(b.finish()) << b.output().toStdString();

    // The children's output also holds the test runner's own lines. Only those starting with
    // "printed " count, and the number begins after these 8 characters.
    QList<int> printed;
    for (const QString &out : {a.output(), b.output()})
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("printed ")))
                printed << line.mid(8).toInt();
    std::sort(printed.begin(), printed.end());
    QList<int> expected;
    // Two children with five enrolments each take ten numbers after 41, hence 42 to 51.
    for (int n = 42; n <= 51; ++n)
        expected << n;
    EXPECT_EQ(printed, expected);  // no gap, no number twice
    EXPECT_EQ(taxAm(), 51);
    // every stored line carries its own number, and so does its enrolment
    EXPECT_TRUE(shellRows(branch(), QStringLiteral("SELECT AM FROM TAXBOOK WHERE CAST(trim(substr(PRINTEDLINE, 1, 5)) AS INTEGER) <> AM "
                                                   "UNION ALL SELECT AM FROM TAXBOOK t JOIN M_ETHSIA e ON e.ETHSIA_ID = t.ETHSIA_ID "
                                                   "WHERE e.AR_MHT_EF <> t.AM"))
                    .isEmpty());
    // The query above would also come back empty from an empty book, so the number of stored lines
    // is checked separately.
    EXPECT_EQ(shellRows(branch(), QStringLiteral("SELECT COUNT(*) FROM TAXBOOK")), QStringList{QStringLiteral("10")});
}
