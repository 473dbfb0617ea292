// The debt editor: the rules on charges that may no longer change, the checks and carry-overs of a
// changed cell, the deletion mark, the one transaction of OK, and the window driven offscreen.

#include "enrolment/frmS_DebtEdit.h"

#include "enrolment_fixture.h"
#include "grid_typing.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::DataSource;
using platform::ui::Answer;

// Test order matters here. charge() writes rows straight to the branch database, list() reads them
// into a fresh DataSource, and session() edits that copy in memory. Whatever a test wants the
// editor to see at the start must therefore be inserted before session() is called. shown() reads
// the edited copy and stored() the table, so comparing the two tells an edit from a saved change.
class DebtEditTest : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        // The two scenarios differ in AutoDayChangeOnEdit, which decides whether a changed due day
        // is carried to the later fees. charge() ties every charge to followLine_, of scenario 1,
        // so the carry-over is on unless a test moves the charges to fixedLine_.
        exec(branch_, QStringLiteral("INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION, AutoDayChangeOnEdit) "
                                     "VALUES (1, 'Δόσεις', 1), (2, 'Χωρίς μεταφορά', 0)"));
        followLine_ = line(1, 1, "20/10", "60", "73.02");
        fixedLine_ = line(2, 1, "20/10", "60", "73.02");
    }

    // A charge of the enrolment 10 of student 7; its M_DEBT_ID.
    qint64 charge(const QString &reason, const char *due, const char *amount, bool regular = true,
                  const char *paid = "0", const QString &user = QStringLiteral("op"), qint64 ethsia = 10)
    {
        // DEBTORDER is the number of stored charges plus one, so charges entered one after another
        // are numbered 1, 2, 3 and the tests can address them by row in order of entry. A null due
        // is stored as NULL. Both amounts are dereferenced without a check, so the texts passed in
        // must be valid money.
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, DISCOUNT, "
                            "PISTVSH, HMER_XRE, ORDIN_FEE, TEMPLATE_ID, USER, DEBTORDER) VALUES (7, ?, 1, 'Πιάνο', 1, ?, "
                            "?, 0, ?, ?, ?, ?, ?, ?)"),
             {Variant(ethsia), Variant(reason), Variant(*Money::fromText(QString::fromLatin1(amount))),
              Variant(*Money::fromText(QString::fromLatin1(paid))),
              due ? Variant(QString::fromLatin1(due)) : Variant::null(), Variant(regular), Variant(followLine_),
              Variant(user), Variant(int(count(QStringLiteral("M_DEBTS")) + 1))});
        // Takes the highest id as that of the row just inserted, which holds as long as new ids
        // are above those already in the table.
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }

    // Six monthly regular fees of 60 from October, each due on the 20th.
    QList<qint64> sixFees()
    {
        QList<qint64> ids;
        for (int m = 0; m < 6; ++m) {
            const QDate due = QDate(2024, 10, 20).addMonths(m);
            // The byte array behind constData() lives until the end of this statement, and
            // charge() copies the text into a QString before that, so the pointer is valid for as
            // long as it is used.
            ids << charge(QStringLiteral("Δόση %1").arg(m + 1), due.toString(Qt::ISODate).toLatin1().constData(), "60");
        }
        return ids;
    }

    // The editor's list over the charges of enrolment 10 (stored SQL 14), read.
    DataSource &list()
    {
        // Replacing the list destroys the DataSource that the previous session was working on. A
        // reference kept from an earlier session() call must not be used after this point.
        list_ = std::make_unique<DataSource>();
        FormDataControlsBind(list_.get(), State().BranchDBPath, true);
        const BoundSql q = GetSQL(14, {Variant(qint64(10)), Variant(7.0)});
        // FormDataControlsBind binds the children of an object; a lone source is bound by hand.
        list_->setDatabaseName(State().BranchDBPath);
        list_->setOpener(&OpenDB);
        list_->setRecordSource(q.sql);
        list_->setParameters(q.params);
        list_->refresh();
        return *list_;
    }
    // Each call rereads the charges from the database and drops the unsaved edits of the session
    // before it. The tables of cases rely on this: every case starts again from the stored values,
    // although the cases before it changed cells.
    DebtEditSession &session(bool negativePermit = false)
    {
        session_ = std::make_unique<DebtEditSession>(list(), negativePermit);
        session_->start();
        return *session_;
    }
    QString stored(qint64 id, const char *field) const
    {
        // With several rows only the first is returned, and a charge that is no longer stored
        // gives an empty string, since QStringList::value(0) does not fail on an empty list.
        return rows(QStringLiteral("SELECT %1 FROM M_DEBTS WHERE M_DEBT_ID = %2").arg(QLatin1String(field)).arg(id)).value(0);
    }
    // Gives the edited value in one form per type: money as Greek text such as "60,00", dates as
    // dd/MM/yyyy, anything else as its plain text. Null and empty both come out as "-", so a test
    // cannot tell them apart here.
    QString shown(int row, const char *field) const
    {
        const Variant v = list_->value(row, QString::fromLatin1(field));
        if (v.isNull() || v.isEmpty())
            return QStringLiteral("-");
        if (v.isDate())
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.type() == Variant::Type::Money)
            return v.toMoney().toGreekText();
        return v.toString();
    }

    qint64 followLine_ = 0, fixedLine_ = 0;
    // Members are destroyed in reverse order, so with the list declared first the session goes
    // before the DataSource it refers to. Keep the two in this order.
    std::unique_ptr<DataSource> list_;
    std::unique_ptr<DebtEditSession> session_;
};

