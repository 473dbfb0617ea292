// Groups and categories: the dialog's checks and save, the delete, the timetable checks, the
// members with their concurrent adds and their spreadsheet, and the groups window and the group
// dialog driven offscreen.
#include "core/lookups.h"
#include "core/messages_counters.h"
#include "platform/db/data_source.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/base/error.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "teachers/frmGR_AddEdit.h"
#include "teachers/frmGR_Main.h"
#include "teachers/groups.h"
#include "teachers/teachers_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <thread>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::Transaction;
using platform::ui::Answer;
using teachertest::TeachersTest;

namespace {

// Checks the group functions twice over: first called directly, with the stored rows and the
// action log read back, then through the window and its dialog with scripted answers to the
// prompts. The helpers here write and read rows by plain SQL, so a test's starting data does not
// depend on the functions it checks. GroupsWindowTest adds the window's making and deletion on top
// of them. Prompt answers are queued before the click that asks, and rights, settings and rows are
// put in place before the window opens.
class GroupsTest : public TeachersTest {
protected:
    // Stores the folded name beside the typed one, because the duplicate check compares folded
    // names. The key comes back as the highest GROUP_ID, which is the new row as long as nothing
    // else inserts groups in between.
    static qint32 addGroupRow(const QString &name, const QString &kind = QStringLiteral("Ομάδα"), bool deleted = false,
                              qint32 teacher = 0)
    {
        exec(branch(),
             QStringLiteral("INSERT INTO GROUPS (NAME, INDEX_NAME, Category, SCHOOL_ID, DELETED, K_MA_TEACH_CODE, MAUHMA) "
                            "VALUES (?, ?, ?, 0, ?, ?, 'Κιθάρα')"),
             {name, TextGreekUpper(name), kind, deleted, qint64(teacher)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(GROUP_ID) FROM GROUPS")).toInt());
    }
    // The caller picks the AGM, so a test can use the same number for the membership without
    // reading it back.
    static void addStudent(qint32 agm, const QString &surname, const QString &name, bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX, DELETED) VALUES (?, ?, ?, ?, ?)"),
             {qint64(agm), surname, name, TextGreekUpper(surname), deleted});
    }
    // Leaves out links marked deleted. Tests that must show no row was written at all count the
    // table themselves.
    static int liveMembers(qint32 group)
    {
        return int(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE NOT DELETED AND GROUP_ID = ") +
                                        QString::number(group))
                       .toInt());
    }
    static Variant groupField(qint32 id, const char *name) { return rowField("GROUPS", "GROUP_ID", id, name); }
};

// Owns the end of the window's life: TearDown asks for the current instance rather than keeping a
// pointer, so it also works when a test deleted its window and opened another. The window goes
// before the base fixture is taken down.
class GroupsWindowTest : public GroupsTest {
protected:
    void TearDown() override
    {
        if (frmGR_Main *f = GroupsMainInstance())
            delete f;
        GroupsTest::TearDown();
    }

    // The window as the main window's groups command makes it.
    static frmGR_Main *open()
    {
        // The makers must be registered before one can be looked up by name.
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmGR_Main"));
        EXPECT_TRUE(bool(maker));
        auto *f = static_cast<frmGR_Main *>(maker(nullptr));
        // TearDown finds the window through this instance, so the two pointers must agree or the
        // wrong window, or none, would be deleted.
        EXPECT_EQ(f, GroupsMainInstance());
        f->resize(1100, 720);
        f->show();
        return f;
    }
    // Picks by the shown text, surname then first name. A failed ASSERT leaves only this helper,
    // so the calling test runs on with no student chosen.
    static void chooseStudent(frmGR_Main *f, const QString &shown)
    {
        const int at = f->DBCboStudents->findText(shown);
        ASSERT_GE(at, 0) << shown.toStdString();
        f->DBCboStudents->setCurrentIndex(at);
    }
};

// Turns the messages into text so that a whole result fits one table cell: no message gives an
// empty string once joined, and an unexpected second one would show as "37,38".
QStringList numbers(const QList<GroupCheck::Message> &messages)
{
    QStringList n;
    for (const auto &m : messages)
        n.append(QString::number(m.number));
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Without windows

TEST_F(GroupsTest, NameChecksRefuseQuotesEmptyAndFoldedDuplicatesButNotTheEditedRow)
{
    const qint32 guitar = addGroupRow(QStringLiteral("Η Κιθάρα Α"));
    addGroupRow(QStringLiteral("Παλιά Χορωδία"), QStringLiteral("Κατηγορία"), true);
    // The same five texts go through with the names: "abc" and the empty one must come back as
    // "0", the three readable numbers exactly as typed, whichever decimal sign they use.
    const QStringList amounts{QStringLiteral("abc"), QString(), QStringLiteral("12.5"), QStringLiteral("12,5"), QStringLiteral("1.234,5")};
    const struct {
        const char *name, *opened;
        bool isNew;
        const char *expected;
        bool reset;
    } cases[] = {
        {"Ο \"Μικρός\"", "", true, "257", false},  // alone: no other check runs
        {"Ο 'Μικρός' κύκλος", "", true, "", false},
        {"   ", "", true, "38", false},
        {"η κιθαρα α", "", true, "37", true},  // letter case and accents fold away
        {"Η ΚΙΘΆΡΑ Α", "Η Κιθάρα Α", false, "", false},  // the edited row itself
        {"Η Κιθάρα Α", "Η Κιθάρα Α", false, "", false},  // unchanged: no lookup
        {"παλια χορωδια", "", true, "", false},  // a deleted group's name may be used again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new group passes 0 as its own key, so no stored row is exempt from the duplicate
        // search. An edit passes the guitar group's key, which lets "Η ΚΙΘΆΡΑ Α" through although
        // it folds to a stored name.
        const GroupCheck check = GroupEntryCheck(branch(), QString::fromUtf8(c.name), QString::fromUtf8(c.opened), c.isNew,
                                                 c.isNew ? 0 : guitar, amounts);
        EXPECT_EQ(numbers(check.messages).join(QLatin1Char(',')), QString::fromLatin1(c.expected));
        EXPECT_EQ(check.nameReset, c.reset);
        // The message quotes the name as typed, not its folded form.
        if (QString::fromLatin1(c.expected) == QLatin1String("37")) {
            EXPECT_EQ(check.messages.first().params, QList<Variant>{Variant(QString::fromUtf8(c.name))});
        }
        // The double quote ends the check early, so the amounts are compared only for the other
        // cases, including those refused with 37 or 38.
        if (QString::fromLatin1(c.expected) != QLatin1String("257")) {
            EXPECT_EQ(check.amountTexts, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12.5"),
                                                      QStringLiteral("12,5"), QStringLiteral("1.234,5")}));
        }
    }
    // Another group's folded name is refused on an edit too.
    const qint32 choir = addGroupRow(QStringLiteral("Χορωδία"));
    // Here the edited row is the choir, so the exemption does not cover the guitar group whose
    // name is taken. An empty list of amounts is accepted.
    EXPECT_EQ(numbers(GroupEntryCheck(branch(), QStringLiteral("η κιθάρα α"), QStringLiteral("Χορωδία"), false, choir, {}).messages),
              QStringList{QStringLiteral("37")});
}

