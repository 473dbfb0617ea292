// The student card's commands that open other dialogs: their rights, what they prepare, and what
// the card does once the dialog has closed; and adding the student to groups.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "enrolment/frmS_DebtEdit.h"
#include "enrolment/frmS_DebtEditHidden.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "shell/main_commands.h"
#include "students/StudNewForm.h"
#include "students/StudentsForm.h"
#include "students/card_commands.h"
#include "students/card_grids.h"
#include "students/frmStudGroupAdd.h"
#include "students/group_add.h"
#include "students/students.h"
#include "students/students_state.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using namespace varto;
using platform::Variant;
using testsupport::ScriptedPrompts;

namespace {

// Card commands are run through their menu actions while a timer watches for the modal windows
// they open, records each one, lets the test look inside and closes it. The tests then compare the
// recorded windows, the scripted answers' messages and the database rows with what the command
// should have done. Rows a test needs at the start are written before open() builds the card; rows
// written while a dialog is open show whether the card is read again afterwards. The fixtures
// share the global State(), so rights and the current school are set there.
struct Shown {
    QString name, title;
};

// Runs the action; every modal window it opens is handed to look, recorded and closed.
QList<Shown> modalsDuring(const std::function<void()> &action, const std::function<void(QWidget *)> &look = {})
{
    QList<Shown> shown;
    // A modal dialog blocks action() in its own event loop. The timer fires inside that loop,
    // which is the only chance to reach the dialog from here.
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // Taken before look runs, so a look that closes the window or alters its title does not
        // change the record. A window still open at the next tick would be recorded a second time.
        shown.append({w->objectName(), w->windowTitle()});
        if (look)
            look(w);
        // look may already have closed the window through one of its own buttons.
        if (w->isVisible())
            w->close();
        // A dialog can refuse close(); ending it as rejected lets action() return instead of
        // hanging the test.
        if (w->isVisible())
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
    });
    // Started first because action() may not return until its windows are closed, and stopped
    // after it so that later windows are left alone.
    t.start();
    action();
    t.stop();
    return shown;
}

// Runs the card's command, whatever the state of its item.
void run(StudentsForm *f, const char *item)
{
    QAction *a = f->MenuItem(QString::fromLatin1(item));
    // trigger() does nothing on a disabled action. Enabling it first makes the command's own
    // checks run, so a refusal seen by a test comes from the command and not from a grey menu
    // item.
    a->setEnabled(true);
    a->trigger();
}

// Keeps order and repeats, so comparing with a list of one name also proves that the window opened
// only once.
QStringList namesOf(const QList<Shown> &shown)
{
    QStringList names;
    for (const Shown &s : shown)
        names.append(s.name);
    return names;
}

