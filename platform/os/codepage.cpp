#include "platform/os/codepage.h"

#include <array>
#include <cerrno>
#include <memory>
#include <iconv.h>

namespace platform::os {

namespace {

struct Table {
    std::array<char16_t, 256> toUnicode{};
    // The byte of each character of the basic plane; 0 for none (the character 0 is byte 0).
    std::array<unsigned char, 0x10000> fromUnicode{};

    int codeOf(char16_t ch) const
    {
        const unsigned char b = fromUnicode[ch];
        return b != 0 || ch == 0 ? b : -1;
    }
};

// Windows maps the three unassigned bytes of code page 1253 to private-use characters.
char16_t windowsGreekUnassigned(unsigned char b)
{
    switch (b) {
    case 0xAA: return 0xF8F9;
    case 0xD2: return 0xF8FA;
    case 0xFF: return 0xF8FB;
    default: return b;  // the other holes (0x81, 0x88, ...) stand for the C1 control of that code
    }
}

// The table is read from iconv one byte at a time, once per code page.
Table buildTable(CodePage cp)
{
    Table t;
    const char *name = cp == CodePage::Windows1253 ? "CP1253" : "CP737";
    iconv_t cd = iconv_open("UTF-16LE", name);
    for (int b = 0; b < 256; ++b) {
        char in[1] = {char(b)};
        char out[8] = {};
        char *pin = in;
        char *pout = out;
        size_t inLeft = 1, outLeft = sizeof out;
        char16_t ch = 0;
        bool ok = false;
        if (cd != iconv_t(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == sizeof out - 2) {
                ch = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
                ok = true;
            }
        }
        if (!ok)
            ch = cp == CodePage::Windows1253 ? windowsGreekUnassigned(uchar(b)) : char16_t(b);
        t.toUnicode[b] = ch;
        if (b != 0 && t.fromUnicode[ch] == 0 && ch != 0)  // the first byte of a character holds
            t.fromUnicode[ch] = uchar(b);
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return t;
}

const Table &table(CodePage cp)
{
    static const std::unique_ptr<const Table> w = std::make_unique<const Table>(buildTable(CodePage::Windows1253));
    static const std::unique_ptr<const Table> d = std::make_unique<const Table>(buildTable(CodePage::Dos737));
    return cp == CodePage::Windows1253 ? *w : *d;
}

}  // namespace

QChar charOfCode(unsigned char code, CodePage cp)
{
    return QChar(table(cp).toUnicode[code]);
}

int codeOfChar(QChar ch, CodePage cp)
{
    return table(cp).codeOf(ch.unicode());
}

QByteArray toCodePage(const QString &text, CodePage cp)
{
    const Table &t = table(cp);
    QByteArray out(text.size(), Qt::Uninitialized);
    char *o = out.data();
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80 && t.fromUnicode[c] == c) {  // the letters, digits and marks of ASCII
            *o++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i;  // one character outside the basic plane: one "?"
        const int b = t.codeOf(c);
        *o++ = b < 0 ? '?' : char(b);
    }
    out.truncate(o - out.constData());
    return out;
}

QString fromCodePage(const QByteArray &bytes, CodePage cp)
{
    const Table &t = table(cp);
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(QChar(t.toUnicode[uchar(b)]));
    return out;
}

}  // namespace platform::os