// ---------------------------------------------------------------------------------------------
// The rules

TEST_F(DebtEditTest, SentAutoCollectedImportedOrRefundedChargesAreFixedWithTheirMessage)
{
    struct Case {
        const char *name;
        const char *user;
        const char *sql;  // %1: the charge
        long message;  // 0: fixed without a message; -1: editable
    };
    const Case cases[] = {
        {"plain", "op", nullptr, -1},
        {"empty operator", "", nullptr, -1},
        {"money order", "op", "INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)", 298},
        {"automatic cash line", "op", "INSERT INTO O_TAMEIO (M_DEBT_ID, AutoCreated) VALUES (%1, 1)", 301},
        {"cancelled automatic line", "op", "INSERT INTO O_TAMEIO (M_DEBT_ID, AutoCreated, CANCELED) VALUES (%1, 1, 1)", -1},
        {"import", "%SYSTEM%", nullptr, 0},
        {"refund", "op", "INSERT INTO O_TAMEIO (M_DEBT_ID, IsMoneyRefund) VALUES (%1, 1)", 315},
        {"cancelled refund", "op", "INSERT INTO O_TAMEIO (M_DEBT_ID, IsMoneyRefund, CANCELED) VALUES (%1, 1, 1)", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The charge of the previous case is removed so that the new one is row 0, the row all the
        // checks below address.
        exec(branch_, QStringLiteral("DELETE FROM M_DEBTS"));
        const qint64 id = charge(QStringLiteral("Δόση Οκτ."), "2024-10-20", "60", true, "0", QString::fromLatin1(c.user));
        if (c.sql)
            exec(branch_, QString::fromLatin1(c.sql).arg(id));
        DebtEditSession &s = session();
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        // The value 0 counts as fixed, which is why the test is >= 0 here and > 0 where a message
        // is expected: the imported charge is refused in silence. The second argument false asks
        // for the answer without a prompt, whereas toggleMark() below does prompt.
        EXPECT_EQ(!s.editAllowed(0, false), c.message >= 0);
        EXPECT_EQ(prompts.count(), 0);  // quiet when asked to be
        EXPECT_EQ(s.toggleMark(0), c.message < 0);
        if (c.message > 0) {
            EXPECT_EQ(prompts.texts(), QStringList{GetMessage(c.message, {Variant(QStringLiteral("Δόση Οκτ."))})});
        } else {
            EXPECT_EQ(prompts.count(), 0);
        }
        EXPECT_EQ(s.cellChange(0, QStringLiteral("XREVSH"), QStringLiteral("70")), true)
            << "the cell checks leave the rules to the start of the edit";
        // These lines point at the charge by its id. Left in place, they would make the next
        // charge look sent or collected if it were given the same id.
        exec(branch_, QStringLiteral("DELETE FROM MoneyOrders"));
        exec(branch_, QStringLiteral("DELETE FROM O_TAMEIO"));
    }
}

TEST_F(DebtEditTest, AtLeastOneChargeOfTheListInAMoneyOrderList)
{
    const qint64 a = charge(QStringLiteral("Α"), "2024-10-20", "60");
    charge(QStringLiteral("Β"), "2024-11-20", "60");
    platform::db::Database db = platform::db::Database::open(branch_);
    const BoundSql q = GetSQL(14, {Variant(qint64(10)), Variant(7.0)});
    EXPECT_FALSE(DebtAtleastOneIsInMoneyOrders(db, q, Variant(7.0)));
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)").arg(a));
    EXPECT_TRUE(DebtAtleastOneIsInMoneyOrders(db, q, Variant(7.0)));
    // The query and the money order are the same as in the check above, and only the student
    // differs, so the answer depends on the student passed in as well as on the charges the SQL
    // returns.
    EXPECT_FALSE(DebtAtleastOneIsInMoneyOrders(db, q, Variant(8.0)));
}

// ---------------------------------------------------------------------------------------------
// A changed cell

