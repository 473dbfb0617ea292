// Debt totals of a student: the lines per charge or per lesson up to a date, entries on credit left
// out, totals that equal their columns, and the window with the operator's own two choices.

#include "enrolment/frmS_DebtShowTotals.h"

#include "enrolment_fixture.h"

#include "core/messages_counters.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>

namespace {

using namespace varto;
using platform::Money;
using platform::Variant;

class DebtTotalsTest : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        // The school and the signed-in operator are global state that the code under test reads,
        // so they are set again for each test, after the base has done its own set-up.
        State().CurrentSchoolID = 1;
        // With "until today" off, the window's date limit is counted from this date.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '01/09/2024' WHERE LINE_NAME = 'SchoolYearStartDate'"));
        exec(common_, QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME) VALUES ('ΚωδΑ', 'Α'), ('ΚωδΒ', 'Β')"));
        State().CurrentUserCode = QStringLiteral("ΚωδΑ");
    }
    qint64 charge(const char *lesson, const char *reason, const char *amount, const char *due, const char *paid = "0",
                  double agm = 7)
    {
        // ETHSIA_ID is 10 even for another student's charge, so AGM is what tells students apart
        // here and MAUHMA what tells lessons apart.
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                            "HMER_XRE) VALUES (?, 10, ?, 1, ?, ?, 0, ?, ?)"),
             {Variant(agm), Variant(QString::fromUtf8(lesson)), Variant(QString::fromUtf8(reason)),
              Variant(*Money::fromText(QString::fromLatin1(amount))), Variant(*Money::fromText(QString::fromLatin1(paid))),
              Variant(QString::fromLatin1(due))});
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }
    std::unique_ptr<frmS_DebtShowTotals> open()
    {
        auto f = std::make_unique<frmS_DebtShowTotals>();
        // The student goes in before show(), so the first fill and the title already have him.
        f->setStudent(Variant(7.0), QStringLiteral("Παππάς Γιώργος (Νίκος)"));
        f->show();
        QApplication::processEvents();
        return f;
    }
    static QStringList gridRow(QTableWidget *g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return out;
    }
};

TEST_F(DebtTotalsTest, TotalsEqualTheirColumnsAndLeaveOutCreditAndLaterCharges)
{
    // Three times 33,33 and the book's 0,01 make exactly 100,00, so a total that loses a cent
    // shows up. The first of the three is paid.
    for (int i = 0; i < 3; ++i)
        charge("Πιάνο", "Δόση", "33.33", "2024-10-01", i == 0 ? "33.33" : "0");
    charge("Θεωρία", "Βιβλίο", "0.01", "2024-09-15");
    const qint64 credit = charge("Πιάνο", "Επί πιστώσει", "50", "2024-09-20", "50");
    // The credit flag is in O_TAMEIO and not in the charge. Its 50 must stay out of both the
    // charged and the paid total.
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (M_DEBT_ID, ONCREDIT, CANCELED) VALUES (?, 1, 0)"), {Variant(credit)});
    // Due after the first limit below but before the second, so it counts in one reading and not
    // in the other.
    charge("Πιάνο", "Μάιος", "40", "2025-05-01");
    charge("Πιάνο", "Άλλου", "70", "2024-09-01", "0", 8);

    // Three piano charges and the book remain at 5 October: 100,00 charged less 33,33 paid leaves
    // 66,67 owed.
    const DebtTotalsTable perCharge = DebtTotalsRead(false, QDate(2024, 10, 5), Variant(7.0), 1);
    EXPECT_EQ(perCharge.lines.size(), 4);
    EXPECT_EQ(perCharge.charged.toGreekText(), QStringLiteral("100,00"));
    EXPECT_EQ(perCharge.paid.toGreekText(), QStringLiteral("33,33"));
    EXPECT_EQ(perCharge.owed.toGreekText(), QStringLiteral("66,67"));

    // The later limit lets in May's 40, so piano is 99,99 + 40 = 139,99 charged and, less 33,33,
    // 106,66 owed. With the book's 0,01 the total is 140,00.
    const DebtTotalsTable perLesson = DebtTotalsRead(true, QDate(2025, 9, 1), Variant(7.0), 1);
    EXPECT_EQ(perLesson.lines, (QList<QStringList>{{"Θεωρία", "0,01", "0,00", "0,01"},
                                                   {"Πιάνο", "139,99", "33,33", "106,66"}}));
    EXPECT_EQ(perLesson.charged.toGreekText(), QStringLiteral("140,00"));
}

