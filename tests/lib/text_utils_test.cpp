/*
 * Pins down the text helpers with small literal inputs: replacing, counting, separated lists,
 * padding and cutting, Greek upper-casing, file names, scrambling, and conversion of loosely typed
 * values. Several helpers take arguments by reference and change them, so the tests check the
 * caller's variable as well as the result and reset it between calls. Bad input is answered in
 * different ways, and the tests keep these apart: an empty result, an error text, a thrown
 * platform::Error, or a fatal end of the program.
 */
#include "lib/text_utils.h"

#include "platform/base/error.h"
#include "platform/os/codepage.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

TEST(TextReplaceAll, ReplacesLeftToRightWithoutRescanning)
{
    struct Case {
        const char *text, *find, *repl, *expected;
    };
    // Replaced text is not searched again, otherwise x to xx would never finish. One quote becomes
    // two and two become four. An empty search text leaves the input as it is.
    const Case cases[] = {
        {"aaaa", "a", "", ""},   {"a'b''c", "'", "''", "a''b''''c"},
        {"x", "x", "xx", "xx"},  {"SELECT /&0/ /&0/", "/&0/", "5", "SELECT 5 5"},
        {"abc", "", "z", "abc"}, {"ΑΒΓ%", "%", "", "ΑΒΓ"},
    };
    // The literals are UTF-8 bytes and are decoded here, which the Greek row depends on.
    for (const auto &c : cases)
        EXPECT_EQ(TextReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.repl)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextTests, CountsAndCharacterClasses)
{
    // Matches may overlap: "aa" is found in "aaa" at the first and at the second character.
    EXPECT_EQ(TextCountOf(Variant("aaa"), Variant("aa")), 2);
    EXPECT_EQ(TextCountOf(Variant("1,2,3"), Variant(",")), 2);
    EXPECT_EQ(TextCountOf(Variant("abc"), Variant("")), 0);

    // The comma is the decimal mark and may occur once. A sign, a dot or an empty text makes the
    // answer false.
    EXPECT_TRUE(TextIsDecimal(QStringLiteral("12,5")));
    EXPECT_FALSE(TextIsDecimal(QStringLiteral("1,2,3")));
    EXPECT_FALSE(TextIsDecimal(QString()));
    EXPECT_FALSE(TextIsDecimal(QStringLiteral("-1")));
    EXPECT_FALSE(TextIsDecimal(QStringLiteral("1.5")));

    // The flag decides what an empty text gives. It does not excuse blanks: "12 3" fails even when
    // the flag is true.
    EXPECT_TRUE(TextIsDigits(QString(), true));
    EXPECT_FALSE(TextIsDigits(QString(), false));
    EXPECT_FALSE(TextIsDigits(QStringLiteral("   "), false));
    EXPECT_FALSE(TextIsDigits(QStringLiteral("12 3"), true));
    EXPECT_TRUE(TextIsDigits(QStringLiteral("0123"), false));

    // Which side is empty decides the answer, so swapping the two arguments is not harmless.
    EXPECT_TRUE(TextOnlyOfChars(QStringLiteral("ab"), QString()));
    EXPECT_FALSE(TextOnlyOfChars(QString(), QStringLiteral("a")));
    EXPECT_FALSE(TextOnlyOfChars(QStringLiteral("ab"), QStringLiteral("A")));

    // Takes a whole text, not one character. Greek capitals pass, accented ones and blanks between
    // words included; small letters fail and an empty text passes.
    EXPECT_TRUE(CharIsLetter(QStringLiteral("ΠΑΠΑΣ")));
    EXPECT_TRUE(CharIsLetter(QStringLiteral("ΆΓΓΕΛΟΣ ΚΑΠΑ")));
    EXPECT_FALSE(CharIsLetter(QStringLiteral("Παπάς")));
    EXPECT_TRUE(CharIsLetter(QString()));

    // The first argument is looked for in the second, and a difference of case does not prevent a
    // match. Swapped, the five-letter text cannot lie inside the three-letter one.
    EXPECT_TRUE(TextContains(QStringLiteral("παπ"), QStringLiteral("ΠΑΠΑΣ")));
    EXPECT_FALSE(TextContains(QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("παπ")));
}