// Student 12 is the one the tests act on, student 13 the counterexample. SetUp only writes data;
// each test calls open() itself, after adding rows of its own.
class CardCommands : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        testsupport::StudentsCardStatePrepare(State());
        State().CurrentSchoolID = 1;
        // Set before any dialog is opened; the group search test reads the found row straight
        // after typing, without a wait of its own.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        // Tests count the rows of Actions even where nothing was logged, so the database has to
        // exist beforehand.
        UserActionsDBEnsure();
        MainWindowsRegisterAll();
        // Αλεξίου (12): Ο'Νιλ in school 1 with two charges, Βιολί in school 2, the general lesson
        // Θεωρία; Βλάχου (13) is not enrolled.
        exec(branch_, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Ωδείο Βορρά')"));
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (ID, AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES "
                                     "(1, 12, 'Αλεξίου', 'Μαρία', 'ΑΛΕΞΙΟΥ'), (2, 13, 'Βλάχου', 'Ιωάννα', 'ΒΛΑΧΟΥ')"));
        // A doubled quote is one apostrophe in SQL: the lesson is stored as Ο'Νιλ. The general
        // lesson differs from the others by XARAKTHRAS 'Υ' instead of 'Ε'.
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, "
                                     "ANEGGR) VALUES (10, 12, 1, 1, 'Ο''Νιλ', 'Ε', '+'), (11, 12, 1, 2, 'Βιολί', 'Ε', '+'), "
                                     "(12, 12, 1, 1, 'Θεωρία', 'Υ', '+')"));
        // The third charge is for Ονίλ, without apostrophe and with no enrolment. An editor opened
        // for Ο'Νιλ must therefore list two rows, not three.
        exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (M_DEBT_ID, AGM, SCHOOL_ID, MAUHMA, AITIA, XREVSH, DISCOUNT, "
                                     "PISTVSH, HMER_XRE, DEBTORDER, ETHSIA_ID) VALUES "
                                     "(1, 12, 1, 'Ο''Νιλ', 'Δόση 1', 50, 0, 0, '2025-09-01', 1, 10), "
                                     "(2, 12, 1, 'Ο''Νιλ', 'Δόση 2', 50, 0, 0, '2025-10-01', 2, 10), "
                                     "(3, 12, 1, 'Ονίλ', 'Δόση 1', 50, 0, 0, '2025-10-01', 1, 0)"));
    }

    void TearDown() override
    {
        // The new student dialog is not modal, so it can outlive the command that opened it and
        // has to be removed here.
        if (StudNewForm *d = StudNewFormInstance())
            delete d;
        // Still null in a test that never called open(), where delete does nothing.
        delete main_;
        // Looked up only after the main window has gone, so the card is deleted here only if it
        // was not destroyed along with it.
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        CoreStateTest::TearDown();
    }

    // Meant to be called once in a test: main_ keeps one window, and that is the one TearDown
    // deletes.
    StudentsForm *open()
    {
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        StudentsForm *f = StudentsFormInstance(false);
        EXPECT_NE(f, nullptr);
        return f;
    }

    // The charges grid's row chosen on the first charge of the lesson.
    static void chooseCharge(StudentsForm *f, const QString &lesson)
    {
        CardGrid *g = f->GridOf(f->Grd_Debts);
        // The grid's first kFixedRows rows are headings, not charges.
        for (int r = CardGrid::kFixedRows; r < g->rows(); ++r)
            if (g->text(r, kDebtLessonColumn) == lesson) {
                g->setRow(r);
                return;
            }
        // The failure is recorded but the test goes on, with the chosen row unchanged.
        ADD_FAILURE() << "no charge of " << lesson.toStdString();
    }

    // Moves the current row of the data source itself, without going through a grid. If the id is
    // not among the rows, the current row stays where it was.
    static void chooseEnrolment(platform::db::DataSource *rows, qint64 id)
    {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->value(r, QStringLiteral("ETHSIA_ID")).toInt() == id)
                rows->setCurrentRow(r);
    }

    QMainWindow *main_ = nullptr;
};