TEST_F(GroupsTest, SaveWritesTheKindTheSchoolTheKeyAndClearedFields)
{
    GroupEntry e;
    e.name = QStringLiteral("  Κιθάρα αρχαρίων ");
    e.isGroup = true;
    e.allSchools = false;
    e.cancellation = true;
    e.lesson = QStringLiteral("Κιθάρα");
    e.classCode = QStringLiteral("Α1");
    e.teacher = 4;
    e.start = QDate(2026, 9, 1);
    e.end = QDate(2027, 6, 30);
    // The positions matter: the first amount goes to GANA_MHNA and the third to GANA_VRA. 12,345
    // lies exactly between 12,34 and 12,35 and is there to show which way a tie is rounded.
    e.amounts = {*Money::fromText(QStringLiteral("100,5")), Money(), *Money::fromText(QStringLiteral("12,345")),
                 *Money::fromText(QStringLiteral("10")), *Money::fromText(QStringLiteral("3,3"))};
    e.comments = QStringLiteral("Σημείωση");
    State().CurrentSchoolID = 2;
    // A new row has no key and no earlier values, hence the 0 and the empty set; the key it was
    // given comes back in the outcome.
    const RowSaveOutcome saved = GroupSave(branch(), QStringLiteral("NEW"), 0, 2, e, {});
    ASSERT_EQ(saved.result, TeacherSaveResult::Saved);
    const qint32 id = saved.id;
    // The outer blanks are dropped before storing, and the folded name is built from the trimmed
    // text.
    EXPECT_EQ(groupField(id, "NAME").toString(), QStringLiteral("Κιθάρα αρχαρίων"));
    EXPECT_EQ(groupField(id, "INDEX_NAME").toString(), QStringLiteral("ΚΙΘΑΡΑ ΑΡΧΑΡΙΩΝ"));
    EXPECT_EQ(groupField(id, "Category").toString(), QStringLiteral("Ομάδα"));
    EXPECT_EQ(groupField(id, "SCHOOL_ID").toInt(), 2);
    EXPECT_TRUE(groupField(id, "CANCELLATION").toBool());
    EXPECT_EQ(groupField(id, "GANA_MHNA").toMoney(), *Money::fromText(QStringLiteral("100,50")));
    EXPECT_EQ(groupField(id, "GANA_VRA").toMoney(), *Money::fromText(QStringLiteral("12,34")));  // half to even
    EXPECT_EQ(groupField(id, "GSTART").toDate(), QDate(2026, 9, 1));
    EXPECT_EQ(actions(QStringLiteral("Groups Group NEW")), 1);
    // The logged query names the new key, so the action can only be logged once the row has one.
    EXPECT_EQ(lastAction("ActionQuery").toString(), QStringLiteral("SELECT * FROM GROUPS WHERE GROUP_ID=") + QString::number(id));

    // An edit that clears the lesson, the teacher and the notes stores them cleared.
    const TeacherValues read = GroupRead(branch(), id);
    // The same entry is reused with fields emptied. An edit that skipped empty fields would leave
    // the old lesson, teacher and notes in the row.
    e.lesson.clear();
    e.teacher = 0;
    e.comments.clear();
    e.isGroup = false;
    e.allSchools = true;
    ASSERT_EQ(GroupSave(branch(), QStringLiteral("EDIT"), id, 2, e, read).result, TeacherSaveResult::Saved);
    // QString() compares equal to any empty string, so this does not tell a null text from an
    // empty one.
    EXPECT_EQ(groupField(id, "MAUHMA").toString(), QString());
    EXPECT_EQ(groupField(id, "K_MA_TEACH_CODE").toInt(), 0);
    EXPECT_EQ(groupField(id, "GCOMMENTS").toString(), QString());
    EXPECT_EQ(groupField(id, "Category").toString(), QStringLiteral("Κατηγορία"));
    // 0 stands for all schools; the first save, with allSchools off, stored 2.
    EXPECT_EQ(groupField(id, "SCHOOL_ID").toInt(), 0);
    EXPECT_EQ(actions(QStringLiteral("Groups Group EDIT")), 1);

    // A second dialog that read the row before: refused, nothing written.
    e.name = QStringLiteral("Άλλο");
    // The values in read date from before the first edit. They no longer match the row, so the
    // save is refused instead of overwriting that edit.
    EXPECT_EQ(GroupSave(branch(), QStringLiteral("EDIT"), id, 2, e, read).result, TeacherSaveResult::ChangedMeanwhile);
    EXPECT_EQ(groupField(id, "NAME").toString(), QStringLiteral("Κιθάρα αρχαρίων"));
}

