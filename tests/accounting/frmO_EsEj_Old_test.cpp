/*
 * Drives the older income and expense window through clicks and keys and checks both what it shows
 * and what it writes to the branch database. The window is made through the main window's
 * registered maker, so the registration is tested along with it. One test follows the boxes as the
 * choices change. The other saves twice in the same window, and its second document relies on the
 * date and choices left by the first.
 */
#include "old_entry_fixture.h"

#include "accounting/frmO_EsEj_Old.h"
#include "core/messages_counters.h"
#include "shell/main_commands.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace varto;
using platform::Variant;

namespace testsupport {

class OldEntryWindow : public OldEntryTest {
protected:
    void TearDown() override
    {
        // Destroyed before the base tears down what the window was opened on.
        form_.reset();
        OldEntryTest::TearDown();
    }
    // The window as the main window's command makes it.
    frmO_EsEj_Old &open()
    {
        // Fills the table of makers, so it must run before the lookup by name.
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmO_EsEj_Old"));
        EXPECT_TRUE(bool(maker));
        // The cast is not checked: it relies on this name being registered with the maker of this
        // very class. The window is made without a parent, so form_ is its sole owner.
        form_.reset(static_cast<frmO_EsEj_Old *>(maker(nullptr)));
        form_->show();
        form_->activateWindow();
        // In Qt a widget has the focus only while its window is active, so without this wait the
        // focus checks below could fail by chance.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return *form_;
    }
    // The texts of the list in their order, so a whole box can be compared at once.
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    std::unique_ptr<frmO_EsEj_Old> form_;
};

TEST_F(OldEntryWindow, TheChoicesShowAndHideTheirBoxesAndTheAmountIsCheckedAtEveryChange)
{
    frmO_EsEj_Old &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Έσοδα - Έξοδα"));
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("Ποσόν :"));
    EXPECT_EQ(f.Label1[4]->text(), QStringLiteral("Α.Φ.Μ. και Δ.Ο.Υ. :"));
    EXPECT_EQ(f.Frame1->title(), QStringLiteral("Είδος καταχώρησης"));
    // an expense at opening, dated today, nothing chosen, the first payment source offered
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_TRUE(f.Check1->isHidden());
    EXPECT_TRUE(f.txtCreditNo->isHidden());
    EXPECT_EQ(f.DTPicker1->date(), QDate(2025, 10, 1));
    EXPECT_EQ(f.DBCombo1->itemText(0), QStringLiteral("000.100.001 - Δίδακτρα"));
    EXPECT_EQ(f.DBCombo1->itemData(0).toString(), QStringLiteral("000.100.001"));
    EXPECT_EQ(f.DBCombo1->currentIndex(), -1);
    EXPECT_EQ(f.DBComboPaymentSources->currentText(), QStringLiteral("Μετρητά"));
    EXPECT_FALSE(f.cmdSave->isEnabled());
    // Lets the focus change queued at opening take effect before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Text1[0]->hasFocus());
    // The box that has the focus is painted yellow.
    EXPECT_EQ(f.Text1[0]->palette().color(QPalette::Base), QColor(255, 255, 0));

