// The students' main form: its list and quick search, the card's texts and marks, and the window
// driven offscreen through its main paths.
#include "core/core_state_fixture.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/frmS_DebtEdit.h"
#include "lib/frmX_PickList.h"
#include "lib/numbers_dates.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/ui/twips.h"
#include "settings/frmT_MessageShow.h"
#include "students/StudentsForm.h"
#include "students/card_grids.h"
#include "students/student_card.h"
#include "students/student_list.h"
#include "students/students.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "students/students_state.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QFrame>
#include <QMenu>
#include <QTableView>
#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

using testsupport::popupOf;
using testsupport::tipTexts;

// One row for addStudent. Clearing enrolled leaves out the lesson row, and the student then drops
// out of the active list.
struct Student {
    double agm;
    QString surname, name, father;
    bool enrolled = true;
};

// Prepares the working state and the databases that the student list and the form read. The list
// tests use it directly; the fixtures for the window and the card's grids build on it, so a change
// to the rows made here moves positions, IDs and counts expected further down.
class StudentsTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        testsupport::StudentsCardStatePrepare(s);
        // With a pause of 0 Enter starts the search at once. With a longer pause Enter alone does
        // nothing and the search waits for the typing to stop.
        setSetting(QStringLiteral("SearchTimerInterval"), QStringLiteral("0"));
    }

    // Updates an existing line. A name without a row in SYSTEM_ZQ stays unset and nothing reports
    // it.
    void setSetting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }

    // Returns the new row's ID. extraSql is the inside of a SET clause, and extra holds the values
    // for its question marks in order.
    qint32 addStudent(const Student &st, const QString &extraSql = QString(), const QList<Variant> &extra = {})
    {
        // EPVNYMO_INDEX gets the surname in Greek capitals, as the quick search looks for the
        // typed text in that form; without it the row would not be found by name.
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) VALUES (?, ?, ?, ?, ?)"),
             {st.agm, st.surname, st.name, st.father, TextGreekUpper(st.surname)});
        // The row just inserted has the highest ID, as nothing else adds students during the test.
        const qint32 id = qint32(platform::db::Database::open(branch_)
                                     .openRecordset(QStringLiteral("SELECT MAX(ID) FROM M_MASTER"),
                                                    platform::db::RecordsetType::Snapshot)
                                     .field(0)
                                     .value()
                                     .toInt());
        if (st.enrolled)
            exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR) "
                                         "VALUES (?, ?, 1, 'Πιάνο', 'Ε', '+')"),
                 {st.agm, qint64(id)});
        if (!extraSql.isEmpty()) {
            QList<Variant> params = extra;
            // The ID goes last because its question mark, in the WHERE part, follows those of
            // extraSql.
            params.append(qint64(id));
            exec(branch_, QStringLiteral("UPDATE M_MASTER SET ") + extraSql + QStringLiteral(" WHERE ID = ?"), params);
        }
        return id;
    }

    // A small school: in list order Αλεξίου, Παπάς Νίκος, Παπάς Γιάννης (not enrolled), Ράλλη, Ω%, Ωα.
    void addSchool()
    {
        // Added in list order to an empty table, so list positions run from 0 to 5 while the IDs
        // run from 1 to 6. Tests rely on both, for example position 1 and ID 2 for student 57.
        addStudent({12, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Κώστας")});
        addStudent({57, QStringLiteral("Παπάς"), QStringLiteral("Νίκος"), QStringLiteral("Γιώργος")});
        // The one student who is not enrolled: present in the full list of six, absent from the
        // active list of five.
        addStudent({58, QStringLiteral("Παππά"), QStringLiteral("Ελένη"), QStringLiteral("Ιωάννης"), false});
        addStudent({70, QStringLiteral("Ράλλη"), QStringLiteral("Άννα"), QStringLiteral("Πέτρος")});
        // The percent sign is part of the surname, to show that a typed wildcard is compared as a
        // plain character.
        addStudent({80, QStringLiteral("Ω%"), QStringLiteral("Όνομα"), QStringLiteral("Πατέρας")});
        addStudent({81, QStringLiteral("Ωα"), QStringLiteral("Όνομα"), QStringLiteral("Πατέρας")});
    }

    StudentList allStudents()
    {
        // Statement 10 gives the full list, enrolled or not; statement 135, used in the search
        // test, gives the active one.
        StudentList list;
        list.load(branch_, GetSQL(10));
        return list;
    }
};

TEST_F(StudentsTest, OnlyDigitsNameAStudentNumber)
{
    // The text must consist of digits from end to end. Forms that a number parser might accept,
    // such as 1e3, a leading space or a sign, make it a name search instead, while leading zeros
    // are fine.
    const std::pair<const char *, bool> cases[] = {{"57", true},  {"0057", true}, {"1,5", false}, {"1e3", false},
                                                   {"&H1F", false}, {"", false},  {" 57", false}, {"-5", false},
                                                   {"5.", false}, {"Παπ", false}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(StudentSearchTextIsNumber(QString::fromUtf8(text)), number) << text;
}

TEST_F(StudentsTest, QuickSearchFindsBySurnameKeyOrNumberWithinTheList)
{
    addSchool();
    const StudentList list = allStudents();
    ASSERT_EQ(list.count(), 6);
    // Small letters, capitals and accents must not matter: all four typings reach ΠΑΠΑΣ and ΠΑΠΠΑ.
    for (const char *typed : {"παπ", "Παπ", "ΠΑΠ", "πάπ"}) {
        const QList<StudentSearchMatch> found = StudentSearchFind(list, QString::fromUtf8(typed));
        ASSERT_EQ(found.size(), 2) << typed;
        // A pick-list line holds the surname, the father's initial, the first name and the student
        // number after a hash sign. StudentSearchLineAgm reads the number back from that ending.
        EXPECT_EQ(found[0].line, QStringLiteral("Παπάς Γ. Νίκος #57"));
        EXPECT_EQ(found[1].line, QStringLiteral("Παππά Ι. Ελένη #58"));
        EXPECT_LT(found[0].position, found[1].position);
    }
    // One letter more separates the two: ΠΑΠΑΣ starts with ΠΑΠΑ, ΠΑΠΠΑ does not.
    EXPECT_EQ(StudentSearchFind(list, QStringLiteral("παπα")).size(), 1);
    // Characters that LIKE would take as wildcards match only themselves.
    ASSERT_EQ(StudentSearchFind(list, QStringLiteral("Ω%")).size(), 1);
    EXPECT_EQ(StudentSearchFind(list, QStringLiteral("Ω%")).first().agm, 80);
    EXPECT_TRUE(StudentSearchFind(list, QStringLiteral("Ω_")).isEmpty());
    EXPECT_TRUE(StudentSearchFind(list, QStringLiteral("%")).isEmpty());
    // The quote is compared as text too, so it can't end the string and change the condition.
    EXPECT_TRUE(StudentSearchFind(list, QStringLiteral("' OR 1=1 --")).isEmpty());
    // A number goes to that student only, without pick-list lines.
    const QList<StudentSearchMatch> byNumber = StudentSearchFind(list, QStringLiteral("57"));
    ASSERT_EQ(byNumber.size(), 1);
    // Student 57 is the second of the list, so the match must carry position 1.
    EXPECT_EQ(list.idAt(byNumber[0].position), list.idAt(1));
    EXPECT_TRUE(StudentSearchFind(list, QStringLiteral("99")).isEmpty());
    EXPECT_TRUE(StudentSearchFind(list, QString()).isEmpty());
    // The active list leaves out the student who is not enrolled.
    StudentList active;
    active.load(branch_, GetSQL(135));
    EXPECT_EQ(active.count(), 5);
    // The same typing found two in the full list. Παππά is not enrolled, so the search keeps to
    // the list it is given.
    EXPECT_EQ(StudentSearchFind(active, QStringLiteral("παπ")).size(), 1);
    EXPECT_EQ(StudentSearchLineAgm(QStringLiteral("Παπάς Γ. Νίκος #57")), 57);
    // A line without a number gives 0.
    EXPECT_EQ(StudentSearchLineAgm(QStringLiteral("χωρίς αριθμό")), 0);
}

TEST_F(StudentsTest, CardLinesDropOnlyTheSeparatorsOfEmptyParts)
{
    // The spaces around the surname must be trimmed. Fax, e-mail, web page, SMS phone, parent's
    // profession and birth date are left out at first, to see which separators vanish with them.
    QHash<QString, Variant> row{{"EPVNYMO", QStringLiteral(" Παπάς ")}, {"ONOMA", QStringLiteral("Νίκος")},
                                {"PATRVNYMO", QStringLiteral("Γιώργος")}, {"ODOS", QStringLiteral("Ερμού 5")},
                                {"TK", QStringLiteral("10563")}, {"POLH", QStringLiteral("Αθήνα")},
                                {"THLEFVNA", QStringLiteral("2101234567")}, {"EPAGGELMAM", QStringLiteral("Μαθητής")},
                                {"AFM", QStringLiteral("123456789")}, {"DOY", QStringLiteral("Α' Αθηνών")},
                                {"AMKA", QStringLiteral("01011012345")}, {"TOPOSGEN", QStringLiteral("Πάτρα")}};
    // Holds the row by reference, so the second call below sees the fields inserted in between. A
    // field that is not in the row reads as null, like an empty column.
    const auto reader = [&row](const char *f) { return row.value(QString::fromLatin1(f), Variant::null()); };
    StudentCardTexts t = StudentCardTextsOf(reader);
    EXPECT_EQ(t.name, QStringLiteral("Παπάς Νίκος (Γιώργος)"));
    EXPECT_EQ(t.address, QStringLiteral("Ερμού 5, 10563 - Αθήνα"));
    // The FAX label stays although there is no number, and so does the space after the place in
    // the birth line; just the separators of optional parts disappear.
    EXPECT_EQ(t.phones, QStringLiteral("Τηλ: 2101234567 FAX: "));
    EXPECT_EQ(t.profession, QStringLiteral("Μαθητής - 123456789 Α' Αθηνών"));
    EXPECT_EQ(t.birth, QStringLiteral("01011012345 Πάτρα "));
    row.insert(QStringLiteral("EMAIL"), QStringLiteral("n@example.gr"));
    row.insert(QStringLiteral("IPAGE"), QStringLiteral("example.gr"));
    row.insert(QStringLiteral("ADV_SMSPHONE"), QStringLiteral("6970000000"));
    row.insert(QStringLiteral("EPAGGELMAP"), QStringLiteral("Γιατρός"));
    row.insert(QStringLiteral("BIRTHDATE"), Variant(platform::wallDateTime(QDate(2010, 1, 1))));
    t = StudentCardTextsOf(reader);
    // Each added part brings its own separator: a bar before e-mail and page, the § sign before
    // the SMS phone, a slash before the second profession.
    EXPECT_EQ(t.address, QStringLiteral("Ερμού 5, 10563 - Αθήνα | n@example.gr | example.gr"));
    EXPECT_EQ(t.phones, QStringLiteral("Τηλ: 2101234567 FAX:  §6970000000"));
    EXPECT_EQ(t.profession, QStringLiteral("Μαθητής / Γιατρός - 123456789 Α' Αθηνών"));
    EXPECT_EQ(t.birth, QStringLiteral("01011012345 Πάτρα 01/01/2010"));
}

TEST_F(StudentsTest, SettingsAndClassesReadSafely)
{
    // Text that is no number, an empty value, null and a negative number all give 0, which means
    // no pause.
    const std::pair<Variant, int> pauses[] = {{Variant(500.0), 500}, {Variant(QStringLiteral("abc")), 0},
                                              {Variant(), 0}, {Variant::null(), 0}, {Variant(-3.0), 0}};
    for (const auto &[setting, pause] : pauses)
        EXPECT_EQ(StudentSearchPause(setting), pause);
    // A stored tab outside the form's tabs, or one that can't be read, falls back to the first: 3
    // is kept, while 6 and -1 become 0.
    const std::pair<Variant, int> tabs[] = {{Variant(3.0), 3}, {Variant(6.0), 0}, {Variant(-1.0), 0},
                                            {Variant(QStringLiteral("%ERROR%")), 0}, {Variant::null(), 0}};
    for (const auto &[stored, tab] : tabs)
        EXPECT_EQ(StudentTabOf(stored), tab);

    exec(branch_, QStringLiteral("DELETE FROM PublicSchoolClass"));  // a rank that no row holds reads empty
    exec(branch_, QStringLiteral("INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (3, 'Γ'' Δημοτικού')"));
    EXPECT_EQ(PublicSchoolClassText(Variant(3.0)), QStringLiteral(" [ Γ' Δημοτικού ]"));
    // Rank 0, a rank without a row and null all give an empty text, so the card shows no empty
    // brackets.
    EXPECT_EQ(PublicSchoolClassText(Variant(0.0)), QString());
    EXPECT_EQ(PublicSchoolClassText(Variant(9.0)), QString());
    EXPECT_EQ(PublicSchoolClassText(Variant::null()), QString());

    // The given width of 8000 is below the minimum and is raised to 9000. The tab width of 8660
    // follows from the raised width, as it is larger than the one passed in.
    const StudentsFormLayout narrow = StudentsFormLayoutFor(8000, 6000, 4750, 1900, 375);
    EXPECT_EQ(narrow.width, 9000);
    EXPECT_EQ(narrow.tabWidth, 8660);
    EXPECT_EQ(narrow.rowTop, 5400);
    EXPECT_EQ(narrow.tabHeight, 3252);
    EXPECT_EQ(narrow.nameWidth, 6860);
    // The full bar is 4245 wide and covers position + 1 out of count. The first of four gets 4245
    // / 4 = 1061.25, cut to 1061, and the last gets the whole bar.
    EXPECT_EQ(StudentPositionBarWidth(0, 4), 1061);
    EXPECT_EQ(StudentPositionBarWidth(3, 4), 4245);
}

TEST_F(StudentsTest, BalanceRoundsTheDiscountedChargeHalfToEvenInCodeAndSql)
{
    // The arguments are charge, discount in percent and amount paid: 100.00 less 10% is 90.00, and
    // less 20.00 paid leaves 70.00.
    EXPECT_EQ(DebtBalance(Money::fromCents(10000), Money::fromUnits(10), Money::fromCents(2000)), Money::fromCents(7000));
    // 0.25 less 50% is 0.125: halfway, to the even cent.
    EXPECT_EQ(DebtBalance(Money::fromCents(25), Money::fromUnits(50), Money()), Money::fromCents(12));
    // 0.35 less 50% is 17.5 cents, again halfway, and goes up to 18 because 18 is even. Together
    // with 12.5 going down to 12 this tells half-to-even from plain rounding up.
    EXPECT_EQ(DebtBalance(Money::fromCents(35), Money::fromUnits(50), Money()), Money::fromCents(18));
    // The first row repeats the 0.25 case from above. The second has a NULL discount, which must
    // count as none: 100 - 20.50 = 79.50.
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AGM, SCHOOL_ID, MAUHMA, XREVSH, DISCOUNT, PISTVSH) VALUES "
                                 "(5, 1, 'Πιάνο', 0.25, 50, 0), (5, 1, 'Πιάνο', 100, NULL, 20.5)"));
    // Statement 16 works out the balance in SQL. It must round as DebtBalance does, or the grid
    // and the code would show different cents for one charge.
    const BoundSql q = GetSQL(16, {Variant(5.0), Variant(qint64(1))});
    auto rs = platform::db::Database::open(branch_).openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params);
    QList<Money> balances;
    for (; !rs.eof(); rs.moveNext())
        balances.append(rs.value(QStringLiteral("YPOLOIPO")).toMoney());
    EXPECT_EQ(balances, (QList<Money>{Money::fromCents(12), Money::fromCents(7950)}));
}

