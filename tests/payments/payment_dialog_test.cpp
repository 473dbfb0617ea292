/*
 * Drives the payment window with keys and clicks and reads the result from its widgets and from
 * the tables. The helper open hands over the student, the amount and the charges before the window
 * is shown, because loading already uses them. After that, given puts the charge list and the
 * money box into one short text, so a test can follow money as it moves between the two. Later
 * tests cover refusals, saving, the settings, and the automatic run, in which the window saves
 * without any click.
 */
#include "money_fixture.h"
#include "payments/frmStudPayment.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "support/modal_window.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

class PaymentDialog : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        // Saving records user actions in a database of its own, which must exist before a dialog
        // saves; one test reads the actions back.
        UserActionsDBEnsure();
        State().CurrentUserID = 1;
        State().CurrentUserName = QStringLiteral("Δοκιμαστής");
        State().CurrentUserCode = QStringLiteral("*NOCODE*");
    }
    void TearDown() override
    {
        // The state is shared by the whole process, so a flag left on would make later dialogs
        // behave as in an automatic run.
        State().AutoReceiptsRunning = false;
        MoneyTest::TearDown();
    }
    // The student of the charges that addCharge adds.
    static ShownStudent student()
    {
        ShownStudent s;
        s.present = true;
        s.agm = Variant(7);
        s.surname = Variant(QStringLiteral("Παπαδόπουλος"));
        s.name = Variant(QStringLiteral("Γιώργος"));
        s.fatherName = Variant(QStringLiteral("Νικόλαος"));
        s.nameLabel = QStringLiteral("Παπαδόπουλος Γιώργος");
        s.addressLabel = QStringLiteral("Αθηνάς 5");
        s.agmLabel = QStringLiteral("7");
        return s;
    }
    // A dialog opened for the student and first activated.
    std::unique_ptr<frmStudPayment> open(const QString &money = QString(), const ChargeSelection &charges = {})
    {
        auto d = std::make_unique<frmStudPayment>();
        d->PrpStudent = student();
        d->PrpMoney = money;
        d->PrpSQL = charges;
        d->show();
        // Lets the window handle its show and activation events before a test looks at it.
        QCoreApplication::processEvents();
        return d;
    }
    static QString given(const frmStudPayment &d)
    {
        QStringList out;
        // Charges come in list order, a dash for one not selected, and after the bar what is left
        // in the box. The mark "*" follows an amount that covers its charge only in part: "30,00
        // 50,00 20,00* | 0" has the 40 charge paid with 20.
        for (const ChargeRow &r : d.chargeRows())
            out << (r.selected ? r.given.toGreekText() + r.mark : QStringLiteral("-"));
        return out.join(QLatin1Char(' ')) + QStringLiteral(" | ") + d.Text3->text();
    }
    static void click(frmStudPayment &d, int row)
    {
        // visualItemRect answers in viewport coordinates, so the click must go to the viewport and
        // not to the list itself.
        const QRect r = d.DBList1->visualItemRect(d.DBList1->item(row));
        QTest::mouseClick(d.DBList1->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(PaymentDialog, SpreadingAndClicksGiveTheChargesTheirAmounts)
{
    for (const char *owed : {"30", "50", "40"})
        addCharge(QString::fromLatin1(owed));
    auto d = open();
    // the name squeezed and padded to 50
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Εισπράξεις - ") + QStringLiteral("Παπαδόπουλος Γιώργος (Νικόλαος)").leftJustified(50));
    EXPECT_EQ(d->DBList1->count(), 3);
    EXPECT_TRUE(d->DBList1->item(0)->text().endsWith(QStringLiteral(" - 30,00")));
    EXPECT_FALSE(d->Command3->isEnabled());
    EXPECT_FALSE(d->Command1->isEnabled());
    typeText(d->Text3, QStringLiteral("100"));
    EXPECT_TRUE(d->Command3->isEnabled());
    // Spreading gives whole charges only: 100 less 30 leaves 70, less 50 leaves 20, and the 40
    // does not fit in that, so 20 stays in the box.
    QTest::mouseClick(d->Command3, Qt::LeftButton);
    EXPECT_EQ(given(*d), QStringLiteral("30,00 50,00 - | 20"));
    EXPECT_TRUE(d->Command1->isEnabled());
    EXPECT_TRUE(d->Text1->toPlainText().endsWith(QStringLiteral("         80,00")));
    saveTestPicture(d.get(), QStringLiteral("frmStudPayment"));
    // a click on the third gives it the 20 left, in part; a second gives it back
    click(*d, 2);
    EXPECT_EQ(given(*d), QStringLiteral("30,00 50,00 20,00* | 0"));
    click(*d, 2);
    EXPECT_EQ(given(*d), QStringLiteral("30,00 50,00 - | 20"));
    // releasing everything leaves nothing to save
    click(*d, 0);
    // The released amounts return to the box: 20 + 30 + 50 = 100.
    click(*d, 1);
    EXPECT_EQ(given(*d), QStringLiteral("- - - | 100"));
    EXPECT_FALSE(d->Command1->isEnabled());
    // 0,50: no spreading, a click still takes it
    d->Text3->clear();
    typeText(d->Text3, QStringLiteral("0,50"));
    EXPECT_FALSE(d->Command3->isEnabled());
    click(*d, 1);
    EXPECT_EQ(given(*d), QStringLiteral("- 0,50* - | 0"));
}

TEST_F(PaymentDialog, RespreadingReleasesWhatTheBoxCovers)
{
    addCharge(QStringLiteral("30"));
    addCharge(QStringLiteral("80"));
    auto d = open();
    typeText(d->Text3, QStringLiteral("100"));
    QTest::mouseClick(d->Command3, Qt::LeftButton);
    EXPECT_EQ(given(*d), QStringLiteral("30,00 - | 70"));
    // The second press starts from the 70 in the box. The first charge is released, which makes
    // 100, and that now covers the 80 that did not fit before, leaving 20.
    QTest::mouseClick(d->Command3, Qt::LeftButton);
    EXPECT_EQ(given(*d), QStringLiteral("- 80,00 | 20"));
}

TEST_F(PaymentDialog, WrongAmountsAndMissingNumbersAreToldAndNothingIsSaved)
{
    addCharge(QStringLiteral("50"));
    auto d = open();
    ScriptedPrompts prompts;
    // One answer for each expected message: a click without money, spreading without money, two
    // wrong amounts and a wrong document number.
    for (int i = 0; i < 5; ++i)
        prompts.answer(platform::ui::Answer::Ok);
    click(*d, 0);
    EXPECT_EQ(prompts.lastText(), GetMessage(33));
    // Called directly because the button is disabled while the box is empty, and a mouse click on
    // a disabled button does nothing.
    d->Command3_Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Δεν έχετε βάλει χρήματα"));
    typeText(d->Text3, QStringLiteral("1a"));
    EXPECT_EQ(prompts.lastText(), GetMessage(32));
    EXPECT_EQ(d->Text3->text(), QString());
    // "1,2" is still accepted; it is the second comma that brings the message. As with the letter
    // above, the whole box is emptied, not just the last key.
    typeText(d->Text3, QStringLiteral("1,2,"));
    EXPECT_EQ(prompts.count(), 4);
    EXPECT_EQ(d->Text3->text(), QString());
    // a handwritten document needs its number
    typeText(d->Text3, QStringLiteral("20"));
    click(*d, 0);
    d->Check1->setChecked(false);
    EXPECT_TRUE(d->Text2->isVisible());
    // The last character is a Greek letter, so this is no number. The window stays open for a
    // correction and no document is stored.
    typeText(d->Text2, QStringLiteral("12α"));
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    EXPECT_EQ(prompts.lastText(), GetMessage(309));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(0));
}

TEST_F(PaymentDialog, AnAmountOfTheCallerIsSpreadAtLoadAndOnlySavingLeaves)
{
    const qint64 a = addCharge(QStringLiteral("30"));
    addCharge(QStringLiteral("20"));
    const qint64 c = addCharge(QStringLiteral("25"));
    // The amount is exactly 30 + 25, so both chosen charges are covered. The charge of 20 is
    // outside the selection and is not listed.
    auto d = open(QStringLiteral("55"), ChargeSelection::ofCharges({a, c}));
    EXPECT_EQ(given(*d), QStringLiteral("30,00 25,00 | 0"));
    EXPECT_FALSE(d->Command2->isEnabled());
    // With an amount from the caller, closing and Escape are both refused and Command2 is
    // disabled, so the caller's money cannot be dropped by leaving the window.
    d->close();
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    // the save: one document of the two charges, the students window told, the actions kept
    d->Check1->setChecked(true);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->savedId(), 1);
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, AMMOUNT, NAME, AGM, PaymentSource FROM O_APOD")),
              QStringLiteral("Α1/55/Παπαδόπουλος Γιώργος/7/1"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(M_DEBT_ID) FROM O_TAMEIO")),
              Variant(QStringLiteral("%1,%2").arg(a).arg(c)));
    // group_concat joins rows as they reach it, so the inner query sorts them by ID first.
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT group_concat(ActionTitle, '|') FROM (SELECT ActionTitle FROM Actions ORDER BY ID)")),
              Variant(QStringLiteral("Invoice Start|frmStudPayment->SaveDebt|Invoice End, Μηχανογραφική")));
    EXPECT_TRUE(MoneyInvariantsHold(branch_));
}

