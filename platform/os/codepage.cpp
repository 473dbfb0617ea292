#include "platform/os/codepage.h"

#include <QHash>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace platform::os {

namespace {

struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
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
        if (!t.fromUnicode.contains(ch))
            t.fromUnicode.insert(ch, uchar(b));
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return t;
}

const Table &table(CodePage cp)
{
    static const Table w = buildTable(CodePage::Windows1253);
    static const Table d = buildTable(CodePage::Dos737);
    return cp == CodePage::Windows1253 ? w : d;
}

}  // namespace

QChar charOfCode(unsigned char code, CodePage cp)
{
    return QChar(table(cp).toUnicode[code]);
}

int codeOfChar(QChar ch, CodePage cp)
{
    const auto &m = table(cp).fromUnicode;
    auto it = m.constFind(ch.unicode());
    return it == m.constEnd() ? -1 : int(it.value());
}

QByteArray toCodePage(const QString &text, CodePage cp)
{
    const Table &t = table(cp);
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the basic plane: one "?"
        auto it = t.fromUnicode.constFind(c.unicode());
        out.append(it == t.fromUnicode.constEnd() ? '?' : char(it.value()));
    }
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
