// A teacher's lessons, absences and bonuses: the amount boxes' texts, the checks, the buffered
// saves, and the lesson dialog and the absence and bonus dialog driven offscreen from the
// teachers' window.
#include "core/messages_counters.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "teachers/frmK_AbsEdit.h"
#include "teachers/frmK_NewLesson.h"
#include "teachers/teacher_lessons.h"
#include "teachers/teachers_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;
using teachertest::TeachersTest;
using teachertest::TeachersWindowTest;

namespace {

// The lesson dialog marks a required field that was left out by giving its label this text colour.
const QColor kRed(255, 0, 0);

// Gives the box the focus and types the text into it, as the operator does.
void typeInto(QLineEdit *box, const QString &text)
{
    // The focus change is delivered before the box is cleared, because an amount box rewrites its
    // text when it gains or loses the focus. Typing before those events had run could leave the
    // rewrite on top of the typed text.
    box->setFocus();
    QApplication::processEvents();
    box->clear();
    testsupport::typeText(box, text);
}

// A failed ASSERT leaves this helper and not the calling test, which then goes on with the old
// choice. The check is needed because findText gives -1 for a missing text, and setting index -1
// would silently clear the choice.
void choose(QComboBox *list, const QString &text)
{
    const int at = list->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    list->setCurrentIndex(at);
}

// Runs the step as soon as the modal dialog of that type is shown (the caller then clicks the
// button that opens it).
template <typename Dialog>
void whenShown(std::function<void(Dialog *)> step)
{
    // The click that opens a modal dialog does not return until the dialog closes, so the step is
    // queued beforehand and runs inside the dialog's own event loop. The step has to close the
    // dialog, or the click never returns. If no dialog of the type is active after the 50 ms, the
    // step is skipped without an error, which is why the callers keep a "seen" flag.
    QTimer::singleShot(50, [step] {
        if (auto *d = dynamic_cast<Dialog *>(QApplication::activeModalWidget()))
            step(d);
    });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Without windows

TEST_F(TeachersTest, AmountBoxesReadOneNumberRuleAndShowTwoPatterns)
{
    // The machine's locale plays no part.
    const QLocale before;
    // In Greek number format "." separates thousands and "," marks decimals, so a reader that
    // followed the default locale could treat "12.5" differently from the table. The default is
    // process-wide and is put back after the loops. The loops use EXPECT, which does not return
    // early past that line.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    struct Case {
        const char *typed, *left, *focused;
        qint64 cents;  // -1: no number
    };
    // A lone "." counts as the decimal mark ("12.5" is 1250 cents), but before a comma it
    // separates thousands ("1.234,5" is 123450). Neither pattern writes a leading zero, so 0 shows
    // as ",00" and -0,5 as "-,50". For ",005" the reading itself already gives 0 cents, not just
    // the text shown. Text that is no number stays as typed.
    const Case cases[] = {
        {"1234,5", "1.234,50", "1234,50", 123450}, {"12,5", "12,50", "12,50", 1250},
        {"12.5", "12,50", "12,50", 1250},          {"1.234,5", "1.234,50", "1234,50", 123450},
        {"0", ",00", ",00", 0},                    {"0,5", ",50", ",50", 50},
        {",005", ",00", ",00", 0},                 {"-0,5", "-,50", "-,50", -50},
        {"12a", "12a", "12a", -1},                 {"", "", "", -1},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(AmountBoxText(typed, false), QString::fromUtf8(c.left)) << c.typed;
        EXPECT_EQ(AmountBoxText(typed, true), QString::fromUtf8(c.focused)) << c.typed;
        // What a box shows reads back as the same amount.
        EXPECT_EQ(AmountTextRead(AmountBoxText(typed, false)), AmountTextRead(typed)) << c.typed;
        // AmountTextRead has a "no value" result that tests as false, distinct from an amount of
        // zero: "0" must compare equal to 0 cents, while "" and "12a" must give no value.
        if (c.cents != -1) {
            EXPECT_EQ(AmountTextRead(typed), Money::fromCents(c.cents)) << c.typed;
        } else {
            EXPECT_FALSE(AmountTextRead(typed)) << c.typed;
        }
    }
    // This check returns text, not an amount. Empty text, text that is no number and any spelling
    // of zero become "0", while another number keeps the text as typed: "0,5" does not turn into
    // ",50".
    for (const auto &[typed, kept] : {std::pair{"", "0"}, {"abc", "0"}, {"0", "0"}, {",00", "0"}, {"0,5", "0,5"}, {"1.234,50", "1.234,50"}})
        EXPECT_EQ(LessonAmountChecked(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;
    QLocale::setDefault(before);
    // The middle name is cut to its first letter and a full stop. With an empty middle name the
    // full stop remains, as the window title in the edit test below shows.
    EXPECT_EQ(LessonTeacherLabel(QStringLiteral("Μουσική"), QStringLiteral("Γεώργιος"), QStringLiteral("Ελένη")),
              QStringLiteral("Μουσική Γ. Ελένη"));
}

// The checks do not stop at the first failure. Message 32 stands for the amount, 39 for a missing
// choice and 15 for the times, and the last case fails all three and must list them in that order.
TEST_F(TeachersTest, AbsenceChecksRunAllInTheirOrder)
{
    // amountAfter is the text the amount box should hold after the check: "0" for an empty box,
    // nothing for a refused amount, and otherwise the text as typed. It is compared in every case,
    // cents just where no message is expected.
    struct Case {
        const char *amount;
        bool chosen;
        const char *from, *to;
        QList<long> messages;
        const char *amountAfter;
        qint64 cents;
    };
    // An empty amount is accepted as 0, but a negative one is refused, although the amount boxes
    // can display negative numbers. Times may lack leading zeros ("7:5", "0:0"). Hours stop at 23
    // and minutes at 59, and both the hour and the colon are required, so ":30" and "1230" fail.
    // One bad time of the two is enough for message 15, and two bad ones still give it once.
    const Case cases[] = {
        {"", true, "7:5", "23:59", {}, "0", 0},
        {"12.5", true, "09:00", "10:00", {}, "12.5", 1250},
        {"1.234,5", true, "0:0", "10:00", {}, "1.234,5", 123450},
        {"12,5,0", true, "09:00", "10:00", {32}, "", 0},
        {"12a", true, "09:00", "10:00", {32}, "", 0},
        {"-5", true, "09:00", "10:00", {32}, "", 0},
        {"1.2.3", true, "09:00", "10:00", {32}, "", 0},
        {"5", false, "09:00", "10:00", {39}, "5", 500},
        {"5", true, "24:00", "10:00", {15}, "5", 500},
        {"5", true, "09:00", "12:60", {15}, "5", 500},
        {"5", true, ":30", "10:00", {15}, "5", 500},
        {"5", true, "09:00", "1230", {15}, "5", 500},
        {"x", false, "", "", {32, 39, 15}, "", 0},
    };
    for (const Case &c : cases) {
        const AbsenceCheck check = AbsenceEntryCheck(QString::fromUtf8(c.amount), c.chosen, QString::fromUtf8(c.from),
                                                     QString::fromUtf8(c.to));
        EXPECT_EQ(check.messages, c.messages) << c.amount << " " << c.from << " " << c.to;
        EXPECT_EQ(check.amountText, QString::fromUtf8(c.amountAfter)) << c.amount;
        if (check.messages.isEmpty()) {
            EXPECT_EQ(check.amount, Money::fromCents(c.cents)) << c.amount;
        }
    }
    // Accepted times come back in the form they are stored in: padded to two digits each, so "7:5"
    // becomes "07:05", and without the surrounding blanks.
    const AbsenceCheck times = AbsenceEntryCheck(QStringLiteral("1"), true, QStringLiteral("7:5"), QStringLiteral(" 23:59 "));
    EXPECT_EQ(times.from, QStringLiteral("07:05"));
    EXPECT_EQ(times.to, QStringLiteral("23:59"));
}

TEST_F(TeachersTest, ALessonSaveWritesItsRowAndAnEditKeepsTheLessonAndStoresWhatWasCleared)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 supervisor = addTeacher(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    // A lesson that already exists fixes the expected number of the next one: the new row must get
    // this id plus 1.
    const qint32 before = addLesson(teacher, QStringLiteral("Βιολί"));
    LessonEntry entry;
    entry.lesson = QStringLiteral("Πιάνο");
    entry.rank = 2;
    entry.supervisor = supervisor;
    entry.approval = QStringLiteral("123/2026");
    entry.comments = QStringLiteral("Πρωινά");
    // The amounts are matched to columns by position: the first goes to ANA_VRA, the second to
    // ANA_MAUHTH and the fifth to KRATHS_DRX. A raw unit is a hundredth of a cent, so raw 12345 is
    // 1.2345 and must be stored as 1.23.
    entry.amounts = {Money::fromCents(123450), Money::fromCents(50), Money(), Money::fromUnits(10), Money::fromRaw(12345)};
    // Branch 3 and school 2 differ from the 1 and 1 passed by the later edit, so the test can tell
    // whether an edit overwrites the school. The last argument, the values read earlier, is empty
    // because a new row has none.
    const RowSaveOutcome made = LessonSave(branch(), QStringLiteral("NEW"), 0, teacher, 3, 2, entry, {});
    ASSERT_EQ(made.result, TeacherSaveResult::Saved);
    const qint32 id = made.id;
    EXPECT_EQ(id, before + 1);
    EXPECT_EQ(lessonField(id, "BRANCH"), Variant(QStringLiteral("3")));
    EXPECT_EQ(lessonField(id, "SCHOOL").toInt(), 2);
    EXPECT_EQ(lessonField(id, "TEACH_CODE").toInt(), teacher);
    EXPECT_EQ(lessonField(id, "MAUHMA"), Variant(QStringLiteral("Πιάνο")));
    EXPECT_EQ(lessonField(id, "TITLOS").toInt(), 2);
    EXPECT_EQ(lessonField(id, "EPIBLEPVN").toInt(), supervisor);
    EXPECT_EQ(lessonField(id, "ANA_VRA").toMoney(), Money::fromCents(123450));
    EXPECT_EQ(lessonField(id, "ANA_MAUHTH").toMoney(), Money::fromCents(50));
    EXPECT_EQ(lessonField(id, "KRATHS_DRX").toMoney(), Money::fromCents(123));  // to the cent
    EXPECT_EQ(lessonField(id, "DIDAKTRA").toInt(), 0);  // fields the dialog leaves get their defaults
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Lesson NEW")));
    // The action log keeps a query that selects exactly the saved row, so its text has to contain
    // the id given to the new lesson.
    EXPECT_EQ(lastAction("ActionQuery").toString(), QStringLiteral("SELECT * FROM K_ETHSIA WHERE K_ET_ID=") + QString::number(id));

    // An edit: the lesson stays, an empty title keeps the stored one, what was cleared is cleared.
    const TeacherValues first = LessonRead(branch(), id), second = LessonRead(branch(), id);
    // Both readings above were taken from the same state of the row, as two open dialogs would
    // hold it. The entry now changes the lesson and empties other fields, to separate what an edit
    // ignores from what it stores.
    entry.lesson = QStringLiteral("Κιθάρα");
    entry.rank.reset();
    entry.supervisor = 0;
    entry.approval.clear();
    entry.comments.clear();
    // The save goes through because the first reading still matches the row. From here on both
    // readings are out of date.
    ASSERT_EQ(LessonSave(branch(), QStringLiteral("EDIT"), id, teacher, 1, 1, entry, first).result, TeacherSaveResult::Saved);
    EXPECT_EQ(lessonField(id, "MAUHMA"), Variant(QStringLiteral("Πιάνο")));
    EXPECT_EQ(lessonField(id, "SCHOOL").toInt(), 2);
    // A rank without a value means "leave it", so the stored 2 survives. A supervisor of 0 is a
    // real value meaning none, and it replaces the stored one.
    EXPECT_EQ(lessonField(id, "TITLOS").toInt(), 2);
    EXPECT_EQ(lessonField(id, "EPIBLEPVN").toInt(), 0);
    EXPECT_EQ(lessonField(id, "YPPO_REGIST"), Variant(QString()));
    EXPECT_EQ(lessonField(id, "COMMENTS"), Variant(QString()));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Lesson EDIT")));

    // A second dialog that read the row before that save writes nothing; a row gone neither.
    entry.comments = QStringLiteral("Άλλο");
    EXPECT_EQ(LessonSave(branch(), QStringLiteral("EDIT"), id, teacher, 1, 1, entry, second).result,
              TeacherSaveResult::ChangedMeanwhile);
    EXPECT_EQ(lessonField(id, "COMMENTS"), Variant(QString()));
    exec(branch(), QStringLiteral("DELETE FROM K_ETHSIA WHERE K_ET_ID = ?"), {qint64(id)});
    // The first reading is out of date too by now, so this also shows that a missing row is
    // reported as Gone and not as changed. The count below proves that the edit did not insert the
    // row again.
    EXPECT_EQ(LessonSave(branch(), QStringLiteral("EDIT"), id, teacher, 1, 1, entry, first).result, TeacherSaveResult::Gone);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM K_ETHSIA WHERE K_ET_ID = ") + QString::number(id)).toInt(), 0);
}

TEST_F(TeachersTest, ListValuesReachTheDatabaseOnlyAsBoundValues)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // Pasted into a statement, this text would end the quoted value and start a DELETE. Passed as
    // a bound value it is plain data and must come back letter for letter.
    const QString hostile = QStringLiteral("x'); DELETE FROM K_ETHSIA; --");
    LessonEntry lesson;
    lesson.lesson = hostile;
    lesson.approval = hostile;
    lesson.comments = hostile;
    lesson.amounts = {Money(), Money(), Money(), Money(), Money()};
    const RowSaveOutcome l = LessonSave(branch(), QStringLiteral("NEW"), 0, teacher, 1, 1, lesson, {});
    EXPECT_EQ(lessonField(l.id, "MAUHMA"), Variant(hostile));
    AbsenceEntry absence;
    absence.teachCode = teacher;
    absence.name = hostile;
    absence.reason = hostile;
    absence.date = QDate(2026, 10, 5);
    absence.from = absence.to = QStringLiteral("10:00");
    const RowSaveOutcome a = AbsenceSave(branch(), QStringLiteral("NEW"), 0, absence, {});
    EXPECT_EQ(absenceField(a.id, "MAUHMA"), Variant(hostile));
    // The text has 29 characters, so left(50) returns all of it here.
    EXPECT_EQ(absenceField(a.id, "AITIA"), Variant(hostile.left(50)));
    // The lesson saved above must still be there, which shows that the DELETE inside the text was
    // never run, neither by the lesson save nor by the absence save.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM K_ETHSIA")).toInt(), 1);
    exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, SCHOOL_ID) VALUES (?, 1)"), {hostile});
    ASSERT_EQ(SchoolLessonChoices(branch(), 1).size(), 1);
    EXPECT_EQ(SchoolLessonChoices(branch(), 1).at(0).text, hostile);
}

// ---------------------------------------------------------------------------------------------
// The lesson dialog

TEST_F(TeachersWindowTest, ANewLessonFromTheWindowChecksFormatsAndSavesToTheCent)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // There is one teacher at this point, so the update needs no WHERE. The name supplies the "Γ."
    // expected in the dialog's title.
    exec(branch(), QStringLiteral("UPDATE K_MASTER SET PATRVNYMO = 'Γεώργιος'"));
    const qint32 violin = addLesson(teacher, QStringLiteral("Βιολί"));
    addSchoolLesson("Πιάνο", 1);
    addSchoolLesson("Βιολί", 1);
    // This lesson belongs to school 2 and must not be offered, since the window works with school
    // 1.
    addSchoolLesson("Κιθάρα", 2);
    frmK_Main *f = open();
    ASSERT_EQ(f->TeacherCode(), teacher);
    frmK_NewLesson d(f);
    d.PrpAction = QStringLiteral("NEW");
    d.show();
    // Qt gives the keyboard focus to a widget only in the active window. Without this call the
    // focus changes that switch the amount patterns below would not happen.
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Μουσική Γ. Ελένη / Εγγραφή νέου μαθήματος"));
    EXPECT_EQ(d.DBCb_LESSON->count(), 3);  // the empty entry and the two lessons of the school
    EXPECT_TRUE(d.DBCb_LESSON->isEnabled());

