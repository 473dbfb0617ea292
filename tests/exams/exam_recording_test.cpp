// Exam recording: the kinds, the classes offered, the remark, the mean and the checks of the input,
// the saves of the enrolment's own year and of another year with their single transaction, and the
// exam window driven offscreen on a data folder made as the data-folder command makes it.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "exams/exam_recording.h"
#include "exams/frmStudExams.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;

namespace {

// Every test runs with the clock stopped at 5 June 2024, 10:30. The window's date picker is
// expected to show that day, while the entries built by entry() use 1 June, so a saved date can be
// traced to the entry and not to the clock.
const QDateTime kToday(QDate(2024, 6, 5), QTime(10, 30));
constexpr qint64 kEnrolment = 21;

// A lesson "Πιάνο" of class set 1: classes of orders 10 (Α), 20 (Β), 30 (Γ, a final-exam class)
// in team 1, 40 (Δ), 50 (Ε) in team 2 and 4030 (Ζ) in team 3, the placement class ΥΚ at order 5;
// set 2 ("Βιολί") holds the same orders arranged "SetInRow". The enrolment is in Β of 2024-2025
// with grade A 9 and the teacher's lesson 8.
void examDataAdd()
{
    // The teacher's name is reached in two steps: KAUHGHTHS 8 of the enrolment points to K_ETHSIA
    // 8, whose TEACH_CODE 5 points to K_MASTER, giving "Δασκάλου Μαρία". Changing one of these
    // keys breaks the TEACH_NAME checks.
    Database db = Database::open(State().BranchDBPath);
    db.execute(QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) VALUES (5, 'Δασκάλου', 'Μαρία', 'Νίκος')"));
    db.execute(QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL) VALUES (8, 5, 'Πιάνο', 1)"));
    db.execute(QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID, CLASS_SET) VALUES ('Πιάνο', 'Ε', 1, 1)"));
    db.execute(QStringLiteral("INSERT INTO LESSONS (MAUHMA, XARAKTHRAS, SCHOOL_ID, CLASS_SET) VALUES ('Βιολί', 'Ε', 1, 2)"));
    // The nine placeholders are bound by position, so the value list in the loop below must keep
    // this column order.
    const QString level = QStringLiteral("INSERT INTO LEVELS (CLASS_SET, CLASSCODE, GREEK, FULL_NAME, CLASSORDER, STATUS, "
                                         "CLASSTEAM, M_2_LINE, PARATHRHS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct Level {
        const char *code, *name;
        int order, status, team;
    } levels[] = {{"ΥΚ", "Υπό κατάταξη", 5, 0, 0}, {"Α", "Α τάξη", 10, 0, 1}, {"Β", "Β τάξη", 20, 0, 1},
                  {"Γ", "Γ τάξη", 30, 2, 1},        {"Δ", "Δ τάξη", 40, 0, 2},  {"Ε", "Ε τάξη", 50, 0, 2},
                  {"Ζ", "Ζ τάξη", 4030, 0, 3}};
    // Both sets get the same seven orders, statuses and teams. They differ in the code and in
    // M_2_LINE, so a difference in the classes offered comes from the arrangement.
    for (int set = 1; set <= 2; ++set)
        for (const Level &l : levels) {
            // Codes of set 2 carry a trailing 2, as in "Β2", so a class taken from the wrong set
            // shows up in the comparisons.
            const QString code = set == 1 ? QString::fromUtf8(l.code) : QString::fromUtf8(l.code) + QLatin1Char('2');
            // The three texts of a class are all different so a test can tell which column was
            // read: for Δ they are "Δ τάξη", "Τάξη Δ τάξη πλήρης" and "Προάγεται στην Δ τάξη".
            db.execute(level, {Variant(set), Variant(code), Variant(QString::fromUtf8(l.name)),
                               Variant(QStringLiteral("Τάξη ") + QString::fromUtf8(l.name) + QStringLiteral(" πλήρης")),
                               Variant(l.order), Variant(l.status), Variant(l.team),
                               set == 2 ? Variant(QStringLiteral("SetInRow")) : Variant::null(),
                               Variant(QStringLiteral("Προάγεται στην ") + QString::fromUtf8(l.name))});
        }
    // INSTANCE is 3 here while the branch counter starts at 0. A line that copies the enrolment
    // therefore shows 3, and a registration line made for another year shows a newly drawn 1.
    db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, TAJH, SXOL_ETOS, KAUHGHTHS, INSTANCE, "
                              "HMEG, EF, TYPOS_EGGR, BAUMOS_A, PARATHRHS) VALUES (21, 7, 'Πιάνο', 1, 'Β', '2024-2025', 8, 3, "
                              "'2024-09-10', 2, 'Κανονική', 9, 'παλιά')"));
}