TEST_F(GroupsTest, DeleteMarksTheGroupAndItsTimetableInOneTransaction)
{
    const qint32 id = addGroupRow(QStringLiteral("Ορχήστρα"));
    // The slot passes through the entry check first because TimetableRowAdd takes the check's
    // result, not the raw texts.
    const TimetableCheck slot = TimetableEntryCheck(QStringLiteral("ΤΡ"), QStringLiteral("10:00"), QStringLiteral("11:00"),
                                                    QStringLiteral("ΔΕ,ΤΡ,ΤΕ,ΠΕ,ΠΑ,ΣΑ,ΚΥ"));
    const qint32 slotId = TimetableRowAdd(branch(), id, 1, slot);
    {
        // Another program holds the write lock: refused, nothing marked.
        Database other = Database::openOwn(branch());
        // Needs a connection of its own to compete with the delete. It is not committed: leaving
        // the block ends it and frees the lock, which the successful delete further down depends
        // on.
        Transaction holding(other);
        // Sets a column to itself, so no value changes, yet it is a write and makes the
        // transaction take the write lock.
        other.execute(QStringLiteral("UPDATE K_MASTER SET MARK1 = MARK1"));
        const MarkOutcome busy = GroupDeleteMark(branch(), id);
        EXPECT_FALSE(busy.done);
        EXPECT_FALSE(busy.busyText.isEmpty());
    }
    // Neither the mark nor the log entry may remain from the refused try, or the count of one
    // below would not hold.
    EXPECT_FALSE(groupField(id, "DELETED").toBool());
    EXPECT_EQ(actions(QStringLiteral("Groups Group Deleted")), 0);
    EXPECT_TRUE(GroupDeleteMark(branch(), id).done);
    EXPECT_TRUE(groupField(id, "DELETED").toBool());
    // The slot is marked together with its group, so no live timetable row is left pointing at a
    // deleted group.
    EXPECT_TRUE(rowField("G_HMERES", "ID", slotId, "DELETED").toBool());
    EXPECT_EQ(actions(QStringLiteral("Groups Group Deleted")), 1);
}