    // No lesson: "Μάθημα" red, nothing written, every amount box that is no number or is empty "0".
    typeInto(d.Text1[1], QStringLiteral("abc"));
    typeInto(d.Text1[3], QStringLiteral("0,5"));
    d.Save->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Label1[0]->text(), QStringLiteral("Μάθημα"));
    EXPECT_EQ(d.Label1[0]->palette().color(QPalette::WindowText), kRed);
    EXPECT_NE(d.Label1[1]->palette().color(QPalette::WindowText), kRed);
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(d.Text1[i]->text(), QStringLiteral("0")) << i;
    // The text is still "0,5" and not ",50" because click() does not move the focus: this box was
    // typed into last and has not lost the focus yet.
    EXPECT_EQ(d.Text1[3]->text(), QStringLiteral("0,5"));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM K_ETHSIA")).toInt(), 1);

    // The two patterns of an amount box.
    typeInto(d.Text1[0], QStringLiteral("1234,5"));
    d.Text1[1]->setFocus();
    QApplication::processEvents();
    // Without the focus a box shows the thousands mark and aligns right. With it the mark goes,
    // the text aligns left and the background turns yellow, so that the number is easy to edit.
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(d.Text1[0]->alignment() & Qt::AlignRight);
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral(",00"));  // the "0" of the check, focused
    EXPECT_TRUE(d.Text1[1]->alignment() & Qt::AlignLeft);
    EXPECT_EQ(d.Text1[1]->palette().color(QPalette::Base), QColor(255, 255, 0));
    d.Text1[0]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral(",00"));
    // Enter moves on like Tab.
    QTest::keyClick(d.Text1[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d.Text1[1]->hasFocus());
    typeInto(d.Text1[2], QStringLiteral("12.5"));  // "." read as the decimal mark, not as thousands

    choose(d.DBCb_LESSON, QStringLiteral("Πιάνο"));
    // The rank is stored as a number, not as its text: this entry must arrive in TITLOS as 3.
    choose(d.DBCb_Rank, QStringLiteral("Επιμελητής"));
    testsupport::saveTestPicture(&d, QStringLiteral("frmK_NewLesson"));
    d.Save->click();
    EXPECT_FALSE(d.isVisible());
    // The dialog does not hand back the new id, so the test takes the highest one, which is the
    // row just added.
    const qint32 id = qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_ET_ID) FROM K_ETHSIA")).toInt());
    EXPECT_EQ(id, violin + 1);
    EXPECT_EQ(lessonField(id, "MAUHMA"), Variant(QStringLiteral("Πιάνο")));
    EXPECT_EQ(lessonField(id, "TEACH_CODE").toInt(), teacher);
    EXPECT_EQ(lessonField(id, "BRANCH"), Variant(QStringLiteral("1")));
    EXPECT_EQ(lessonField(id, "SCHOOL").toInt(), 1);
    EXPECT_EQ(lessonField(id, "TITLOS").toInt(), 3);
    EXPECT_EQ(lessonField(id, "EPIBLEPVN").toInt(), 0);
    EXPECT_EQ(lessonField(id, "ANA_VRA").toMoney(), Money::fromCents(123450));
    EXPECT_EQ(lessonField(id, "ANA_MAUHTH").toMoney(), Money());
    EXPECT_EQ(lessonField(id, "ANA_MHNA").toMoney(), Money::fromCents(1250));
    // The "0,5" typed before the refused save is still there for the second one and arrives as 50
    // cents: a failed check must not lose good input.
    EXPECT_EQ(lessonField(id, "KRATHS_POS").toMoney(), Money::fromCents(50));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Lesson NEW")));
    // After the save the window has to show the new lesson as its current row instead of staying
    // on the violin lesson.
    const int r = f->Dt_K_ETHSIA->currentRow();
    EXPECT_EQ(f->Dt_K_ETHSIA->value(r, QStringLiteral("K_ET_ID")).toInt(), id);
    EXPECT_EQ(f->txtANA_VRA->text().isEmpty(), false);
}

