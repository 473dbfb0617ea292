#include "payments/payment_spread.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace varto;
using platform::Money;

namespace {

// Charges owing these amounts (texts with "." as the decimal mark), in order.
ChargeRows owing(const QStringList &amounts)
{
    ChargeRows rows;
    for (const QString &a : amounts) {
        ChargeRow r;
        r.position = int(rows.size()) + 1;
        r.chargeId = r.position;
        r.owed = *Money::fromText(a);
        r.rowText = QStringLiteral("%1").arg(r.position).leftJustified(53);
        rows.append(r);
    }
    return rows;
}

// The rows as "given mark" texts ("-" for a row not selected) and the box.
QString state(const ChargeRows &rows, const QString &box)
{
    QStringList out;
    for (const ChargeRow &r : rows)
        out << (r.selected ? r.given.toGreekText() + r.mark : QStringLiteral("-"));
    return out.join(QLatin1Char(' ')) + QStringLiteral(" | ") + box;
}

TEST(PaymentSpread, SpreadingTakesOnlyChargesCoveredInFullInListOrder)
{
    struct Case {
        QStringList owed;
        QString box;
        QString afterOnce, afterTwice;
    } cases[] = {
        {{"30", "50", "40"}, "100", "30,00 50,00 - | 20", "30,00 50,00 - | 20"},
        // a second press releases what the box now covers and gives it on down the list
        {{"30", "80"}, "100", "30,00 - | 70", "- 80,00 | 20"},
        // charges that owe nothing (or less) are passed by
        {{"0", "-5", "10"}, "10", "- - 10,00 | 0", "- - 10,00 | 0"},
        {{"12.34", "7.66"}, "20", "12,34 7,66 | 0", "12,34 7,66 | 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.owed.join(QLatin1Char(' ')).toStdString());
        ChargeRows rows = owing(c.owed);
        QString box = c.box;
        ASSERT_TRUE(AmountDistribute(rows, box));
        EXPECT_EQ(state(rows, box), c.afterOnce);
        ASSERT_TRUE(AmountDistribute(rows, box));
        EXPECT_EQ(state(rows, box), c.afterTwice);
    }
    ChargeRows rows = owing({QStringLiteral("30")});
    QString empty = QStringLiteral(",");
    EXPECT_FALSE(AmountDistribute(rows, empty));  // a comma alone is no amount
    EXPECT_EQ(state(rows, empty), QStringLiteral("- | ,"));
}

TEST(PaymentSpread, AClickGivesWhatTheBoxHoldsUpToWhatTheChargeOwesAndASecondGivesItBack)
{
    ChargeRows rows = owing({QStringLiteral("50"), QStringLiteral("0")});
    QString box = QStringLiteral("20");
    ChargeRowToggle(rows, 0, false, box);
    EXPECT_EQ(state(rows, box), QStringLiteral("20,00* - | 0"));
    ChargeRowToggle(rows, 0, false, box);
    EXPECT_EQ(state(rows, box), QStringLiteral("- - | 20"));
    box = QStringLiteral("0,50");  // spreading is off, a click still takes it
    EXPECT_FALSE(AmountSpreadAllowed(box));
    ChargeRowToggle(rows, 0, false, box);
    EXPECT_EQ(state(rows, box), QStringLiteral("0,50* - | 0"));
    box = QStringLiteral("70");
    ChargeRowToggle(rows, 1, false, box);  // owes nothing: passed by
    ChargeRowToggle(rows, 0, false, box);  // gives back 0,50
    ChargeRowToggle(rows, 0, false, box);  // takes its 50 whole
    EXPECT_EQ(state(rows, box), QStringLiteral("50,00 - | 20,5"));
    box = QStringLiteral("0");
    ChargeRows fresh = owing({QStringLiteral("50")});
    ChargeRowToggle(fresh, 0, false, box);  // a box of 0 gives nothing
    EXPECT_EQ(state(fresh, box), QStringLiteral("- | 0"));
}

TEST(PaymentSpread, TheAmountBoxTakesDigitsAndOneComma)
{
    struct Case {
        const char *text;
        bool valid, spread;
        const char *value;
    } cases[] = {{"100", true, true, "100"},   {"0,50", true, false, "0.5"}, {",5", true, false, "0.5"},
                 {"12,345", true, true, "12.34"}, {"1,2,3", false, false, "0"}, {"12a", false, false, "0"},
                 {"1.5", false, false, "0"},    {"", true, false, "0"},      {"00,7", true, false, "0.7"},
                 {"007", true, true, "7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(AmountTextValid(t), c.valid);
        EXPECT_EQ(AmountSpreadAllowed(t), c.spread);
        EXPECT_EQ(AmountOfText(t).toSqlText(), QString::fromLatin1(c.value));
    }
    EXPECT_EQ(AmountBoxText(*Money::fromText(QStringLiteral("1234.5"))), QStringLiteral("1234,5"));
}

TEST(PaymentSpread, TheSummaryListsTheSelectedRowsAndTheirTotal)
{
    ChargeRows rows = owing({QStringLiteral("1500"), QStringLiteral("50"), QStringLiteral("40")});
    QString box = QStringLiteral("1520");
    ChargeRowToggle(rows, 0, false, box);
    ChargeRowToggle(rows, 2, false, box);
    const QStringList lines = DistributionSummaryShow(rows).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], rows[0].rowText + QStringLiteral("      1.500,00"));
    EXPECT_EQ(lines[1], rows[2].rowText + QStringLiteral("         20,00*"));
    EXPECT_EQ(lines[2], QString(68, QChar(0x2014)));
    EXPECT_EQ(lines[3], QString(53, QLatin1Char(' ')) + QStringLiteral("      1.520,00"));
    EXPECT_EQ(DistributionTotal(rows), Money::fromUnits(1520));
    EXPECT_TRUE(DistributionSummaryShow(owing({QStringLiteral("5")})).isEmpty());
}

}  // namespace