TEST_F(CardCommands, ACommandRefusedByItsRightOpensNothingAndChangesNothing)
{
    StudentsForm *f = open();
    // Each menu item stands beside the number of the operation it asks for. Several items share
    // one right, such as the two new lesson commands with 35.
    const std::pair<const char *, int> commands[] = {
        {"Eggrafh", 26},  {"EditStudent", 27},       {"EditLesson", 33},         {"Renewal", 34},
        {"NewLesson", 35}, {"mnuFirstNewLessonOnCurrentSchool", 35},         {"StudentHistory", 37},
        {"mnuCertificate", 38}, {"mnuTitle", 39},     {"mnuDoExam", 40},          {"mnuAddYpMauDebt", 45},
        {"mnu_Std_YpMau_exams", 47}, {"mnuStudPayment", 51}, {"mnuRefundInvoice", 51}, {"mnuAutoAPY", 51},
        {"mnuStudDebtEdit", 52}, {"mnuStudDebtTotals", 53}, {"mnuStudOldYearDebt", 54}, {"mnuGroupAdd", 59},
        {"mnuStudReport", 61}};
    for (const auto &[item, operation] : commands) {
        SCOPED_TRACE(item);
        // Only this one operation is excluded, so the pass also proves which right the item asks
        // for: with a different number the command would go ahead.
        State().CurrentUserOperationsExcluded = QString::number(operation);
        ScriptedPrompts prompts;
        // With Yes to everything, the command cannot have stopped because a question was declined.
        prompts.answerAllWith(platform::ui::Answer::Yes);
        const QList<Shown> shown = modalsDuring([&] { run(f, item); });
        EXPECT_TRUE(shown.isEmpty()) << namesOf(shown).join(QLatin1Char(',')).toStdString();
        // Exactly one message: the refusal, with no further question before or after it.
        ASSERT_EQ(prompts.count(), 1);
        // The expected text is built from message 236 with the operation's number and its "team,
        // name" from the common database.
        EXPECT_EQ(prompts.lastText(), GetMessage(236, {Variant(QString::number(operation)),
                                                       Variant(scalar(common_, QStringLiteral("SELECT TeamDefinition || ', ' || Name FROM AppOperations WHERE ID = ") +
                                                                                   QString::number(operation)))}));
        // Checked separately, since modalsDuring sees modal windows only and this dialog is not
        // one.
        EXPECT_EQ(StudNewFormInstance(), nullptr);
    }
    // The hidden debt lines editor asks for the right to correct charges too.
    State().CurrentUserOperationsExcluded = QStringLiteral("52");
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    EXPECT_TRUE(modalsDuring([&] { f->HiddenDebtEditShow(); }).isEmpty());
    EXPECT_EQ(prompts.count(), 1);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM M_GROUPLink")).toInt(), 0);
    // Commands that were refused leave no trace in the log of user actions either.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions")).toInt(), 0);
}

TEST_F(CardCommands, ANewStudentSwitchesTheListToAllStudentsFirst)
{
    StudentsForm *f = open();
    // Βλάχου has no enrolment, so one of the two students remains in the list.
    f->optMasterRec[1]->click();  // the active students only
    ASSERT_EQ(f->MasterList().count(), 1);
    // Needs no modalsDuring: the new student dialog is not modal, so the command returns while it
    // is still open.
    run(f, "Eggrafh");
    EXPECT_TRUE(f->optMasterRec[0]->isChecked());
    EXPECT_EQ(f->MasterList().count(), 2);
    EXPECT_NE(StudNewFormInstance(), nullptr);
}