TEST_F(StudentsTest, TheFolderMarkCountsFilesOnly)
{
    const QString folder = path(QStringLiteral("folder"));
    // A subfolder alone does not set the mark; the file added afterwards does.
    QDir().mkpath(folder + QStringLiteral("/sub"));
    EXPECT_FALSE(FolderHasFiles(folder));
    QFile f(folder + QStringLiteral("/scan.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FolderHasFiles(folder));
    // An empty path means no folder and must read as no files.
    EXPECT_FALSE(FolderHasFiles(QString()));
}

// ---------------------------------------------------------------------------------------------
// The window

class StudentsFormTest : public StudentsTest {
protected:
    // The main window goes first and takes its child widgets along. A form that still exists is
    // asked for again and deleted on its own, before the base fixture clears up the data it reads.
    void TearDown() override
    {
        delete main_;
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        StudentsTest::TearDown();
    }

    // The form as the students command shows it, in an MDI area of a main window.
    StudentsForm *open()
    {
        // The main window is built once for each test, so closing the form and calling open()
        // again shows it in the same MDI area.
        if (!main_) {
            main_ = new QMainWindow;
            area_ = new QMdiArea(main_);
            main_->setCentralWidget(area_);
            main_->resize(1200, 800);
            main_->show();
        }
        StudentsFormShow(area_);
        // With false the call just looks for an existing form. The reopening test depends on this
        // when it expects null after a close.
        StudentsForm *f = StudentsFormInstance(false);
        EXPECT_NE(f, nullptr);
        return f;
    }

    // Types into the box key by key, as a user would, so the form's own key and text handling
    // runs. The box is emptied first because text from an earlier search may still be in it.
    static void search(StudentsForm *f, const QString &text)
    {
        f->StudSearchTextBox->clear();
        testsupport::typeText(f->StudSearchTextBox, text);
        QTest::keyClick(f->StudSearchTextBox, Qt::Key_Return);
    }

    // Read from the data behind the card and not from a label, so it tells which student is really
    // loaded.
    static double agm(StudentsForm *f) { return f->Dt_M_Master->value(0, QStringLiteral("AGM")).toDouble(); }

    // Answers the pick list, when it opens (within a second), with the key.
    static void answerPickList(Qt::Key key, int *lines, QString *first, int tries = 100)
    {
        // The pick list is modal and search() does not return while it is open, so the answer must
        // be scheduled before the search. The lambda copies the pointers; the caller's variables
        // have to live until the last look.
        QTimer::singleShot(10, [=] {
            auto *pick = dynamic_cast<frmX_PickList *>(QApplication::activeModalWidget());
            if (!pick) {
                // Looks again after another 10 ms with one try less. When no list appears, the
                // caller's variables keep their starting values.
                if (tries > 0)
                    answerPickList(key, lines, first, tries - 1);
                return;
            }
            *lines = pick->List1->count();
            *first = pick->List1->count() ? pick->List1->item(0)->text() : QString();
            // Down stands for choosing the second line: it moves there and Enter accepts it.
            // Another key, such as Escape, is sent as it is.
            if (key == Qt::Key_Down) {
                QTest::keyClick(pick->List1, Qt::Key_Down);
                QTest::keyClick(pick->List1, Qt::Key_Return);
            } else {
                QTest::keyClick(pick->List1, key);
            }
        });
    }

    QMainWindow *main_ = nullptr;
    QMdiArea *area_ = nullptr;
};

TEST_F(StudentsFormTest, OpensOnTheFirstStudentAndFindsByAnyCaseOrNumber)
{
    addSchool();
    StudentsForm *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Καρτέλες Σπουδαστών"));
    EXPECT_EQ(agm(f), 12);
    EXPECT_EQ(f->lblStudent->text(), QStringLiteral("Αλεξίου Μαρία (Κώστας)"));
    EXPECT_EQ(f->Lbl_AGMNumber->text(), QStringLiteral("12"));
    // Each enrolled student has one lesson row from addStudent, so the lessons grid shows one
    // line.
    EXPECT_EQ(f->Grd_ETHSIA->model()->rowCount(), 1);
    testsupport::saveTestPicture(f->window(), QStringLiteral("StudentsForm"));

    for (const char *typed : {"παπα", "Παπά", "ΠΑΠΑΣ"}) {
        // Back to the first student, so that each typing has to move the card itself.
        f->MasterMoveTo(0);
        search(f, QString::fromUtf8(typed));
        EXPECT_EQ(agm(f), 57) << typed;
    }
    // A value that no list can give, so that it shows below whether the pick list was ever seen.
    int lines = -1;
    QString first;
    // Two further tries make three looks, about 30 ms in all; the wait of 60 ms below outlasts
    // them, and no timer is left pointing at these variables.
    answerPickList(Qt::Key_Escape, &lines, &first, 2);
    f->MasterMoveTo(0);
    search(f, QStringLiteral("58"));
    QTest::qWait(60);  // the answerer's last look
    EXPECT_EQ(agm(f), 58);
    EXPECT_EQ(lines, -1);  // a number opens no pick list
    EXPECT_EQ(f->StudSearchTextBox->palette().color(QPalette::Base), f->palette().color(QPalette::Base));
}

TEST_F(StudentsFormTest, TwoMatchesOpenThePickListAndEscKeepsTheStudent)
{
    addSchool();
    StudentsForm *f = open();
    // Starts at Ράλλη, who is not among the matches, so that staying and moving can be told apart.
    f->MasterMoveTo(3);
    int lines = 0;
    QString first;
    answerPickList(Qt::Key_Escape, &lines, &first);
    search(f, QStringLiteral("παπ"));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(first, QStringLiteral("Παπάς Γ. Νίκος #57"));
    // Escape leaves the card on the student shown before the search.
    EXPECT_EQ(agm(f), 70);
    // Down and Enter take the second line, Παππά with number 58.
    answerPickList(Qt::Key_Down, &lines, &first);
    search(f, QStringLiteral("παπ"));
    EXPECT_EQ(agm(f), 58);
    // The flag must be set again once the search is over, after a choice here and after a database
    // error in a later test.
    EXPECT_TRUE(f->RepositionActive);
}

TEST_F(StudentsFormTest, NoMatchGreysTheBoxAndKeepsTheStudent)
{
    addSchool();
    StudentsForm *f = open();
    f->MasterMoveTo(1);
    // No surname starts this way, so the box turns grey as the sign of a failed search and no
    // message appears; an unanswered question would stop the test.
    search(f, QStringLiteral("Ξένος"));
    EXPECT_EQ(agm(f), 57);
    EXPECT_EQ(f->StudSearchTextBox->palette().color(QPalette::Base), QColor(190, 190, 190));
    // The underscore is an ordinary character here. Taken as a wildcard it would match any surname
    // and move the card.
    search(f, QStringLiteral("_"));
    EXPECT_EQ(agm(f), 57);
    // An empty search is no failure: it brings back the normal colour and leaves the card alone.
    search(f, QString());
    EXPECT_EQ(f->StudSearchTextBox->palette().color(QPalette::Base), f->palette().color(QPalette::Base));
    EXPECT_EQ(agm(f), 57);
}

TEST_F(StudentsFormTest, ArrowsMoveAndTheEndsHold)
{
    addSchool();
    StudentsForm *f = open();
    // In the empty search box the arrow keys walk the student list instead of moving a text
    // cursor.
    QTest::keyClick(f->StudSearchTextBox, Qt::Key_Right);
    EXPECT_EQ(agm(f), 57);
    QTest::keyClick(f->StudSearchTextBox, Qt::Key_Left);
    // The second press comes when the first student is already shown and must change nothing.
    QTest::keyClick(f->StudSearchTextBox, Qt::Key_Left);
    EXPECT_EQ(agm(f), 12);
    f->MasterMoveTo(5);
    // Kept to compare after Next is pressed on the last student; neither the student nor the bar
    // may change.
    const int bar = f->lblShowPos->width();
    f->Bt_Next->click();
    EXPECT_EQ(agm(f), 81);
    EXPECT_EQ(f->lblShowPos->width(), bar);
    // On the last student the bar covers its whole background, as 6 of 6 students lie up to here.
    EXPECT_EQ(bar, f->lblShowPosBack->width());
}

TEST_F(StudentsFormTest, ActiveListKeepsAnActiveStudentElseShowsTheFirst)
{
    addSchool();
    StudentsForm *f = open();
    f->MasterMoveTo(1);
    // Button 1 switches to the active list and button 0 to the full one. Student 57 is in both, so
    // the card stays although the list is loaded again.
    f->optMasterRec[1]->click();
    EXPECT_EQ(agm(f), 57);
    EXPECT_EQ(f->MasterList().count(), 5);
    f->optMasterRec[0]->click();
    f->MasterMoveTo(2);  // Παππά, not enrolled
    EXPECT_TRUE(f->Line_Diagr->isVisible());
    // A student who is not enrolled is marked twice, by a line across the card and by a struck-out
    // name.
    EXPECT_TRUE(f->lblStudent->font().strikeOut());
    f->optMasterRec[1]->click();
    // Student 58 is not in the active list, so the card goes to that list's first student and the
    // marks disappear.
    EXPECT_EQ(agm(f), 12);
    EXPECT_FALSE(f->Line_Diagr->isVisible());
    // A refused choice changes nothing but the button.
    State().CurrentUserOperationsExcluded = QStringLiteral("73");
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // The excluded operation makes the form show one message and keep the active list of five.
    f->optMasterRec[0]->click();
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(f->MasterList().count(), 5);
}

TEST_F(StudentsFormTest, ClosingAndReopeningShowsTheSameStudent)
{
    addSchool();
    StudentsForm *f = open();
    f->MasterMoveTo(3);
    f->close();
    // The form is deleted through a posted event. No event loop runs here, so the event has to be
    // delivered by hand before the form is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StudentsFormInstance(false), nullptr);
    f = open();
    EXPECT_EQ(agm(f), 70);
    // A second round with another student shows that the remembered one is renewed at each close,
    // not just at the first.
    f->MasterMoveTo(0);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = open();
    EXPECT_EQ(agm(f), 12);
}

TEST_F(StudentsFormTest, StartedFromAViewTheNavigationStaysOffAndCloseEndsTheProgram)
{
    addSchool();
    // Both values must be set before the form opens, since they decide which student it shows and
    // whether navigation is on.
    State().StartedFromView = true;
    // A row ID and not a student number: the second student added has ID 2 and number 57.
    State().StartStudentID = 2;
    StudentsForm *f = open();
    EXPECT_EQ(agm(f), 57);
    EXPECT_FALSE(f->Frame1->isEnabled());
    EXPECT_TRUE(f->StudentsMainTab->isEnabled());
    // In this mode the Close item closes the main window as well, not just the form.
    f->mnuClose->trigger();
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(StudentsFormTest, AnEmptyListLeavesTheCardClearedAndDisabled)
{
    // Opened without addSchool, so the list has no rows and there is no student to load into the
    // card.
    StudentsForm *f = open();
    EXPECT_TRUE(f->lblStudent->text().isEmpty());
    EXPECT_TRUE(f->Lbl_AGMNumber->text().isEmpty());
    EXPECT_FALSE(f->StudentsMainTab->isEnabled());
    EXPECT_FALSE(f->StudSearchTextBox->isEnabled());
    EXPECT_FALSE(f->PopUpStudent->isEnabled());
    EXPECT_FALSE(f->imgFolder->isVisible());
    EXPECT_FALSE(f->imgSMS->isVisible());
}

TEST_F(StudentsFormTest, DeletedPhotoFolderAndConfigMarks)
{
    // Larger than the photo box allows in both directions, so both limits are put to the test.
    QImage big(400, 400, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    // One student carries three marks: deleted, a photo and a CONFIG text. The photo is bound as
    // PNG bytes.
    addStudent({12, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Κώστας")},
               QStringLiteral("DELETED = 1, PHOTO = ?, CONFIG = 'x'"), {Variant(png)});
    const qint32 second = addStudent({13, QStringLiteral("Βλάχου"), QStringLiteral("Ιωάννα"), QStringLiteral("Κώστας")},
                                     QStringLiteral("FYLO = 0"));
    Q_UNUSED(second);
    StudentsForm *f = open();
    // For a deleted card the name line holds the mark and the surname alone, without first name
    // and father.
    EXPECT_EQ(f->lblStudent->text(), QStringLiteral("Σβησμένη: Αλεξίου"));
    EXPECT_EQ(f->lblStudent->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    // Cut at the largest size (to the pixel): a 400-pixel photo is far larger.
    EXPECT_NEAR(platform::ui::pixelsToTwipsX(f->StudentPhoto->width(), f), kPhotoMaxWidthTwips, 15);
    EXPECT_NEAR(platform::ui::pixelsToTwipsY(f->StudentPhoto->height(), f), kPhotoMaxHeightTwips, 15);
    EXPECT_TRUE(f->shpConfig->isVisible());
    EXPECT_FALSE(f->ShpStudentFolderHasDocs->isVisible());
    // The next student has no photo and no WOMAN.BMP: the box stays empty. Its folder now exists;
    // a subfolder in it is no document.
    f->Bt_Next->click();
    EXPECT_TRUE(f->StudImgSex->isVisible());
    EXPECT_TRUE(f->StudImgSex->pixmap().isNull());
    // Showing a student creates that student's folder. Both have been shown by now, so two folders
    // are expected.
    const QStringList folders = QDir(State().StudentFoldersPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 2);
    for (const QString &folder : folders)
        QDir(State().StudentFoldersPath).mkpath(folder + QStringLiteral("/sub"));
    // Moving back loads the first card again and with it the folder mark, which must stay hidden
    // with just a subfolder there.
    f->Bt_Prev->click();
    EXPECT_FALSE(f->ShpStudentFolderHasDocs->isVisible());
    testsupport::saveTestPicture(f->window(), QStringLiteral("StudentsForm-deleted"));
}

TEST_F(StudentsFormTest, ANarrowWindowIsLaidOutAs9000Twips)
{
    addSchool();
    StudentsForm *f = open();
    QMdiSubWindow *sub = area_->subWindowList().first();
    // A maximised subwindow would not keep the size set on the next line.
    sub->showNormal();
    f->resize(platform::ui::twipsToPixelsX(8000, f), platform::ui::twipsToPixelsY(6000, f));
    // The same 8000 by 6000 as in the layout test. The tab strip must get the 8660 and 3252 worked
    // out there, give or take the rounding to pixels.
    EXPECT_NEAR(platform::ui::pixelsToTwipsX(f->StudentsMainTab->width(), f), 8660, 15);
    EXPECT_NEAR(platform::ui::pixelsToTwipsY(f->StudentsMainTab->height(), f), 3252, 20);
}

TEST_F(StudentsFormTest, ADatabaseFailureIsToldAndTheCardKeepsItsStudent)
{
    addSchool();
    StudentsForm *f = open();
    f->MasterMoveTo(1);
    exec(branch_, QStringLiteral("DROP INDEX M_MA_EPVNYMO_INDEX"));
    // From here on a query on M_MASTER fails, while the card still holds the data it read before.
    exec(branch_, QStringLiteral("ALTER TABLE M_MASTER RENAME TO M_MASTER_GONE"));
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    search(f, QStringLiteral("Ράλ"));
    // One message for the whole failed search, not one for each query that could not run.
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Παρουσιάστηκε σφάλμα"))) << prompts.lastText().toStdString();
    // The failure must leave no half-loaded card: the old student stays, the flag is set again and
    // the photo is still visible.
    EXPECT_EQ(agm(f), 57);
    EXPECT_TRUE(f->RepositionActive);
    EXPECT_TRUE(f->StudentPhoto->isVisible());
}

TEST_F(StudentsFormTest, TheSearchPauseSearchesAfterTypingAndEnterAloneDoesNothing)
{
    addSchool();
    // Set before the form opens, because the form takes the pause from this setting.
    setSetting(QStringLiteral("SearchTimerInterval"), QStringLiteral("30"));
    StudentsForm *f = open();
    EXPECT_EQ(f->searchPause(), 30);
    testsupport::typeText(f->StudSearchTextBox, QStringLiteral("ράλ"));
    QTest::keyClick(f->StudSearchTextBox, Qt::Key_Return);
    // Enter was pressed before the pause had run out, so the card is still on the first student.
    EXPECT_EQ(agm(f), 12);
    // The search starts by itself 30 ms after the last key; the long limit is there for slow
    // machines.
    QTRY_COMPARE_WITH_TIMEOUT(agm(f), 70.0, 2000);
    // The typed text ends up selected, so the next key replaces it and starts a new search.
    EXPECT_EQ(f->StudSearchTextBox->selectedText(), QStringLiteral("ράλ"));
}


TEST_F(StudentsFormTest, ExtendedSearchListsInListOrderAndTabsFollowRights)
{
    addSchool();
    exec(branch_, QStringLiteral("UPDATE M_MASTER SET POLH = 'Πάτρα' WHERE AGM IN (58, 70)"));
    // PHOTO and a name that is no column stand among the fields to show that the search copes with
    // them; the result line below holds just surname and town.
    setSetting(QStringLiteral("StudentsExtendSearchFields"), QStringLiteral("EPVNYMO, POLH, PHOTO, NOSUCHFIELD"));
    // The form opens on the tab stored for the user, here 2.
    exec(common_, QStringLiteral("UPDATE USERS SET STUD_SSTab = 2 WHERE USER_ID = 1"));
    // Two excluded operations disable tabs 1 and 4 and leave tab 5 usable.
    State().CurrentUserOperationsExcluded = QStringLiteral("66,69");
    StudentsForm *f = open();
    EXPECT_EQ(f->StudentsMainTab->currentIndex(), 2);
    EXPECT_FALSE(f->StudentsMainTab->isTabEnabled(1));
    EXPECT_FALSE(f->StudentsMainTab->isTabEnabled(4));
    EXPECT_TRUE(f->StudentsMainTab->isTabEnabled(5));
    // Changing the tab writes it to the user's row at once, without waiting for the form to close.
    f->StudentsMainTab->setCurrentIndex(3);
    EXPECT_EQ(platform::db::Database::open(common_)
                  .openRecordset(QStringLiteral("SELECT STUD_SSTab FROM USERS WHERE USER_ID = 1"),
                                 platform::db::RecordsetType::Snapshot)
                  .field(0)
                  .value()
                  .toInt(),
              3);

    // Typed without the accent, yet it must find the stored Πάτρα. The town belongs to students 58
    // and 70, which come in the order of the list.
    f->StudSearchTextBox->setText(QStringLiteral("πατρα"));
    f->cmdExtendedStudentSearch->click();
    ASSERT_TRUE(f->lstSearchExtended->isVisible());
    ASSERT_EQ(f->lstSearchExtended->count(), 2);
    EXPECT_EQ(f->lstSearchExtended->item(0)->text(), QStringLiteral(" Παππά Πάτρα"));
    f->lstSearchExtended->setCurrentRow(1);
    // Setting the row in code sends no click signal, so the test sends it itself to reach the
    // form's handler.
    emit f->lstSearchExtended->itemClicked(f->lstSearchExtended->item(1));
    EXPECT_EQ(agm(f), 70);
    // The list stays open after a choice, so that another student can be picked; Escape closes it.
    EXPECT_TRUE(f->lstSearchExtended->isVisible());
    QTest::keyClick(f->lstSearchExtended, Qt::Key_Escape);
    EXPECT_FALSE(f->lstSearchExtended->isVisible());
    // Nothing found: the list stays hidden, without a message.
    f->StudSearchTextBox->setText(QStringLiteral("Λάρισα"));
    f->cmdExtendedStudentSearch->click();
    EXPECT_FALSE(f->lstSearchExtended->isVisible());
    // The button must be usable again even after a search that found nothing.
    EXPECT_TRUE(f->cmdExtendedStudentSearch->isEnabled());
}

TEST_F(StudentsFormTest, EnterAndArrowsWalkTheScheduleBoxes)
{
    addSchool();
    StudentsForm *f = open();
    f->StudentsMainTab->setCurrentIndex(4);
    QApplication::setActiveWindow(main_);
    // Keyboard focus counts just in an active window; without this wait the hasFocus checks could
    // fail by chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    f->Text1[0]->setFocus();
    // Lets the focus change take effect before the next key is sent. The same is needed after each
    // key below.
    QApplication::processEvents();
    QTest::keyClick(f->Text1[0], Qt::Key_Return);
    QApplication::processEvents();
    // Enter goes on to the next box just as Down does, and Up goes back: 0 to 1, 1 to 2, 2 to 1.
    EXPECT_TRUE(f->Text1[1]->hasFocus());
    QTest::keyClick(f->Text1[1], Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(f->Text1[2]->hasFocus());
    QTest::keyClick(f->Text1[2], Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(f->Text1[1]->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// The card's grids and menus

class StudentCardTest : public StudentsFormTest {
protected:
    // Αλεξίου (12): in school 1 Κιθάρα (ended, teacher) and Πιάνο, in school 2 Βιολί; a general
    // lesson; three charges of Πιάνο (settled and on credit, 0,50 owed, open with a date); a
    // category. Βλάχου (13) has nothing.
    void addCard()
    {
        // Being enrolled, this student also gets the Πιάνο row from addStudent. It is inserted
        // first, but the grid shows it second, after Κιθάρα.
        addStudent({12, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Κώστας")});
        addStudent({13, QStringLiteral("Βλάχου"), QStringLiteral("Ιωάννα"), QStringLiteral("Κώστας"), false});
        exec(branch_, QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) "
                                     "VALUES (1, 'Παπαδοπουλοπούλου', 'Αικατερίνη', 'Γεώργιος')"));
        exec(branch_, QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE) VALUES (1, 1)"));
        // The minus sign marks Κιθάρα as ended and the 1 in KAUHGHTHS gives it a teacher. Θεωρία,
        // with another XARAKTHRAS, belongs in the general lessons grid.
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR, HMEG, KAUHGHTHS, "
                                     "LASTISTID) VALUES (12, 1, 'Κιθάρα', 'Ε', '-', '2024-09-01', 1, 4), "
                                     "(12, 2, 'Βιολί', 'Ε', '+', '2023-09-01', 0, NULL), "
                                     "(12, 1, 'Θεωρία', 'Υ', '+', NULL, 0, NULL)"));
        // Three states of a charge of 50: paid in full, 0.50 short, and unpaid. The first also
        // gets a receipt marked as on credit below.
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, SCHOOL_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, "
                                     "PISTVSH, HMER_XRE, DEBTORDER) VALUES "
                                     "(1, 12, 1, 'Πιάνο', 'Δόση 1', 50, 0, 50, '2025-09-01', 1), "
                                     "(2, 12, 1, 'Πιάνο', 'Δόση 2', 50, 0, 49.5, '2025-09-15', 2), "
                                     "(3, 12, 1, 'Πιάνο', 'Δόση 3', 50, 0, 0, '2025-10-01', 3)"));
        exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD) VALUES (1, 'Α12')"));
        exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, M_DEBT_ID, StartAmount, ONCREDIT) "
                                     "VALUES (1, 1, 50, 1)"));
        exec(branch_, QStringLiteral("INSERT INTO GROUPS (GROUP_ID, NAME, Category, K_MA_TEACH_CODE) VALUES (1, 'Χορωδία', 'Κατηγορία', 0)"));
        exec(branch_, QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (1, 12)"));
    }

    // Tips are top-level windows that stay open, so one left over would be counted by the next
    // check.
    static void closeTips()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = dynamic_cast<frmT_MessageShow *>(w))
                t->close();
        QApplication::processEvents();
    }

    // Grid rows count the heading as row 0, while the view's model starts with the first data row;
    // grid row 3 is therefore model row 2. The point is in viewport coordinates.
    static QPoint cellCentre(QTableView *view, int gridRow, int column)
    {
        return view->visualRect(view->model()->index(gridRow - CardGrid::kFixedRows, column)).center();
    }
};

TEST_F(StudentCardTest, TheRefreshLaysOutTheFourGridsAndSetsTheMenus)
{
    addCard();
    StudentsForm *f = open();
    const CardGrid *lessons = f->GridOf(f->Grd_ETHSIA);
    // The heading and three lessons. Θεωρία is not among them, as it is shown in the grid of
    // general lessons.
    ASSERT_EQ(lessons->rows(), 4);
    EXPECT_EQ(lessons->text(0, 2), QStringLiteral("Μάθημα"));
    EXPECT_EQ(lessons->text(1, 2), QStringLiteral("Κιθάρα"));
    EXPECT_TRUE(lessons->look(1, 2).strikeOut);
    // The teacher's text is the surname and the first letter of the first name.
    EXPECT_EQ(lessons->text(1, 4), QStringLiteral("Παπαδοπουλοπούλου Α"));
    EXPECT_EQ(lessons->text(2, 4), QStringLiteral("Χωρίς διδάσκοντα"));
    EXPECT_TRUE(lessons->look(3, 2).italic) << "another school's lesson";
    EXPECT_TRUE(f->Grd_ETHSIA->isColumnHidden(12));
    EXPECT_EQ(f->Grd_ETHSIA->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Μάθημα"));

    const CardGrid *debts = f->GridOf(f->Grd_Debts);
    ASSERT_EQ(debts->rows(), 4);
    // Paid in full but with a receipt on credit, which gives the row its own colour and the remark
    // in column 10.
    EXPECT_EQ(debts->look(1, 1).fore, GridColour(0xFF));
    EXPECT_EQ(debts->text(1, 10), QStringLiteral("Επί πιστώσει"));
    EXPECT_FALSE(debts->look(2, 1).fore.isValid()) << "0,50 owed";
    EXPECT_EQ(debts->text(2, 4), QStringLiteral("0,50"));
    EXPECT_EQ(f->Grd_Debts->rowSpan(0, 0), 3) << "one lesson cell over its charges";
    EXPECT_EQ(f->GridOf(f->Grd_Groups)->text(1, 3), QStringLiteral("κανένας"));
    EXPECT_EQ(f->GridOf(f->Grd_YPMAU)->text(1, 3), QStringLiteral("Θεωρία"));

    // No row has been chosen yet, so the menu heading names the lesson in the first data row.
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuLessonName"))->text(), QStringLiteral("••• Κιθάρα •••"));
    EXPECT_TRUE(f->MenuItem(QStringLiteral("Renewal"))->isEnabled());
    EXPECT_FALSE(f->MenuItem(QStringLiteral("Book_Off"))->isEnabled());
    EXPECT_TRUE(f->MenuItem(QStringLiteral("mnuCancelExam"))->isEnabled());
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuGroupName"))->text(), QStringLiteral("• Χορωδία..."));
    EXPECT_FALSE(f->MenuItem(QStringLiteral("mnuDebtExpress"))->isVisible()) << "no express scenario";
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuStudOldYearDebt"))->text(), QStringLiteral("Πίνακας ανά σχ. έτος"));
    f->StudentsMainTab->setCurrentIndex(2);
    testsupport::saveTestPicture(f->window(), QStringLiteral("StudentsForm-charges"));

    // Another window refreshes the charges and lays their grid out again; an express scenario
    // shows the express items at the next check.
    exec(branch_, QStringLiteral("UPDATE O_TAMEIO SET CANCELED = 1"));
    exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DebtScenarios (DESCRIPTION, IsExpress) VALUES ('Γρήγορη', 1)"));
    // A refresh fills the grid from the data again and brings back the raw column names, so
    // DebtsGridLayout has to follow it each time.
    f->Dt_M_DEBTS->refresh();
    EXPECT_EQ(f->GridOf(f->Grd_Debts)->text(0, 0), QStringLiteral("MAUHMA")) << "the refresh undoes the layout";
    DebtsGridLayout();
    EXPECT_EQ(f->GridOf(f->Grd_Debts)->look(1, 1).fore, GridColour(0x808080)) << "settled, no longer on credit";
    // The express items are looked up anew by this call; adding the scenario alone does not show
    // them.
    f->CheckMenus();
    EXPECT_TRUE(f->MenuItem(QStringLiteral("mnuDebtExpress"))->isVisible());
    EXPECT_TRUE(f->MenuItem(QStringLiteral("mnuDebtExpressYpMath"))->isVisible());
}

TEST_F(StudentCardTest, ALeftReleaseChoosesTheRowAndShowsItsMenu)
{
    addCard();
    StudentsForm *f = open();
    QTableView *g = f->Grd_ETHSIA;
    f->StudentsMainTab->setCurrentIndex(0);
    QApplication::processEvents();
    // Grid row 3 is Βιολί of school 2, so a shorter menu appears. The row is chosen all the same.
    EXPECT_EQ(popupOf([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 3, 5)); }),
              QStringLiteral("mnuNoLessonsInCurSchool"))
        << "a lesson of another school";
    // The data counts from 0 without the heading, so grid row 3 is data row 2.
    EXPECT_EQ(f->Dt_M_ETHSIA->currentRow(), 2);
    const CardGrid *grid = f->GridOf(g);
    // Column 0 carries the arrow for the chosen row and a single space for the others; the old
    // mark must be cleared when the choice moves.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid->text(r, 0), r == 3 ? QString::fromUtf16(kMarkArrow) : QStringLiteral(" ")) << r;
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 5) << "the grid's column stays";
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuLessonName"))->text(), QStringLiteral("••• Βιολί •••"));

    EXPECT_EQ(popupOf([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 2)); }),
              QStringLiteral("PopUp_Grd_ETHSIA"));
    EXPECT_EQ(f->Dt_M_ETHSIA->currentRow(), 1);
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuLessonName"))->text(), QStringLiteral("••• Πιάνο •••"));
    // Renewal was enabled for Κιθάρα, which has ended; Πιάνο is still running and can't be
    // renewed.
    EXPECT_FALSE(f->MenuItem(QStringLiteral("Renewal"))->isEnabled());
    EXPECT_TRUE(f->MenuItem(QStringLiteral("mnuCardLessonPrint"))->isEnabled());

    // outside the grid's height, or another button: nothing
    EXPECT_EQ(popupOf([&] { f->Grd_ETHSIA_MouseUp(1, 0, 10, g->height() + 1); }), QString());
    EXPECT_EQ(popupOf([&] { f->Grd_ETHSIA_MouseUp(1, 0, 10, -1); }), QString());
    EXPECT_EQ(popupOf([&] { f->Grd_ETHSIA_MouseUp(2, 0, 10, 30); }), QString());
    EXPECT_EQ(f->Dt_M_ETHSIA->currentRow(), 1);
    // below the last row: the row chosen before
    EXPECT_EQ(popupOf([&] { f->Grd_ETHSIA_MouseUp(1, 0, 10, g->height() - 2); }), QStringLiteral("PopUp_Grd_ETHSIA"));
    EXPECT_EQ(f->Dt_M_ETHSIA->currentRow(), 1);

    EXPECT_EQ(popupOf([&] { f->Grd_YPMAU_MouseUp(1, 0, 10, 30); }), QStringLiteral("PopUp_Grd_YPMAU"));
    EXPECT_EQ(popupOf([&] { f->Grd_Groups_MouseUp(1, 0, 10, 30); }), QStringLiteral("mnuGroups"));
    // the student's name: a left release inside it, edges included
    EXPECT_EQ(popupOf([&] { f->lblStudent_MouseUp(1, 0, f->lblStudent->width(), f->lblStudent->height()); }),
              QStringLiteral("PopUpStudent"));
    EXPECT_EQ(popupOf([&] { f->lblStudent_MouseUp(1, 0, f->lblStudent->width() + 1, 0); }), QString());
    EXPECT_EQ(popupOf([&] { f->lblStudent_MouseUp(2, 0, 1, 1); }), QString());

    // a student without lessons: the lesson menu with its empty heading
    f->Bt_Next->click();
    EXPECT_EQ(popupOf([&] { f->Grd_ETHSIA_MouseUp(1, 0, 10, 30); }), QStringLiteral("PopUp_Grd_ETHSIA"));
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnuLessonName"))->text(), QStringLiteral("« Χωρίς μάθημα »"));
    EXPECT_EQ(f->MenuItem(QStringLiteral("mnu_YPMAU_LessonName"))->text(), QStringLiteral("« Άκυρο »"));
    EXPECT_FALSE(f->MenuItem(QStringLiteral("mnuDebtExpressYpMath"))->isVisible());
}

