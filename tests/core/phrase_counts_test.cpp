/*
 * Checks sums, yes/no answers and names that are worked out from database rows. Each test writes
 * its rows straight into the branch database, then calls free functions that take no database
 * argument: they rely on the shared working state, whose branch path and current school the last
 * test changes. Several functions take text by reference and may rewrite it, so the tests check
 * the caller's variable as well as the result. Rows marked deleted stand beside live ones to show
 * that they do not count.
 */
#include "core/phrase_counts.h"

#include "core/working_state.h"
#include "core_state_fixture.h"
#include "platform/base/error.h"
#include "platform/db/errors.h"
#include "support/scripted_prompts.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

// The result of fromText is dereferenced at once, so the text must be a readable amount. Comparing
// Money with Money keeps the expected cents exact.
Money amount(const char *text)
{
    return *Money::fromText(QString::fromUtf8(text));
}

class PhraseCounts : public testsupport::CoreStateTest {
protected:
    // The statements run in the order given and carry no bound values, so an apostrophe inside a
    // name has to be doubled in the SQL text.
    void rows(const QStringList &statements)
    {
        for (const QString &s : statements)
            exec(branch_, s);
    }
    // A charge: student 5 unless said, due on the date.
    void charge(int enrolment, const Variant &charged, const Variant &discount, const Variant &paid, const char *due,
                bool deleted = false, int student = 5)
    {
        // The order of the bound values must follow the column list. The due date goes in as text,
        // which lets a test store it with or without a time of day, and a null Variant leaves its
        // field without a value.
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, XREVSH, DISCOUNT, PISTVSH, HMER_XRE, DELETED) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {Variant(student), Variant(enrolment), charged, discount, paid, Variant(QString::fromUtf8(due)),
              Variant(deleted)});
    }
    // A table name cannot be a bound value, so it is joined to the statement; pass plain table
    // names only.
    int tableCount(const QString &table) { return int(scalar(branch_, "SELECT COUNT(*) FROM " + table).toInt()); }
};

TEST_F(PhraseCounts, BalancesAddEachChargesOpenAmountInCents)
{
    // The discount is a percentage: 100 less 10% is 90, less the 50 paid leaves 40 open.
    charge(1, Variant(100), Variant(10), Variant(50), "2025-10-01");
    // Fully paid, so it adds 0 to each sum; its date carries a time, unlike the others.
    charge(1, Variant(80), Variant(0), Variant(80), "2025-11-01 00:00:00");
    charge(1, Variant(30), Variant(0), Variant(0), "2026-01-01");  // after the period
    charge(1, Variant(500), Variant(0), Variant(0), "2025-10-15", true);  // deleted
    charge(2, Variant(70), Variant(0), Variant(0), "2025-10-15");  // another enrolment of the student
    charge(3, Variant(60), Variant(0), Variant(0), "2025-10-15", false, 6);  // another student

    const QDate from(2025, 9, 1), to(2025, 12, 31);
    EXPECT_EQ(BalanceBetweenDatesB(1, from, to), amount("40"));
    // This one sums by student, across enrolments: 40 + 0 from enrolment 1 and 70 from enrolment 2
    // make 110. Enrolment 3 belongs to student 6 and stays out.
    EXPECT_EQ(BalanceBetweenDatesA(5, from, to), amount("110"));
    // With the ends swapped no date fits, and the answer is zero money, not an error.
    EXPECT_EQ(BalanceBetweenDatesA(5, to, from), Money());
    EXPECT_EQ(BalanceBetweenDatesB(1, QDate(2025, 11, 1), QDate(2025, 11, 1)), Money());  // one day, both ends
    // Start and end are the same day and the charge of that day is found, so both ends belong to
    // the period. The zero one line up comes from a charge that is paid in full.
    EXPECT_EQ(BalanceBetweenDatesB(1, QDate(2026, 1, 1), QDate(2026, 1, 1)), amount("30"));
    EXPECT_EQ(BalanceBetweenDatesB(99, from, to), Money());

    // fields without a value count as 0; each charge is rounded to cents, halfway to even
    charge(4, Variant(20), Variant::null(), Variant::null(), "2025-10-01");
    charge(4, Variant::null(), Variant(10), Variant(5), "2025-10-01");
    // The first charge leaves 20. The second has no charged amount, so its discount is 10% of 0
    // and the 5 paid make it -5; 20 - 5 = 15. A negative charge therefore lowers the balance and
    // is not cut off at 0.
    EXPECT_EQ(BalanceBetweenDatesB(4, from, to), amount("15"));
    // Half of 0.05 is 0.025, exactly between two cents, so these charges tell halfway-to-even from
    // rounding up, which would give 0.03 each.
    for (int i = 0; i < 3; ++i)
        charge(7, Variant(amount("0.05")), Variant(50), Variant(0), "2025-10-01");  // 0.025 each: 0.02
    charge(7, Variant(amount("33.33")), Variant(12.5), Variant(amount("0.01")), "2025-10-01");  // 29.15375: 29.15
    // 3 x 0.02 + 29.15 = 29.21. Rounding only the total would give 0.075 + 29.15375 = 29.22875, so
    // 29.23: the order of rounding and adding matters.
    EXPECT_EQ(BalanceBetweenDatesB(7, from, to), amount("29.21"));
}