TEST_F(CardCommands, ALessonWithAnApostropheReachesBothDebtEditors)
{
    StudentsForm *f = open();
    f->StudentsMainTab->setCurrentIndex(2);
    chooseCharge(f, QStringLiteral("Ο'Νιλ"));
    // Stays at -1 if the expected editor never appears, which the check for 2 would then report.
    int rows = -1;
    QList<Shown> shown = modalsDuring([&] { run(f, "mnuStudDebtEdit"); },
                                      [&](QWidget *w) {
                                          if (auto *e = dynamic_cast<frmS_DebtEdit *>(w)) {
                                              rows = e->Data1->rowCount();
                                              e->Command1->click();
                                          }
                                      });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Οικονομική καρτέλα - Ο'Νιλ"));
    // Charges 1 and 2. An apostrophe that broke the query or was dropped on the way would give
    // another number.
    EXPECT_EQ(rows, 2);

    // Reset, otherwise the 2 from the first editor could pass for the second.
    rows = -1;
    shown = modalsDuring([&] { f->HiddenDebtEditShow(); }, [&](QWidget *w) {
        if (auto *e = dynamic_cast<frmS_DebtEditHidden *>(w))
            rows = e->DBGrid1->model()->rowCount();
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmS_DebtEditHidden"));
    EXPECT_TRUE(shown[0].title.endsWith(QStringLiteral(" - Ο'Νιλ")));
    EXPECT_EQ(rows, 2);
}

TEST_F(CardCommands, ANewLessonInASchoolWithoutLessonsOpensTheLessonsTableInstead)
{
    // Neither a general lesson of the school nor a lesson of "every school" (0) can be enrolled.
    exec(branch_, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES "
                                 "(1, 'Θεωρία', 'Υ', 1), (2, 'Σολφέζ', 'Ε', 0), (3, 'Βιολί', 'Ε', 2)"));
    // The Βιολί row does not count because it belongs to school 2, which leaves none of the three.
    EXPECT_EQ(SchoolLessonsCount(1), 0);
    StudentsForm *f = open();
    for (const char *item : {"NewLesson", "mnuFirstNewLessonOnCurrentSchool"}) {
        SCOPED_TRACE(item);
        ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        const QList<Shown> shown = modalsDuring([&] { run(f, item); });
        // Comparing the whole list proves that the message came once and alone.
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Η τρέχουσα σχολή δεν έχει μαθήματα. Βάλτε τουλάχιστον ένα "
                                                              "από τα 'Εργαλεία -> Μαθήματα'")});
        // The lessons table is closed without adding anything, so the second item meets the same
        // school without lessons.
        EXPECT_EQ(namesOf(shown), QStringList{QStringLiteral("frmT_Lessons")});
    }

    // With a special lesson of the school the enrolment dialog opens, and the card is read again.
    exec(branch_, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES (4, 'Πιάνο', 'Ε', 1)"));
    for (const char *item : {"NewLesson", "mnuFirstNewLessonOnCurrentSchool"}) {
        SCOPED_TRACE(item);
        ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Yes);
        // Taken anew in each pass, because the row added during the first pass stays in the
        // database.
        const int before = f->Dt_M_ETHSIA->rowCount();
        const QList<Shown> shown = modalsDuring([&] { run(f, item); },
                                                [&](QWidget *) {
                                                    // Written behind the card's back while the dialog is
                                                    // open. The card can show the row only by reading
                                                    // the database again after the dialog has closed.
                                                    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, "
                                                                                 "MAUHMA, XARAKTHRAS, ANEGGR) VALUES "
                                                                                 "(12, 1, 'Άρπα', 'Ε', '+')"));
                                                });
        EXPECT_EQ(namesOf(shown), QStringList{QStringLiteral("frmS_NewLesson")});
        EXPECT_EQ(f->Dt_M_ETHSIA->rowCount(), before + 1) << "the card is read again";
    }
}

TEST_F(CardCommands, TheCreditNoteNeedsADocumentOfTheLastYear)
{
    // The limit lies one year before the clock's day, so the fixed clock decides on which side of
    // it the rows below fall.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2025, 10, 5), QTime(10, 0)));
    // None of these counts: a day too old, cancelled, on credit, an expense, deleted, zero.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (AGM, DATE, AMMOUNT, CANCELED, ONCREDIT, EXPENSE, DELETED) VALUES "
                                 "(12, '2024-10-04', 10, 0, 0, 0, 0), (12, '2025-01-10', 10, 1, 0, 0, 0), "
                                 "(12, '2025-01-10', 10, 0, 1, 0, 0), (12, '2025-01-10', 10, 0, 0, 1, 0), "
                                 "(12, '2025-01-10', 10, 0, 0, 0, 1), (12, '2025-01-10', 0, 0, 0, 0, 0), "
                                 "(13, '2025-01-10', 10, 0, 0, 0, 0)"));
    StudentsForm *f = open();
    {
        // Every run has its own ScriptedPrompts, so texts() holds the messages of that run only.
        ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        EXPECT_TRUE(modalsDuring([&] { run(f, "mnuRefundInvoice"); }).isEmpty());
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("Δεν έχουν εκδοθεί παραστατικά για αυτόν τον σπουδαστή μετά από 05/10/2024")});
    }
    // One dated exactly a year back counts.
    exec(branch_, QStringLiteral("INSERT INTO O_APOD (AGM, DATE, AMMOUNT) VALUES (12, '2024-10-05', 10)"));
    // The insert names none of the four flag columns, so this document counts through the table's
    // defaults.
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    EXPECT_EQ(namesOf(modalsDuring([&] { run(f, "mnuRefundInvoice"); })),
              QStringList{QStringLiteral("frmS_Pistvtiko")});
}

