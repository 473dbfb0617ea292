/*
 * Drives the enrolment dialog as an operator would and checks both the widgets and the rows that
 * result. Each test opens the dialog for an action (NEW, EDIT or RENEW), picks list entries or
 * types, then clicks Save or Cancel. Saving a new enrolment or a renewal goes on to the debt
 * editor, which a handler set beforehand answers; questions and messages take their answers from
 * scripted prompts. The last test covers the small date dialog by itself, without a database.
 */
#include "lesson_enrolment_fixture.h"

#include "core/messages_counters.h"
#include "enrolment/frmS_DebtEdit.h"
#include "enrolment/frmS_NewLesson.h"
#include "students/frmS_HmDiagr.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace varto;
using platform::Variant;

namespace {

class NewLessonWindow : public testsupport::LessonEnrolmentTest {
protected:
    // The constructor takes no arguments, so the action, record and student must be set before
    // show(). Events are then processed so that work queued by showing the window is done when the
    // test gets it. A recId of 0 goes with a new enrolment.
    std::unique_ptr<frmS_NewLesson> open(const QString &action, qint64 recId = 0)
    {
        auto d = std::make_unique<frmS_NewLesson>();
        d->PrpAction = action;
        d->PrpRecID = recId;
        d->StudentAGM = Variant(7.0);
        d->StudentID = Variant(qint64(70));
        d->StudentCaption = QStringLiteral("Παπαδόπουλος Γιώργος");
        d->show();
        QApplication::processEvents();
        return d;
    }
    static void choose(QComboBox *list, const QString &text)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the old
        // choice; the text in the message tells which entry was missing.
        const int at = list->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        list->setCurrentIndex(at);
    }
    // The cast is unchecked, so the index must belong to a spin box. The tests use 0 (year of
    // study) and 3 (semester) here, and 2, 4 and 7 with box() for line edits.
    static QSpinBox *spin(frmS_NewLesson &d, int index) { return static_cast<QSpinBox *>(d.Text1[index]); }
    static QLineEdit *box(frmS_NewLesson &d, int index) { return static_cast<QLineEdit *>(d.Text1[index]); }
    qint64 counter() const
    {
        return scalar(branch_, QStringLiteral("SELECT M_ET_INSTANCE FROM SYSTEM_COUNTERS")).toInt();
    }
};

