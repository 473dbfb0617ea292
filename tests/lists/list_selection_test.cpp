// The student lists' selection: the criteria tested on a small school, the rows each operator
// gets in LISTLINKS, the debt bands, and the criteria form driven offscreen.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/light_pictures.h"
#include "lists/frmR_Lists.h"
#include "lists/list_selection.h"
#include "lists/list_sources.h"
#include "lists/lists.h"
#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "support/viewer_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;
using platform::ui::Answer;

namespace {

// The apostrophe would end an SQL string literal early if this code were pasted into a statement,
// so the runs made under this user also cover that character. links() binds it as a parameter.
const QString kUser = QStringLiteral("H1$operator'one");

// Each test starts from a new data folder holding two teachers and no students. It adds its own
// students, enrolments and charges, runs ListSelectionRun, and reads the outcome back from
// LISTLINKS through links().
class ListsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = kUser;
        s.CurrentUserOperationsExcluded.clear();
        // The form tests rely on this date too: the third date picker is expected to open on 1
        // September 2026.
        s.SchoolYearStart = Variant(QDate(2026, 9, 1));
        exec(branch(), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Δεύτερη')"));
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, PATRVNYMO, ONOMA, EPVNYMO_INDEX) "
                                      "VALUES (5, 'Παπαδόπουλος', 'Γεώργιος', 'Νίκος', 'ΠΑΠΑΔΟΠΟΥΛΟΣ')"));
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, PATRVNYMO, ONOMA, EPVNYMO_INDEX) "
                                      "VALUES (6, 'Αλεξίου', 'Πέτρος', 'Μαρία', 'ΑΛΕΞΙΟΥ')"));
        // An enrolment points to a teacher through one of these assignment rows, not through the
        // teacher's code. Assignment 1 leads to teacher 5 and assignment 2 to teacher 6, so
        // .teacher = 2 in an enrolment is found by teacherCode = 6.
        exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (1, 5, 'Πιάνο')"));
        exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (2, 6, 'Βιολί')"));
    }

    static QString branch() { return State().BranchDBPath; }

    // The name and birth date are Variants so that a test can store a NULL, which the name and
    // birth date criteria must cope with.
    static void student(qint64 agm, const Variant &name, const QString &surname, const Variant &birth = Variant::null())
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, ONOMA, EPVNYMO, BIRTHDATE) VALUES (?, ?, ?, ?)"),
             {agm, name, surname, birth});
    }

    // The defaults describe an ordinary active enrolment in school 1, so a test names only the
    // fields it is about. Designated initialisers must follow the declaration order, so moving a
    // member here can stop the calls from compiling. The Variant members are the ones that may be
    // NULL.
    struct Enrolment {
        qint64 id, agm;
        QString lesson = QStringLiteral("Πιάνο");
        Variant tajh = QStringLiteral("A");
        Variant teacher = qint64(1);
        Variant status = QStringLiteral("+");
        qint64 school = 1;
        Variant ef = qint64(1);
        QString kind = QStringLiteral("Ε");
        Variant lessonId = qint64(1);
    };
    static void enrol(const Enrolment &e)
    {
        // The values are bound by position, so the list below must keep the order of the columns
        // named here. The last column, the date, is the same for every enrolment.
        exec(branch(),
             QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, TAJH, KAUHGHTHS, ANEGGR, SCHOOL_ID, EF, "
                            "XARAKTHRAS, LESSON_ID, HMEG) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-09-15')"),
             {e.id, e.agm, e.lesson, e.tajh, e.teacher, e.status, e.school, e.ef, e.kind, e.lessonId});
    }
    // The discount is fixed at 0, so a charge adds amount minus paid to the balance: 100 with 40
    // paid leaves 60. The default date lies inside the debt period that lit() sets.
    static void charge(qint64 enrolment, qint64 agm, double amount, double paid, const char *date = "2026-10-01")
    {
        exec(branch(),
             QStringLiteral("INSERT INTO M_DEBTS (ETHSIA_ID, AGM, XREVSH, DISCOUNT, PISTVSH, HMER_XRE) VALUES (?, ?, ?, 0, ?, ?)"),
             {enrolment, agm, amount, paid, QString::fromLatin1(date)});
    }

    // Builds criteria with just the given lights on. The numbers index the array directly and are
    // not checked, so they must be valid kCrit values. Whatever a lit criterion compares with is
    // still left to the test.
    static ListCriteria lit(std::initializer_list<int> criteria)
    {
        ListCriteria c;
        for (int k : criteria)
            c.lit[size_t(k)] = true;
        // A charge dated 2026-10-01 falls inside this period and one dated 2027-03-01 outside it,
        // which the owing test depends on.
        c.debtFrom = QDate(2026, 9, 1);
        c.debtTo = QDate(2026, 12, 31);
        return c;
    }

    // links() fills this by position, so the members must stay in the order of its field reads.
    // The last two remain Variants because a test has to tell a NULL from an empty text.
    struct Link {
        qint64 agm, enrolment;
        QString sign, teacher, sortText;
        Variant debt, otherInfos;
    };
    // Reads one operator's rows straight from the table, opening the database anew on each call so
    // that it sees what the last run wrote. The order by enrolment id is what lets tests address
    // rows by index.
    static QList<Link> links(const QString &user = kUser)
    {
        Database db = Database::open(branch());
        auto rs = db.openRecordset(QStringLiteral("SELECT AGM, ETHSIA_ID, Sign, TEACHER, SORTTEXT, DEBT, OTHERINFOS FROM "
                                                  "LISTLINKS WHERE USER_CODE = ? ORDER BY ETHSIA_ID"),
                                   RecordsetType::Snapshot, {user});
        QList<Link> out;
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.field(0).value().toInt(), rs.field(1).value().toInt(), rs.field(2).value().toString(),
                        rs.field(3).value().toString(), rs.field(4).value().toString(), rs.field(5).value(),
                        rs.field(6).value()});
        return out;
    }
    // Keeps order and repeats: a student with three passing enrolments appears three times, which
    // is how a test sees that rows belong to enrolments.
    static QList<qint64> agms(const QList<Link> &rows)
    {
        QList<qint64> out;
        for (const Link &l : rows)
            out.append(l.agm);
        return out;
    }
};