TEST_F(DebtTotalsTest, TheLimitIsTodayOrAYearFromTheSchoolYearStart)
{
    // With the flag on, today is the limit. With it off, today plays no part and the limit is the
    // start of the school year plus one year.
    EXPECT_EQ(DebtTotalsLimit(true, QDate(2024, 10, 5), QDate(2024, 9, 1)), QDate(2024, 10, 5));
    EXPECT_EQ(DebtTotalsLimit(false, QDate(2024, 10, 5), QDate(2024, 9, 1)), QDate(2025, 9, 1));
}

TEST_F(DebtTotalsTest, AStudentWithoutChargesShowsAZeroTotalLine)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), GetMessage(143) + QStringLiteral(" - Παππάς Γιώργος (Νίκος)"));
    QTableWidget *g = f->MSFlexGrid1;
    QStringList header;
    for (int c = 0; c < g->columnCount(); ++c)
        header << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, QStringList({"", " ", "Χρεώθηκε", "Πλήρωσε", "Χρωστάει "}));
    // A blank row and the total row are there even without lines. When there are lines, these two
    // come after them.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(gridRow(g, 0), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(gridRow(g, 1), QStringList({"", "ΣΥΝΟΛΟ", "0,00", "0,00", "0,00"}));
    EXPECT_TRUE(g->item(1, 4)->font().bold());
}

TEST_F(DebtTotalsTest, EachOperatorKeepsHisOwnChoices)
{
    // Due later than today but inside the school year, so the first box decides whether it is
    // seen.
    charge("Πιάνο", "Δόση", "1234.5", "2025-05-01");
    {
        auto f = open();
        EXPECT_TRUE(f->Check1[1]->isChecked()) << "until today by default";
        // These are the blank row and the total: the charge is still beyond the limit.
        EXPECT_EQ(f->MSFlexGrid1->rowCount(), 2);
        // Changing a box fills the grid again at once, without reopening the window. The same
        // holds for the other box, which turns the charge's line into its lesson's line.
        f->Check1[1]->setChecked(false);
        EXPECT_EQ(f->DateLimit(), QDate(2025, 9, 1));
        EXPECT_EQ(gridRow(f->MSFlexGrid1, 0), QStringList({"", "Πιάνο - Δόση", "1.234,50", "0,00", "1.234,50"}));
        f->Check1[0]->setChecked(true);
        EXPECT_EQ(gridRow(f->MSFlexGrid1, 0).at(1), QStringLiteral("Πιάνο"));
        testsupport::saveTestPicture(f.get(), QStringLiteral("frmS_DebtShowTotals"));
    }
    // The first window is destroyed by now, so it can't store its choices under this operator's
    // code.
    State().CurrentUserCode = QStringLiteral("ΚωδΒ");
    {
        auto f = open();
        EXPECT_FALSE(f->Check1[0]->isChecked());
        EXPECT_TRUE(f->Check1[1]->isChecked());
    }
    State().CurrentUserCode = QStringLiteral("ΚωδΑ");
    // The choices of ΚωδΑ outlived both his window and the other operator's. The total is now on
    // row 2, after one lesson line and the blank row.
    auto f = open();
    EXPECT_TRUE(f->Check1[0]->isChecked());
    EXPECT_FALSE(f->Check1[1]->isChecked());
    EXPECT_EQ(f->DateLimit(), QDate(2025, 9, 1));
    EXPECT_EQ(gridRow(f->MSFlexGrid1, 2).at(2), QStringLiteral("1.234,50"));
}

}  // namespace
