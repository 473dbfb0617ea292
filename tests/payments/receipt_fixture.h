#pragma once
// Receipts and their texts: a school with its VAT rate and template, a student, saved documents
// with their stored lines, the charges of a receipt as the payment dialog hands them over, and the
// expected texts kept as files under tests/payments/golden (VARTO_GOLDEN_WRITE=1 rewrites them).

#include "money_fixture.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "payments/receipt_texts.h"
#include "platform/os/clock.h"
#include "platform/report/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

// Four line patterns under a header that uses every header placeholder.
inline const QString kFourLineTemplate = QStringLiteral(
    "@SCHOOLNAME\r\n"
    "ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ Αρ. @NUM  @DATE @TIME\r\n"
    "Μαθητής: @AGM @LNAME @FNAME του @FATHERNAME\r\n"
    "Διεύθυνση: @STREET, @ZCODE @TOWN\r\n"
    "Α.Φ.Μ.: @AFM Δ.Ο.Υ.: @DOY Υπόχρεος: @TAXOBLIGED\r\n"
    "Αιτιολογία          |     Ποσόν|Μάθημα        |Έκπτ.|   ΦΠΑ| Καθαρό\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR\r\n"
    "@REASON             |@AMMOUNT|@LESSON       |@DISC|@VATR|@WOVATR\r\n"
    "Σύνολο: @TOTAL (@EURO)\r\n"
    "Ολογράφως: @DR_IN_WORDS\r\n"
    "ΦΠΑ @VATRATE%: @VATTOTAL  Καθαρό: @WOVATTOTAL  Κρατήσεις: @DEDUCTSUM\r\n"
    "@CREDITSTATUS\r\n");

class ReceiptTest : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        varto::UserActionsDBEnsure();
        varto::WorkingState &s = varto::State();
        s.setPreparedFolders();
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.TerminalName = QStringLiteral("ΤΑΜΕΙΟ");
        QDir().mkpath(s.InvoicesFolderPath);
        QDir().mkpath(s.InvTemplatesFolderPath);
        QDir().mkpath(path(QStringLiteral("pdf")));
        platform::report::setPdfFolder(path(QStringLiteral("pdf")));
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET NAME = 'Ωδείο Αρμονία', VATRate = 24, InvoiceForm = ?"),
             {platform::Variant(kFourLineTemplate)});
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, POLH, TK, ODOS, AFM, DOY, "
                                     "TaxObligedLastName, TaxObligedFirstName) VALUES (815, 'Παπαδόπουλος ', "
                                     "' Γιώργος', 'Νικόλαος', 'Αθήνα', '10552', 'Αθηνάς 5', '123456789', NULL, "
                                     "'Παπαδοπούλου', 'Μαρία')"));
    }
    void TearDown() override
    {
        platform::report::setPdfFolder(QString());
        varto::State().AutoReceiptsRunning = false;
        MoneyTest::TearDown();
    }
    // A saved document with its stored totals and lines (amount, VAT, net).
    void document(qint64 id, const QString &number, const QString &vat, const QString &net, bool onCredit,
                  const QList<std::array<const char *, 3>> &lines)
    {
        exec(branch_, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD, AGM, VATAmount, NetAmount, ONCREDIT) "
                                     "VALUES (?, ?, 815, ?, ?, ?)"),
             {platform::Variant(id), platform::Variant(number), platform::Variant(vat.toDouble()),
              platform::Variant(net.toDouble()), platform::Variant(onCredit ? 1 : 0)});
        for (const auto &l : lines)
            exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, AMMOUNT, VATAmount, NetAmount) VALUES (?, ?, ?, ?)"),
                 {platform::Variant(id), platform::Variant(QString::fromLatin1(l[0]).toDouble()),
                  platform::Variant(QString::fromLatin1(l[1]).toDouble()),
                  platform::Variant(QString::fromLatin1(l[2]).toDouble())});
    }
    // A selected charge as the payment dialog leaves it.
    static varto::ChargeRow charge(const char *due, const char *given, const QString &mark, const QString &lesson,
                                   const QString &reason, const QString &discount = QStringLiteral("(0%)"))
    {
        varto::ChargeRow r;
        r.selected = true;
        r.rowText = QString::fromLatin1(due).leftJustified(12) + lesson + QStringLiteral(" - ") + reason;
        r.given = *platform::Money::fromText(QString::fromLatin1(given));
        r.mark = mark;
        r.lesson = lesson;
        r.reason = reason;
        r.discountText = discount;
        return r;
    }
    varto::ReceiptInput receipt(qint64 id, const QString &number, const QString &total, const varto::ChargeRows &rows)
    {
        varto::ReceiptInput in;
        in.number = number;
        in.total = total;
        in.documentId = id;
        in.student = varto::StudentRowRead(815);
        in.rows = rows;
        in.date = QDate(2025, 10, 1);
        return in;
    }
    static QString golden(const QString &name)
    {
        // The source tree's folder: the test runs in the build tree, where __FILE__ is relative.
        return QStringLiteral(QT_TESTCASE_SOURCEDIR "/payments/golden/") + name;
    }
    // The bytes equal the golden file's, byte for byte.
    static void expectGolden(const QByteArray &actual, const QString &name)
    {
        QFile f(golden(name));
        if (qEnvironmentVariableIsSet("VARTO_GOLDEN_WRITE")) {
            QDir().mkpath(QFileInfo(f).absolutePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(actual);
            f.close();
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(f.readAll(), actual) << name.toStdString() << "\n" << actual.toStdString();
    }
    static QByteArray fileBytes(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QStringList pdfs() const { return QDir(path(QStringLiteral("pdf"))).entryList(QDir::Files); }

    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2025, 10, 1), QTime(10, 30, 0))};
};

}  // namespace testsupport