TEST_F(DebtEditTest, AChargeMayNotOweLessThanNothingUnlessPermitted)
{
    charge(QStringLiteral("Δόση"), "2024-10-20", "60", true, "50");
    struct Case {
        const char *field;
        const char *typed;
        bool permit;
        bool taken;
    };
    // What is still owed is the charge less its discount less the 50 paid. 49,99 leaves -0,01 and
    // is refused, 50 leaves exactly 0 and is taken. A discount of 17 on 60 is 10,20 and leaves
    // -0,20; 16,66 is 9,996 and leaves 0,004, which passes. With the permit, 40 may leave -10. An
    // emptied charge is refused with the same message, and "1.234,50" shows that the Greek
    // thousands point is read.
    const Case cases[] = {
        {"XREVSH", "49,99", false, false}, {"XREVSH", "50", false, true},   {"DISCOUNT", "17", false, false},
        {"DISCOUNT", "16,66", false, true}, {"XREVSH", "40", true, true},   {"DISCOUNT", "50", true, true},
        {"XREVSH", "", false, false},     {"XREVSH", "1.234,50", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        DebtEditSession &s = session(c.permit);
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        const QString before = shown(0, c.field);
        EXPECT_EQ(s.cellChange(0, QString::fromLatin1(c.field), QString::fromUtf8(c.typed)), c.taken);
        EXPECT_EQ(prompts.texts(), c.taken ? QStringList() : QStringList{GetMessage(316)});
        if (!c.taken) {
            // A refused value must not stay in the list, or it would be written by a later OK.
            EXPECT_EQ(shown(0, c.field), before);
        }
    }
    DebtEditSession &s = session();
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // Text that is not a number is told apart from an amount that is too low: it gets its own
    // message, which repeats what was typed.
    EXPECT_FALSE(s.cellChange(0, QStringLiteral("XREVSH"), QStringLiteral("12x")));
    EXPECT_EQ(prompts.lastText(), GetMessage(kMsgDebtValueNotNumber, {Variant(QStringLiteral("12x"))}));
}

TEST_F(DebtEditTest, ChargesDueWithinASentMoneyOrderPeriodOrWithoutADateAreRefused)
{
    charge(QStringLiteral("Δόση"), "2024-10-20", "60");
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrderActions (PeriodEndDate) VALUES ('2024-10-31')"));
    const QString periodText = QString::fromUtf16(kMoneyOrderPeriodText);
    struct Case {
        const char *field;
        const char *typed;
        QString message;  // empty: taken
    };
    // The last day of the period still belongs to it: 31/10 is refused and 01/11 is the first date
    // taken. An empty date, a day that does not exist and plain words all end in the invalid date
    // message instead of the period text.
    const Case cases[] = {
        {"HMER_XRE", "31/10/2024", periodText},
        {"HMER_XRE", "01/11/2024", QString()},
        {"AITIA", "Νέα αιτία", periodText},  // any column of a row still due within the period
        {"HMER_XRE", "", GetMessage(kMsgDebtDueDateInvalid)},
        {"HMER_XRE", "31/02/2024", GetMessage(kMsgDebtDueDateInvalid)},
        {"HMER_XRE", "αύριο", GetMessage(kMsgDebtDueDateInvalid)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        DebtEditSession &s = session();
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        EXPECT_EQ(s.cellChange(0, QString::fromLatin1(c.field), QString::fromUtf8(c.typed)), c.message.isEmpty());
        EXPECT_EQ(prompts.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Once moved past the period, the row takes other changes.
    DebtEditSession &s = session();
    // The order of these two changes is the point. The stored date is still 20/10, since nothing
    // has been saved, so the reason is only accepted because the check looks at the edited date in
    // the list.
    ASSERT_TRUE(s.cellChange(0, QStringLiteral("HMER_XRE"), QStringLiteral("01/11/2024")));
    EXPECT_TRUE(s.cellChange(0, QStringLiteral("AITIA"), QStringLiteral("Νέα αιτία")));
}

TEST_F(DebtEditTest, ATeachersShareAsAPercentageBecomesAnAmountThatFitsItsField)
{
    struct Case {
        const char *typed;
        const char *charge;
        TeacherCreditText::Kind kind;
        const char *text;
    };
    using K = TeacherCreditText;
    // A result may have at most 8 characters, the comma included. 1000% of 12345,67 fits as
    // "123456,7" because the closing zero is dropped, while 1001% gives "123580,16" with 9
    // characters and is too long. Half cents go to the even cent: 50% of 0,05 is 0,025 and becomes
    // 0,02, 50% of 0,07 is 0,035 and becomes 0,04. Without a percent sign the text is kept as
    // typed if it is empty, "0" or begins with a number other than zero.
    const Case cases[] = {
        {"20%", "50", K::FromPercentage, "10"},
        {"0", "50", K::AsTyped, "0"},
        {"0%", "50", K::FromPercentage, "0"},
        {"0.0", "50", K::Wrong, "Λάθος"},
        {"abc", "50", K::Wrong, "Λάθος"},
        {"%", "50", K::Wrong, "Λάθος"},
        {"", "50", K::AsTyped, ""},
        {"12,5%", "50", K::FromPercentage, "6"},  // read up to the ",": 12 percent
        {"12.5%", "50", K::FromPercentage, "6,25"},
        {"25%", "50", K::FromPercentage, "12,5"},
        {"12abc", "50", K::AsTyped, "12abc"},
        {"50%", "0,05", K::FromPercentage, "0,02"},  // halfway to even
        {"50%", "0,07", K::FromPercentage, "0,04"},
        {"100%", "12345,67", K::FromPercentage, "12345,67"},
        {"1000%", "12345,67", K::FromPercentage, "123456,7"},
        {"1001%", "12345,67", K::TooLong, "123580,16"},
        {"100%", "1234567,89", K::TooLong, "1234567,89"},
        {"123456789", "50", K::TooLong, "123456789"},
        {"12345678", "50", K::AsTyped, "12345678"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const TeacherCreditText t =
            TeacherCreditFromTyped(QString::fromUtf8(c.typed), *Money::fromText(QString::fromLatin1(c.charge)));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.text, QString::fromUtf8(c.text));
    }
}

TEST_F(DebtEditTest, AValueOfARegularFeeGoesToTheLaterFeesThatMayTakeIt)
{
    const QList<qint64> fees = sixFees();
    // Its due date lies between those of the third and fourth fee, yet it is row 6 of the list,
    // after all the fees. Rows therefore do not follow the due dates.
    charge(QStringLiteral("Βιβλία"), "2025-01-01", "60", false);  // not a regular fee
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)").arg(fees[4]));
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 60 WHERE M_DEBT_ID = %1").arg(fees[5]));
    DebtEditSession &s = session();
    ASSERT_EQ(list_->rowCount(), 7);
    const int books = 6;
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // The new 55 reaches only row 3. Row 4 is in a money order and so fixed; row 5 has 60 paid and
    // would owe -5. Both keep 60 and are named together in one message. The books charge is not a
    // regular fee, so it is passed over without being named.
    ASSERT_TRUE(s.cellChange(2, QStringLiteral("XREVSH"), QStringLiteral("55")));
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(kMsgDebtsKeptTheirValue,
                                                      {Variant(QStringLiteral("Δόση 5\nΔόση 6"))})});
    QStringList amounts;
    for (int r = 0; r < list_->rowCount(); ++r)
        amounts << shown(r, "XREVSH");
    EXPECT_EQ(amounts, QStringList({"60,00", "60,00", "55,00", "55,00", "60,00", "60,00", "60,00"}));
    EXPECT_EQ(shown(books, "AITIA"), QStringLiteral("Βιβλία"));

    // A share worked out from a percentage is carried as the amount.
    prompts.clear();
    // 20% is worked out once, on the 55 that row 3 now holds, and the resulting 11 is carried. Row
    // 5 still has a charge of 60 and also gets 11, not the 12 that 20% of its own charge would
    // give. It accepts this value although it refused the 55, because a share does not change what
    // is owed.
    ASSERT_TRUE(s.cellChange(3, QStringLiteral("TEACHER_CREDIT"), QStringLiteral("20%")));
    QStringList shares;
    for (int r = 0; r < list_->rowCount(); ++r)
        shares << shown(r, "TEACHER_CREDIT");
    EXPECT_EQ(shares, QStringList({"-", "-", "-", "11", "-", "11", "-"}));
    EXPECT_EQ(prompts.count(), 1);  // the fixed fifth fee named again
    // Nothing reached the database before OK.
    EXPECT_EQ(stored(fees[3], "XREVSH"), QStringLiteral("60,00"));
}

TEST_F(DebtEditTest, ADueDayMovesEveryLaterRegularFeeToItsOwnMonthOrNoneOfThem)
{
    const QList<qint64> fees = sixFees();
    DebtEditSession &s = session();
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // Only the day is carried: from row 1 on, each fee keeps its month and moves from the 20th to
    // the 5th, across the turn of the year. The October fee comes before the edited one and stays.
    ASSERT_TRUE(s.cellChange(1, QStringLiteral("HMER_XRE"), QStringLiteral("05/11/2024")));
    QStringList due;
    for (int r = 0; r < list_->rowCount(); ++r)
        due << shown(r, "HMER_XRE");
    EXPECT_EQ(due, QStringList({"20/10/2024", "05/11/2024", "05/12/2024", "05/01/2025", "05/02/2025", "05/03/2025"}));
    EXPECT_EQ(prompts.count(), 0);

    // The 31st cannot go to November or February: no later fee moves.
    DebtEditSession &again = session();
    ASSERT_TRUE(again.cellChange(0, QStringLiteral("HMER_XRE"), QStringLiteral("31/10/2024")));
    EXPECT_EQ(prompts.lastText(), GetMessage(21));
    due.clear();
    for (int r = 0; r < list_->rowCount(); ++r)
        due << shown(r, "HMER_XRE");
    // December, January and March do have a 31st, but one month without it is enough to keep all
    // the later dates as they were. The edited row itself still takes its new date.
    EXPECT_EQ(due, QStringList({"31/10/2024", "20/11/2024", "20/12/2024", "20/01/2025", "20/02/2025", "20/03/2025"}));

    // A scenario that does not ask for it keeps the later days.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET TEMPLATE_ID = %1").arg(fixedLine_));
    DebtEditSession &fixed = session();
    prompts.clear();
    ASSERT_TRUE(fixed.cellChange(0, QStringLiteral("HMER_XRE"), QStringLiteral("05/10/2024")));
    EXPECT_EQ(shown(1, "HMER_XRE"), QStringLiteral("20/11/2024"));
    EXPECT_EQ(prompts.count(), 0);
    Q_UNUSED(fees);
}

TEST_F(DebtEditTest, TheDeletionMarkTogglesOnlyOnChargesWithoutReceiptOrPayment)
{
    charge(QStringLiteral("Α"), "2024-10-20", "60");
    charge(QStringLiteral("Β"), "2024-11-20", "60", true, "10");
    const qint64 c = charge(QStringLiteral("Γ"), "2024-12-20", "60");
    // Row 1 is barred from deletion by its payment of 10 and row 2 by its receipt number alone, as
    // nothing has been paid on it. Either is enough.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET AR_APOD = 'Α-12' WHERE M_DEBT_ID = %1").arg(c));
    DebtEditSession &s = session();
    EXPECT_TRUE(s.deleteEnabled(0));
    EXPECT_FALSE(s.deleteEnabled(1));
    EXPECT_FALSE(s.deleteEnabled(2));
    ASSERT_TRUE(s.toggleMark(0));
    EXPECT_TRUE(s.isMarked(0));
    ASSERT_TRUE(s.toggleMark(0));
    EXPECT_FALSE(s.isMarked(0));
}

// ---------------------------------------------------------------------------------------------
// OK

class DebtEditSaveTest : public DebtEditTest {
protected:
    // INDEBT of each enrolment as stored, and as stored SQL 75 says it should be.
    QStringList openDebtMarks() const
    {
        // Each line reads id|stored mark|expected mark, so a correct save shows the same digit
        // twice, as in "10|1|1". The expected mark is 1 when at least one charge that is not
        // deleted has more than 0 left after discount and payment, rounded to cents: 70 with 60
        // paid gives 1, 60 with 60 paid gives 0.
        return rows(QStringLiteral("SELECT ETHSIA_ID, INDEBT, EXISTS (SELECT 1 FROM M_DEBTS d WHERE d.ETHSIA_ID = "
                                   "M_ETHSIA.ETHSIA_ID AND NOT d.DELETED AND ROUND(IFNULL(d.XREVSH, 0) - "
                                   "IFNULL(d.XREVSH, 0) * IFNULL(d.DISCOUNT, 0) / 100 - IFNULL(d.PISTVSH, 0), 2) > 0) "
                                   "FROM M_ETHSIA ORDER BY ETHSIA_ID"));
    }
    QStringList allCharges() const
    {
        // A snapshot of the columns the editor can change plus the paid amount. Equal lists before
        // and after a save mean that it left no trace in any of them.
        return rows(QStringLiteral("SELECT M_DEBT_ID, AITIA, XREVSH, DISCOUNT, HMER_XRE, TEACHER_CREDIT, DELETED, PISTVSH "
                                   "FROM M_DEBTS ORDER BY M_DEBT_ID"));
    }
};

TEST_F(DebtEditSaveTest, OkWritesOnlyTheChangedFieldsAndTheOpenDebtMarks)
{
    // Both charges are entered as not regular, so a change to the first is not carried to the
    // second and each amount stays under the control of the test.
    const qint64 a = charge(QStringLiteral("Α"), "2024-10-20", "60", false);
    const qint64 b = charge(QStringLiteral("Β"), "2024-11-20", "60", false, "60");
    // Starts the mark at 0, so that the 1 expected after OK can only come from the save. The first
    // charge drops to 0 and the second leaves 70 - 60 = 10 owed, which is what sets it.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET INDEBT = 0"));
    DebtEditSession &s = session();
    ASSERT_TRUE(s.cellChange(0, QStringLiteral("XREVSH"), QStringLiteral("0")));
    ASSERT_TRUE(s.cellChange(1, QStringLiteral("XREVSH"), QStringLiteral("70")));
    // Another program corrects a reason meanwhile: its change stays.
    {
        // A separate connection plays the other program. The reason was not touched in this
        // session, so its old text in the list must not be written back over the correction.
        platform::db::Database other = platform::db::Database::openOwn(branch_);
        other.execute(QStringLiteral("UPDATE M_DEBTS SET AITIA = 'Α διορθωμένη' WHERE M_DEBT_ID = ?"), {Variant(a)});
    }
    ASSERT_EQ(s.save(200), DebtEditSession::SaveResult::Saved);
    EXPECT_EQ(stored(a, "AITIA"), QStringLiteral("Α διορθωμένη"));
    EXPECT_EQ(stored(a, "XREVSH"), QStringLiteral("0,00"));
    EXPECT_EQ(stored(b, "XREVSH"), QStringLiteral("70,00"));
    EXPECT_EQ(openDebtMarks(), QStringList{QStringLiteral("10|1|1")});

    // Paid off: the mark goes.
    DebtEditSession &again = session();
    ASSERT_TRUE(again.cellChange(1, QStringLiteral("XREVSH"), QStringLiteral("60")));
    ASSERT_EQ(again.save(200), DebtEditSession::SaveResult::Saved);
    EXPECT_EQ(openDebtMarks(), QStringList{QStringLiteral("10|0|0")});
}

TEST_F(DebtEditSaveTest, EveryEnrolmentOfTheListGetsItsMarkAndAMissingOneIsSkipped)
{
    // Enrolment 11 starts with its mark set although its only charge will be fully paid, and so
    // shows that a save also clears marks.
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID, MAUHMA, INSTANCE, SCHOOL_ID, INDEBT) "
                                 "VALUES (11, 7, 1, 'Πιάνο', 101, 1, 1)"));
    charge(QStringLiteral("Α"), "2024-10-20", "60", false, "0", QStringLiteral("op"), 10);
    charge(QStringLiteral("Β"), "2024-10-20", "60", false, "60", QStringLiteral("op"), 11);
    charge(QStringLiteral("Γ"), "2024-10-20", "60", false, "0", QStringLiteral("op"), 12);  // no such enrolment
    charge(QStringLiteral("Δ"), "2024-10-20", "60", false, "0", QStringLiteral("op"), 0);
    list_ = std::make_unique<DataSource>();
    // The list is built by hand because stored SQL 20 returns the charges of several enrolments,
    // while list() is tied to enrolment 10.
    const BoundSql q = GetSQL(20, {Variant(7.0), Variant(QStringLiteral("Πιάνο")), Variant(qint64(1))});
    list_->setDatabaseName(State().BranchDBPath);
    list_->setOpener(&OpenDB);
    list_->setRecordSource(q.sql);
    list_->setParameters(q.params);
    list_->refresh();
    DebtEditSession s(*list_, false);
    s.start();
    // The id 0 is left out, but 12 is kept although it has no row in M_ETHSIA. The save must pass
    // over it without failing.
    EXPECT_EQ(s.enrolments(), (QList<qint64>{10, 11, 12}));
    // The current row (the last, of a missing enrolment) does not decide which marks are made.
    list_->moveLast();
    // No cell was changed, and still the save reports Saved and brings the marks of 10 and 11 in
    // line with their charges.
    ASSERT_EQ(s.save(200), DebtEditSession::SaveResult::Saved);
    EXPECT_EQ(openDebtMarks(), QStringList({QStringLiteral("10|1|1"), QStringLiteral("11|0|0")}));
}