// The padded, unaccented lower-case search text must find ΑΝΝΑ, Άννα and Μαριάννα, so blanks are
// trimmed and case and accents ignored. Student 4 has the text only in the surname and student 5
// has no first name, so both fail without stopping the run.
TEST_F(ListsTest, NamesMatchFoldedAnywhereAndNullNamesReadAsEmpty)
{
    student(1, QStringLiteral("ΑΝΝΑ"), QStringLiteral("Α"));
    student(2, QStringLiteral("Άννα"), QStringLiteral("Β"));
    student(3, QStringLiteral("Μαριάννα"), QStringLiteral("Γ"));
    student(4, QStringLiteral("Γιώργος"), QStringLiteral("Ανναίος"));
    student(5, Variant::null(), QStringLiteral("Δ"));
    for (qint64 i = 1; i <= 5; ++i)
        enrol({.id = 10 + i, .agm = i});
    ListCriteria c = lit({kCritFirstName});
    c.firstName = QStringLiteral("  αννα ");
    const ListRunResult r = ListSelectionRun(c);
    EXPECT_EQ(r.outcome, ListRunResult::Completed);
    // Candidates are counted before the criteria are applied, so the two students who fail are
    // included.
    EXPECT_EQ(r.candidates, 5);
    EXPECT_EQ(agms(links()), (QList<qint64>{1, 2, 3}));
    // The sign holds one digit for each lit criterion, 1 for a pass and 0 for a failure. With one
    // light on it is a single character.
    EXPECT_EQ(links().first().sign, QStringLiteral("1"));
}

// Student 1 passes by surname only, student 2 by both names and student 3 by neither. With
// anyCriterion one pass is enough for a row; without it every lit criterion must pass, which
// leaves student 2.
TEST_F(ListsTest, DisjunctionKeepsPartialPassesAndConjunctionDropsThem)
{
    student(1, QStringLiteral("Πέτρος"), QStringLiteral("Κωστόπουλος"));
    student(2, QStringLiteral("Άννα"), QStringLiteral("Κωστοπούλου"));
    student(3, QStringLiteral("Ζωή"), QStringLiteral("Λαμπράκη"));
    for (qint64 i = 1; i <= 3; ++i)
        enrol({.id = i, .agm = i});
    ListCriteria c = lit({kCritFirstName, kCritSurname});
    c.firstName = QStringLiteral("άννα");
    c.surname = QStringLiteral("ΚΩΣΤΟΠ");
    c.anyCriterion = true;
    ListSelectionRun(c);
    const QList<Link> either = links();
    ASSERT_EQ(either.size(), 2);
    EXPECT_EQ(either[0].sign, QStringLiteral("01"));  // only the surname
    EXPECT_EQ(either[1].sign, QStringLiteral("11"));

    c.anyCriterion = false;
    ListSelectionRun(c);
    EXPECT_EQ(agms(links()), (QList<qint64>{2}));
}