TEST_F(CardCommands, TheMassIssueAsksFirst)
{
    StudentsForm *f = open();
    {
        ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::No);
        EXPECT_TRUE(modalsDuring([&] { run(f, "mnuAutoAPY"); }).isEmpty());
        // Must stop the test on failure, as the next line takes the first message.
        ASSERT_EQ(prompts.messages().size(), 1u);
        const platform::ui::MessageRequest &asked = prompts.messages()[0].request;
        EXPECT_EQ(asked.text, QStringLiteral("Θα εκτυπωθεί σειρά παραστατικών για συγκεκριμένο χρονικό διάστημα\n"
                                             "Να προχωρήσω;"));
        EXPECT_EQ(asked.buttons, platform::ui::Buttons::YesNo);
        EXPECT_EQ(asked.icon, platform::ui::Icon::Question);
        // The second button of Yes and No is No, so pressing Enter by habit does not start the
        // printing.
        EXPECT_EQ(asked.defaultButton, 2);
    }
    ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Yes);
    EXPECT_EQ(namesOf(modalsDuring([&] { run(f, "mnuAutoAPY"); })),
              QStringList{QStringLiteral("frmO_AutoAPY")});
}

TEST_F(CardCommands, TheOtherSchoolTipNamesTheSchool)
{
    StudentsForm *f = open();
    // Enrolment 11 belongs to school 2 while school 1 is current.
    chooseEnrolment(f->Dt_M_ETHSIA, 11);
    run(f, "mnuOtherSchoolLessonInfo");
    EXPECT_TRUE(testsupport::tipTexts().contains(QStringLiteral("Το μάθημα ανήκει στη σχολή: Ωδείο Βορρά")));
}

TEST_F(CardCommands, TheCardIsReadAgainAfterTheDialogsThatChangeIt)
{
    exec(branch_, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID) VALUES (9, 'Ο''Νιλ', 'Ε', 1)"));
    // SetUp gives the enrolments no LESSON_ID; this one now points at a real lesson of the current
    // school.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET LESSON_ID = 9 WHERE ETHSIA_ID = 10"));
    StudentsForm *f = open();
    // Ignores which dialog is open: the same row goes in during every command, and only the
    // reading back differs.
    const auto addLesson = [this](QWidget *) {
        exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR) "
                                     "VALUES (12, 1, 'Άρπα', 'Ε', '+')"));
    };
    // The last value tells whether the card is read again. The history and the certificate leave
    // it as it was, so the row added meanwhile stays unseen.
    const std::tuple<const char *, const char *, bool> commands[] = {
        {"StudentHistory", "frmS_History", false},     {"mnuCertificate", "frmS_Pistop", false},
        {"mnu_Std_YpMau_exams", "frmS_ExamYpmau", true}, {"mnuGroupAdd", "frmStudGroupAdd", true},
        {"mnuAddYpMauDebt", "frmS_AddDebt", true},      {"EditLesson", "frmS_NewLesson", true},
        {"Renewal", "frmS_NewLesson", true}};
    for (const auto &[item, dialog, refreshed] : commands) {
        SCOPED_TRACE(item);
        // Chosen again in each pass, because reading the card again may have moved the current
        // row.
        chooseEnrolment(f->Dt_M_ETHSIA, 10);
        ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Yes);
        const int before = f->Dt_M_ETHSIA->rowCount();
        EXPECT_EQ(namesOf(modalsDuring([&] { run(f, item); }, addLesson)),
                  QStringList{QString::fromLatin1(dialog)});
        EXPECT_EQ(f->Dt_M_ETHSIA->rowCount(), refreshed ? before + 1 : before);
        // Brings the card level with the database before the next pass. Without it the rows added
        // during the history and the certificate would first appear after the general exams,
        // giving before + 3 instead of before + 1.
        f->MainStudRefresh();
    }
}