TEST_F(PhraseCounts, StoredQuestionsAboutAnEnrolmentsCharges)
{
    charge(1, Variant(100), Variant(10), Variant(50), "2025-10-01");
    charge(1, Variant(80), Variant(0), Variant(80), "2025-11-01");
    charge(2, Variant(50), Variant(0), Variant(50), "2025-10-01");  // paid in full
    charge(3, Variant(50), Variant(0), Variant(50), "2025-10-01", true);  // deleted

    // The sum of what was paid, 50 + 80, not of what is open, which would be 40. A deleted charge
    // and an unknown enrolment both give zero.
    EXPECT_EQ(PhraseScalarGet(1), amount("130"));
    EXPECT_EQ(PhraseScalarGet(3), Money());
    EXPECT_EQ(PhraseScalarGet(99), Money());

    EXPECT_TRUE(PhraseRecordCount(1));
    EXPECT_TRUE(PhraseRecordCount(2));  // it holds a payment
    // The only charge here has a payment but is deleted, so the answer is the same as for an
    // enrolment without charges.
    EXPECT_FALSE(PhraseRecordCount(3));
    EXPECT_FALSE(PhraseRecordCount(99));

    // an empty amount asks for any open charge (75) and becomes "0"; an amount above 0 asks for an
    // open charge of at least that much (96)
    QString limit;
    EXPECT_TRUE(DebtHasPayments(1, limit));
    EXPECT_EQ(limit, QStringLiteral("0"));
    // The first call left "0" in the variable; without clearing it the second call would no longer
    // test the empty amount.
    limit.clear();
    EXPECT_FALSE(DebtHasPayments(2, limit));  // at least 0 would hold for the paid charge
    EXPECT_EQ(limit, QStringLiteral("0"));
    // Enrolment 1 has one open charge, of 40: "40" is reached, "40.01" is not, and "40,01" is also
    // answered with false and no error. Enrolment 2 has nothing open. An amount of 0 or below
    // falls back to the question about any open charge, so -5 is false for enrolment 2 although
    // its open 0 is more than -5.
    const struct {
        int enrolment;
        const char *amount;
        bool result;
    } cases[] = {{1, "0.01", true},  {1, "40", true}, {1, "40.01", false}, {1, "40,01", false},
                 {2, "0.01", false}, {1, "0", true},  {2, "-5", false}};
    for (const auto &c : cases) {
        // The call needs a variable it can write to, so each case gets a fresh one.
        QString text = QString::fromUtf8(c.amount);
        EXPECT_EQ(DebtHasPayments(c.enrolment, text), c.result) << c.enrolment << " " << c.amount;
        // Only an empty amount is rewritten; one that was given stays as typed.
        EXPECT_EQ(text, QString::fromUtf8(c.amount));
    }
    // The whole text must be a number, otherwise the call raises a type mismatch instead of
    // answering. A single blank is not taken as an empty amount.
    for (const char *bad : {"0.01 OR 1=1", "x", " "}) {
        QString text = QString::fromUtf8(bad);
        EXPECT_EQ(testsupport::errorOf([&] { DebtHasPayments(2, text); }), platform::Error::TypeMismatch) << bad;
    }
}

