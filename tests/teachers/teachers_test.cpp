// The teachers: the card's checks and save, the search, the deletes with their checks, the
// in-place corrections of absences and bonuses, and the teachers' window and the teacher dialog
// driven offscreen on a data folder made as the data-folder command makes it.
#include "core/data_folder_state.h"
#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "shell/main_commands.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "teachers/teachers_fixture.h"
#include "teachers/frmK_Main.h"
#include "teachers/frmK_New.h"
#include "teachers/teacher_records.h"
#include "teachers/teachers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::Transaction;
using platform::ui::Answer;

using teachertest::TeachersTest;
using teachertest::TeachersWindowTest;

// Each case gives the four typed texts and the labels expected to fail, in the order they are
// reported: a card with no name and the date 31/02/2020 gives first the name's label, then the
// birth date's.
TEST_F(TeachersTest, TheCardsChecksNameTheFailingLabels)
{
    struct Case {
        const char *surname, *name, *birth, *afm;
        QStringList failing;
    };
    // The tax number may be empty, but a filled one must pass the standard check. For 090000045
    // the first eight digits, weighted 256 down to 2, sum to 1160, which leaves 5 modulo 11, the
    // last digit. For 123456789 the sum is 1004, which leaves 3 and not 9. A surname of blanks
    // counts as empty, and a birth date followed by a time is refused.
    const Case cases[] = {
        {"Μουσική", "Άννα", "01/02/1980", "", {}},
        {"Μουσική", "Άννα", "01/02/1980", "090000045", {}},
        {"   ", "Άννα", "01/02/1980", "", {QStringLiteral("Επώνυμο")}},
        {"Μουσική", "", "31/02/2020", "", {QStringLiteral("Όνομα"), QStringLiteral("Ημερ. γέννησης")}},
        {"Μουσική", "Άννα", "", "", {QStringLiteral("Ημερ. γέννησης")}},
        {"Μουσική", "Άννα", "1/2/1980 10:00", "", {QStringLiteral("Ημερ. γέννησης")}},
        {"Μουσική", "Άννα", "01/02/1980", "12345678", {QStringLiteral("Α.Φ.Μ.")}},
        {"Μουσική", "Άννα", "01/02/1980", "123456789", {QStringLiteral("Α.Φ.Μ.")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TeacherEntryProblems(QString::fromUtf8(c.surname), QString::fromUtf8(c.name), QString::fromUtf8(c.birth),
                                       QString::fromUtf8(c.afm)),
                  c.failing)
            << c.surname << "|" << c.birth << "|" << c.afm;
    // Text that is no number becomes "0", and blanks around a number are dropped. The first pair
    // is spelled out because the element type of the list is deduced from it.
    for (const auto &[typed, shown] : {std::pair{"abc", "0"}, {"", "0"}, {" 3 ", "3"}, {"0", "0"}})
        EXPECT_EQ(TeacherChildrenText(QString::fromUtf8(typed)), QString::fromUtf8(shown));
}

TEST_F(TeachersTest, ANewTeacherGetsTheNextCodeTheBranchTheSearchKeyAndItsUserAction)
{
    // An existing teacher gives a known code to count from, so the new one must get exactly the
    // next.
    const qint32 before = addTeacher(QStringLiteral("Άλφα"), QStringLiteral("Βήτα"));
    State().CurrentBranchID = 4;
    // The blanks around both names and the AFM made of one blank are there to be trimmed: the
    // stored surname has none, and the AFM ends as empty text.
    TeacherValues v = card(QStringLiteral("  Μουσική "), QStringLiteral(" Ελένη"));
    v.insert(QStringLiteral("AFM"), Variant(QStringLiteral(" ")));
    // A new teacher has no row to compare with, so the code is 0 and the values read earlier are
    // an empty map.
    const TeacherSaveOutcome out = TeacherSave(branch(), QStringLiteral("NEW"), 0, 4, v, {});
    ASSERT_EQ(out.result, TeacherSaveResult::Saved);
    EXPECT_EQ(out.teachCode, before + 1);
    EXPECT_EQ(teacherField(out.teachCode, "EPVNYMO"), Variant(QStringLiteral("Μουσική")));
    EXPECT_EQ(teacherField(out.teachCode, "ONOMA"), Variant(QStringLiteral("Ελένη")));
    EXPECT_EQ(teacherField(out.teachCode, "EPVNYMO_INDEX"), Variant(QStringLiteral("ΜΟΥΣΙΚΗ")));
    EXPECT_EQ(teacherField(out.teachCode, "BRANCH_CODE").toInt(), 4);
    EXPECT_EQ(teacherField(out.teachCode, "BIRTHDATE").toDateTime().date(), QDate(1980, 2, 1));
    EXPECT_EQ(teacherField(out.teachCode, "AFM"), Variant(QString()));
    // Fields left without a value get their defaults: numbers 0, texts empty.
    EXPECT_EQ(teacherField(out.teachCode, "FAMILY_STATUS").toInt(), 0);
    EXPECT_EQ(teacherField(out.teachCode, "ODOS"), Variant(QString()));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Teacher NEW")));
    EXPECT_EQ(lastAction("ActionQuery").toString(), QStringLiteral("SELECT * FROM K_MASTER WHERE TEACH_CODE=") + QString::number(out.teachCode));
    // The folded surname is not among the values passed in, so finding it in the logged data shows
    // that the log holds the row as it was stored.
    EXPECT_TRUE(lastAction("ActionData").toString().contains(QStringLiteral("ΜΟΥΣΙΚΗ")));
}

TEST_F(TeachersTest, AnEditDoesNotOverwriteWhatAnotherOperatorSavedMeanwhile)
{
    const qint32 code = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // Both copies are read before either save, as when two operators have the same card open. Each
    // save hands its copy back, and that copy is compared with what the row holds by then.
    const TeacherValues first = TeacherRead(branch(), code), second = TeacherRead(branch(), code);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(TeacherSave(branch(), QStringLiteral("EDIT"), code, 1, card(QStringLiteral("Μουσικού"), QStringLiteral("Ελένη")), first).result,
              TeacherSaveResult::Saved);
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Teacher EDIT")));
    // The count is taken after the successful edit, so that the refused one can be shown to add no
    // action.
    const int logged = actions(QStringLiteral("Teachers Teacher EDIT"));
    // The second copy still says Μουσική while the row says Μουσικού, so the save is refused and
    // both the surname and its search key stay as the first operator left them.
    EXPECT_EQ(TeacherSave(branch(), QStringLiteral("EDIT"), code, 1, card(QStringLiteral("Άλλο"), QStringLiteral("Όνομα")), second).result,
              TeacherSaveResult::ChangedMeanwhile);
    EXPECT_EQ(teacherField(code, "EPVNYMO"), Variant(QStringLiteral("Μουσικού")));
    EXPECT_EQ(teacherField(code, "EPVNYMO_INDEX"), Variant(QStringLiteral("ΜΟΥΣΙΚΟΥ")));
    EXPECT_EQ(actions(QStringLiteral("Teachers Teacher EDIT")), logged);
    // The row is really removed here, not marked. A read of it then gives an empty map, and the
    // save answers Gone instead of ChangedMeanwhile, so callers can tell the two apart.
    exec(branch(), QStringLiteral("DELETE FROM K_MASTER WHERE TEACH_CODE = ?"), {qint64(code)});
    EXPECT_EQ(TeacherSave(branch(), QStringLiteral("EDIT"), code, 1, card(QStringLiteral("Άλλο"), QStringLiteral("Όνομα")),
                          TeacherRead(branch(), code))
                  .result,
              TeacherSaveResult::Gone);
    EXPECT_TRUE(TeacherRead(branch(), code).isEmpty());
}

TEST_F(TeachersTest, TheSearchFoldsTheTextAndMatchesWildcardsOnlyThemselves)
{
    const qint32 mousiki = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 oneil = addTeacher(QStringLiteral("O'Neil"), QStringLiteral("Τζον"));
    // This surname starts with a real percent sign. It is the one match for a typed "%", where a
    // wildcard would have brought back the other teachers too.
    const qint32 percent = addTeacher(QStringLiteral("%Ποσοστό"), QStringLiteral("Α"));
    addTeacher(QStringLiteral("Ανενεργός"), QStringLiteral("Β"), false);
    // Statement 28 includes inactive teachers and statement 141 leaves them out, as the two
    // searches for Ανεν at the end show. The search looks only among the rows of the statement it
    // is given.
    const BoundSql all = GetSQL(28);
    // Case and accents do not count: "μούσ" folds to ΜΟΥΣ, which begins the stored key ΜΟΥΣΙΚΗ.
    for (const char *typed : {"μουσ", "ΜΟΥΣ", "Μουσι", "μούσ"})
        EXPECT_EQ(TeacherSearchMatches(branch(), all, QString::fromUtf8(typed)), QSet<qint32>{mousiki}) << typed;
    EXPECT_EQ(TeacherSearchMatches(branch(), all, QStringLiteral("O'Neil")), QSet<qint32>{oneil});
    EXPECT_EQ(TeacherSearchMatches(branch(), all, QStringLiteral("o'n")), QSet<qint32>{oneil});
    EXPECT_EQ(TeacherSearchMatches(branch(), all, QStringLiteral("%")), QSet<qint32>{percent});
    EXPECT_TRUE(TeacherSearchMatches(branch(), all, QStringLiteral("_")).isEmpty());
    // The typed quote is part of the text to be found, so this matches no surname, just as the
    // quote in O'Neil is matched as a letter of the name.
    EXPECT_TRUE(TeacherSearchMatches(branch(), all, QStringLiteral("' OR 1=1 --")).isEmpty());
    // An empty search matches nobody rather than the whole list.
    EXPECT_TRUE(TeacherSearchMatches(branch(), all, QString()).isEmpty());
    EXPECT_TRUE(TeacherSearchMatches(branch(), GetSQL(141), QStringLiteral("Ανεν")).isEmpty());
    EXPECT_EQ(TeacherSearchMatches(branch(), all, QStringLiteral("Ανεν")).size(), 1);
}

TEST_F(TeachersTest, TheWindowEnablesByTheRowsOfItsLists)
{
    // Default counts are all zero, which is the state of a window with no teachers.
    const TeacherControlsState none = TeacherControlsStateOf({});
    EXPECT_FALSE(none.search || none.editTeacher || none.deleteTeacher || none.folderAndCard || none.newLesson ||
                 none.editDeleteLesson || none.newAbsenceBonus || none.printStudentsGroups);
    TeacherListCounts c;
    // Teachers without students, lessons or groups can be deleted and given a lesson, but there is
    // no lesson to edit and no absence or bonus can be added yet.
    c.teachers = 3;
    TeacherControlsState s = TeacherControlsStateOf(c);
    EXPECT_TRUE(s.deleteTeacher && s.newLesson && s.search);
    EXPECT_FALSE(s.editDeleteLesson || s.newAbsenceBonus);
    // One student is enough to block the teacher's delete, while the lesson can now be edited.
    c.students = 1;
    c.lessons = 1;
    s = TeacherControlsStateOf(c);
    EXPECT_FALSE(s.deleteTeacher);
    EXPECT_TRUE(s.printStudentsGroups && s.newAbsenceBonus && s.editDeleteLesson);
    EXPECT_FALSE(s.editDeleteAbsence || s.editDeleteBonus);
    // With the student gone, the two groups alone still block the delete. The single bonus turns
    // on the bonus buttons and leaves those of the absences off, since the two lists are counted
    // apart.
    c.students = 0;
    c.groups = 2;
    c.bonuses = 1;
    s = TeacherControlsStateOf(c);
    EXPECT_FALSE(s.deleteTeacher);
    EXPECT_TRUE(s.editDeleteBonus);
    EXPECT_FALSE(s.editDeleteAbsence);
}

TEST_F(TeachersTest, ATeachersDeleteIsOneTransactionAndWaitsForNobody)
{
    const qint32 code = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 lesson = addLesson(code, QStringLiteral("Πιάνο"));
    addAbsence(code, false);
    addAbsence(code, true);
    // What keeps it: an enrolment of another school, or a deregistered one, still counts.
    addEnrolment(lesson, 2, "-");
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME, K_MA_TEACH_CODE, SCHOOL_ID) VALUES ('Χορωδία', ?, 2)"), {qint64(code)});
    // The teacher is held by two rows, the enrolment and the group. The lesson is held by the
    // enrolment alone, because a group points to the teacher.
    EXPECT_EQ(TeacherDeleteBlockers(branch(), code), 2);
    EXPECT_EQ(LessonDeleteBlockers(branch(), lesson), 1);
    // The rows stay in their tables. An enrolment stops counting through DELETED and a group
    // through CANCELLATION, so both marks are needed before the count falls to 0.
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET DELETED = 1"));
    exec(branch(), QStringLiteral("UPDATE GROUPS SET CANCELLATION = 1"));
    EXPECT_EQ(TeacherDeleteBlockers(branch(), code), 0);

    // Reads the three marks afresh on each call: the teacher's own, then how many lessons and how
    // many absences or bonuses are marked. The sums cover whole tables, which works because this
    // test has one teacher.
    const auto marked = [code] {
        return QList<qint64>{teacherField(code, "DELETED").toBool() ? 1 : 0,
                             scalar(branch(), QStringLiteral("SELECT SUM(DELETED) FROM K_ETHSIA")).toInt(),
                             scalar(branch(), QStringLiteral("SELECT SUM(DELETED) FROM K_ABSENCE")).toInt()};
    };
    {
        // Another program holds the write lock: nothing changes and nothing is logged.
        Database other = Database::openOwn(branch());
        // The connection is a separate one, so its transaction competes with the delete. Setting
        // MARK1 to itself changes no data but takes the write lock, which is let go when the block
        // ends.
        Transaction holding(other);
        other.execute(QStringLiteral("UPDATE K_MASTER SET MARK1 = MARK1"));
        // A locked database is reported in the outcome, with done false and the text to show,
        // whereas other failures are thrown as platform::Error.
        const MarkOutcome busy = TeacherDeleteMark(branch(), code);
        EXPECT_FALSE(busy.done);
        EXPECT_TRUE(busy.busyText.startsWith(QStringLiteral("Message number 3260"))) << busy.busyText.toStdString();
    }
    EXPECT_EQ(marked(), (QList<qint64>{0, 0, 0}));
    EXPECT_EQ(actions(QStringLiteral("Teachers Teacher Deleted")), 0);
    // A failure of the last statement takes back the mark and the first statement too.
    exec(branch(), QStringLiteral("ALTER TABLE K_ABSENCE RENAME TO K_ABSENCE_AWAY"));
    // With its table renamed, the statement that marks the absences fails after the earlier ones
    // have run, so the zeros that follow can only come from a rollback.
    EXPECT_THROW(TeacherDeleteMark(branch(), code), platform::Error);
    exec(branch(), QStringLiteral("ALTER TABLE K_ABSENCE_AWAY RENAME TO K_ABSENCE"));
    EXPECT_EQ(marked(), (QList<qint64>{0, 0, 0}));
    EXPECT_EQ(actions(QStringLiteral("Teachers Teacher Deleted")), 0);

    EXPECT_TRUE(TeacherDeleteMark(branch(), code).done);
    // One teacher, one lesson, and two rows of K_ABSENCE, since the absence and the bonus lie in
    // the same table.
    EXPECT_EQ(marked(), (QList<qint64>{1, 1, 2}));
    EXPECT_EQ(actions(QStringLiteral("Teachers Teacher Deleted")), 1);
    EXPECT_EQ(lastAction("ActionQuery").toString(), QStringLiteral("SELECT * FROM K_MASTER WHERE TEACH_CODE=") + QString::number(code));
}

// Covers the three steps of a correction in the grid: the check that turns typed text into a
// value, the write of that one column, and the log entry with the old and the new value.
TEST_F(TeachersTest, AbsenceCellsAreCheckedWrittenAndLoggedBeforeAndAfter)
{
    struct Case {
        const char *field, *text;
        bool ok;
        long message;
        Variant value;
    };
    // In amounts the dot groups thousands and the comma marks decimals, so "1.234,565" gives
    // 123456 cents and the half cent does not round up. An empty amount is zero, but an empty date
    // is refused. Times are stored padded, "7:5" as "07:05", and end before 24:00. MAUHMA is
    // refused with message 0, as a column that has no text to show for it.
    const Case cases[] = {
        {"POSON", "12,50", true, 0, Variant(Money::fromCents(1250))},
        {"POSON", "1.234,565", true, 0, Variant(Money::fromCents(123456))},
        {"POSON", "", true, 0, Variant(Money())},
        {"POSON", "1,2,3", false, 32, Variant()},
        {"POSON", "12a", false, 32, Variant()},
        {"POSON", "-5", false, 32, Variant()},
        {"From", "7:5", true, 0, Variant(QStringLiteral("07:05"))},
        {"To", "24:00", false, 15, Variant()},
        {"To", "12:60", false, 15, Variant()},
        {"From", ":30", false, 15, Variant()},
        {"From", "1230", false, 15, Variant()},
        {"Date", "29/02/2024", true, 0, Variant(QDate(2024, 2, 29))},
        {"Date", "29/02/2023", false, kMsgDateInvalid, Variant()},
        {"Date", "", false, kMsgDateInvalid, Variant()},
        {"AITIA", " Ασθένεια ", true, 0, Variant(QStringLiteral("Ασθένεια"))},
        {"MAUHMA", "Βιολί", false, 0, Variant()},
    };
    for (const Case &c : cases) {
        const AbsenceCellValue v = AbsenceCellCheck(QString::fromLatin1(c.field), QString::fromUtf8(c.text));
        EXPECT_EQ(v.ok, c.ok) << c.field << " " << c.text;
        EXPECT_EQ(v.message, c.message) << c.field << " " << c.text;
        // The value is compared for accepted texts only; for a refused one the message is what
        // counts.
        if (c.ok) {
            EXPECT_EQ(v.value, c.value) << c.field << " " << c.text;
        }
    }
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 id = addAbsence(teacher, false);
    ASSERT_TRUE(AbsenceCellSave(branch(), id, QStringLiteral("POSON"), Variant(Money::fromCents(2075))));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT POSON FROM K_ABSENCE")).toMoney(), Money::fromCents(2075));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Absence GridEdit")));
    const QString data = lastAction("ActionData").toString();
    // The old amount 12.5 and the new 20.75 must both be in the logged data. Either decimal sign
    // is accepted, so the test does not depend on how the log writes numbers.
    EXPECT_TRUE(data.contains(QStringLiteral("12,5")) || data.contains(QStringLiteral("12.5"))) << data.toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("20,75")) || data.contains(QStringLiteral("20.75"))) << data.toStdString();
    // A missing row is an ordinary false, but a column that may not be corrected, such as
    // TEACH_CODE, throws.
    EXPECT_FALSE(AbsenceCellSave(branch(), id + 1, QStringLiteral("POSON"), Variant(Money())));
    EXPECT_THROW(AbsenceCellSave(branch(), id, QStringLiteral("TEACH_CODE"), Variant(1)), platform::Error);
}