TEST_F(CardCommands, TheHistoryAndTheGeneralExamsReadTheCardsChoice)
{
    StudentsForm *f = open();
    chooseEnrolment(f->Dt_M_ETHSIA, 10);
    QString caption;
    const auto read = [&](QWidget *w) { caption = w->windowTitle(); };
    modalsDuring([&] { run(f, "StudentHistory"); }, read);
    // Only both ends of the title are checked: the fixed beginning and the lesson of the chosen
    // enrolment.
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Ιστορικό / ")) && caption.endsWith(QStringLiteral("-Ο'Νιλ")))
        << caption.toStdString();
    modalsDuring([&] { run(f, "mnu_Std_YpMau_exams"); }, read);
    // The general lesson is named although the chosen enrolment is Ο'Νιλ.
    EXPECT_EQ(caption, QStringLiteral("Εξετάσεις (Θεωρία)"));
}

TEST_F(CardCommands, TheDocumentTemplatesGetTheStudentTheFolderAndTheEnrolmentQuery)
{
    StudentsForm *f = open();
    chooseEnrolment(f->Dt_M_ETHSIA, 10);
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);  // the folder holds no template
    QVariant path, pattern, values;
    QString query;
    const QList<Shown> shown = modalsDuring([&] { run(f, "mnuStudReport"); },
                                            [&](QWidget *w) {
                                                // Read while the dialog is open and kept in locals,
                                                // since the window may no longer exist once
                                                // modalsDuring returns.
                                                path = w->property("FilePath");
                                                pattern = w->property("FilePattern");
                                                values = w->property("MainQueryParameters");
                                                query = w->findChild<QPlainTextEdit *>(QStringLiteral("txtMainQuery"))
                                                            ->toPlainText();
                                            });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, f->lblStudent->text());
    EXPECT_EQ(path.toString(), State().TemplatesFolderPath);
    EXPECT_EQ(pattern.toString(), QStringLiteral("*.docx"));
    // The expected text comes from stored statement 178 itself, so the check is about which
    // statement is used and not about its wording.
    EXPECT_EQ(query, GetSQL(178, {Variant(qint64(10))}).sql);
    // The enrolment's id travels beside the query as a value to bind.
    EXPECT_EQ(values.toList(), QVariantList{QVariant(qlonglong(10))});
}

// ---------------------------------------------------------------------------------------------
// Adding the student to groups

TEST(GroupSearch, FindsTheFirstGroupHoldingTheTypedTextFolded)
{
    // The names are in the folded form of INDEX_NAME, capitals without accents; the typed text is
    // folded before comparing, so "Χορωδία" finds ΧΟΡΩΔΙΑ.
    const QStringList names{QStringLiteral("ΒΑ"), QStringLiteral("ΧΟΡΩΔΙΑ"), QStringLiteral("Ο'ΝΙΛ"),
                            QStringLiteral("50% ΕΚΠΤΩΣΗ")};
    // "α" occurs in ΒΑ and in ΧΟΡΩΔΙΑ, and the first row wins. "%" finds only the name that really
    // contains it, and "_", "*" and "?" are no wildcards. Empty or blank text finds nothing,
    // although an empty string is part of every name.
    const std::pair<const char *, int> cases[] = {
        {"χορ", 1},  {"Χορωδία", 1}, {"ρωδ", 1}, {"α", 0},   {"ο'ν", 2}, {"%", 3},
        {"_", -1},   {"*", -1},      {"?", -1},  {"  ", -1}, {"", -1},   {"ζζ", -1}};
    for (const auto &[typed, row] : cases)
        EXPECT_EQ(GroupSearchRow(names, QString::fromUtf8(typed)), row) << typed;
}

