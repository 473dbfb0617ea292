// The lessons window: its checks, the in-use test, the save, the find and the print-out directly,
// and the window offscreen on a data folder made as the data-folder command makes it.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/codepage.h"
#include "settings/frmT_Lessons.h"
#include "settings/lessons.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;
using platform::ui::Icon;

namespace {

// Works on a new data folder with a signed-in user, branch 1 and school 1. Its helpers write rows
// straight into the database, past the checks of the lessons code, so a test can set up states
// that the window would refuse.
class LessonsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        State().CurrentBranchID = 1;
        State().CurrentSchoolID = 1;
        const QString code =
            scalar(State().CommonDBPath, QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_ID = 2")).toString();
        ASSERT_TRUE(VartoUserInfoGet(code));
        State().CurrentUserCode = code;
    }

    static QString branch() { return State().BranchDBPath; }
    // The full title is made from the name, so the two differ and a mix-up of the columns shows.
    // The class set is 1 by default, but no such set is made here; a test that looks at sets has
    // to add it with levelSet.
    static void lesson(int id, const QString &name, int school = 1, const QString &kind = QStringLiteral("Ε"),
                       const Variant &classSet = Variant(qint64(1)))
    {
        exec(branch(),
             QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, FULLTITLE, SCHOOL_ID, XARAKTHRAS, ANAGNVRISM, "
                            "CLASS_SET) VALUES (?, ?, ?, ?, ?, '+', ?)"),
             {Variant(id), Variant(name), Variant(name + QStringLiteral(" (πλήρες)")), Variant(school), Variant(kind),
              classSet});
    }
    static void levelSet(int id, const QString &description)
    {
        exec(branch(), QStringLiteral("INSERT INTO LEVEL_SETS (LEVEL_SET_ID, Description) VALUES (?, ?)"),
             {Variant(id), Variant(description)});
    }
    static void level(const QString &code, const QString &name, int set)
    {
        exec(branch(), QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, CLASS_SET) VALUES (?, ?, ?)"),
             {Variant(code), Variant(name), Variant(set)});
    }
    // A column name cannot be a bound parameter, so it is put into the statement text, and the
    // helper is meant for fixed names only. The value comes back as a Variant, so a test can tell
    // null from an empty text or 0.
    static Variant field(int id, const char *name)
    {
        return scalar(branch(), QStringLiteral("SELECT %1 FROM LESSONS WHERE LESSON_ID = %2").arg(QLatin1String(name)).arg(id));
    }
    // Counts the rows of all schools, deleted ones excepted only if they are really gone from the
    // table.
    static int lessons() { return scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM LESSONS")).toInt(); }
    // Ordered by ID, so the titles come in the order in which they were logged and a test can
    // compare the whole sequence.
    static QStringList actionTitles()
    {
        QStringList titles;
        platform::db::Database db = platform::db::Database::openOwn(State().UserActionsDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"),
                                   platform::db::RecordsetType::ForwardOnly);
        for (; !rs.eof(); rs.moveNext())
            titles << rs.field(0).value().toString();
        return titles;
    }
};

