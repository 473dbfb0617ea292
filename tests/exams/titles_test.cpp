// The degree titles: the values of a new title and its serial number, the exam date in words, the
// grades and the related lessons, the save and the delete with their refusals, two programs making
// titles at once, and the titles window driven offscreen on a data folder made as the data-folder
// command makes it.
#include "core/core_state_fixture.h"
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "exams/exams.h"
#include "exams/frmS_Titles.h"
#include "exams/titles.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <iostream>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::Transaction;
using platform::ui::Answer;

namespace {

// 5 June 2024 falls in the summer period and in the school year 2023-2024, the values a new title
// is expected to take.
const QDateTime kToday(QDate(2024, 6, 5), QTime(10, 30));

// A branch with what a title reads: the institution, a teacher of the lesson, the main lesson with
// two related lessons (one holding "|" and "\" in its full title), ranks of grades and exam lines.
void titleDataAdd()
{
    const QString b = State().BranchDBPath;
    // Opens the branch for each statement and binds the values, if there are any.
    const auto exec = [&](const QString &sql, const QList<Variant> &params = {}) {
        Database db = Database::open(b);
        db.execute(sql, params);
    };
    exec(QStringLiteral("UPDATE FIRMA SET NAME1 = 'Ωδείο Αρμονία', ADEIA = 'Άδεια 12/2001', DIRECTOR_NAME = 'Ελένη Διευθύντρια'"));
    // DIPLOMA holds the last serial number given in the school, so the first title made gets 42.
    exec(QStringLiteral("UPDATE SCHOOLS SET DIPLOMA = 41 WHERE SCHOOL_ID = 1"));
    exec(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) VALUES (5, 'Δασκάλου', 'Μαρία', 'Νίκος')"));
    // The enrolment's KAUHGHTHS is 8, which leads to this row and by its TEACH_CODE 5 to the
    // teacher above, whose name goes on the title.
    exec(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL) VALUES (8, 5, 'Πιάνο', 1)"));
    // The list of related lessons has blanks and an "x" on purpose; ids 2 and 3 must come out of
    // it.
    exec(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID, SXOLH, TMHMA, FULLTITLE) "
                        "VALUES (1, 'Πιάνο', 'Ε', ' 2, x,3 ', 1, 'Σχολή Πιάνου', 'Τμήμα Α', 'Πιάνο (ειδικό)')"));
    exec(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID, FULLTITLE) VALUES (2, 'Θεωρία', 'Υ', 1, 'Τίτλος Α')"));
    exec(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID, FULLTITLE) VALUES (3, 'Αρμονία', 'Υ', 1, 'Τίτλος Β|Γ\\Δ')"));
    // This lesson has no related lessons and no SXOLH, TMHMA or FULLTITLE, for the title whose
    // fields stay empty.
    exec(QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (4, 'Βιολί', 'Ε', '', 1)"));
    // FROM and TO are SQL keywords and must be quoted. The ranges meet at 4.99/5 and 8.49/8.5 and
    // end at 10, so 8.5 already belongs to the highest and 11 to none.
    exec(QStringLiteral("INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (0, 4.99, 'Ανεπαρκώς')"));
    exec(QStringLiteral("INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (5, 8.49, 'Καλώς')"));
    exec(QStringLiteral("INSERT INTO AS_RANKS (\"FROM\", \"TO\", DESCRIPTION) VALUES (8.5, 10, 'Άριστα')"));
    // Grades 8, 0, 9 and 10, empty, empty in exam lines of Θεωρία; a deleted line and a
    // registration line do not count; Αρμονία has no grade above 0.
    const QString line = QStringLiteral("INSERT INTO M_IST (AGM, MAUHMA, LINE_TYPE, BAUMOS_A, BAUMOS_B, BAUMOS_C, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?)");
    exec(line, {7.0, "Θεωρία", 210, 8.0, 0.0, 9.0, false});
    exec(line, {7.0, "Θεωρία", 230, 10.0, Variant(), Variant(), false});
    // This line, the registration line and the line of student 8 each hold three grades of 1.
    // Counting any one of them would give (27 + 3) / 6 = 5 and change the rank from Άριστα to
    // Καλώς.
    exec(line, {7.0, "Θεωρία", 220, 1.0, 1.0, 1.0, true});
    exec(line, {7.0, "Θεωρία", 110, 1.0, 1.0, 1.0, false});
    exec(line, {8.0, "Θεωρία", 210, 1.0, 1.0, 1.0, false});
    exec(line, {7.0, "Αρμονία", 210, 0.0, Variant(), 0.0, false});
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (3, 'Πτυχίο', 'Πτυχίου', 'PTYXIO.DOC')"));
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (4, 'Δίπλωμα', 'Διπλώματος', 'DIPLOMA.DOC')"));
    // This kind has no DOCFILE, so the window must leave it out of its list.
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (5, 'Βεβαίωση', 'Βεβαίωσης', '')"));
}

