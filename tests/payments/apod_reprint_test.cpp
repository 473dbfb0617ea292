// The reprint of printed documents: the criteria and the log query, the text a row prints, the
// text copies found by exact number only, and the window driven offscreen.
#include "payments/payments.h"

#include "../accounting/cash_book_fixture.h"
#include "core/messages_counters.h"
#include "lib/files.h"
#include "payments/frmG_InvShow.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/modal_window.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using testsupport::Doc;

namespace {

// Adds to the cash book fixture a logged document, a search by criteria and a text copy on disk.
class Reprint : public testsupport::CashBookTest {
protected:
    // A document of the student with its log row; the log row's ID.
    qint64 logged(const char *number, qint64 agm, const char *date = "2025-10-01", const char *printed = nullptr)
    {
        Doc d{number, "10.00"};
        d.date = date;
        const qint64 doc = add(d);
        // The created text is always filled and the printed text is null unless given, so a test
        // can tell which of the two the window shows.
        exec(branch_,
             QStringLiteral("INSERT INTO O_APODPRINTED (APOD_ID, AGM, TimeCreated, User, TextCreated, TextPrinted) "
                            "VALUES (?, ?, '2025-10-01 10:30:00', 'Δοκιμαστής', ?, ?)"),
             {Variant(doc), Variant(agm), Variant(QStringLiteral("ΑΠΟΔΕΙΞΗ ") + QString::fromUtf8(number)),
              printed ? Variant(QString::fromUtf8(printed)) : Variant::null()});
        // Nothing else writes to the log during the test, so the highest ID is that of the row
        // just added.
        return scalar(branch_, QStringLiteral("SELECT max(ID) FROM O_APODPRINTED")).toInt();
    }
    // The numbers the criteria find, in the query's order; "221" when they are refused.
    QString found(ReprintCriteria c)
    {
        // ReprintSearchQuery() rewrites the criteria it is given, so this works on the copy passed
        // in. No query means that the criteria were refused.
        const std::optional<BoundSql> q = ReprintSearchQuery(c);
        if (!q)
            return QStringLiteral("221");
        platform::db::Database db = platform::db::Database::openOwn(branch_);
        platform::db::Recordset rs = db.openRecordset(q->sql, platform::db::RecordsetType::Snapshot, q->params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("AR_APOD")).toString();
        return out.join(QLatin1Char(' '));
    }
    void copy(const QString &name, const QString &text)
    {
        // The text is written as Latin-1, so it must hold no Greek: characters outside that set
        // would be lost.
        QFile f(QDir(State().InvoicesFolderPath).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
};

TEST_F(Reprint, CriteriaFindLoggedDocumentsByAnyOfThem)
{
    logged("Β5", 7);
    // A leap day, and the one document not dated 2025-10-01, so that a search by date finds it
    // alone.
    logged("Β15", 8, "2024-02-29");
    logged("Β20", 7);
    // This number and the next hold the two wildcards of SQL's LIKE, to show that a typed % or _
    // stands for itself.
    logged("Β50%", 9);
    logged("Β6_1", 9);
    add({"Β55", "1.00"});  // never logged
    struct Case {
        const char *agm, *number, *date, *expected;
    };
    // A document is found when any one criterion fits: " 8 " with "20" finds Β15 by its student
    // and Β20 by its number. The number may be any part, so "5" also finds Β50%. Β15 was logged
    // second but comes first by its earlier date. Empty criteria find nothing, not everything, and
    // a student number or date that cannot be read is refused.
    const Case cases[] = {
        {"", "5", "", "Β15 Β5 Β50%"},
        {"7", "", "", "Β5 Β20"},
        {" 8 ", "20", "", "Β15 Β20"},
        {"", "", "29 / 02/2024", "Β15"},
        {"", "%", "", "Β50%"},
        {"", "_", "", "Β6_1"},
        {"", "6%1", "", ""},
        {"", "'", "", ""},
        {"", "", "", ""},
        {"7a", "", "", "221"},
        {"", "", "31/02/2024", "221"},
        {"", "", "αύριο", "221"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(found({QString::fromUtf8(c.agm), QString::fromUtf8(c.number), QString::fromUtf8(c.date)}),
                  QString::fromUtf8(c.expected))
            << c.agm << "|" << c.number << "|" << c.date;
    // A named variable, because the cleaned values are read back from it: the query drops the
    // spaces inside them too.
    ReprintCriteria spaced{QStringLiteral(" 1 2 "), QString(), QStringLiteral("1 /1/ 2025")};
    ASSERT_TRUE(ReprintSearchQuery(spaced));
    EXPECT_EQ(spaced.studentNumber, QStringLiteral("12"));
    EXPECT_EQ(spaced.date, QStringLiteral("1/1/2025"));

    // The printed text goes before the created one, and an empty printed text counts as none, just
    // like null.
    EXPECT_EQ(ReprintRowText(Variant(QStringLiteral("διορθωμένο")), Variant(QStringLiteral("αρχικό"))), QStringLiteral("διορθωμένο"));
    EXPECT_EQ(ReprintRowText(Variant::null(), Variant(QStringLiteral("αρχικό"))), QStringLiteral("αρχικό"));
    EXPECT_EQ(ReprintRowText(Variant(QString()), Variant(QStringLiteral("αρχικό"))), QStringLiteral("αρχικό"));
}

TEST_F(Reprint, ATextCopyIsFoundOnlyByItsExactNumberInsideTheFolder)
{
    const QString folder = State().InvoicesFolderPath;
    // The first three digits are matched with the branch and the part between the # signs with the
    // document number. B77 stands beside B7 to catch a match on the beginning of a number alone.
    copy(QStringLiteral("001_00000013#B77#00000815.txt"), QStringLiteral("77"));
    copy(QStringLiteral("001_00000012#B7#00000815.txt"), QStringLiteral("7"));
    copy(QStringLiteral("002_00000012#B8#00000815.txt"), QStringLiteral("8 of branch 2"));
    copy(QStringLiteral("001_00000014##00000815.txt"), QStringLiteral("no number"));
    copy(QStringLiteral("001_00000015#A_x_#00000815.txt"), QStringLiteral("safe name"));
    QDir().mkpath(folder + QStringLiteral("/../other"));
    // This lies one folder above the copies, where a number with ../ in it might lead.
    QFile outside(folder + QStringLiteral("/../001_00000016#x#00000815.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Gives the bare file name, or an empty string when nothing is found, so that no expectation
    // depends on the temporary folder's path.
    const auto name = [&](const QString &number) {
        const QString p = ReprintTextCopyFind(folder, 1, number);
        return p.isEmpty() ? QString() : QFileInfo(p).fileName();
    };
    EXPECT_EQ(name(QStringLiteral("B7")), QStringLiteral("001_00000012#B7#00000815.txt"));
    EXPECT_EQ(name(QStringLiteral("  B7 ")), QStringLiteral("001_00000012#B7#00000815.txt"));
    EXPECT_EQ(name(QStringLiteral("7")), QString());
    // Taken as a file pattern, B* would find the copies of B7 and B77. The characters must stand
    // for themselves.
    EXPECT_EQ(name(QStringLiteral("B*")), QString());
    EXPECT_EQ(name(QStringLiteral("B?")), QString());
    EXPECT_EQ(name(QStringLiteral("B8")), QString()) << "another branch's copy";
    // An empty number is searched as such and finds the copy with nothing between its # signs.
    EXPECT_EQ(name(QString()), QStringLiteral("001_00000014##00000815.txt"));
    EXPECT_EQ(name(QStringLiteral("A/x/")), QStringLiteral("001_00000015#A_x_#00000815.txt"))
        << "the number made safe as the copies' names are";
    EXPECT_EQ(name(QStringLiteral("../x")), QString());
}

TEST_F(Reprint, TheWindowSearchesAtOnceAndPrintsTheRowsText)
{
    logged("Β5", 7);
    const qint64 corrected = logged("Β15", 8, "2025-10-01", "ΔΙΟΡΘΩΜΕΝΗ Β15");
    logged("Β20", 7);
    // Set inside the preview's callback and checked at the end. Otherwise a preview that never
    // opened would leave its expectations unrun and the test green.
    bool previewed = false;
    // This only prepares the steps. They run while ApodReprintShow() below holds the window open,
    // so they must be in place before that call.
    testsupport::whileModal<frmO_ApodReprint>(
        [&](frmO_ApodReprint &r) {
            // Lets the window become active, which is what starts the first search.
            QCoreApplication::processEvents();
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Επανεκτύπωση απόδειξης"));
            // The window opens with the number 5, which fits Β5 and Β15 but not Β20.
            ASSERT_EQ(r.DT_Receipts->rowCount(), 2) << "searched on activation";
            EXPECT_TRUE(r.cmdPrint->isEnabled());
            // Both rows have the same date and stand in the order of logging, so row 1 is Β15, the
            // one with a corrected text.
            r.DBGrid1->selectRow(1);
            EXPECT_EQ(r.DT_Receipts->currentRow(), 1);
            EXPECT_EQ(r.Label1[5]->text(), QStringLiteral("Δοκιμαστής"));
            testsupport::saveTestPicture(&r, QStringLiteral("frmO_ApodReprint"));
            // Prepared before the click on print, as that click does not return until the preview
            // is closed.
            testsupport::whileModal<frmG_InvShow>(
                [&](frmG_InvShow &p) {
                    previewed = true;
                    EXPECT_EQ(p.Text1Text(), QStringLiteral("ΔΙΟΡΘΩΜΕΝΗ Β15"));
                    EXPECT_EQ(p.lblApodPrintedID->text(), QString::number(corrected));
                    EXPECT_TRUE(p.cmdEnd->isEnabled());
                    p.cmdEnd->click();
                },
                [](frmG_InvShow &p) { p.reject(); });
            r.cmdPrint->click();

            // Bad criteria: the message, nothing else changes.
            testsupport::typeText(r.Text1[0], QStringLiteral("7α"));
            QTest::keyClick(r.Text1[0], Qt::Key_Return);
            EXPECT_EQ(prompts_.lastText(), GetMessage(221));
            EXPECT_EQ(r.DT_Receipts->rowCount(), 2);
            EXPECT_TRUE(r.isVisible()) << "Enter in a box searches, it does not close";
            // The number box still holds the 5 of the opening. It is cleared because either
            // criterion would bring in rows: student 7 alone gives Β5 and Β20.
            r.Text1[0]->setText(QStringLiteral("7"));
            r.Text1[1]->clear();
            r.cmdRefresh->click();
            EXPECT_EQ(r.DT_Receipts->rowCount(), 2);
            r.Text1[0]->clear();
            r.Text1[1]->setText(QStringLiteral("Ω"));
            r.cmdRefresh->click();
            EXPECT_EQ(r.DT_Receipts->rowCount(), 0);
            EXPECT_FALSE(r.cmdPrint->isEnabled());
            r.cmdEnd->click();
        },
        [](frmO_ApodReprint &r) { r.reject(); });
    // Must come before the window opens, or the message about the bad criteria would have no
    // answer waiting.
    prompts_.answerAllWith(platform::ui::Answer::Ok);
    ApodReprintShow(nullptr, QStringLiteral("5"));
    EXPECT_TRUE(previewed);
}

TEST_F(Reprint, ACopyWithoutLogRowPrintsWithoutARecordAndClosesTheWindow)
{
    copy(QStringLiteral("001_00000099#B99#00000000.txt"), QStringLiteral("COPY B99"));
    bool previewed = false;
    testsupport::whileModal<frmG_InvShow>(
        [&](frmG_InvShow &p) {
            previewed = true;
            EXPECT_EQ(p.Text1Text(), QStringLiteral("COPY B99"));
            // There is no log row to point to, and -1 says so.
            EXPECT_EQ(p.lblApodPrintedID->text(), QStringLiteral("-1"));
            p.cmdEnd->click();
        },
        [](frmG_InvShow &p) { p.reject(); });
    frmO_ApodReprint r;
    // Set before exec(), because the search on activation reads it.
    r.Text1[1]->setText(QStringLiteral("B99"));
    r.exec();  // the search runs on activation; the window closes after the preview
    EXPECT_TRUE(previewed);
    // Printing from a copy leaves the log as empty as it was.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM O_APODPRINTED")).toInt(), 0);
}

}  // namespace
