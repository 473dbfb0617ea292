#pragma once
// The older income and expense entry: a school with series Α (printed, counter at 41) and Χ
// (handwritten), a school rate of 24 and a receipt template with two detail lines.

#include "../payments/receipt_fixture.h"

#include "accounting/old_entry.h"
#include "payments/frmG_InvShow.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"

namespace testsupport {

// Every placeholder of the older receipt, a second detail line, and line placeholders without
// their column's blanks.
inline const QString kOldEntryTemplate = QStringLiteral(
    "ΑΠΟΔΕΙΞΗ Αρ. @NUM  @DATE @TIME\r\n"
    "Κύριος: @LNAME|@FNAME|@AGM|@FATHERNAME\r\n"
    "Διεύθυνση: @STREET|@ZCODE|@TOWN\r\n"
    "Α.Φ.Μ.: @AFM|@DOY|@TAXOBLIGED|@SCHOOLNAME\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR|\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR|\r\n"
    "Σημ.: @REASON|@LESSON|\r\n"
    "Σύνολο: @TOTAL [@EURO]\r\n"
    "Ολογράφως: @DR_IN_WORDS\r\n"
    "ΦΠΑ @VATRATE%: @VATTOTAL  Καθαρό: @WOVATTOTAL\r\n"
    "@DEDUCTSUM @CREDITSTATUS\r\n");

class OldEntryTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = 'Α', InvoiceForm = ?"),
             {platform::Variant(kOldEntryTemplate)});
        exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = 41"));
        prompts_.answerAllWith(platform::ui::Answer::Ok);
    }
    void TearDown() override
    {
        varto::SetMoneyWriteStepHook({});
        ReceiptTest::TearDown();
    }
    // An expense of 150 at the first account, paid in cash.
    static varto::OldEntryInput entry()
    {
        varto::OldEntryInput in;
        in.amountText = QStringLiteral("150");
        in.name = QStringLiteral("Ήχος Α.Ε.");
        in.reason = QStringLiteral("Κουρδίσματα  πιάνων   Οκτωβρίου");
        in.afm = QStringLiteral("099999999 Α' Αθηνών");
        in.address = QStringLiteral("Σταδίου 10");
        in.date = QDate(2025, 10, 2);
        in.account = QStringLiteral("000.100.001");
        in.paymentSource = platform::Variant(1);
        in.paymentSourceText = QStringLiteral("Μετρητά");
        return in;
    }
    // Saves; a preview that opens is closed at once (its text and log row kept).
    qint64 save(const varto::OldEntryInput &in)
    {
        previewed_ = false;
        if (in.printed && !in.expense && !varto::OldEntryCheck(in))
            whileModal<varto::frmG_InvShow>(
                [this](varto::frmG_InvShow &d) {
                    previewed_ = true;
                    previewText_ = d.Text1Text();
                    previewRow_ = d.lblApodPrintedID->text();
                    d.close();
                },
                [](varto::frmG_InvShow &d) { d.close(); });
        cleared_ = 0;
        return varto::OldEntryDocumentSave(in, [this] { ++cleared_; });
    }
    QString counter() const { return scalar(branch_, QStringLiteral("SELECT AR_APOD FROM SYSTEM_COUNTERS")).toString(); }
    QString documents() const
    {
        return scalar(branch_, QStringLiteral("SELECT (SELECT count(*) FROM O_APOD) || ':' || (SELECT count(*) FROM O_TAMEIO)"))
            .toString();
    }
    // The invariants that concern this entry: it writes no VAT analysis, so the rules on
    // VATAmount, NetAmount and StartAmount do not apply.
    QStringList breaches() const
    {
        QStringList out;
        for (const QString &b : MoneyInvariantBreaches(branch_))
            if (!b.contains(QLatin1String("StartAmount")) && !b.contains(QLatin1String("NetAmount")) &&
                !b.contains(QLatin1String("VATAmount")))
                out << b;
        return out;
    }
    static QString goldenPath(const QString &name)
    {
        return QStringLiteral(QT_TESTCASE_SOURCEDIR "/accounting/golden/") + name;
    }
    // The text equals the golden file's (VARTO_GOLDEN_WRITE=1 rewrites it).
    static void expectGoldenText(const QString &text, const QString &name)
    {
        QFile f(goldenPath(name));
        if (qEnvironmentVariableIsSet("VARTO_GOLDEN_WRITE")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
            f.close();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()), text) << name.toStdString();
    }

    ScriptedPrompts prompts_;
    bool previewed_ = false;
    QString previewText_, previewRow_;
    int cleared_ = 0;
};

}  // namespace testsupport
