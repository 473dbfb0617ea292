/*
 * Filters a text in two passes: the first only looks for a character that XML must not carry, and
 * the second, begun at that character, builds a new text without such characters. Both passes put
 * surrogate pairs together before asking xmlCarries().
 */
#include "platform/office/xml_text.h"

namespace platform::office {

namespace {

bool xmlCarries(char32_t c)
{
    if (c == 0x9 || c == 0xA || c == 0xD)
        return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;  // control characters
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;  // half of a pair
    // The mask ignores the plane and the lowest bit, so 0x1FFFE and 0x1FFFF both match.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
        return false;  // non-characters
    return c <= 0x10FFFF;
}

}  // namespace

QString xmlSafeText(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Most texts hold nothing to drop: they are handed back without a copy.
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        // A half without its partner falls to the other branch, where xmlCarries() refuses it.
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            if (!xmlCarries(QChar::surrogateToUcs4(c, text.at(i + 1))))
                break;
            ++i;
        } else if (!xmlCarries(c.unicode())) {
            break;
        }
    }
    if (i == n)
        return text;
    QString out = text.left(i);
    out.reserve(n);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            if (xmlCarries(QChar::surrogateToUcs4(c, text.at(i + 1)))) {
                out.append(c);
                out.append(text.at(i + 1));
            }
            ++i;
        } else if (xmlCarries(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace platform::office
