#pragma once
// Text to and from the one-byte code pages that outside programs and printers expect: Windows
// Greek (1253) for text files, DOS Greek (737) for raw printer output. A character that the code
// page lacks becomes "?"; nothing here fails on odd input.

#include <QByteArray>
#include <QString>

namespace platform::os {

enum class CodePage { Windows1253, Dos737 };

QByteArray toCodePage(const QString &text, CodePage cp);
QString fromCodePage(const QByteArray &bytes, CodePage cp);

// The character that a byte stands for in the code page. Every byte has one: the bytes that
// Windows Greek leaves undefined map to the same characters as on Windows (C1 controls and
// private-use points), so that byte → character → byte is exact for all 256 codes.
QChar charOfCode(unsigned char code, CodePage cp = CodePage::Windows1253);
// The byte of a character in the code page, or -1 when the code page lacks it.
int codeOfChar(QChar ch, CodePage cp = CodePage::Windows1253);

}  // namespace platform::os
