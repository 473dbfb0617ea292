// The student sets: the changes of the sets and their members, the candidate members and their
// pick-list lines, and the sets window driven offscreen on a data folder made as the data-folder
// command makes it, with sets made by the tests.
#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "lib/frmX_PickList.h"
#include "platform/db/data_source.h"
#include "platform/os/program_folder.h"
#include "settings/frmSET_Gen.h"
#include "settings/settings.h"
#include "settings/student_sets.h"
#include "shell/main_commands.h"
#include "shell/view_start.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Fixture for these tests. The helpers write students, enrolments, sets and links by plain SQL, so
// the input does not depend on the functions under test, and they read the tables back the same
// way. The tests can therefore tell what was stored from what the window shows.
class SetsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        // School 1 is the number makeSet writes in SET_SCHOOL_ID, so the two must change together.
        // The user name differs from the creator makeSet writes, which lets a test tell the two
        // apart.
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        // An empty list means no operation is excluded, so the enabled state of the buttons
        // depends on the selected set and its members.
        s.CurrentUserOperationsExcluded.clear();
    }

    static QString branch() { return State().BranchDBPath; }

    // The insert fills EPVNYMO_INDEX itself with the upper-case surname, as no program code runs
    // here to derive it. The default father's name shows in candidate lines as its first three
    // letters, "Γεώ.".
    static void student(qint64 agm, const QString &surname, const QString &name, const QString &father = QStringLiteral("Γεώργιος"),
                        bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, DELETED) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
             {Variant(double(agm)), surname, name, father, surname.toUpper(), deleted});
    }
    // Returns the id of the new row by reading the highest ETHSIA_ID, which works as long as ids
    // grow with each insert. The defaults make a live lesson of kind Ε with sign +, which is a
    // candidate for a set; a test changes one of them to make a row that is left out or looks
    // different.
    static qint64 enrolment(qint64 agm, const QString &lesson, const QString &kind = QStringLiteral("Ε"),
                            const QString &sign = QStringLiteral("+"), bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, XARAKTHRAS, ANEGGR, TAJH, HMEG, DELETED) "
                                      "VALUES (?, ?, ?, ?, 'Α', '2026-09-15', ?)"),
             {Variant(double(agm)), lesson, kind, sign, deleted});
        return scalar(branch(), QStringLiteral("SELECT MAX(ETHSIA_ID) FROM M_ETHSIA")).toInt();
    }
    // Returns the new id as the highest SET_ID, like enrolment. The creator is fixed to Άννα,
    // which the window test expects to read in a label.
    static qint64 makeSet(const QString &name, const QString &comments = QString())
    {
        exec(branch(), QStringLiteral("INSERT INTO M_SET (SET_NAME, SET_INDEX_NAME, SET_COMMENTS, SET_CREATIONDATE, "
                                      "SET_CREATION_PROGUSER, SET_SCHOOL_ID) VALUES (?, ?, ?, '2026-12-01 10:00:00', 'Άννα', 1)"),
             {name, name.toUpper(), comments});
        return scalar(branch(), QStringLiteral("SELECT MAX(SET_ID) FROM M_SET")).toInt();
    }
    // Writes the row without looking for an existing one, unlike SetMemberInsert, so a test can
    // also make a link that is removed from the start.
    static void link(qint64 set, qint64 agm, qint64 enrolmentId, bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID, DELETED) VALUES (?, ?, ?, ?)"),
             {set, Variant(double(agm)), enrolmentId, deleted});
    }
    // Removed members stay in the table with DELETED set, so the flag has to be part of the count.
    // A plain row count also includes the old rows.
    static int liveLinks(qint64 set)
    {
        return int(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_SETLink WHERE NOT DELETED AND SET_ID = ") +
                                        QString::number(set))
                       .toInt());
    }
    // The flag is read as a number and 0 means live; any other value counts as deleted.
    static bool setLive(qint64 set)
    {
        return scalar(branch(), QStringLiteral("SELECT DELETED FROM M_SET WHERE SET_ID = ") + QString::number(set)).toInt() == 0;
    }
    // The visible text of candidate lines (the keys behind the character of code 1 left out).
    static QStringList visible(const QStringList &lines)
    {
        // Trimming takes away the padding before the keys, and also the leading space of a line
        // with an empty sign. A test that cares about that space has to look at the raw line.
        QStringList texts;
        for (const QString &l : lines)
            texts << l.left(l.indexOf(QChar(1))).trimmed();
        return texts;
    }

    // The test owns the window. After a deletion makes the window close itself, the object is
    // still there and isVisible() can be asked.
    std::unique_ptr<frmSET_Gen> openWindow()
    {
        auto w = std::make_unique<frmSET_Gen>();
        w->show();
        return w;
    }

    // Answers the pick list, when it opens, by choosing the line (or Esc for -1); its lines.
    static void answerPickList(int line, QStringList *lines, int tries = 100)
    {
        // Must be called before the click that opens the pick list: the click does not return
        // while the modal list is open, so the keys have to come from a timer fired by the list's
        // own event loop. The lambda copies the pointer, not the strings, so the list behind it
        // must outlive the timer.
        QTimer::singleShot(10, [=] {
            auto *pick = dynamic_cast<frmX_PickList *>(QApplication::activeModalWidget());
            if (!pick) {
                // While no pick list is open it tries again every 10 ms, with one try less each
                // time. The default of 100 gives about one second of waiting, after which it stops
                // without choosing anything.
                if (tries > 0)
                    answerPickList(line, lines, tries - 1);
                return;
            }
            // The lines are read before a key is sent, since the key ends the list. They are
            // appended, so a caller that reuses its list clears it first.
            for (int i = 0; i < pick->List1->count(); ++i)
                lines->append(pick->List1->item(i)->text());
            if (line < 0) {
                QTest::keyClick(pick->List1, Qt::Key_Escape);
            } else {
                pick->List1->setCurrentRow(line);
                QTest::keyClick(pick->List1, Qt::Key_Return);
            }
        });
    }
};

}  // namespace