TEST_F(ListsTest, StatusBlankPassesEveryRowAndAChosenStatusOnlyItsOwn)
{
    student(1, QStringLiteral("Α"), QStringLiteral("Α"));
    enrol({.id = 1, .agm = 1, .status = QStringLiteral("+")});
    enrol({.id = 2, .agm = 1, .status = QStringLiteral("-")});
    enrol({.id = 3, .agm = 1, .status = Variant::null()});
    ListCriteria c = lit({kCritStatus});
    ListSelectionRun(c);
    const QList<Link> all = links();
    ASSERT_EQ(all.size(), 3);
    for (const Link &l : all)
        EXPECT_EQ(l.sign, QStringLiteral("1"));
    // The choice carries the whole text of the combo entry while the row stores only the sign, so
    // the words after the sign must not take part in the comparison.
    c.status = QStringLiteral("- Διαγραμμένοι");
    ListSelectionRun(c);
    ASSERT_EQ(links().size(), 1);
    EXPECT_EQ(links().first().enrolment, 2);  // a status without a value fails, and the run goes on
}

TEST_F(ListsTest, GroupsIncludeOrExcludeTheirMembers)
{
    for (qint64 i = 1; i <= 3; ++i) {
        student(i, QStringLiteral("Ν"), QStringLiteral("Ε"));
        enrol({.id = i, .agm = i});
    }
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (1, 'Χορωδία \"Νέοι\"')"));
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME) VALUES (2, 'Ορχήστρα')"));
    exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 1)"));
    exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (2, 2)"));
    ListCriteria c = lit({kCritGroups});
    // The group's name contains double quotes, the same character that encloses each item in the
    // chosen text, so this checks that such a name still matches its group.
    c.groups = ChosenItemsText({QStringLiteral("Χορωδία \"Νέοι\"")});
    ListSelectionRun(c);
    EXPECT_EQ(agms(links()), (QList<qint64>{1}));
    c.groupsExclude = true;
    ListSelectionRun(c);
    // Student 3 belongs to no group at all and therefore passes an exclusion as well.
    EXPECT_EQ(agms(links()), (QList<qint64>{2, 3}));
}

// The student is in year 1 at school 1 and year 3 at school 2. With all schools on, the row
// holding year 1 passes too, because the year tested is the student's and not that of the single
// row.
TEST_F(ListsTest, OnlyThisSchoolLimitsTheCandidatesAndAllSchoolsCountsYearsEverywhere)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    enrol({.id = 1, .agm = 1, .school = 1, .ef = qint64(1)});
    enrol({.id = 2, .agm = 1, .school = 2, .ef = qint64(3)});
    ListCriteria c = lit({kCritYearOfStudy});
    c.yearComparison = QStringLiteral("=");
    c.yearText = QStringLiteral("3η");  // its leading number
    ListSelectionRun(c);
    EXPECT_TRUE(links().isEmpty());  // year 3 lies in the other school
    c.allSchools = true;
    ListSelectionRun(c);
    EXPECT_EQ(links().size(), 2);  // both enrolments, the year counted over every school

    ListCriteria status = lit({kCritStatus});
    ListSelectionRun(status);
    EXPECT_EQ(links().size(), 1);
    EXPECT_EQ(links().first().enrolment, 1);
}

// Within the period the balances are 0, -50 and 60, and only one above zero counts as owing. The
// later charge of 70 would make the third balance 130 if the period were ignored.
TEST_F(ListsTest, OwingFailsPaidUpAndCreditEnrolmentsAndDebtIsTheStudentsBalance)
{
    for (qint64 i = 1; i <= 3; ++i) {
        student(i, QStringLiteral("Ν"), QStringLiteral("Ε"));
        enrol({.id = i, .agm = i});
    }
    charge(1, 1, 100, 100);  // paid up
    charge(2, 2, 100, 150);  // credit
    charge(3, 3, 100, 40);
    charge(3, 3, 70, 0, "2027-03-01");  // outside the period
    ListCriteria c = lit({kCritOwing});
    ListSelectionRun(c);
    const QList<Link> rows = links();
    ASSERT_EQ(agms(rows), (QList<qint64>{3}));
    EXPECT_EQ(rows.first().debt.toMoney(), Money::fromUnits(60));
}