TEST_F(LessonsTest, AnEntryIsCheckedInOrderAndItsNameOnlyAgainstOtherLessonsOfTheSchool)
{
    lesson(1, QStringLiteral("Πιάνο"));
    lesson(2, QStringLiteral("Βιολί"));
    lesson(3, QStringLiteral("Κιθάρα"), 2);
    // `shown` is the name of the lesson in view when the entry began. For a new entry it may
    // belong to any lesson, while for an edit it is the stored name of lesson `id`.
    struct Case {
        const char *name, *fullTitle, *classSet, *kind;
        bool isNew;
        qint32 id;
        const char *shown;
        LessonEntryFault fault;
    };
    // A class set is asked for with kind "Ε" but not with "Υ". Names are compared without letter
    // case and accents: "ΠΙΑΝΟ" as a new lesson meets "Πιάνο" and is taken, while "πιανο" as an
    // edit of lesson 1 meets only itself and passes. "βιολι" as an edit of lesson 1 meets lesson
    // 2. The apostrophe in the last row must not break the query.
    const Case cases[] = {
        {"", "Π", "1", "Ε", true, 0, "", LessonEntryFault::NameMissing},
        {"   ", "Π", "1", "Ε", true, 0, "", LessonEntryFault::NameMissing},
        {"Όμποε", " ", "1", "Ε", true, 0, "", LessonEntryFault::FullTitleMissing},
        {"Όμποε", "Όμποε", "", "Ε", true, 0, "", LessonEntryFault::ClassSetMissing},
        {"Θεωρία", "Θεωρία", "", "Υ", true, 0, "", LessonEntryFault::None},
        {"ΠΙΑΝΟ", "Πιάνο", "1", "Ε", true, 0, "Βιολί", LessonEntryFault::NameTaken},
        {"Κιθάρα", "Κιθάρα", "1", "Ε", true, 0, "Βιολί", LessonEntryFault::None},  // another school's name
        {"ΠΙΆΝΟ", "Πιάνο", "1", "Ε", false, 1, "Πιάνο", LessonEntryFault::None},  // letter case only
        {"πιανο", "Πιάνο", "1", "Ε", false, 1, "Πιάνο", LessonEntryFault::None},  // accents too: still itself
        {"βιολι", "Πιάνο", "1", "Ε", false, 1, "Πιάνο", LessonEntryFault::NameTaken},
        {"Ο'Νιλ", "Ο'Νιλ", "1", "Ε", true, 0, "", LessonEntryFault::None},
    };
    for (const Case &c : cases) {
        LessonTableEntry e{QString::fromUtf8(c.name), QString::fromUtf8(c.fullTitle), QString::fromUtf8(c.classSet),
                      QString::fromUtf8(c.kind),  c.isNew, c.id, QString::fromUtf8(c.shown)};
        EXPECT_EQ(LessonEntryCheck(branch(), 1, e), c.fault) << c.name;
    }
    // The window tests expect the same two message numbers when they press Save.
    EXPECT_EQ(LessonEntryFaultMessage(LessonEntryFault::NameTaken), 37);
    EXPECT_EQ(LessonEntryFaultMessage(LessonEntryFault::ClassSetMissing), 121);
}

TEST_F(LessonsTest, ANameIsInUseOnlyWhileALiveRowOfAnySchoolCarriesIt)
{
    // No row carries the name yet, so it is free; each step below adds or changes one row and asks
    // again. The question is put by name, since these tables hold the lesson's name and not its
    // number.
    EXPECT_FALSE(LessonIsInUse(branch(), QStringLiteral("Πιάνο")));
    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, DELETED) VALUES (1, 1, 'Πιάνο', 1)"));
    EXPECT_FALSE(LessonIsInUse(branch(), QStringLiteral("Πιάνο"))) << "a deleted enrolment does not hold it";
    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, DELETED) VALUES (2, 2, 'ΠΙΑΝΟ', 0)"));
    EXPECT_TRUE(LessonIsInUse(branch(), QStringLiteral("Πιάνο"))) << "another school's live enrolment does";
    // This row and the group below leave DELETED unset, and such a row counts as live. The stored
    // text differs from the asked one in letter case, for the group also in its accent.
    exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (TEACH_CODE, MAUHMA) VALUES (1, 'βιολί')"));
    EXPECT_TRUE(LessonIsInUse(branch(), QStringLiteral("Βιολί")));
    exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME, MAUHMA) VALUES ('Α', 'Χορωδία')"));
    EXPECT_TRUE(LessonIsInUse(branch(), QStringLiteral("χορωδια")));
    exec(branch(), QStringLiteral("UPDATE GROUPS SET DELETED = 1"));
    EXPECT_FALSE(LessonIsInUse(branch(), QStringLiteral("Χορωδία")));
}