TEST_F(PhraseCounts, StudentListQuestionsTakeTheChosenItemsAsValues)
{
    // Student 5 has three live memberships and a deleted one in group 4; student 6 has only a
    // deleted enrolment. The first lesson name is stored with a trailing blank to test the
    // trimming, and the XARAKTHRAS letter decides which kind of lesson a row counts as.
    rows({"INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (1, 'Χορωδία')",
          "INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (2, 'Κιθάρα ''Ηλεκτρική''')",
          "INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (3, 'Ο \"Μικρός\" κύκλος')",
          "INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (4, 'Ορχήστρα')",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 5)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (2, 5)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (3, 5)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (4, 5, 1)",
          "INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, XARAKTHRAS, EF) VALUES (5, 1, 'Πιάνο ', 'Ε', 2)",
          "INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, XARAKTHRAS, EF) VALUES (5, 1, 'Θεωρία', 'Υ', 3)",
          "INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, XARAKTHRAS, EF, DELETED) VALUES (6, 1, 'Πιάνο', 'Ε', 2, 1)"});

    // Each item stands in double quotes with a comma after it, and a double quote inside a name is
    // doubled. One match is enough: in the second case the deleted group fails but the other name
    // holds.
    const struct {
        int student;
        const char *items;
        bool result;
    } groups[] = {
        {5, "\"Χορωδία\",", true},
        {5, "\"Ορχήστρα\",\"Κιθάρα 'Ηλεκτρική'\",", true},
        {5, "\"Ο \"\"Μικρός\"\" κύκλος\",", true},
        {5, "\"Ορχήστρα\",", false},  // membership deleted
        {5, "\"Χορωδ\",", false},  // whole names only
        {6, "\"Χορωδία\",", false},
        {5, "'), 1) OR 1=1 --", false},
    };
    for (const auto &c : groups) {
        QString items = QString::fromUtf8(c.items);
        EXPECT_EQ(ListPhraseCountB(c.student, items), c.result) << c.items;
        EXPECT_EQ(items, QString::fromUtf8(c.items));
    }
    // too short to name an item: two double quotes, which match nothing, also in the caller's text
    for (const char *shortText : {"", "x", "\""}) {
        // The call overwrites its text, so the short text is set again before the second function.
        QString items = QString::fromUtf8(shortText);
        EXPECT_FALSE(ListPhraseCountB(5, items));
        EXPECT_EQ(items, QStringLiteral("\"\""));
        items = QString::fromUtf8(shortText);
        EXPECT_FALSE(ListPhraseCountA(5, items, true));
        EXPECT_EQ(items, QStringLiteral("\"\""));
    }
    // Still the four groups inserted above, so the texts passed as items changed nothing in the
    // table.
    EXPECT_EQ(tableCount(QStringLiteral("GROUPS")), 4);

    // special lessons (68) and general ones (118); names are compared trimmed
    QString piano = QStringLiteral("\"Πιάνο\","), theory = QStringLiteral("\"Βιολί\",\"Θεωρία\",");
    // False asks for the special lessons, true for the general ones. The stored name with its
    // trailing blank still matches the item without one.
    EXPECT_TRUE(ListPhraseCountA(5, piano, false));
    EXPECT_FALSE(ListPhraseCountA(5, piano, true));
    EXPECT_TRUE(ListPhraseCountA(5, theory, true));
    EXPECT_FALSE(ListPhraseCountA(5, theory, false));
    EXPECT_FALSE(ListPhraseCountA(6, piano, false));  // deleted enrolment
}

