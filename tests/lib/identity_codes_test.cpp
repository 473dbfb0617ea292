/*
 * Checks the number, code and address helpers against tables of inputs, including blanks, wrong
 * lengths, letters and wrong check digits. Two of the helpers, AmkaDecode and
 * LuhnCheckDigitAppend, also change the text passed to them, so their tests look at the argument
 * after the call as well as at the result. Random codes are judged statistically, over many draws.
 */
#include "lib/identity_codes.h"

#include "platform/base/error.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace varto;

namespace {

TEST(AfmIsValid, ChecksTheCheckDigit)
{
    struct Case {
        const char *afm;
        bool required, valid;
    };
    // The first eight digits are weighted 256, 128 down to 2 and the sum is taken modulo 11. For
    // 123456783 the sum is 1004, which leaves 3, the ninth digit. Blank text passes only where no
    // number is required, and spaces around a number are not trimmed: they make it invalid.
    const Case cases[] = {
        {"", false, true},
        {"   ", false, true},
        {"", true, false},
        {"   ", true, false},
        {"123456783", true, true},
        {"123456784", true, false},
        {"000000050", true, true},
        {"000000051", true, false},  // remainder 10 wants a 0
        {"000010110", true, true},  // remainder 0
        {"12345678", true, false},
        {"1234567830", true, false},
        {" 12345678", true, false},
        {"000000000", true, false},  // sum 0
        {"1234a6783", true, false},
        {"12345678 ", true, false},
        // a letter as check digit is a mistyped number, even where a 0 would pass
        {"00000005A", true, false},
        {"00001011X", true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AfmIsValid(QString::fromUtf8(c.afm), c.required), c.valid) << c.afm << " " << c.required;
}

TEST(AmkaDecode, ReadsSexAndBirthDateOfValidNumbersOnly)
{
    // An empty `what` asks only whether the number is valid. A result of false is ambiguous for
    // ISMALE, since it stands for a woman as well as for an invalid number; for BIRTHDATE it can
    // only mean invalid, as a valid number gives text.
    struct Case {
        const char *amka, *what;
        Variant result;
        const char *amkaAfter, *whatAfter;
    };
    // In 01018512317 the first six digits are the day 01/01/85, the tenth digit 1 is odd and so a
    // man, and the last is a Luhn check digit: the sum is 30. The year 00 is read as 2000, which
    // the 29 February case proves, as 1900 had no such day.
    const Case cases[] = {
        {"01018512317", "ISMALE", Variant(true), "01018512317", "ISMALE"},
        {"01018512317", "BIRTHDATE", Variant("01/01/1985"), "01018512317", "BIRTHDATE"},
        {" 01018512317 ", "ismale", Variant(true), "01018512317", "ISMALE"},
        {"01018512317", "", Variant(true), "01018512317", ""},
        {"01018512325", "ISMALE", Variant(false), "01018512325", "ISMALE"},  // even tenth digit: a woman
        {"01018512325", "BIRTHDATE", Variant("01/01/1985"), "01018512325", "BIRTHDATE"},
        {"29020012307", "BIRTHDATE", Variant("29/02/2000"), "29020012307", "BIRTHDATE"},
        {"31028512312", "", Variant(false), "31028512312", ""},  // 31 February: no such day
        {"31028512312", "BIRTHDATE", Variant(false), "31028512312", "BIRTHDATE"},
        {"01018512318", "", Variant(false), "01018512318", ""},  // wrong check digit
        {"0101851231", "", Variant(false), "0101851231", ""},
        {"0101851231a", "", Variant(false), "0101851231a", ""},
    };
    for (const auto &c : cases) {
        // Fresh variables for each case, because the call trims the number and turns `what` into
        // capitals in place.
        QString amka = QString::fromUtf8(c.amka);
        QString what = QString::fromUtf8(c.what);
        EXPECT_EQ(AmkaDecode(amka, what), c.result) << c.amka << " " << c.what;
        EXPECT_EQ(amka, QString::fromUtf8(c.amkaAfter));
        EXPECT_EQ(what, QString::fromUtf8(c.whatAfter));
    }
    EXPECT_TRUE(AmkaChecksumOk(QStringLiteral("01018512317")));
    EXPECT_FALSE(AmkaChecksumOk(QStringLiteral("7992739871")));  // passes Luhn, but 10 long
}

TEST(Luhn, CheckAndAppend)
{
    struct Case {
        const char *text;
        bool ok;
    };
    // From the right, every second digit is doubled and 9 is taken off above 9; the sum must
    // divide by 10. So 18 gives 8 + 2 = 10 and 059 gives 9 + 1 + 0 = 10. A sum of 0, as in 0000,
    // is refused although it divides.
    const Case cases[] = {{"79927398713", true}, {"79927398710", false}, {"79927398714", false}, {"", false},
                          {"0000", false},       {"18", true},           {"1x8", false},         {"059", true}};
    for (const auto &c : cases)
        EXPECT_EQ(LuhnDigitsOk(QString::fromUtf8(c.text)), c.ok) << c.text;

    // The digits sum to 67 once doubled from the last one, so 3 is appended. The argument keeps
    // the trimmed digits without the check digit.
    QString digits = QStringLiteral(" 7992739871 ");
    EXPECT_EQ(LuhnCheckDigitAppend(digits), QStringLiteral("79927398713"));
    EXPECT_EQ(digits, QStringLiteral("7992739871"));
    QString padded = QStringLiteral("000123");
    EXPECT_TRUE(LuhnDigitsOk(LuhnCheckDigitAppend(padded)));
    QString empty;
    EXPECT_EQ(LuhnCheckDigitAppend(empty), QStringLiteral("0"));
    // Appending raises on a letter, while the check above just answers false for 1x8.
    QString bad = QStringLiteral("12a");
    try {
        LuhnCheckDigitAppend(bad);
        ADD_FAILURE() << "a letter must raise";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), platform::Error::TypeMismatch);
    }
}