class ExamRecordingTest : public testsupport::WorkingStateTest {
protected:
    // The order matters: the base class and the new data folder come first, because examDataAdd
    // opens State().BranchDBPath and inserts into tables that must already exist. User 1 has no
    // excluded operations, so no permission setting is in play.
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserOperationsExcluded.clear();
        examDataAdd();
    }
    // The step hook is set through a free function and would outlive the fixture. Clearing it here
    // keeps a throwing hook out of the next test even when a test ends early.
    void TearDown() override
    {
        ExamSaveStepHookSet({});
        WorkingStateTest::TearDown();
    }

    static QString branch() { return State().BranchDBPath; }
    // A column name cannot be a bound parameter, so it is put into the text; pass literals only.
    // The 21 in the query has to stay equal to kEnrolment.
    static Variant enrolmentField(const char *field)
    {
        return scalar(branch(), QStringLiteral("SELECT %1 FROM M_ETHSIA WHERE ETHSIA_ID = 21").arg(QLatin1String(field)));
    }
    static qint64 lines() { return scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_IST")).toInt(); }
    // Reads the last registration number drawn in the branch. It is 0 in the new folder and moves
    // only when a save for another year makes a registration line.
    static qint64 instanceCounter()
    {
        return scalar(branch(), QStringLiteral("SELECT M_ET_INSTANCE FROM SYSTEM_COUNTERS")).toInt();
    }
    // Returns one M_IST row keyed by column name. With no such row the loop never starts and the
    // map is empty, so a missing row and a misspelt column both read as a default Variant.
    static QMap<QString, Variant> line(qint64 id)
    {
        Database db = Database::open(branch());
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM M_IST WHERE M_IST_ID = ?"),
                                   platform::db::RecordsetType::ForwardOnly, {Variant(id)});
        QMap<QString, Variant> row;
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name(), rs.field(i).value());
        return row;
    }
    // Keeps the order of the list, so comparisons made through it check the order of the classes
    // as well as their presence.
    static QStringList codes(const QList<ExamClass> &classes)
    {
        QStringList c;
        for (const ExamClass &x : classes)
            c.append(x.code);
        return c;
    }
    // A valid entry for the enrolment's own year and class, with one grade typed with a decimal
    // comma and no rank. Tests change only the fields they are about; grades must be emptied
    // explicitly when a case needs none.
    static ExamEntry entry(int kind, const QString &newClass = QStringLiteral("Γ"))
    {
        ExamEntry e;
        e.ethsiaId = kEnrolment;
        e.kind = kind;
        e.examDate = QDate(2024, 6, 1);
        e.schoolYear = QStringLiteral("2024-2025");
        e.oldClass = QStringLiteral("Β");
        e.newClass = newClass;
        e.remark1 = QStringLiteral("σημείωση");
        e.grades = {QStringLiteral("12,5"), QString(), QString()};
        return e;
    }

    // As a member it is constructed before SetUp runs and released after TearDown, so the whole
    // life of a test sees the same time.
    platform::os::ScopedFixedClock clock_{kToday};
};

}  // namespace

TEST_F(ExamRecordingTest, KindRestoreTakesTheStoredKindWhenEnabledElseTheFirstEnabled)
{
    // The class alone decides which kinds are open: "ΥΚ" leaves indexes 3 and 4, another class
    // leaves all but 3. Index 4, the inspection, is open in both.
    const auto placementOnly = ExamKindsEnabled(QStringLiteral("ΥΚ"));
    EXPECT_EQ(placementOnly, (std::array<bool, 5>{false, false, false, true, true}));
    EXPECT_EQ(ExamKindsEnabled(QStringLiteral("Β")), (std::array<bool, 5>{true, true, true, false, true}));
    // The stored value is used only if it is a number from 0 to 4 whose kind is enabled. For Β a
    // stored 3 is in range but disabled and falls back to 0; 7, -1, null and the text "x" fall
    // back in the same way, to 3 for "ΥΚ".
    struct Case {
        const char *tajh;
        Variant stored;
        int kind;
    } cases[] = {{"ΥΚ", Variant(0), 3},      {"ΥΚ", Variant(4), 4},     {"Β", Variant(3), 0},
                 {"Β", Variant(2), 2},       {"Β", Variant::null(), 0}, {"Β", Variant(7), 0},
                 {"Β", Variant(-1), 0},      {"ΥΚ", Variant(QStringLiteral("x")), 3}};
    for (const Case &c : cases)
        EXPECT_EQ(ExamTypeRestore(ExamKindsEnabled(QString::fromUtf8(c.tajh)), c.stored), c.kind)
            << c.tajh << " " << c.stored.toString().toStdString();
}

