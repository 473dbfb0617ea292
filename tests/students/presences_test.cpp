// Presences with their cycles and charges, absences, and the express charge with its payment.
#include "enrolment/enrolment_fixture.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "lib/db_access.h"
#include "core/two_programs.h"
#include "core/user_actions.h"
#include "payments/frmStudPayment.h"
#include "students/express_charge.h"
#include "students/presences.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

using namespace varto;
using platform::Money;
using platform::Variant;

namespace {

// The tests work on student 7, enrolment 10 and lesson 1. What a test reads back comes as text
// rows with "|" between the fields and "-" for Null, so a whole table can be compared with a list
// of strings.
class Presences : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first; the lines after it write into the branch and common
        // databases and put values into the shared State().
        EnrolmentTest::SetUp();
        State().CurrentUserCode = QStringLiteral("*NOCODE*");
        State().CurrentUserID = 1;
        // Presences store this name as the computer they were entered on, and a test below reads
        // it back.
        State().TerminalName = QStringLiteral("PC1");
        UserActionsDBEnsure();
        exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION) VALUES (3, 'Παρουσίες')"));
        line(3, 1, "01/09", "0", "73.00", "Δίδακτρα");
        setting("DebtsPresenceUseScenario", "3");
        // The "#" is replaced by the number of the cycle, so the charge for cycle 2 reads
        // "Παρουσίες, κύκλος 2".
        setting("DebtNameChargedByPresence", "Παρουσίες, κύκλος #");
    }

    void setting(const char *name, const QString &value)
    {
        // An UPDATE changes an existing row and does nothing when the name is missing. Once a test
        // has deleted a setting, this helper cannot bring it back.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {value, QString::fromLatin1(name)});
    }
    // Takes a Variant so that a test can write Null as well as a number.
    void perCycle(const Variant &n)
    {
        exec(branch_, QStringLiteral("UPDATE LESSONS SET PresencesChargeEvery = ? WHERE LESSON_ID = 1"), {n});
    }

    // One presence through the entry with the moment and, when the cycle completes, the amount.
    qint64 enter(const QString &moment = QStringLiteral("05/10/2024 17:30"), const QString &amount = QString())
    {
        testsupport::ScriptedPrompts prompts;
        prompts.input(moment);
        // A null text means that no amount prompt is expected, and none is scripted. An empty but
        // non-null text would still be scripted as an answer.
        if (!amount.isNull())
            prompts.input(amount);
        return PresenceEntry(7, 10);
    }

    // The presences of the enrolment: place "cycle/sequence/charge", in the order written.
    QStringList places()
    {
        // Ordered by ID, so the list follows the order of entry and not the order of cycles.
        return rows(QStringLiteral("SELECT PresentsGroupID, GroupSequenseNumber, M_DEBT_IDConnection FROM DCardDetect "
                                   "ORDER BY ID"));
    }
    QStringList charges()
    {
        // Charges marked deleted are left out, so a removed charge lowers the count although its
        // row is still in the table.
        return rows(QStringLiteral("SELECT M_DEBT_ID, AITIA, XREVSH FROM M_DEBTS WHERE NOT DELETED ORDER BY M_DEBT_ID"));
    }
};