TEST_F(DebtEditSaveTest, AChargeSentPaidOrGoneMeanwhileStopsTheWholeSave)
{
    struct Case {
        const char *name;
        const char *meanwhile;  // %1: the second charge
        long message;
    };
    // In the "paid" case the new charge of 20 would still cover the 10 paid, leaving 10 owed. The
    // refusal thus comes from the payment having changed since the list was read, not from a
    // negative balance.
    const Case cases[] = {
        {"sent", "INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)", kMsgDebtChangedMeanwhile},
        {"paid", "UPDATE M_DEBTS SET PISTVSH = 10 WHERE M_DEBT_ID = %1", kMsgDebtChangedMeanwhile},
        {"refunded", "INSERT INTO O_TAMEIO (M_DEBT_ID, IsMoneyRefund) VALUES (%1, 1)", kMsgDebtChangedMeanwhile},
        {"gone", "DELETE FROM M_DEBTS WHERE M_DEBT_ID = %1", kMsgDebtGoneMeanwhile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *t : {"M_DEBTS", "MoneyOrders", "O_TAMEIO"})
            exec(branch_, QStringLiteral("DELETE FROM ") + QLatin1String(t));
        charge(QStringLiteral("Α"), "2024-10-20", "60", false);
        const qint64 b = charge(QStringLiteral("Β"), "2024-11-20", "60", false);
        DebtEditSession &s = session();
        ASSERT_TRUE(s.cellChange(0, QStringLiteral("XREVSH"), QStringLiteral("10")));
        ASSERT_TRUE(s.cellChange(1, QStringLiteral("XREVSH"), QStringLiteral("20")));
        {
            platform::db::Database other = platform::db::Database::openOwn(branch_);
            other.execute(QString::fromLatin1(c.meanwhile).arg(b));
        }
        // Taken after the other program's change, so the comparison below shows only what the
        // refused save may have written. The first charge has a valid edit of its own, and it must
        // not reach the table either.
        const QStringList before = allCharges();
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        EXPECT_EQ(s.save(200), DebtEditSession::SaveResult::Refused);
        // A deleted charge is named by its id, the others by their reason.
        EXPECT_EQ(prompts.texts(),
                  QStringList{GetMessage(c.message, {c.message == kMsgDebtGoneMeanwhile ? Variant(b)
                                                                                        : Variant(QStringLiteral("Β"))})});
        EXPECT_EQ(allCharges(), before);
        EXPECT_TRUE(list_->isModified()) << "the operator's edits stay in the window";
    }
}