TEST_F(ExamRecordingTest, ClassesOfferedByKindTeamAndArrangement)
{
    // The list runs from the given order to the end of its team and takes in the first class of
    // the next team. From 20 that is Β and Γ of team 1, then Δ of team 2. At 4030 there is no next
    // team, and an order no class has gives nothing.
    EXPECT_EQ(ClassCodesList(20, 1), (QStringList{"Β", "Γ", "Δ"}));
    EXPECT_EQ(ClassCodesList(40, 1), (QStringList{"Δ", "Ε", "Ζ"}));
    EXPECT_EQ(ClassCodesList(4030, 1), (QStringList{"Ζ"}));
    EXPECT_TRUE(ClassCodesList(9999, 1).isEmpty());
    // Γ is in the code list but a final-exam class (status 2); Ε is past the first of team 2.
    EXPECT_EQ(codes(ClassListsLoad(20, 1, kExamPromotion, false)), (QStringList{"Β", "Δ"}));
    // A repeat is offered the same classes as a promotion, since the student's own class is in
    // that list.
    EXPECT_EQ(codes(ClassListsLoad(20, 1, kExamRepeat, false)), (QStringList{"Β", "Δ"}));
    // The final exam turns the status filter round: besides the student's own class it offers the
    // status 2 class, so Γ appears and Δ does not.
    EXPECT_EQ(codes(ClassListsLoad(20, 1, kExamFinal, false)), (QStringList{"Β", "Γ"}));
    // A placement looks only above the student's class. Β itself, the status 2 class Γ and the
    // class at order 4030 are left out, which leaves Δ and Ε.
    EXPECT_EQ(codes(ClassListsLoad(20, 1, kExamPlacement, false)), (QStringList{"Δ", "Ε"}));
    // From order 5, the placement class, the same rule gives the four ordinary classes and crosses
    // from team 1 into team 2.
    EXPECT_EQ(codes(ClassListsLoad(5, 1, kExamPlacement, false)), (QStringList{"Α", "Β", "Δ", "Ε"}));
    // An inspection moves nobody, so the student's own class is the single one offered.
    EXPECT_EQ(codes(ClassListsLoad(20, 1, kExamInspection, false)), (QStringList{"Β"}));
    // In a set arranged "SetInRow" neither kind, team nor status narrows the list: it is the
    // student's class and all that follow, including Γ2 with status 2 and Ζ2 at order 4030.
    for (int kind = 0; kind < kExamKinds; ++kind)
        EXPECT_EQ(codes(ClassListsLoad(20, 2, kind, false)), (QStringList{"Β2", "Γ2", "Δ2", "Ε2", "Ζ2"})) << kind;
    // With the last argument true the whole set is offered in class order. The order passed is 0,
    // which no class has, so it plays no part in the result.
    EXPECT_EQ(codes(ClassListsLoad(0, 1, kExamRepeat, true)), (QStringList{"ΥΚ", "Α", "Β", "Γ", "Δ", "Ε", "Ζ"}));
    // A hostile class code is a value, never SQL.
    EXPECT_TRUE(ClassCodesList(20, 3).isEmpty());
    // Joined into the SQL text, this code would make the condition true for every class and a
    // place would be found.
    EXPECT_FALSE(ExamClassPlaceRead(QStringLiteral("Πιάνο"), 1, QStringLiteral("x' OR '1'='1")).found());
}

TEST_F(ExamRecordingTest, MissingLessonOrClassGivesAMessageAndNoPlace)
{
    const ExamClassPlace ok = ExamClassPlaceRead(QStringLiteral("Πιάνο"), 1, QStringLiteral("Β"));
    EXPECT_TRUE(ok.found());
    EXPECT_EQ(ok.classOrder, 20);
    EXPECT_EQ(ok.className, QStringLiteral("Β τάξη"));
    // The class set is read from the lesson's row, so an unknown lesson leaves classSet empty and
    // the message names the lesson, though the class code is a real one.
    const ExamClassPlace noLesson = ExamClassPlaceRead(QStringLiteral("Τύμπανα"), 1, QStringLiteral("Β"));
    EXPECT_EQ(noLesson.error, GetMessage(1124, {Variant(QStringLiteral("Τύμπανα"))}));
    EXPECT_FALSE(noLesson.classSet.has_value());
    // Here the lesson exists and only the class is unknown, so the message names the class.
    // Callers can test found() for both failures.
    const ExamClassPlace noClass = ExamClassPlaceRead(QStringLiteral("Πιάνο"), 1, QStringLiteral("Q"));
    EXPECT_EQ(noClass.error, GetMessage(1125, {Variant(QStringLiteral("Q"))}));
    EXPECT_FALSE(noClass.found());
}