// ---------------------------------------------------------------------------------------------
// The windows

TEST_F(TeachersWindowTest, AnEmptyListOpensEverythingWithTheCodeThatMatchesNobody)
{
    frmK_Main *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Καρτέλες καθηγητών"));
    EXPECT_EQ(f->TeacherCode(), kNoTeacherCode);
    // The lists under the teacher are bound to kNoTeacherCode rather than left without a
    // parameter, so they run as usual and come back empty.
    EXPECT_EQ(f->Dt_K_ETHSIA->parameters().value(0), Variant(qint64(kNoTeacherCode)));
    EXPECT_EQ(f->dt_K_Students->parameters().value(0), Variant(qint64(kNoTeacherCode)));
    // The casts give the list one element type, since the controls are of different widget
    // classes.
    for (QWidget *w : {static_cast<QWidget *>(f->txtTeacherSearch), static_cast<QWidget *>(f->Command1[1]),
                       static_cast<QWidget *>(f->Command1[2]), static_cast<QWidget *>(f->cmdLessons[0]),
                       static_cast<QWidget *>(f->cmdAbs[0]), static_cast<QWidget *>(f->cmdPrintStudGroup)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Adding a teacher must stay possible here, or an empty list could never get its first one.
    EXPECT_TRUE(f->Command1[0]->isEnabled());
    EXPECT_FALSE(f->imgFolder->isVisible());
    EXPECT_FALSE(f->imgZoom->isVisible());
    EXPECT_EQ(f->Label1[8]->text(), QStringLiteral("Χωρίς μάθημα"));
    EXPECT_EQ(f->Label1[9]->text(), QStringLiteral("Χωρίς μάθημα"));
    EXPECT_EQ(f->txtStudentsCount->text(), QStringLiteral("0"));
}

TEST_F(TeachersWindowTest, TheListShowsTheTeachersLessonsStudentsAndAbsences)
{
    const qint32 alpha = addTeacher(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const qint32 mousiki = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"), false);
    const qint32 lesson = addLesson(alpha, QStringLiteral("Πιάνο"));
    // Replaces the 99 and 0 set by addLesson, so this lesson has a real title and supervisor. The
    // other teacher's lesson keeps them for the second half of the test.
    exec(branch(), QStringLiteral("UPDATE K_ETHSIA SET EPIBLEPVN = ?, TITLOS = 1 WHERE K_ET_ID = ?"), {qint64(mousiki), qint64(lesson)});
    addLesson(mousiki, QStringLiteral("Βιολί"));
    addEnrolment(lesson, 1, "+");
    addAbsence(alpha, false, QStringLiteral("Πιάνο"));
    addAbsence(alpha, true, QStringLiteral("Χορωδία"));
    State().CurrentUserOperationsExcluded.clear();
    frmK_Main *f = open();
    f->resize(1200, 800);
    EXPECT_EQ(f->TeacherCode(), alpha);
    EXPECT_EQ(f->Label1[1]->text(), QString());
    EXPECT_EQ(f->DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(f->txtRank->text(), QStringLiteral("Καθηγητής"));
    EXPECT_EQ(f->txtSupervisor->text(), TeacherNameGet(mousiki));
    EXPECT_EQ(f->txtStudentsCount->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Label1[8]->text(), QStringLiteral("Πιάνο"));
    EXPECT_EQ(f->Label1[9]->text(), QStringLiteral("Χορωδία"));
    EXPECT_FALSE(f->Command1[2]->isEnabled());  // a teacher with students
    EXPECT_TRUE(f->cmdAbs[2]->isEnabled());
    EXPECT_EQ(f->Option2[1]->text(), QStringLiteral("Μόνο ο καθηγητής: Άλφα Άννα"));
    // Changing the tab stores its index for the user at once, which the read of K_SSTab1 confirms.
    f->SSTab1->setCurrentIndex(2);
    testsupport::saveTestPicture(f, QStringLiteral("frmK_Main"));
    EXPECT_EQ(UserField(QStringLiteral("K_SSTab1")).toInt(), 2);

    // The other teacher: a title without its row reads "%ERROR%", no supervisor is empty.
    f->Dt_K_Master->setCurrentRow(1);
    EXPECT_EQ(f->TeacherCode(), mousiki);
    EXPECT_EQ(f->txtRank->text(), QStringLiteral("%ERROR%"));
    EXPECT_EQ(f->txtSupervisor->text(), QString());
    EXPECT_EQ(f->Label1[8]->text(), QString());
    EXPECT_TRUE(f->Command1[2]->isEnabled());
    // Only the active teachers.
    f->obActive[1]->click();
    EXPECT_EQ(f->Dt_K_Master->rowCount(), 1);
    EXPECT_EQ(f->TeacherCode(), alpha);
}

TEST_F(TeachersWindowTest, TheSearchMovesToTheFirstMatchAndKeepsTheTeacherWithoutOne)
{
    addTeacher(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const qint32 mousiki = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 oneil = addTeacher(QStringLiteral("O'Neil"), QStringLiteral("Τζον"));
    frmK_Main *f = open();
    type(f->txtTeacherSearch, QStringLiteral("μουσ"));
    EXPECT_EQ(f->TeacherCode(), mousiki);
    type(f->txtTeacherSearch, QStringLiteral("ΜΟΥΣ"));
    EXPECT_EQ(f->TeacherCode(), mousiki);
    type(f->txtTeacherSearch, QStringLiteral("O'Neil"));
    EXPECT_EQ(f->TeacherCode(), oneil);
    // No surname here contains a percent sign, so the list stays on O'Neil and the grey box is the
    // only sign that nothing matched.
    type(f->txtTeacherSearch, QStringLiteral("%"));
    EXPECT_EQ(f->TeacherCode(), oneil);
    EXPECT_EQ(f->txtTeacherSearch->palette().color(QPalette::Base), QColor(190, 190, 190));
    // Clearing the box restores its normal colour and does not move the list.
    f->txtTeacherSearch->clear();
    EXPECT_EQ(f->txtTeacherSearch->palette().color(QPalette::Base), f->palette().color(QPalette::Base));
    EXPECT_EQ(f->TeacherCode(), oneil);
}

TEST_F(TeachersWindowTest, ANewTeacherIsSavedAndTheListStandsOnIt)
{
    addTeacher(QStringLiteral("Ωμέγα"), QStringLiteral("Άννα"));
    frmK_Main *f = open();
    // The dialog lives on the stack with the window as its parent. It is destroyed at the end of
    // the test, before TearDown deletes the window, which would otherwise try to delete it as a
    // child.
    frmK_New d(f);
    // The action is set before show, because the title and the starting contents depend on it.
    d.PrpAction = QStringLiteral("NEW");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Εγγραφή καθηγητή"));
    EXPECT_TRUE(d.chkHideFromList->isChecked());
    // Failed checks paint their labels red and write nothing.
    const QColor red(255, 0, 0);
    // The names are left empty as well, so three labels must turn red. The numbering of boxes and
    // labels differs: the tax number is typed in Text1[10], and its label is Label1[9].
    d.Text1[3]->setText(QStringLiteral("31/02/2020"));
    d.Text1[10]->setText(QStringLiteral("12345678"));
    d.Save->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Label1[0]->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(d.Label1[3]->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(d.Label1[9]->palette().color(QPalette::WindowText), red);
    EXPECT_NE(d.Label1[2]->palette().color(QPalette::WindowText), red);
    // The count is still the one teacher added at the start, so the refused save wrote no row.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM K_MASTER")).toInt(), 1);

    d.Text1[0]->setText(QStringLiteral(" Μουσική "));
    d.Text1[1]->setText(QStringLiteral("Ελένη"));
    d.Text1[3]->setText(QStringLiteral("01/02/1980"));
    d.Text1[10]->clear();
    // Focus changes reach the boxes only in an active window, and the steps that follow depend on
    // entering and leaving them.
    QApplication::setActiveWindow(&d);
    d.Text2[1]->setFocus();
    testsupport::typeText(d.Text2[1], QStringLiteral("abc"));
    // Leaving the children box is what turns "abc" into "0", and the box that receives the focus
    // turns yellow.
    d.Text2[2]->setFocus();
    EXPECT_EQ(d.Text2[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Text2[2]->palette().color(QPalette::Base), QColor(255, 255, 0));
    // Each click switches the sex, so two clicks bring it back to man, which is the value expected
    // in FYLO after the save.
    d.cmdSex->click();
    EXPECT_FALSE(d.sexIsMan());
    d.cmdSex->click();
    EXPECT_TRUE(d.sexIsMan());
    // Without the tick the card's labels and texts are drawn in grey. The tick is put back before
    // saving.
    d.chkHideFromList->setChecked(false);
    EXPECT_EQ(d.Label1[5]->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(d.Text1[5]->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    d.chkHideFromList->setChecked(true);
    d.Save->click();
    EXPECT_FALSE(d.isVisible());
    const qint32 code = qint32(scalar(branch(), QStringLiteral("SELECT MAX(TEACH_CODE) FROM K_MASTER")).toInt());
    EXPECT_EQ(teacherField(code, "EPVNYMO"), Variant(QStringLiteral("Μουσική")));
    EXPECT_EQ(teacherField(code, "EPVNYMO_INDEX"), Variant(QStringLiteral("ΜΟΥΣΙΚΗ")));
    EXPECT_EQ(teacherField(code, "FYLO").toBool(), true);
    EXPECT_EQ(teacherField(code, "CHILDREN").toInt(), 0);
    EXPECT_EQ(teacherField(code, "BRANCH_CODE").toInt(), 1);
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Teacher NEW")));
    // The window was standing on Ωμέγα, so the save must have reloaded the list and moved it to
    // the new code.
    EXPECT_EQ(f->TeacherCode(), code);
}

TEST_F(TeachersWindowTest, TwoEditsOfOneTeacherKeepTheFirstSave)
{
    const qint32 code = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // addTeacher leaves the birth date empty, and the card's checks would then refuse both saves
    // before the comparison with the stored row is reached.
    exec(branch(), QStringLiteral("UPDATE K_MASTER SET BIRTHDATE = '1980-02-01'"));
    frmK_Main *f = open();
    frmK_New first(f), second(f);
    // Both cards are filled before either is saved, so each holds the same starting values. The
    // code goes in before show, which reads the teacher.
    for (frmK_New *d : {&first, &second}) {
        d->PrpAction = QStringLiteral("EDIT");
        d->PrpRecID = code;
        d->show();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Διόρθωση στοιχείων καθηγητή"));
        EXPECT_EQ(d->Text1[3]->text(), QStringLiteral("01/02/1980"));
    }
    first.Text1[1]->setText(QStringLiteral("Μαρία"));
    first.Save->click();
    EXPECT_FALSE(first.isVisible());
    // The prompts are scripted only now because the first save is expected to ask nothing.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    second.Text1[1]->setText(QStringLiteral("Σοφία"));
    second.Save->click();
    // The card stays open after the refusal, so what the second operator typed is not lost, and
    // the stored name remains Μαρία.
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTeacherChangedMeanwhile));
    EXPECT_EQ(teacherField(code, "ONOMA"), Variant(QStringLiteral("Μαρία")));
}

TEST_F(TeachersWindowTest, ATeacherRemovedElsewhereClosesTheCardWithAMessage)
{
    frmK_Main *f = open();
    testsupport::ScriptedPrompts prompts;
    // The answer has to be ready before show, since the message comes up while the card is opening
    // and nobody is there to press the button.
    prompts.answer(Answer::Ok);
    frmK_New d(f);
    d.PrpAction = QStringLiteral("EDIT");
    // The branch has no teachers, so no row can have this code.
    d.PrpRecID = 4242;
    d.show();
    // Pending events are run before the check, so that a close put off until after show has taken
    // place.
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgTeacherGone));
}

TEST_F(TeachersWindowTest, DeletesAskCheckAndLogOnlyWhatIsDone)
{
    const qint32 code = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 lesson = addLesson(code, QStringLiteral("Πιάνο"));
    addEnrolment(lesson, 2, "+");  // another school's enrolment: not in the list, but it keeps the teacher
    frmK_Main *f = open();
    // The button goes by the students in the window's list, which holds those of the current
    // school. The wider check of what keeps the teacher is made on the click.
    ASSERT_TRUE(f->Command1[2]->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->Command1[2]->click();
        // The message names the teacher and the number of rows that keep it, here the one
        // enrolment.
        EXPECT_EQ(prompts.lastText(), GetMessage(24, {Variant(QStringLiteral("Μουσική Ελένη")), Variant(qint64(1))}));
    }
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET DELETED = 1"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::No);
        f->Command1[2]->click();
        // The question is carried by the title of the request, not by its text. After No, neither
        // the mark nor the log may change.
        EXPECT_EQ(prompts.messages().back().request.title, GetMessage(23, {Variant(QStringLiteral("Μουσική Ελένη"))}));
        EXPECT_EQ(teacherField(code, "DELETED").toBool(), false);
        EXPECT_EQ(actions(QStringLiteral("Teachers Teacher Deleted")), 0);
    }
    {
        // Another program holds the write lock: the engine's text, then the busy message.
        Database other = Database::openOwn(branch());
        Transaction holding(other);
        other.execute(QStringLiteral("UPDATE K_MASTER SET MARK1 = MARK1"));
        testsupport::ScriptedPrompts prompts;
        // The answers are used in order: Yes to the question, then Ok to each of the two messages
        // that follow. The last text is therefore the busy message.
        prompts.answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
        f->Command1[2]->click();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο")));
    }
    EXPECT_EQ(teacherField(code, "DELETED").toBool(), false);
    {
        // The lock went with the block above, so the same click now succeeds, and the log holds
        // one entry in spite of the earlier attempts.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes);
        f->Command1[2]->click();
    }
    EXPECT_EQ(teacherField(code, "DELETED").toBool(), true);
    EXPECT_EQ(actions(QStringLiteral("Teachers Teacher Deleted")), 1);
    // The marked teacher leaves the list, which is now empty, so the window falls back to the code
    // that matches nobody.
    EXPECT_EQ(f->TeacherCode(), kNoTeacherCode);
}

TEST_F(TeachersWindowTest, LessonAndAbsenceDeletesAndCellCorrections)
{
    const qint32 code = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 lesson = addLesson(code, QStringLiteral("Πιάνο"));
    addEnrolment(lesson, 1, "+");
    const qint32 absence = addAbsence(code, false);
    frmK_Main *f = open();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        // The lesson has an enrolled student, so the click gives the message with the lesson's
        // name and the count instead of a question.
        f->cmdLessons[2]->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(25, {Variant(QStringLiteral("Πιάνο")), Variant(qint64(1))}));
    }
    // A refused amount keeps the stored one, with its message.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        // The commit is called directly with a row and a column, without an editor in the grid. It
        // returns false for a refused text, after showing the message that belongs to that column.
        EXPECT_FALSE(f->AbsenceCellCommit(f->dt_K_Absence, 0, QStringLiteral("POSON"), QStringLiteral("1,2,3")));
        EXPECT_EQ(prompts.lastText(), GetMessage(32));
        EXPECT_FALSE(f->AbsenceCellCommit(f->dt_K_Absence, 0, QStringLiteral("To"), QStringLiteral("25:00")));
        EXPECT_EQ(prompts.lastText(), GetMessage(15));
    }
    EXPECT_TRUE(f->AbsenceCellCommit(f->dt_K_Absence, 0, QStringLiteral("POSON"), QStringLiteral("30")));
    // The events are run so that a reload put off until after the commit is done before the list
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(f->dt_K_Absence->value(0, QStringLiteral("POSON")).toMoney(), Money::fromUnits(30));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Yes);
        f->cmdAbs[2]->click();
        // The word passed to the message tells which of the two kinds is being deleted, since
        // absences and bonuses share this question.
        EXPECT_EQ(prompts.messages().back().request.title, GetMessage(29, {Variant(QStringLiteral("Μείωσης"))}));
    }
    // The row is still there with its mark set, while the list leaves out marked rows. With no
    // absence left, its delete button goes off.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT DELETED FROM K_ABSENCE WHERE K_AB_ID = ") + QString::number(absence)).toBool(), true);
    EXPECT_EQ(actions(QStringLiteral("Teachers Absence ToDelete")), 1);
    EXPECT_EQ(f->dt_K_Absence->rowCount(), 0);
    EXPECT_FALSE(f->cmdAbs[2]->isEnabled());
}