// The chosen code AB must not catch class A, nor the lesson Πιάνο catch Πιάνο Τζαζ, although each
// shorter text is part of the longer one. The enrolment with a NULL class simply fails.
TEST_F(ListsTest, ClassesMatchWholeCodesAndSpecialLessonsWholeNames)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    enrol({.id = 1, .agm = 1, .lesson = QStringLiteral("Πιάνο"), .tajh = QStringLiteral("A")});
    enrol({.id = 2, .agm = 1, .lesson = QStringLiteral("Πιάνο Τζαζ"), .tajh = QStringLiteral("AB")});
    enrol({.id = 3, .agm = 1, .lesson = QStringLiteral("Βιολί"), .tajh = Variant::null()});
    ListCriteria c = lit({kCritClasses});
    // The second argument keeps only the part before the dash, so "AB-Ανωτέρα Β" becomes the
    // quoted code followed by a comma. The quotes mark where a code starts and ends.
    c.classes = ChosenItemsText({QStringLiteral("AB-Ανωτέρα Β")}, true);
    EXPECT_EQ(c.classes, QStringLiteral("\"AB\","));
    ListSelectionRun(c);
    EXPECT_EQ(agms(links()).size(), 1);
    EXPECT_EQ(links().first().enrolment, 2);

    ListCriteria l = lit({kCritSpecialLessons});
    l.specialLessons = ChosenItemsText({QStringLiteral("Πιάνο")});
    ListSelectionRun(l);
    ASSERT_EQ(links().size(), 1);
    EXPECT_EQ(links().first().enrolment, 1);
}

TEST_F(ListsTest, TeachersSortTextsAndOneRowPerPassingEnrolment)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"), QStringLiteral("2010-05-05"));
    enrol({.id = 1, .agm = 1, .teacher = qint64(1)});
    enrol({.id = 2, .agm = 1, .lesson = QStringLiteral("Βιολί"), .teacher = qint64(99)});  // no such assignment
    enrol({.id = 3, .agm = 1, .teacher = Variant::null()});
    ListCriteria c = lit({kCritBirthDate});
    c.birthFrom = QDate(2010, 1, 1);
    c.birthTo = QDate(2010, 12, 31);
    c.sortKey = QStringLiteral("TEACHER");
    ListSelectionRun(c);
    QList<Link> rows = links();
    ASSERT_EQ(rows.size(), 3);
    // The teacher's text is the surname, the initial of the father's name and the first name. A
    // missing assignment and a NULL one both give the same placeholder instead of dropping the
    // row.
    EXPECT_EQ(rows[0].teacher, QStringLiteral("Παπαδόπουλος Γ. Νίκος"));
    EXPECT_EQ(rows[0].sortText, rows[0].teacher);
    EXPECT_EQ(rows[1].teacher, QStringLiteral("? Χωρίς διδάσκοντα"));
    EXPECT_EQ(rows[2].teacher, QStringLiteral("? Χωρίς διδάσκοντα"));

    c.sortKey = QStringLiteral("MAUHMA");
    ListSelectionRun(c);
    EXPECT_EQ(links()[1].sortText, QStringLiteral("Βιολί"));

    ListCriteria t = lit({kCritTeacher});
    // Teacher 5 is reached through assignment 1, so only the first enrolment matches; the unknown
    // and the NULL assignment belong to nobody.
    t.teacherCode = 5;
    ListSelectionRun(t);
    EXPECT_EQ(links().size(), 1);
    t.teacherCode.reset();  // no teacher chosen matches no row
    ListSelectionRun(t);
    EXPECT_TRUE(links().isEmpty());

    ListCriteria born = lit({kCritBirthDate});  // a student without a birth date fails
    student(2, QStringLiteral("Χ"), QStringLiteral("Ψ"));
    enrol({.id = 4, .agm = 2});
    // The range is wide enough for every real birth date, so student 2 can fail only because the
    // date is missing.
    born.birthFrom = QDate(1900, 1, 1);
    born.birthTo = QDate(2100, 1, 1);
    ListSelectionRun(born);
    EXPECT_EQ(agms(links()), (QList<qint64>{1, 1, 1}));
}