// Enrolment e1 is in both sets. A change that matched the enrolment without the set would also
// touch B, and the counts of B show it.
TEST_F(SetsTest, ChangesTouchOnlyTheirOwnRows)
{
    student(1, QStringLiteral("Αλεξίου"), QStringLiteral("Νίκος"));
    const qint64 e1 = enrolment(1, QStringLiteral("Πιάνο"));
    const qint64 e2 = enrolment(1, QStringLiteral("Κιθάρα"));
    const qint64 a = makeSet(QStringLiteral("Α"));
    const qint64 b = makeSet(QStringLiteral("Β"));
    link(a, 1, e1);
    link(a, 1, e2);
    link(b, 1, e1);

    // removing an enrolment from set A leaves it in set B
    SetMemberRemove(branch(), a, e1);
    EXPECT_EQ(liveLinks(a), 1);
    EXPECT_EQ(liveLinks(b), 1);

    // a live member is not added twice; a removed one comes back as a new row
    EXPECT_FALSE(SetMemberInsert(branch(), a, 1, e2));
    EXPECT_TRUE(SetMemberInsert(branch(), a, 1, e1));
    EXPECT_EQ(liveLinks(a), 2);
    // Three rows: the two linked at the start, one of them now marked deleted, and the new row for
    // e1. The removed row is not revived.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_SETLink WHERE SET_ID = ") + QString::number(a)).toInt(), 3);

    // Emptying a set marks its links and leaves the set row live, while SetDelete further down
    // marks both the set and its links.
    SetMembersRemoveAll(branch(), a);
    EXPECT_EQ(liveLinks(a), 0);
    EXPECT_TRUE(setLive(a));
    EXPECT_EQ(liveLinks(b), 1);

    SetDelete(branch(), b);
    EXPECT_FALSE(setLive(b));
    EXPECT_EQ(liveLinks(b), 0);
    EXPECT_TRUE(setLive(a));

    // Both sets have no live link by now. Without this new one the last count would be 0 even if
    // SetsDeleteAll left the links alone.
    link(a, 1, e2);
    SetsDeleteAll(branch());
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_SET WHERE NOT DELETED")).toInt(), 0);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_SETLink WHERE NOT DELETED")).toInt(), 0);
}