TEST_F(DebtEditSaveTest, AFailureOrAWriterHoldingTheLockLeavesEverythingAsItWas)
{
    charge(QStringLiteral("Α"), "2024-10-20", "60", false);
    charge(QStringLiteral("Β"), "2024-11-20", "60", false);
    const QStringList before = allCharges();
    const QStringList marks = openDebtMarks();
    DebtEditSession &s = session();
    ASSERT_TRUE(s.cellChange(0, QStringLiteral("XREVSH"), QStringLiteral("10")));
    ASSERT_TRUE(s.cellChange(1, QStringLiteral("XREVSH"), QStringLiteral("0")));
    {
        platform::db::Database other = platform::db::Database::openOwn(branch_);
        platform::db::Transaction holding(other);
        // Writes every TAJH back unchanged, just to take SQLite's write lock. The transaction ends
        // with this block, so the lock is free again before the trigger is created below.
        other.execute(QStringLiteral("UPDATE M_ETHSIA SET TAJH = TAJH"));
        EXPECT_EQ(s.save(50), DebtEditSession::SaveResult::Busy);
    }
    EXPECT_EQ(allCharges(), before);
    // The open-debt mark fails after the charges were written: none of them stays.
    exec(branch_, QStringLiteral("CREATE TRIGGER fail_mark BEFORE UPDATE OF INDEBT ON M_ETHSIA BEGIN "
                                 "SELECT RAISE(ABORT, 'injected'); END"));
    // An unexpected database error is thrown on, unlike a held lock or a refused charge, which
    // come back as a SaveResult. The trigger strikes when the mark is updated, so the unchanged
    // charges prove that they share one transaction with the marks.
    EXPECT_THROW(s.save(200), platform::Error);
    EXPECT_EQ(allCharges(), before);
    EXPECT_EQ(openDebtMarks(), marks);
    // Without this the next save would run into the same trigger. That save needs no new typing,
    // because the edits outlived both the busy and the failed attempt.
    exec(branch_, QStringLiteral("DROP TRIGGER fail_mark"));
    EXPECT_EQ(s.save(200), DebtEditSession::SaveResult::Saved) << "the edits were kept for another try";
    EXPECT_EQ(stored(scalar(branch_, QStringLiteral("SELECT min(M_DEBT_ID) FROM M_DEBTS")).toInt(), "XREVSH"),
              QStringLiteral("10,00"));
}