TEST_F(LessonsTest, ASaveWritesTheSchoolAndNullRelativesAndNeverOverwritesAnotherOperatorsSave)
{
    // The apostrophe checks that values are bound and not pasted into the statement. The empty
    // RELATIVES must arrive as null, and the columns not named here are left to the save.
    const LessonValues values{{QStringLiteral("MAUHMA"), Variant(QStringLiteral("Ο'Νιλ"))},
                              {QStringLiteral("FULLTITLE"), Variant(QStringLiteral("Ο'Νιλ"))},
                              {QStringLiteral("RELATIVES"), Variant(QString())},
                              {QStringLiteral("XARAKTHRAS"), Variant(QStringLiteral("Υ"))}};
    State().CurrentSchoolID = 3;
    // An added lesson has no number and no earlier values, hence 0 and the empty map; its number
    // comes back in the outcome and is used from here on.
    const LessonSaveOutcome added = LessonTableSave(branch(), 3, true, 0, values, {});
    ASSERT_EQ(added.result, LessonSaveResult::Saved);
    EXPECT_EQ(field(added.lessonId, "MAUHMA").toString(), QStringLiteral("Ο'Νιλ"));
    EXPECT_EQ(field(added.lessonId, "SCHOOL_ID").toInt(), 3);
    EXPECT_TRUE(field(added.lessonId, "RELATIVES").isNull());
    EXPECT_EQ(LessonFind(branch(), 3, QStringLiteral("ο'ν"), {added.lessonId}), added.lessonId);

    // This is the row as an operator would have read it before editing. The save compares it with
    // the stored row, so it has to be taken before the other program writes.
    LessonValues asRead;
    for (const QString &f : LessonFields())
        asRead.insert(f, field(added.lessonId, f.toLatin1().constData()));
    // Another program saves the lesson meanwhile.
    {
        platform::db::Database other = platform::db::Database::openOwn(branch());
        other.execute(QStringLiteral("UPDATE LESSONS SET SXOLH = 'Άλλη' WHERE LESSON_ID = ?"), {Variant(added.lessonId)});
    }
    LessonValues changed = values;
    changed.insert(QStringLiteral("MAUHMA"), Variant(QStringLiteral("Νέο")));
    // Refused although the new values do not touch SXOLH at all: a difference in any column read
    // before, here null against "Άλλη", is enough, and then nothing is written. The next two
    // checks show both sides intact.
    EXPECT_EQ(LessonTableSave(branch(), 3, false, added.lessonId, changed, asRead).result, LessonSaveResult::ChangedMeanwhile);
    EXPECT_EQ(field(added.lessonId, "MAUHMA").toString(), QStringLiteral("Ο'Νιλ"));
    EXPECT_EQ(field(added.lessonId, "SXOLH").toString(), QStringLiteral("Άλλη"));

    // With the stored value taken into the read values the same save goes through, so it was only
    // this difference that held it back.
    asRead.insert(QStringLiteral("SXOLH"), Variant(QStringLiteral("Άλλη")));
    EXPECT_EQ(LessonTableSave(branch(), 3, false, added.lessonId, changed, asRead).result, LessonSaveResult::Saved);
    EXPECT_EQ(field(added.lessonId, "MAUHMA").toString(), QStringLiteral("Νέο"));

    ASSERT_TRUE(LessonDelete(branch(), added.lessonId));
    // A lesson deleted meanwhile has its own result, apart from a changed one, and the save does
    // not bring it back as a new row.
    EXPECT_EQ(LessonTableSave(branch(), 3, false, added.lessonId, changed, asRead).result, LessonSaveResult::Gone);
    EXPECT_EQ(lessons(), 0);
    // Two saves and one deletion are logged. The refused save and the one on the deleted lesson
    // leave no entry.
    EXPECT_EQ(actionTitles(), (QStringList{QStringLiteral("Lessons Lesson New/Edit"), QStringLiteral("Lessons Lesson New/Edit"),
                                           QStringLiteral("Lessons Lesson to Delete")}));
}

