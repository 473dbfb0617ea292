/*
 * Turns an amount into Greek words for its euros, with the cents as a two-digit fraction, and puts
 * a Greek first name into the genitive by its ending. Both amount overloads split the value into
 * whole euros, cents from 0 to 99 and a sign, leave the absolute value in the caller's variable,
 * and hand the parts to one routine that spells the digits from right to left. The name routine is
 * separate and shares no state with them.
 */
#include "lib/amount_words.h"

#include "lib/text_utils.h"

#include <QStringList>
#include <cmath>

namespace varto {

namespace {

// The neuter forms that documents print; the spellings are those of the printed forms.
const char *const kUnits[] = {"μηδέν", "ένα", "δύο", "τρία", "τέσσερα", "πέντε", "έξι", "επτά", "οκτώ", "εννέα"};
const char *const kTeens[] = {"δέκα",      "έντεκα",  "δώδεκα",   "δεκατρία", "δεκατέσσερα",
                              "δεκαπέντε", "δεκαέξη", "δεκαεπτά", "δεκαοκτώ", "δεκαεννέα"};
const char *const kTens[] = {"",        "δέκα",   "είκοσι",    "τριάντα", "σαράντα",
                             "πενήντα", "εξήντα", "εβδομήντα", "ογδόντα", "ενενήντα"};
const char *const kHundreds[] = {"",           "εκατόν",   "διακόσια",  "τριακόσια", "τετρακόσια",
                                 "πεντακόσια", "εξακόσια", "επτακόσια", "οκτακόσια", "εννιακόσια"};
// Indexed by the number of three-digit groups to the right, so the five names cover at most 15
// digits. The length check in amountWords keeps the index in range.
const char *const kGroups[] = {"", "χιλιάδες", "εκατομύρια", "δισεκατομύρια", "τρισεκατομύρια"};

const QString kError = QStringLiteral("#Error#");

QString word(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Words of a whole number of euros and its cents (0..99), walking the digits from the right.
QString amountWords(qint64 whole, int cents, bool negative)
{
    const QString digits = QString::number(whole);
    const qsizetype len = digits.size();
    if (len > 15)
        return kError;
    auto digitAt = [&](qsizetype p) { return digits.at(len - p).unicode() - '0'; };  // p from the right, 1-based

    QStringList words;  // built from the back
    bool tensConsumed = false;
    for (qsizetype p = 1; p <= len; ++p) {
        const int d = digitAt(p);
        switch (p % 3) {
        case 1: {
            const qsizetype group = p / 3;
            const bool hasLeft = p < len;
            QStringList piece;
            bool present = true;
            tensConsumed = false;
            // A 1 to the left makes a teen: both digits are spelled here, and the flag keeps the
            // tens step from adding a second word. 12 gives "δώδεκα" alone.
            if (hasLeft && digitAt(p + 1) == 1) {
                piece << word(kTeens[d]);
                tensConsumed = true;
            } else if (d == 0 && hasLeft) {
                // A zero unit has no word, but the group's name is still needed when its tens or
                // hundreds digit is not zero: 20000 keeps "χιλιάδες", 1000000 has none. A lone 0
                // has nothing to its left and becomes "μηδέν" below.
                present = digitAt(p + 1) != 0 || (p + 2 <= len && digitAt(p + 2) != 0);
            } else {
                piece << word(kUnits[d]);
            }
            if (present && group >= 1)
                piece << word(kGroups[group]);
            words = piece + words;
            break;
        }
        case 2:
            if (!tensConsumed && d >= 1)
                words.prepend(word(kTens[d]));
            break;
        default:
            if (d >= 1)
                words.prepend(word(kHundreds[d]));
            break;
        }
    }

    QString text = words.join(QLatin1Char(' '));
    // The thousands group must be exactly 1, as in 1250. The words of 21000 also contain "ένα
    // χιλιάδες" and must stay as they are.
    if ((whole / 1000) % 1000 == 1)
        text.replace(QStringLiteral("ένα χιλιάδες"), QStringLiteral("χίλια"));
    text.replace(QStringLiteral("τρία χ"), QStringLiteral("τρείς χ"));
    text += QStringLiteral(" ευρώ και ") + QString::number(cents).rightJustified(2, QLatin1Char('0')) +
            QStringLiteral("/100");
    if (negative)
        text.prepend(QStringLiteral("μείον "));
    return text;
}

}  // namespace

QString AmountInWordsGreek(double &amount)
{
    const bool negative = amount < 0;
    amount = std::fabs(amount);
    // Tested before the conversion to qint64, which is undefined for NaN, infinity or a value
    // beyond its range.
    if (!std::isfinite(amount) || amount >= 1e15)
        return kError;
    qint64 whole = qint64(std::floor(amount));
    qint64 cents = std::llround((amount - double(whole)) * 100);
    if (cents == 100) {  // 0,995 and the like: a whole euro, never "100/100"
        ++whole;
        cents = 0;
    }
    return amountWords(whole, int(cents), negative);
}

QString AmountInWordsGreek(Money &amount)
{
    const bool negative = amount < Money();
    if (negative)
        amount = -amount;
    // The raw value counts ten-thousandths: 12.34 is 123400 raw, so 1234 cents, then 12 euros and
    // 34 cents.
    const qint64 cents = amount.rounded(2).raw() / 100;
    return amountWords(cents / 100, int(cents % 100), negative);
}

Variant GreekNameGenitive(const Variant &name)
{
    const QString space = QStringLiteral(" ");
    if (name.isNull())
        return space;
    const QString n = TextTrim(name.toString());
    if (n.size() < 3)
        return space;
    const QString u = TextGreekUpper(n);
    const QChar last = u.at(u.size() - 1);
    const QChar before = u.at(u.size() - 2);
    const bool capital = CharIsLetter(n.right(1));
    const QChar sigma(0x03A3), omicron(0x039F), omega(0x03A9), nu(0x039D);
    // This ending comes before the plain sigma below; otherwise "Γιώργος" would only lose its last
    // letter and give "Γιώργο".
    if (before == omicron && last == sigma)
        return n.chopped(1) + (capital ? QStringLiteral("Υ") : QStringLiteral("υ"));
    if (last == sigma)
        return n.chopped(1);
    if (before == omega && last == nu)
        return n + (capital ? QStringLiteral("ΟΣ") : QStringLiteral("ος"));
    return n;
}

}  // namespace varto