// ---------------------------------------------------------------------------------------------
// The window

class DebtEditWindowTest : public DebtEditSaveTest {
protected:
    void SetUp() override
    {
        DebtEditSaveTest::SetUp();
        UserActionsDBEnsure();
    }
    void TearDown() override
    {
        // The window is destroyed while the databases of the fixture are still set up. As a plain
        // member it would only go after TearDown() had finished.
        form_.reset();
        DebtEditSaveTest::TearDown();
    }
    // The action, the SQL and the caption are set before show(), so the window has them when it
    // appears. The fixture owns the form: the returned pointer is valid until the next open() or
    // TearDown().
    frmS_DebtEdit *open(qint64 ethsia = 10)
    {
        form_ = std::make_unique<frmS_DebtEdit>();
        form_->setPrpAction(QStringLiteral("EDIT"));
        form_->setPrpSQL(GetSQL(14, {Variant(ethsia), Variant(7.0)}));
        form_->setCaptionAppend(QStringLiteral(" - Πιάνο"));
        form_->show();
        QApplication::processEvents();
        return form_.get();
    }
    // Types into a cell through the grid's floating editor; false when the editor did not open.
    bool typeInto(int row, const char *field, const QString &text)
    {
        QTableView *g = form_->DBGrid1;
        // The column is looked up by field name, so the tests do not depend on the order of the
        // grid's columns.
        return testsupport::typeIntoCell(g, g->model()->index(row, form_->ColumnOf(QString::fromLatin1(field))), text);
    }
    int actions() const
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Debts changed'"))
            .toInt();
    }

    std::unique_ptr<frmS_DebtEdit> form_;
};