TEST_F(LessonsTest, TheFindTakesACodeOrTheStartOfANameLiterally)
{
    lesson(12, QStringLiteral("Ανάγνωση"));
    lesson(20, QStringLiteral("12ab"));
    lesson(21, QStringLiteral("12AC"));
    lesson(22, QStringLiteral("%Ποσοστό"));
    lesson(23, QStringLiteral("Άλφα_Β"));
    lesson(30, QStringLiteral("Πιάνο"), 2);
    // The order matters, because the first lesson of the list that fits is taken: "12a" fits both
    // 21 ("12AC") and 20 ("12ab") and gives 21, while "12AB" fits only 20.
    const QList<qint32> list{21, 20, 12, 22, 23};  // the window's order
    struct Case {
        const char *text;
        std::optional<qint32> found;
    };
    // A number that is a lesson's code wins over names that start with it, so "12" gives lesson 12
    // and not "12AC". "%" and "_" stand for themselves: "_" finds nothing, as no name starts with
    // it. An empty or blank text gives the first of the list, and 30 finds nothing because that
    // lesson belongs to school 2 and is not in the list.
    const Case cases[] = {{"12", 12},       {" 12 ", 12},      {"12a", 21},    {"12AB", 20},
                          {"%", 22},        {"%π", 22},        {"_", std::nullopt}, {"αλφα_", 23},
                          {"", 21},         {"   ", 21},       {"99", std::nullopt}, {"πια", std::nullopt},
                          {"30", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(LessonFind(branch(), 1, QString::fromUtf8(c.text), list), c.found) << c.text;
    // With an empty list there is no first lesson to fall back on, so even the empty text gives no
    // result.
    EXPECT_EQ(LessonFind(branch(), 1, QString(), {}), std::nullopt);
}

TEST_F(LessonsTest, ThePresencesBoxKeepsOnlyDigits)
{
    // The text is taken whole or replaced by "0", not stripped of its other characters: "5a"
    // becomes "0" and not "5", and so does " 5" with its blank. Digits stay as typed, so "012"
    // keeps its leading zero.
    for (const auto &[typed, kept] : std::vector<std::pair<const char *, const char *>>{
             {"abc", "0"}, {"", "0"}, {"  ", "0"}, {" 5", "0"}, {"5a", "0"}, {"-3", "0"}, {"7", "7"}, {"012", "012"}})
        EXPECT_EQ(LessonChargeEveryText(QString::fromLatin1(typed)), QString::fromLatin1(kept)) << typed;
}

TEST_F(LessonsTest, ThePrintOutLinesAndItsFile)
{
    const QString longName = QStringLiteral("Αρμονία και αντίστιξη ΙΙ (α)");  // 28 characters
    // The columns have fixed widths. The code is cut to four characters, 12345 to "1234", and the
    // name to 25 of its 28.
    EXPECT_EQ(LessonsPrintLine(Variant(12345), Variant(longName), Variant(QStringLiteral("+")),
                               Variant(QStringLiteral("Ε")), Variant(QStringLiteral("3,4"))),
              QStringLiteral("1234) ") + longName.left(25) + QStringLiteral(" + Ε 3,4"));
    // Short values are filled up: 7 gets three blanks in front, and the five letters of the name
    // get 20 dots to reach 25. A null leaves its column empty but keeps the blanks around it,
    // hence the two before "Υ" and the one after it.
    EXPECT_EQ(LessonsPrintLine(Variant(7), Variant(QStringLiteral("Πιάνο")), Variant::null(), Variant(QStringLiteral("Υ")),
                               Variant::null()),
              QStringLiteral("   7) Πιάνο") + QString(20, QLatin1Char('.')) + QStringLiteral("  Υ "));

    const QString scrap = State().ScrapFolderPath;
    EXPECT_EQ(LessonsPrintOut(branch(), 1, false, scrap), QString()) << "no lesson, no file";
    EXPECT_TRUE(QDir(scrap).entryList({QStringLiteral("Lessons*")}, QDir::Files).isEmpty());

    lesson(9, QStringLiteral("Πιάνο"));
    lesson(3, QStringLiteral("Βιολί"), 1, QStringLiteral("Υ"));
    lesson(5, QStringLiteral("Άλλης σχολής"), 2);
    // The flag asks for the order by code: lesson 3 comes before 9 although it was added later.
    // Lesson 5 is absent because it belongs to school 2.
    const QString byCode = LessonsPrintOut(branch(), 1, true, scrap);
    EXPECT_TRUE(QFileInfo(byCode).fileName().contains(QRegularExpression(QStringLiteral("^Lessons\\d{6}\\.TMP$"))))
        << byCode.toStdString();
    QFile f(byCode);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString dots(20, QLatin1Char('.'));
    // Each line ends in CR LF, the last one too, and the file is encoded in Windows-1253. The
    // blank before each line end is the separator in front of the empty last column.
    EXPECT_EQ(bytes, platform::os::toCodePage(QStringLiteral("   3) Βιολί") + dots + QStringLiteral(" + Υ \r\n   9) Πιάνο") +
                                                  dots + QStringLiteral(" + Ε \r\n"),
                                              platform::os::CodePage::Windows1253));
    const QString byName = LessonsPrintOut(branch(), 1, false, scrap);
    EXPECT_NE(byName, byCode) << "each print-out takes a new file";
}

TEST_F(LessonsTest, AClassSetsLevelsText)
{
    levelSet(1, QStringLiteral("Ειδικά"));
    levelSet(2, QStringLiteral("Χωρίς τάξεις"));
    level(QStringLiteral("1"), QStringLiteral("First"), 1);
    level(QStringLiteral("2"), QStringLiteral("Second"), 1);
    // The no-break space ties a level's code to its name, so a line can break only at the ordinary
    // blank between two levels. That blank also follows the last one.
    EXPECT_EQ(ClassSetLevelsText(branch(), 1), QStringLiteral("1)\u00A0First 2)\u00A0Second "));
    EXPECT_EQ(ClassSetLevelsText(branch(), 2), QString());
    EXPECT_EQ(ClassSetCount(branch()), 2);
    // Count and highest number agree here only because the sets are numbered 1 and 2 without a
    // gap.
    EXPECT_EQ(ClassSetHighest(branch()), 2);
}

// ---- the window ----

class LessonsWindowTest : public LessonsTest {
protected:
    std::unique_ptr<frmT_Lessons> open()
    {
        auto f = std::make_unique<frmT_Lessons>();
        f->show();
        QApplication::setActiveWindow(f.get());
        // The window does part of its work when it becomes active, so the helper waits for that
        // and then lets the queued events run before a test looks at it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QApplication::processEvents();
        return f;
    }
    // The cast gives null for a box that is not a line edit, and callers use the result at once,
    // so pass only numbers of line edits.
    static QLineEdit *box(frmT_Lessons &f, int i) { return qobject_cast<QLineEdit *>(f.Text1[i]); }
    // The names come in the order of this list and not of the screen, so an expected list has to
    // be written as New, Edit, Save, Cancel, Delete, End.
    static QStringList enabledButtons(frmT_Lessons &f)
    {
        QStringList names;
        for (QPushButton *p : {f.cmdNew, f.cmdEdit, f.cmdSave, f.cmdCancel, f.cmdDelete, f.cmdEnd})
            if (p->isEnabled())
                names << p->objectName();
        return names;
    }
    // A new lesson with its name and full name typed, of the kind.
    static void startLesson(frmT_Lessons &f, const QString &name, const QString &kind)
    {
        // New comes first, because the boxes are read-only while browsing. The full title is set
        // to the name as well, since an entry without one would be refused before the check a test
        // is after.
        f.cmdNew->click();
        box(f, frmT_Lessons::bName)->setFocus();
        testsupport::typeText(box(f, frmT_Lessons::bName), name);
        f.Combo1[1]->setCurrentIndex(f.Combo1[1]->findText(kind));
        f.cmbFullTitle->setEditText(name);
    }

    testsupport::ScriptedPrompts prompts_;
};

TEST_F(LessonsWindowTest, FromAnEmptyListTheFirstLessonIsAddedAndEnablesEditAndDelete)
{
    auto f = open();
    EXPECT_EQ(enabledButtons(*f), (QStringList{QStringLiteral("cmdNew"), QStringLiteral("cmdEnd")}));
    EXPECT_EQ(f->dt_Lessons.caption->text(), QString());
    // The maximum is the highest set number, so with no set the up-down has nowhere to go.
    EXPECT_EQ(f->UpDnClassSet->maximum(), 0) << "no class set";
    EXPECT_EQ(f->dt_Levels.caption->text(), QString());

    // A special lesson cannot be saved without a set, and none exists.
    startLesson(*f, QStringLiteral("Πιάνο"), QStringLiteral("Ε"));
    EXPECT_EQ(enabledButtons(*f), (QStringList{QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}));
    EXPECT_FALSE(f->dt_Lessons.frame->isVisible());
    EXPECT_FALSE(f->txtFind->isEnabled());
    EXPECT_EQ(f->Combo1[0]->currentText(), QStringLiteral("+"));
    EXPECT_EQ(f->txtChargeEveryn->text(), QStringLiteral("0"));
    prompts_.answer(Answer::Ok);
    f->cmdSave->click();
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), GetMessage(121));
    EXPECT_EQ(prompts_.messages().back().request.icon, Icon::Critical);
    // A refused save leaves the window in Add with the entry in place, which lets the test correct
    // it below without starting again.
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Add);
    EXPECT_EQ(lessons(), 0);

    // A compulsory one is saved without; presences typed as letters store 0.
    f->Combo1[1]->setCurrentIndex(f->Combo1[1]->findText(QStringLiteral("Υ")));
    f->cmbFullTitle->setEditText(QStringLiteral("Πιάνο (πλήρες)"));
    f->txtChargeEveryn->setText(QStringLiteral("abc"));
    f->cmdSave->click();
    EXPECT_EQ(prompts_.count(), 1);
    ASSERT_EQ(lessons(), 1);
    const int id = scalar(branch(), QStringLiteral("SELECT LESSON_ID FROM LESSONS")).toInt();
    EXPECT_EQ(field(id, "XARAKTHRAS").toString(), QStringLiteral("Υ"));
    EXPECT_EQ(field(id, "FULLTITLE").toString(), QStringLiteral("Πιάνο (πλήρες)"));
    EXPECT_EQ(field(id, "PresencesChargeEvery").toInt(), 0);
    EXPECT_TRUE(field(id, "RELATIVES").isNull());
    // No set was chosen, and the empty box is stored as null, not as 0, which would name a set
    // that does not exist.
    EXPECT_TRUE(field(id, "CLASS_SET").isNull());
    EXPECT_EQ(field(id, "SCHOOL_ID").toInt(), 1);
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Browse);
    EXPECT_EQ(enabledButtons(*f), (QStringList{QStringLiteral("cmdNew"), QStringLiteral("cmdEdit"), QStringLiteral("cmdDelete"),
                                               QStringLiteral("cmdEnd")}));
    EXPECT_EQ(f->dt_Lessons.caption->text(), QStringLiteral("Πιάνο"));
    EXPECT_EQ(f->Label2->text(), QString::number(id));
    EXPECT_TRUE(box(*f, frmT_Lessons::bName)->isReadOnly());
    testsupport::saveTestPicture(f.get(), QStringLiteral("frmT_Lessons"));
}

