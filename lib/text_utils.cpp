/*
 * Tests, trims, pads, converts and scrambles texts, handles lists held in one text with
 * separators, and converts and sorts Variants. No function keeps changing state between calls; the
 * static tables are constant. Item numbers and insert positions given by callers count from 1,
 * while the QString work inside counts from 0. Several functions take a text by reference and
 * change the caller's variable. Bad arguments mostly throw an Error, but CharToX ends in
 * FatalError and TextChooseOneInBrackets returns an error text.
 */
#include "lib/text_utils.h"

#include "lib/fatal_error.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/os/codepage.h"

#include <array>

using platform::Error;

namespace varto {

// Only the ordinary blank is removed; tabs and no-break spaces stay, unlike with QString::trimmed.
// In a text of blanks alone the first loop reaches the end and the result is empty.
QString TextTrim(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

// Working character by character keeps the length the same, so positions still match the original
// text. Accents stay: ά becomes Ά.
QString TextUpper(const QString &text)
{
    QString r = text;
    for (QChar &c : r)
        c = c.toUpper();
    return r;
}

// Case is ignored, accents are not. An empty part counts as contained in any text.
bool TextContains(const QString &part, const QString &text)
{
    return TextUpper(text).contains(TextUpper(part));
}

// An empty text passes as long as some characters are allowed; an empty allowed set fails even
// then.
bool TextOnlyOfChars(const QString &allowed, const QString &text)
{
    if (allowed.isEmpty())
        return false;
    for (QChar c : text)
        if (!allowed.contains(c))
            return false;
    return true;
}

// With allowEmpty an empty text passes, but one made of blanks still fails, since a blank is not a
// digit.
bool TextIsDigits(const QString &value, bool allowEmpty)
{
    if (!allowEmpty && TextTrim(value).isEmpty())
        return false;
    return TextOnlyOfChars(QStringLiteral("1234567890"), value);
}

// The comma is the decimal mark and may appear once: "12,5" passes, while "1,2,3", "12.5" and "-5"
// fail.
bool TextIsDecimal(const QString &value)
{
    return !value.isEmpty() && value.count(QLatin1Char(',')) < 2 &&
           TextOnlyOfChars(QStringLiteral("1234567890,"), value);
}

// Checks the whole text, not one character. Only capitals and the blank are in the set, so small
// letters fail, and an empty text passes.
bool CharIsLetter(const QString &text)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ");
    for (QChar c : text)
        if (!letters.contains(c))
            return false;
    return true;
}

long TextCountOf(const Variant &text, const Variant &part)
{
    const QString t = text.toString();
    const QString p = part.toString();
    if (p.isEmpty())
        return 0;
    long n = 0;
    qsizetype from = 0;
    while ((from = t.indexOf(p, from)) >= 0) {
        // Moving on by one place, not by the length of the part, finds "aa" twice in "aaa".
        ++n;
        ++from;  // overlapping occurrences count
    }
    return n;
}

// Counts separators after adding a closing one: "a,b" becomes "a,b," and gives 2. An empty
// separator is set to a comma in the caller's variable too, though not when the list is empty.
// Only one-character separators are counted; a longer one gives 0.
long ListItemCount(const QString &list, QString &separator)
{
    if (list.isEmpty())
        return 0;
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    const QString s = TextTrim(list) + separator;
    long n = 0;
    for (QChar c : s)
        if (separator.size() == 1 && c == separator.at(0))
            ++n;
    return n;
}

// Wraps the list in separators, so that item n lies between separators n and n + 1. For item 2 of
// "a,b,c" the text is ",a,b,c,": start becomes 3, end 5 and the length 1, which gives "b".
QString ListItemGet(const QString &list, long index, QString &separator)
{
    if (separator.isEmpty())
        separator = QStringLiteral(",");
    const QString s = separator + TextTrim(list) + separator;
    qsizetype start = 0, end = 0;
    long count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (separator.size() == 1 && s.at(i) == separator.at(0)) {
            ++count;
            if (count == index)
                start = i + 1;  // 1-based position
            if (count == index + 1) {
                end = i + 1;
                break;
            }
        }
    }
    // An index past the last item leaves end at 0, so the length turns negative and the call
    // throws. Item 4 of "a,b,c" gives 0 - 7 - 1 = -8. Index 0 gives an empty text.
    const qsizetype len = end - start - 1;
    if (len < 0)
        throw Error::invalidArgument(QStringLiteral("ListItemGet"));
    return s.mid(start, len);  // from start + 1 (1-based) is index start (0-based)
}