// Lesson 1 exists with the relatives 1,4 and lesson 8 does not exist. The stored list has a comma
// on both ends, so every id stands between two commas, and a missing lesson leaves just ",,". Two
// enrolments share lesson 8, yet it is reported once.
TEST_F(ListsTest, CertificatesCarryRelatedLessonsAndReportMissingLessonsOnce)
{
    exec(branch(), QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (1, 'Πιάνο', 'Ε', '1,4', 1)"));
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    enrol({.id = 1, .agm = 1, .lessonId = qint64(1)});
    enrol({.id = 2, .agm = 1, .lessonId = qint64(8)});
    enrol({.id = 3, .agm = 1, .lessonId = qint64(8)});
    ListCriteria c = lit({kCritStatus});
    c.output = kOutCertificates;
    const ListRunResult r = ListSelectionRun(c);
    const QList<Link> rows = links();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].otherInfos, Variant(QStringLiteral(",1,4,")));
    EXPECT_EQ(rows[1].otherInfos, Variant(QStringLiteral(",,")));
    EXPECT_EQ(r.missingLessons, (QList<qint64>{8}));

    // The same criteria with the plain list as output must leave the column NULL, since the
    // related lessons are gathered for certificates.
    c.output = kOutList;
    ListSelectionRun(c);
    EXPECT_TRUE(links().first().otherInfos.isNull());
}

TEST_F(ListsTest, StopKeepsTheRowsFoundAbandonWritesNothingAndNoLightChangesNothing)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    for (qint64 i = 1; i <= 5; ++i)
        enrol({.id = i, .agm = 1});
    ListCriteria c = lit({kCritStatus});
    ListRunHooks stopAtTwo;
    int started = 0;
    stopAtTwo.started = [&](int n) { started = n; };
    // Positions count from 1 and the hook is asked after the row has been handled. Returning false
    // at position 2 therefore keeps two rows of the five.
    stopAtTwo.rowDone = [](int position) { return position < 2; };
    ListRunResult r = ListSelectionRun(c, stopAtTwo);
    EXPECT_EQ(started, 5);
    EXPECT_EQ(r.outcome, ListRunResult::Stopped);
    EXPECT_EQ(links().size(), 2);

    ListCriteria none;
    // With no light on the run is refused before the operator's old rows are deleted, so the two
    // from the stopped run must still be there.
    EXPECT_EQ(ListSelectionRun(none).outcome, ListRunResult::NoCriterion);
    EXPECT_EQ(links().size(), 2);  // the operator's rows stay

    ListRunHooks gone;
    gone.abandoned = [] { return true; };
    // Here the earlier rows do go, and none of the newly found ones are written in their place.
    EXPECT_EQ(ListSelectionRun(c, gone).outcome, ListRunResult::Abandoned);
    EXPECT_TRUE(links().isEmpty());

    State().CurrentSchoolID = 2;  // no candidates: the rows are gone all the same
    ListSelectionRun(c);
    EXPECT_EQ(ListSelectionRun(c).outcome, ListRunResult::NoRows);
    EXPECT_TRUE(links().isEmpty());
}

// Both operators select enrolment 2, but with different lights and sort keys. Its row reads "1"
// with the teacher as sort text for one, and "11" with the lesson for the other, so neither run
// may touch the other's rows.
TEST_F(ListsTest, TwoOperatorsKeepTheirOwnRows)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    enrol({.id = 1, .agm = 1, .teacher = qint64(1)});
    enrol({.id = 2, .agm = 1, .lesson = QStringLiteral("Βιολί"), .teacher = qint64(2)});
    ListCriteria c = lit({kCritStatus});
    c.sortKey = QStringLiteral("TEACHER");
    ListSelectionRun(c);

    const QString other = QStringLiteral("H1$other");
    State().CurrentUserCode = other;
    ListCriteria d = lit({kCritTeacher, kCritStatus});
    d.teacherCode = 6;
    d.sortKey = QStringLiteral("MAUHMA");
    ListSelectionRun(d);
    ListSelectionRun(d);  // a second run replaces only this operator's rows

    const QList<Link> mine = links(kUser), theirs = links(other);
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].sign, QStringLiteral("1"));
    EXPECT_EQ(mine[1].sortText, QStringLiteral("Αλεξίου Π. Μαρία"));
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_EQ(theirs[0].sign, QStringLiteral("11"));
    EXPECT_EQ(theirs[0].sortText, QStringLiteral("Βιολί"));
    EXPECT_EQ(theirs[0].teacher, QStringLiteral("Αλεξίου Π. Μαρία"));
}