TEST_F(LessonsWindowTest, ASameNameOfTheSchoolIsRefusedAndTheNamePutBack)
{
    lesson(1, QStringLiteral("Πιάνο"));
    lesson(2, QStringLiteral("Βιολί"));
    auto f = open();
    // The window lists by name, so "Βιολί" is shown first although it was added second. The checks
    // below rely on this lesson being the one in view.
    EXPECT_EQ(f->shownLessonName(), QStringLiteral("Βιολί"));
    startLesson(*f, QStringLiteral("ΠΙΑΝΟ"), QStringLiteral("Υ"));
    prompts_.answer(Answer::Ok);
    f->cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(37, {Variant(QStringLiteral("ΠΙΑΝΟ"))}));
    EXPECT_EQ(prompts_.messages().back().request.icon, Icon::None);
    // The name box goes back to the name of the lesson that was shown before New, while the mode
    // stays Add. Saving right away would therefore meet "Βιολί" as a taken name.
    EXPECT_EQ(box(*f, frmT_Lessons::bName)->text(), QStringLiteral("Βιολί"));
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Add);
    EXPECT_EQ(lessons(), 2);

    // Closing now asks; No keeps the entry.
    prompts_.answer(Answer::No);
    // reject() takes the way of Esc or of closing the dialog, where an unfinished entry is asked
    // about first.
    f->reject();
    EXPECT_EQ(prompts_.lastText(), GetMessage(1643));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Add);
    f->cmdCancel->click();
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Browse);
    EXPECT_EQ(box(*f, frmT_Lessons::bName)->text(), QStringLiteral("Βιολί"));

    // Only the letter case of a lesson's own name changes.
    f->cmdEdit->click();
    box(*f, frmT_Lessons::bName)->setText(QStringLiteral("ΒΙΟΛΊ"));
    f->cmdSave->click();
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Browse);
    EXPECT_EQ(field(2, "MAUHMA").toString(), QStringLiteral("ΒΙΟΛΊ"));
}