// Both the list and the item are wrapped in separators, so "b" is found in "a,b" but not in
// "ab,c". Case is ignored.
bool ListContainsItem(const QString &item, const QString &list, const QString &separator, bool ignoreSpaces)
{
    QString s = list;
    if (!s.startsWith(separator) || s.isEmpty())
        s = separator + s;
    if (!list.endsWith(separator) || list.isEmpty())
        s += separator;
    const QString t = separator + item + separator;
    // Only the blanks next to the list's separators go, one per pass, hence the loops. The item is
    // not treated the same way, so it must come without blanks at its ends.
    if (ignoreSpaces && !separator.isEmpty()) {
        const QString spaceSep = QLatin1Char(' ') + separator;
        const QString sepSpace = separator + QLatin1Char(' ');
        while (s.contains(spaceSep))
            s.replace(spaceSep, separator);
        while (s.contains(sepSpace))
            s.replace(sepSpace, separator);
    }
    return TextUpper(s).contains(TextUpper(t));
}

QString TextReplaceAll(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return text;
    QString r = text;
    qsizetype p = r.indexOf(find);
    while (p >= 0) {
        r = r.left(p) + replacement + r.mid(p + find.size());
        // The search goes on after the inserted text, so replacing "a" with "aa" ends: "aba"
        // becomes "aabaa".
        p = r.indexOf(find, p + replacement.size());
    }
    return r;
}

// Without case sensitivity both of the caller's variables are turned to capitals, and so is the
// result. Kept characters stay in their order, repeats included.
QString TextKeepChars(QString &text, QString &allowed, bool caseSensitive)
{
    if (!caseSensitive) {
        text = TextUpper(text);
        allowed = TextUpper(allowed);
    }
    QString r;
    for (QChar c : text)
        if (allowed.contains(c))
            r.append(c);
    return r;
}

// A length of -1 leaves the squeezed text as long as it is; 0 or more cuts or fills it to exactly
// that length. "a  b" with length 5 becomes "a b" and two blanks. The caller's variable receives
// the result as well.
QString TextSqueezeSpaces(QString &text, int length)
{
    if (length < -1)
        throw Error::invalidArgument(QStringLiteral("TextSqueezeSpaces"));
    QString r = text;
    // One pass turns four blanks into two, so the replacement repeats until no pair is left.
    while (r.contains(QLatin1String("  ")))
        r.replace(QLatin1String("  "), QLatin1String(" "));
    if (length >= 0) {
        if (r.size() > length)
            r = r.left(length);
        else
            r += QString(length - r.size(), QLatin1Char(' '));
    }
    text = r;
    return r;
}

// The result has exactly the asked length. A longer text keeps its beginning on either side of
// padding: "12345" at length 3 gives "123". Only the first character of the fill counts, and an
// empty fill means a blank.
static QString pad(const QString &text, int length, const QString &fill, bool left)
{
    if (length < 0)
        throw Error::invalidArgument(left ? QStringLiteral("TextPadLeft") : QStringLiteral("TextPadRight"));
    if (text.size() >= length)
        return text.left(length);
    const QChar f = fill.isEmpty() ? QLatin1Char(' ') : fill.at(0);
    const QString padding(length - text.size(), f);
    return left ? padding + text : text + padding;
}

QString TextPadRight(const QString &text, int length, const QString &fill)
{
    return pad(text, length, fill, false);
}

QString TextPadLeft(const QString &text, int length, const QString &fill)
{
    return pad(text, length, fill, true);
}

QString TextShortenMiddle(const QString &text, int maxLength, const QString &middleMark)
{
    const int L = maxLength;
    const int M = int(middleMark.size());
    if (L < 1)
        return QString();
    // Here the mark would leave room for one character at most, so the text is simply cut.
    if (L <= M + 1)
        return text.left(L);
    if (text.size() <= L)
        return text;
    // With a limit of 10 and "..." as the mark, R is 2, the right part 5 - 2 = 3 and the left part
    // 10 - 3 - 3 = 4, so "ABCDEFGHIJKLMN" becomes "ABCD...LMN".
    const int R = M - M / 2;
    const int rightLen = qMax(0, L / 2 - R);
    const QString right = text.right(rightLen);
    const QString left = text.left(qMax(0, L - int(right.size()) - M));
    return left + middleMark + right;
}

// The position counts from 1; a lower one is raised to 1 in the caller's variable, and one past
// the end appends. Inserting "xy" into "ABCDE" at 2 while overwriting 3 gives "AxyE".
QString TextInsertAt(const QString &text, const QString &insertion, long &position, long overwriteLength)
{
    if (position < 1)
        position = 1;
    if (position > text.size() + 1)
        throw Error::invalidArgument(QStringLiteral("TextInsertAt"));
    const QString left = text.left(position - 1);
    const QString rest = text.mid(position - 1);
    if (overwriteLength < 1)
        return left + insertion + rest;
    if (rest.size() <= overwriteLength)
        return left + insertion;
    return left + insertion + rest.mid(overwriteLength);
}