TEST_F(GroupsTest, TimetableDayMustBeOneWholeDayAndTheEndMustFollowTheStart)
{
    const QString week = QStringLiteral("ΔΕ,ΤΡ,ΤΕ,ΠΕ,ΠΑ,ΣΑ,ΚΥ");
    // A null week means the full setting above, and message 0 means accepted. Refusals give 14 for
    // the day and 15 for the times. An accepted entry is stored in a fixed form: "δε" becomes "ΔΕ"
    // and "7:5" becomes "07:05".
    const struct {
        const char *day, *from, *to, *week;
        long message;
        const char *storedDay, *storedFrom;
        int sortOrder;
    } cases[] = {
        {"δε", "18:00", "19:00", nullptr, 0, "ΔΕ", "18:00", 1},
        {"Κυ", "7:5", "8:00", nullptr, 0, "ΚΥ", "07:05", 19},
        {"Υ,", "10:00", "11:00", nullptr, 14, "", "", 0},  // a piece of the setting's text
        {"ΔΕΥ", "10:00", "11:00", nullptr, 14, "", "", 0},
        {"", "10:00", "11:00", nullptr, 14, "", "", 0},
        {"ΧΧ", "10:00", "11:00", "ΔΕ,ΧΧ", 14, "", "", 0},  // no weekday the pay counts
        {"ΚΥ", "10:00", "11:00", "ΔΕ,ΤΡ", 14, "", "", 0},  // not in the setting
        {"ΔΕ", "18:00", "17:00", nullptr, 15, "", "", 0},  // reversed
        {"ΔΕ", "18:00", "18:00", nullptr, 15, "", "", 0},  // no length
        {"ΔΕ", "24:00", "25:00", nullptr, 15, "", "", 0},
        {"ΔΕ", "10", "11:00", nullptr, 15, "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.from + "-" + c.to);
        const TimetableCheck t = TimetableEntryCheck(QString::fromUtf8(c.day), QString::fromUtf8(c.from), QString::fromUtf8(c.to),
                                                     c.week ? QString::fromUtf8(c.week) : week);
        EXPECT_EQ(t.message, c.message);
        // On a refusal only the message number is compared; the stored fields in those rows of the
        // table are fillers.
        if (c.message == 0) {
            EXPECT_EQ(t.day, QString::fromUtf8(c.storedDay));
            EXPECT_EQ(t.from, QString::fromUtf8(c.storedFrom));
            // The order number follows the day's place in the week: ΔΕ, the first, gives 1 and ΚΥ,
            // the last, gives 19.
            EXPECT_EQ(t.sortOrder, c.sortOrder);
        }
    }
}

TEST_F(GroupsTest, OneStudentIsAddedOnceEvenByTwoProgramsAtOnce)
{
    const qint32 group = addGroupRow(QStringLiteral("Χορωδία"), QStringLiteral("Κατηγορία"));
    addStudent(12, QStringLiteral("Παππά"), QStringLiteral("Ελένη"));
    EXPECT_EQ(GroupMemberAdd(branch(), group, 12), MemberAddResult::Added);
    EXPECT_EQ(GroupMemberAdd(branch(), group, 12), MemberAddResult::AlreadyMember);
    EXPECT_EQ(liveMembers(group), 1);
    // The refused second add is logged as well, so the log counts attempts, not memberships.
    EXPECT_EQ(actions(QStringLiteral("Groups Group Student Add")), 2);
    EXPECT_TRUE(lastAction("ActionQuery").toString().contains(QStringLiteral("AGM = 12 AND GROUP_ID = ") + QString::number(group)));

    // The index keeps one live row whatever writes it.
    try {
        // Goes round GroupMemberAdd on purpose, so only the database itself can refuse the row.
        exec(branch(), QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, 12)"), {qint64(group)});
        ADD_FAILURE() << "a second live membership was stored";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), platform::db::err::DuplicateKey);
    }

    // Another program adds the same student while this one waits for the write lock: this one
    // looks again under the lock and adds nothing.
    addStudent(13, QStringLiteral("Νίκου"), QStringLiteral("Άννα"));
    const QString path = branch();
    // Tells this thread that the other one has its row written but not yet committed; it is atomic
    // because two threads use it.
    std::atomic<bool> holding{false};
    // Takes the locals by reference, so it has to be joined before they go out of scope. It opens
    // its own connection to the same file.
    std::thread other([&] {
        Database db = Database::openOwn(path);
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, 13)"), {Variant(qint64(group))});
        // Set only after the insert, when the write lock is certainly held.
        holding = true;
        // Keeps the lock long enough for the add below to start and have to wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.commit();
    });
    // Without this wait the add could run before the other insert and rightly answer Added, and
    // the test would prove nothing about waiting.
    while (!holding)
        std::this_thread::yield();
    const MemberAddResult second = GroupMemberAdd(branch(), group, 13);
    other.join();
    // A membership test made only before the wait would have found no row for 13. The answer shows
    // that the look is repeated once the lock is free.
    EXPECT_EQ(second, MemberAddResult::AlreadyMember);
    // Counts without the DELETED filter, so even a marked extra row would be noticed.
    EXPECT_EQ(int(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_GROUPLink WHERE AGM = 13")).toInt()), 1);

    // A removed member may be added again.
    const qint32 link = qint32(scalar(branch(), QStringLiteral("SELECT ID FROM M_GROUPLink WHERE AGM = 12")).toInt());
    // The removal takes the link row's own ID, not the student's AGM.
    EXPECT_TRUE(GroupMemberRemove(branch(), link).done);
    EXPECT_EQ(GroupMemberAdd(branch(), group, 12), MemberAddResult::Added);
    GroupMembersRemoveAll(branch(), group);
    // Students 12 and 13 were both members here, yet removing them all makes one log entry, not
    // one for each.
    EXPECT_EQ(liveMembers(group), 0);
    EXPECT_EQ(actions(QStringLiteral("Groups Group Students Removed All")), 1);
}

TEST_F(GroupsTest, MembersSpreadsheetsAreNumberedAndAFailureLeavesNoFile)
{
    const qint32 group = addGroupRow(QStringLiteral("Χορωδία"));
    addStudent(12, QStringLiteral("Παππά"), QStringLiteral("Ελένη"));
    addStudent(13, QStringLiteral("Άλφα"), QStringLiteral("Νίκος"));
    GroupMemberAdd(branch(), group, 12);
    GroupMemberAdd(branch(), group, 13);
    const QString scrap = State().ScrapFolderPath;
    // Two exports of unchanged members: the second must take the next number and not overwrite the
    // first.
    const MembersExport first = GroupMembersExport(branch(), group, scrap);
    const MembersExport second = GroupMembersExport(branch(), group, scrap);
    ASSERT_TRUE(first.failure.isEmpty()) << first.failure.toStdString();
    EXPECT_EQ(QFileInfo(first.path).fileName(), QStringLiteral("GroupStudents000001.xlsx"));
    EXPECT_EQ(QFileInfo(second.path).fileName(), QStringLiteral("GroupStudents000002.xlsx"));
    QProcess unzip;
    // An xlsx file is a zip archive. With -p the unzip program writes the contents of its parts to
    // standard output, so they can be searched as one text. The program must be installed where
    // the test runs.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), first.path});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains(QStringLiteral("ONOMEPVN")));
    // Παππά was added first, so finding Άλφα earlier shows sorting by name and not by order of
    // entry.
    EXPECT_LT(sheet.indexOf(QStringLiteral("Άλφα Νίκος")), sheet.indexOf(QStringLiteral("Παππά Ελένη")));
    // indexOf gives -1 for a missing text, which would satisfy the comparison above; this makes
    // sure the name is really there.
    EXPECT_GE(sheet.indexOf(QStringLiteral("Άλφα Νίκος")), 0);

    // A group without members writes nothing and leaves no file.
    const qint32 empty = addGroupRow(QStringLiteral("Κενή"));
    const MembersExport none = GroupMembersExport(branch(), empty, scrap);
    EXPECT_FALSE(none.failure.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(none.path));
}

TEST(GroupsLayout, NarrowWindowsKeepTheDesignedPlaces)
{
    // Following the window, the left edge would be 9000 - 4700 = 4300, less than the designed
    // 4443, so the designed place holds. The grid likewise keeps 4208 instead of 4443 - 120 - 200
    // = 4123, and the name column 2678 instead of 4208 - 1100 - 600 = 2508.
    const GroupsLayout narrow = GroupsLayoutOf(9000, 4700, 1100, 120);
    EXPECT_EQ(narrow.tabLeft, 4443);
    EXPECT_EQ(narrow.gridWidth, 4208);
    EXPECT_EQ(narrow.nameColumnWidth, 2678);
    const GroupsLayout wide = GroupsLayoutOf(14000, 4700, 1100, 120);
    // Here 14000 - 4700 = 9300 exceeds the designed 4443, so the edge follows the window. The grid
    // then gets 8980 and its name column 7280.
    EXPECT_EQ(wide.tabLeft, 9300);
    EXPECT_EQ(wide.gridWidth, 9300 - 120 - 200);
    EXPECT_EQ(wide.nameColumnWidth, wide.gridWidth - 1100 - 600);
    EXPECT_EQ(wide.captionWidth, 14000 - 120);
}

// ---------------------------------------------------------------------------------------------
// The windows

TEST_F(GroupsWindowTest, AnEmptyListLeavesOnlyNewUsable)
{
    frmGR_Main *f = open();
    EXPECT_EQ(f->GroupId(), kNoGroupId);
    EXPECT_EQ(f->Dt_Members->parameters(), QList<Variant>{Variant(qint64(kNoGroupId))});
    EXPECT_TRUE(f->cmdGroup[0]->isEnabled());
    EXPECT_FALSE(f->cmdGroup[1]->isEnabled());
    EXPECT_FALSE(f->cmdGroup[2]->isEnabled());
    EXPECT_TRUE(f->SSTab1->isTabEnabled(0));
    EXPECT_FALSE(f->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(f->SSTab1->isTabEnabled(2));
    // isHidden tells whether the widget itself was hidden, whatever the state of the tab or window
    // around it.
    EXPECT_TRUE(f->txtSearch->isHidden());
    EXPECT_TRUE(f->DBCboStudents->isHidden());
    EXPECT_EQ(f->lblMembersCount->text(), QStringLiteral("0"));
}

TEST_F(GroupsWindowTest, SearchCategoryTimetableAndDelete)
{
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // The names are chosen for their order: the choir sorts first, so the window opens on a
    // category and the search has to move to the group.
    const qint32 choir = addGroupRow(QStringLiteral("Α Χορωδία"), QStringLiteral("Κατηγορία"));
    const qint32 guitar = addGroupRow(QStringLiteral("Η ΚΙΘΑΡΑ Α"), QStringLiteral("Ομάδα"), false, teacher);
    addGroupRow(QStringLiteral("Παλιά"), QStringLiteral("Ομάδα"), true);
    // Only the guitar group gets the mark, so the two cancellation texts can be told apart as the
    // selection moves.
    exec(branch(), QStringLiteral("UPDATE GROUPS SET CANCELLATION = 1 WHERE GROUP_ID = ?"), {qint64(guitar)});
    frmGR_Main *f = open();
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
    ASSERT_EQ(f->GroupId(), choir);
    // A category: the timetable and general tabs cannot be opened.
    EXPECT_FALSE(f->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(f->SSTab1->isTabEnabled(2));
    EXPECT_TRUE(f->fraTimetable->isHidden());
    EXPECT_EQ(f->lblCancellation->text(), GetMessage(155));

    // The search finds the folded text anywhere in the name; "%" only itself.
    testsupport::typeText(f->txtSearch, QStringLiteral("κιθ"));
    // The list moves to the match rather than being filtered, so the group key changes with it.
    EXPECT_EQ(f->GroupId(), guitar);
    EXPECT_NE(f->txtSearch->palette().color(QPalette::Base), QColor(190, 190, 190));
    EXPECT_EQ(f->lblTeacher->text(), TeacherNameGet(teacher));
    EXPECT_TRUE(f->lblCaption->text().contains(QStringLiteral("Η ΚΙΘΑΡΑ Α")));
    EXPECT_EQ(f->lblCancellation->text(), GetMessage(154));
    EXPECT_TRUE(f->SSTab1->isTabEnabled(1));
    f->txtSearch->setText(QStringLiteral("%"));
    // As a wildcard, "%" would match any name. Taken literally it is in neither name, so the
    // selection stays on the guitar group and the box turns grey to show that nothing was found.
    EXPECT_EQ(f->GroupId(), guitar);
    EXPECT_EQ(f->txtSearch->palette().color(QPalette::Base), QColor(190, 190, 190));
    f->txtSearch->clear();

    // The timetable: a day in lower case is stored upper-cased with its place in the week.
    f->SSTab1->setCurrentIndex(1);
    // The chosen tab is stored for the user as soon as it changes.
    EXPECT_EQ(UserField(QStringLiteral("G_SSTab1")).toInt(), 1);
    testsupport::ScriptedPrompts prompts;
    f->txtSlot[0]->setText(QStringLiteral("δε"));
    f->txtSlot[1]->setText(QStringLiteral("18:00"));
    f->txtSlot[2]->setText(QStringLiteral("19:30"));
    f->cmdSlotAdd->click();
    EXPECT_EQ(prompts.count(), 0);
    // One joined text checks four columns at once. From and To are SQL keywords and need the
    // double quotes.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT Day || ' ' || \"From\" || ' ' || \"To\" || ' ' || SortOrder FROM G_HMERES")).toString(),
              QStringLiteral("ΔΕ 18:00 19:30 1"));
    EXPECT_EQ(f->DBGrid3->model()->rowCount(), 1);
    // The boxes are emptied only after a successful add; the refusals below leave them as typed,
    // so the user can correct the entry.
    EXPECT_TRUE(f->txtSlot[0]->text().isEmpty());
    EXPECT_TRUE(f->cmdSlotRemove->isEnabled());
    for (const auto &[day, from, to, message] : {std::tuple{"Υ,", "10:00", "11:00", 14L}, std::tuple{"ΔΕ", "18:00", "17:00", 15L}}) {
        // The message box is answered from this queue during the click, so the answer has to be
        // there first.
        prompts.answer(Answer::Ok);
        f->txtSlot[0]->setText(QString::fromUtf8(day));
        f->txtSlot[1]->setText(QString::fromUtf8(from));
        f->txtSlot[2]->setText(QString::fromUtf8(to));
        f->cmdSlotAdd->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(message));
        EXPECT_EQ(f->txtSlot[0]->text(), QString::fromUtf8(day));  // the boxes keep their text
    }
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM G_HMERES")).toInt(), 1);
    f->SSTab1->setCurrentIndex(2);
    testsupport::saveTestPicture(f, QStringLiteral("frmGR_Main"));
    prompts.answer(Answer::No);
    f->cmdSlotRemove->click();
    EXPECT_EQ(prompts.messages().back().request.title, GetMessage(31));
    EXPECT_FALSE(scalar(branch(), QStringLiteral("SELECT DELETED FROM G_HMERES")).toBool());
    prompts.answer(Answer::Yes);
    f->cmdSlotRemove->click();
    // The row stays in the table and is only marked, while the grid, which lists live slots,
    // becomes empty.
    EXPECT_TRUE(scalar(branch(), QStringLiteral("SELECT DELETED FROM G_HMERES")).toBool());
    EXPECT_EQ(f->DBGrid3->model()->rowCount(), 0);
    EXPECT_FALSE(f->cmdSlotRemove->isEnabled());

    // The delete asks with the kind and the name; No keeps the group.
    prompts.answer(Answer::No);
    f->cmdGroup[2]->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(35, {Variant(QStringLiteral("Ομάδα")), Variant(QStringLiteral("Η ΚΙΘΑΡΑ Α"))}));
    EXPECT_FALSE(groupField(guitar, "DELETED").toBool());
    prompts.answer(Answer::Yes);
    f->cmdGroup[2]->click();
    EXPECT_TRUE(groupField(guitar, "DELETED").toBool());
    EXPECT_EQ(actions(QStringLiteral("Groups Group Deleted")), 1);
    EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
    // With the deleted group gone from the list, the window moves to the one that is left.
    EXPECT_EQ(f->GroupId(), choir);
}

