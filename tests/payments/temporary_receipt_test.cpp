// Temporary receipts on the supervisor's drive: finding the drive, the numbering of the
// supervisor's database, the document, lines and charges, and all or nothing over both files.
#include "receipt_fixture.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "lib/text_utils.h"
#include "core/working_state.h"
#include "payments/frmStudPayment.h"
#include "payments/temporary_receipt.h"
#include "platform/os/files.h"
#include "platform/os/volume_lister.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace testsupport {

class TemporaryReceipts : public ReceiptTest {
protected:
    // The base set-up runs first, since the rest builds on its paths and settings. When this
    // method ends, a supervisor's database can be found on a removable drive, the setting is on
    // and receipts go to a recorder. Each test changes only what it is about.
    void SetUp() override
    {
        ReceiptTest::SetUp();
        volume_ = path(QStringLiteral("volume"));
        QDir().mkpath(volume_);
        supervisor_ = volume_ + QStringLiteral("/SuperVisor.mdb");
        // The supervisor's database as the supervisor keeps it: only the tables and fields used.
        platform::db::Database db = platform::db::Database::create(supervisor_);
        db.execute(QStringLiteral("CREATE TABLE SYSTEM_Counters (AR_APOD INTEGER, APOD_PREFIX TEXT(10), XAPOD_PREFIX TEXT(10))"));
        // The counter starts at 41, so the first printed receipt is number 42. The first prefix
        // goes before the numbers of printed receipts, the second before handwritten ones.
        db.execute(QStringLiteral("INSERT INTO SYSTEM_Counters VALUES (41, 'Π', 'Χ')"));
        // The ID counts up from 1 in a fresh file, so the tests can expect the documents 1, 2 and
        // 3 in the order of their saves.
        db.execute(QStringLiteral(
            "CREATE TABLE O_APOD (ID INTEGER PRIMARY KEY AUTOINCREMENT, AR_APOD TEXT(20), Seira TEXT(10), Arithmos TEXT(10), "
            "SCRIPT YESNO DEFAULT 0, DATE DATETIME, TIME DATETIME, NAME TEXT(40), Address TEXT(50), AGM DOUBLE, "
            "AMMOUNT CURRENCY, VATAmount CURRENCY, NetAmount CURRENCY, SCHOOL_ID INTEGER, TIMEMARK DATETIME, "
            "CREDITCARD TEXT(50), ONCREDIT YESNO DEFAULT 0, C_AMMOUNT CURRENCY, PaymentSource INTEGER, Comments TEXT(255), "
            "USER_ID INTEGER, USER_NAME TEXT(50))"));
        db.execute(QStringLiteral(
            "CREATE TABLE O_TAMEIO (O_TAMEIO_ID INTEGER PRIMARY KEY AUTOINCREMENT, M_DEBT_ID INTEGER, O_APOD_ID INTEGER, "
            "COMMENT TEXT(10), ACCOUNT_NO TEXT(20), AITIA TEXT(60), AMMOUNT CURRENCY, C_AMMOUNT CURRENCY, "
            "ONCREDIT YESNO DEFAULT 0, VATRate DOUBLE, VATAmount CURRENCY, NetAmount CURRENCY)"));
        // The connection is closed here so that the code under test opens the file by itself, and
        // the drive test can rename it.
        db.close();
        // The label is mounted in lower case on purpose: the first test expects this very volume
        // to be found although the case differs.
        mount(QStringLiteral("#kxplmwrqt#"), platform::os::DriveType::Removable);
        setting(QStringLiteral("ApodTemporaryEnable"), QStringLiteral("True"));
        // This printer stands in for the real one. It keeps the input for the checks, builds the
        // text and hands it back through textKept when the receipt carries that callback. The test
        // of the user action expects the receipt's text in the log, so the text must be handed
        // back here.
        previousPrinter_ = SetReceiptPrinter([this](const ReceiptInput &r) {
            printed_.append(r);
            const QString text = ReceiptTextBuild(r).text;
            if (r.elsewhere && r.elsewhere->textKept)
                r.elsewhere->textKept(text);
        });
    }
    // The printer, the volume lister and the step hook are set outside the fixture and would
    // outlive it. The printer holds a pointer to this fixture, so leaving it in place would let a
    // later receipt write into a destroyed object.
    void TearDown() override
    {
        SetReceiptPrinter(previousPrinter_);
        platform::os::setVolumeLister({});
        SetMoneyWriteStepHook({});
        ReceiptTest::TearDown();
    }
    // Puts one volume in place of the whole list, always with volume_ as its root, so a second
    // call relabels the drive rather than adding another. The lambda copies the volume because it
    // is called after this method has returned.
    void mount(const QString &label, platform::os::DriveType type)
    {
        platform::os::Volume v;
        v.rootPath = volume_;
        v.label = label;
        v.type = type;
        v.ready = true;
        platform::os::setVolumeLister([v] { return QList<platform::os::Volume>{v}; });
    }
    // The selected charges with the amounts given.
    TemporaryReceipt receipt(const QList<std::pair<qint64, const char *>> &given, bool printed = true, bool onCredit = false)
    {
        QList<qint64> ids;
        for (const auto &g : given)
            ids << g.first;
        TemporaryReceipt t;
        t.databasePath = supervisor_;
        // The rows are read from the branch here, so the receipt holds the charges as they were at
        // this moment. The refusal test depends on it: it changes a charge between this call and
        // the save.
        t.rows = ChargeRowsLoad(State().BranchDBPath, ChargeSelection::ofCharges(ids), 0, 0);
        // Rows and amounts are matched by position, not by id, so the tests pass the charges in
        // the order in which they were added.
        for (int i = 0; i < t.rows.size(); ++i) {
            QString box = QString::fromLatin1(given.at(i).second);
            ChargeRowToggle(t.rows, i, false, box);
        }
        t.printed = printed;
        // The typed number counts only when printed is false, where it becomes Χ0075. A printed
        // receipt carries it too, and still takes its number from the counter.
        t.typedNumber = QStringLiteral("0075");
        t.date = QDate(2025, 10, 1);
        t.onCredit = onCredit;
        t.creditNumber = onCredit ? QStringLiteral("ΕΠ-9") : QString();
        // The id and the text of the source change together. They are stored side by side as
        // PaymentSource and Comments, for example 1 and Μετρητά.
        t.paymentSource = Variant(onCredit ? 6 : 1);
        t.paymentSourceText = onCredit ? QStringLiteral("Επί πιστώσει") : QStringLiteral("Μετρητά");
        t.nameLabel = QStringLiteral("Παπαδόπουλος Γιώργος");
        t.addressLabel = QStringLiteral("Αθηνάς 5");
        t.agmLabel = QStringLiteral("815");
        t.student = StudentRowRead(815);
        return t;
    }
    QString sv(const QString &sql) const { return fields(supervisor_, sql); }
    // Puts the whole charge table into one text, each charge as paid amount, date, user and
    // receipt numbers, so a change to any of them shows in a single comparison. A null date, user
    // or number is shown as a dash, which keeps it apart from an empty text.
    QString debts() const
    {
        return fields(branch_, QStringLiteral("SELECT group_concat(printf('%.2f/%s/%s/%s', PISTVSH, coalesce(HMER_PLHR, '-'), "
                                              "coalesce(USER, '-'), coalesce(AR_APOD, '-')), ' | ') FROM M_DEBTS"));
    }
    // Joins the data of the temporary receipt actions only, so other entries in the log cannot
    // satisfy a check by accident. With no such action group_concat has nothing to join and gives
    // null.
    QString actionData() const
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT group_concat(ActionData, '#') FROM Actions WHERE ActionTitle = 'Προσωρινή απόδειξη'"))
            .toString();
    }

    QString volume_, supervisor_;
    // Kept from SetUp so that TearDown can put it back.
    ReceiptPrinter previousPrinter_;
    // One entry for each call of the printer, in order. A handwritten receipt leaves no entry.
    QList<ReceiptInput> printed_;
};