TEST_F(StudentCardTest, ARightReleaseOnAChargeTellsItsReceipts)
{
    addCard();
    StudentsForm *f = open();
    f->StudentsMainTab->setCurrentIndex(2);
    QApplication::processEvents();
    QTableView *g = f->Grd_Debts;
    // Starts from no tips, since the checks below count every open one.
    closeTips();
    // the header row: no tip
    f->Grd_Debts_MouseUp(2, 0, 10, 2);
    EXPECT_TRUE(tipTexts().isEmpty());
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, cellCentre(g, 1, 1));
    QStringList tips = tipTexts();
    ASSERT_EQ(tips.size(), 1);
    // The period starts at the charge's own date, 1 September 2025.
    EXPECT_TRUE(tips[0].startsWith(QStringLiteral("Δόση 1\n\nπαρουσίες από: 01/09/2025 μέχρι: "))) << tips[0].toStdString();
    // The receipt line gives the receipt number and the amount, taken from the rows for charge 1.
    EXPECT_TRUE(tips[0].contains(QStringLiteral("Αποδείξεις:\nΑ12, 50"))) << tips[0].toStdString();
    EXPECT_EQ(f->GridOf(g)->row(), 1) << "the tip does not choose the row";
    closeTips();

    // a date cell that reads as no date: the tip without the period
    f->GridOf(g)->setText(3, kDebtDateColumn, QStringLiteral("αύριο"));
    // The handler expects y measured from the top of the grid, so the viewport's offset is added
    // to the cell's position.
    f->Grd_Debts_MouseUp(2, 0, 10, cellCentre(g, 3, 1).y() + g->viewport()->y());
    tips = tipTexts();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_FALSE(tips[0].contains(QStringLiteral("παρουσίες από"))) << tips[0].toStdString();
    EXPECT_TRUE(tips[0].startsWith(QStringLiteral("Δόση 3\n\n\nΑποδείξεις:")));
    closeTips();

    // Ctrl+Shift+right: the hidden editor's gesture when the setting allows it, else a plain tip
    const double y2 = cellCentre(g, 2, 1).y() + g->viewport()->y();
    // The setting is not on yet, so the gesture gives the same tip as a plain right release.
    f->Grd_Debts_MouseUp(2, 3, 10, y2);
    EXPECT_EQ(tipTexts().size(), 1);
    closeTips();
    setSetting(QStringLiteral("Sys_IncludeExtendedD"), QStringLiteral("True"));
    QString hidden;
    int rowWhileOpen = -1;
    // The editor is modal and holds up the call below until it closes. This timer fires inside the
    // editor's own event loop, notes what is open and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            hidden = w->objectName();
            rowWhileOpen = f->GridOf(g)->row();
            w->close();
        }
    });
    f->Grd_Debts_MouseUp(2, 3, 10, y2);
    EXPECT_EQ(hidden, QStringLiteral("frmS_DebtEditHidden"));
    EXPECT_TRUE(tipTexts().isEmpty());
    // Unlike the plain tip, this gesture moves the grid to the row under the pointer before the
    // editor opens.
    EXPECT_EQ(rowWhileOpen, 2) << "the row under the pointer becomes the grid's row";

    EXPECT_EQ(popupOf([&] { f->Grd_Debts_MouseUp(1, 0, 10, y2); }), QStringLiteral("mnuStudDebts"));
    EXPECT_EQ(popupOf([&] { f->Grd_Debts_MouseUp(1, 0, 10, g->height() + 1); }), QString());
    // Below the grid's edge neither button does anything: no menu on the left, no tip on the
    // right.
    f->Grd_Debts_MouseUp(2, 0, 10, g->height() + 1);
    EXPECT_TRUE(tipTexts().isEmpty());
}

