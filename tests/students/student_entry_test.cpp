// The new and edit student dialog: the box checks and cleaning, the entry checks, the buffered
// save in one transaction with the union row, and the window driven offscreen.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/frmS_NewLesson.h"
#include "lib/identity_codes.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/rich_text_box.h"
#include "students/StudNewForm.h"
#include "students/StudentsForm.h"
#include "students/student_entry.h"
#include "students/student_union.h"
#include "students/students.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "students/students_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

// An AMKA of the birth date (ddmmyy), the serial and the sex digit, with its check digit.
QString amkaOf(const char *ddmmyy, const char *serialAndSex)
{
    // Six date digits and four for serial and sex make ten, and the appended check digit makes
    // eleven. The last of the four decides the sex in the tests below: "1235" ends odd and gives a
    // male, "1234" ends even and gives a female.
    QString digits = QString::fromLatin1(ddmmyy) + QString::fromLatin1(serialAndSex);
    return LuhnCheckDigitAppend(digits);
}

// Shared ground for the entry tests and, by inheritance, for the window tests. Rows are seeded and
// read back with plain SQL, so an expectation on a stored value does not lean on StudentRead or
// StudentSave, which are themselves under test.
class StudentEntryTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the steps after it change its state and write to
        // its common_ database.
        CoreStateTest::SetUp();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserID = 1;
        // An empty list refuses no operation, so a missing right cannot be the reason a save fails
        // in these tests.
        s.CurrentUserOperationsExcluded.clear();
        // The save tests look up the logged action in the database at State().UserActionsDBPath,
        // so it has to be there before anything is saved.
        UserActionsDBEnsure();
        setSetting(QStringLiteral("SearchTimerInterval"), QStringLiteral("0"));
    }

    void setSetting(const QString &name, const QString &value)
    {
        // An UPDATE changes a line that is already there and does nothing, without an error, for a
        // name that has none. A test that deleted a setting must insert it again instead of
        // calling this.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }

    // Inserts a student of branch 1 with a fixed first name, father's name and birth date, then
    // writes the columns of set over it, so set may also replace the defaults. These statements
    // touch M_MASTER alone: a test that needs the number counter or a union row has to deal with
    // that itself.
    qint64 addStudent(double agm, const QString &surname, const QString &set = QString(), const QList<Variant> &values = {})
    {
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, BRANCH_CODE, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, BIRTHDATE) "
                            "VALUES (?, 1, ?, 'Μαρία', 'Κώστας', ?, '2010-05-04')"),
             {agm, surname, TextGreekUpper(surname)});
        // The highest ID is the row just inserted, as the test is the one writer at this point.
        const qint64 id = value(branch_, QStringLiteral("SELECT MAX(ID) FROM M_MASTER")).toInt();
        if (!set.isEmpty()) {
            QList<Variant> params = values;
            // The values fill the question marks of set in their order, and the id goes last
            // because WHERE ID = ? closes the statement. The number of values must therefore equal
            // the number of question marks in set.
            params.append(id);
            exec(branch_, QStringLiteral("UPDATE M_MASTER SET ") + set + QStringLiteral(" WHERE ID = ?"), params);
        }
        return id;
    }

    // Gives the first column of the first row. No row gives null, which a caller cannot tell from
    // a stored NULL.
    static Variant value(const QString &db, const QString &sql, const QList<Variant> &params = {})
    {
        Database d = Database::open(db);
        auto rs = d.openRecordset(sql, RecordsetType::Snapshot, params);
        return rs.eof() ? Variant::null() : rs.field(0).value();
    }

    Variant field(qint64 id, const char *name)
    {
        // A column name cannot be bound as a parameter, so it is put into the text of the
        // statement, while the id is bound. Pass column names written in the test, not data.
        return value(branch_, QStringLiteral("SELECT %1 FROM M_MASTER WHERE ID = ?").arg(QString::fromLatin1(name)), {id});
    }

    // The texts of the 23 boxes of a plain valid entry.
    static QStringList validBoxes()
    {
        // With these four boxes filled and the AFM not required, no caption fails. A test can then
        // spoil one box and know that a failing caption comes from that box.
        QStringList boxes;
        for (int i = 0; i < kStudentBoxCount; ++i)
            boxes.append(QString());
        boxes[kBoxSurname] = QStringLiteral("Αλεξίου");
        boxes[kBoxFirstName] = QStringLiteral("Άννα");
        boxes[kBoxFatherName] = QStringLiteral("Πέτρος");
        boxes[kBoxBirthDate] = QStringLiteral("04/05/2012");
        return boxes;
    }

    // The same person as in validBoxes, but keyed by column and already typed: a date instead of
    // text, and class 0 for no class. The number and the branch are left out, because a new
    // student gets both from StudentSave and an edited one keeps its own.
    static StudentValues valuesOf(const QString &surname)
    {
        StudentValues v;
        v.insert(QStringLiteral("EPVNYMO"), Variant(surname));
        v.insert(QStringLiteral("ONOMA"), Variant(QStringLiteral("Άννα")));
        v.insert(QStringLiteral("PATRVNYMO"), Variant(QStringLiteral("Πέτρος")));
        v.insert(QStringLiteral("BIRTHDATE"), Variant(QDate(2012, 5, 4)));
        v.insert(QStringLiteral("PubSchoolClassID"), Variant(qint64(0)));
        return v;
    }

    // The counter holds the last number given, not the next one: with 41 in it the new student
    // becomes 42. The Variant is returned unconverted so that two readings can be compared as they
    // are.
    Variant agmCounter() { return value(branch_, QStringLiteral("SELECT AGM FROM SYSTEM_COUNTERS")); }
};

