/*
 * Pins the exact Greek wording of amounts and of names in the genitive, through tables of input
 * and expected text. Each amount goes through the double overload and, where it fits, the Money
 * one, and both must give the same words. The amount functions also change their argument, so the
 * tests pass a copy and look at it afterwards.
 */
#include "lib/amount_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace varto;

namespace {

TEST(AmountInWordsGreek, SpellsAmountsAsPrintedDocuments)
{
    struct Case {
        double amount;
        const char *words;
    };
    // The match is exact, spelling and accents included. One thousand is a word of its own without
    // a count (1011 gives "χίλια έντεκα"), while 3000 and 21000 put the count before "χιλιάδες".
    // Cents always show as two digits: 0.5 gives 50/100 and 0.01 gives 01/100.
    const Case cases[] = {
        {0, "μηδέν ευρώ και 00/100"},
        {0.01, "μηδέν ευρώ και 01/100"},
        {0.5, "μηδέν ευρώ και 50/100"},
        {1, "ένα ευρώ και 00/100"},
        {10, "δέκα ευρώ και 00/100"},
        {11, "έντεκα ευρώ και 00/100"},
        {15.2, "δεκαπέντε ευρώ και 20/100"},
        {16, "δεκαέξη ευρώ και 00/100"},
        {21, "είκοσι ένα ευρώ και 00/100"},
        {100, "εκατόν ευρώ και 00/100"},
        {110, "εκατόν δέκα ευρώ και 00/100"},
        {999.99, "εννιακόσια ενενήντα εννέα ευρώ και 99/100"},
        {1000, "χίλια ευρώ και 00/100"},
        {1011, "χίλια έντεκα ευρώ και 00/100"},
        {1250.75, "χίλια διακόσια πενήντα ευρώ και 75/100"},
        {3000, "τρείς χιλιάδες ευρώ και 00/100"},
        {13000, "δεκατρείς χιλιάδες ευρώ και 00/100"},
        {20000, "είκοσι χιλιάδες ευρώ και 00/100"},
        {21000, "είκοσι ένα χιλιάδες ευρώ και 00/100"},
        {100000, "εκατόν χιλιάδες ευρώ και 00/100"},
        {101000, "εκατόν ένα χιλιάδες ευρώ και 00/100"},
        {300000, "τριακόσια χιλιάδες ευρώ και 00/100"},
        {1000000, "ένα εκατομύρια ευρώ και 00/100"},
        {1001000, "ένα εκατομύρια χίλια ευρώ και 00/100"},
        {2003010, "δύο εκατομύρια τρείς χιλιάδες δέκα ευρώ και 00/100"},
        {1000000000000.0, "ένα τρισεκατομύρια ευρώ και 00/100"},
        {999999999999999.0, "εννιακόσια ενενήντα εννέα τρισεκατομύρια εννιακόσια ενενήντα εννέα "
                            "δισεκατομύρια εννιακόσια ενενήντα εννέα εκατομύρια εννιακόσια ενενήντα "
                            "εννέα χιλιάδες εννιακόσια ενενήντα εννέα ευρώ και 00/100"},
        {-5, "μείον πέντε ευρώ και 00/100"},
    };
    for (const auto &c : cases) {
        // The function takes its argument by reference and drops the sign: -5 gives words starting
        // with "μείον" and leaves 5 in the variable.
        double amount = c.amount;
        EXPECT_EQ(AmountInWordsGreek(amount), QString::fromUtf8(c.words)) << c.amount;
        EXPECT_EQ(amount, std::fabs(c.amount)) << "the caller's variable holds the absolute value";
        if (std::fabs(c.amount) < 9e14) {  // within the money type's range
            Money m = Money::fromDouble(c.amount);
            EXPECT_EQ(AmountInWordsGreek(m), QString::fromUtf8(c.words)) << c.amount;
            EXPECT_EQ(m, Money::fromDouble(std::fabs(c.amount)));
        }
    }
}

TEST(AmountInWordsGreek, OutOfRangeGivesTheErrorText)
{
    // The table above ends at 999999999999999, so 1e15 is the first whole amount refused. NaN
    // compares false with every limit and has to be caught separately from large values.
    for (double a : {1e15, -1e16, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        double amount = a;
        EXPECT_EQ(AmountInWordsGreek(amount), QStringLiteral("#Error#")) << a;
    }
    // 99.9 cents round to 100, which must carry into the euros.
    double almostOne = 0.999;  // never "100/100"
    EXPECT_EQ(AmountInWordsGreek(almostOne), QStringLiteral("ένα ευρώ και 00/100"));
}

TEST(GreekNameGenitive, ChangesOnlyTheEnding)
{
    struct Case {
        Variant name;
        const char *genitive;
    };
    // The ending decides: -ος becomes -ου, -ας and -ης lose the final letter, -ων gains -ος, and
    // "Μαρία" stays as it is. Added letters follow the case of the name. Spaces are trimmed before
    // the length is judged, so "  Ιω  " counts as two letters and gives a single space, as do Null
    // and Empty.
    const Case cases[] = {
        {Variant("ΓΙΩΡΓΟΣ"), "ΓΙΩΡΓΟΥ"},
        {Variant("Γιώργος"), "Γιώργου"},
        {Variant(" Νίκος "), "Νίκου"},
        {Variant("Κώστας"), "Κώστα"},
        {Variant("Γιάννης"), "Γιάννη"},
        {Variant("ΓΙΑΝΝΗΣ"), "ΓΙΑΝΝΗ"},
        {Variant("Πλάτων"), "Πλάτωνος"},
        {Variant("Κλέων"), "Κλέωνος"},
        {Variant("ΚΛΕΩΝ"), "ΚΛΕΩΝΟΣ"},
        {Variant("Μαρία"), "Μαρία"},
        {Variant("Ιω"), " "},
        {Variant("  Ιω  "), " "},
        {Variant::null(), " "},
        {Variant(), " "},
        {Variant("Σπύρος"), "Σπύρου"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GreekNameGenitive(c.name), Variant(QString::fromUtf8(c.genitive))) << c.name.toString().toStdString();
}

}  // namespace