// Bands are 250 wide and include their lower bound: 250 falls in 250 to 500, and 1100 in 1000 to
// 1250. Exactly 10000 still gets a band, while one cent more goes to the open-ended text. Amounts
// are padded to a fixed width, so the blanks in the expected texts matter.
TEST(DebtBand, BandsOf250UpTo10000)
{
    const struct {
        const char *debt;
        const char *text;
    } cases[] = {
        {"0", "Χωρίς χρέος"},
        {"10000.01", " > 10.000 €"},
        {"-5", "Πιστωτικό  "},
        {"0.01", ">       0,00 -    250,00 €"},
        {"250", ">     250,00 -    500,00 €"},
        {"1100", ">   1.000,00 -  1.250,00 €"},
        {"10000", ">  10.000,00 - 10.250,00 €"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DebtBandText(*Money::fromText(QString::fromLatin1(c.debt))), QString::fromUtf8(c.text)) << c.debt;
}

// The form --------------------------------------------------------------------------------------

class ListsFormTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES ('Πιάνο', 'Ε', 1)"));
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES ('Άρπα', 'Ε', 2)"));
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES ('Θεωρία', 'Υ', 1)"));
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES ('Αρμονία', 'Υ', 2)"));
        exec(branch(), QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, CLASS_SET, CLASSORDER) VALUES ('AB', 'Ανωτέρα Β', 1, 2)"));
        exec(branch(), QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, CLASS_SET, CLASSORDER) VALUES ('A', 'Α τάξη', 1, 1)"));
        exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME) VALUES ('Χορωδία')"));
        exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME, DELETED) VALUES ('Παλιά', 1)"));
    }

    // The form gets no parent, so the returned pointer is its only owner. An output is chosen
    // before the form is shown, and -1 leaves the form's own default. Events are processed once so
    // that later isVisible() checks see the finished window.
    std::unique_ptr<frmR_Lists> open(int output = -1)
    {
        auto f = std::unique_ptr<frmR_Lists>(static_cast<frmR_Lists *>(StudentListsFormCreate(nullptr)));
        if (output >= 0)
            StudentListsOutputChoose(f.get(), output);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // With one argument CriterionLight only reads the light; a second argument sets it.
    static bool on(frmR_Lists &f, int k) { return f.CriterionLight(k).toBool(); }
};

TEST_F(ListsFormTest, LightsFollowTheInputs)
{
    // Declared before the form, so it is destroyed after it and is still in place for any prompt
    // raised while the form closes.
    testsupport::ScriptedPrompts prompts;
    auto f = open();
    for (int k = 0; k < 12; ++k)
        EXPECT_FALSE(on(*f, k)) << k;
    testsupport::typeText(f->Text1[0], QStringLiteral("άννα"));
    EXPECT_TRUE(on(*f, 0));
    f->Text1[0]->clear();
    EXPECT_FALSE(on(*f, 0));

    ASSERT_EQ(f->DBCombo1[2]->count(), 2);
    // The combo is in name order: teacher 6 comes first although inserted second.
    EXPECT_EQ(f->DBCombo1[2]->itemText(0), QStringLiteral("Αλεξίου Π. Μαρία"));
    f->DBCombo1[2]->setCurrentIndex(1);
    EXPECT_TRUE(on(*f, 7));

    f->Combo1[1]->setCurrentIndex(2);
    EXPECT_TRUE(on(*f, 10));
    // Entry 0 is the blank choice, so going back to it must put the light out again.
    f->Combo1[1]->setCurrentIndex(0);
    EXPECT_FALSE(on(*f, 10));

    EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2000, 1, 1));
    EXPECT_EQ(f->DTPicker1[2]->date(), QDate(2026, 9, 1));
    EXPECT_EQ(f->DTPicker1[5]->date(), platform::os::now().date());
    EXPECT_FALSE(on(*f, 9));  // the load's dates light nothing
    const QDate before = f->DTPicker1[4]->date();
    // Setting a date picker to the date it already shows emits no change, so the date is moved a
    // day and back. The light stays on although the value is the original one: it records that the
    // date was touched, not that it differs.
    f->DTPicker1[4]->setDate(before.addDays(1));
    f->DTPicker1[4]->setDate(before);
    EXPECT_TRUE(on(*f, 9));

    QTest::mouseClick(f->Label1[11], Qt::LeftButton);
    EXPECT_TRUE(on(*f, 11));
    QTest::mouseClick(f->Label1[11], Qt::LeftButton);
    EXPECT_FALSE(on(*f, 11));
    f->cmdLight[3]->click();
    EXPECT_TRUE(on(*f, 3));
    EXPECT_EQ(f->cmdLight[3]->property("Tag").toString(), QStringLiteral("ON"));
    testsupport::saveTestPicture(f.get(), QStringLiteral("frmR_Lists"));
}