TEST_F(PhraseCounts, YearOfStudyComparedInOneSchoolOrInAll)
{
    rows({"INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, EF) VALUES (5, 1, 'Πιάνο', 2)",
          "INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, EF) VALUES (5, 2, 'Βιολί', 4)"});
    // School 0 stands for all schools. Student 5 has year 2 in school 1 and year 4 in school 2, so
    // "> 3" holds overall but not in school 1. Blanks around the comparison and a decimal comma
    // are accepted: 2 < 2.5.
    const struct {
        const char *comparison;
        int school;
        bool result;
    } cases[] = {
        {"=2", 0, true},   {"=2", 1, true},  {"=2", 5, false},     {"=2", 2, false},  {"> 3", 0, true},
        {"> 3", 1, false}, {"<2", 0, false}, {" < 2,5 ", 1, true}, {"=4.0", 2, true}, {"=-1", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListPhraseCountSchool(5, QString::fromUtf8(c.comparison), c.school), c.result)
            << c.comparison << " in " << c.school;
    EXPECT_FALSE(ListPhraseCountSchool(6, QStringLiteral("=2"), 0));

    // anything but a comparison with a number never reaches the statement
    for (const char *bad : {"=2 OR 1=1", "2", "", "=", ">=2; DELETE FROM M_ETHSIA", "=2)--"})
        EXPECT_EQ(testsupport::errorOf([&] { ListPhraseCountSchool(5, QString::fromUtf8(bad), 0); }),
                  platform::db::err::SyntaxError)
            << bad;
    EXPECT_EQ(tableCount(QStringLiteral("M_ETHSIA")), 2);
}

TEST_F(PhraseCounts, GroupMembersRanksAndSchoolNames)
{
    // The range 17 to 18 is inserted before 10 to 17, so that grade 17 lies in both and the row
    // order decides. Nothing covers the gap between 18 and 18.1. FROM and TO are SQL keywords and
    // need quotes as column names.
    rows({"INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 5)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 6)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (1, 7, 1)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (2, 5, 1)",
          "INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (2, 6, 1)",
          "INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (17, 18, 'Λίαν καλώς')",
          "INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (10, 17, 'Καλώς')",
          "INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (18.1, 20, 'Άριστα')",
          "INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (5, 9.9, NULL)"});
    EXPECT_EQ(GroupMemberCount(1), 2);
    EXPECT_EQ(GroupMemberCount(2), 0);
    EXPECT_EQ(GroupMemberCount(3), 0);

    // the grade is a value of the statement, whatever the decimal separator of the system
    const QLocale saved;
    // In this locale 17.5 is written 17,5, which would break a statement built from text. The
    // default locale holds for the whole process, so it is put back after the checks.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    EXPECT_EQ(RankDescriptionGet(17.5), QStringLiteral("Λίαν καλώς"));
    EXPECT_EQ(RankDescriptionGet(17), QStringLiteral("Λίαν καλώς"));  // overlap: the first row
    EXPECT_EQ(RankDescriptionGet(18.1), QStringLiteral("Άριστα"));
    EXPECT_EQ(RankDescriptionGet(18.05), QStringLiteral("Απροσδιόριστος"));
    // The range 5 to 9.9 is found but has no description: an empty string, unlike the fixed text
    // for a grade outside every range.
    EXPECT_EQ(RankDescriptionGet(7), QString());
    QLocale::setDefault(saved);

    const QString schoolName =
        scalar(branch_, QStringLiteral("SELECT NAME FROM SCHOOLS WHERE SCHOOL_ID = 1")).toString();
    EXPECT_EQ(SchoolNameGet(1), schoolName);
    EXPECT_EQ(SchoolNameGet(-1), schoolName);
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET NAME = NULL WHERE SCHOOL_ID = 1"));
    EXPECT_EQ(SchoolNameGet(1), QString());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        // The lookup goes by the current school and not by the argument: 1 is passed, yet the
        // message names SCHOOL_ID=9. The failure is shown once and the caller gets a marker text
        // instead of a name.
        State().CurrentSchoolID = 9;
        EXPECT_EQ(SchoolNameGet(1), QStringLiteral("%ERROR%"));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("GETFIELD ERROR. Find=SCHOOL_ID=9")});
    }
    // "all schools" needs no database
    State().BranchDBPath = path(QStringLiteral("nowhere/P001.MDB"));
    EXPECT_EQ(SchoolNameGet(0), QStringLiteral("Όλες"));
}

}  // namespace