TEST_F(TeachersWindowTest, TheEditButtonCorrectsTheLessonWithoutChangingItAndStoresTheClearedFields)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 supervisor = addTeacher(QStringLiteral("Άλφα"), QStringLiteral("Άννα"));
    const qint32 id = addLesson(teacher, QStringLiteral("Πιάνο"));
    // Each field gets a value first, so that the test can tell a field that was cleared from one
    // that was never filled. ANA_MAUHTH is left without a value on purpose.
    exec(branch(), QStringLiteral("UPDATE K_ETHSIA SET EPIBLEPVN = ?, YPPO_REGIST = '12/2020', COMMENTS = 'Πρωινά', "
                                  "ANA_VRA = 1234.5, TITLOS = 1 WHERE K_ET_ID = ?"),
         {qint64(supervisor), qint64(id)});
    addSchoolLesson("Βιολί", 1);
    frmK_Main *f = open();
    f->Dt_K_Master->setCurrentRow(1);  // the teachers are in surname order
    ASSERT_EQ(f->TeacherCode(), teacher);
    bool seen = false;
    // The step captures locals by reference. That works because the click below blocks until the
    // dialog closes, so they are still alive when the step runs.
    whenShown<frmK_NewLesson>([&](frmK_NewLesson *d) {
        seen = true;
        EXPECT_EQ(d->PrpRecID, id);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Μουσική . Ελένη / Διόρθωση στοιχείων μαθήματος"));
        EXPECT_FALSE(d->DBCb_LESSON->isEnabled());
        // "Πιάνο" is not among the school's lessons here, as just "Βιολί" was added. The dialog
        // still has to show the stored name in the locked list.
        EXPECT_EQ(d->DBCb_LESSON->currentText(), QStringLiteral("Πιάνο"));
        EXPECT_EQ(d->DBCb_Rank->currentText(), QStringLiteral("Καθηγητής"));
        EXPECT_EQ(d->DBCb_SuperVisor->currentText(), QStringLiteral("Άλφα Άννα"));
        EXPECT_EQ(d->txtArYpPo->toPlainText(), QStringLiteral("12/2020"));
        EXPECT_EQ(d->Text1[0]->text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(d->Text1[1]->text(), QString());  // a field without a value
        // Entry 0 of the supervisor list is the empty one. Choosing it must store 0 and not leave
        // the old supervisor in place.
        d->DBCb_SuperVisor->setCurrentIndex(0);
        d->txtArYpPo->clear();
        d->Text2[0]->clear();
        d->Save->click();
    });
    f->cmdLessons[1]->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(lessonField(id, "MAUHMA"), Variant(QStringLiteral("Πιάνο")));
    EXPECT_EQ(lessonField(id, "EPIBLEPVN").toInt(), 0);
    EXPECT_EQ(lessonField(id, "YPPO_REGIST"), Variant(QString()));
    EXPECT_EQ(lessonField(id, "COMMENTS"), Variant(QString()));
    EXPECT_EQ(lessonField(id, "TITLOS").toInt(), 1);
    EXPECT_EQ(lessonField(id, "ANA_VRA").toMoney(), Money::fromCents(123450));
    // The field had no value and its box was empty. Saving turns the empty box into "0", so the
    // column now holds a real zero.
    EXPECT_EQ(lessonField(id, "ANA_MAUHTH"), Variant(0.0));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Lesson EDIT")));
    EXPECT_EQ(f->txtSupervisor->text(), QString());
}