// Seven enrolments are made and three remain for set A. The general lesson, the deleted student,
// the deleted enrolment and the live member of A drop out; both lessons of student 1 and the one
// that is only in B stay.
TEST_F(SetsTest, CandidatesAreTheSchoolLessonsNotYetInTheSet)
{
    student(1, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"), QStringLiteral("Κωνσταντίνος"));
    student(2, QStringLiteral("Αλεξίου"), QStringLiteral("Νίκος"));
    student(3, QStringLiteral("Γεωργίου"), QStringLiteral("Σβησμένος"), QStringLiteral("Γεώργιος"), true);
    student(4, QStringLiteral("Δήμου"), QStringLiteral("Ελένη"), QStringLiteral("Πέτρος"));
    const qint64 piano = enrolment(1, QStringLiteral("Πιάνο"), QStringLiteral("Ε"), QString());
    const qint64 guitar = enrolment(1, QStringLiteral("Κιθάρα"));
    const qint64 inA = enrolment(2, QStringLiteral("Βιολί"));
    const qint64 inB = enrolment(2, QStringLiteral("Φλάουτο"), QStringLiteral("Ε"), QStringLiteral("-"));
    enrolment(2, QStringLiteral("Θεωρία"), QStringLiteral("Υ"));  // a general lesson
    enrolment(3, QStringLiteral("Πιάνο"));  // a deleted student
    enrolment(4, QStringLiteral("Τσέλο"), QStringLiteral("Ε"), QStringLiteral("+"), true);  // a deleted enrolment
    const qint64 a = makeSet(QStringLiteral("Α"));
    const qint64 b = makeSet(QStringLiteral("Β"));
    link(a, 2, inA);
    link(b, 2, inB);
    link(a, 1, guitar, true);  // a removed member is a candidate again

    const QStringList lines = SetCandidateLines(branch(), a);
    // Lines go by surname, so Αλεξίου precedes Βλάχου although she was made first. Within one
    // student Πιάνο, the earlier enrolment, precedes Κιθάρα, which the alphabet would put first.
    // The father's name is cut to three letters and a point.
    EXPECT_EQ(visible(lines), (QStringList{QStringLiteral("- Αλεξίου Γεώ. Νίκος Φλάουτο"), QStringLiteral("Βλάχου Κων. Άννα Πιάνο"),
                                           QStringLiteral("+ Βλάχου Κων. Άννα Κιθάρα")}))
        << "a student in two lessons is offered twice; members of other sets are offered";
    // An assertion that stops the test, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" Βλάχου"))) << "an empty sign gives a line beginning with a space";
    // The raw layout: sign, space, text, 30 spaces, character 1, student number, character 1,
    // enrolment id. The keys travel inside the line, so SetCandidateLineKeys can get them back
    // from the chosen text.
    EXPECT_EQ(lines[1], QStringLiteral(" Βλάχου Κων. Άννα Πιάνο") + QString(30, QLatin1Char(' ')) + QChar(1) +
                            QStringLiteral("1") + QChar(1) + QString::number(piano));
    const auto keys = SetCandidateLineKeys(lines[2]);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->agm, 1);
    EXPECT_EQ(keys->ethsiaId, guitar);
    // An empty line, a line without the character of code 1 and a line with one key instead of two
    // give an empty result, not zero keys.
    for (const QString &bad : {QString(), QStringLiteral("Βλάχου Άννα"), QStringLiteral("x") + QChar(1) + QStringLiteral("1")})
        EXPECT_FALSE(SetCandidateLineKeys(bad)) << bad.toStdString();

    // For B the two lessons of student 1 and the violin that is in A make three; the flute is left
    // out as a live member of B.
    EXPECT_EQ(visible(SetCandidateLines(branch(), b)).size(), 3) << "the member of A is offered for B";
}