TEST_F(Presences, CyclesOfTheLessonDecidePlacesAndCharges)
{
    // No cycle: no places, no charge, whether the lesson says 0 or nothing.
    for (const Variant &none : {Variant(0), Variant::null()}) {
        perCycle(none);
        // A presence is saved and its key returned even when the lesson has no cycle.
        EXPECT_GT(enter(), 0);
    }
    EXPECT_EQ(places(), QStringList({QStringLiteral("-|-|-"), QStringLiteral("-|-|-")}));
    EXPECT_TRUE(charges().isEmpty());
    // Clears the two presences without a cycle, so that places() lists just the ones entered
    // below.
    exec(branch_, QStringLiteral("DELETE FROM DCardDetect"));

    // Every presence its own cycle, the first being cycle 1.
    perCycle(1);
    enter(QStringLiteral("05/10/2024 17:30"), QStringLiteral("10"));
    enter(QStringLiteral("06/10/2024 17:30"), QStringLiteral("11"));
    // With one presence per cycle the sequence stays at 1 while the cycle number rises, and each
    // presence carries the key of its own charge.
    EXPECT_EQ(places(), QStringList({QStringLiteral("1|1|1"), QStringLiteral("2|1|2")}));
    EXPECT_EQ(charges(), QStringList({QStringLiteral("1|Παρουσίες, κύκλος 1|10,00"),
                                      QStringLiteral("2|Παρουσίες, κύκλος 2|11,00")}));
}

TEST_F(Presences, TheThirdOfThreeChargesTheCycleAndLinksAllThree)
{
    perCycle(3);
    // No amount is scripted for the first two presences, because the prompt for it comes with the
    // presence that completes the cycle.
    enter();
    enter();
    EXPECT_TRUE(charges().isEmpty());
    enter(QStringLiteral("05/10/2024 17:30"), QStringLiteral("45,50"));
    enter();
    // The charge made at the third presence is also written into the first two, so the whole cycle
    // points to charge 1. The fourth opens cycle 2 and has no charge yet.
    EXPECT_EQ(places(), QStringList({QStringLiteral("1|1|1"), QStringLiteral("1|2|1"), QStringLiteral("1|3|1"),
                                     QStringLiteral("2|1|-")}));
    EXPECT_EQ(charges(), QStringList({QStringLiteral("1|Παρουσίες, κύκλος 1|45,50")}));
    // The charge carries the enrolment, the lesson and the student, so it can be found from any of
    // them.
    EXPECT_EQ(rows(QStringLiteral("SELECT ETHSIA_ID, LESSON_ID, AGM FROM M_DEBTS")), QStringList({QStringLiteral("10|1|7")}));
}

// Two presences are in a cycle of four when the lesson changes to two per cycle. The third takes
// place 3, already beyond 2, and must still complete the cycle. A rule that waited for the place
// to equal the limit would miss it, and the cycle would go on without a charge.
TEST_F(Presences, LoweringTheCycleUnderTheReachedPlaceStillCompletesIt)
{
    perCycle(4);
    enter();
    enter();
    perCycle(2);
    enter(QStringLiteral("05/10/2024 17:30"), QStringLiteral("20"));
    enter();
    EXPECT_EQ(places(), QStringList({QStringLiteral("1|1|1"), QStringLiteral("1|2|1"), QStringLiteral("1|3|1"),
                                     QStringLiteral("2|1|-")}));
    EXPECT_EQ(charges().size(), 1);
}

TEST_F(Presences, TypedAmountsFollowTheNumberRuleAndAreAskedAgainOtherwise)
{
    // A nullptr marks text that must be refused. A dot is a decimal sign in "12.50" but a
    // thousands sign in "1.234,5". Zero is a valid amount, while a negative number, a currency
    // sign, an empty text and a lone comma are not.
    const std::pair<const char *, const char *> read[] = {
        {"12,50", "12,50"}, {"12.50", "12,50"}, {" 7 ", "7,00"}, {"1.234,5", "1.234,50"}, {"0", "0,00"},
        {"abc", nullptr},   {"-5", nullptr},    {"12,5€", nullptr}, {"", nullptr},      {",", nullptr}};
    for (const auto &[typed, amount] : read) {
        const std::optional<Money> m = ChargeAmountRead(QString::fromUtf8(typed));
        EXPECT_EQ(m ? m->toGreekText() : QString(), amount ? QString::fromUtf8(amount) : QString()) << typed;
    }

    perCycle(1);
    testsupport::ScriptedPrompts prompts;
    // The answers are taken in order: the moment, an amount that is refused, then one that is
    // accepted.
    prompts.input(QStringLiteral("05/10/2024 17:30")).input(QStringLiteral("abc")).input(QStringLiteral("12.50"));
    // Closes the message about the refused amount, after which the amount is asked again.
    prompts.answer(platform::ui::Answer::Ok);
    PresenceEntry(7, 10);
    EXPECT_TRUE(prompts.texts().join(QLatin1Char('\n')).contains(QStringLiteral("«abc»")));
    EXPECT_EQ(charges(), QStringList({QStringLiteral("1|Παρουσίες, κύκλος 1|12,50")}));
}

