/*
 * These tests fill the branch database with a few teachers, lessons, class levels and students,
 * then compare the exact text or code that each lookup returns. The lookups receive only a key;
 * which database they read comes from the working state, as the last check shows by changing its
 * path. The names are checked in a short and a long form. Missing data is as important here as
 * found data, because the lookups answer it in different ways: an error mark, a fixed text, an
 * empty string or 0.
 */
#include "core/lookups.h"

#include "core/working_state.h"
#include "core_state_fixture.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

// Lesson 10 has both a teacher and a supervisor, 11 names a teacher code without a row, 12 has
// supervisor 0 and 13 has neither value. Lesson 500 is never inserted and stands for a missing
// one.
class Lookups : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        const QStringList rows{
            "INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) VALUES (1, 'Παπαδόπουλος', 'Γιώργος', "
            "'Νικόλαος')",
            "INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO) VALUES (2, 'Οικονόμου')",  // no first or father's name
            "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, EPIBLEPVN) VALUES (10, 1, 2)",
            "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, EPIBLEPVN) VALUES (11, 99, NULL)",  // teacher removed
            "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, EPIBLEPVN) VALUES (12, 2, 0)",
            "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, EPIBLEPVN) VALUES (13, NULL, NULL)",
            "INSERT INTO LEVELS (CLASSCODE, GREEK) VALUES ('Α1', 'Α΄ Προκαταρκτική')",
            "INSERT INTO LEVELS (CLASSCODE, GREEK) VALUES ('Β1', NULL)",
            "INSERT INTO M_MASTER (ID, AGM, EPVNYMO) VALUES (40, 7, 'Γεωργίου')",
            "INSERT INTO M_MASTER (ID, AGM, EPVNYMO) VALUES (41, 8, 'Δήμου')",
        };
        for (const QString &row : rows)
            exec(branch_, row);
    }
};

TEST_F(Lookups, TeacherNamesOfALessonInShortAndLongForm)
{
    // The long form puts the first letter of the father's name and a dot between surname and first
    // name, so Νικόλαος becomes "Ν.".
    EXPECT_EQ(TeacherNameOfAssignment(10, false), QStringLiteral("Παπαδόπουλος Γιώργος"));
    EXPECT_EQ(TeacherNameOfAssignment(10, true), QStringLiteral("Παπαδόπουλος Ν. Γιώργος"));
    // a teacher without a first or father's name still has a name
    EXPECT_EQ(TeacherNameOfAssignment(12, false), QStringLiteral("Οικονόμου "));
    // Missing parts turn into empty text but the separators stay, so the trailing blank belongs to
    // the result.
    EXPECT_EQ(TeacherNameOfAssignment(12, true), QStringLiteral("Οικονόμου . "));
    // "error 2" means that the lesson exists but its teacher cannot be found; "error 1" means that
    // the lesson itself is missing.
    EXPECT_EQ(TeacherNameOfAssignment(11, true), QStringLiteral("error 2"));
    EXPECT_EQ(TeacherNameOfAssignment(13, true), QStringLiteral("error 2"));
    EXPECT_EQ(TeacherNameOfAssignment(500, true), QStringLiteral("error 1"));

    EXPECT_EQ(SupervisorNameOfAssignment(10, true), QStringLiteral("Οικονόμου . "));
    EXPECT_EQ(SupervisorNameOfAssignment(10, false), QStringLiteral("Οικονόμου "));
    EXPECT_EQ(SupervisorNameOfAssignment(11, true), QStringLiteral("%ERROR%"));  // none: code 0
    EXPECT_EQ(SupervisorNameOfAssignment(12, true), QStringLiteral("%ERROR%"));
    EXPECT_EQ(SupervisorNameOfAssignment(500, true), QStringLiteral("%ERROR%"));
    // With a teacher stored under code 0, lesson 11 gets a name instead of the error mark, which
    // proves that a Null supervisor is looked up as code 0.
    exec(branch_, QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA) VALUES (0, 'Κανένας', 'Κ')"));
    EXPECT_EQ(SupervisorNameOfAssignment(11, false), QStringLiteral("Κανένας Κ"));

    // This lookup takes a teacher code, not a lesson, and gives the long form. An unknown code
    // yields a readable text.
    EXPECT_EQ(TeacherNameGet(1), QStringLiteral("Παπαδόπουλος Ν. Γιώργος"));
    EXPECT_EQ(TeacherNameGet(2), QStringLiteral("Οικονόμου . "));
    EXPECT_EQ(TeacherNameGet(77), QStringLiteral("Χωρίς διδάσκοντα"));
}

TEST_F(Lookups, ClassNamesAndStudentRecordNumbers)
{
    EXPECT_EQ(ClassNameGet(QStringLiteral("Α1")), QStringLiteral("Α΄ Προκαταρκτική"));
    // A class whose name is Null gives an empty string, while a class without a row gives the
    // fixed text below.
    EXPECT_EQ(ClassNameGet(QStringLiteral("Β1")), QString());
    // The quotes must be compared as part of the code; read as SQL, the condition would match a
    // row.
    EXPECT_EQ(ClassNameGet(QStringLiteral("Α1' OR '1'='1")), QStringLiteral("Λάθος τάξη"));
    EXPECT_EQ(ClassNameGet(QString()), QStringLiteral("Λάθος τάξη"));

    EXPECT_EQ(StudentIDByAGM(7), 40);
    EXPECT_EQ(StudentIDByAGM(8), 41);
    EXPECT_EQ(StudentIDByAGM(9), 0);
}

TEST_F(Lookups, TeacherCodesOfALesson)
{
    // No answer is scripted yet, and the count of 0 further down shows that Null codes raise no
    // message.
    testsupport::ScriptedPrompts prompts;
    // the stored code, even when that teacher was removed
    EXPECT_EQ(TeacherCodeOfAssignment(11), 99);
    EXPECT_EQ(TeacherCodeOfAssignment(10), 1);
    EXPECT_EQ(TeacherCodeOfAssignment(13), 0);
    EXPECT_EQ(TeacherCodeOfAssignment(500), 0);

    // The supervisor, 2, wins over the teacher, 1.
    EXPECT_EQ(SupervisorOrTeacherCode(10), 2);
    EXPECT_EQ(SupervisorOrTeacherCode(12), 2);  // no supervisor: the teacher
    EXPECT_EQ(SupervisorOrTeacherCode(11), 99);  // a supervisor without a value counts as none
    EXPECT_EQ(SupervisorOrTeacherCode(13), 0);
    EXPECT_EQ(prompts.count(), 0);

    // a missing lesson: the lookup's message, then 0
    prompts.answer(platform::ui::Answer::Ok);
    EXPECT_EQ(SupervisorOrTeacherCode(500), 0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("GETFIELD ERROR. Find=K_ET_ID=500")});

    // below 1 nothing is read: a branch database that is not there does not matter
    State().BranchDBPath = path(QStringLiteral("nowhere/P001.MDB"));
    EXPECT_EQ(SupervisorOrTeacherCode(0), 0);
    EXPECT_EQ(SupervisorOrTeacherCode(-3), 0);
}

}  // namespace
