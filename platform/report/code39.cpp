/*
 * Encodes text as Code 39 in two steps: code39Text() produces the characters to be drawn, marks
 * included, and code39Elements() turns them into bar and space widths. Both look characters up in
 * one pattern table, which also decides what needs a full-ASCII pair. Text passed to
 * code39Elements() without the first step loses the characters that have no pattern.
 */
#include "platform/report/code39.h"

namespace platform::report {

namespace {

struct Code39Char {
    char c;
    const char *bits;  // 1 wide, 0 narrow; bar, space, bar, ...
};

// The loops below read nine digits of a pattern without checking its length, so each row needs all
// nine.
constexpr Code39Char kTable[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

const char *bitsOf(QChar c)
{
    for (const auto &e : kTable) {
        if (QLatin1Char(e.c) == c)
            return e.bits;
    }
    return nullptr;
}

// The full-ASCII pair of a character that Code 39 lacks.
QString fullAscii(ushort u)
{
    if (u == 0)
        return QStringLiteral("%U");
    if (u >= 1 && u <= 26)
        return QStringLiteral("$") + QChar(u'A' + (u - 1));
    if (u >= 27 && u <= 31)
        return QStringLiteral("%") + QChar(u'A' + (u - 27));
    if (u >= 'a' && u <= 'z')
        return QStringLiteral("+") + QChar(u'A' + (u - 'a'));
    // The letter is the distance from "!": "*" lies 9 after it and gives "/J", "/" lies 14 after
    // it and gives "/O". ":" is set to 25 by hand, giving "/Z", because "-", "." and the digits in
    // between have patterns of their own.
    if ((u >= '!' && u <= ',') || u == '/' || u == ':')
        return QStringLiteral("/") + QChar(u'A' + (u == ':' ? 26 - 1 : u - '!'));
    if (u >= ';' && u <= '?')
        return QStringLiteral("%") + QChar(u'F' + (u - ';'));
    if (u == '@')
        return QStringLiteral("%V");
    if (u >= '[' && u <= '_')
        return QStringLiteral("%") + QChar(u'K' + (u - '['));
    if (u == '`')
        return QStringLiteral("%W");
    if (u >= '{' && u <= 127)
        return QStringLiteral("%") + QChar(u'P' + (u - '{'));
    // Reached by characters that have their own pattern, such as digits and capitals, which
    // code39Text() does not send here.
    return QString();
}

}  // namespace

QString code39Pattern(QChar c)
{
    const char *bits = bitsOf(c);
    if (!bits)
        return QString();
    QString out;
    for (int i = 0; i < 9; ++i)
        out += bits[i] == '1' ? QLatin1Char('w') : QLatin1Char('n');
    return out;
}

QString code39Text(const QString &text)
{
    QString body = text;
    if (body.size() >= 2 && body.startsWith(QLatin1Char('*')) && body.endsWith(QLatin1Char('*')))
        body = body.mid(1, body.size() - 2);
    QString out = QStringLiteral("*");
    for (QChar c : body) {
        const ushort u = c.unicode();
        if (u > 127)
            continue;
        // "$", "/", "+" and "%" start the pairs themselves, so they are written as pairs too.
        if (bitsOf(c) && !QStringLiteral("*$/+%").contains(c))
            out += c;
        else
            out += fullAscii(u);
    }
    out += QLatin1Char('*');
    return out;
}

// Every character with a pattern gives nine elements and a gap precedes all but the first, so
// "*A*" gives 3 * 9 + 2 = 29. Nine elements begin and end with a bar, so the gap falls on a space
// and the alternation holds.
std::vector<int> code39Elements(const QString &encoded)
{
    std::vector<int> out;
    for (int i = 0; i < encoded.size(); ++i) {
        const char *bits = bitsOf(encoded.at(i));
        if (!bits)
            continue;
        // Tests the output rather than i, so that a skipped character at the start leaves no gap
        // behind.
        if (!out.empty())
            out.push_back(1);  // the gap between characters
        for (int k = 0; k < 9; ++k)
            out.push_back(bits[k] == '1' ? 3 : 1);
    }
    return out;
}

}  // namespace platform::report