TEST_F(LessonsWindowTest, ALessonSavedElsewhereDuringTheEditIsNotOverwritten)
{
    lesson(4, QStringLiteral("Πιάνο"));
    auto f = open();
    f->cmdEdit->click();
    ASSERT_EQ(f->mode(), frmT_Lessons::Mode::Edit);
    EXPECT_FALSE(box(*f, frmT_Lessons::bName)->isReadOnly());
    box(*f, frmT_Lessons::bSXOLH)->setText(QStringLiteral("Εδώ"));
    {
        platform::db::Database other = platform::db::Database::openOwn(branch());
        // One column is also being edited in the window and the other is not, so the test sees
        // both kinds of loss: an overwritten change and a stale value written back.
        other.execute(QStringLiteral("UPDATE LESSONS SET SXOLH = 'Εκεί', FULLTITLE = 'Άλλο' WHERE LESSON_ID = 4"));
    }
    prompts_.answer(Answer::Ok);
    f->cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(105));
    EXPECT_EQ(prompts_.messages().back().request.icon, Icon::Information);
    // The window stays in Edit, so what the operator typed is still there to be read or copied
    // before Cancel.
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Edit);
    EXPECT_EQ(enabledButtons(*f), (QStringList{QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}));
    EXPECT_EQ(field(4, "SXOLH").toString(), QStringLiteral("Εκεί"));
    EXPECT_EQ(field(4, "FULLTITLE").toString(), QStringLiteral("Άλλο"));

    // Cancel and edit again: the edit starts from what is stored now.
    f->cmdCancel->click();
    // Edit reads the row again, which renews the values that the save compares with; this is why
    // the second save passes. The full title written elsewhere survives, as the boxes now hold it.
    f->cmdEdit->click();
    EXPECT_EQ(box(*f, frmT_Lessons::bSXOLH)->text(), QStringLiteral("Εκεί"));
    box(*f, frmT_Lessons::bSXOLH)->setText(QStringLiteral("Εδώ"));
    f->cmdSave->click();
    EXPECT_EQ(field(4, "SXOLH").toString(), QStringLiteral("Εδώ"));
    EXPECT_EQ(field(4, "FULLTITLE").toString(), QStringLiteral("Άλλο"));
}