// A null place is passed on as a null field and not as empty text, for the student whose place of
// birth is not known.
TitleValues student(const QString &place = QStringLiteral("Αθήνα"))
{
    return {{QStringLiteral("AGM"), Variant(7.0)},
            {QStringLiteral("EPVNYMO"), Variant(QStringLiteral("Παπαδόπουλος"))},
            {QStringLiteral("ONOMA"), Variant(QStringLiteral("Νίκος"))},
            {QStringLiteral("PATRVNYMO"), Variant(QStringLiteral("Γιώργος"))},
            {QStringLiteral("TOPOSGEN"), place.isNull() ? Variant::null() : Variant(place)},
            {QStringLiteral("BIRTHDATE"), Variant(QDate(2010, 6, 5))},
            {QStringLiteral("FYLO"), Variant(true)}};
}

// The enrolment is handed over as values and is not stored in the branch. The lesson is a
// parameter so that a test can name one without related lessons or one that does not exist.
TitleValues enrolment(const QString &lesson = QStringLiteral("Πιάνο"))
{
    return {{QStringLiteral("AGM"), Variant(7.0)},
            {QStringLiteral("ETHSIA_ID"), Variant(qint64(21))},
            {QStringLiteral("MAUHMA"), Variant(lesson)},
            {QStringLiteral("KAUHGHTHS"), Variant(qint64(8))},
            {QStringLiteral("INSTANCE"), Variant(qint64(3))}};
}

// Fixture for the title functions. The window tests derive from it and so start from the same
// branch, with serial number 41 as the last one given.
class TitlesTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        // An empty list leaves the user no excluded operation that could stop a test.
        s.CurrentUserOperationsExcluded.clear();
        titleDataAdd();
    }

    static QString branch() { return State().BranchDBPath; }
    static Variant diploma() { return scalar(branch(), QStringLiteral("SELECT DIPLOMA FROM SCHOOLS WHERE SCHOOL_ID = 1")); }
    // Counts the rows marked deleted too, as a delete leaves the row in the table.
    static qint64 titles() { return scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM GRADUATES")).toInt(); }

    // A complete entry whose values differ from those of a new title, so each saved field can be
    // told from its default. The exam words and the period are wrong on purpose, since the save
    // works them out from examDate, and the members are split by both kinds of line end.
    static TitleEntry entry()
    {
        TitleEntry e;
        e.examWords = QStringLiteral("λέξεις");
        e.period = QStringLiteral("περίοδος");
        e.regNumber = QStringLiteral("123/2024");
        e.grade = QStringLiteral("9,5");
        e.teacher = QStringLiteral("Δασκάλου Μαρία");
        e.birthPlace = QStringLiteral("...Πάτρα");
        e.members = QStringLiteral("Α. Άλφα,\nΒ. Βήτα,\r\nΓ. Γάμμα");
        e.gradeDescription = QStringLiteral("Άριστα");
        e.serial = QStringLiteral("77");
        e.examDate = QDate(2025, 1, 1);
        e.kind = QStringLiteral("Δίπλωμα");
        return e;
    }

    platform::os::ScopedFixedClock clock_{kToday};
};

}  // namespace

TEST_F(TitlesTest, ExamDatesInWordsTheirPeriodAndSchoolYear)
{
    struct Case {
        QDate date;
        const char *words, *period, *year;
    };
    // The cases stand on the borders. The period changes between 31 March and 1 April; the school
    // year changes on 1 September, while the period there is still the summer one.
    const Case cases[] = {
        {QDate(2025, 3, 31), "31 Μαρτίου 2025", "Χειμερινής", "2024-2025"},
        {QDate(2025, 4, 1), "1 Απριλίου 2025", "Θερινής", "2024-2025"},
        {QDate(2025, 1, 1), "1 Ιανουαρίου 2025", "Χειμερινής", "2024-2025"},
        {QDate(2024, 6, 5), "5 Ιουνίου 2024", "Θερινής", "2023-2024"},
        {QDate(2024, 9, 1), "1 Σεπτεμβρίου 2024", "Θερινής", "2024-2025"},
    };
    for (const Case &c : cases) {
        const ExamDateText t = ExamDateApply(c.date);
        EXPECT_EQ(t.words, QString::fromUtf8(c.words));
        EXPECT_EQ(t.period, QString::fromUtf8(c.period));
        EXPECT_EQ(t.schoolYear, QString::fromUtf8(c.year));
    }
    // A month without its row refuses, naming it.
    exec(branch(), QStringLiteral("DELETE FROM AS_MONTHS WHERE MonthNO = 2"));
    // A try block and not EXPECT_THROW, because the message and the parameters of the refusal are
    // checked as well.
    try {
        ExamDateApply(QDate(2025, 2, 3));
        ADD_FAILURE() << "no refusal";
    } catch (const TitleRefusal &r) {
        EXPECT_EQ(r.message(), kMsgTitleNotFound);
        EXPECT_EQ(GetMessage(r.message(), r.params()), QStringLiteral("Δεν βρέθηκε το όνομα του μήνα 2.\r\nΔεν καταχωρήθηκε τίποτε."));
    }
}