TEST_F(NewLessonWindow, ANewEnrolmentShowsItsDefaultsAndSavesIntoTheDebtEditor)
{
    // Read before the dialog opens, because opening it for a new enrolment already takes the next
    // period number.
    const qint64 before = counter();
    auto d = open(QStringLiteral("NEW"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Παπαδόπουλος Γιώργος / Εγγραφή νέου μαθήματος"));
    EXPECT_EQ(d->SSTab1->currentIndex(), 0);
    EXPECT_EQ(counter(), before + 1);
    EXPECT_EQ(d->Instance(), before + 1);
    EXPECT_EQ(d->DBCb_LESSON->currentText(), QStringLiteral("Βιολί")) << "the first lesson by name";
    EXPECT_EQ(d->DBCb_TYPOS_EGGR->currentText(), QStringLiteral("Αρχάριος"));
    EXPECT_EQ(d->DBCb_STATUS->currentData().toString(), QStringLiteral("+"));
    EXPECT_EQ(d->DBCb_TYPOS_AMOIBHS->currentText(), QStringLiteral("Με το μαθητή"));
    EXPECT_EQ(d->DTP_HMEG->date(), QDate(2024, 10, 5));
    EXPECT_EQ(spin(*d, 0)->value(), 1);
    EXPECT_EQ(spin(*d, 3)->value(), 1);
    EXPECT_EQ(d->Dt_DebtScenes->currentText(), QStringLiteral("Δόσεις"));
    EXPECT_EQ(d->Label1[18]->text(), QStringLiteral("Δόσεις"));
    EXPECT_FALSE(d->cmdAddDebt->isEnabled());
    EXPECT_FALSE(d->Text1[8]->isEnabled());
    // Text1[8] follows the check box: disabled at first, enabled once it is ticked.
    d->Check1->setChecked(true);
    EXPECT_TRUE(d->Text1[8]->isEnabled());

    choose(d->DBCb_LESSON, QStringLiteral("Πιάνο"));
    // Of the three K_ETHSIA rows, 22 is for another lesson and 23 is piano at school 2, so row 21
    // alone joins the blank entry.
    EXPECT_EQ(d->DBCb_TEACHER->count(), 2) << "no teacher and the school's piano teacher";
    // Class set 1 holds Α1, Β1 and ΥΚ; Τ1 belongs to set 2. Nothing is preselected, so the
    // operator has to pick a class.
    EXPECT_EQ(d->DBCb_CLASS->count(), 3);
    EXPECT_EQ(d->DBCb_CLASS->currentIndex(), -1);
    choose(d->DBCb_CLASS, QStringLiteral("Β΄ τάξη"));
    // A status other than the default is chosen on purpose: the stored row below still has "+",
    // since a new enrolment does not take the status from the list.
    choose(d->DBCb_STATUS, QStringLiteral("Διέκοψε τη φοίτηση"));
    d->SSTab1->setCurrentIndex(1);
    testsupport::saveTestPicture(d.get(), QStringLiteral("frmS_NewLesson"));

    // Focus colours of the boxes.
    d->SSTab1->setCurrentIndex(0);
    // Focus colours depend on the widget really getting focus, so the window is activated first
    // and events are processed after each move.
    d->activateWindow();
    d->Text1[7]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->Text1[7]->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(d->Text1[7]->palette().color(QPalette::Text), QColor(0, 0, 255));
    d->Text1[4]->setFocus();
    QApplication::processEvents();
    EXPECT_NE(d->Text1[7]->palette().color(QPalette::Base), QColor(255, 255, 0));

    QString editorAction;
    // The value -1 cannot be a row count, so an editor that never opened shows up as a failure
    // below.
    int editorRows = -1;
    // The handlers must be in place before Save is clicked: the click opens the debt editor
    // modally and control comes back here after it has closed.
    testsupport::whileModal<frmS_DebtEdit>(
        [&](frmS_DebtEdit &e) {
            editorAction = e.prpAction();
            editorRows = e.DBGrid1->model()->rowCount();
            e.Command1->click();
        },
        [](frmS_DebtEdit &e) { e.done(0); });
    d->Save->click();
    QApplication::processEvents();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(editorAction, QStringLiteral("NEW"));
    // One row for each of the three lines of scenario 2, the default that the dialog preselected.
    EXPECT_EQ(editorRows, 3);
    // The condition picks out the new lesson: the fixture's enrolment has ID 10, and the related
    // general lessons added with it carry 'Υ'. INSTANCE is the number taken when the dialog
    // opened, not a second one taken at saving.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANEGGR, TAJH, MAUHMA, TEACH_CRED, INSTANCE FROM M_ETHSIA WHERE ETHSIA_ID > 10 "
                                  "AND XARAKTHRAS = 'Ε'")),
              QStringList{QStringLiteral("+|Β1|Πιάνο|0|%1").arg(before + 1)});
    EXPECT_EQ(actions().first(), QStringLiteral("Lesson NEW"));
}