TEST_F(TeachersWindowTest, TwoLessonDialogsOnOneRowKeepTheFirstSaveAndARowGoneClosesTheDialog)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 id = addLesson(teacher, QStringLiteral("Πιάνο"));
    frmK_Main *f = open();
    // Both dialogs are shown before either one saves, so both hold the same reading of the row.
    // This is what makes the second save out of date.
    frmK_NewLesson first(f), second(f);
    for (frmK_NewLesson *d : {&first, &second}) {
        d->PrpAction = QStringLiteral("EDIT");
        d->PrpRecID = id;
        d->show();
    }
    first.Text1[0]->setText(QStringLiteral("10"));
    first.Save->click();
    EXPECT_FALSE(first.isVisible());
    {
        testsupport::ScriptedPrompts prompts;
        // The reply is queued before Save is clicked, because the refusal shows a message that
        // waits for an answer.
        prompts.answer(Answer::Ok);
        second.Text1[0]->setText(QStringLiteral("20"));
        second.Save->click();
        EXPECT_TRUE(second.isVisible());
        EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEntryChangedMeanwhile));
    }
    EXPECT_EQ(lessonField(id, "ANA_VRA").toMoney(), Money::fromUnits(10));
    // Esc cancels the refused dialog: nothing more is written.
    QTest::keyClick(second.Text1[0], Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.PrpAction, QStringLiteral("CANCEL"));
    EXPECT_EQ(lessonField(id, "ANA_VRA").toMoney(), Money::fromUnits(10));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        frmK_NewLesson gone(f);
        gone.PrpAction = QStringLiteral("EDIT");
        // No row has this id, so the dialog has to report that and close by itself as soon as it
        // is shown.
        gone.PrpRecID = id + 100;
        gone.show();
        QApplication::processEvents();
        EXPECT_FALSE(gone.isVisible());
        EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEntryGone));
    }
}