TEST_F(TitlesTest, GradesReadByOneRuleAndRelatedLessonsWithTheirRanks)
{
    struct Case {
        const char *text;
        std::optional<double> grade;
        const char *description;
    };
    // A dot and a comma are both read as the decimal sign here, and "8," is 8. 11 is a grade but
    // lies in no range, so it gets the undefined rank; text that is no number gives no grade and
    // "*".
    const Case cases[] = {{"8,5", 8.5, "Άριστα"}, {"8.5", 8.5, "Άριστα"}, {" 7 ", 7.0, "Καλώς"}, {"11", 11.0, "Απροσδιόριστος"},
                          {"8,", 8.0, "Καλώς"},   {"αβ", std::nullopt, "*"},  {"", std::nullopt, "*"},  {"8x", std::nullopt, "*"}};
    for (const Case &c : cases) {
        const GradeReading g = GradeRead(QString::fromUtf8(c.text));
        EXPECT_EQ(g.grade, c.grade) << c.text;
        EXPECT_EQ(g.description, QString::fromUtf8(c.description)) << c.text;
    }

    // The comma is the one separator: "x", the empty piece and "1;2" are dropped whole, the last
    // without yielding 1 or 2.
    EXPECT_EQ(RelativesIds(QStringLiteral(" 2, x,3 ,,1;2")), (QList<qint64>{2, 3}));
    // (8 + 9 + 10) / 3 = 9; no grade above 0 gives "-".
    EXPECT_EQ(LessonRankOfGrades(Variant(7.0), QStringLiteral("Τίτλος Α")), QStringLiteral("Άριστα"));
    // The two zeros and the null are left out, and "-" stands for the mean that cannot be formed.
    EXPECT_EQ(LessonRankOfGrades(Variant(7.0), QStringLiteral("Τίτλος Β|Γ\\Δ")), QStringLiteral("-"));
    // "|" parts the lessons and "\" parts a title from its rank, so the same signs inside a full
    // title are turned into "/" to keep the text readable by its separators.
    EXPECT_EQ(RelatedLessonsText(QStringLiteral(" 2, x,3 "), Variant(7.0)), QStringLiteral("Τίτλος Α\\Άριστα|Τίτλος Β/Γ/Δ\\-"));
    EXPECT_EQ(RelatedLessonsText(QString(), Variant(7.0)), QString());
    // An id without a lesson is passed over and leaves no empty entry.
    EXPECT_EQ(RelatedLessonsText(QStringLiteral("99"), Variant(7.0)), QString());
    // Only numbers reach the query.
    EXPECT_EQ(RelatedLessonsText(QStringLiteral("0) OR (1=1"), Variant(7.0)), QString());
}