TEST_F(NewLessonWindow, CancelAfterANewEnrolmentLeavesNoRowAndTheCounterMoved)
{
    const qint64 before = counter(), enrolments = count(QStringLiteral("M_ETHSIA"));
    auto d = open(QStringLiteral("NEW"));
    d->Cancel->click();
    // The dialog overwrites its own action, which is how a caller can tell a cancelled dialog from
    // a saved one.
    EXPECT_EQ(d->PrpAction, QStringLiteral("CANCEL"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA")), enrolments);
    // The number taken at opening is not given back, so period numbers may have gaps and nothing
    // may count on them being consecutive.
    EXPECT_EQ(counter(), before + 1);
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(NewLessonWindow, RequiredEntriesClassTypeAndDateRules)
{
    auto d = open(QStringLiteral("NEW"));
    choose(d->DBCb_LESSON, QStringLiteral("Πιάνο"));
    // no class: refused, the label red
    EXPECT_FALSE(d->RequiredFieldsCheck());
    // Label 1 belongs to the class and label 0 to the lesson, so the mark falls on the missing
    // entry and leaves the filled one alone.
    EXPECT_TRUE(d->Label1[1]->styleSheet().contains(QStringLiteral("255, 0, 0")));
    EXPECT_TRUE(d->Label1[0]->styleSheet().isEmpty());
    // Picking this class also sets the enrolment type of the same name, so the check passes with
    // no further choice.
    choose(d->DBCb_CLASS, QStringLiteral("Υπό κατάταξη"));
    EXPECT_EQ(d->DBCb_TYPOS_EGGR->currentText(), QStringLiteral("Υπό κατάταξη"));
    EXPECT_TRUE(d->RequiredFieldsCheck());
    EXPECT_TRUE(d->Label1[1]->styleSheet().isEmpty()) << "earlier marks are cleared";
    // A transfer makes the previous school (Text1[4], label 8) a required entry, though it is
    // optional for the type chosen before.
    choose(d->DBCb_TYPOS_EGGR, QStringLiteral("Από Μετεγγραφή"));
    EXPECT_FALSE(d->RequiredFieldsCheck());
    EXPECT_TRUE(d->Label1[8]->styleSheet().contains(QStringLiteral("255, 0, 0")));
    const qint64 enrolments = count(QStringLiteral("M_ETHSIA"));
    // Save makes the same check itself: the window stays open and no row is added.
    d->Save->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA")), enrolments);
    testsupport::typeText(box(*d, 4), QStringLiteral("Ωδείο Πάτρας"));
    EXPECT_TRUE(d->RequiredFieldsCheck());

    // The semester follows the enrolment date in both directions: 12 March gives 2, and going back
    // to 12 September gives 1.
    d->DTP_HMEG->setDate(QDate(2025, 3, 12));
    EXPECT_EQ(spin(*d, 3)->value(), 2);
    d->DTP_HMEG->setDate(QDate(2024, 9, 12));
    EXPECT_EQ(spin(*d, 3)->value(), 1);

    // a lesson whose name holds a quote
    choose(d->DBCb_LESSON, QStringLiteral("Τραγούδι 'Τζαζ'"));
    // Position 0 of the teacher list is the "no teacher" entry, so the first teacher is at 1. The
    // class list has no such entry and starts at 0.
    EXPECT_EQ(d->DBCb_TEACHER->itemText(1), QStringLiteral("Βασιλείου Άννα"));
    EXPECT_EQ(d->DBCb_CLASS->itemText(0), QStringLiteral("Πρώτη φωνής"));
    d->Cancel->click();
}

TEST_F(NewLessonWindow, ACorrectionLocksWhatItMustAndLogsAClassChange)
{
    // The row is changed before the dialog opens, because the dialog reads it at that point.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET LASTEXAMTYPE = 240, KAUHGHTHS = 21, TROPOS_PLHR_KAUHGHTH = 2, TYPOS_EGGR = 'Κανονική', "
                                 "ANEGGR = '+' WHERE ETHSIA_ID = 10"));
    // Declared before the dialog, so it is destroyed after it and is there for any prompt the
    // dialog raises.
    testsupport::ScriptedPrompts prompts;
    auto d = open(QStringLiteral("EDIT"), 10);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Παπαδόπουλος Γιώργος / Διόρθωση στοιχείων μαθήματος"));
    EXPECT_FALSE(d->DBCb_LESSON->isEnabled());
    EXPECT_FALSE(d->DBCb_TYPOS_EGGR->isEnabled()) << "an exam of kind 240 fixes the type";
    // isVisibleTo asks about the frame's own state relative to the dialog, so the result does not
    // depend on the window being on screen.
    EXPECT_FALSE(d->Frame2->isVisibleTo(d.get()));
    // Extra charges need a stored enrolment to belong to; the same button is disabled for a new
    // one.
    EXPECT_TRUE(d->cmdAddDebt->isEnabled());
    EXPECT_EQ(d->DBCb_TEACHER->currentText(), QStringLiteral("Νικολάου Ελένη"));
    EXPECT_EQ(d->DBCb_TYPOS_AMOIBHS->currentText(), QStringLiteral("Ανά ώρα"));
    EXPECT_EQ(d->DBCb_CLASS->currentData().toString(), QStringLiteral("Α1"));
    // The mark compares the chosen class with the stored one and does not record that the list was
    // touched: Α1 to Β1 sets it, back to Α1 clears it, Β1 sets it again.
    EXPECT_FALSE(d->ClassChangedMark());
    choose(d->DBCb_CLASS, QStringLiteral("Β΄ τάξη"));
    EXPECT_TRUE(d->ClassChangedMark());
    choose(d->DBCb_CLASS, QStringLiteral("Α΄ τάξη"));
    EXPECT_FALSE(d->ClassChangedMark());
    choose(d->DBCb_CLASS, QStringLiteral("Β΄ τάξη"));

    // No to the extra charges: nothing made, nothing logged.
    prompts.answer(platform::ui::Answer::No);
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    d->cmdAddDebt->click();
    EXPECT_EQ(prompts.messages().back().request.title, QStringLiteral("Δημιουργία επιπλέον πίνακα χρεώσεων"));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_TRUE(actions().isEmpty());

    // Saving a correction shows message 100, which needs an answer of its own. No debt editor
    // opens on this path, so no handler for one is set.
    prompts.answer(platform::ui::Answer::Ok);
    d->Save->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prompts.lastText(), GetMessage(100));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    // The one line is the fixture's registration line; a correction updates it and adds none.
    EXPECT_EQ(count(QStringLiteral("M_IST")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT TAJH, KAUHGHTHS, TROPOS_PLHR_KAUHGHTH FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList{QStringLiteral("Β1|21|2")});
    // Changing the class directly leaves a second entry after the ordinary one, with the name of
    // the new class. Had the mark been cleared, the first entry would stand alone.
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("Lesson EDIT"),
                                      QStringLiteral("Lesson EDIT. User changed class level directly. Β΄ τάξη")}));
}