TEST_F(ExamRecordingTest, RemarkProposedForTheNewClass)
{
    // With no new class chosen there is no remark to propose, and the result is an empty text.
    EXPECT_EQ(ExamRemark(1, QString(), QString(), QStringLiteral("Β τάξη"), kExamPromotion), QString());
    // When the new class's name equals the present one the remark is about repeating the year.
    // This is decided before the kind is looked at: a placement gets it too.
    EXPECT_EQ(ExamRemark(1, QStringLiteral("Β"), QStringLiteral("Β τάξη"), QStringLiteral("Β τάξη"), kExamPlacement),
              QStringLiteral("Επαναλαμβάνει το έτος"));
    // A placement builds its sentence from FULL_NAME, while the promotion below takes the class's
    // own PARATHRHS text unchanged.
    EXPECT_EQ(ExamRemark(1, QStringLiteral("Δ"), QStringLiteral("Δ τάξη"), QStringLiteral("Β τάξη"), kExamPlacement),
              QStringLiteral("Κατατάσσεται στο Τάξη Δ τάξη πλήρης"));
    EXPECT_EQ(ExamRemark(1, QStringLiteral("Δ"), QStringLiteral("Δ τάξη"), QStringLiteral("Β τάξη"), kExamPromotion),
              QStringLiteral("Προάγεται στην Δ τάξη"));
}

TEST_F(ExamRecordingTest, MeanAndInputChecks)
{
    // Only filled boxes count: (12,5 + 14) / 2 = 13,25, not a third of the sum. The result carries
    // a leading space and a decimal comma, and the label in the window shows it as it is.
    EXPECT_EQ(GradesMeanText({"12,5", "14", ""}), QStringLiteral(" 13,25"));
    EXPECT_EQ(GradesMeanText({"10,125", "", ""}), QStringLiteral(" 10,12"));  // half to even
    // A text that is not a number still counts as a filled box worth 0, so (0 + 10) / 2 = 5. With
    // all boxes empty there is no mean at all, which is different from a mean of 0.
    EXPECT_EQ(GradesMeanText({"abc", "10", ""}), QStringLiteral(" 5"));
    EXPECT_EQ(GradesMeanText({"", "", ""}), std::nullopt);

    // Promotion and final exam need a new class and at least one grade or a rank; placement needs
    // only the new class; inspection needs neither. Grades take one decimal comma and no point.
    // The rank "b+" passes in lower case, and "G" is refused.
    struct Case {
        int kind;
        QStringList grades;
        const char *rank, *newClass;
        bool valid;
    } cases[] = {
        {kExamPromotion, {"12,5", "14", ""}, "", "Γ", true},
        {kExamPromotion, {"12.5", "", ""}, "", "Γ", false},
        {kExamPromotion, {"1,2,3", "", ""}, "", "Γ", false},
        {kExamPromotion, {"", "", ""}, "G", "Γ", false},
        {kExamPromotion, {"", "", ""}, "b+", "Γ", true},
        {kExamPromotion, {"", "", ""}, "", "Γ", false},
        {kExamPromotion, {"12", "", ""}, "", "", false},
        {kExamFinal, {"", "", ""}, "", "Γ", false},
        {kExamPlacement, {"", "", ""}, "", "Δ", true},
        {kExamPlacement, {"", "", ""}, "", "", false},
        {kExamInspection, {"", "", ""}, "", "", true},
    };
    for (const Case &c : cases) {
        // entry() already holds a grade of "12,5", so each case replaces the grades; otherwise the
        // rows with empty grades would pass for the wrong reason.
        ExamEntry e = entry(c.kind, QString::fromUtf8(c.newClass));
        e.grades = c.grades;
        e.rank = QString::fromUtf8(c.rank);
        EXPECT_EQ(GradeValidate(e), c.valid) << c.kind << " " << c.grades.join('|').toStdString() << " " << c.rank;
    }
}