TEST_F(TitlesTest, ANewTitleTakesTheNextSerialNumberAndItsValues)
{
    const qint64 id = TitleCreate(student(), enrolment());
    const TitleValues t = TitleRead(id);
    const auto text = [&](const char *f) { return t.value(QString::fromLatin1(f)).toString(); };
    EXPECT_EQ(t.value(QStringLiteral("SNUM")).toInt(), 42);
    // The counter moves together with the row: 41 + 1 = 42 in both.
    EXPECT_EQ(diploma().toInt(), 42);
    EXPECT_FALSE(t.value(QStringLiteral("CONFIRMED")).toBool());
    EXPECT_FALSE(t.value(QStringLiteral("DELETED")).toBool());
    // Until a kind is chosen and saved, the title carries the undefined kind with id 0, the grade
    // 0 and the rank "*".
    EXPECT_EQ(text("DEGREE"), QStringLiteral("Απροσδιόριστο"));
    EXPECT_EQ(text("DEGREEG"), QStringLiteral("Απροσδιόριστο"));
    EXPECT_EQ(t.value(QStringLiteral("DEGREEID")).toInt(), 0);
    EXPECT_EQ(text("REGNUMBER"), QStringLiteral("αριθμός απόφασης"));
    EXPECT_EQ(text("DEGREERANK"), QStringLiteral("*"));
    EXPECT_EQ(t.value(QStringLiteral("DEGREERANKNO")).toDouble(), 0.0);
    // The place goes after three dots, which stand alone when the place is null, as the second
    // title below shows.
    EXPECT_EQ(text("BIRTHPLACE"), QStringLiteral("...Αθήνα"));
    // Day and month are written without leading zeros.
    EXPECT_EQ(text("BIRTHDATE"), QStringLiteral("5-6-2010"));
    EXPECT_EQ(text("BIRTHYEAR"), QStringLiteral("2010"));
    EXPECT_EQ(text("STUDENTNAME"), QStringLiteral("Παπαδόπουλος Νίκος"));
    EXPECT_EQ(text("FATHERNAME"), QStringLiteral("Γιώργος"));
    // The father's name is kept twice: as given and in the genitive worked out from it.
    EXPECT_EQ(text("FATHERNAMEG"), QStringLiteral("Γιώργου"));
    // Reached from the enrolment through K_ETHSIA row 8 to teacher 5, surname first.
    EXPECT_EQ(text("TEACHER"), QStringLiteral("Δασκάλου Μαρία"));
    EXPECT_EQ(text("SCHOOL_NAME"), QStringLiteral("Σχολή 1"));
    EXPECT_EQ(text("INSTITUTE"), QStringLiteral("Ωδείο Αρμονία"));
    EXPECT_EQ(text("Register"), QStringLiteral("Άδεια 12/2001"));
    EXPECT_EQ(text("DIRECTOR"), QStringLiteral("Ελένη Διευθύντρια"));
    EXPECT_EQ(text("Section"), QStringLiteral("Σχολή Πιάνου"));
    EXPECT_EQ(text("SUBSECTION"), QStringLiteral("Τμήμα Α"));
    // MAINLESSONG takes the lesson's full title, MAINLESSON its plain name.
    EXPECT_EQ(text("MAINLESSONG"), QStringLiteral("Πιάνο (ειδικό)"));
    EXPECT_EQ(text("MAINLESSON"), QStringLiteral("Πιάνο"));
    EXPECT_EQ(text("MEMBERS"), GetMessage(125));
    EXPECT_EQ(text("LESSONS"), QStringLiteral("Τίτλος Α\\Άριστα|Τίτλος Β/Γ/Δ\\-"));
    // The exam date starts as the day of creation, so its words, period and school year follow the
    // fixed clock.
    EXPECT_EQ(text("EXAMSDATE"), QStringLiteral("5 Ιουνίου 2024"));
    EXPECT_EQ(text("Period"), QStringLiteral("Θερινής"));
    EXPECT_EQ(text("SchoolYear"), QStringLiteral("2023-2024"));
    EXPECT_EQ(t.value(QStringLiteral("DEXAMSDATE")).toDate(), kToday.date());
    EXPECT_EQ(t.value(QStringLiteral("CREATED")).toDateTime(), kToday);
    EXPECT_EQ(t.value(QStringLiteral("AGM")).toInt(), 7);
    EXPECT_EQ(t.value(QStringLiteral("ETHSIA_ID")).toInt(), 21);
    EXPECT_EQ(t.value(QStringLiteral("SCHOOL_ID")).toInt(), 1);

    // Again, for a student without place of birth, of a lesson without related lessons.
    const TitleValues second = TitleRead(TitleCreate(student(QString()), enrolment(QStringLiteral("Βιολί"))));
    // The second title takes the next number from the moved counter: 42 + 1.
    EXPECT_EQ(second.value(QStringLiteral("SNUM")).toInt(), 43);
    EXPECT_EQ(second.value(QStringLiteral("BIRTHPLACE")).toString(), QStringLiteral("..."));
    EXPECT_EQ(second.value(QStringLiteral("LESSONS")).toString(), QString());
    // The lesson's SXOLH is null and must arrive as empty text.
    EXPECT_EQ(second.value(QStringLiteral("Section")).toString(), QString());
}

TEST_F(TitlesTest, ARefusedOrFailedCreateWritesNothingAndTakesNoNumber)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        TitleValues enrolment;
        long message;
        const char *shown;
    };
    // Each case keeps the faults of those before it, which the create looks up later.
    const Case cases[] = {
        {"no enrolment", [] {}, TitleValues(), kMsgTitleNoEnrolment, nullptr},
        {"lesson", [] {}, enrolment(QStringLiteral("Κιθάρα")), kMsgTitleNotFound, "το μάθημα «Κιθάρα»"},
        {"month", [] { exec(branch(), QStringLiteral("DELETE FROM AS_MONTHS WHERE MonthNO = 6")); }, enrolment(),
         kMsgTitleNotFound, "το όνομα του μήνα 6"},
        {"institution", [] { exec(branch(), QStringLiteral("DELETE FROM FIRMA")); }, enrolment(), kMsgTitleNotFound,
         "τα στοιχεία του εκπαιδευτηρίου"},
        {"school", [] { State().CurrentSchoolID = 9; }, enrolment(), kMsgTitleNotFound, "η σχολή 9"},
    };
    // The order of the cases matters. In the last one the month, the institution and the school
    // are all missing and the refusal names the school, so the create looks that up before the
    // institution, and the institution before the month. In another order an earlier fault would
    // hide the one being tested.
    for (const Case &c : cases) {
        c.prepare();
        try {
            TitleCreate(student(), c.enrolment);
            ADD_FAILURE() << c.name;
        } catch (const TitleRefusal &r) {
            EXPECT_EQ(r.message(), c.message) << c.name;
            // The case without an enrolment has no name to show, so just its message number is
            // checked.
            if (c.shown) {
                EXPECT_EQ(r.params().value(0).toString(), QString::fromUtf8(c.shown)) << c.name;
            }
        }
        EXPECT_EQ(titles(), 0) << c.name;
        // A number taken and not given back would leave a gap in the school's series.
        EXPECT_EQ(diploma().toInt(), 41) << c.name;
    }
    // The school, the institution and the month are put back, since the creates below need all
    // three.
    State().CurrentSchoolID = 1;
    exec(branch(), QStringLiteral("INSERT INTO FIRMA (NAME1) VALUES ('Ωδείο')"));
    exec(branch(), QStringLiteral("INSERT INTO AS_MONTHS (MonthNO, MonthName, GMonthName) VALUES (6, 'Ιούνιος', 'Ιουνίου')"));

    // A failure after the counter moved gives the number back with the row.
    const auto previous = SetTitleCreateStepHook([] { throw platform::Error(3022, QStringLiteral("injected")); });
    // The injected error must come out with its own number and not be turned into a refusal.
    EXPECT_EQ(testsupport::errorOf([] { TitleCreate(student(), enrolment()); }), 3022);
    // The hook outlasts the call that used it; left in place, it would make the next create fail
    // as well.
    SetTitleCreateStepHook(previous);
    EXPECT_EQ(titles(), 0);
    EXPECT_EQ(diploma().toInt(), 41);
    // The same number 42 is given again, so the failed attempt left no gap.
    EXPECT_EQ(TitleRead(TitleCreate(student(), enrolment())).value(QStringLiteral("SNUM")).toInt(), 42);
}