TEST_F(TeachersWindowTest, RightsHideTheMoneyTabAndRefuseANewTeacher)
{
    // The excluded operations are a list of numbers separated by commas, set before the window
    // opens because the tabs are arranged from it.
    State().CurrentUserOperationsExcluded = QStringLiteral("117,106");
    frmK_Main *f = open();
    EXPECT_FALSE(f->SSTab2->isVisible());
    EXPECT_FALSE(f->SSTab1->isTabEnabled(2));
    EXPECT_TRUE(f->SSTab1->isTabEnabled(0));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    f->Command1[0]->click();
    // One prompt and no modal window afterwards show that the refusal came before the card was
    // made. The button itself stays clickable, and the message names the missing operation.
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("106"))) << prompts.lastText().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TeachersWindowTest, TheNewButtonOpensTheCardModallyAndEditRedrawsTheList)
{
    frmK_Main *f = open();
    bool seen = false;
    // The click below does not return while the card is open, so the work on the card is queued
    // first and runs from the card's own event loop.
    QTimer::singleShot(50, [&seen] {
        auto *d = dynamic_cast<frmK_New *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = d->PrpAction == QLatin1String("NEW");
        d->Text1[0]->setText(QStringLiteral("Μουσική"));
        d->Text1[1]->setText(QStringLiteral("Ελένη"));
        d->Text1[3]->setText(QStringLiteral("01/02/1980"));
        d->Save->click();
    });
    f->Command1[0]->click();
    // Without this check the test could pass the click without the card having been reached,
    // because the queued code returns quietly when it finds no frmK_New.
    EXPECT_TRUE(seen);
    const qint32 code = qint32(scalar(branch(), QStringLiteral("SELECT MAX(TEACH_CODE) FROM K_MASTER")).toInt());
    EXPECT_EQ(f->TeacherCode(), code);
    EXPECT_TRUE(f->Command1[1]->isEnabled());
    // The same order is needed again: the timer is set before the click that opens the card for
    // editing.
    QTimer::singleShot(50, [code] {
        auto *d = dynamic_cast<frmK_New *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // The card must receive the code of the teacher the list stands on, which is the one just
        // saved.
        EXPECT_EQ(d->PrpRecID, code);
        EXPECT_EQ(d->Text1[0]->text(), QStringLiteral("Μουσική"));
        // Escape closes the card without saving and lets the click return. The stored name is
        // checked afterwards to be unchanged.
        QTest::keyClick(d->Text1[0], Qt::Key_Escape);
    });
    f->Command1[1]->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(teacherField(code, "ONOMA"), Variant(QStringLiteral("Ελένη")));
}