TEST_F(ListsFormTest, PickersWriteChosenItemsAndTheSchoolSwitchRefills)
{
    testsupport::ScriptedPrompts prompts;
    auto f = open();
    EXPECT_EQ(f->ListELesson->count(), 1);  // this school's special lessons
    ASSERT_EQ(f->ListClasses->count(), 2);
    // Class A was inserted last but has CLASSORDER 1, so it has to lead the list.
    EXPECT_EQ(f->ListClasses->item(0)->text(), QStringLiteral("A-Α τάξη"));
    EXPECT_EQ(f->ListGroups->count(), 1);
    // Unlike the special lessons, this list takes in the lessons of both schools from the start.
    ASSERT_EQ(f->ListYLesson->count(), 2);

    f->Image1[2]->click();
    EXPECT_TRUE(f->ListYLesson->isVisible());
    // The second item is selected before the first, yet the text follows the order of the list and
    // not of the clicks.
    f->ListYLesson->item(1)->setSelected(true);
    f->ListYLesson->item(0)->setSelected(true);
    EXPECT_EQ(f->Text1[5]->text(), QStringLiteral("\"Αρμονία\",\"Θεωρία\","));
    EXPECT_TRUE(on(*f, 8));
    EXPECT_EQ(f->txtZoom[1]->toPlainText(), f->Text1[5]->text());
    f->ListYLesson->item(0)->setSelected(false);
    EXPECT_EQ(f->Text1[5]->text(), QStringLiteral("\"Θεωρία\","));
    f->ListYLesson->item(1)->setSelected(false);
    EXPECT_EQ(f->Text1[5]->text(), QString());
    EXPECT_FALSE(on(*f, 8));

    f->ListClasses->item(1)->setSelected(true);
    EXPECT_EQ(f->Text1[3]->text(), QStringLiteral("\"AB\","));

    // Switching to all schools refills the lists, which clears their selections. The text already
    // written for the classes must survive, because it is the text that carries the criterion.
    f->Option1[2]->click();  // "Όλες"
    EXPECT_EQ(f->ListELesson->count(), 2);
    EXPECT_TRUE(f->ListClasses->selectedItems().isEmpty());
    EXPECT_EQ(f->Text1[3]->text(), QStringLiteral("\"AB\","));

    QTest::mouseClick(f->Text1[5], Qt::LeftButton);
    EXPECT_TRUE(f->txtZoom[1]->isVisible());
    // A plain text edit is a scroll area whose mouse events arrive at its viewport, so a click
    // sent to the widget itself would not be handled the same way.
    QTest::mouseClick(f->txtZoom[1]->viewport(), Qt::LeftButton);
    EXPECT_FALSE(f->txtZoom[1]->isVisible());
}