TEST_F(TitlesTest, SaveWritesTheBoxesConfirmsAndRefusesEmptyBoxesOrAChangedRow)
{
    const qint64 id = TitleCreate(student(), enrolment());
    // This is the row as a window would have read it. Save and delete take it along and act just
    // when the stored row still equals it.
    const TitleValues asRead = TitleRead(id);

    // An empty box, or no kind: 148 and nothing written.
    TitleEntry empty = entry();
    empty.grade.clear();
    TitleEntry noKind = entry();
    noKind.kind.clear();
    for (const TitleEntry &e : {empty, noKind}) {
        try {
            TitleSave(id, asRead, e);
            ADD_FAILURE() << "saved";
        } catch (const TitleRefusal &r) {
            EXPECT_EQ(r.message(), 148);
        }
        // The whole row is compared, so a confirm mark or an edit time written by a refused save
        // would show as well.
        EXPECT_EQ(TitleRead(id), asRead);
    }
    // A kind that is no longer stored: named, nothing written.
    TitleEntry gone = entry();
    gone.kind = QStringLiteral("Άλλο");
    try {
        TitleSave(id, asRead, gone);
        ADD_FAILURE() << "saved";
    } catch (const TitleRefusal &r) {
        EXPECT_EQ(r.params().value(0).toString(), QStringLiteral("ο τίτλος «Άλλο»"));
    }
    EXPECT_EQ(TitleRead(id), asRead);

    // Held by another computer: nothing written.
    {
        Database other = Database::openOwn(branch());
        // The update changes no value and is on another table; while it is uncommitted the save
        // cannot get the write lock.
        Transaction hold(other);
        other.execute(QStringLiteral("UPDATE SCHOOLS SET NAME = NAME"));
        // A busy file gives false and not an exception, the same answer as for a row that has
        // changed.
        EXPECT_FALSE(TitleSave(id, asRead, entry()));
    }
    EXPECT_EQ(TitleRead(id), asRead);

    // The clock moves on 60 seconds, so that LASTEDITED can be told from CREATED.
    const platform::os::ScopedFixedClock later(kToday.addSecs(60));
    ASSERT_TRUE(TitleSave(id, asRead, entry()));
    const TitleValues t = TitleRead(id);
    EXPECT_TRUE(t.value(QStringLiteral("CONFIRMED")).toBool());
    EXPECT_EQ(t.value(QStringLiteral("LASTEDITED")).toDateTime(), kToday.addSecs(60));
    EXPECT_EQ(t.value(QStringLiteral("CREATED")).toDateTime(), kToday);
    // Both kinds of line end are taken out, and the commas alone part the names.
    EXPECT_EQ(t.value(QStringLiteral("MEMBERS")).toString(), QStringLiteral("Α. Άλφα,Β. Βήτα,Γ. Γάμμα"));
    EXPECT_EQ(t.value(QStringLiteral("DEGREE")).toString(), QStringLiteral("Δίπλωμα"));
    // The entry gives just the name of the kind; its genitive and the id 4 are looked up in
    // AS_DEGREES.
    EXPECT_EQ(t.value(QStringLiteral("DEGREEG")).toString(), QStringLiteral("Διπλώματος"));
    EXPECT_EQ(t.value(QStringLiteral("DEGREEID")).toInt(), 4);
    EXPECT_EQ(t.value(QStringLiteral("DEGREERANKNO")).toDouble(), 9.5);
    EXPECT_EQ(t.value(QStringLiteral("DEGREERANK")).toString(), QStringLiteral("Άριστα"));
    // The number typed in the box replaces 42, the one given when the title was made.
    EXPECT_EQ(t.value(QStringLiteral("SNUM")).toInt(), 77);
    EXPECT_EQ(t.value(QStringLiteral("REGNUMBER")).toString(), QStringLiteral("123/2024"));
    EXPECT_EQ(t.value(QStringLiteral("BIRTHPLACE")).toString(), QStringLiteral("...Πάτρα"));
    // The exam words come again from the picker's date, whatever boxes 0 and 1 held.
    EXPECT_EQ(t.value(QStringLiteral("EXAMSDATE")).toString(), QStringLiteral("1 Ιανουαρίου 2025"));
    EXPECT_EQ(t.value(QStringLiteral("Period")).toString(), QStringLiteral("Χειμερινής"));
    EXPECT_EQ(t.value(QStringLiteral("SchoolYear")).toString(), QStringLiteral("2024-2025"));
    EXPECT_EQ(t.value(QStringLiteral("DEXAMSDATE")).toDate(), QDate(2025, 1, 1));

    // What the window read before that save is no longer stored: neither a save nor a delete.
    TitleEntry again = entry();
    again.regNumber = QStringLiteral("999");
    // asRead is out of date by now, through the title's own save, so the new registration number
    // must not get in.
    EXPECT_FALSE(TitleSave(id, asRead, again));
    EXPECT_FALSE(TitleDelete(id, asRead));
    EXPECT_EQ(TitleRead(id), t);
    // With the row as it is stored now, the same delete goes through.
    ASSERT_TRUE(TitleDelete(id, t));
    EXPECT_TRUE(TitleRead(id).value(QStringLiteral("DELETED")).toBool());
    // Blanks are passed over and reading stops at the first other sign: 1 and 2 make 12, and the 3
    // after the "a" is not reached. Without a leading digit the result is 0.
    EXPECT_EQ(SerialNumberRead(QStringLiteral(" 1 2a3")), 12);
    EXPECT_EQ(SerialNumberRead(QStringLiteral("x")), 0);
}