TEST_F(ExamRecordingTest, PromotionWritesTheLineAndMovesTheEnrolmentOn)
{
    ExamEntry e = entry(kExamPromotion);
    e.grades = {QStringLiteral("12,5"), QString(), QString()};  // grade B and C empty, A replaced
    e.rank = QStringLiteral("b+");
    // SaveIst does two things in one go: it adds the M_IST line, which keeps the old and the new
    // class, and moves the enrolment to the new class with LASTISTID pointing at that line.
    const ExamSaveResult r = SaveIst(e);
    ASSERT_EQ(r.status, ExamSaveResult::Saved);
    const auto l = line(r.lineId);
    EXPECT_EQ(l.value("LINE_TYPE").toInt(), 210);
    EXPECT_EQ(l.value("WRITEN_FROM").toString(), QStringLiteral("Εξέταση"));
    EXPECT_EQ(l.value("HMEJ").toDate(), QDate(2024, 6, 1));
    EXPECT_EQ(l.value("TAJH").toString(), QStringLiteral("Β"));
    EXPECT_EQ(l.value("NEA_TAJH").toString(), QStringLiteral("Γ"));
    EXPECT_EQ(l.value("TEACH_NAME").toString(), QStringLiteral("Δασκάλου Μαρία"));
    // The typed "12,5" is stored as the number 12.5, replacing the enrolment's 9, and the empty
    // second box is stored as null and not as 0.
    EXPECT_EQ(l.value("BAUMOS_A").toDouble(), 12.5);
    EXPECT_TRUE(l.value("BAUMOS_B").isNull());
    EXPECT_EQ(l.value("RANK").toString(), QStringLiteral("b+"));
    // In the enrolment's own year the line takes over the enrolment's INSTANCE, and no new number
    // is drawn from the counter.
    EXPECT_EQ(l.value("INSTANCE").toInt(), 3);
    EXPECT_EQ(l.value("TYPOS_EGGR").toString(), QStringLiteral("Κανονική"));
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Γ"));
    EXPECT_EQ(enrolmentField("LASTISTID").toInt(), r.lineId);
    EXPECT_EQ(enrolmentField("LASTEXAMTYPE").toInt(), 210);
    EXPECT_EQ(enrolmentField("HMEJ").toDate(), QDate(2024, 6, 1));
    // The action log is in a database of its own, apart from the branch one, so it is checked
    // separately. Exactly one entry belongs to this one save.
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Student Examination registered SaveIst'"))
                  .toInt(),
              1);

    // An emptied grade box gives no grade, not the enrolment's 9.
    ExamEntry cleared = entry(kExamInspection, QString());
    cleared.grades = {QString(), QString(), QString()};
    const ExamSaveResult inspection = SaveIst(cleared);
    ASSERT_EQ(inspection.status, ExamSaveResult::Saved);
    EXPECT_TRUE(line(inspection.lineId).value("BAUMOS_A").isNull());
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Γ"));  // inspection keeps the class
    EXPECT_EQ(enrolmentField("LASTEXAMTYPE").toInt(), 250);
    EXPECT_EQ(enrolmentField("LASTISTID").toInt(), inspection.lineId);

    // A placement, by an enrolment without a teacher.
    Database::open(branch()).execute(QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 0"));
    // A placement also changes the enrolment's TYPOS_EGGR, from "Κανονική" to "Με κατατακτήριες",
    // which the promotion left alone. With KAUHGHTHS 0 there is no teacher to look up and a fixed
    // text is stored.
    const ExamSaveResult placement = SaveIst(entry(kExamPlacement, QStringLiteral("Ε")));
    EXPECT_EQ(line(placement.lineId).value("TEACH_NAME").toString(), QStringLiteral("Χωρίς διδάσκοντα"));
    EXPECT_EQ(enrolmentField("TYPOS_EGGR").toString(), QStringLiteral("Με κατατακτήριες"));
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Ε"));
}

TEST_F(ExamRecordingTest, AFailedSaveLeavesNothing)
{
    // The hook is called with a step number while a save is under way. Throwing at step 1 stops
    // the save partway, and the error has to reach the caller.
    ExamSaveStepHookSet([](int step) {
        if (step == 1)
            throw platform::Error(5, QStringLiteral("injected"));
    });
    EXPECT_THROW(SaveIst(entry(kExamPromotion)), platform::Error);
    // The year differs from the enrolment's, so this entry goes through the path that also makes a
    // registration line and draws a number.
    EXPECT_THROW(SaveOldIst([] {
                     ExamEntry e = entry(kExamPromotion);
                     e.schoolYear = QStringLiteral("2019-2020");
                     return e;
                 }()),
                 platform::Error);
    ExamSaveStepHookSet({});
    EXPECT_EQ(lines(), 0);
    // The counter is part of the same transaction as the lines. If it were raised outside it, a
    // failed save would use up a number.
    EXPECT_EQ(instanceCounter(), 0);
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Β"));
    EXPECT_TRUE(enrolmentField("LASTISTID").isNull());
}

