// The gross profit per teacher: the fee and profit of each charge, the conditions of the window,
// the merged cells of the grid, the window offscreen and its print.
#include "accounting/frmR_ProfitCalc1.h"
#include "accounting/profit_calc.h"

#include "financial_reports_fixture.h"
#include "platform/os/clock.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace financialtest;
using platform::Money;
using platform::report::MemorySource;

namespace {

Money cents(qint64 c)
{
    return Money::fromCents(c);
}

// Gives each test one teacher with a piano lesson whose card fee is 30, and two students. The
// tests add enrolments and charges to these and read the result through rows().
class ProfitCalc : public FinancialReportsTest {
protected:
    void SetUp() override
    {
        FinancialReportsTest::SetUp();
        const qint32 t = teacher(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
        piano_ = lesson(t, QStringLiteral("Πιάνο"), 30);
        student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"));
        student(2, QStringLiteral("Βλάχου"), QStringLiteral("Ελένη"));
    }
    // The period is always February 2013, so a charge counts or not by its due date alone.
    // enrolledOnly and option are the two conditions that the window adds.
    static std::unique_ptr<MemorySource> rows(bool enrolledOnly = false, int option = 0)
    {
        return ProfitRowsRead(ProfitSql(QDate(2013, 2, 1), QDate(2013, 2, 28), enrolledOnly, option));
    }
    static Money money(const MemorySource &r, int row, int column) { return r.value(row, column).toMoney(); }
    static QString text(const MemorySource &r, int row, int column) { return r.value(row, column).toString(); }

    qint32 piano_ = 0;
};

// The fee is looked for in a fixed order: the enrolment's own amount, then the text on the charge,
// then the card. Thus 40 wins over 35, and blank or missing text falls back to 30. Only payment
// per student takes a fee off; for the other ways the fee is 0 and the whole charge is profit.
TEST_F(ProfitCalc, FeeComesFromTheEnrolmentTheChargeOrTheCardAndOnlyPerStudent)
{
    struct Case {
        const char *name;
        Enrolment enrolment;
        Variant credit;
        // In cents. Each charge is 100 less 10, so fee and profit must add up to 9000: a credit of
        // 35 gives 3500 and 5500.
        qint64 fee, profit;
        const char *method, *remark;
    };
    const Case cases[] = {
        {"written on the charge", {}, Variant(QStringLiteral("35")), 3500, 5500, "Ανα μαθητή", ""},
        {"blank: the card", {}, Variant(QStringLiteral("  ")), 3000, 6000, "Ανα μαθητή", ""},
        {"no text: the card", {}, Variant::null(), 3000, 6000, "Ανα μαθητή", ""},
        {"comma decimals", {}, Variant(QStringLiteral("12,5")), 1250, 7750, "Ανα μαθητή", ""},
        {"the enrolment's own", {.ownRate = true, .ownAmount = 40}, Variant(QStringLiteral("35")), 4000, 5000, "Ανα μαθητή", ""},
        {"per hour", {.way = 2}, Variant(QStringLiteral("35")), 0, 9000, "Ανά ώρα", "Ασύμβατη μέθοδος αμοιβής"},
        {"salaried", {.way = 3}, Variant(), 0, 9000, "Με μισθό", "Ασύμβατη μέθοδος αμοιβής"},
        {"unpaid", {.way = 4}, Variant(), 0, 9000, "Χωρίς αμοιβή", ""},
        {"unknown way", {.way = 7}, Variant(), 0, 9000, "error", ""},
    };
    for (const Case &c : cases) {
        // Removes the charge of the previous case. Its enrolment stays, but an enrolment without a
        // charge gives no row, so exactly one row is expected each time.
        exec(branch(), QStringLiteral("DELETE FROM M_DEBTS"));
        const qint32 e = enrol(1, piano_, QStringLiteral("Πιάνο"), c.enrolment);
        charge(e, {.due = QDate(2013, 2, 10), .amount = 100, .discount = 10, .credit = c.credit});
        const auto r = rows();
        ASSERT_EQ(r->rowCount(), 1) << c.name;
        EXPECT_EQ(money(*r, 0, kProfitCharge), cents(9000)) << c.name;
        EXPECT_EQ(money(*r, 0, kProfitFee), cents(c.fee)) << c.name;
        EXPECT_EQ(money(*r, 0, kProfitProfit), cents(c.profit)) << c.name;
        EXPECT_EQ(text(*r, 0, kProfitMethod), QString::fromUtf8(c.method)) << c.name;
        EXPECT_EQ(text(*r, 0, kProfitRemark), QString::fromUtf8(c.remark)) << c.name;
        EXPECT_EQ(text(*r, 0, kProfitTeacher), QStringLiteral("Παπαδόπουλος Γιώργος"));
        EXPECT_EQ(text(*r, 0, kProfitStudent), QStringLiteral("Αλεξίου Μαρία (1)"));
    }
    // Half-even to the cent: 33,35 less 15 % is 28,3475.
    exec(branch(), QStringLiteral("DELETE FROM M_DEBTS"));
    const qint32 e = enrol(1, piano_, QStringLiteral("Πιάνο"), {.way = 4});
    // This case also shows that the discount is a percentage. With 100 and 10 above, a percentage
    // and a plain amount both give 90; here 15 taken off as an amount would give 18,35 and not
    // 28,35.
    charge(e, {.due = QDate(2013, 2, 10), .amount = 33.35, .discount = 15});
    EXPECT_EQ(money(*rows(), 0, kProfitCharge), cents(2835));
}

TEST_F(ProfitCalc, ConditionsChooseEnrolmentsAndCharges)
{
    // Enrolled on the 20th with a charge due on the 1st of the same month. The charge has to
    // survive option 1, because the limit is the start of the enrolment's month and not its day.
    const qint32 enrolled = enrol(1, piano_, QStringLiteral("Πιάνο"), {.enrolled = QDate(2013, 2, 20)});
    charge(enrolled, {.reason = QStringLiteral("από την αρχή του μήνα"), .due = QDate(2013, 2, 1)});
    charge(enrolled, {.reason = QStringLiteral("μηδενική"), .due = QDate(2013, 2, 25), .amount = 0});
    // Left out under every option, like the charge due on 1 March, one day after the end of the
    // period.
    charge(enrolled, {.reason = QStringLiteral("όχι δίδακτρα"), .due = QDate(2013, 2, 25), .fee = false});
    charge(enrolled, {.reason = QStringLiteral("εκτός περιόδου"), .due = QDate(2013, 3, 1)});
    const qint32 later = enrol(2, piano_, QStringLiteral("Πιάνο"), {.mark = QStringLiteral("-"), .enrolled = QDate(2013, 3, 5)});
    charge(later, {.reason = QStringLiteral("πριν την εγγραφή"), .due = QDate(2013, 2, 10)});
    // Has neither an enrolment date nor the '+' mark. The missing date must not drop it under
    // option 1, and the debt alone must keep it when only enrolled students are asked for.
    const qint32 owing = enrol(2, piano_, QStringLiteral("Πιάνο"), {.mark = QStringLiteral("-"), .enrolled = QDate(), .inDebt = true});
    charge(owing, {.reason = QStringLiteral("χρωστά ακόμη"), .due = QDate(2013, 2, 10)});

    // The reasons are sorted, so the checks do not depend on the order in which the rows are read.
    // The expected lists have to be written in the same sorted order.
    const auto reasons = [](bool enrolledOnly, int option) {
        const auto r = rows(enrolledOnly, option);
        QStringList out;
        for (int i = 0; i < r->rowCount(); ++i)
            out << text(*r, i, kProfitReason);
        out.sort();
        return out;
    };
    EXPECT_EQ(reasons(false, 0), (QStringList{QStringLiteral("από την αρχή του μήνα"), QStringLiteral("μηδενική"),
                                              QStringLiteral("πριν την εγγραφή"), QStringLiteral("χρωστά ακόμη")}));
    EXPECT_EQ(reasons(false, 1), (QStringList{QStringLiteral("από την αρχή του μήνα"), QStringLiteral("μηδενική"),
                                              QStringLiteral("χρωστά ακόμη")}))
        << "a charge before the enrolment's month is left out; one without an enrolment date stays";
    // Option 2 adds to option 1: besides the charge from before the enrolment's month it also
    // drops the one with a zero amount.
    EXPECT_EQ(reasons(false, 2), (QStringList{QStringLiteral("από την αρχή του μήνα"), QStringLiteral("χρωστά ακόμη")}));
    EXPECT_EQ(reasons(true, 0), (QStringList{QStringLiteral("από την αρχή του μήνα"), QStringLiteral("μηδενική"),
                                             QStringLiteral("χρωστά ακόμη")}))
        << "only '+' or still in debt";
}

// Student μ2 stands in rows 2 and 3, but the teacher changes between them, so the two cells stay
// apart. In the same way the piano of row 2 does not join rows 0 and 1, because the student
// differs.
TEST_F(ProfitCalc, RepeatedCellsMergeOnlyWhereTheCellsToTheirLeftDo)
{
    MemorySource r(ProfitColumns());
    const auto add = [&](const char *t, const char *s, const char *l) {
        r.addRow({Variant(QString::fromUtf8(t)), Variant(QString::fromUtf8(s)), Variant(QString::fromUtf8(l))});
    };
    add("Α", "μ1", "Πιάνο");
    add("Α", "μ1", "Πιάνο");
    add("Α", "μ2", "Πιάνο");
    add("Β", "μ2", "Πιάνο");
    add("Β", "μ2", "Βιολί");
    const QList<ProfitSpan> spans = ProfitGridSpans(r);
    QList<std::tuple<int, int, int>> got;
    for (const ProfitSpan &s : spans)
        got.append({s.row, s.column, s.rows});
    // Each entry is the first row, the column and the number of rows, ordered by column and then
    // by row. A cell that stands alone, such as the student in row 2, gives no entry.
    EXPECT_EQ(got, (QList<std::tuple<int, int, int>>{{0, 0, 3}, {3, 0, 2}, {0, 1, 2}, {3, 1, 2}, {0, 2, 2}}));
}

TEST_F(ProfitCalc, WindowProposesTheMonthShowsTheGridAndPrintsTheSumsAsTicked)
{
    // The window takes its proposed period from the clock, so the clock must be fixed before the
    // form is created.
    platform::os::ScopedFixedClock clock{QDateTime(QDate(2013, 2, 20), QTime(9, 0))};
    EXPECT_EQ(ProfitPeriodOf(QDate(2013, 2, 20)), qMakePair(QDate(2013, 2, 1), QDate(2013, 2, 28)));
    const qint32 e1 = enrol(1, piano_, QStringLiteral("Πιάνο"), {.enrolled = QDate(2013, 1, 10)});
    charge(e1, {.reason = QStringLiteral("Δίδακτρα Φεβρουαρίου"), .due = QDate(2013, 2, 10), .amount = 100, .discount = 10,
                .credit = Variant(QStringLiteral("35"))});
    // No fee is written on this charge or on the next student's, so both take the 30 of the card.
    // The printed sums follow: charges 90 + 40 + 50 = 180, fees 35 + 30 + 30 = 95, profit 55 + 10
    // + 20 = 85.
    charge(e1, {.reason = QStringLiteral("Εξέταση"), .due = QDate(2013, 2, 15), .amount = 40});
    const qint32 e2 = enrol(2, piano_, QStringLiteral("Πιάνο"), {.enrolled = QDate(2013, 1, 10)});
    charge(e2, {.reason = QStringLiteral("Δίδακτρα Φεβρουαρίου"), .due = QDate(2013, 2, 10), .amount = 50});

    frmR_ProfitCalc1 f;
    f.show();
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2013, 2, 1));
    EXPECT_EQ(f.DTPicker1[1]->date(), QDate(2013, 2, 28));
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_TRUE(f.Option1[2]->isChecked());
    ASSERT_EQ(f.grdProfit->rowCount(), 3);
    EXPECT_EQ(f.grdProfit->item(0, kProfitFee)->text(), QStringLiteral("35,00"));
    EXPECT_EQ(f.grdProfit->item(0, kProfitProfit)->text(), QStringLiteral("55,00"));
    EXPECT_TRUE(f.grdProfit->item(0, kProfitTeacher)->font().bold());
    // All three rows have the same teacher, but only the first two belong to the same student.
    EXPECT_EQ(f.grdProfit->rowSpan(0, kProfitTeacher), 3);
    EXPECT_EQ(f.grdProfit->rowSpan(0, kProfitStudent), 2);
    EXPECT_TRUE(f.grdProfit->isColumnHidden(kProfitPayWay));
    testsupport::saveTestPicture(&f, QStringLiteral("frmR_ProfitCalc1"));

    // Asks for less than the minimum size: the window has to hold its minimum width, and the grid
    // must stay in line with the refresh button.
    f.resize(200, 150);
    EXPECT_GE(f.width(), f.minimumWidth());
    EXPECT_EQ(f.grdProfit->x(), f.cmdRefresh->x());

    QString text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_EQ(caption_, QStringLiteral("Υπολογισμός μικτού κέρδους ανά διδάσκοντα"));
    for (const char *expected : {"Παπαδόπουλος Γιώργος", "Δίδακτρα Φεβρουαρίου", "Σύνολο διδάσκοντα", "180,00", "95,00", "85,00",
                                 "Γενικό σύνολο"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Σύνολο μαθήματος")));

    // With both boxes cleared the teacher sums disappear from the print, while the grand total
    // does not depend on them.
    f.Check2[0]->setChecked(false);
    f.Check2[1]->setChecked(false);
    text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_FALSE(text.contains(QStringLiteral("Σύνολο διδάσκοντα"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Σύνολο μαθήματος")));
    EXPECT_TRUE(text.contains(QStringLiteral("Γενικό σύνολο")));
}

}  // namespace
