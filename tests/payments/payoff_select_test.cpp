// The pay-off choice: the three options, the amount's tests in their order, the answer with its
// five items, and the defaults of the first activation.
#include "payments/payments.h"

#include "money_fixture.h"
#include "platform/os/clock.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;

namespace {

const QString kEmpty = QStringLiteral("Για να γίνει εξόφληση πρέπει να υπάρχει ποσόν");
const QString kDigits = QStringLiteral("Επιτρέπονται μόνον αριθμοί και ένα ','");
const QString kZero = QStringLiteral("Δεν γίνεται εξόφληση με μηδενικό ποσόν");
const QString kOver = QStringLiteral("Δεν είναι δυνατόν το ποσόν που έδωσε να υπερβαίνει το χρέος");

class PayoffSelectTest : public testsupport::MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        clock_ = std::make_unique<platform::os::ScopedFixedClock>(QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
    }
    void TearDown() override
    {
        form_.reset();
        clock_.reset();
        MoneyTest::TearDown();
    }
    frmO_PayoffSelect &open(const QString &owed = QStringLiteral("100"))
    {
        form_ = std::make_unique<frmO_PayoffSelect>();
        form_->lblInfo->setText(QStringLiteral("Β17 - Παπαδόπουλος Γιώργος"));
        form_->lblPoson->setText(owed);
        form_->show();
        return *form_;
    }
    // Option 1 with the text typed, then cmdExit.
    void leaveWithPart(const QString &typed)
    {
        form_->Option1[1]->click();
        testsupport::typeText(form_->txtPoson, typed);
        form_->cmdExit->click();
    }

    std::unique_ptr<platform::os::ScopedFixedClock> clock_;
    std::unique_ptr<frmO_PayoffSelect> form_;
};

TEST_F(PayoffSelectTest, TheAmountTestsInTheirOrder)
{
    struct Case {
        const char *amount, *owed, *message;
    };
    const Case cases[] = {
        {"", "100", "empty"},      {",", "100", "digits"},   {"1.000", "100", "digits"},
        {"12,5,0", "100", "digits"}, {"-5", "100", "digits"}, {"0", "100", "zero"},
        {"0,00", "100", "zero"},   {"0,001", "100", "zero"}, {"100,01", "100", "over"},
        {"45,51", "45,5", "over"}, {"100", "100", ""},       {"12,50", "100", ""},
        {",5", "100", ""},         {"45,5", "45,5", ""},
    };
    const QMap<QString, QString> texts{{QStringLiteral("empty"), kEmpty},
                                       {QStringLiteral("digits"), kDigits},
                                       {QStringLiteral("zero"), kZero},
                                       {QStringLiteral("over"), kOver},
                                       {QString(), QString()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const PayOffAmountRefusal r = PayOffAmountCheck(QString::fromUtf8(c.amount), QString::fromUtf8(c.owed));
        EXPECT_EQ(r.text, texts.value(QString::fromLatin1(c.message)));
        EXPECT_EQ(r.selectText, !r.text.isEmpty() && r.text != kEmpty);
    }
}

TEST_F(PayoffSelectTest, FirstActivationPresetsTheDefaultSourceAndNow)
{
    // The default source first whatever its order; deleted ones left out.
    exec(branch_, QStringLiteral("UPDATE AS_PaymentSources SET Isdefault = (ID = 3), DELETED = (ID = 2)"));
    frmO_PayoffSelect &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Είσπραξη"));
    EXPECT_FALSE(f.Frame1->isVisible());
    EXPECT_EQ(f.DBComboPaymentSources->currentText(), QStringLiteral("Επιταγή"));
    EXPECT_EQ(f.DBComboPaymentSources->itemText(1), QStringLiteral("Μετρητά"));
    EXPECT_EQ(f.DBComboPaymentSources->findText(QStringLiteral("Κάρτα")), -1);
    EXPECT_EQ(f.DTPicker1->dateTime(), QDateTime(QDate(2025, 11, 3), QTime(9, 15)));
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_PayoffSelect"));

    // A later activation keeps what the operator chose.
    f.DBComboPaymentSources->setCurrentIndex(2);
    f.hide();
    f.show();
    EXPECT_EQ(f.DBComboPaymentSources->currentIndex(), 2);
}

TEST_F(PayoffSelectTest, TheOptionsAndTheirAnswers)
{
    testsupport::ScriptedPrompts prompts;

    // The whole amount: the owed text, not editable.
    frmO_PayoffSelect &whole = open(QStringLiteral("45,5"));
    whole.Option1[0]->click();
    EXPECT_TRUE(whole.Frame1->isVisible());
    EXPECT_EQ(whole.txtPoson->text(), QStringLiteral("45,5"));
    EXPECT_FALSE(whole.txtPoson->isEnabled());
    whole.cmdExit->click();
    EXPECT_FALSE(whole.isVisible());
    EXPECT_EQ(whole.answer().text(), QStringLiteral("1§45,5§1§Μετρητά§03/11/2025 09:15:00"));

    // A part, typed with spaces around it: trimmed in the box and in the answer.
    open();
    leaveWithPart(QStringLiteral("  12,50 "));
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_EQ(form_->txtPoson->text(), QStringLiteral("12,50"));
    EXPECT_EQ(form_->answer().kind, QStringLiteral("1"));
    EXPECT_EQ(form_->answer().amountText, QStringLiteral("12,50"));

    // Nothing after typing: kind 2 with the typed text; the frame hides again.
    open();
    form_->Option1[1]->click();
    testsupport::typeText(form_->txtPoson, QStringLiteral("30"));
    form_->Option1[2]->click();
    EXPECT_FALSE(form_->Frame1->isVisible());
    form_->cmdExit->click();
    EXPECT_EQ(form_->answer().text().section(QStringLiteral("§"), 0, 1), QStringLiteral("2§30"));

    // No option: an empty kind, no test made.
    open();
    form_->cmdExit->click();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->answer().kind, QString());
    EXPECT_EQ(prompts.count(), 0);
}