TEST_F(DebtEditWindowTest, EditMarkAndOkWriteTheChargesTheMarkAndTheAction)
{
    const QList<qint64> fees = sixFees();
    // Gives the first row, current when the window opens, both a payment and a receipt, so the
    // delete button must start disabled. It also leaves 40 owed, which keeps the open-debt mark at
    // 1 at the end.
    exec(branch_, QStringLiteral("UPDATE M_DEBTS SET PISTVSH = 20, AR_APOD = 'Α-7' WHERE M_DEBT_ID = %1").arg(fees[0]));
    frmS_DebtEdit *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Οικονομική καρτέλα - Πιάνο"));
    QStringList captions;
    for (int v = 0; v < 10; ++v) {
        // Captions are read in the order they appear on screen: logicalIndex() turns the visual
        // position into the model's column, and the two may differ. The tenth, M_DEBT_ID, has a
        // place in this order but is hidden.
        const int c = f->DBGrid1->horizontalHeader()->logicalIndex(v);
        captions << f->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions, QStringList({"±", "Αιτιολογία", "Ημ. Χρέωσ.", "Χρέωση", "Έκπτ. %", "Αμοιβή καθ/τή", "Είπραξη",
                                     "Ημ. Είσπρ.", "Αρ. απόδ.", "M_DEBT_ID"}));
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(f->ColumnOf(QStringLiteral("M_DEBT_ID"))));
    EXPECT_FALSE(f->cmdDelete->isEnabled()) << "the first fee holds a receipt";
    EXPECT_EQ(f->CellText(0, QStringLiteral("PISTVSH")), QStringLiteral("20,00"));
    EXPECT_EQ(f->CellText(0, QStringLiteral("HMER_XRE")), QStringLiteral("20/10/2024"));
    EXPECT_FALSE(typeInto(0, "PISTVSH", QStringLiteral("0"))) << "a locked column";

    ASSERT_TRUE(typeInto(1, "XREVSH", QStringLiteral("1234,5")));
    EXPECT_EQ(f->CellText(1, QStringLiteral("XREVSH")), QStringLiteral("1.234,50"));
    // The last fee shows the amount as well, carried from row 1 by way of the grid just as in a
    // bare session, and formatted with the thousands point.
    EXPECT_EQ(f->CellText(5, QStringLiteral("XREVSH")), QStringLiteral("1.234,50"));
    ASSERT_TRUE(f->isVisible()) << "Enter in the cell did not reach Cancel";

    // Mark the last row: the grid stays there.
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(5, f->ColumnOf(QStringLiteral("AITIA"))));
    ASSERT_TRUE(f->cmdDelete->isEnabled());
    f->cmdDelete->click();
    EXPECT_EQ(f->Data1->currentRow(), 5);
    // The label has three leading spaces here, straight after the button press on a row that stays
    // current. When a marked row is reached by moving to it, as further down, the same text comes
    // without them.
    EXPECT_EQ(f->Label1->text(), QStringLiteral("   Για σβήσιμο"));
    EXPECT_EQ(f->CellText(5, QStringLiteral("DELETED")), QStringLiteral("-X-"));
    // Marking a middle row moves to the next one.
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(3, f->ColumnOf(QStringLiteral("AITIA"))));
    f->cmdDelete->click();
    EXPECT_EQ(f->Data1->currentRow(), 4);
    EXPECT_EQ(f->Label1->text(), QString());
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(3, f->ColumnOf(QStringLiteral("AITIA"))));
    EXPECT_EQ(f->Label1->text(), QStringLiteral("Για σβήσιμο"));
    f->cmdDelete->click();  // the second press removes the mark
    // An unmarked row shows a single space in this column, not an empty text.
    EXPECT_EQ(f->CellText(3, QStringLiteral("DELETED")), QStringLiteral(" "));
    testsupport::saveTestPicture(f, QStringLiteral("frmS_DebtEdit"));

    f->Command1->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(stored(fees[1], "XREVSH"), QStringLiteral("1.234,50"));
    EXPECT_EQ(stored(fees[5], "XREVSH"), QStringLiteral("1.234,50"));
    // A marked charge is not removed: its row stays in the table with DELETED set to 1, and it
    // still received the carried amount.
    EXPECT_EQ(stored(fees[5], "DELETED"), QStringLiteral("1"));
    EXPECT_EQ(stored(fees[3], "DELETED"), QStringLiteral("0"));
    EXPECT_EQ(stored(fees[0], "XREVSH"), QStringLiteral("60,00"));
    EXPECT_EQ(openDebtMarks(), QStringList{QStringLiteral("10|1|1")});
    // One action is recorded for the whole OK, although five amounts and a deletion mark were
    // written.
    EXPECT_EQ(actions(), 1);
}