TEST_F(NewLessonWindow, ARenewalRaisesTheYearOnceEvenAfterTheDateDialog)
{
    // The old date, 10 June 2024, lies before the school year start of 1 September 2024, so the
    // renewal counts as a new year of study and 2 becomes 3.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET HMEG = '2024-06-10', EF = 2, DMARK = '2024-06-30' WHERE ETHSIA_ID = 10"));
    const qint64 before = counter();
    auto d = open(QStringLiteral("RENEW"), 10);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Παπαδόπουλος Γιώργος / Ανανέωση εγγραφής"));
    EXPECT_EQ(spin(*d, 0)->value(), 3);
    EXPECT_EQ(d->DTP_HMEG->date(), QDate(2024, 10, 5));
    EXPECT_EQ(d->DBCb_TYPOS_EGGR->currentText(), QStringLiteral("Επανεγγραφή (συνεχίζει)"));
    EXPECT_FALSE(d->DBCb_TYPOS_EGGR->isEnabled());
    EXPECT_EQ(d->Label1[10]->text(), QStringLiteral("30/06/2024"));
    // This text is a probe: if the dialog prepared its fields again after the date dialog closes,
    // it would be lost.
    box(*d, 2)->setText(QStringLiteral("Κείμενο"));

    // The withdrawal date dialog closes over it: nothing is prepared again.
    QString shown;
    testsupport::whileModal<frmS_HmDiagr>(
        [&](frmS_HmDiagr &h) {
            shown = h.Label1->text();
            h.DTPicker1->setDate(QDate(2024, 7, 1));
            h.Command1->click();
        },
        [](frmS_HmDiagr &h) { h.done(0); });
    // The click handler is called directly and returns once the date dialog has closed, so the
    // checks below see the final state.
    d->Label1_Click(10);
    EXPECT_EQ(shown, QStringLiteral("Κυριακή 30 Ιουνίου 2024"));
    EXPECT_EQ(d->Label1[10]->text(), QStringLiteral("01/07/2024"));
    // A second preparation would show here as year 4 and, on the next line, as a counter two above
    // its start.
    EXPECT_EQ(spin(*d, 0)->value(), 3);
    EXPECT_EQ(counter(), before + 1);
    EXPECT_EQ(box(*d, 2)->text(), QStringLiteral("Κείμενο"));
    choose(d->DBCb_CLASS, QStringLiteral("Β΄ τάξη"));

    QString editorAction;
    testsupport::whileModal<frmS_DebtEdit>(
        [&](frmS_DebtEdit &e) {
            editorAction = e.prpAction();
            e.Command1->click();
        },
        [](frmS_DebtEdit &e) { e.done(0); });
    d->Save->click();
    EXPECT_EQ(editorAction, QStringLiteral("RENEW"));
    // The withdrawal date is Null after the save, even though 01/07/2024 had just been picked: a
    // renewal clears it. The row keeps its ID and takes the new period number.
    EXPECT_EQ(rows(QStringLiteral("SELECT EF, DMARK, INSTANCE, PARAT_YPPO FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList{QStringLiteral("3|-|%1|Κείμενο").arg(before + 1)});
    EXPECT_EQ(count(QStringLiteral("M_IST WHERE LINE_TYPE = 120")), 1);
}

TEST_F(NewLessonWindow, TwoDialogsOnOneEnrolmentAndAPurgedOne)
{
    testsupport::ScriptedPrompts prompts;
    // Both dialogs must read the row before either saves; opened after the first save, the second
    // would hold current data and be accepted.
    auto first = open(QStringLiteral("EDIT"), 10), second = open(QStringLiteral("EDIT"), 10);
    box(*first, 7)->setText(QStringLiteral("Πρώτος"));
    box(*second, 7)->setText(QStringLiteral("Δεύτερος"));
    first->Save->click();
    EXPECT_FALSE(first->isVisible());
    prompts.answer(platform::ui::Answer::Ok);
    second->Save->click();
    EXPECT_TRUE(second->isVisible()) << "the second dialog keeps its entries";
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEnrolmentChangedMeanwhile));
    // The refused save wrote nothing, so the first dialog's supervisor is still there.
    EXPECT_EQ(rows(QStringLiteral("SELECT SUPERVISOR FROM M_ETHSIA WHERE ETHSIA_ID = 10")), QStringList{QStringLiteral("Πρώτος")});
    second->Cancel->click();

    exec(branch_, QStringLiteral("DELETE FROM M_ETHSIA WHERE ETHSIA_ID = 10"));
    // Opening the dialog is what raises the message this time, so the answer has to be queued
    // before open() is called.
    prompts.answer(platform::ui::Answer::Ok);
    auto gone = open(QStringLiteral("EDIT"), 10);
    QApplication::processEvents();
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgEnrolmentGone));
    EXPECT_FALSE(gone->isVisible());
}