// Cancelling the amount does not cancel the charge: the presence has completed its cycle, and the
// amount comes from the scenario's line.
TEST_F(Presences, CancellingTheAmountChargesTheLineAmountOrZero)
{
    perCycle(1);
    {
        testsupport::ScriptedPrompts prompts;
        // The line's amount is still 0 here, so the charge is written with 0,00 and is not
        // skipped.
        prompts.input(QStringLiteral("05/10/2024 17:30")).cancelInput();
        PresenceEntry(7, 10);
    }
    // With 60 on the line, the same cancelled prompt now gives a charge of 60,00.
    exec(branch_, QStringLiteral("UPDATE TEMPLATE_DEBTS SET AMMOUNT = 60"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.input(QStringLiteral("06/10/2024 17:30")).cancelInput();
        PresenceEntry(7, 10);
    }
    EXPECT_EQ(charges(), QStringList({QStringLiteral("1|Παρουσίες, κύκλος 1|0,00"),
                                      QStringLiteral("2|Παρουσίες, κύκλος 2|60,00")}));
}

TEST_F(Presences, TheMomentIsProposedInMinutesAndStoredWithItsParts)
{
    // The clock stands at 42 seconds past the minute so that the test can see them dropped, both
    // in the proposed text and in the stored times.
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 4, 5), QTime(9, 7, 42)));
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("05/04/2024 09:07"));
    const qint64 id = PresenceEntry(7, 10);
    EXPECT_EQ(prompts.inputDefaults(), QStringList({QStringLiteral("05/04/2024 09:07")}));
    // Date, time and the two together are stored in separate columns, and the out columns get the
    // same moment as the in columns. The last field ties the row to the key that was returned.
    EXPECT_EQ(rows(QStringLiteral("SELECT strftime('%Y-%m-%d', InputDate), strftime('%H:%M:%S', InputTime), "
                                  "strftime('%Y-%m-%d %H:%M:%S', InTimeDT), strftime('%Y-%m-%d', OutDate), "
                                  "strftime('%H:%M:%S', OutTime), strftime('%Y-%m-%d %H:%M:%S', OutTimeDT), "
                                  "Accepted, PersonAGM, M_ETHSIA_ID, InputComputerName, OutComputerName, "
                                  "BranchFileName, ID FROM DCardDetect")),
              QStringList({QStringLiteral("2024-04-05|09:07:00|2024-04-05 09:07:00|2024-04-05|09:07:00|"
                                          "2024-04-05 09:07:00|1|7|10|PC1|PC1|P001.MDB|") +
                           QString::number(id)}));
}

TEST_F(Presences, AWrongMomentWritesNothingAndSaysSo)
{
    // The empty text stands for a cancelled prompt; the others are a date that does not exist and
    // a word. The three end in the same message and return 0.
    for (const char *typed : {"", "32/13/2024 10:00", "αύριο"}) {
        testsupport::ScriptedPrompts prompts;
        if (*typed)
            prompts.input(QString::fromUtf8(typed));
        else
            prompts.cancelInput();
        prompts.answer(platform::ui::Answer::Ok);
        EXPECT_EQ(PresenceEntry(7, 10), 0);
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Λανθασμένη καταχώρηση. Προσπαθήστε ξανά\r\n"
                                                     "Μορφή καταχώρησης: 'ΗΗ/ΜΜ/ΕΕΕΕ ΩΩ:ΛΛ'"));
    }
    // An enrolment that is gone.
    testsupport::ScriptedPrompts prompts;
    // The moment is valid this time, so the refusal comes from the missing enrolment 999 and has a
    // message of its own.
    prompts.input(QStringLiteral("05/10/2024 17:30")).answer(platform::ui::Answer::Ok);
    EXPECT_EQ(PresenceEntry(7, 999), 0);
    EXPECT_EQ(prompts.lastText(), GetMessage(1173));
    // Checked once at the end: none of the four attempts may have left a row behind.
    EXPECT_EQ(count(QStringLiteral("DCardDetect")), 0);
}