TEST_F(StudentCardTest, CorrectionOpensTheDebtEditorOnTheChargesOfTheChosenLesson)
{
    addCard();
    // The database of user actions must exist before the editor runs, because the test reads the
    // recorded action from it.
    UserActionsDBEnsure();
    StudentsForm *f = open();
    f->StudentsMainTab->setCurrentIndex(2);
    QApplication::processEvents();
    // Stands on the third charge, yet the editor must list all three, as it opens for the lesson
    // and not for the single charge.
    f->GridOf(f->Grd_Debts)->setRow(3);
    QString title;
    int rows = -1;
    int tries = 0;
    // Declared after the variables its lambda refers to, so it is destroyed before them and can't
    // touch them too late.
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *editor = dynamic_cast<frmS_DebtEdit *>(QApplication::activeModalWidget());
        // Looks every 5 ms and gives up after 400 looks, about two seconds, so an editor that
        // never opens can't keep the timer running.
        if (!editor && ++tries < 400)
            return;
        // Stopped before the button is clicked, so that a further tick can't handle the same
        // editor twice.
        look.stop();
        if (!editor)
            return;
        title = editor->windowTitle();
        rows = editor->Data1->rowCount();
        // Ends the modal editor; without it the trigger() call below would not return.
        editor->Command1->click();
    });
    look.start();
    f->MenuItem(QStringLiteral("mnuStudDebtEdit"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Οικονομική καρτέλα - Πιάνο"));
    EXPECT_EQ(rows, 3);
    // Leaving the editor through this button records one action, which shows that the editor
    // reported back to the form.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")).toString(),
              QStringLiteral("Debts changed"));

    // Without the right nothing opens.
    State().CurrentUserOperationsExcluded = QStringLiteral("52");
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    // Cleared because the first part filled it; a title found afterwards could come just from a
    // newly opened editor.
    title.clear();
    tries = 0;
    look.start();
    f->MenuItem(QStringLiteral("mnuStudDebtEdit"))->trigger();
    // Gives the timer several looks at the screen, so an editor that opened a little late would
    // still be noticed.
    QTest::qWait(50);
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(prompts.count(), 1);
}

}  // namespace