TEST_F(DebtEditWindowTest, AFixedChargeCannotBeEditedNorMarked)
{
    const qint64 a = charge(QStringLiteral("Σταλμένη"), "2024-10-20", "60");
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (%1)").arg(a));
    frmS_DebtEdit *f = open();
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    // The refusal comes when the edit starts: the floating editor does not open at all, and the
    // message names the charge. The delete button below reaches the same rule and shows the same
    // message.
    EXPECT_FALSE(typeInto(0, "XREVSH", QStringLiteral("10")));
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(298, {Variant(QStringLiteral("Σταλμένη"))})});
    prompts.clear();
    f->cmdDelete->click();
    EXPECT_EQ(prompts.texts(), QStringList{GetMessage(298, {Variant(QStringLiteral("Σταλμένη"))})});
    EXPECT_EQ(f->CellText(0, QStringLiteral("DELETED")), QStringLiteral(" "));
    qint64 id = a;
    bool show = false;
    EXPECT_TRUE(f->DebtIsNotEditable(id, show));
    EXPECT_TRUE(f->DebtAtleastOneIsInMoneyOrders());
    // The charge is fixed by its money order alone. It has no cash line, so it does not count as
    // created automatically.
    EXPECT_FALSE(f->DebtIsAutoCreated());
}

TEST_F(DebtEditWindowTest, CancelAsksAndTheCloseBoxDropsTheEditsWithoutAsking)
{
    charge(QStringLiteral("Α"), "2024-10-20", "60");
    const QStringList before = allCharges();
    frmS_DebtEdit *f = open();
    ASSERT_TRUE(typeInto(0, "AITIA", QStringLiteral("Αλλαγμένη")));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(Answer::Ok);
        // The queued answer is used first; Ok is the fallback for any prompt beyond it. After No
        // the window must still be open with the typed text in place, so the operator can go on.
        prompts.answer(Answer::No);
        f->cmdCancel->click();
        EXPECT_EQ(prompts.texts(), QStringList{GetMessage(266)});
        EXPECT_EQ(prompts.messages().at(0).request.defaultButton, 2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->CellText(0, QStringLiteral("AITIA")), QStringLiteral("Αλλαγμένη"));
        prompts.answer(Answer::Yes);
        f->cmdCancel->click();
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(allCharges(), before);
    EXPECT_EQ(actions(), 0);

    f = open();
    ASSERT_TRUE(typeInto(0, "AITIA", QStringLiteral("Αλλαγμένη")));
    testsupport::ScriptedPrompts quiet;
    quiet.answerAllWith(Answer::Ok);
    // close() takes the way of the close box, not of the Cancel button. The prompts are scripted
    // only to count them: none may appear, and the edit is dropped.
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(quiet.count(), 0);
    EXPECT_EQ(allCharges(), before);
}

TEST_F(DebtEditWindowTest, OkOnAnEmptyListOnlyCloses)
{
    // Enrolment 99 has no charges, so there is no row to mark and nothing to save. OK must then
    // close the window without a message and without recording an action.
    frmS_DebtEdit *f = open(99);
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    testsupport::ScriptedPrompts quiet;
    quiet.answerAllWith(Answer::Ok);
    f->Command1->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(actions(), 0);
    EXPECT_EQ(quiet.count(), 0);
}

}  // namespace