TEST_F(PayoffSelectTest, ARefusedAmountKeepsTheWindowOpenWithTheTextSelected)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    frmO_PayoffSelect &f = open();
    leaveWithPart(QStringLiteral("100,01"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(prompts.lastText(), kOver);
    EXPECT_EQ(f.txtPoson->selectedText(), QStringLiteral("100,01"));
    EXPECT_EQ(f.answer().kind, QString());

    // Esc runs the same tests: the window stays until the amount passes.
    f.txtPoson->selectAll();
    testsupport::typeText(f.txtPoson, QStringLiteral("0,00"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(prompts.lastText(), kZero);
    f.txtPoson->clear();
    f.cmdExit->click();
    EXPECT_EQ(prompts.lastText(), kEmpty);
    EXPECT_EQ(prompts.count(), 3);
    testsupport::typeText(f.txtPoson, QStringLiteral("100"));
    QTest::keyClick(f.txtPoson, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.answer().text().section(QStringLiteral("§"), 0, 1), QStringLiteral("1§100"));
}

TEST_F(PayoffSelectTest, ShownModallyWithTheHeadingAndTheOwedAmount)
{
    testsupport::whileModal<frmO_PayoffSelect>(
        [](frmO_PayoffSelect &f) {
            EXPECT_EQ(f.lblInfo->text(), QStringLiteral("Β17 - Παπαδόπουλος"));
            EXPECT_EQ(f.lblPoson->text(), QStringLiteral("1234,5"));
            f.Option1[0]->click();
            f.cmdExit->click();
        },
        [](frmO_PayoffSelect &f) { f.hide(); });
    const PayOffAnswer a = PayOffSelectShow(nullptr, QStringLiteral("Β17 - Παπαδόπουλος"), platform::Money::fromCents(123450));
    EXPECT_EQ(a.kind, QStringLiteral("1"));
    EXPECT_EQ(a.amountText, QStringLiteral("1234,5"));
    EXPECT_EQ(a.sourceId.toInt(), 1);
}

}  // namespace