TEST_F(GroupsWindowTest, MembersAddRemoveRemoveAllAndPrint)
{
    const qint32 group = addGroupRow(QStringLiteral("Χορωδία"));
    addStudent(12, QStringLiteral("Παππά"), QStringLiteral("Ελένη"));
    addStudent(13, QStringLiteral("Άλφα"), QStringLiteral("Νίκος"));
    addStudent(14, QStringLiteral("Σβησμένος"), QStringLiteral("Πέτρος"), true);
    // Made before the window so that it is in place when the prints hand over their files; it
    // keeps a record of each launch for the checks below.
    testsupport::RecordingLauncher launcher;
    frmGR_Main *f = open();
    ASSERT_EQ(f->GroupId(), group);
    EXPECT_EQ(f->DBCboStudents->findText(QStringLiteral("Σβησμένος Πέτρος")), -1);  // a deleted student is not offered
    EXPECT_TRUE(f->cmdGroup[2]->isEnabled());
    EXPECT_FALSE(f->cmdStudentRemove->isEnabled());
    EXPECT_TRUE(f->cmdStudentAdd->isHidden());
    // Typing part of a name does not choose a student. The add button stays hidden, since there
    // would be no AGM to add.
    f->DBCboStudents->setEditText(QStringLiteral("Παπ"));
    EXPECT_TRUE(f->cmdStudentAdd->isHidden());

    testsupport::ScriptedPrompts prompts;
    chooseStudent(f, QStringLiteral("Παππά Ελένη"));
    EXPECT_FALSE(f->cmdStudentAdd->isHidden());
    f->cmdStudentAdd->click();
    EXPECT_EQ(prompts.count(), 0);
    // The student is still chosen after the first add, so a second click tries the same one again
    // and must be told of the existing membership.
    prompts.answer(Answer::Ok);
    f->cmdStudentAdd->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(181));
    EXPECT_EQ(liveMembers(group), 1);
    EXPECT_EQ(actions(QStringLiteral("Groups Group Student Add")), 2);
    chooseStudent(f, QStringLiteral("Άλφα Νίκος"));
    f->cmdStudentAdd->click();
    EXPECT_EQ(f->lblMembersCount->text(), QStringLiteral("2"));
    EXPECT_FALSE(f->cmdGroup[2]->isEnabled());  // a group with members is not deleted
    EXPECT_TRUE(f->cmdStudentsPrint->isEnabled());

    // Two prints: two numbered spreadsheets, each handed to the spreadsheet program.
    f->cmdStudentsPrint->click();
    f->cmdStudentsPrint->click();
    const QString scrap = State().ScrapFolderPath;
    EXPECT_TRUE(QFileInfo::exists(scrap + QStringLiteral("/GroupStudents000001.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(scrap + QStringLiteral("/GroupStudents000002.xlsx")));
    EXPECT_EQ(launcher.count(), 2);
    const QString opened = launcher.records().back().arguments.join(QLatin1Char(' '));
    EXPECT_TRUE(opened.contains(QStringLiteral("GroupStudents000002.xlsx"))) << opened.toStdString();

    // Remove all asks twice; No at either question changes nothing.
    prompts.answer(Answer::No);
    // The first No ends it at once, using up its single answer; the second try says Yes first, so
    // that its No meets the second question.
    f->cmdStudentsRemoveAll->click();
    prompts.answer(Answer::Yes).answer(Answer::No);
    f->cmdStudentsRemoveAll->click();
    EXPECT_EQ(liveMembers(group), 2);
    // The last prompt recorded is the second question of the second try, and it names the group.
    EXPECT_EQ(prompts.messages().back().request.title, GetMessage(196, {Variant(QStringLiteral("Χορωδία"))}));

    // Removing the members one by one: the last one gives the delete back.
    prompts.answer(Answer::Yes).answer(Answer::Yes);
    // Each removal asks one question, so the two queued answers serve this click and the next one.
    f->cmdStudentRemove->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(10, {Variant(QStringLiteral("Χορωδία"))}));
    EXPECT_EQ(f->lblMembersCount->text(), QStringLiteral("1"));
    f->cmdStudentRemove->click();
    EXPECT_EQ(liveMembers(group), 0);
    EXPECT_EQ(actions(QStringLiteral("Groups Group Student Removed")), 2);
    // The buttons follow the member count: at zero the group may be deleted again, and there is
    // nobody to remove or print.
    EXPECT_TRUE(f->cmdGroup[2]->isEnabled());
    EXPECT_FALSE(f->cmdStudentRemove->isEnabled());
    EXPECT_FALSE(f->cmdStudentsPrint->isEnabled());
}

TEST_F(GroupsWindowTest, RefusedRightsShowTheirMessageAndChangeNothing)
{
    const qint32 group = addGroupRow(QStringLiteral("Χορωδία"));
    addStudent(12, QStringLiteral("Παππά"), QStringLiteral("Ελένη"));
    GroupMemberAdd(branch(), group, 12);
    // The member above and this slot give the remove buttons something to act on, so the refusals
    // cannot come from empty lists.
    exec(branch(), QStringLiteral("INSERT INTO G_HMERES (GROUP_ID, Day, \"From\", \"To\") VALUES (?, 'ΔΕ', '10:00', '11:00')"),
         {qint64(group)});
    // Set before the window opens, because the tabs take their state from it then. Of the three
    // tab rights, 121 to 123, only the last is excluded here, which closes just the third tab.
    State().CurrentUserOperationsExcluded = QStringLiteral("123,124,125,126,127,128,129,130");
    frmGR_Main *f = open();
    EXPECT_TRUE(f->SSTab1->isTabEnabled(0));
    EXPECT_TRUE(f->SSTab1->isTabEnabled(1));
    EXPECT_FALSE(f->SSTab1->isTabEnabled(2));
    // The add buttons need valid input too: a chosen student and a slot that would pass the
    // checks. What stops them is then the missing right.
    chooseStudent(f, QStringLiteral("Παππά Ελένη"));
    f->txtSlot[0]->setText(QStringLiteral("ΤΡ"));
    f->txtSlot[1]->setText(QStringLiteral("10:00"));
    f->txtSlot[2]->setText(QStringLiteral("11:00"));
    // The member added at the start is already in the log, so the later comparison is with this
    // count and not with zero.
    const int before = actions(QStringLiteral("Groups Group Student Add"));
    // The delete button is left out: the group has a member, which disables it, and a click on a
    // disabled button does nothing.
    for (QPushButton *b : {f->cmdGroup[0], f->cmdGroup[1], f->cmdStudentAdd, f->cmdStudentRemove, f->cmdStudentsRemoveAll,
                           f->cmdSlotAdd, f->cmdSlotRemove}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // A new script for each button, so the count of one belongs to that click alone.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        b->click();
        EXPECT_EQ(prompts.count(), 1);
        // Compares only the first three words of the message, leaving the rest free to differ
        // between operations.
        EXPECT_TRUE(prompts.lastText().startsWith(GetMessage(236).section(QLatin1Char(' '), 0, 2)));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(liveMembers(group), 1);
    EXPECT_EQ(actions(QStringLiteral("Groups Group Student Add")), before);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM G_HMERES WHERE NOT DELETED")).toInt(), 1);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM GROUPS")).toInt(), 1);
    // Without any of the three tab rights the tab control is hidden.
    delete f;
    // Takes effect on the window opened next, which is why the old one had to go first. TearDown
    // deletes the new one.
    State().CurrentUserOperationsExcluded = QStringLiteral("121,122,123");
    f = open();
    EXPECT_TRUE(f->SSTab1->isHidden());
}