TEST_F(Presences, ACycleThatCannotBeChargedKeepsItsPresenceAndSaysWhy)
{
    perCycle(1);
    // The setting names no scenario (0, or missing), or its scenario has no regular-fee line.
    const std::pair<const char *, int> broken[] = {{"0", 1168}, {"9", 1169}, {nullptr, 1168}};
    // The presences of the earlier rounds remain, so the number of the cycle named in the message
    // rises with each round.
    qint64 cycle = 0;
    for (const auto &[scenario, reason] : broken) {
        if (scenario)
            setting("DebtsPresenceUseScenario", QString::fromLatin1(scenario));
        else
            exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'DebtsPresenceUseScenario'"));
        testsupport::ScriptedPrompts prompts;
        // The amount is scripted too, although no charge can be made from it.
        prompts.input(QStringLiteral("05/10/2024 17:30")).input(QStringLiteral("10"));
        prompts.answer(platform::ui::Answer::Ok);
        // The failed charge does not undo the presence: its key is still returned.
        EXPECT_GT(PresenceEntry(7, 10), 0);
        // The reason is itself a message with the scenario's number in it, or "κενή" when the
        // setting is missing. It is then placed inside message 1167 next to the number of the
        // cycle.
        const QString why =
            GetMessage(reason, {Variant(scenario ? QString::fromLatin1(scenario) : QStringLiteral("κενή"))});
        EXPECT_EQ(prompts.lastText(), GetMessage(1167, {Variant(++cycle), Variant(why)}));
    }
    EXPECT_TRUE(charges().isEmpty());
    // Each cycle is closed all the same: the next presence opens the next one.
    EXPECT_EQ(places(), QStringList({QStringLiteral("1|1|0"), QStringLiteral("2|1|0"), QStringLiteral("3|1|0")}));
}