TEST_F(LessonsWindowTest, ALessonInUseKeepsItsNameAndCannotBeDeletedAndAFreeOneIsDeleted)
{
    lesson(1, QStringLiteral("Βιολί"));
    lesson(2, QStringLiteral("Πιάνο"));
    // The row belongs to school 2 and spells the name in capitals without the accent, yet it keeps
    // lesson 1 in use. The next row is deleted, so lesson 2 stays free.
    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA) VALUES (1, 2, 'ΒΙΟΛΙ')"));
    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, DELETED) VALUES (1, 1, 'Πιάνο', 1)"));
    auto f = open();
    ASSERT_EQ(f->shownLessonName(), QStringLiteral("Βιολί"));
    prompts_.answer(Answer::Ok);
    f->cmdDelete->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(109));
    EXPECT_EQ(lessons(), 2);
    f->cmdEdit->click();
    // Other tables refer to the lesson by its name, so a new name would cut those rows off; the
    // rest of the entry can still be edited.
    EXPECT_TRUE(box(*f, frmT_Lessons::bName)->isReadOnly());
    f->cmdCancel->click();

    f->LessonMove(1);
    ASSERT_EQ(f->shownLessonName(), QStringLiteral("Πιάνο"));
    prompts_.clear();
    prompts_.answer(Answer::No);
    f->cmdDelete->click();
    EXPECT_EQ(prompts_.messages().back().request.title, QStringLiteral("Πιάνο"));
    // The second button is the default, so Enter pressed in haste does not take the first.
    EXPECT_EQ(prompts_.messages().back().request.defaultButton, 2);
    EXPECT_EQ(lessons(), 2);
    // Two answers are needed: the first confirms the deletion and the second closes the message
    // that reports it.
    prompts_.answer(Answer::Yes).answer(Answer::Ok);
    f->cmdDelete->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(110, {Variant(QStringLiteral("Πιάνο"))}));
    EXPECT_EQ(lessons(), 1);
    EXPECT_EQ(f->shownLessonName(), QStringLiteral("Βιολί"));
    EXPECT_EQ(actionTitles().last(), QStringLiteral("Lessons Lesson to Delete"));
}