// A plain TEST: the dialog gets its date through the constructor and needs neither the data folder
// nor the fixed clock.
TEST(WithdrawalDateDialog, ShowsThePickedDateInFullAndHandsItBack)
{
    frmS_HmDiagr h(QDate(2024, 10, 5));
    h.show();
    QApplication::processEvents();
    EXPECT_EQ(h.Label1->text(), QStringLiteral("Σάββατο 5 Οκτωβρίου 2024"));
    EXPECT_TRUE(h.windowFlags() & Qt::FramelessWindowHint);
    h.DTPicker1->setDate(QDate(2024, 12, 24));
    EXPECT_EQ(h.Label1->text(), QStringLiteral("Τρίτη 24 Δεκεμβρίου 2024"));
    testsupport::saveTestPicture(&h, QStringLiteral("frmS_HmDiagr"));
    // Escape closes a Qt dialog by default, so this holds only while the dialog handles that key
    // itself.
    QTest::keyClick(&h, Qt::Key_Escape);
    EXPECT_TRUE(h.isVisible()) << "only OK closes it";
    // The window has no frame, so moving it is up to the dialog's own mouse handling on Label2; a
    // right-button drag of 55 by 35 pixels must leave the position as it was.
    const QPoint at = h.pos();
    QTest::mousePress(h.Label2, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseMove(h.Label2, QPoint(60, 40));
    QTest::mouseRelease(h.Label2, Qt::RightButton, {}, QPoint(60, 40));
    EXPECT_EQ(h.pos(), at) << "the right button does not drag";
    h.Command1->click();
    EXPECT_FALSE(h.isVisible());
    // The picked date can still be read after the dialog has closed, which is when a caller needs
    // it.
    EXPECT_EQ(h.PickedDate(), QDate(2024, 12, 24));
}

}  // namespace