TEST_F(ListsFormTest, OutputsShowTheSortChoiceOnlyForTheList)
{
    testsupport::ScriptedPrompts prompts;
    auto f = open();
    EXPECT_TRUE(f->OptOutForm[kOutList]->isChecked());
    EXPECT_EQ(f->DBCombo1[4]->currentText(), QStringLiteral("Ονοματεπώνυμο μαθητή"));
    EXPECT_EQ(f->DBCombo1[4]->property("Tag").toString(), QStringLiteral("STUDENT"));
    f->DBCombo1[4]->setCurrentIndex(3);
    EXPECT_EQ(f->DBCombo1[4]->property("Tag").toString(), QStringLiteral("DEBT"));
    // Made editable so the test can enter a text that is not among the entries. Such a text has no
    // sort key, and the tag must keep DEBT rather than become empty.
    f->DBCombo1[4]->setEditable(true);
    f->DBCombo1[4]->setEditText(QStringLiteral("Άγνωστο"));  // keeps the key before
    EXPECT_EQ(f->DBCombo1[4]->property("Tag").toString(), QStringLiteral("DEBT"));

    f->OptOutForm[kOutLabels]->click();
    EXPECT_FALSE(f->DBCombo1[4]->isVisible());
    EXPECT_FALSE(f->chkNumOnly->isVisible());
    EXPECT_FALSE(f->Label1[11]->isEnabled());
    f->OptOutForm[kOutList]->click();
    EXPECT_TRUE(f->DBCombo1[4]->isVisible());

    // A form opened for a given output must already hide the sort choice, without any click on its
    // option button.
    auto sms = open(kOutSms);
    EXPECT_TRUE(sms->OptOutForm[kOutSms]->isChecked());
    EXPECT_FALSE(sms->DBCombo1[4]->isVisible());
}

TEST_F(ListsFormTest, RunRefusedWithoutLightsAndStopKeepsTheRows)
{
    student(1, QStringLiteral("Ν"), QStringLiteral("Ε"));
    for (qint64 i = 1; i <= 4; ++i)
        enrol({.id = i, .agm = 1});
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    auto f = open();
    f->cmdPrint->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(48));

    f->Combo1[1]->setCurrentIndex(1);  // "+ Γραμμένοι"
    // The click on cmdPrint does not return until the run is over, so the stop has to be queued
    // beforehand. The zero timer fires when the run first processes events, and inside it the
    // running state can be checked: stop button shown, criteria frame hidden.
    QTimer::singleShot(0, f.get(), [&] {
        EXPECT_TRUE(f->cmdStop->isVisible());
        EXPECT_FALSE(f->Frame1->isVisible());
        f->cmdStop->click();
    });
    // The rows found so far go to the chosen output: the printed list in the viewer.
    QString caption;
    EXPECT_TRUE(testsupport::viewerCapture([&] { f->cmdPrint->click(); },
                                           QDir(State().DataFolderPath).filePath(QStringLiteral("shown.pdf")), &caption));
    EXPECT_EQ(caption, QStringLiteral("Αποτελέσματα αναζήτησης"));
    EXPECT_TRUE(f->CriteriaText.endsWith(GetMessage(67)));
    EXPECT_EQ(prompts.lastText(), f->CriteriaText);
    // How many rows are done when the stop arrives depends on when events are processed, so only
    // the limits are tested: at least one row kept and fewer than all four.
    EXPECT_GE(links().size(), 1);
    EXPECT_LT(links().size(), 4);
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_FALSE(f->cmdStop->isVisible());
    // The form must return to its idle state after a stop, or it could not start another run.
    EXPECT_FALSE(f->ListRunning);
}

TEST_F(ListsFormTest, LightsAreDrawnWhenThePicturesAreMissing)
{
    const QDir pict(State().PicturesFolderPath);
    EXPECT_TRUE(QFile::exists(pict.filePath(QString::fromLatin1(kLightOnFile))));  // a new data folder has them
    // Both files are removed before the form is opened, so it has no picture to load and must draw
    // the lights itself.
    QFile::remove(pict.filePath(QString::fromLatin1(kLightOnFile)));
    QFile::remove(pict.filePath(QString::fromLatin1(kLightOffFile)));
    testsupport::ScriptedPrompts prompts;
    auto f = open();
    f->cmdLight[0]->click();
    EXPECT_TRUE(on(*f, 0));
    EXPECT_FALSE(f->cmdLight[0]->icon().isNull());
    // An index outside the criteria gives a null value, even when asked to set a light.
    EXPECT_TRUE(f->CriterionLight(-1, true).isNull());
}

TEST_F(ListsFormTest, TheMainWindowOpensTheForm)
{
    // The makers must be registered before one can be looked up by name. The assertion stops the
    // test if none is found, since calling an empty maker would fail.
    MainWindowsRegisterAll();
    const WindowMaker maker = MainWindowMaker(QStringLiteral("frmR_Lists"));
    ASSERT_TRUE(maker);
    std::unique_ptr<QWidget> w(maker(nullptr));
    EXPECT_EQ(w->objectName(), QStringLiteral("frmR_Lists"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Σύνταξη καταλόγων σπουδαστών"));
}

}  // namespace