TEST_F(Presences, AbsencesHoldTheTeacherOfTheAssignmentAndCutNames)
{
    // The surname alone takes 48 characters, so the full name with the given name passes the 50
    // that an absence stores.
    exec(branch_, QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) VALUES (44, ?, 'Ελένη', 'Νίκος')"),
         {QString(48, QChar(0x3A3))});
    exec(branch_, QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (8, 44, 'Πιάνο')"));
    const long teacher = TeacherCodeOfAssignment(8);
    ASSERT_EQ(teacher, 44);
    // 30 + 1 + 30 = 61 characters, of which the first 50 are stored: the surname, the space and 19
    // letters of the given name.
    const QString student = QString(30, QChar(0x391)) + QLatin1Char(' ') + QString(30, QChar(0x392));

    testsupport::ScriptedPrompts prompts;
    // The prompt works with two-digit years; the stored date comes back with four, as 03/10/2024.
    prompts.input(QStringLiteral("03/10/24"));
    AbsenceEntry(7, 1, teacher, 10, student);
    EXPECT_EQ(prompts.inputDefaults(), QStringList({QStringLiteral("05/10/24")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AGM, LESSON_ID, TEACHER_ID, DateTime, STUDENT, TEACHER FROM ABSENCES")),
              QStringList({QStringLiteral("7|1|44|03/10/2024|") + student.left(50) + QLatin1Char('|') +
                           TeacherNameGet(44).left(50)}));
    // Without this check a short teacher's name would pass the comparison above and say nothing
    // about the cut.
    EXPECT_EQ(TeacherNameGet(44).left(50).size(), 50);

    // The second entry is cancelled: a message says so, and the count stays at the one absence
    // already written.
    prompts.cancelInput().answer(platform::ui::Answer::Ok);
    AbsenceEntry(7, 1, teacher, 10, student);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Η καταχώρηση ακυρώθηκε"));
    EXPECT_EQ(count(QStringLiteral("ABSENCES")), 1);
}

// Run only in the child process of the next test: enters 40 presences of the enrolment.
TEST(PresencesChild, DISABLED_EnterPresences)
{
    testsupport::TakeNumbersInChild(
        [] {
            // The sequence within the cycle is the number that has to be unique between the two
            // programs. This side writes as PC2, the parent as PC1.
            return qint64(PresenceWrite(State().BranchDBPath, 7, 10, QDateTime(QDate(2024, 10, 5), QTime(17, 30)),
                                        QStringLiteral("PC2"), QStringLiteral("u"), QStringLiteral("P001.MDB"), 20000)
                              .place.sequence);
        },
        40);
}

TEST_F(Presences, TwoComputersNeverTakeOnePlace)
{
    // The cycle is far longer than the 80 presences the two programs write. In a shorter one the
    // sequence would start again at 1, and a repeated number would no longer prove a clash.
    perCycle(100000);
    platform::db::Database keep = OpenDB(branch_, false, false);
    EXPECT_TRUE(testsupport::EachNumberOnce(
        testsupport::NumbersOfTwoPrograms(
            QStringLiteral("PresencesChild.DISABLED_EnterPresences"),
            [] {
                // The same call as in the child, on the same database and enrolment, so both sides
                // compete for the next place.
                return qint64(PresenceWrite(State().BranchDBPath, 7, 10, QDateTime(QDate(2024, 10, 5), QTime(17, 30)),
                                            QStringLiteral("PC1"), QStringLiteral("u"), QStringLiteral("P001.MDB"), 20000)
                                  .place.sequence);
            },
            40),
        40));
}

// ---------------------------------------------------------------------------------------------
// Express charge and payment

class ExpressCharge : public Presences {
protected:
    void SetUp() override
    {
        Presences::SetUp();
        // Adds a second scenario marked as express. The presence scenario 3 stays beside it, so
        // the charge's text "Express" shows which of the two was used.
        exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION, IsExpress) VALUES (5, 'Express', 1)"));
        line(5, 1, "01/09", "0", "73.05", "Express");
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (7, 'Παπάς', 'Νίκος')"));
    }

    // The values of the enrolment by field name, as the command takes them. MAUHMA is the lesson
    // name that its messages show.
    QMap<QString, Variant> enrolment() const
    {
        return {{QStringLiteral("MAUHMA"), Variant(QStringLiteral("Πιάνο"))},
                {QStringLiteral("AGM"), Variant(7)},
                {QStringLiteral("ETHSIA_ID"), Variant(10)},
                {QStringLiteral("LESSON_ID"), Variant(1)}};
    }

    // Runs the command; when the payment dialog opens, notes its amount box and the charges it
    // offers and closes it without a receipt.
    qint64 run(QString *amountBox = nullptr, int *offered = nullptr)
    {
        // The payment dialog is modal and blocks the call below until it closes. A timer still
        // fires inside the dialog's event loop, which lets the test look at it and close it.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = dynamic_cast<frmStudPayment *>(QApplication::activeModalWidget());
            // No modal window yet, or a different one: wait for the next tick.
            if (!dialog)
                return;
            // Stopped first, so that no further tick handles the dialog again while it closes.
            poll.stop();
            if (amountBox)
                *amountBox = dialog->PrpMoney;
            if (offered)
                *offered = dialog->chargeRows().size();
            // Naming the base class bypasses a done() that the dialog might override, so closing
            // it here runs nothing but QDialog's own code.
            dialog->QDialog::done(QDialog::Rejected);
        });
        // Has to start before the command, which does not return until the dialog is closed.
        poll.start();
        return ExpressChargePayment(nullptr, enrolment());
    }
};