TEST_F(LessonsWindowTest, TheFindMovesToTheLessonOrGreysTheBox)
{
    lesson(12, QStringLiteral("Ανάγνωση"));
    lesson(20, QStringLiteral("12ab"));
    lesson(22, QStringLiteral("%Ποσοστό"));
    auto f = open();
    const QString first = f->shownLessonName();
    // The list is in order of name and "%" sorts before digits and letters, so this lesson is the
    // first one, to which an emptied find box returns.
    ASSERT_EQ(first, QStringLiteral("%Ποσοστό"));
    // Setting the text sends the same change signal as typing, so each line runs a find. "12"
    // stops at the lesson with that code and not at "12ab".
    f->txtFind->setText(QStringLiteral("12"));
    EXPECT_EQ(f->Label2->text(), QStringLiteral("12"));
    f->txtFind->setText(QStringLiteral("%"));
    EXPECT_EQ(f->shownLessonName(), QStringLiteral("%Ποσοστό"));
    f->txtFind->setText(QStringLiteral("12a"));
    EXPECT_EQ(f->shownLessonName(), QStringLiteral("12ab"));
    // Taken while a lesson is found, so it is the normal colour that the grey one, and later the
    // restored one, are compared with.
    const QColor plain = f->txtFind->palette().color(QPalette::Base);
    f->txtFind->setText(QStringLiteral("ζζζ"));
    EXPECT_EQ(f->shownLessonName(), QStringLiteral("12ab")) << "nothing found keeps the lesson";
    EXPECT_NE(f->txtFind->palette().color(QPalette::Base), plain);
    f->txtFind->clear();
    EXPECT_EQ(f->shownLessonName(), first);
    EXPECT_EQ(f->txtFind->palette().color(QPalette::Base), plain);
}

TEST_F(LessonsWindowTest, TheClassSetPanelFollowsTheLessonAndOneSetIsTheDefault)
{
    levelSet(1, QStringLiteral("Ειδικά μαθήματα"));
    level(QStringLiteral("1"), QStringLiteral("First"), 1);
    level(QStringLiteral("2"), QStringLiteral("Second"), 1);
    auto f = open();
    EXPECT_EQ(f->UpDnClassSet->maximum(), 1);
    EXPECT_EQ(f->UpDnClassSet->minimum(), 1);
    EXPECT_EQ(f->dt_Levels.caption->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Label1[5]->text(), QStringLiteral("Ειδικά μαθήματα"));
    EXPECT_EQ(f->Label1[6]->text(), QStringLiteral("1)\u00A0First 2)\u00A0Second "));
    EXPECT_FALSE(f->UpDnClassSet->isVisible());

    startLesson(*f, QStringLiteral("Όμποε"), QStringLiteral("Ε"));
    // With a single set there is nothing to choose, so a new lesson gets it without a step of the
    // up-down. The box is read-only, which leaves the up-down as the only way to change it.
    EXPECT_EQ(box(*f, frmT_Lessons::bCLASS_SET)->text(), QStringLiteral("1"));
    EXPECT_TRUE(box(*f, frmT_Lessons::bCLASS_SET)->isReadOnly());
    EXPECT_TRUE(f->UpDnClassSet->isVisible());
    f->cmdSave->click();
    EXPECT_EQ(f->mode(), frmT_Lessons::Mode::Browse);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CLASS_SET FROM LESSONS")).toInt(), 1);

    // A second set: the up-down steps to it and the panel follows; a set without levels shows
    // its description and no levels.
    f.reset();
    // The window is closed before the set is added and opened again after it, so that the range of
    // the up-down is worked out with the new set.
    levelSet(2, QStringLiteral("Χωρίς τάξεις"));
    f = open();
    EXPECT_EQ(f->UpDnClassSet->maximum(), 2);
    f->cmdEdit->click();
    // One step goes from set 1 to set 2, and the number box, the description and the levels have
    // to change together.
    f->UpDnClassSet->stepBy(1);
    EXPECT_EQ(box(*f, frmT_Lessons::bCLASS_SET)->text(), QStringLiteral("2"));
    EXPECT_EQ(f->dt_Levels.caption->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Label1[5]->text(), QStringLiteral("Χωρίς τάξεις"));
    EXPECT_EQ(f->Label1[6]->text(), QString());
    f->cmdSave->click();
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CLASS_SET FROM LESSONS")).toInt(), 2);
}

TEST_F(LessonsWindowTest, ThePrintOutIsHandedToTheDesktop)
{
    // Stands in for the real launcher and only records what would be opened, so no program of the
    // desktop starts during the test.
    testsupport::RecordingLauncher launcher;
    auto f = open();
    f->mnuPrintLessons[0]->trigger();
    EXPECT_EQ(launcher.count(), 0) << "no lesson: nothing opened";
    lesson(1, QStringLiteral("Πιάνο"));
    // The lesson was added after the window opened, and the print-out still has it, because the
    // lines are read from the database at the time of printing and not from the window's list.
    f->mnuPrintLessons[1]->trigger();
    ASSERT_EQ(launcher.openedWithDesktop().size(), 1);
    const QString path = launcher.openedWithDesktop().first();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Lessons"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
}

}  // namespace