TEST_F(TemporaryReceipts, TheDriveIsTheRemovableVolumeOfTheSettingsLabelHoldingTheDatabase)
{
    // This holds with everything in place, so the empty results below come from the one thing that
    // each case changes.
    EXPECT_EQ(SupervisorDatabaseFind(), supervisor_) << "the label is compared in upper case";
    // Each case breaks a single condition and leaves the others as they were. The lambdas work on
    // the fixture and run in the loop, not here.
    struct Case {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"the setting off", [&] { setting(QStringLiteral("ApodTemporaryEnable"), QStringLiteral("False")); }},
        {"another label", [&] { mount(QStringLiteral("USB"), platform::os::DriveType::Removable); }},
        {"a fixed disk", [&] { mount(QStringLiteral("#KXPLMWRQT#"), platform::os::DriveType::Fixed); }},
        {"no database", [&] { QFile::rename(supervisor_, supervisor_ + QStringLiteral(".old")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(SupervisorDatabaseFind(), QString());
        // All conditions are put back whichever one was broken. The rename does nothing but return
        // false when the file was never moved away. Finding the drive again shows that the case
        // alone caused the empty result, and that the answer is not remembered from an earlier
        // call.
        setting(QStringLiteral("ApodTemporaryEnable"), QStringLiteral("True"));
        mount(QStringLiteral("#KXPLMWRQT#"), platform::os::DriveType::Removable);
        QFile::rename(supervisor_ + QStringLiteral(".old"), supervisor_);
        EXPECT_EQ(SupervisorDatabaseFind(), supervisor_);
    }
    // the label is a setting
    setting(QStringLiteral("ApodTemporaryVolumeLabel"), QStringLiteral("ΕΠΟΠΤΗΣ"));
    // The volume still carries the former label, which no longer matches the setting.
    EXPECT_EQ(SupervisorDatabaseFind(), QString());
    // A lower-case Greek label matches the upper-case setting, so the comparison covers Greek
    // letters and not only Latin ones.
    mount(QStringLiteral("εποπτης"), platform::os::DriveType::Removable);
    EXPECT_EQ(SupervisorDatabaseFind(), supervisor_);
}

TEST_F(TemporaryReceipts, APrintedReceiptTakesTheSupervisorsNumberAndPaysTheBranchCharges)
{
    const qint64 a = addCharge(QStringLiteral("50"));
    const qint64 b = addCharge(QStringLiteral("40"));
    // One charge already carries a number and the other has none. This covers both ways of adding
    // to the list: Α17 becomes Α17 Π42, and an empty list becomes just Π42.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AR_APOD = 'Α17' WHERE M_DEBT_ID = ?"), {Variant(a)});
    // Taken before the save, to show later that the number came from the supervisor's counter and
    // the branch's own stayed where it was.
    const QString branchCounters = counters();

    // The first charge is paid in full and the second only in part, 15 of 40, which gives the two
    // lines different comments.
    const qint64 id = TemporaryReceiptSave(receipt({{a, "50"}, {b, "15"}}));
    ASSERT_EQ(id, 1);
    EXPECT_EQ(sv(QStringLiteral("SELECT AR_APOD FROM SYSTEM_Counters")), QStringLiteral("42"));
    // The total is 50 + 15 = 65. At 24% the net amount is 65 / 1.24 = 52.42 and the VAT 12.58,
    // which is also the sum of the VAT of the two lines below, 9.68 + 2.90.
    EXPECT_EQ(sv(QStringLiteral("SELECT AR_APOD, Seira, Arithmos, SCRIPT, DATE, NAME, AGM, AMMOUNT, VATAmount, NetAmount, "
                                "ONCREDIT, C_AMMOUNT, PaymentSource, Comments, USER_NAME FROM O_APOD")),
              QStringLiteral("Π42/Π/42/0/2025-10-01/Παπαδόπουλος Γιώργος/815/65/12.58/52.42/0/-/1/Μετρητά/Δοκιμαστής"));
    // Each line splits its own amount: 50 / 1.24 = 40.32 net and 9.68 VAT. A charge paid in full
    // gets a blank comment, a part payment gets the mark for a payment on account.
    EXPECT_EQ(sv(QStringLiteral("SELECT group_concat(printf('%d/%d/[%s]/%.2f/%.2f/%s/%.2f/%.2f', M_DEBT_ID, O_APOD_ID, "
                                "COMMENT, AMMOUNT, C_AMMOUNT, ONCREDIT, VATAmount, NetAmount), ' | ') FROM O_TAMEIO")),
              QString::number(a) + QStringLiteral("/1/[ ]/50.00/0.00/0/9.68/40.32 | ") + QString::number(b) +
                  QStringLiteral("/1/[* Έναντι]/15.00/0.00/0/2.90/12.10"));
    // the charges of the branch: paid, the number joining their lists; nothing else of the branch moves
    EXPECT_EQ(debts(), QStringLiteral("50.00/2025-10-01/Δοκιμαστής/Α17 Π42 | 15.00/2025-10-01/Δοκιμαστής/Π42"));
    EXPECT_EQ(counters(), branchCounters);
    // The document and its lines live only in the supervisor's file. The branch keeps just the
    // payment and the number on its charges.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_APOD")), Variant(0));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT count(*) FROM O_TAMEIO")), Variant(0));

    // printed with the school's template, the number in upper case and the document's own amounts
    ASSERT_EQ(printed_.size(), 1);
    const ReceiptInput &r = printed_.front();
    EXPECT_EQ(r.number, QStringLiteral("Π42"));
    EXPECT_EQ(r.typeCode, QString());
    EXPECT_EQ(r.documentId, 1);
    // The document is not in the branch database, so its amounts travel with the input. Without
    // them the text could only look up id 1 in the branch.
    ASSERT_TRUE(r.elsewhere.has_value());
    EXPECT_EQ(r.elsewhere->vat, Money::fromText(QStringLiteral("12,58")).value());
    // the user action holds the document, its lines, the charges changed and the text
    const QString data = actionData();
    EXPECT_TRUE(data.contains(QStringLiteral("SuperVisor.mdb O_APOD ID=1: AR_APOD=Π42"))) << data.toStdString();
    // The entry gives old and new values of the changed charge, so the log shows what the payment
    // replaced.
    EXPECT_TRUE(data.contains(QStringLiteral("M_DEBTS M_DEBT_ID=") + QString::number(a) +
                              QStringLiteral(": PISTVSH 0 -> 50, AR_APOD 'Α17' -> 'Α17 Π42'")))
        << data.toStdString();
    // One entry for each line of the document, here one for each of the two charges.
    EXPECT_EQ(data.count(QStringLiteral("SuperVisor.mdb O_TAMEIO: ")), 2);
    EXPECT_TRUE(data.contains(QStringLiteral("ΑΠΟΔΕΙΞΗ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ Αρ. Π42")));
}

TEST_F(TemporaryReceipts, TheTextShowsTheTemporaryDocumentNotTheBranchDocumentOfTheSameId)
{
    // 62 is chosen for its round split at 24%: 62 / 1.24 = 50 net and 12 VAT, amounts that the
    // branch document does not have.
    const qint64 a = addCharge(QStringLiteral("62"));
    // a branch document that happens to carry the same id, on credit, with other amounts
    document(1, QStringLiteral("Β9"), QStringLiteral("1"), QStringLiteral("2"), true, {{"3", "1", "2"}});
    TemporaryReceiptSave(receipt({{a, "62"}}));
    ASSERT_EQ(printed_.size(), 1);
    const QString text = ReceiptTextBuild(printed_.front()).text;
    const QString amounts = QStringLiteral("ΦΠΑ 24") + QLatin1Char('%') + QStringLiteral(": 12  Καθαρό: 50  Κρατήσεις");
    EXPECT_TRUE(text.contains(amounts)) << text.toStdString();
    // The branch document of the same id is on credit, so the word for a paid receipt can only
    // come from the temporary one.
    EXPECT_TRUE(text.contains(QStringLiteral("Εξοφλήθηκε")));
    EXPECT_TRUE(text.contains(QStringLiteral("|     62,00|Πιάνο")));
}

TEST_F(TemporaryReceipts, HandwrittenLowerCaseAndOnCredit)
{
    // The three saves below share this one charge and both files, so their order matters: ids,
    // receipt numbers and the paid amount build on each other.
    const qint64 a = addCharge(QStringLiteral("30"));
    // handwritten: the typed number after the handwritten prefix; no counter moves, nothing is printed
    ASSERT_EQ(TemporaryReceiptSave(receipt({{a, "10"}}, false)), 1);
    // The typed number is kept as text with its leading zeros, and SCRIPT marks the document as
    // handwritten.
    EXPECT_EQ(sv(QStringLiteral("SELECT AR_APOD, Seira, Arithmos, SCRIPT FROM O_APOD WHERE ID = 1")),
              QStringLiteral("Χ0075/Χ/0075/1"));
    EXPECT_EQ(sv(QStringLiteral("SELECT AR_APOD FROM SYSTEM_Counters")), QStringLiteral("41"));
    EXPECT_TRUE(printed_.isEmpty());
    EXPECT_FALSE(actionData().isEmpty()) << "a handwritten one is logged too";

    // a lower-case prefix stays in the document's number, and is upper case everywhere else
    exec(supervisor_, QStringLiteral("UPDATE SYSTEM_Counters SET APOD_PREFIX = 'πa-'"));
    // The handwritten receipt left the counter at 41, so this one takes 42.
    ASSERT_EQ(TemporaryReceiptSave(receipt({{a, "10"}})), 2);
    EXPECT_EQ(sv(QStringLiteral("SELECT AR_APOD, Seira, Arithmos FROM O_APOD WHERE ID = 2")), QStringLiteral("πa-42/ΠA-/42"));
    EXPECT_EQ(printed_.front().number, QStringLiteral("ΠA-42"));
    // The charge collects the numbers in the order of the saves, separated by a blank and in upper
    // case, although the document itself keeps πa-42.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT AR_APOD FROM M_DEBTS")), QStringLiteral("Χ0075 ΠA-42"));

    // on credit the charge's paid amount stays; the line holds the amount as credit
    ASSERT_EQ(TemporaryReceiptSave(receipt({{a, "10"}}, true, true)), 3);
    EXPECT_EQ(sv(QStringLiteral("SELECT ONCREDIT, C_AMMOUNT, CREDITCARD, AMMOUNT FROM O_APOD WHERE ID = 3")),
              QStringLiteral("1/10/ΕΠ-9/10"));
    EXPECT_EQ(sv(QStringLiteral("SELECT printf('%.2f/%.2f/%d/[%s]', AMMOUNT, C_AMMOUNT, ONCREDIT, COMMENT) FROM O_TAMEIO "
                                "WHERE O_APOD_ID = 3")),
              QStringLiteral("0.00/10.00/1/[-10       ]"));
    // Two payments of 10 made this 20, and the receipt on credit added nothing to it.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT printf('%.2f', PISTVSH) FROM M_DEBTS")), QStringLiteral("20.00"));
    // Three receipts were saved but only two printed, as the first was handwritten.
    ASSERT_EQ(printed_.size(), 2);
    EXPECT_TRUE(ReceiptTextBuild(printed_.back()).text.contains(QStringLiteral("Επί πιστώσει")));
}

TEST_F(TemporaryReceipts, AFailureOrARefusalLeavesBothFilesAsTheyWere)
{
    const qint64 a = addCharge(QStringLiteral("50"));
    const qint64 b = addCharge(QStringLiteral("40"));
    const qint64 c = addCharge(QStringLiteral("30"));
    // Joins the charges of the branch with the counter and row counts of the supervisor's file, so
    // one comparison covers both databases.
    const auto state = [&] {
        return debts() + QLatin1Char('#') +
               sv(QStringLiteral("SELECT (SELECT AR_APOD FROM SYSTEM_Counters) || ':' || (SELECT count(*) FROM O_APOD) || ':' || "
                                 "(SELECT count(*) FROM O_TAMEIO)"));
    };
    const QString before = state();
    // The answers are prepared in advance so that a message about a failed save does not wait for
    // an operator.
    ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    int failures = 0;
    // Repeats the save with a failure at one write step after another, until a run gets through.
    // The second function checks the state after each failure, and last has a value only if a run
    // did commit.
    const std::optional<int> last = EachMoneyWriteStepFailing(
        [&] {
            QString why;
            // The receipt is built again in every round from the charges as stored. This works
            // only because the failed round before it left them unpaid.
            const qint64 id = TemporaryReceiptSave(receipt({{a, "50"}, {b, "40"}}), &why);
            if (id == 0) {
                EXPECT_TRUE(why.contains(QStringLiteral("failed at"))) << why.toStdString();
                // TemporaryReceiptSave reports a failure by returning 0, while the helper expects
                // an exception or a status, so the 0 is turned into an exception here.
                throw platform::Error(1, why, QStringLiteral("test"));
            }
            return MoneyWriteStatus::Committed;
        },
        [&](int step) {
            ++failures;
            EXPECT_EQ(state(), before) << "step " << step;
        });
    ASSERT_TRUE(last.has_value());
    EXPECT_GE(failures, 5) << "counter, document, two charges and two lines";
    // The last run must have changed something. Otherwise the comparisons above would also pass
    // for a save that never writes.
    EXPECT_NE(state(), before);

    // a charge paid meanwhile at another desk refuses the save: nothing moves
    const TemporaryReceipt late = receipt({{c, "30"}});
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 10 WHERE M_DEBT_ID = ?"), {Variant(c)});
    const QString paidElsewhere = state();
    QString why;
    EXPECT_EQ(TemporaryReceiptSave(late, &why), 0);
    EXPECT_FALSE(why.isEmpty());
    // Compared with the state after the other desk's payment, not with the one before: the 10 paid
    // there must survive the refusal.
    EXPECT_EQ(state(), paidElsewhere);
}

TEST_F(TemporaryReceipts, ThePaymentDialogAsksAndYesWritesTheTemporaryReceiptNoTheNormalOne)
{
    receiptsBySchool();
    const qint64 a = addCharge(QStringLiteral("50"));
    // Both answers pay the same charge, 20 of its 50 each time, so the second pass starts from
    // what the first one wrote.
    for (const platform::ui::Answer answer : {platform::ui::Answer::Yes, platform::ui::Answer::No}) {
        ScriptedPrompts prompts;
        // A single answer is queued and a single message is expected below, so the dialog asks
        // just once for each save.
        prompts.answer(answer);
        frmStudPayment d;
        d.PrpSQL = ChargeSelection::ofCharges({a});
        d.PrpStudent.present = true;
        d.PrpStudent.agm = Variant(7);
        d.PrpStudent.agmLabel = QStringLiteral("7");
        d.show();
        QCoreApplication::processEvents();
        // Unchecked, the receipt is handwritten and takes the number typed below, which is why
        // both documents end up as Χ12.
        d.Check1->setChecked(false);
        typeText(d.Text2, QStringLiteral("12"));
        typeText(d.Text3, QStringLiteral("20"));
        // The amount is typed before the charge is clicked, so the charge is selected for 20 and
        // not for its full 50.
        QTest::mouseClick(d.DBList1->viewport(), Qt::LeftButton, {}, d.DBList1->visualItemRect(d.DBList1->item(0)).center());
        QTest::mouseClick(d.Command1, Qt::LeftButton);
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_EQ(prompts.messages()[0].request.title, GetMessage(234));
        EXPECT_EQ(prompts.messages()[0].request.buttons, platform::ui::Buttons::YesNo);
        EXPECT_FALSE(d.isVisible());
    }
    // Each database holds exactly one document: Yes wrote to the supervisor's, No to the branch's.
    EXPECT_EQ(sv(QStringLiteral("SELECT group_concat(AR_APOD) FROM O_APOD")), QStringLiteral("Χ12"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(AR_APOD) FROM O_APOD")), Variant(QStringLiteral("Χ12")));
    // The charge has both payments, 20 + 20 = 40, and lists both numbers. Equal numbers are not
    // merged into one.
    EXPECT_EQ(fields(branch_, QStringLiteral("SELECT printf('%.2f/%s', PISTVSH, AR_APOD) FROM M_DEBTS")),
              QStringLiteral("40.00/Χ12 Χ12"));
}

}  // namespace testsupport