// ---------------------------------------------------------------------------------------------
// The absence and bonus dialog

TEST_F(TeachersWindowTest, ANewBonusTakesTheClocksTimesAndTheLessonChosenInTheDialog)
{
    // The clock must stay fixed while the dialog opens, since the dialog takes its date and both
    // times from it. 9:05:40 appears as "09:05", without the seconds.
    const platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 40)));
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 violin = addLesson(teacher, QStringLiteral("Βιολί"));
    const qint32 piano = addLesson(teacher, QStringLiteral("Πιάνο"));
    frmK_Main *f = open();
    // The window stands on the violin lesson while the dialog will choose the piano. The stored
    // K_ET_ID therefore proves that the dialog's choice counts and not the window's row.
    ASSERT_EQ(f->Dt_K_ETHSIA->value(f->Dt_K_ETHSIA->currentRow(), QStringLiteral("K_ET_ID")).toInt(), violin);
    bool seen = false;
    whenShown<frmK_AbsEdit>([&](frmK_AbsEdit *d) {
        seen = true;
        EXPECT_TRUE(bool(d->PrpBonus));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Προσθήκη Πρόσθετης αμοιβής"));
        EXPECT_EQ(d->Text1[0]->text(), QStringLiteral("09:05"));
        EXPECT_EQ(d->Text1[1]->text(), QStringLiteral("09:05"));
        EXPECT_EQ(d->DTPicker1->date(), QDate(2026, 12, 17));
        EXPECT_TRUE(d->Option1[0]->isChecked());
        // Unlike the lesson dialog's list, this one has no empty entry: it holds the two lessons
        // and starts with nothing chosen.
        EXPECT_EQ(d->DBCb1->count(), 2);
        EXPECT_EQ(d->DBCb1->currentText(), QString());
        choose(d->DBCb1, QStringLiteral("Πιάνο"));
        d->Text1[1]->setText(QStringLiteral("10:30"));
        d->Text1[2]->setText(QStringLiteral("12.5"));
        testsupport::typeText(d->Text1[3], QStringLiteral("Συναυλία"));
        testsupport::saveTestPicture(d, QStringLiteral("frmK_AbsEdit"));
        d->Save->click();
    });
    f->cmdBonus[0]->click();
    EXPECT_TRUE(seen);
    const qint32 id = qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_AB_ID) FROM K_ABSENCE")).toInt());
    EXPECT_EQ(absenceField(id, "BONUS").toBool(), true);
    EXPECT_EQ(absenceField(id, "TEACH_CODE").toInt(), teacher);
    EXPECT_EQ(absenceField(id, "K_ET_ID").toInt(), piano);
    EXPECT_EQ(absenceField(id, "ISGROUP").toBool(), false);
    EXPECT_EQ(absenceField(id, "LESSON_ID").toInt(), 0);
    EXPECT_EQ(absenceField(id, "MAUHMA"), Variant(QStringLiteral("Πιάνο")));
    EXPECT_EQ(absenceField(id, "POSON").toMoney(), Money::fromCents(1250));
    // From and To are reserved words in SQL, so these column names are passed with their quotes.
    EXPECT_EQ(absenceField(id, "\"From\""), Variant(QStringLiteral("09:05")));
    EXPECT_EQ(absenceField(id, "\"To\""), Variant(QStringLiteral("10:30")));
    EXPECT_EQ(absenceField(id, "Date").toDate(), QDate(2026, 12, 17));
    EXPECT_EQ(absenceField(id, "AITIA"), Variant(QStringLiteral("Συναυλία")));
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Absence NEW")));
    EXPECT_EQ(lastAction("ActionQuery").toString(), QStringLiteral("SELECT * FROM K_ABSENCE WHERE K_AB_ID=") + QString::number(id));
    // Bonuses and absences share the table K_ABSENCE and are told apart by BONUS, so the new row
    // must appear in one list and leave the other empty.
    ASSERT_EQ(f->dt_K_Bonus->rowCount(), 1);
    EXPECT_EQ(f->dt_K_Bonus->value(f->dt_K_Bonus->currentRow(), QStringLiteral("K_AB_ID")).toInt(), id);
    EXPECT_EQ(f->dt_K_Absence->rowCount(), 0);
    EXPECT_TRUE(f->cmdBonus[1]->isEnabled());
}