TEST(RandomCode, DrawsEveryCharacterEvenlyWithoutRepeats)
{
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ_abcdefghijkmnopqrstyvwxyz-1234567890$");
    ASSERT_EQ(alphabet.size(), 63);
    EXPECT_EQ(RandomCode(0), QString());
    EXPECT_EQ(RandomCode(-3), QString());
    EXPECT_EQ(RandomCode(7).size(), 7);

    // 8 characters rather than the usual 7 keep a chance repeat among 10,000 below one in a million
    QSet<QString> codes;
    QHash<QChar, int> counts;
    // 10,000 codes make about 50 million pairs, set against some 2.5e14 possible codes of 8
    // characters.
    for (int i = 0; i < 10000; ++i) {
        const QString code = RandomCode(8);
        ASSERT_EQ(code.size(), 8);
        codes.insert(code);
        for (QChar c : code) {
            ASSERT_TRUE(alphabet.contains(c)) << code.toStdString();
            ++counts[c];
        }
    }
    EXPECT_EQ(codes.size(), 10000);
    // 80,000 draws: about 1,270 for each character and twice that for "y"; the bounds lie more
    // than six standard deviations out, and a bias towards the first characters would cross them
    for (QChar c : alphabet) {
        // A character that was never drawn counts as 0 here and fails the lower bound.
        const int n = counts.value(c);
        if (c == QLatin1Char('y'))
            EXPECT_TRUE(n > 2200 && n < 2900) << n;
        else
            EXPECT_TRUE(n > 1000 && n < 1550) << QString(c).toStdString() << " " << n;
    }
}

TEST(EmailIsValid, PlainShapeTest)
{
    struct Case {
        const char *address;
        bool valid;
    };
    // The part after the @ needs a dot with text on both sides of it; a dot before the @ does not
    // count. The part before the @ may be empty and spaces are let through, so this is no full
    // address check.
    const Case cases[] = {{"name@example.gr", true},
                          {"a@b.c", true},
                          {"@b.c", true},
                          {"name.example.gr", false},
                          {"name@example.gr.", false},
                          {"name@example..gr", false},
                          {"name@.gr", false},
                          {"name@gr", false},
                          {"a.b@c.d", true},
                          {"", false},
                          {"x@y.z w", true}};
    for (const auto &c : cases)
        EXPECT_EQ(EmailIsValid(QString::fromUtf8(c.address)), c.valid) << c.address;
}

}  // namespace