    // The amount: a pasted text with two commas is refused and emptied; a good one enables save.
    f.Text1[0]->setText(QStringLiteral("12,5,0"));
    EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(32)});
    EXPECT_TRUE(f.Text1[0]->text().isEmpty());
    EXPECT_FALSE(f.cmdSave->isEnabled());
    // Typed key by key, so the check sees each stage: 1, then 12, then 12 with a comma, and so on.
    // A comma with nothing after it must pass, or the amount could never be typed.
    typeText(f.Text1[0], QStringLiteral("12,50"));
    EXPECT_EQ(f.Text1[0]->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(f.cmdSave->isEnabled());
    // Still the one message from the pasted text, so no stage of the typing was refused.
    EXPECT_EQ(prompts_.count(), 1);

    // Enter and the arrows move through the boxes.
    QTest::keyClick(f.Text1[0], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Text1[1]->hasFocus());
    QTest::keyClick(f.Text1[1], Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Text1[2]->hasFocus());
    QTest::keyClick(f.Text1[2], Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.Text1[1]->hasFocus());

    // Income shows the receipt box; ticking it disables the number; expense unticks and hides it.
    f.Option1[0]->click();
    EXPECT_FALSE(f.Check1->isHidden());
    f.Check1->click();
    EXPECT_FALSE(f.Text1[3]->isEnabled());
    EXPECT_FALSE(f.Label1[3]->isEnabled());
    f.Option1[1]->click();
    EXPECT_TRUE(f.Check1->isHidden());
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_TRUE(f.Text1[3]->isEnabled());
    // Back to income: the receipt box returns unticked, so the earlier tick was dropped and not
    // merely hidden.
    f.Option1[0]->click();
    EXPECT_FALSE(f.Check1->isHidden());
    EXPECT_FALSE(f.Check1->isChecked());

    // On credit: the credit number and the credit payment sources.
    f.chkCredit->click();
    EXPECT_FALSE(f.txtCreditNo->isHidden());
    EXPECT_FALSE(f.Label1[8]->isHidden());
    // Credit replaces the list of payment sources with one entry; unticking brings back the full
    // five.
    EXPECT_EQ(items(f.DBComboPaymentSources), QStringList{QStringLiteral("Επί πιστώσει")});
    saveTestPicture(&f, QStringLiteral("frmO_EsEj_Old"));
    f.chkCredit->click();
    EXPECT_TRUE(f.txtCreditNo->isHidden());
    EXPECT_EQ(f.DBComboPaymentSources->count(), 5);

    // Esc presses the end button.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(OldEntryWindow, ASaveKeepsTheChoicesAndEmptiesTheBoxes)
{
    frmO_EsEj_Old &f = open();
    // No account: message 45 and nothing written.
    f.Text1[0]->setText(QStringLiteral("150"));
    f.cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(45));
    EXPECT_EQ(documents(), QStringLiteral("0:0"));

    // An expense on credit.
    f.DBCombo1->setCurrentIndex(1);
    f.Text1[1]->setText(QStringLiteral("Ήχος Α.Ε."));
    // Typed in small letters and in one piece; the save below stores it in capitals and splits it
    // into series and number.
    f.Text1[3]->setText(QStringLiteral("τ-5"));
    f.chkCredit->click();
    f.txtCreditNo->setText(QStringLiteral("4455"));
    f.DTPicker1->setDate(QDate(2025, 9, 30));
    f.cmdSave->click();
    // "τ-5" becomes Τ-5, with Τ- as the series and 5 as the number. Both amounts are 150, and the
    // credit number is kept in CREDITCARD.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, Seira, Arithmos, AMMOUNT, C_AMMOUNT, CREDITCARD, PaymentSource, "
                                             "DATE FROM O_APOD")),
              QStringLiteral("Τ-5/Τ-/5/150/150/4455/6/2025-09-30"));
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT ACCOUNT_NO, C_AMMOUNT FROM O_TAMEIO")), QStringLiteral("000.100.002/150"));
    for (QLineEdit *box : f.Text1)
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(f.DBCombo1->currentIndex(), -1);
    EXPECT_FALSE(f.cmdSave->isEnabled());
    // The date, the kind and the credit choice with its number survive the save, so several papers
    // of one sort can be entered in a row. The account and the text boxes do not.
    EXPECT_EQ(f.DTPicker1->date(), QDate(2025, 9, 30));
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_TRUE(f.chkCredit->isChecked());
    EXPECT_EQ(f.txtCreditNo->text(), QStringLiteral("4455"));

    // A printed income paid by card: numbered from the counter, previewed, and the first
    // payment source offered again when the preview has closed.
    f.chkCredit->click();
    f.Option1[0]->click();
    f.Check1->click();
    f.DBCombo1->setCurrentIndex(0);
    f.Text1[0]->setText(QStringLiteral("80"));
    f.DBComboPaymentSources->setCurrentIndex(1);
    // Set up before the click, because the save does not return until the preview is closed. The
    // handler copies the text while the preview still exists and then closes it.
    whileModal<frmG_InvShow>([this](frmG_InvShow &d) {
        previewText_ = d.Text1Text();
        d.close();
    },
                             [](frmG_InvShow &d) { d.close(); });
    f.cmdSave->click();
    // Α42 is a number that nobody typed. The date is still the 30/09/2025 chosen for the first
    // document.
    EXPECT_TRUE(previewText_.startsWith(QStringLiteral("ΑΠΟΔΕΙΞΗ Αρ. Α42  30/09/2025 10:30:00\r\n")))
        << previewText_.toStdString();
    // EXPENSE = 0 picks the second document, the first one being an expense. The second entry of
    // the list was chosen, which is stored as source 2 with its name in Comments.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD, SCRIPT, PaymentSource, Comments FROM O_APOD WHERE EXPENSE = 0")),
              QStringLiteral("Α42/0/2/Κάρτα"));
    // The payment source does not keep its place: it was at 1 and returns to the first, while the
    // receipt box stays ticked.
    EXPECT_EQ(f.DBComboPaymentSources->currentIndex(), 0);
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_TRUE(breaches().isEmpty()) << breaches().join(QLatin1Char('\n')).toStdString();
}

}  // namespace testsupport