TEST_F(TeachersWindowTest, AbsenceChecksShowTheirMessagesAndAGroupEntryStoresTheGroup)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    addLesson(teacher, QStringLiteral("Πιάνο"));
    const qint32 choir = addGroup(teacher, "Χορωδία");
    frmK_Main *f = open();
    frmK_AbsEdit d(f);
    // PrpBonus is given as text but read as a yes or no, so the word "False" has to count as no.
    d.PrpBonus = QStringLiteral("False");
    d.PrpAction = QStringLiteral("NEW");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Προσθήκη Μειώσεως"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
        d.Text1[2]->setText(QStringLiteral("12a"));
        // Text typed into the list that matches none of its entries counts as no choice and leads
        // to message 39.
        d.DBCb1->setEditText(QStringLiteral("Κάτι άλλο"));
        d.Text1[0]->setText(QStringLiteral("24:00"));
        d.Save->click();
        ASSERT_EQ(prompts.count(), 3);
        EXPECT_EQ(prompts.messages().at(0).request.text, GetMessage(32));
        EXPECT_EQ(prompts.messages().at(1).request.text, GetMessage(39));
        EXPECT_EQ(prompts.messages().at(2).request.text, GetMessage(15));
        EXPECT_EQ(d.Text1[2]->text(), QString());
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM K_ABSENCE")).toInt(), 0);
    // Switching to groups refills the list with the teacher's groups. In a new entry it also drops
    // the text typed before, so a group has to be chosen afresh.
    d.Option1[1]->click();
    EXPECT_EQ(d.DBCb1->currentText(), QString());
    ASSERT_EQ(d.DBCb1->count(), 1);
    choose(d.DBCb1, QStringLiteral("Χορωδία"));
    d.Text1[0]->setText(QStringLiteral("7:5"));
    d.Save->click();  // the emptied amount is now 0
    EXPECT_FALSE(d.isVisible());
    const qint32 id = qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_AB_ID) FROM K_ABSENCE")).toInt());
    EXPECT_EQ(absenceField(id, "LESSON_ID").toInt(), choir);
    EXPECT_EQ(absenceField(id, "ISGROUP").toBool(), true);
    EXPECT_EQ(absenceField(id, "MAUHMA"), Variant(QStringLiteral("Χορωδία")));
    // A group entry made from scratch has no lesson, so K_ET_ID is 0 even though the window has a
    // current lesson. The group's id goes to LESSON_ID.
    EXPECT_EQ(absenceField(id, "K_ET_ID").toInt(), 0);
    EXPECT_EQ(absenceField(id, "BONUS").toBool(), false);
    EXPECT_EQ(absenceField(id, "POSON").toMoney(), Money());
    EXPECT_EQ(absenceField(id, "\"From\""), Variant(QStringLiteral("07:05")));
    EXPECT_EQ(f->dt_K_Absence->value(f->dt_K_Absence->currentRow(), QStringLiteral("K_AB_ID")).toInt(), id);

    // Reopened, the group entry offers the groups and shows its group.
    frmK_AbsEdit again(f);
    again.PrpBonus = QStringLiteral("False");
    again.PrpAction = QStringLiteral("EDIT");
    again.PrpRecID = id;
    again.show();
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Διόρθωση Μειώσεως"));
    EXPECT_TRUE(again.Option1[1]->isChecked());
    EXPECT_EQ(again.DBCb1->currentText(), QStringLiteral("Χορωδία"));
    EXPECT_EQ(again.Text1[0]->text(), QStringLiteral("07:05"));
    EXPECT_EQ(again.Text1[2]->text(), QStringLiteral(",00"));
}