TEST_F(SetsTest, TheSetsCommandIsPluggedIn)
{
    MainWindowsRegisterAll();
    const auto maker = MainWindowMaker(QStringLiteral("frmSET_Gen"));
    // Checked before the call, as a name that was not registered would leave nothing to call.
    ASSERT_TRUE(maker);
    // Made without a parent, so the unique_ptr is the one owner.
    std::unique_ptr<QWidget> w(maker(nullptr));
    EXPECT_NE(dynamic_cast<frmSET_Gen *>(w.get()), nullptr);
}

TEST_F(SetsTest, TheWindowShowsTheSetsAndTheirMembers)
{
    student(1, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"));
    student(2, QStringLiteral("Αλεξίου"), QStringLiteral("Νίκος"));
    const qint64 e1 = enrolment(1, QStringLiteral("Πιάνο"));
    const qint64 e2 = enrolment(2, QStringLiteral("Βιολί"));
    // Βιολιά is made first and so has the lower id, yet it sorts second by name. Row 0 being the
    // other set shows that the list goes by name and not by id.
    const qint64 b = makeSet(QStringLiteral("Βιολιά"), QStringLiteral("Όσοι παίζουν έγχορδα"));
    const qint64 a = makeSet(QStringLiteral("Ακόμη ένα"));
    link(b, 1, e1);
    link(b, 2, e2);
    link(a, 1, e1);
    testsupport::ScriptedPrompts prompts;
    auto w = openWindow();
    ASSERT_EQ(w->DBLSets->count(), 2);
    EXPECT_EQ(w->DBLSets->item(0)->text(), QStringLiteral("Ακόμη ένα")) << "sets by name";
    EXPECT_EQ(w->SelectedSetId(), a);
    w->DBLSets->setCurrentRow(1);
    EXPECT_EQ(w->SelectedSetId(), b);
    EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Όσοι παίζουν έγχορδα"));
    // The creator stored with the set, not the current user, whose name is Δοκιμαστής.
    EXPECT_EQ(w->lblSets[0]->text(), QStringLiteral("Άννα"));
    EXPECT_EQ(w->dtStud->rowCount(), 2);
    // Αλεξίου was linked second and is still the current member, so members are listed by name.
    // The enrolment id in column 2 must belong to the same row.
    EXPECT_EQ(w->MemberColumn(4), QStringLiteral("Αλεξίου Νίκος"));
    EXPECT_EQ(w->MemberColumn(2), QString::number(e2));
    EXPECT_EQ(w->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("±"));
    EXPECT_EQ(w->DBGrid1->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Ημ. εγγρ"));
    EXPECT_TRUE(w->cmdStudDelete->isEnabled() && w->cmdXVA->isEnabled() && w->cmdSetDelete->isEnabled());
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmSET_Gen"));
    // Opening and browsing ask nothing, which also makes the question below the first message
    // counted.
    EXPECT_EQ(prompts.count(), 0);

    // Answers are queued before the click, since the handler asks its question and finishes before
    // click() returns.
    prompts.answer(Answer::No);
    w->cmdStudDeleteAll->click();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Να αφαιρεθούν ΟΛΟΙ οι σπουδαστές από το σύνολο «Βιολιά»;"));
    EXPECT_EQ(liveLinks(b), 2);
    // The row is chosen again so that the second click is on the same set, whatever is selected
    // after the first.
    w->DBLSets->setCurrentRow(1);
    prompts.answer(Answer::Yes);
    w->cmdStudDeleteAll->click();
    EXPECT_EQ(liveLinks(b), 0);
    // The same enrolment is also a member of the other set and has to survive there.
    EXPECT_EQ(liveLinks(a), 1);
}

TEST_F(SetsTest, RemovingTheOnlyMemberKeepsTheSetAndDeletingTheOnlySetCloses)
{
    student(1, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"));
    const qint64 e1 = enrolment(1, QStringLiteral("Πιάνο"));
    const qint64 a = makeSet(QStringLiteral("Μόνο"));
    // Άλλο sorts before Μόνο, so the set under test is row 1 of the list.
    const qint64 other = makeSet(QStringLiteral("Άλλο"));
    link(a, 1, e1);
    link(other, 1, e1);
    testsupport::ScriptedPrompts prompts;
    auto w = openWindow();
    w->DBLSets->setCurrentRow(1);
    ASSERT_EQ(w->SelectedSetId(), a);

    prompts.answer(Answer::No);
    w->cmdStudDelete->click();
    EXPECT_EQ(liveLinks(a), 1) << "No removes nothing";
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.messages()[0].request.text, QStringLiteral("Να αφαιρεθεί ο σπουδαστής «Βλάχου Άννα» από το σύνολο «Μόνο»;"));
    EXPECT_EQ(prompts.messages()[0].request.buttons, platform::ui::Buttons::YesNo);
    // Button 2 of Yes and No is No: pressing Enter without reading removes nothing.
    EXPECT_EQ(prompts.messages()[0].request.defaultButton, 2);

    w->DBLSets->setCurrentRow(1);
    prompts.answer(Answer::Yes);
    w->cmdStudDelete->click();
    EXPECT_EQ(liveLinks(a), 0);
    EXPECT_EQ(liveLinks(other), 1) << "only this set's row";
    w->DBLSets->setCurrentRow(1);
    EXPECT_EQ(w->SelectedSetId(), a) << "the empty set stays";
    // An empty set has no member to remove or to open a card for, so those three buttons are off.
    // Deleting the set and adding a student need no member and stay on.
    EXPECT_FALSE(w->cmdStudDelete->isEnabled());
    EXPECT_FALSE(w->cmdStudDeleteAll->isEnabled());
    EXPECT_FALSE(w->cmdXVA->isEnabled());
    EXPECT_TRUE(w->cmdSetDelete->isEnabled());
    EXPECT_TRUE(w->cmdAddStud->isEnabled());

    // deleting one set of two leaves the other; deleting the last closes the window with 209
    prompts.clear();
    prompts.answer(Answer::Yes);
    w->cmdSetDelete->click();
    EXPECT_FALSE(setLive(a));
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->DBLSets->count(), 1);
    EXPECT_EQ(w->SelectedSetId(), other);
    // Two answers, because deleting the last set asks first and then tells that none is left.
    // Together with the question for the first set that makes the three messages counted below,
    // numbered from 0 since the clear.
    prompts.answer(Answer::Yes).answer(Answer::Ok);
    w->cmdSetDelete->click();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(prompts.count(), 3);
    EXPECT_TRUE(prompts.messages()[1].request.text.startsWith(QStringLiteral("Να σβηστεί το σύνολο «Άλλο»;")));
    EXPECT_EQ(prompts.messages()[1].request.title, QStringLiteral("Διαγραφή του συνόλου Άλλο"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν έχει μείνει κανένα σύνολο στο τρέχον παράρτημα."));
    EXPECT_EQ(prompts.messages()[2].request.icon, platform::ui::Icon::None);
}

TEST_F(SetsTest, DeletingAllSetsTellsTwiceAndCloses)
{
    makeSet(QStringLiteral("Α"));
    makeSet(QStringLiteral("Β"));
    testsupport::ScriptedPrompts prompts;
    auto w = openWindow();
    // One answer for the question and one for each of the two notices.
    prompts.answer(Answer::Yes).answer(Answer::Ok).answer(Answer::Ok);
    w->cmdSetDeleteAll->click();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(prompts.count(), 3);
    EXPECT_EQ(prompts.messages()[1].request.icon, platform::ui::Icon::Information);
    EXPECT_EQ(prompts.messages()[2].request.icon, platform::ui::Icon::None);
    // The same sentence is told twice, first with the information icon and then with none. A
    // change that merges the two notices fails here.
    EXPECT_EQ(prompts.texts()[1], prompts.texts()[2]);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM M_SET WHERE NOT DELETED")).toInt(), 0);
}

TEST_F(SetsTest, AddingAMemberTakesOneChosenLineAndEscAddsNothing)
{
    student(1, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"));
    const qint64 e1 = enrolment(1, QStringLiteral("Πιάνο"));
    const qint64 e2 = enrolment(1, QStringLiteral("Κιθάρα"));
    const qint64 a = makeSet(QStringLiteral("Α"));
    testsupport::ScriptedPrompts prompts;
    auto w = openWindow();
    EXPECT_FALSE(w->cmdStudDelete->isEnabled());

    QStringList lines;
    // Set up before the click, which blocks while the list is open.
    answerPickList(-1, &lines);
    w->cmdAddStud->click();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(liveLinks(a), 0) << "Esc adds nothing";

    lines.clear();
    answerPickList(1, &lines);
    w->cmdAddStud->click();
    ASSERT_EQ(liveLinks(a), 1);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT M_ET_ID FROM M_SETLink WHERE NOT DELETED")).toInt(), e2)
        << "the second line is the student's second enrolment";
    EXPECT_EQ(w->dtStud->rowCount(), 1);
    EXPECT_TRUE(w->cmdStudDelete->isEnabled());

    lines.clear();
    answerPickList(0, &lines);
    w->cmdAddStud->click();
    EXPECT_EQ(lines.size(), 1) << "the member is no candidate any more";
    EXPECT_EQ(liveLinks(a), 2);
    EXPECT_EQ(w->dtStud->rowCount(), 2);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT MAX(M_ET_ID) FROM M_SETLink WHERE NOT DELETED")).toInt(), std::max(e1, e2));
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(SetsTest, TheStudentCardOpensInASecondInstance)
{
    const QByteArray savedTokens = qgetenv("VARTO_VIEW_TOKEN_FOLDER");
    qputenv("VARTO_VIEW_TOKEN_FOLDER", QFile::encodeName(path(QStringLiteral("tokens"))));
    // Puts the earlier folder back at the end of the test, also when a failed assertion returns
    // early, so that later tests in the same process do not use this one's folder.
    const auto restore = qScopeGuard([&savedTokens] { qputenv("VARTO_VIEW_TOKEN_FOLDER", savedTokens); });
    student(4321, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"));
    const qint64 e1 = enrolment(4321, QStringLiteral("Πιάνο"));
    link(makeSet(QStringLiteral("Α")), 4321, e1);
    testsupport::ScriptedPrompts prompts;
    // Must exist before the click: it records the program start in place of a real second
    // instance.
    testsupport::RecordingLauncher launcher;
    auto w = openWindow();
    w->cmdXVA->click();
    ASSERT_EQ(launcher.count(), 1);
    const auto &r = launcher.records()[0];
    EXPECT_EQ(r.program, platform::os::programFolder() + QLatin1Char('/') + platform::os::programName());
    ASSERT_EQ(r.arguments.size(), 2);
    // The student number 4321 is far from the small ids of a new database, so passing an enrolment
    // or set id by mistake would show.
    EXPECT_EQ(r.arguments[0], QStringLiteral("FROMVIEW=4321"));
    const QString prefix = QString::fromLatin1(kViewTokenArgument);
    ASSERT_TRUE(r.arguments[1].startsWith(prefix));
    // The part after the prefix is the token itself. Claiming it proves that the window issued a
    // token the second instance can redeem, not merely some text of the right form.
    EXPECT_TRUE(ViewTokenClaim(r.arguments[1].mid(prefix.size())).has_value());
    EXPECT_TRUE(w->isVisible());
}