// Two programs making titles in one school at once: each title has its own serial number.
namespace {
constexpr int kTitlesEach = 40;

// Both programs run this same loop. The numbers are read from the rows made, not from the counter,
// which the other program may have moved meanwhile.
QList<qint64> titlesMade()
{
    QList<qint64> serials;
    for (int i = 0; i < kTitlesEach; ++i)
        serials.append(TitleRead(TitleCreate(student(), enrolment())).value(QStringLiteral("SNUM")).toInt());
    return serials;
}
}  // namespace

// The second program's half. The DISABLED_ prefix keeps it out of a normal run; the test below
// starts it by name and passes the folder to share through the environment.
TEST(TitlesChild, DISABLED_MakeTitles)
{
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    // endl flushes the line, so the waiting parent sees it at once and both start their titles at
    // about the same time.
    std::cout << "ready" << std::endl;
    QStringList got;
    for (qint64 n : titlesMade())
        got.append(QString::number(n));
    std::cout << "numbers " << got.join(QLatin1Char(',')).toStdString() << std::endl;
}

TEST_F(TitlesTest, TwoProgramsMakingTitlesGetConsecutiveDistinctSerialNumbers)
{
    testsupport::ChildTest child(QStringLiteral("TitlesChild.DISABLED_MakeTitles"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    // Without this wait the parent could be done before the child had started, and the two would
    // not compete for the counter.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    QList<qint64> all = titlesMade();
    // The child prints its numbers when all its titles are made, hence the long limit.
    ASSERT_TRUE(child.waitForLine(QStringLiteral("numbers "), 60000)) << child.output().toStdString();
    // Takes what follows the last "numbers " up to the end of that line, so other output of the
    // child does not get into the list.
    const QString line = child.output().section(QStringLiteral("numbers "), -1).section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    for (const QString &n : line.split(QLatin1Char(',')))
        all.append(n.toLongLong());
    // How the two programs alternate is not known, so the numbers are sorted first. They must then
    // run from 42 to 121 without a gap or a double.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 2 * kTitlesEach);
    for (int i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], 42 + i);
    // 41 + 80 = 121: the counter ends on the highest number given.
    EXPECT_EQ(diploma().toInt(), 41 + 2 * kTitlesEach);
    EXPECT_EQ(titles(), 2 * kTitlesEach);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// Adds the window to the title fixture. Its tests click and type in the form and check the result
// with TitleRead, so the screen and the stored row are compared at each stage.
class TitlesWindowTest : public TitlesTest {
protected:
    void TearDown() override
    {
        // The window is destroyed before the state and the folder under it are torn down.
        form_.reset();
        TitlesTest::TearDown();
    }

    // The window as the students' card opens it, on the test's student and enrolment.
    frmS_Titles *open(const TitleValues &enrolmentRow = enrolment())
    {
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmS_Titles"));
        EXPECT_TRUE(bool(maker));
        form_.reset(static_cast<frmS_Titles *>(maker(nullptr)));
        // Both rows are handed over before show(), so the window has its student and enrolment
        // when it appears.
        form_->setRows(student(), enrolmentRow);
        form_->show();
        return form_.get();
    }

    static QLineEdit *box(frmS_Titles *f, int i) { return static_cast<QLineEdit *>(f->Text1[i]); }
    // Replaces the text by typed keys, so the box reacts as it does to a user. Text1 mixes
    // single-line and multi-line boxes, which have no common clear(); the cast finds out which one
    // it is.
    static void type(frmS_Titles *f, int i, const QString &text)
    {
        f->Text1[i]->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(f->Text1[i]))
            line->clear();
        else
            static_cast<QPlainTextEdit *>(f->Text1[i])->clear();
        testsupport::typeText(f->Text1[i], text);
    }
    static bool enabled(frmS_Titles *f, int button) { return f->cmdBut[button]->isEnabled(); }

    std::unique_ptr<frmS_Titles> form_;
};

}  // namespace