QString TextJoinWithSeparator(const QString &list, const QString &item, QString &separator)
{
    if (!list.isEmpty()) {
        if (list == separator)
            separator = QString();
        return list + separator + item;
    }
    return item.isEmpty() ? separator : item;
}

QString TextCutAtNul(const QString &text)
{
    const qsizetype p = text.indexOf(QChar(0));
    return p < 0 ? text : text.left(p);
}

QString TextGreekUpper(const QString &text)
{
    // Every character below U+0400 (Latin and Greek) goes through one table made once: upper
    // case, then the Greek capital for a Latin look-alike and the plain capital for an accented
    // one. Search keys are made for every record of a list, so this is kept quick.
    static const std::array<char16_t, 0x400> table = [] {
        // The two strings are matched by position and must stay equally long. ΐ and ΰ are listed
        // as small letters because they have no single-character capital and toUpper leaves them
        // as they are.
        const QString from = QStringLiteral("ABEZHIKMNOPTYX ΆΈΉΊΪΌΎΫΏ ΐΰς");
        const QString to = QStringLiteral("ΑΒΕΖΗΙΚΜΝΟΡΤΥΧ ΑΕΗΙΙΟΥΥΩ ΙΥΣ");
        std::array<char16_t, 0x400> t{};
        for (char16_t c = 0; c < 0x400; ++c) {
            QChar u = QChar(c).toUpper();
            const qsizetype i = from.indexOf(u);
            if (i >= 0)
                u = to.at(i);
            t[c] = u.unicode();
        }
        return t;
    }();
    QString r = text;
    for (QChar &c : r) {
        const char16_t code = c.unicode();
        if (code < 0x400) {
            c = QChar(table[code]);
        } else {
            c = c.toUpper();
            // A character above the table can have its capital inside it, as U+1FBE has the plain
            // Ι, so the result is looked up again.
            if (c.unicode() < 0x400)
                c = QChar(table[c.unicode()]);
        }
    }
    return r;
}

// A NUL counts among the characters no file name may hold: the system would end the name there.
static QString replaceChars(const QString &text, const QString &bad)
{
    QString r = text;
    for (QChar &c : r)
        if (bad.contains(c) || c.isNull())
            c = QLatin1Char('_');
    return r;
}

// Each forbidden character becomes one underscore, so "a/b" gives "a_b" and the length is kept.
// Only an empty text gets the fixed name, so that the result is never empty.
QString FileNameSafe(const Variant &text)
{
    const QString r = replaceChars(text.toString(), QStringLiteral("\\|/*?:<>%[]+\""));
    return r.isEmpty() ? QStringLiteral("Error_Or_Empty") : r;
}

// Differs from FileNameSafe in two ways: the single quote is replaced too, and an empty text stays
// empty.
QString FileNameSafeNoQuote(const Variant &text)
{
    return replaceChars(text.toString(), QStringLiteral("\\|/*?:<>%[]+'\""));
}

// Replaces each bracketed list by its item number index, in the caller's text as well: "Dear
// {Sir,Madam}" with index 2 becomes "Dear Madam". A first bracket that is not closed gives the
// error text; a later one just ends the work.
QString TextChooseOneInBrackets(QString &text, long index, const QString &openMark, const QString &closeMark,
                                const QString &separator)
{
    try {
        // The list functions may write to their separator, so they get a copy.
        QString sep = separator;
        qsizetype a = text.indexOf(openMark);  // 0-based; -1 when none
        if (a < 0 || openMark.isEmpty())
            return text;  // nothing to choose in a text without brackets
        qsizetype b = text.indexOf(closeMark, a, Qt::CaseInsensitive);
        if (b < 0)
            throw Error::invalidArgument();
        qsizetype start = 0;
        // Counted once before any change, so marks brought in by a chosen item cannot keep the
        // loop going.
        const long rounds = TextCountOf(Variant(text), Variant(openMark));
        for (long round = 0; round < rounds; ++round) {
            const QString group = text.mid(a, b - a + closeMark.size());
            const QString inner = text.mid(a + openMark.size(), b - a - openMark.size());
            // A group with too few items stays as it is, and the search moves on behind it.
            if (ListItemCount(inner, sep) < index) {
                start = text.indexOf(group) + group.size();
            } else {
                const QString chosen = ListItemGet(inner, index, sep);
                // Equal groups are all replaced at once, which is why the loop may run out of
                // marks before its count.
                text = TextReplaceAll(text, group, chosen);
            }
            a = text.indexOf(openMark, start);
            if (a < 0)
                break;
            b = text.indexOf(closeMark, a, Qt::CaseInsensitive);
            if (b < 0)
                break;
        }
        return text;
    } catch (const Error &) {
        return QStringLiteral("ERROR ON TextChooseOneInBrackets: STRING=") + text;
    }
}