TEST(SeparatedLists, CountGetAndContain)
{
    QString sep;
    EXPECT_EQ(ListItemCount(QString(), sep), 0);
    // Cleared again so that the next call has to supply the default separator itself, whatever the
    // call before left in the variable.
    sep = QString();
    EXPECT_EQ(ListItemCount(QStringLiteral("a"), sep), 1);
    EXPECT_EQ(sep, QStringLiteral(","));
    // Empty items count: two commas in a row hold one between them, and a trailing comma is
    // followed by one more.
    EXPECT_EQ(ListItemCount(QStringLiteral("a,,b"), sep), 3);
    EXPECT_EQ(ListItemCount(QStringLiteral("a,"), sep), 2);
    // A separator of two characters gives 0, although "ab" does occur twice in this list.
    QString longSep = QStringLiteral("ab");
    EXPECT_EQ(ListItemCount(QStringLiteral("xabyabz"), longSep), 0);

    sep = QStringLiteral(",");
    // Positions start at 1. Blanks at the outer ends of the list are dropped, those next to an
    // inner separator stay: item 2 is "b " while item 3 is "c". Position 0 gives an empty text.
    EXPECT_EQ(ListItemGet(QStringLiteral(" a,b ,c "), 2, sep), QStringLiteral("b "));
    EXPECT_EQ(ListItemGet(QStringLiteral(" a,b ,c "), 3, sep), QStringLiteral("c"));
    EXPECT_EQ(ListItemGet(QStringLiteral("a,b"), 0, sep), QString());
    // The empty item after a trailing comma is a real position and comes back empty, unlike a
    // position past the last item, which throws below.
    EXPECT_EQ(ListItemGet(QStringLiteral("a,"), 2, sep), QString());
    QString pipe = QStringLiteral("|");
    EXPECT_EQ(ListItemGet(QStringLiteral("x|ψ|z"), 2, pipe), QStringLiteral("ψ"));
    sep = QString();
    EXPECT_EQ(ListItemGet(QStringLiteral("a,b"), 1, sep), QStringLiteral("a"));
    EXPECT_EQ(sep, QStringLiteral(","));
    EXPECT_THROW(ListItemGet(QStringLiteral("a,b"), 3, sep), platform::Error);

    struct Case {
        const char *item, *list;
        bool ignoreSpaces, expected;
    };
    // Whole items are compared, so 1 and 170 are not found in a list holding 17, and case is
    // ignored. Blanks around an item matter unless ignoreSpaces is set. An empty item is found in
    // an empty list, but "x" is not.
    const Case cases[] = {
        {"5", "1, 5 ,7", true, true},    {"5", "1, 5 ,7", false, false},  {"A", "a,b", false, true},
        {"17", "3, 17 ,25", true, true}, {"1", "3, 17 ,25", true, false}, {"170", "3, 17 ,25", true, false},
        {"", "", false, true},           {"x", "", false, false},         {"3", ",3,", false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            ListContainsItem(QString::fromUtf8(c.item), QString::fromUtf8(c.list), QStringLiteral(","), c.ignoreSpaces),
            c.expected)
            << c.item << " in " << c.list;
}

TEST(TextShaping, PadCutInsertJoin)
{
    EXPECT_EQ(TextPadLeft(QStringLiteral("7"), 3, QStringLiteral("0")), QStringLiteral("007"));
    // The width is exact: longer text is cut to it. An empty fill means blanks, and of a longer
    // fill the first character is used, so "*-" adds two asterisks.
    EXPECT_EQ(TextPadRight(QStringLiteral("abcdef"), 3, QString()), QStringLiteral("abc"));
    EXPECT_EQ(TextPadRight(QStringLiteral("ab"), 4, QString()), QStringLiteral("ab  "));
    EXPECT_EQ(TextPadRight(QStringLiteral("ab"), 4, QStringLiteral("*-")), QStringLiteral("ab**"));
    EXPECT_THROW(TextPadLeft(QStringLiteral("a"), -1, QString()), platform::Error);

    QString s = QStringLiteral("a  b   c");
    EXPECT_EQ(TextSqueezeSpaces(s), QStringLiteral("a b c"));
    EXPECT_EQ(s, QStringLiteral("a b c"));
    // The second argument fixes the final length after squeezing: "ab c" has 4 characters and gets
    // 2 blanks to reach 6, while "abcdef" is cut to 3.
    s = QStringLiteral("ab   c");
    EXPECT_EQ(TextSqueezeSpaces(s, 6), QStringLiteral("ab c  "));
    s = QStringLiteral("abcdef");
    EXPECT_EQ(TextSqueezeSpaces(s, 3), QStringLiteral("abc"));

    const QString alpha = QStringLiteral("abcdefghijklmnopqrst");
    // Of 10 characters the dots take 3. The remaining 7 are split with the odd one in front: 4
    // from the start and 3 from the end.
    EXPECT_EQ(TextShortenMiddle(alpha, 10, QStringLiteral("...")), QStringLiteral("abcd...rst"));
    // The dots alone would fill this width, so the text is simply cut and no dots appear.
    EXPECT_EQ(TextShortenMiddle(alpha, 3, QStringLiteral("...")), QStringLiteral("abc"));
    EXPECT_EQ(TextShortenMiddle(QStringLiteral("abcdefghij"), 10, QStringLiteral("...")), QStringLiteral("abcdefghij"));
    EXPECT_EQ(TextShortenMiddle(alpha, 0, QStringLiteral("...")), QString());
    EXPECT_EQ(TextShortenMiddle(alpha, 11, QStringLiteral("..")).size(), 11);

    struct Ins {
        long pos, over;
        const char *expected;
    };
    // pos is the 1-based place of the first inserted character and over is how many old characters
    // give way. At 3 with over 2, "cd" is replaced; an over of 9 takes the rest of the text.
    // Position 7 appends to the six letters, and 0 counts as the start.
    const Ins ins[] = {{3, 0, "abXYcdef"}, {3, 2, "abXYef"}, {3, 9, "abXY"}, {7, 0, "abcdefXY"}, {0, 0, "XYabcdef"}};
    for (const auto &c : ins) {
        // A copy, because the position is taken by reference and may be corrected by the call.
        long p = c.pos;
        EXPECT_EQ(TextInsertAt(QStringLiteral("abcdef"), QStringLiteral("XY"), p, c.over),
                  QString::fromUtf8(c.expected));
    }
    // A position below 1 is raised to 1, and the caller sees the corrected value.
    long zero = -4;
    TextInsertAt(QStringLiteral("ab"), QStringLiteral("X"), zero, 0);
    EXPECT_EQ(zero, 1);
    // For six letters 7 is the last valid position, the one that appends; 8 would leave a gap and
    // throws.
    long beyond = 8;
    EXPECT_THROW(TextInsertAt(QStringLiteral("abcdef"), QStringLiteral("X"), beyond, 0), platform::Error);

    QString sep = QStringLiteral(",");
    EXPECT_EQ(TextJoinWithSeparator(QStringLiteral("1,2"), QStringLiteral("3"), sep), QStringLiteral("1,2,3"));
    EXPECT_EQ(TextJoinWithSeparator(QString(), QStringLiteral("3"), sep), QStringLiteral("3"));
    // An empty left side with a new item gets no separator, but two empty sides give the separator
    // itself. A left side that is just the separator does not get a second one.
    EXPECT_EQ(TextJoinWithSeparator(QString(), QString(), sep), QStringLiteral(","));
    EXPECT_EQ(TextJoinWithSeparator(QStringLiteral(","), QStringLiteral("4"), sep), QStringLiteral(",4"));
    // The separator is passed by reference and ends up empty here, although the first three joins
    // still had the comma. A caller that reuses the variable must not assume that it is unchanged.
    EXPECT_EQ(sep, QString());

    // QString counts a NUL as an ordinary character, so the tail after it would otherwise stay in
    // the text.
    EXPECT_EQ(TextCutAtNul(QStringLiteral("PC01") + QChar(0) + QStringLiteral("junk")), QStringLiteral("PC01"));

    QString text = QStringLiteral("aBc"), allowed = QStringLiteral("bc");
    // With false, case is ignored by working in capitals. The result holds just the allowed
    // letters, while the caller's text is turned to capitals without losing any.
    EXPECT_EQ(TextKeepChars(text, allowed, false), QStringLiteral("BC"));
    EXPECT_EQ(text, QStringLiteral("ABC"));
}

TEST(TextGreekUpper, SearchKeys)
{
    struct Case {
        const char *in, *out;
    };
    // Accents and diaereses are dropped, final sigma becomes the ordinary capital, and Latin
    // letters that look like Greek capitals are exchanged, so differently typed spellings of a
    // name give the same key.
    const Case cases[] = {
        {"Παπαδόπουλος", "ΠΑΠΑΔΟΠΟΥΛΟΣ"},
        {"KAPA", "ΚΑΡΑ"},  // typed with Latin look-alikes
        {"Ελληνική ΐ ΰ", "ΕΛΛΗΝΙΚΗ Ι Υ"},
        {"Ϊσίδωρος Ϋ", "ΙΣΙΔΩΡΟΣ Υ"},
        {"smith", "SΜΙΤΗ"},  // S stays Latin, the look-alikes turn Greek
        {"Ώρα Ήλιος Όλγα Έλενα Άννα Ίων Ύδρα", "ΩΡΑ ΗΛΙΟΣ ΟΛΓΑ ΕΛΕΝΑ ΑΝΝΑ ΙΩΝ ΥΔΡΑ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextGreekUpper(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FileNames, UnsafeCharactersBecomeUnderscores)
{
    EXPECT_EQ(FileNameSafe(Variant("a/b:c")), QStringLiteral("a_b_c"));
    // QStringLiteral keeps the NUL inside the text, so it is replaced like the slash after it,
    // which gives two underscores in a row. Dots stay.
    EXPECT_EQ(FileNameSafe(Variant(QStringLiteral("Λίστα\0/../x"))), QStringLiteral("Λίστα__.._x"));
    // An empty or null name still gives a usable file name. The NoQuote variant below leaves an
    // empty name empty.
    EXPECT_EQ(FileNameSafe(Variant("")), QStringLiteral("Error_Or_Empty"));
    EXPECT_EQ(FileNameSafe(Variant::null()), QStringLiteral("Error_Or_Empty"));
    // The apostrophe is the one character of this row that stays; FileNameSafeNoQuote replaces it
    // too.
    EXPECT_EQ(FileNameSafe(Variant("\\|/*?:<>%[]+\"'")), QStringLiteral("_____________'"));
    EXPECT_EQ(FileNameSafeNoQuote(Variant("O'Neil")), QStringLiteral("O_Neil"));
    EXPECT_EQ(FileNameSafeNoQuote(Variant("")), QString());
}

TEST(TextChooseOneInBrackets, ChoosesWordForms)
{
    const QString tmpl = QStringLiteral("{Ο\\Η} μαθ{ητής\\ήτρια}");
    QString t = tmpl;
    // The number picks the form within each bracket pair, counted from 1. The text is changed in
    // place as well as returned, which is why t is set again before the next call.
    EXPECT_EQ(TextChooseOneInBrackets(t, 2, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("Η μαθήτρια"));
    EXPECT_EQ(t, QStringLiteral("Η μαθήτρια"));
    t = tmpl;
    EXPECT_EQ(TextChooseOneInBrackets(t, 1, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("Ο μαθητής"));
    // A pair without the divider offers no choice and keeps its brackets, while the pair after it
    // is still resolved.
    t = QStringLiteral("{μόνο} και {α\\β}");
    EXPECT_EQ(TextChooseOneInBrackets(t, 2, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("{μόνο} και β"));
    t = QStringLiteral("{α\\β} {α\\β}");
    EXPECT_EQ(TextChooseOneInBrackets(t, 1, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("α α"));
    // An opening bracket that is never closed is reported through the returned text, not by an
    // exception.
    t = QStringLiteral("a{b");
    EXPECT_EQ(TextChooseOneInBrackets(t, 1, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("ERROR ON TextChooseOneInBrackets: STRING=a{b"));
    t = QStringLiteral("χωρίς αγκύλες");
    EXPECT_EQ(TextChooseOneInBrackets(t, 1, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\")),
              QStringLiteral("χωρίς αγκύλες"));
}

TEST(TextScramble, RoundTripAndCodes)
{
    const QString key = QStringLiteral("Κλειδί9");
    const QString plain = QStringLiteral("Σημείωμα για τον μαθητή: οφειλή 120,50 € — ok!");
    const QString s = TextScramble(plain, key);
    // Every character is replaced by exactly one other, so the length stays the same.
    EXPECT_EQ(s.size(), plain.size());
    EXPECT_NE(s, plain);
    EXPECT_EQ(TextUnscramble(s, key), plain);

    // each code is plain + key, less 255 above 255; the key repeats from its first character
    const QString k = QStringLiteral("AB");
    const QString sc = TextScramble(QStringLiteral("aaa"), k);
    using platform::os::codeOfChar;
    // Sums are made from code page values, not Unicode numbers. Here 0x61 + 0x41 is 0xA2, below
    // 255, so nothing is subtracted; the third character meets the first key letter again.
    EXPECT_EQ(codeOfChar(sc.at(0)), 0x61 + 0x41);
    EXPECT_EQ(codeOfChar(sc.at(1)), 0x61 + 0x42);
    EXPECT_EQ(codeOfChar(sc.at(2)), 0x61 + 0x41);
    // 'ω' is 0xF9 in the Greek code page; 0xF9 + 0x42 - 255 = 0x3C '<'
    EXPECT_EQ(TextScramble(QStringLiteral("ω"), QStringLiteral("B")), QStringLiteral("<"));
    // There is no key character to add or subtract, so an empty key throws in both directions.
    EXPECT_THROW(TextScramble(QStringLiteral("a"), QString()), platform::Error);
    EXPECT_THROW(TextUnscramble(QStringLiteral("a"), QString()), platform::Error);
}

TEST(TextToOem, GreekBecomesDosBytes)
{
    // "Α" is 0x80 in the DOS Greek page; the result carries that code as a Windows-Greek character
    const QString oem = TextToOem(QStringLiteral("ΑΒα1"));
    // One character comes out for each one put in; the check also guards the at() calls below
    // against running past the end.
    ASSERT_EQ(oem.size(), 4);
    EXPECT_EQ(oem.at(0), QChar(0x20AC));  // byte 0x80 read as Windows Greek is "€"
    EXPECT_EQ(oem.at(3), QLatin1Char('1'));
}

TEST(Values, NullsBoolsAndSorting)
{
    EXPECT_TRUE(NullToDefault(Variant::null()).isEmpty());
    // Zero is a value and not a null, so it passes through unchanged.
    EXPECT_EQ(NullToDefault(Variant(0)), Variant(0));
    EXPECT_EQ(NullToDefault(Variant("x")), Variant("x"));
    EXPECT_TRUE(NullToDefaultVar(Variant::null()).isEmpty());
    EXPECT_EQ(BoolTo01(true), QStringLiteral("1"));
    EXPECT_EQ(BoolTo01(false), QStringLiteral("0"));

    // The order is descending and the list is sorted in place.
    QList<Variant> a{Variant("A"), Variant("C"), Variant("B")};
    ArraySortBubble(a);
    EXPECT_EQ(a, (QList<Variant>{Variant("C"), Variant("B"), Variant("A")}));
    // Numbers are compared by value: 10 comes before 2, which a comparison as text would reverse.
    // Equal values are both kept.
    QList<Variant> n{Variant(2), Variant(10), Variant(1.5), Variant(10)};
    ArraySortBubble(n);
    EXPECT_EQ(n, (QList<Variant>{Variant(10), Variant(10), Variant(2), Variant(1.5)}));
    // With one element or none there is nothing to swap; these calls just have to return without
    // reaching outside the list.
    QList<Variant> one{Variant(1)};
    ArraySortBubble(one);
    QList<Variant> none;
    ArraySortBubble(none);
}

TEST(CharToX, ConvertsByTypeLetter)
{
    EXPECT_EQ(CharToX(Variant("12.5"), QStringLiteral("n")), Variant(12.5));
    // Reading stops at the first character that cannot belong to a number. The comma is not a
    // decimal mark here, unlike in TextIsDecimal, so "12,5" gives 12 and "abc" gives 0. Blanks are
    // skipped: " 1 2" is 12.
    EXPECT_EQ(CharToX(Variant("12,5"), QStringLiteral("N")), Variant(12.0));
    EXPECT_EQ(CharToX(Variant("abc"), QStringLiteral("N")), Variant(0.0));
    EXPECT_EQ(CharToX(Variant(" 1 2"), QStringLiteral("N")), Variant(12.0));
    EXPECT_EQ(CharToX(Variant("1"), QStringLiteral("B")), Variant(true));
    EXPECT_EQ(CharToX(Variant("false"), QStringLiteral("b")), Variant(false));
    EXPECT_EQ(CharToX(Variant("0"), QStringLiteral("B")), Variant(false));
    // The day comes first: 01/09 is 1 September, not 9 January.
    EXPECT_EQ(CharToX(Variant("01/09/2024"), QStringLiteral("D")), Variant(QDate(2024, 9, 1)));
    EXPECT_EQ(CharToX(Variant("abc"), QStringLiteral("S")), Variant("abc"));
    // An unknown type letter gives an empty value and no error.
    EXPECT_TRUE(CharToX(Variant("x"), QStringLiteral("Q")).isEmpty());
}

TEST(CharToX, UnconvertibleValueEndsTheProgram)
{
    testsupport::ScriptedPrompts prompts;
    // The answer has to be queued beforehand, because the failing call shows one message on its
    // way out.
    prompts.answer(platform::ui::Answer::Ok);
    QString detail;
    EXPECT_FATAL(CharToX(Variant("όχι ημερομηνία"), QStringLiteral("D")), detail);
    // The detail text names the function, the error number and both arguments, so a report can be
    // traced to the value that caused it.
    EXPECT_TRUE(detail.startsWith(QStringLiteral("CharToX function Error 13\r\nvVar='όχι ημερομηνία' sType='D'\r\n")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Error:13\r\nType mismatch")));
    ASSERT_EQ(prompts.count(), 1);
}

}  // namespace