// Puts groups and memberships on top of the card's data, again before the test opens the card.
class GroupAdd : public CardCommands {
protected:
    void SetUp() override
    {
        CardCommands::SetUp();
        // Χορωδία and ΒΑ hold the student; Α, Ορχήστρα and a group of every school do not; another
        // school's group and a deleted one are not offered.
        exec(branch_, QStringLiteral(
                          "INSERT INTO GROUPS (GROUP_ID, NAME, INDEX_NAME, Category, SCHOOL_ID, DELETED) VALUES "
                          "(1, 'Χορωδία', 'ΧΟΡΩΔΙΑ', 'Ομάδα', 1, 0), (2, 'ΒΑ', 'ΒΑ', 'Κατηγορία', 1, 0), "
                          "(3, 'Α', 'Α', 'Κατηγορία', 1, 0), (4, 'Ορχήστρα', 'ΟΡΧΗΣΤΡΑ', 'Ομάδα', 0, 0), "
                          "(5, 'Βορράς', 'ΒΟΡΡΑΣ', 'Ομάδα', 2, 0), (6, 'Παλιά', 'ΠΑΛΙΑ', 'Ομάδα', 1, 1)"));
        // The link to group 3 is a deleted one, so the student does not count as its member. Group
        // 4 is held by student 13 alone, which makes its number of members 1.
        exec(branch_, QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM, DELETED) VALUES (1, 12, 0), (2, 12, 0), "
                                     "(3, 12, 1), (4, 13, 0)"));
    }

    // Finds the row by its name, so the tests do not depend on the order in which the dialog lists
    // the groups; -1 if it is not offered.
    static int rowOf(frmStudGroupAdd &d, const QString &name)
    {
        for (int r = 0; r < d.Data1->rowCount(); ++r)
            if (d.Data1->value(r, QStringLiteral("Name")).toString() == name)
                return r;
        return -1;
    }
};

TEST_F(GroupAdd, AddsTheStudentToGroupsNotYetHeld)
{
    StudentsForm *f = open();
    QStringList offered, stillOpen;
    QString listed, listedAfter, found, afterMiss;
    // The starting values are the opposite of what is expected, so the checks fail if the dialog
    // never opens.
    bool memberAdd = true, oneLetterAdd = false, greyAfterMiss = false;
    int sumOfOrchestra = -1;
    modalsDuring([&] { run(f, "mnuGroupAdd"); }, [&](QWidget *w) {
        // A cast to a reference throws if another window comes up, so the wrong dialog cannot go
        // unnoticed.
        auto &d = dynamic_cast<frmStudGroupAdd &>(*w);
        for (int r = 0; r < d.Data1->rowCount(); ++r)
            offered.append(d.Data1->value(r, QStringLiteral("Name")).toString());
        listed = d.Text1->toPlainText();
        sumOfOrchestra = d.Data1->value(rowOf(d, QStringLiteral("Ορχήστρα")), QStringLiteral("SumOfMembers")).toInt();
        d.DBGrid1->selectRow(rowOf(d, QStringLiteral("Χορωδία")));
        memberAdd = d.cmdAdd->isEnabled();
        // "Α" ends the listed "ΒΑ" but the student is not in it.
        d.DBGrid1->selectRow(rowOf(d, QStringLiteral("Α")));
        oneLetterAdd = d.cmdAdd->isEnabled();
        d.cmdAdd->click();
        // Folded to ΟΡΧΗ, which begins ΟΡΧΗΣΤΡΑ; the search makes that row current, and the next
        // click on Add works on it.
        testsupport::typeText(d.txtGroupSearch, QStringLiteral("ορχη"));
        found = d.Data1->value(d.Data1->currentRow(), QStringLiteral("Name")).toString();
        d.cmdAdd->click();
        listedAfter = d.Text1->toPlainText();
        testsupport::saveTestPicture(&d, QStringLiteral("frmStudGroupAdd"));
        testsupport::typeText(d.txtGroupSearch, QStringLiteral("ζζ"));
        afterMiss = d.Data1->value(d.Data1->currentRow(), QStringLiteral("Name")).toString();
        greyAfterMiss = d.txtGroupSearch->palette().color(QPalette::Base) == QColor(190, 190, 190);
        // Asked before Cancel is clicked, to see whether the two adds alone had closed the dialog.
        if (d.isVisible())
            stillOpen.append(QStringLiteral("open"));
        d.cmdCancel->click();
    });
    EXPECT_EQ(offered.size(), 4);
    EXPECT_FALSE(offered.contains(QStringLiteral("Βορράς")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Παλιά")));
    EXPECT_EQ(sumOfOrchestra, 1);
    EXPECT_EQ(listed, QStringLiteral("Χορωδία\nΒΑ\n"));
    EXPECT_EQ(listedAfter, QStringLiteral("Χορωδία\nΒΑ\nΑ\nΟρχήστρα\n"));
    EXPECT_FALSE(memberAdd);
    EXPECT_TRUE(oneLetterAdd);
    EXPECT_EQ(found, QStringLiteral("Ορχήστρα"));
    EXPECT_EQ(afterMiss, QStringLiteral("Ορχήστρα")) << "no match keeps the row";
    EXPECT_TRUE(greyAfterMiss);
    EXPECT_EQ(stillOpen, QStringList{QStringLiteral("open")}) << "the dialog stays open after the adds";

    // Sorted in the inner query because group_concat promises no order of its own. A group linked
    // twice would show up as a repeated number.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(GROUP_ID) FROM (SELECT GROUP_ID FROM M_GROUPLink "
                                             "WHERE AGM = 12 AND NOT DELETED ORDER BY GROUP_ID)"))
                  .toString(),
              QStringLiteral("1,2,3,4"));
    // One entry for each add, in the order of the clicks.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT group_concat(ActionTitle, '|') FROM (SELECT "
                                                                "ActionTitle FROM Actions ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("Student added to Group Α|Student added to Group Ορχήστρα"));
    // The card shows the new groups.
    EXPECT_EQ(f->Dt_GROUPS->rowCount(), 4);
}