// Each DOS 737 byte is shown as the Windows 1253 character of the same code, so the result looks
// garbled on screen but holds the DOS codes. ASCII letters and digits do not change.
QString TextToOem(const QString &text)
{
    using namespace platform::os;
    const QByteArray oem = toCodePage(text, CodePage::Dos737);
    QString r;
    r.reserve(oem.size());
    for (char b : oem)
        r.append(charOfCode(uchar(b), CodePage::Windows1253));
    return r;
}

// A character without a code becomes a question mark, so it cannot be recovered after scrambling.
static int ansiCode(QChar c)
{
    const int code = platform::os::codeOfChar(c);
    return code < 0 ? int('?') : code;
}

// Adds the codes of the text and the key, starting the key again when it runs out. An empty key is
// refused, since there would be no character to take and the remainder would divide by zero.
QString TextScramble(const QString &text, const QString &key)
{
    if (key.isEmpty())
        throw Error::invalidArgument(QStringLiteral("TextScramble"));
    QString r;
    r.reserve(text.size());
    qsizetype j = 0;
    for (QChar c : text) {
        const QChar k = key.at(j);
        j = (j + 1) % key.size();
        int n = ansiCode(c) + ansiCode(k);
        // Codes 200 and 100 make 300, which is stored as 45.
        if (n > 255)
            n -= 255;
        r.append(platform::os::charOfCode(uchar(n)));
    }
    return r;
}

QString TextUnscramble(const QString &text, const QString &key)
{
    if (key.isEmpty())
        throw Error::invalidArgument(QStringLiteral("TextUnscramble"));
    QString r;
    r.reserve(text.size());
    qsizetype j = 0;
    for (QChar c : text) {
        const QChar k = key.at(j);
        j = (j + 1) % key.size();
        int n = ansiCode(c) - ansiCode(k);
        // Mirrors the wrap in TextScramble: 45 less 100 is -55, and adding 255 gives 200 again.
        // The key must be the same and start at the same character.
        if (n < 0)
            n += 255;
        r.append(platform::os::charOfCode(uchar(n)));
    }
    return r;
}

Variant NullToDefault(const Variant &value)
{
    return value.isNull() ? Variant() : value;
}

Variant NullToDefaultVar(const Variant &value)
{
    return NullToDefault(value);
}

// Converts by a type code in either case: N for a number, B for a Boolean, D for a date and S for
// text. Any other code gives a default Variant without an error.
Variant CharToX(const Variant &value, const QString &typeCode)
{
    const QString t = TextUpper(typeCode);
    // Relies on FatalError not coming back, as nothing is returned after it.
    auto fail = [&](const Error &e) -> Variant {
        const QString n = QString::number(e.number());
        FatalError(QStringLiteral("CharToX function Error ") + n + QStringLiteral("\r\n") + QStringLiteral("vVar='") +
                   value.toString() + QStringLiteral("' ") + QStringLiteral("sType='") + typeCode +
                   QStringLiteral("'") + QStringLiteral("\r\n") + QStringLiteral("Error:") + n +
                   QStringLiteral("\r\n") + e.description());
    };
    if (t == QLatin1String("N")) {
        if (value.isNull())
            return fail(Error(Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null")));
        if (value.isNumeric())
            return Variant(value.toDouble());
        return Variant(platform::val(value.toString()));
    }
    if (t == QLatin1String("B")) {
        const auto b = platform::parseBool(value);
        if (!b)
            return fail(Error::typeMismatch());
        return Variant(*b);
    }
    if (t == QLatin1String("D")) {
        if (value.isDate())
            return value;
        const auto d = platform::parseDate(value.toString());
        if (!d)
            return fail(Error::typeMismatch());
        return Variant(*d);
    }
    if (t == QLatin1String("S")) {
        if (value.isNull())
            return fail(Error(Error::InvalidUseOfNull, QStringLiteral("Invalid use of Null")));
        return Variant(value.toString());
    }
    return Variant();
}

QString BoolTo01(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Sorts from the largest to the smallest, as a pair is swapped when its first item is the lesser:
// 1, 3, 2 becomes 3, 1, 2 and then 3, 2, 1. Equal items keep their order.
void ArraySortBubble(QList<Variant> &array)
{
    // The last index that still has a neighbour; with fewer than two items it is negative and the
    // first pass ends the sort.
    qsizetype last = array.size() - 2;
    for (;;) {
        bool swapped = false;
        for (qsizetype i = 0; i <= last; ++i) {
            if (Variant::compare(array.at(i), array.at(i + 1)) < 0) {
                array.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
        // Each pass carries the smallest remaining item to the end, so the next pass can stop one
        // place earlier.
        --last;
        if (!swapped)
            break;
    }
}

}  // namespace varto