TEST_F(ExamRecordingTest, OtherYearMakesTheRegistrationLineOnceAndLeavesTheEnrolment)
{
    // The setting is a day and month. Joined to the first year of "2019-2020" it gives 1 October
    // 2019, the date expected on both the registration line and the exam line.
    SettingPut(QStringLiteral("SemesterA_FakeDate"), Variant(QStringLiteral("01/10")));
    // The exam is from an earlier year, from Α to Β, and has a rank but no grades. That is enough
    // to be valid and lets the null grade checks below show that the enrolment's 9 is not copied.
    ExamEntry e = entry(kExamPromotion, QStringLiteral("Β"));
    e.schoolYear = QStringLiteral("2019-2020");
    e.oldClass = QStringLiteral("Α");
    e.grades = {QString(), QString(), QString()};
    e.rank = QStringLiteral("A");
    const ExamSaveResult r = SaveOldIst(e);
    ASSERT_EQ(r.status, ExamSaveResult::Saved);
    const qint64 regId = scalar(branch(), QStringLiteral("SELECT M_IST_ID FROM M_IST WHERE LINE_TYPE = 120")).toInt();
    const auto reg = line(regId);
    EXPECT_EQ(reg.value("HMEG").toDate(), QDate(2019, 10, 1));
    // The number comes from the counter, raised from 0 to 1, and not from the enrolment's 3. The
    // exam line further down carries the same 1, which is what ties the two together.
    EXPECT_EQ(reg.value("INSTANCE").toInt(), 1);
    EXPECT_EQ(instanceCounter(), 1);
    EXPECT_EQ(reg.value("EF").toInt(), 1);
    EXPECT_EQ(reg.value("WRITEN_FROM").toString(), QStringLiteral("Εγγραφή"));
    EXPECT_EQ(reg.value("PARATHRHS").toString(), QStringLiteral("ΑΠΟ ΙΣΤΟΡΙΚΟ"));
    EXPECT_EQ(reg.value("TYPOS_EGGR").toString(), GetMessage(115));
    EXPECT_EQ(reg.value("TAJH").toString(), QStringLiteral("Α"));
    EXPECT_EQ(reg.value("SXOL_ETOS").toString(), QStringLiteral("2019-2020"));
    EXPECT_EQ(reg.value("TEACH_NAME").toString(), QStringLiteral("Δασκάλου Μαρία"));
    EXPECT_EQ(reg.value("AGM").toInt(), 7);
    const auto exam = line(r.lineId);
    EXPECT_EQ(exam.value("LINE_TYPE").toInt(), 210);
    EXPECT_EQ(exam.value("INSTANCE").toInt(), 1);
    EXPECT_EQ(exam.value("SXOL_ETOS").toString(), QStringLiteral("2019-2020"));
    EXPECT_EQ(exam.value("HMEG").toDate(), QDate(2019, 10, 1));
    EXPECT_EQ(exam.value("TAJH").toString(), QStringLiteral("Α"));
    EXPECT_EQ(exam.value("NEA_TAJH").toString(), QStringLiteral("Β"));
    EXPECT_TRUE(exam.value("BAUMOS_A").isNull());
    EXPECT_TRUE(exam.value("BAUMOS_B").isNull());
    EXPECT_TRUE(exam.value("DMARK").isNull());
    EXPECT_EQ(exam.value("AA").toInt(), 0);

    // A second exam of that year joins the same registration line.
    e.kind = kExamRepeat;
    // The year already has its line of type 120, so that line is found and its number 1 is used
    // again. The count by year below guards against making a second one.
    const ExamSaveResult third = SaveOldIst(e);
    EXPECT_EQ(line(third.lineId).value("INSTANCE").toInt(), 1);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_IST WHERE LINE_TYPE = 120 AND SXOL_ETOS = '2019-2020'")).toInt(), 1);
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Β"));
    // The entry's new class is Β, the class the enrolment already has, so the null LASTISTID and
    // HMEJ are the clearer sign that the enrolment was not written.
    EXPECT_TRUE(enrolmentField("LASTISTID").isNull());
    EXPECT_TRUE(enrolmentField("HMEJ").isNull());

    // Without a teacher a made line names "* ΑΓΝΩΣΤΟΣ"; a setting that is no day and month refuses.
    Database::open(branch()).execute(QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 0"));
    // A year with no registration line yet, so a new one has to be made while the enrolment has no
    // teacher. The fixed text differs from the one SaveIst stores in the same situation.
    e.schoolYear = QStringLiteral("2018-2019");
    const ExamSaveResult unknown = SaveOldIst(e);
    EXPECT_EQ(line(unknown.lineId).value("TEACH_NAME").toString(), QStringLiteral("* ΑΓΝΩΣΤΟΣ"));
    // 31 February has the right form but is no date. The refusal comes back as a status with a
    // message, not as an exception, and it must come before anything is written: the line count
    // stays the same.
    SettingPut(QStringLiteral("SemesterA_FakeDate"), Variant(QStringLiteral("31/02")));
    const qint64 before = lines();
    e.schoolYear = QStringLiteral("2017-2018");
    const ExamSaveResult refused = SaveOldIst(e);
    EXPECT_EQ(refused.status, ExamSaveResult::Refused);
    EXPECT_EQ(refused.message, GetMessage(1126, {Variant(QStringLiteral("31/02"))}));
    EXPECT_EQ(lines(), before);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

class ExamWindowTest : public ExamRecordingTest {
protected:
    // The window goes first, while the data folder and the working state it was opened on are
    // still in place.
    void TearDown() override
    {
        form_.reset();
        ExamRecordingTest::TearDown();
    }

    // Stands for the row a caller hands to the window. It repeats values of the enrolment made by
    // examDataAdd and has to agree with them, except for tajh, which tests change to get other
    // kinds enabled.
    static QMap<QString, Variant> enrolment(const QString &tajh = QStringLiteral("Β"))
    {
        return {{QStringLiteral("ETHSIA_ID"), Variant(kEnrolment)}, {QStringLiteral("MAUHMA"), Variant(QStringLiteral("Πιάνο"))},
                {QStringLiteral("TAJH"), Variant(tajh)},            {QStringLiteral("SXOL_ETOS"), Variant(QStringLiteral("2024-2025"))},
                {QStringLiteral("BAUMOS_A"), Variant(9.0)},         {QStringLiteral("PARATHRHS"), Variant(QStringLiteral("παλιά"))}};
    }

    // Makes the window by its registered name, as the shell does, and gives it the enrolment
    // before showing it. form_ owns it, so a second call destroys the earlier window and pointers
    // to it become invalid. The wait for activation is needed by the checks on keyboard focus.
    frmStudExams *open(const QMap<QString, Variant> &row = enrolment())
    {
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmStudExams"));
        EXPECT_TRUE(bool(maker));
        form_.reset(static_cast<frmStudExams *>(maker(nullptr)));
        form_->setEnrolment(row);
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return form_.get();
    }
    static Variant storedKind() { return UserField(QStringLiteral("EXAMS_Option1")); }
    // Reads the class codes held as item data and not the names on show, so the result can be
    // compared with codes().
    static QStringList offered(QComboBox *box)
    {
        QStringList c;
        for (int i = 0; i < box->count(); ++i)
            c.append(box->itemData(i).toString());
        return c;
    }

    std::unique_ptr<frmStudExams> form_;
};

}  // namespace

TEST_F(ExamWindowTest, OpeningRestoresTheKindAndAClickStoresItAtOnce)
{
    // Placement is stored but not enabled for class Β, so the window falls back to kind 0. The
    // fallback is not written back: the stored 3 must still be there after opening.
    UserField(QStringLiteral("EXAMS_Option1"), Variant(3));
    frmStudExams *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Εξετάσεις (Πιάνο)"));
    EXPECT_EQ(f->KindSelected(), 0);
    EXPECT_FALSE(f->Option1[3]->isEnabled());
    EXPECT_EQ(storedKind().toInt(), 3);  // opening stores nothing
    EXPECT_EQ(f->Label2->text(), QStringLiteral("Β τάξη"));
    EXPECT_EQ(f->Label1[11]->text(), QStringLiteral("2024-2025"));
    EXPECT_EQ(f->DTPicker1->date(), QDate(2024, 6, 5));
    // Box 0 starts with the enrolment's old remark and box 3 with its grade A, shown as "9"
    // without decimals.
    EXPECT_EQ(f->BoxText(0), QStringLiteral("παλιά"));
    EXPECT_EQ(f->BoxText(3), QStringLiteral("9"));
    EXPECT_EQ(offered(f->DBCb_CLASS), (QStringList{"Β", "Δ"}));
    // The click stores the kind without waiting for a save and refills the class box: the final
    // exam offers Γ in place of Δ.
    f->Option1[2]->click();
    EXPECT_EQ(storedKind().toInt(), 2);
    EXPECT_EQ(offered(f->DBCb_CLASS), (QStringList{"Β", "Γ"}));
    // The same shown name repeats the year; the mean follows the boxes.
    f->DBCb_CLASS->setCurrentIndex(0);
    EXPECT_EQ(f->BoxText(0), QStringLiteral("Επαναλαμβάνει το έτος"));
    // The focus change is handled through the event loop, so events are processed before typing;
    // the highlight and the Enter key below depend on this box having the focus.
    f->Text1[3]->setFocus();
    QCoreApplication::processEvents();
    static_cast<QLineEdit *>(f->Text1[3])->clear();
    testsupport::typeText(f->Text1[3], QStringLiteral("12,5"));
    static_cast<QLineEdit *>(f->Text1[4])->setText(QStringLiteral("14"));
    EXPECT_EQ(f->Label1[9]->text(), QStringLiteral(" 13,25"));
    // Enter moves to the next box; the focused box is highlighted.
    EXPECT_EQ(f->Text1[3]->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClick(f->Text1[3], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->Text1[4]->hasFocus());
    testsupport::saveTestPicture(f, QStringLiteral("frmStudExams"));
    // Cancelling writes no exam line, but the kind chosen by the click stays stored.
    f->cmdCancel->click();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(storedKind().toInt(), 2);

    // A "ΥΚ" enrolment: only placement and inspection; a stored 0 selects placement.
    UserField(QStringLiteral("EXAMS_Option1"), Variant(0));
    // This call replaces the window, so f must be taken again from the result.
    f = open(enrolment(QStringLiteral("ΥΚ")));
    EXPECT_EQ(f->KindSelected(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(f->Option1[i]->isEnabled()) << i;
    EXPECT_TRUE(f->Option1[4]->isEnabled());
    f->Option1[4]->click();
    // An inspection keeps the class, so there is nothing to choose and the class box is disabled.
    EXPECT_FALSE(f->DBCb_CLASS->isEnabled());
}

TEST_F(ExamWindowTest, SaveChecksTheInputThenWritesAndCloses)
{
    frmStudExams *f = open();
    {
        // The scripted answer lives only in this block. The second save below runs without one, as
        // a valid entry is expected to ask nothing.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdSave->click();  // no new class
        EXPECT_EQ(prompts.lastText(), GetMessage(11));
    }
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(f->isVisible());
    f->DBCb_CLASS->setCurrentIndex(1);  // Δ
    EXPECT_EQ(f->BoxText(0), QStringLiteral("Προάγεται στην Δ τάξη"));
    // No grade is typed here: the 9 taken over from the enrolment satisfies the check once a class
    // is chosen.
    f->cmdSave->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Δ"));
    EXPECT_EQ(line(enrolmentField("LASTISTID").toInt()).value("PARATHRHS").toString(), QStringLiteral("Προάγεται στην Δ τάξη"));
}

TEST_F(ExamWindowTest, SteppingTheYearEntersAndLeavesTheOtherYearMode)
{
    SettingPut(QStringLiteral("SemesterA_FakeDate"), Variant(QStringLiteral("01/10")));
    frmStudExams *f = open();
    // One step back from 2024-2025. Leaving the enrolment's year clears the kind and disables
    // saving until a kind is chosen again, and the old class becomes a choice of its own.
    f->UpDown1->stepDown();
    EXPECT_EQ(f->Label1[11]->text(), QStringLiteral("2023-2024"));
    EXPECT_TRUE(f->OtherYear());
    EXPECT_EQ(f->Label1[10]->text(), GetMessage(114));
    EXPECT_EQ(f->KindSelected(), -1);
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->FramePromotion->isHidden());
    EXPECT_FALSE(f->DBCb_OldCLASS->isHidden());
    for (QRadioButton *o : f->Option1)
        EXPECT_TRUE(o->isEnabled());
    // In another year all kinds are open, even placement for a student in Β. This click also
    // stores 3, which matters when the year is stepped forward again.
    f->Option1[3]->click();
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->FramePromotion->isHidden());
    // All seven classes of the set are offered, as the enrolment's present class sets no limit on
    // another year.
    EXPECT_EQ(offered(f->DBCb_CLASS).size(), 7);
    EXPECT_EQ(f->DBCb_OldCLASS->currentData().toString(), QStringLiteral("Β"));
    f->UpDown1->stepUp();
    EXPECT_FALSE(f->OtherYear());
    EXPECT_TRUE(f->DBCb_OldCLASS->isHidden());
    EXPECT_EQ(f->Label1[10]->text(), QString());
    EXPECT_EQ(f->KindSelected(), 0);  // the stored placement is not enabled for class Β
    EXPECT_EQ(offered(f->DBCb_CLASS), (QStringList{"Β", "Δ"}));

    f->UpDown1->stepDown();
    f->Option1[0]->click();
    // Classes are picked by code and not by position, so the test does not depend on the order of
    // the items.
    f->DBCb_OldCLASS->setCurrentIndex(f->DBCb_OldCLASS->findData(QStringLiteral("Α")));
    f->DBCb_CLASS->setCurrentIndex(f->DBCb_CLASS->findData(QStringLiteral("Β")));
    // Grade A is emptied so that the rank alone has to make the entry valid.
    static_cast<QLineEdit *>(f->Text1[3])->clear();
    static_cast<QLineEdit *>(f->Text1[6])->setText(QStringLiteral("A"));
    f->cmdSave->click();
    EXPECT_FALSE(f->isVisible());
    // 1 October 2023 is again the setting's day and month in the first year of the chosen school
    // year. date() drops any time part of HMEG before comparing.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_IST WHERE LINE_TYPE = 120 AND SXOL_ETOS = '2023-2024' "
                                              "AND date(HMEG) = '2023-10-01'"))
                  .toInt(),
              1);
    // Old and new class joined in one text: Α then Β, as chosen in the two boxes and not as held
    // by the enrolment.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT TAJH || NEA_TAJH FROM M_IST WHERE LINE_TYPE = 210")).toString(),
              QStringLiteral("ΑΒ"));
    EXPECT_EQ(enrolmentField("TAJH").toString(), QStringLiteral("Β"));
}
