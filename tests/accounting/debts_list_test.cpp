// The list of debts: the parameters of its stored texts, the charges they select, the operator's
// remembered choices, and the two reports read back from their PDF.
#include "accounting/debts_list.h"
#include "accounting/frmO_Ofeiles.h"

#include "financial_reports_fixture.h"
#include "platform/base/dates.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "lib/db_access.h"
#include "platform/os/clock.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace financialtest;

namespace {

// The set-up enters one fixed set of charges whose balances are 60, 90, 50 and 80, which make 280
// in the period from 1 September to 15 December 2024. The tests read these charges in two ways:
// reasons() runs the stored text directly, while open() gives the window whose print button leads
// to the report. A change to any amount, date, mark or school in the set-up changes the expected
// counts and totals of several tests.
class DebtsList : public FinancialReportsTest {
protected:
    void SetUp() override
    {
        FinancialReportsTest::SetUp();
        const qint32 papas = teacher(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
        const qint32 piano = lesson(papas, QStringLiteral("Πιάνο"));
        // No teacher 999 is entered. The charge of this lesson must still be listed, and the two
        // reports name the missing teacher differently.
        const qint32 violin = lesson(999, QStringLiteral("Βιολί"));  // its teacher is gone
        student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"));
        student(2, QStringLiteral("Βλάχου"), QStringLiteral("Ελένη"));
        student(3, QStringLiteral("Γεωργίου"), QStringLiteral("Νίκος"));
        const qint32 e1 = enrol(1, piano, QStringLiteral("Πιάνο"), {});
        // It leaves 100 - 40 = 60 and is due on the first day of the period that choices() gives.
        charge(e1, {.reason = QStringLiteral("Δίδακτρα Σεπτεμβρίου"), .due = QDate(2024, 9, 1), .amount = 100, .paid = 40});
        // A discount lowers the balance as a payment does: 100 - 10 = 90.
        charge(e1, {.reason = QStringLiteral("Δίδακτρα Οκτωβρίου"), .due = QDate(2024, 10, 10), .amount = 100, .discount = 10});
        // Paid in full, so its balance is 0 and it must never be listed, although its date is
        // inside the period.
        charge(e1, {.reason = QStringLiteral("Δίδακτρα Νοεμβρίου"), .due = QDate(2024, 11, 10), .amount = 100, .paid = 100});
        // Due after 15 December 2024, so only its date keeps it out.
        charge(e1, {.reason = QStringLiteral("Δίδακτρα Ιανουαρίου"), .due = QDate(2025, 1, 10)});
        charge(e1, {.reason = QStringLiteral("Σβησμένη χρέωση"), .due = QDate(2024, 10, 1), .deleted = true});
        const qint32 e2 = enrol(2, violin, QStringLiteral("Βιολί"), {.mark = QStringLiteral("-")});
        charge(e2, {.reason = QStringLiteral("Εγγραφή"), .due = QDate(2024, 9, 15), .amount = 50});
        const qint32 e3 = enrol(3, piano, QStringLiteral("Πιάνο"), {.mark = QStringLiteral("?"), .school = 3});
        // Due on the last day of the period, which shows that the end date is included.
        charge(e3, {.reason = QStringLiteral("Δίδακτρα Δεκεμβρίου"), .due = QDate(2024, 12, 15), .amount = 80});
    }

    // The marks stand in the order '+', '-', '?'. The period begins and ends on days when charges
    // are due, and the school is 1, so the enrolment at school 3 drops out once currentSchool is
    // true.
    static DebtsListChoices choices(std::array<bool, 3> marks, bool currentSchool = false)
    {
        DebtsListChoices c;
        c.from = QDate(2024, 9, 1);
        c.to = QDate(2024, 12, 15);
        c.categories = marks;
        c.currentSchoolOnly = currentSchool;
        c.schoolId = 1;
        c.schoolOptionCaption = QStringLiteral("Όλες");
        return c;
    }
    // Runs the stored text with its bound dates on the branch database and returns the reason of
    // each row in the order of the query, so a comparison with a list also checks the sorting.
    static QStringList reasons(const DebtsListChoices &c)
    {
        const BoundSql q = DebtsListSql(c);
        platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
        QStringList out;
        for (auto rs = db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params); !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("AITIA")).toString();
        return out;
    }