TEST_F(TeachersWindowTest, ALessonEntrySwitchedToAGroupNeedsAGroupAndTwoDialogsKeepTheFirstSave)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    const qint32 piano = addLesson(teacher, QStringLiteral("Πιάνο"));
    const qint32 choir = addGroup(teacher, "Χορωδία");
    const qint32 id = addAbsence(teacher, false, QStringLiteral("Πιάνο"));
    // The absence is tied to its lesson by id as well as by name, so that the test can follow what
    // happens to the id when the entry becomes a group's.
    exec(branch(), QStringLiteral("UPDATE K_ABSENCE SET K_ET_ID = ?"), {qint64(piano)});
    frmK_Main *f = open();
    ASSERT_TRUE(f->cmdAbs[1]->isEnabled());
    bool seen = false;
    whenShown<frmK_AbsEdit>([&](frmK_AbsEdit *d) {
        seen = true;
        EXPECT_EQ(d->PrpRecID, id);
        EXPECT_TRUE(d->Option1[0]->isChecked());
        EXPECT_EQ(d->DBCb1->currentText(), QStringLiteral("Πιάνο"));
        EXPECT_EQ(d->Text1[2]->text(), QStringLiteral("12,50"));
        d->Option1[1]->click();
        EXPECT_EQ(d->DBCb1->currentText(), QStringLiteral("Πιάνο"));  // the stored name, which is no group
        {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(Answer::Ok);
            // The lesson's name is still in the box but matches no group, so the choice fails. The
            // dialog has to stay open for the second attempt, which expects no message.
            d->Save->click();
            EXPECT_EQ(prompts.lastText(), GetMessage(39));
            EXPECT_TRUE(d->isVisible());
        }
        choose(d->DBCb1, QStringLiteral("Χορωδία"));
        d->Save->click();
    });
    f->cmdAbs[1]->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(absenceField(id, "LESSON_ID").toInt(), choir);
    EXPECT_EQ(absenceField(id, "ISGROUP").toBool(), true);
    EXPECT_EQ(absenceField(id, "K_ET_ID").toInt(), piano);  // kept from when the row was added
    EXPECT_EQ(lastAction("ActionTitle"), Variant(QStringLiteral("Teachers Absence EDIT")));

    frmK_AbsEdit first(f), second(f);
    // Both dialogs read the row after the change to a group, so the first save matches it and the
    // second, still holding the old amount, must be refused.
    for (frmK_AbsEdit *d : {&first, &second}) {
        d->PrpBonus = QStringLiteral("False");
        d->PrpAction = QStringLiteral("EDIT");
        d->PrpRecID = id;
        d->show();
    }
    first.Text1[2]->setText(QStringLiteral("30"));
    first.Save->click();
    EXPECT_FALSE(first.isVisible());
    testsupport::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    second.Text1[2]->setText(QStringLiteral("40"));
    second.Save->click();
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEntryChangedMeanwhile));
    // The refused 40 must leave no trace: the 30 of the first save stays in the row.
    EXPECT_EQ(absenceField(id, "POSON").toMoney(), Money::fromUnits(30));
}