TEST_F(GroupsWindowTest, TheDialogChecksNamesAndSavesANewGroupAndAnEdit)
{
    addGroupRow(QStringLiteral("Η Κιθάρα Α"));
    addSchoolLesson("Κιθάρα", 1);
    addSchoolLesson("Πιάνο", 1);
    const qint32 teacher = addTeacher(QStringLiteral("Μουσική"), QStringLiteral("Ελένη"));
    // Fixes the school year, so a day and month give a known date: 01/09 falls in 2026 and 30/06,
    // coming before September, in 2027.
    State().SchoolYearStart = Variant(QDate(2026, 9, 1));
    frmGR_Main *f = open();
    testsupport::ScriptedPrompts prompts;

    // A stack object with the window as its parent. It goes at the end of the test, before
    // TearDown deletes the window; the other way round, the parent would delete it as a child.
    frmGR_AddEdit d(f);
    // The action must be set before the dialog is shown, as showing it sets the title and the
    // starting values.
    d.PrpAction = QStringLiteral("NEW");
    d.show();
    // A widget has the keyboard focus only in the active window, and the focus checks below rely
    // on that.
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Ομάδα ή Κατηγορία σπουδαστών (εγγραφή νέας)"));
    EXPECT_TRUE(d.optKind[0]->isChecked());
    EXPECT_TRUE(d.chkAllSchools->isChecked());
    EXPECT_FALSE(d.chkCancellation->isChecked());
    EXPECT_EQ(d.DTPicker1[0]->date(), DayMonthToSchoolDate(QStringLiteral("01/09")));
    EXPECT_EQ(d.DTPicker1[1]->date(), DayMonthToSchoolDate(QStringLiteral("30/06")));
    EXPECT_EQ(d.DTPicker1[0]->date(), QDate(2026, 9, 1));
    EXPECT_EQ(d.DTPicker1[1]->date(), QDate(2027, 6, 30));
    EXPECT_TRUE(d.fraGroup->isVisible());
    // The frame holds fields for a group only, so choosing the category hides it and going back
    // shows it again.
    d.optKind[1]->click();
    EXPECT_FALSE(d.fraGroup->isVisible());
    d.optKind[0]->click();

    // A double quote: 257 alone. Empty: 38. Another group's folded name: 37, the name put back.
    d.txtName->setFocus();
    testsupport::typeText(d.txtName, QStringLiteral("Ο \"νέος\""));
    prompts.answer(Answer::Ok);
    d.cmdSave->click();
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), GetMessage(257));
    d.txtName->clear();
    prompts.answer(Answer::Ok);
    d.cmdSave->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(38));
    d.txtName->setText(QStringLiteral("η κιθαρα α"));
    prompts.answer(Answer::Ok);
    d.cmdSave->click();
    EXPECT_EQ(prompts.lastText(), GetMessage(37, {Variant(QStringLiteral("η κιθαρα α"))}));
    // The name is put back to what it was when the dialog opened, which for a new group is empty.
    EXPECT_EQ(d.txtName->text(), QString());
    EXPECT_TRUE(d.isVisible());

    // Amounts: "12.5" and "12,5" alike, letters saved 0; Enter moves on and adds no line.
    d.txtName->setText(QStringLiteral("Κιθάρα Β"));
    d.txtAmount[0]->setFocus();
    // Lets the focus change be handled before the box is emptied and typed into.
    QApplication::processEvents();
    d.txtAmount[0]->clear();
    testsupport::typeText(d.txtAmount[0], QStringLiteral("12.5"));
    QTest::keyClick(d.txtAmount[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d.txtAmount[1]->hasFocus());
    // Leaving the box rewrites the amount with a comma and two decimals.
    EXPECT_EQ(d.txtAmount[0]->text(), QStringLiteral("12,50"));
    // Left as it is until the save, which must turn it into 0 without a message.
    d.txtAmount[1]->setText(QStringLiteral("abc"));
    d.txtAmount[4]->setText(QStringLiteral("3,5"));
    d.txtComments->setFocus();
    QTest::keyClick(d.txtComments, Qt::Key_Return);
    EXPECT_EQ(d.txtComments->toPlainText(), QString());
    d.cboLesson->setCurrentIndex(d.cboLesson->findText(QStringLiteral("Κιθάρα")));
    // The list keeps each teacher's code as text, so the number has to be converted to be found.
    d.cboTeacher->setCurrentIndex(d.cboTeacher->findData(QString::number(teacher)));
    testsupport::saveTestPicture(&d, QStringLiteral("frmGR_AddEdit"));
    // No answer is queued, as this save is expected to pass without any prompt and close the
    // dialog.
    d.cmdSave->click();
    EXPECT_FALSE(d.isVisible());
    const qint32 id = qint32(scalar(branch(), QStringLiteral("SELECT MAX(GROUP_ID) FROM GROUPS")).toInt());
    EXPECT_EQ(f->GroupId(), id);  // the window's list stands on the new group
    EXPECT_EQ(groupField(id, "GANA_MHNA").toMoney(), *Money::fromText(QStringLiteral("12,50")));
    EXPECT_EQ(groupField(id, "GANA_MAUHTH").toMoney(), Money());
    EXPECT_EQ(groupField(id, "KRATHS_DRX").toMoney(), *Money::fromText(QStringLiteral("3,50")));
    EXPECT_EQ(groupField(id, "MAUHMA").toString(), QStringLiteral("Κιθάρα"));
    EXPECT_EQ(groupField(id, "K_MA_TEACH_CODE").toInt(), teacher);
    // The box for all schools was ticked from the start and left so, which stores 0.
    EXPECT_EQ(groupField(id, "SCHOOL_ID").toInt(), 0);
    EXPECT_EQ(groupField(id, "Category").toString(), QStringLiteral("Ομάδα"));
    EXPECT_EQ(actions(QStringLiteral("Groups Group NEW")), 1);

    // The edit: a rename in letter case only passes; a cleared lesson is stored empty.
    frmGR_AddEdit e(f);
    // An edit needs the key and the opened name as well, all set before it is shown; the name lets
    // the save recognise an unchanged one.
    e.PrpAction = QStringLiteral("EDIT");
    e.PrpRecID = id;
    e.PrpName = QStringLiteral("Κιθάρα Β");
    e.show();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Ομάδα ή Κατηγορία σπουδαστών (διόρθωση)"));
    EXPECT_EQ(e.txtName->text(), QStringLiteral("Κιθάρα Β"));
    EXPECT_EQ(e.cboLesson->currentText(), QStringLiteral("Κιθάρα"));
    EXPECT_EQ(e.txtAmount[0]->text(), QStringLiteral("12,50"));
    // Folds to the same text as the stored name, so it would count as a duplicate if the row
    // itself were not exempt.
    e.txtName->setText(QStringLiteral("ΚΙΘΆΡΑ Β"));
    // The first entry is the empty one, and this is how a user clears the lesson.
    e.cboLesson->setCurrentIndex(0);
    e.cmdSave->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(groupField(id, "NAME").toString(), QStringLiteral("ΚΙΘΆΡΑ Β"));
    EXPECT_EQ(groupField(id, "MAUHMA").toString(), QString());
    EXPECT_EQ(actions(QStringLiteral("Groups Group EDIT")), 1);
}