// Two rules are told apart by StudentNameBox. Blanks are trimmed, runs of them become one, and a
// line break becomes a single blank even when it is \r\n. Quotes and @ go out of the name boxes
// alone, where the hyphen, parentheses, underscore, full stop and digits stay; the address in box
// 9 keeps its quotes.
TEST_F(StudentEntryTest, BoxCleaningKeepsOneLineAndTakesSpecialCharactersOutOfNames)
{
    struct Case {
        const char *typed;
        int box;
        const char *kept;
    };
    const Case cases[] = {
        {"O'Neil", kBoxSurname, "ONeil"},
        {"Παπαδοπούλου-Νικολάου", kBoxSurname, "Παπαδοπούλου-Νικολάου"},
        {"  Γιώργος\r\nΠέτρος ", kBoxFirstName, "Γιώργος Πέτρος"},
        {"Γιώργος\nΠέτρος", kBoxFatherName, "Γιώργος Πέτρος"},
        {"Άννα   Μαρία", 3, "Άννα Μαρία"},
        {"Μα\"ρί@α (Μαίρη)_1.", 3, "Μαρία (Μαίρη)_1."},
        {"Οδός 'Αγίου' 3", 9, "Οδός 'Αγίου' 3"},  // not a name box
        {"   ", 9, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StudentBoxClean(QString::fromUtf8(c.typed), StudentNameBox(c.box)), QString::fromUtf8(c.kept))
            << c.typed;
}

TEST_F(StudentEntryTest, AmkaGivesBirthDateAndSexOrTheStudentWhoHasIt)
{
    // The two numbers share the birth date 04/05/2010 and differ in the sex digit and what follows
    // from it. Only the female one is stored, so the male one is free.
    const QString male = amkaOf("040510", "1235");
    const QString female = amkaOf("040510", "1234");
    const qint64 own = addStudent(5, QStringLiteral("Ράλλη"), QStringLiteral("AMKA = ?"), {Variant(female)});

    // Id 0 stands for a student not yet saved, so no row is left out of the search for a holder of
    // the number.
    const AmkaBoxCheck free = StudentAmkaCheck(male, 0);
    EXPECT_TRUE(free.valid);
    EXPECT_EQ(free.birthDate, QStringLiteral("04/05/2010"));
    EXPECT_TRUE(free.male);
    // The student's own row does not count.
    const AmkaBoxCheck mine = StudentAmkaCheck(female, own);
    EXPECT_TRUE(mine.valid);
    EXPECT_FALSE(mine.male);

    // The same number that passed for its owner is refused for id 0. The message names the holder
    // with the number as 5, without decimals, although the AGM was stored from a double.
    const AmkaBoxCheck taken = StudentAmkaCheck(female, 0);
    EXPECT_FALSE(taken.valid);
    EXPECT_TRUE(taken.taken);
    EXPECT_EQ(taken.help, GetMessage(kMsgAmkaTaken, {Variant(QStringLiteral("Ράλλη Μαρία (Α.Γ.Μ. 5)"))}));

    // Three ways to be wrong: month 13 with a fitting check digit, a check digit moved on by one
    // (the remainder by 10 turns 9 into 0), and ten digits with no check digit. They must come
    // back as not taken, so that a malformed number is not reported as belonging to another
    // student.
    for (const QString &bad : {amkaOf("041310", "1234"), male.left(10) + QString::number((male.right(1).toInt() + 1) % 10),
                               QStringLiteral("0405101235")}) {
        const AmkaBoxCheck refused = StudentAmkaCheck(bad, 0);
        EXPECT_FALSE(refused.valid) << bad.toStdString();
        EXPECT_FALSE(refused.taken) << bad.toStdString();
        EXPECT_EQ(refused.help, GetMessage(kMsgAmkaInvalid)) << bad.toStdString();
    }
}

TEST_F(StudentEntryTest, TaxObligedPersonComesFromTheOtherStudentWithTheLowestNumber)
{
    const QString afm = QStringLiteral("090000045");
    // The student being edited has the lowest number of all, 3, and the same AFM. If the own row
    // were not left out, its names would be the answer.
    const qint64 own = addStudent(3, QStringLiteral("Ίδιος"), QStringLiteral("AFM = ?, TaxObligedLastName = 'Ίδιος', DOY = 'Α'"),
                                  {Variant(afm)});
    // Number 9 is added before number 7, so taking the first row inserted would give the wrong
    // person. The choice has to go by AGM.
    addStudent(9, QStringLiteral("Μεταγενέστερος"), QStringLiteral("AFM = ?, TaxObligedLastName = 'Άλλος'"), {Variant(afm)});
    // Two blanks in TaxObligedLastName count as empty, so the student's own surname and first name
    // stand in for the tax-obliged person's.
    addStudent(7, QStringLiteral("Παπάς"), QStringLiteral("AFM = ?, TaxObligedLastName = '  ', DOY = 'Β΄ Αθηνών'"),
               {Variant(afm)});

    // The answer is one text, last name, first name and tax office parted by commas, which the
    // window spreads over three boxes. The blank before the AFM shows that the argument is trimmed
    // before the search.
    EXPECT_EQ(TaxObligedGetByAFM(QStringLiteral(" ") + afm, own), QStringLiteral("Παπάς,Μαρία,Β΄ Αθηνών"));
    // A blank AFM must give nothing at once: students without an AFM would otherwise match one
    // another. Text that is no AFM, quotes included, finds nobody either.
    EXPECT_EQ(TaxObligedGetByAFM(QStringLiteral("   "), own), QString());
    EXPECT_EQ(TaxObligedGetByAFM(QStringLiteral("' OR 1=1 --"), own), QString());
    // With the tax-obliged names filled, those are given.
    exec(branch_, QStringLiteral("UPDATE M_MASTER SET TaxObligedLastName = 'Κ', TaxObligedFirstName = 'Λ' WHERE AGM = 7"));
    EXPECT_EQ(TaxObligedGetByAFM(afm, own), QStringLiteral("Κ,Λ,Β΄ Αθηνών"));
}

// The numbers expected are indexes of captions, the ones the window turns red in Label1, and an
// empty list means the entry may be saved.
TEST_F(StudentEntryTest, EntryChecksMarkTheCaptionsToCorrect)
{
    struct Case {
        int box;
        const char *text;
        bool afmRequired;
        QList<int> failing;
    };
    // An empty AFM fails just when it is required, but a wrong one fails either way. In 090000045
    // the first eight digits weigh 9*128 + 4*2 = 1160, which leaves 5 when divided by 11, the last
    // digit; with 6 at the end it does not fit. The birth date must exist in the calendar but
    // needs no leading zeros. An e-mail may be empty; otherwise it needs an @ and a domain of at
    // least two non-empty parts, so m.gr passes and mail..gr does not.
    const Case cases[] = {
        {kBoxAfm, "", false, {}},
        {kBoxAfm, "", true, {18}},
        {kBoxAfm, "090000045", true, {}},
        {kBoxAfm, "090000046", false, {18}},
        {kBoxBirthDate, "31/02/2001", false, {4}},
        {kBoxBirthDate, "", false, {4}},
        {kBoxBirthDate, "1/2/2001", false, {}},
        {kBoxEmail, "", false, {}},
        {kBoxEmail, "anna@mail.gr", false, {}},
        {kBoxEmail, "anna.mail.gr", false, {14}},
        {kBoxEmail, "anna@mailgr", false, {14}},
        {kBoxEmail, "anna@m.gr", false, {}},
        {kBoxEmail, "anna@.gr", false, {14}},
        {kBoxEmail, "anna@mail..gr", false, {14}},
        {kBoxEmail, "anna@mail.gr.", false, {14}},
        {kBoxSurname, "  ", false, {0}},
        {kBoxFatherName, "", false, {2}},
    };
    for (const Case &c : cases) {
        // The boxes are built afresh for each case, so a text spoilt by one case does not carry
        // over to the next.
        QStringList boxes = validBoxes();
        boxes[c.box] = QString::fromUtf8(c.text);
        EXPECT_EQ(StudentEntryFailingLabels(boxes, c.afmRequired), c.failing) << c.box << " " << c.text;
    }
}

TEST_F(StudentEntryTest, MissingSettingsCountAsNoAndAsNoCaption)
{
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME IN ('MOEnableMenu', 'StudentVariableFieldsNames')"));
    EXPECT_FALSE(SettingYes(QStringLiteral("MOEnableMenu")));
    // Three names come back whatever the setting holds, one for each variable field, so a caller
    // may index them without looking at the length.
    EXPECT_EQ(StudentVariableFieldNames(), QStringList({QString(), QString(), QString()}));
    // The line was deleted above, so it has to be inserted; setSetting would update nothing.
    exec(common_, QStringLiteral("INSERT INTO SYSTEM_ZQ (LINE_NAME, LINE_VALUE, LINE_TYPE) VALUES "
                                 "('StudentVariableFieldsNames', 'Μουσικό σχολείο, Ωδείο', 'S')"));
    // The text is cut at the commas and not trimmed: the blank after the comma stays at the front
    // of the second name, and the missing third is empty.
    EXPECT_EQ(StudentVariableFieldNames(), QStringList({QStringLiteral("Μουσικό σχολείο"), QStringLiteral(" Ωδείο"), QString()}));
}

TEST_F(StudentEntryTest, NewStudentTakesTheNextNumberAndItsUnionRowTogether)
{
    exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = 41"));
    StudentSaveInput in;
    in.values = valuesOf(QStringLiteral("Αλεξίου"));
    // The input is left at its default, which means a new student; an edit has to set isNew to
    // false and give the id.
    const StudentSaveOutcome out = StudentSave(in);
    ASSERT_EQ(out.result, StudentSaveResult::Saved);
    EXPECT_EQ(out.agm, 42);
    EXPECT_EQ(field(out.id, "AGM").toDouble(), 42);
    EXPECT_EQ(field(out.id, "BRANCH_CODE").toInt(), 1);
    EXPECT_EQ(field(out.id, "PubSchoolClassID").toInt(), 0);
    // The index column is not among the values passed in. The save derives it from the surname, in
    // capitals and without accents, so Αλεξίου is stored as ΑΛΕΞΙΟΥ.
    EXPECT_EQ(field(out.id, "EPVNYMO_INDEX").toString(), QStringLiteral("ΑΛΕΞΙΟΥ"));
    // The key is made of the branch, the row's ID and the AGM, so it can be built only once the
    // row exists. The two checks that follow tie both ends together: the student's row begins its
    // RELATIVE_PERSONS with the key, and the union row in the common database points back to the
    // student.
    const QString key = UnionKeyBuild({1, out.id, 42});
    EXPECT_EQ(field(out.id, "RELATIVE_PERSONS").toString().section(QLatin1Char(','), 0, 0), key);
    EXPECT_EQ(value(common_, QStringLiteral("SELECT MASTERID FROM UNION_STUDENTS WHERE UNIONID = ?"), {key}).toInt(), out.id);
    // The action holds the saved row.
    EXPECT_TRUE(value(State().UserActionsDBPath,
                      QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = 'Student New' AND ActionQuery LIKE ?"),
                      {QStringLiteral("%M_MASTER WHERE ID=") + QString::number(out.id)})
                    .toString()
                    .contains(QStringLiteral("Αλεξίου")));
}

TEST_F(StudentEntryTest, AFailureAfterTheUnionRowLeavesNothingAndNoNumberUsed)
{
    // The trigger fires when RELATIVE_PERSONS is written on a student's row, so by then the row is
    // already inserted. A failure this late shows whether the earlier writes are undone in both
    // databases, the branch's and the common one.
    exec(branch_, QStringLiteral("CREATE TRIGGER injected AFTER UPDATE OF RELATIVE_PERSONS ON M_MASTER "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    // Read before the save and compared after it, so the test does not depend on what number the
    // counter starts from.
    const Variant counter = agmCounter();
    StudentSaveInput in;
    in.values = valuesOf(QStringLiteral("Αλεξίου"));
    const StudentSaveOutcome out = StudentSave(in);
    EXPECT_EQ(out.result, StudentSaveResult::Failed);
    // The database's own words must reach the reason, as that is what tells one failed save from
    // another.
    EXPECT_TRUE(out.reason.contains(QStringLiteral("injected failure"))) << out.reason.toStdString();
    EXPECT_EQ(value(branch_, QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 0);
    EXPECT_EQ(value(common_, QStringLiteral("SELECT COUNT(*) FROM UNION_STUDENTS")).toInt(), 0);
    EXPECT_EQ(agmCounter(), counter);
}

TEST_F(StudentEntryTest, EditKeepsNumberAndBranchAndRefusesARowChangedOrGone)
{
    const qint64 id = addStudent(12, QStringLiteral("Παπάς"), QStringLiteral("BRANCH_CODE = 3"));
    const StudentValues asRead = StudentRead(id);
    StudentSaveInput in;
    in.isNew = false;
    in.id = id;
    in.values = valuesOf(QStringLiteral("Παππάς"));
    // asRead gets the old values of just the columns about to be written. StudentSave compares
    // them with the row as it stands now; ONOMA is among them, which is why the change made below
    // is noticed.
    for (const QString &f : in.values.keys())
        in.asRead.insert(f, asRead.value(f));

    // Another operator saves the student meanwhile: nothing is overwritten.
    exec(branch_, QStringLiteral("UPDATE M_MASTER SET ONOMA = 'Ελένη' WHERE ID = ?"), {id});
    EXPECT_EQ(StudentSave(in).result, StudentSaveResult::ChangedMeanwhile);
    EXPECT_EQ(field(id, "EPVNYMO").toString(), QStringLiteral("Παπάς"));

    // Brings the remembered first name in line with the row, as reading the student again would,
    // so the same input is now accepted.
    in.asRead.insert(QStringLiteral("ONOMA"), Variant(QStringLiteral("Ελένη")));
    ASSERT_EQ(StudentSave(in).result, StudentSaveResult::Saved);
    EXPECT_EQ(field(id, "EPVNYMO").toString(), QStringLiteral("Παππάς"));
    // Neither the number nor the branch was in the values passed, and both stand as they were,
    // even though branch 3 is not the branch a new student gets here.
    EXPECT_EQ(field(id, "AGM").toDouble(), 12);
    EXPECT_EQ(field(id, "BRANCH_CODE").toInt(), 3);
    // addStudent made no union row, so the one found here was written by StudentSave: editing a
    // student who lacks the row supplies it.
    EXPECT_EQ(value(common_, QStringLiteral("SELECT COUNT(*) FROM UNION_STUDENTS WHERE MASTERID = ?"), {id}).toInt(), 1);

    exec(branch_, QStringLiteral("DELETE FROM M_MASTER WHERE ID = ?"), {id});
    // With nothing remembered there is nothing to compare, so the answer must come from the row's
    // absence. A deleted row is Gone, not ChangedMeanwhile.
    in.asRead = StudentValues();
    EXPECT_EQ(StudentSave(in).result, StudentSaveResult::Gone);
}

// ---------------------------------------------------------------------------------------------
// The window

class StudNewFormTest : public StudentEntryTest {
protected:
    // The windows go before the base fixture, whose state and databases they work on. The dialog
    // is looked up instead of kept, because it may already have closed and deleted itself during
    // the test.
    void TearDown() override
    {
        if (StudNewForm *d = StudNewFormInstance())
            delete d;
        delete main_;
        // Asked for after main_ is deleted, since the form may have gone with the window that held
        // it; a pointer fetched earlier could then be deleted twice.
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        StudentEntryTest::TearDown();
    }

    // Call this before open(), which hands main_ to the dialog, and once in a test: a second call
    // would overwrite main_ and leave the first window undeleted.
    StudentsForm *students()
    {
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        QApplication::setActiveWindow(main_);
        // Focus and key events go to the active window, so the tests on hasFocus() and the Tab key
        // depend on this wait, offscreen too.
        EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
        QApplication::processEvents();
        return StudentsFormInstance(false);
    }

    StudNewForm *open(const QString &action, qint64 id = 0)
    {
        StudNewForm *d = StudNewFormShow(main_, action, id, id);
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return d;
    }

    // Fills the four boxes without which the entry is refused. setText does not move the focus, so
    // the cleaning done on leaving a box does not run here.
    static void fill(StudNewForm *d)
    {
        d->Text1[kBoxSurname]->setText(QStringLiteral("Νέα"));
        d->Text1[kBoxFirstName]->setText(QStringLiteral("Άννα"));
        d->Text1[kBoxFatherName]->setText(QStringLiteral("Πέτρος"));
        d->Text1[kBoxBirthDate]->setText(QStringLiteral("04/05/2012"));
    }

    static QColor captionColour(StudNewForm *d, int label) { return d->Label1.value(label)->palette().color(QPalette::WindowText); }

    // Moves the focus from the box to the next one as the operator does.
    static void leave(QLineEdit *box)
    {
        box->setFocus();
        // The events are worked off twice: first so the box really has the focus before Tab is
        // pressed, then so that whatever leaving it starts, including taking the focus back, is
        // over before the test looks.
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }

    QMainWindow *main_ = nullptr;
};

TEST_F(StudNewFormTest, NewStudentIsSavedAndTheCardStandsOnItAroundTheEnrolment)
{
    setSetting(QStringLiteral("StudentVariableFieldsNames"), QStringLiteral("Ωδείο,Χορωδία,Ορχήστρα"));
    // The card has another student to stand on at first, so finding the new one there later proves
    // that it moved. With the counter at 1 as well, the new student gets number 2.
    addStudent(1, QStringLiteral("Αλεξίου"));
    exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = 1"));
    StudentsForm *card = students();
    testsupport::ScriptedPrompts prompts;
    StudNewForm *d = open(QStringLiteral("NEW"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Εγγραφή σπουδαστή"));
    EXPECT_TRUE(d->Text1[kBoxAmka]->hasFocus());
    // The sex has three states, and a new student starts with none chosen, which is why it is read
    // as an optional.
    EXPECT_FALSE(d->sex().has_value());
    fill(d);
    d->StdCmdButSEX->click();  // the first click makes a new student male
    EXPECT_EQ(d->sex(), std::optional<bool>(true));
    EXPECT_EQ(d->StdCmdButSEX->property("Picture").toString(), QStringLiteral("MAN.BMP"));
    // The second check box belongs to VarField02. Ticked, it stores its caption, Χορωδία, and the
    // unticked first one leaves VarField01 empty.
    d->Check1[1]->setChecked(true);
    testsupport::saveTestPicture(d, "StudNewForm");

    qint64 onCardAtEnrolment = 0;
    // Set up before Save is clicked, because the click does not return while the enrolment dialog
    // is open. The card's student is noted inside that dialog, which shows that the card had moved
    // before the enrolment and not just after it.
    testsupport::whileModal<frmS_NewLesson>(
        [&](frmS_NewLesson &lesson) {
            onCardAtEnrolment = card->Dt_M_Master->value(0, QStringLiteral("ID")).toInt();
            lesson.Cancel->click();
        },
        [](frmS_NewLesson &lesson) { lesson.Cancel->click(); });
    d->Save->click();
    QApplication::processEvents();

    const qint64 id = value(branch_, QStringLiteral("SELECT ID FROM M_MASTER WHERE EPVNYMO = 'Νέα'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(onCardAtEnrolment, id);
    EXPECT_EQ(card->Dt_M_Master->value(0, QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(field(id, "AGM").toDouble(), 2);
    EXPECT_EQ(field(id, "BRANCH_CODE").toInt(), 1);
    EXPECT_EQ(field(id, "PubSchoolClassID").toInt(), 0);
    EXPECT_TRUE(field(id, "FYLO").toBool());
    EXPECT_EQ(field(id, "VarField01").toString(), QString());
    EXPECT_EQ(field(id, "VarField02").toString(), QStringLiteral("Χορωδία"));
    EXPECT_EQ(field(id, "BIRTHDATE").toDate(), QDate(2012, 5, 4));
    // The dialog goes away by itself after a good save, and its instance is null again for the
    // next one to open.
    EXPECT_EQ(StudNewFormInstance(), nullptr);
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
}

TEST_F(StudNewFormTest, EditShowsTheStudentAndRewritesOldVariableTextsWithTheCaption)
{
    // Two names for three variable fields: the third check box has no caption and is hidden.
    setSetting(QStringLiteral("StudentVariableFieldsNames"), QStringLiteral("Ωδείο,Χορωδία"));
    exec(branch_, QStringLiteral("INSERT INTO PublicSchoolClass (ClassRank, ClassName) VALUES (40, 'Τάξη 40')"));
    // VarField02 holds a text that is not the present caption. Any text ticks the box, and saving
    // replaces it, so Παλιό becomes Χορωδία without the operator touching the box.
    const qint64 id = addStudent(12, QStringLiteral("Παπάς"),
                                 QStringLiteral("BRANCH_CODE = 2, FYLO = 0, PubSchoolClassID = 40, VarField02 = 'Παλιό', "
                                                "VarField03 = 'Κρυφό'"));
    StudentsForm *card = students();
    card->MasterFindId(qint32(id));
    testsupport::ScriptedPrompts prompts;
    StudNewForm *d = open(QStringLiteral("EDIT"), id);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Διόρθωση στοιχείων σπουδαστή"));
    EXPECT_EQ(d->Text1[kBoxSurname]->text(), QStringLiteral("Παπάς"));
    EXPECT_EQ(d->Text1[kBoxBirthDate]->text(), QStringLiteral("04/05/2010"));
    EXPECT_EQ(d->DBCBPubClass->currentText(), QStringLiteral("Τάξη 40"));
    EXPECT_EQ(d->StdCmdButSEX->property("Picture").toString(), QStringLiteral("WOMAN.BMP"));
    EXPECT_FALSE(d->Check1[0]->isChecked());
    EXPECT_TRUE(d->Check1[1]->isChecked());
    EXPECT_TRUE(d->Check1[2]->isHidden());  // no name for it in the setting
    EXPECT_EQ(d->Text1[kBoxSurname]->maxLength(), 50);
    EXPECT_EQ(d->Text1[kBoxBirthDate]->maxLength(), 10);

    // The first entry of the list is the empty one, and choosing it stores class 0 instead of the
    // 40 the student had.
    d->DBCBPubClass->setCurrentIndex(0);  // the class emptied
    d->Save->click();
    QApplication::processEvents();
    EXPECT_EQ(field(id, "VarField02").toString(), QStringLiteral("Χορωδία"));
    EXPECT_EQ(field(id, "PubSchoolClassID").toInt(), 0);
    EXPECT_EQ(field(id, "AGM").toDouble(), 12);
    EXPECT_EQ(field(id, "BRANCH_CODE").toInt(), 2);
    EXPECT_FALSE(field(id, "FYLO").toBool());
    EXPECT_TRUE(value(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions WHERE ActionTitle = "
                                                               "'Student Edit' AND ActionQuery LIKE '%M_MASTER WHERE AGM=12'"))
                    .toString()
                    .contains(QStringLiteral("Χορωδία")));
    EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
}

TEST_F(StudNewFormTest, AmkaBoxFillsBirthDateAndSexOrKeepsTheFocusWithItsMessage)
{
    const QString taken = amkaOf("010203", "5554");
    addStudent(9, QStringLiteral("Ράλλη"), QStringLiteral("AMKA = ?"), {Variant(taken)});
    students();
    testsupport::ScriptedPrompts prompts;
    StudNewForm *d = open(QStringLiteral("NEW"));
    QLineEdit *amka = d->Text1[kBoxAmka];

    // A date is there beforehand to show that a valid AMKA replaces it: 01/01/2001 becomes
    // 04/05/2010, and the sex is set along with it.
    d->Text1[kBoxBirthDate]->setText(QStringLiteral("01/01/2001"));
    amka->setText(amkaOf("040510", "1235"));
    leave(amka);
    EXPECT_EQ(d->Text1[kBoxBirthDate]->text(), QStringLiteral("04/05/2010"));
    EXPECT_EQ(d->sex(), std::optional<bool>(true));
    EXPECT_EQ(d->StdCmdButSEX->property("Picture").toString(), QStringLiteral("MAN.BMP"));
    EXPECT_FALSE(amka->hasFocus());
    EXPECT_TRUE(d->txtHelp->toPlainText().isEmpty());

    const QString month13 = amkaOf("041310", "1234");
    amka->setText(month13);
    leave(amka);
    // The box hands its text back with plain line feeds, so the carriage returns are taken out of
    // the message before the two are compared.
    EXPECT_EQ(d->txtHelp->toPlainText(), GetMessage(kMsgAmkaInvalid).replace(QLatin1Char('\r'), QString()));
    EXPECT_TRUE(amka->hasFocus());
    // The refused number stays in the box for the operator to correct; it is neither emptied nor
    // cut.
    EXPECT_EQ(amka->text(), month13);

    amka->setText(taken);
    leave(amka);
    EXPECT_TRUE(d->txtHelp->toPlainText().contains(QStringLiteral("Ράλλη Μαρία (Α.Γ.Μ. 9)")));
    EXPECT_TRUE(amka->hasFocus());
    // The date is still the one from the first, valid number. The taken number carries 01/02/2003,
    // so a refused AMKA must not fill the other boxes.
    EXPECT_EQ(d->Text1[kBoxBirthDate]->text(), QStringLiteral("04/05/2010"));
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(StudNewFormTest, BoxesAreCleanedAndTaxNamesCopiedAsTheFocusLeaves)
{
    addStudent(4, QStringLiteral("Παπάς"), QStringLiteral("AFM = '090000045', DOY = 'Α΄ Πειραιά'"));
    students();
    StudNewForm *d = open(QStringLiteral("NEW"));
    // One text for several rules of the cleaning: the quote goes, the outer blanks go, the two
    // inner blanks become one and the line break becomes a blank.
    d->Text1[kBoxSurname]->setText(QStringLiteral(" O'Neil  Ρ.\r\nΣμιθ "));
    leave(d->Text1[kBoxSurname]);
    EXPECT_EQ(d->Text1[kBoxSurname]->text(), QStringLiteral("ONeil Ρ. Σμιθ"));
    // The box that has the focus is yellow with blue text, the one left has its colours back.
    EXPECT_EQ(d->Text1[kBoxFirstName]->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(d->Text1[kBoxFirstName]->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_NE(d->Text1[kBoxSurname]->palette().color(QPalette::Base), QColor(255, 255, 0));

    // The name typed by hand is replaced once the AFM is found. Student 4 has no tax-obliged
    // names, so the student's own surname and first name are copied, with the tax office.
    d->Text1[kBoxTaxLastName]->setText(QStringLiteral("Κάποιος"));
    d->Text1[kBoxAfm]->setText(QStringLiteral("090000045"));
    leave(d->Text1[kBoxAfm]);
    EXPECT_EQ(d->Text1[kBoxTaxLastName]->text(), QStringLiteral("Παπάς"));
    EXPECT_EQ(d->Text1[kBoxTaxFirstName]->text(), QStringLiteral("Μαρία"));
    EXPECT_EQ(d->Text1[kBoxDoy]->text(), QStringLiteral("Α΄ Πειραιά"));

    // Enter and the arrows move along the boxes.
    d->Text1[5]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(d->Text1[5], Qt::Key_Return);
    EXPECT_TRUE(d->Text1[6]->hasFocus());
    QTest::keyClick(d->Text1[6], Qt::Key_Up);
    EXPECT_TRUE(d->Text1[5]->hasFocus());
    QTest::keyClick(d->Text1[5], Qt::Key_Down);
    EXPECT_TRUE(d->Text1[6]->hasFocus());
    // Enter was pressed in a box, and in a dialog it could also have set off a button. The window
    // still being there shows that it just moved the focus.
    EXPECT_TRUE(d->isVisible());
}

TEST_F(StudNewFormTest, RequiredBoxesLeftEmptyTurnRedWithoutAMessage)
{
    students();
    testsupport::ScriptedPrompts prompts;
    StudNewForm *d = open(QStringLiteral("NEW"));
    d->Text1[kBoxFirstName]->setText(QStringLiteral("Άννα"));
    // The text is not empty but names a day that does not exist, so it fails like the empty
    // surname and father's name. The first name is filled, and its caption 1 must keep its colour.
    d->Text1[kBoxBirthDate]->setText(QStringLiteral("31/02/2001"));
    d->Save->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompts.count(), 0);
    const QColor red(255, 0, 0);
    EXPECT_EQ(d->Label1.value(0)->text(), QStringLiteral("* Επώνυμο"));
    EXPECT_EQ(captionColour(d, 0), red);
    EXPECT_EQ(captionColour(d, 2), red);
    EXPECT_EQ(captionColour(d, 4), red);
    EXPECT_NE(captionColour(d, 1), red);
    EXPECT_EQ(value(branch_, QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 0);
}

TEST_F(StudNewFormTest, CancelAfterAPastedPhotoLeavesThePhotoAsItWas)
{
    // The bytes are no real picture. The test compares them as they are, so even storing the same
    // photo encoded anew would be noticed.
    const QByteArray stored("stored picture bytes");
    const qint64 id = addStudent(3, QStringLiteral("Παπάς"), QStringLiteral("PHOTO = ?"), {Variant(stored)});
    students();
    StudNewForm *d = open(QStringLiteral("EDIT"), id);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The pasted picture changes the dialog and not the student's row, which is why Cancel has
    // nothing to undo.
    d->StudentPhotoSet(picture);
    d->Cancel->click();
    QApplication::processEvents();
    EXPECT_EQ(field(id, "PHOTO").toBytes(), stored);
    EXPECT_EQ(StudNewFormInstance(), nullptr);
}

TEST_F(StudNewFormTest, AFailedSaveTellsWhyAndKeepsEveryEntry)
{
    // The same late failure as in the save test, this time met through the window: the operator
    // gets one message, and the dialog stays open with the entries so that the save can be tried
    // again.
    exec(branch_, QStringLiteral("CREATE TRIGGER injected AFTER UPDATE OF RELATIVE_PERSONS ON M_MASTER "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    students();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    StudNewForm *d = open(QStringLiteral("NEW"));
    fill(d);
    d->Save->click();
    QApplication::processEvents();
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Η αποθήκευση του σπουδαστή απέτυχε")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Text1[kBoxSurname]->text(), QStringLiteral("Νέα"));
    EXPECT_EQ(value(branch_, QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 0);
}

TEST_F(StudNewFormTest, AStudentRemovedMeanwhileGivesAMessageAndTheDialogCloses)
{
    students();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    // The pointer is not kept, because the dialog deletes itself when it finds no student 999. The
    // check after it goes on working off events until the instance is null.
    open(QStringLiteral("EDIT"), 999);
    QTRY_COMPARE(StudNewFormInstance(), nullptr);
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgStudentGone));
}

}  // namespace