    // Members are built before SetUp, so the date is already fixed when a window opens. The period
    // it proposes, 1 September to 15 December 2024, depends on this.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2024, 12, 15), QTime(10, 0))};
    std::unique_ptr<frmO_Ofeiles> form_;

    // The new window is built before the assignment destroys the one held in form_. A test that
    // opens a second window to see remembered choices therefore calls form_.reset() first.
    frmO_Ofeiles &open()
    {
        form_ = std::make_unique<frmO_Ofeiles>();
        form_->show();
        return *form_;
    }
};

TEST_F(DebtsList, MarksSchoolAndDatesReachTheStoredTexts)
{
    struct Case {
        std::array<bool, 3> marks;
        const char *list;
    };
    // With no mark chosen the list holds one empty text, which keeps the IN condition well formed
    // and matches none of the enrolments here.
    const Case cases[] = {{{false, false, false}, "('')"},
                          {{true, false, true}, "('+','?')"},
                          {{true, true, true}, "('+','-','?')"},
                          {{false, true, false}, "('-')"}};
    for (const Case &c : cases)
        EXPECT_EQ(DebtMarksList(c.marks).text(), QString::fromLatin1(c.list));
    // Without the school limit the condition is a single blank and the school number is ignored.
    EXPECT_EQ(DebtSchoolCondition(false, 3).text(), QStringLiteral(" "));
    EXPECT_EQ(DebtSchoolCondition(true, 3).text(), QStringLiteral("AND M_ETHSIA.SCHOOL_ID=3"));

    DebtsListChoices c = choices({true, false, true}, true);
    c.schoolId = 3;
    // The plain list and the list by teacher have separate texts, and both must take the same
    // marks, school and dates.
    for (bool byTeacher : {false, true}) {
        c.byTeacher = byTeacher;
        const BoundSql q = DebtsListSql(c);
        EXPECT_TRUE(q.sql.contains(QStringLiteral("IN ('+','?') AND M_ETHSIA.SCHOOL_ID=3 AND"))) << qPrintable(q.sql);
        // This stops the test on a wrong count, because the next lines index the parameters.
        ASSERT_EQ(q.params.size(), 2);
        EXPECT_EQ(platform::isoDateTimeText(q.params[0].toDateTime()), QStringLiteral("2024-09-01"));
        EXPECT_EQ(platform::isoDateTimeText(q.params[1].toDateTime()), QStringLiteral("2024-12-15"));
    }
}

TEST_F(DebtsList, OnlyChargesStillOwedOfThePeriodMarksAndSchoolAreListed)
{
    // Only '+' is chosen, which leaves the enrolment of student 1 and its balances of 60 and 90.
    EXPECT_EQ(reasons(choices({true, false, false})),
              (QStringList{QStringLiteral("Δίδακτρα Σεπτεμβρίου"), QStringLiteral("Δίδακτρα Οκτωβρίου")}))
        << "the paid, the deleted and the later charges are left out; the first and last days count";
    // September, October, the registration and December: one more than with school 1 alone, where
    // December goes.
    EXPECT_EQ(reasons(choices({true, true, true})).size(), 4);
    EXPECT_EQ(reasons(choices({true, true, true}, true)).size(), 3) << "school 3's enrolment left out";
    EXPECT_TRUE(reasons(choices({false, false, false})).isEmpty());
    DebtsListChoices byTeacher = choices({true, true, true});
    byTeacher.byTeacher = true;
    // Still 4, so the charge whose teacher is gone is not lost when the list is grouped by
    // teacher.
    EXPECT_EQ(reasons(byTeacher).size(), 4);
}

TEST_F(DebtsList, WindowProposesThePeriodAndKeepsEachOperatorsChoices)
{
    frmO_Ofeiles &f = open();
    EXPECT_EQ(f.Option1[1]->text(), QStringLiteral("\"Ωδείο Κέντρου\""));
    EXPECT_EQ(f.DTPicker1[0]->date(), QDate(2024, 9, 1));
    EXPECT_EQ(f.DTPicker1[1]->date(), QDate(2024, 12, 15));
    EXPECT_TRUE(f.chkAnalytic->isChecked());
    EXPECT_FALSE(f.chkByTeacher->isChecked());
    f.Check1[0]->setChecked(true);
    f.Check1[1]->setChecked(true);
    f.Option1[0]->setChecked(true);
    // Each chosen category brings its own comma and blank, and the separator begins with another
    // blank, hence the two blanks before the slash.
    EXPECT_EQ(DebtsListPeriodText(f.Choices()),
              QStringLiteral("01/09/2024 - 15/12/2024 / Ενεργοί (γραμμένοι φέτος), Διαγραμμένοι,  / Όλες"));
    // The choices are changed once more before closing, so the next window must show the last
    // state and not the one just printed as text.
    f.Check1[0]->setChecked(false);
    f.Option1[1]->setChecked(true);
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_Ofeiles"));
    form_.reset();

    frmO_Ofeiles &again = open();
    EXPECT_FALSE(again.Check1[0]->isChecked());
    EXPECT_TRUE(again.Check1[1]->isChecked());
    EXPECT_FALSE(again.Check1[2]->isChecked());
    EXPECT_TRUE(again.Option1[1]->isChecked());
    form_.reset();

    // This operator has no remembered choices yet, so the window must fall back to its own
    // proposals.
    useOperator(QStringLiteral("Ταμείο"));
    frmO_Ofeiles &other = open();
    EXPECT_FALSE(other.Check1[1]->isChecked()) << "another operator sees their own choices";
    EXPECT_TRUE(other.Option1[0]->isChecked());
}

TEST_F(DebtsList, PlainListShowsItsLinesTeachersAndTotalsOrOnlyTheTotals)
{
    frmO_Ofeiles &f = open();
    for (QCheckBox *c : f.Check1)
        c->setChecked(true);
    f.Option1[0]->setChecked(true);
    // The click runs inside throughViewer, which gives back the text of the report and leaves the
    // viewer's title in caption_.
    QString text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_EQ(caption_, QStringLiteral("Κατάλογος Οφειλών"));
    // Student 1 owes 60 + 90 = 150, and the whole list comes to 150 + 50 + 80 = 280.
    for (const char *expected : {"Κατάλογος Οφειλών", "Ωδείο Κέντρου", "Δίδακτρα Σεπτεμβρίου", "Δίδακτρα Οκτωβρίου",
                                 "Δίδακτρα Δεκεμβρίου", "Εγγραφή", "Παπαδόπουλος Γιώργος", "error 2", "Αλεξίου Μαρία", "150,00",
                                 "280,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    // the PDF's text keeps one blank of the two before the school option
    EXPECT_TRUE(text.contains(QStringLiteral("01/09/2024 - 15/12/2024 / Ενεργοί (γραμμένοι φέτος), Διαγραμμένοι, Σε αναμονή, / Όλες")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Δίδακτρα Νοεμβρίου")));

    // Without the analysis the charges and their teachers disappear, but the students and the same
    // totals of 150 and 280 stay.
    f.chkAnalytic->setChecked(false);
    text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_FALSE(text.contains(QStringLiteral("Δίδακτρα Σεπτεμβρίου"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Παπαδόπουλος")));
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Μαρία")));
    EXPECT_TRUE(text.contains(QStringLiteral("150,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("280,00")));
}

TEST_F(DebtsList, ListByTeacherGroupsTheBalancesPerTeacher)
{
    frmO_Ofeiles &f = open();
    for (QCheckBox *c : f.Check1)
        c->setChecked(true);
    f.Option1[0]->setChecked(true);
    f.chkByTeacher->setChecked(true);
    QString text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_EQ(caption_, QStringLiteral("Κατάλογος Οφειλών"));
    // The piano teacher's group holds students 1 and 3, 60 + 90 + 80 = 230. The violin charge of
    // 50 goes under the heading for no teacher, and both groups make 280.
    for (const char *expected : {"Κατάλογος Οφειλών κατά καθηγητή", "Σύνολο Παπαδόπουλος Γιώργος", "Σύνολο Χωρίς διδάσκοντα",
                                 "Δίδακτρα Δεκεμβρίου", "Βλάχου Ελένη (Γιώργος)", "230,00", "50,00", "280,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);

    // The totals per teacher must not depend on whether the single charges are printed.
    f.chkAnalytic->setChecked(false);
    text = throughViewer([&] { f.cmdPrint->click(); });
    EXPECT_FALSE(text.contains(QStringLiteral("Δίδακτρα Δεκεμβρίου"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("230,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Γεωργίου Νίκος")));
}

}  // namespace