TEST_F(TitlesWindowTest, AStudentWithoutTitlesThenANewOneAndItsSave)
{
    frmS_Titles *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Τίτλοι σπουδών"));
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f->BoxText(i), QString()) << i;
    // With no title in the grid, the buttons that need one are off: among them delete (2) and save
    // (4). New (0) stays on.
    EXPECT_FALSE(enabled(f, 1));
    EXPECT_FALSE(enabled(f, 2));
    EXPECT_FALSE(enabled(f, 4));
    EXPECT_FALSE(enabled(f, 5));
    EXPECT_TRUE(enabled(f, 0));
    EXPECT_TRUE(enabled(f, 3));
    // Only the kinds with a template are offered.
    ASSERT_EQ(f->DBCombo1->count(), 2);
    // The list goes by name and not by id: Δίπλωμα, id 4, stands before Πτυχίο, id 3.
    EXPECT_EQ(f->DBCombo1->itemText(0), QStringLiteral("Δίπλωμα"));

    f->cmdBut[0]->click();
    ASSERT_EQ(f->DBGrid1->model()->rowCount(), 1);
    // The new title is in the file as soon as the button is clicked, with its number taken, before
    // any save.
    EXPECT_EQ(diploma().toInt(), 42);
    EXPECT_EQ(f->BoxText(8), QStringLiteral("42"));
    EXPECT_EQ(f->BoxText(0), QStringLiteral("5 Ιουνίου 2024"));
    EXPECT_EQ(f->BoxText(2), QStringLiteral("αριθμός απόφασης"));
    EXPECT_EQ(f->BoxText(5), QStringLiteral("...Αθήνα"));
    // The undefined kind of a new title is not in the list, so no entry is chosen.
    EXPECT_EQ(f->DBCombo1->currentIndex(), -1);
    EXPECT_FALSE(enabled(f, 1));  // not confirmed yet
    EXPECT_TRUE(enabled(f, 2));
    EXPECT_TRUE(enabled(f, 4));
    // The column is found by its field, so the test does not depend on the order of the columns.
    const QModelIndex name = f->DBGrid1->model()->index(0, f->Data1->fieldIndex(QStringLiteral("STUDENTNAME")));
    EXPECT_EQ(f->DBGrid1->model()->headerData(name.column(), Qt::Horizontal).toString(), QStringLiteral("Ονοματεπώνυμο"));
    EXPECT_EQ(f->DBGrid1->model()->data(name).toString(), QStringLiteral("Παπαδόπουλος Νίκος"));

    // Letters in the grade box empty it; a grade shows its rank.
    type(f, 3, QStringLiteral("α"));
    EXPECT_EQ(f->BoxText(3), QString());
    // An emptied box is read like any text that is no number, with the rank "*".
    EXPECT_EQ(f->BoxText(7), QStringLiteral("*"));
    {
        // An empty box, and then no kind: 148, nothing written.
        testsupport::ScriptedPrompts prompts;
        // Two answers are queued for the two refused saves: the first for the empty grade box, the
        // second for the missing kind.
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        f->cmdBut[4]->click();
        type(f, 3, QStringLiteral("8,5"));
        // 8,5 is the lower end of the highest range and already belongs to it.
        EXPECT_EQ(f->BoxText(7), QStringLiteral("Άριστα"));
        f->cmdBut[4]->click();
        EXPECT_EQ(prompts.count(), 2);
        EXPECT_EQ(prompts.lastText(), GetMessage(148));
        EXPECT_FALSE(TitleRead(f->CurrentTitleId()).value(QStringLiteral("CONFIRMED")).toBool());
    }
    // Entry 1 is Πτυχίο, saved below with its id 3: the position in the list and the id are
    // different numbers.
    f->DBCombo1->setCurrentIndex(1);
    f->SetBoxText(6, QStringLiteral("Α. Άλφα,\nΒ. Βήτα,\nΓ. Γάμμα"));
    f->DTPicker1->setDate(QDate(2025, 3, 31));
    // Changing the picker's date rewrites the words and the period at once, before the save.
    EXPECT_EQ(f->BoxText(0), QStringLiteral("31 Μαρτίου 2025"));
    EXPECT_EQ(f->BoxText(1), QStringLiteral("Χειμερινής"));
    f->cmdBut[4]->click();
    const TitleValues saved = TitleRead(f->CurrentTitleId());
    EXPECT_TRUE(saved.value(QStringLiteral("CONFIRMED")).toBool());
    EXPECT_EQ(saved.value(QStringLiteral("DEGREE")).toString(), QStringLiteral("Πτυχίο"));
    EXPECT_EQ(saved.value(QStringLiteral("DEGREEID")).toInt(), 3);
    EXPECT_EQ(saved.value(QStringLiteral("DEGREERANKNO")).toDouble(), 8.5);
    EXPECT_EQ(saved.value(QStringLiteral("MEMBERS")).toString(), QStringLiteral("Α. Άλφα,Β. Βήτα,Γ. Γάμμα"));
    EXPECT_EQ(saved.value(QStringLiteral("SchoolYear")).toString(), QStringLiteral("2024-2025"));
    // Button 1 was off while the title was unconfirmed; the save confirms it and turns the button
    // on.
    EXPECT_TRUE(enabled(f, 1));
    EXPECT_EQ(f->DBCombo1->currentText(), QStringLiteral("Πτυχίο"));
    testsupport::saveTestPicture(f, QStringLiteral("frmS_Titles"));

    // A second new title: the next number, and the boxes offer what the last save held.
    f->cmdBut[0]->click();
    ASSERT_EQ(f->DBGrid1->model()->rowCount(), 2);
    // The number comes from the counter and is not among the values carried over from the last
    // save.
    EXPECT_EQ(f->BoxText(8), QStringLiteral("43"));
    // The members are offered as they were stored, with the line breaks gone.
    EXPECT_EQ(f->BoxText(6), QStringLiteral("Α. Άλφα,Β. Βήτα,Γ. Γάμμα"));
    EXPECT_EQ(f->BoxText(0), QStringLiteral("31 Μαρτίου 2025"));
    EXPECT_EQ(f->DBCombo1->currentText(), QStringLiteral("Πτυχίο"));
    EXPECT_EQ(f->DTPicker1->date(), QDate(2025, 3, 31));
    // The carried values are an offer in the boxes; the new title itself is still unconfirmed.
    EXPECT_FALSE(enabled(f, 1));
}