TEST_F(GroupAdd, ASchoolWithoutGroupsLeavesAddDisabled)
{
    State().CurrentSchoolID = 3;
    // Ορχήστρα belongs to every school through its 0 and would still be offered in school 3;
    // moving it to school 1 leaves no group to list.
    exec(branch_, QStringLiteral("UPDATE GROUPS SET SCHOOL_ID = 1 WHERE SCHOOL_ID = 0"));
    StudentsForm *f = open();
    int rows = -1;
    bool add = true;
    modalsDuring([&] { run(f, "mnuGroupAdd"); }, [&](QWidget *w) {
        auto &d = dynamic_cast<frmStudGroupAdd &>(*w);
        rows = d.Data1->rowCount();
        add = d.cmdAdd->isEnabled();
        // click() has no effect on a disabled button; the empty Actions table below confirms it.
        d.cmdAdd->click();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(add);
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions")).toInt(), 0);
}

TEST_F(GroupAdd, AMembershipAddedMeanwhileIsNotWrittenTwice)
{
    // Called directly, without the dialog. Only a deleted link to group 3 exists, so the first
    // call adds the student.
    EXPECT_TRUE(StudentGroupAdd(branch_, 3, Variant(qint64(12)), QStringLiteral("Α")));
    // The same call again, as from a dialog whose list is out of date: the membership is found and
    // the answer is false.
    EXPECT_FALSE(StudentGroupAdd(branch_, 3, Variant(qint64(12)), QStringLiteral("Α")));
    EXPECT_TRUE(StudentIsGroupMember(branch_, Variant(qint64(12)), 3));
    // The deleted link from SetUp is left out of the count, so 1 is the membership just added.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM M_GROUPLink WHERE GROUP_ID = 3 AND NOT DELETED")).toInt(), 1);
    // The second call wrote no user action either.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions")).toInt(), 1);
}

}  // namespace