TEST_F(ExpressCharge, ZeroIsChargedAndThePaymentOpensOnIt)
{
    testsupport::ScriptedPrompts prompts;
    // The zero is typed on purpose, unlike the zero of a cancelled prompt. No answers the question
    // whether to remove the unpaid charge.
    prompts.input(QStringLiteral("0")).answer(platform::ui::Answer::No);
    QString box;
    // Stays at -1 if the dialog does not open, which cannot be mistaken for a dialog with no
    // charges.
    int offered = -1;
    const qint64 id = run(&box, &offered);
    ASSERT_GT(id, 0);
    EXPECT_EQ(box, QStringLiteral("0"));
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(prompts.texts().first().endsWith(QStringLiteral("θα καταχωρηθεί στο μάθημα: Πιάνο")));
    EXPECT_EQ(charges(), QStringList({QString::number(id) + QStringLiteral("|Express|0,00")}));
}

TEST_F(ExpressCharge, AnUnpaidChargeIsOfferedForRemoval)
{
    {
        testsupport::ScriptedPrompts prompts;
        prompts.input(QStringLiteral("12.50")).answer(platform::ui::Answer::No);
        QString box;
        run(&box);
        // The dialog's box shows the amount without padding, "12,5", while the question about
        // removal writes "12,50".
        EXPECT_EQ(box, QStringLiteral("12,5"));
        EXPECT_EQ(prompts.lastText(), GetMessage(1170, {Variant(QStringLiteral("12,50")), Variant(QStringLiteral("Πιάνο"))}));
        // The second button is preset, so pressing Enter at once does not choose the first one.
        EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
    }
    EXPECT_EQ(charges().size(), 1);
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("30")).answer(platform::ui::Answer::Yes);
    // The key is returned even though the charge is removed before the command ends; the checks
    // below use it to find the row.
    const qint64 id = run();
    EXPECT_EQ(charges().size(), 1) << "the second charge is marked deleted";
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT DELETED FROM M_DEBTS WHERE M_DEBT_ID = ") + QString::number(id)).toBool(), true);
    // The removal leaves a trace in the user actions, with the key of the charge in the recorded
    // query.
    EXPECT_TRUE(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions"))
                    .toString()
                    .contains(QStringLiteral("M_DEBT_ID=") + QString::number(id)));
    // A charge paid meanwhile is not removed.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 5 WHERE M_DEBT_ID = 1"));
    // Charge 1 now has 5 paid on it, so the removal is refused even when it is called directly,
    // without the question.
    EXPECT_FALSE(ExpressChargeRemove(1));
}

TEST_F(ExpressCharge, WrongAmountsAreAskedAgainAndCancelOrNoScenarioWriteNothing)
{
    {
        testsupport::ScriptedPrompts prompts;
        prompts.input(QStringLiteral("abc")).answer(platform::ui::Answer::Ok).cancelInput();
        EXPECT_EQ(ExpressChargePayment(nullptr, enrolment()), 0);
        // Three prompts: the wrong amount, the message about it, and the second request for the
        // amount, which is cancelled.
        EXPECT_EQ(prompts.count(), 3);
    }
    // No scenario is express any longer. The amount is still asked first, and the command then
    // stops with its own message and writes no charge.
    exec(branch_, QStringLiteral("UPDATE TEMPLATE_DebtScenarios SET IsExpress = 0"));
    testsupport::ScriptedPrompts prompts;
    prompts.input(QStringLiteral("10")).answer(platform::ui::Answer::Ok);
    EXPECT_EQ(ExpressChargePayment(nullptr, enrolment()), 0);
    EXPECT_EQ(prompts.lastText(), GetMessage(1166));
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
}

}  // namespace