TEST_F(PaymentDialog, WithoutChargesNothingCanBeSaved)
{
    addCharge(QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("30"));  // paid already
    auto d = open();
    EXPECT_EQ(d->DBList1->count(), 0);
    typeText(d->Text3, QStringLiteral("10"));
    QTest::mouseClick(d->Command3, Qt::LeftButton);
    EXPECT_FALSE(d->Command1->isEnabled());
    // No amount came from a caller here, so Command2 does close the window.
    QTest::mouseClick(d->Command2, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(PaymentDialog, CreditSecondCounterAndTheIndicatorFollowTheSettings)
{
    addCharge(QStringLiteral("30"));
    setting(QStringLiteral("ApodPermitUseOfSecondCounter"), QStringLiteral("True"));
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = '@ub '"));
    auto d = open();
    // In Qt, setChecked signals only on a change. Clearing first makes sure that setting the box
    // runs the dialog's handler, whatever its state was.
    d->Check1->setChecked(false);
    d->Check1->setChecked(true);
    EXPECT_TRUE(d->chkSecondCounter->isVisible());
    EXPECT_TRUE(d->chkSecondCounter->isChecked());
    EXPECT_FALSE(d->Text2->isVisible());
    EXPECT_EQ(d->DBComboPaymentSources->currentText(), QStringLiteral("Μετρητά"));
    // Credit moves the payment source from cash to the credit one and shows the credit number,
    // while the document keeps its type and still takes its number from a counter.
    d->chkCredit->setChecked(true);
    EXPECT_TRUE(d->creditFlag());
    EXPECT_TRUE(d->txtCreditNo->isVisible());
    EXPECT_EQ(d->DBComboPaymentSources->currentText(), QStringLiteral("Επί πιστώσει"));
    EXPECT_EQ(d->ComboInvoiceTypes->currentText(), QStringLiteral("Απόδειξη Παροχής Υπηρεσιών"));
    EXPECT_TRUE(d->counterFlag());
    // without the sender program the lamps are grey and the label struck through
    EXPECT_EQ(frmStudPayment::shapeColour(d->Shape1[1]), kLampGrey);
    EXPECT_TRUE(d->Label1[18]->font().strikeOut());
    EXPECT_FALSE(d->imgMyDataSend->isVisible());
    QTest::mouseClick(d->Command2, Qt::LeftButton);
}

TEST_F(PaymentDialog, TheAutomaticRunSavesAtOnceWithItsPaymentSource)
{
    const qint64 a = addCharge(QStringLiteral("40"));
    setting(QStringLiteral("ApodAutoPaymentSource"), QStringLiteral("2"));
    State().AutoReceiptsRunning = true;
    // Built by hand and not through open, whose show would already start the automatic run before
    // exec.
    frmStudPayment d;
    d.PrpStudent = student();
    d.PrpSQL = ChargeSelection::ofCharges({a});
    d.PrpMoney = QStringLiteral("40");
    exec(common_, QStringLiteral("UPDATE USERS SET DEBTS_PrintBill = 1"));  // printed by the program
    // Nobody clicks: the dialog has to save and close by itself, or exec would never return.
    d.exec();
    EXPECT_EQ(d.savedId(), 1);
    // Source 2 and its text come from the setting, not from the cash default, and the last field
    // marks the document as made by the automatic run.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT PaymentSource, Comments, AutoCreated FROM O_APOD")),
              QStringLiteral("2/Κάρτα/1"));
}

}  // namespace testsupport