TEST_F(TitlesWindowTest, DeleteAsksAndAChangedRowKeepsTheBoxes)
{
    const qint64 first = TitleCreate(student(), enrolment());
    TitleCreate(student(), enrolment());
    frmS_Titles *f = open();
    ASSERT_EQ(f->DBGrid1->model()->rowCount(), 2);
    // Of the two titles the window stands on the first, and the delete and save below act on it.
    EXPECT_EQ(f->CurrentTitleId(), first);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        f->cmdBut[2]->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(126));
        // No is the default button, so a bare Enter keeps the title.
        EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
    }
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
    EXPECT_FALSE(TitleRead(first).value(QStringLiteral("DELETED")).toBool());

    // Another computer saved the title meanwhile: the save says so and the boxes keep their text.
    exec(branch(), QStringLiteral("UPDATE GRADUATES SET REGNUMBER = 'αλλού' WHERE ID = ?"), {Variant(first)});
    // A kind is chosen so that the save gets past the check for empty boxes and is stopped by the
    // changed row alone.
    f->DBCombo1->setCurrentIndex(0);
    type(f, 2, QStringLiteral("55/2024"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdBut[4]->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTitleChangedElsewhere));
    }
    // The user's typing stays on the screen while the file keeps the other computer's value.
    EXPECT_EQ(f->BoxText(2), QStringLiteral("55/2024"));
    EXPECT_EQ(TitleRead(first).value(QStringLiteral("REGNUMBER")).toString(), QStringLiteral("αλλού"));

    // Read again, the delete goes through.
    f->Data1->refresh();
    {
        testsupport::ScriptedPrompts prompts;
        // After the refresh the window holds the row as it is stored, so the comparison in the
        // delete succeeds.
        prompts.answer(Answer::Yes);
        f->cmdBut[2]->click();
    }
    EXPECT_TRUE(TitleRead(first).value(QStringLiteral("DELETED")).toBool());
    // The title marked deleted leaves the grid although its row stays in the table; the second
    // title remains.
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
}

TEST_F(TitlesWindowTest, NewWithoutAnEnrolmentSaysSoAndWritesNothing)
{
    // The student is given but the enrolment row is empty, as when none has been chosen.
    frmS_Titles *f = open(TitleValues());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdBut[0]->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTitleNoEnrolment));
    }
    EXPECT_EQ(titles(), 0);
    // The refusal comes before a number is taken, so the counter still stands at 41.
    EXPECT_EQ(diploma().toInt(), 41);
}
