/*
 * Feeds RTF byte strings to the reader and compares the plain text that comes out, and for one
 * Greek document the character and block formats too. That document is read into a QTextDocument
 * with readRtf, so that a format can be looked up by a piece of its text; the other cases need
 * only rtfToPlainText. The last test goes both ways: text escaped by rtfEscapedText is encoded in
 * Windows-1253, put in a minimal RTF group and read back, which holds the escaping and the reader
 * to one notation.
 */
#include "platform/office/rtf_reader.h"
#include "platform/office/rtf_writer.h"
#include "platform/os/codepage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace platform::office;

namespace {

// A document as a Greek word processor writes it: code page 1253, a Greek font and a Latin one,
// text in byte escapes of the code page.
const QByteArray kGreekSample = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1253\\deff0\\deflang1032{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset161 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\qc\\b\\f0\\fs32 \\'c2\\'c5\\'c2\\'c1\\'c9\\'d9\\'d3\\'c7\\b0\\par\r\n"
    "\\pard\\fs24 \\'c2\\'e5\\'e2\\'e1\\'e9\\'fe\\'ed\\'e5\\'f4\\'e1\\'e9 \\'fc\\'f4\\'e9 \\'EF/\\'e7 "
    "\\i \\'d0\\'e1\\'f0\\'e1\\'e4\\'fc\\'f0\\'ef\\'f5\\'eb\\'ef\\'f2\\i0  \\ul "
    "\\'cd\\'df\\'ea\\'ef\\'f2\\ulnone\\par\r\n"
    "\\f1 Caf\\'e9 \\f0\\'e1\\'ea\\'ef\\'fd\\'f3\\'e1\\'ec\\'e5\\par\r\n"
    "}\r\n");

// Gives the format of the first character of the first place where the text is found. A text that
// is not found fails the test without stopping it.
QTextCharFormat formatAt(QTextDocument &doc, const QString &text)
{
    QTextCursor c = doc.find(text);
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    QTextCursor at(&doc);
    // A cursor without a selection reports the format of the character before it, so it has to
    // stand one past the start; at the start itself it would report the run that precedes the
    // match.
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

TEST(RtfReader, GreekDocumentKeepsItsTextAndLooks)
{
    QTextDocument doc;
    readRtf(kGreekSample, &doc);
    // Each \par ends a paragraph, so the last one leaves an empty paragraph and the text ends in a
    // newline. The raw line breaks between the source lines add nothing.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ΒΕΒΑΙΩΣΗ\nΒεβαιώνεται ότι ο/η Παπαδόπουλος Νίκος\n"
                                                "Café ακούσαμε\n"));
    const QTextCharFormat title = formatAt(doc, QStringLiteral("ΒΕΒΑΙΩΣΗ"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    // \fs counts half points: \fs32 is 16 points here, and \fs24 below is 12.
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The \pard that opens the second paragraph has to undo the \qc of the first.
    EXPECT_EQ(doc.firstBlock().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    const QTextCharFormat name = formatAt(doc, QStringLiteral("Παπαδόπουλος"));
    EXPECT_TRUE(name.fontItalic());
    EXPECT_NE(name.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(name.fontPointSize(), 12.0);
    EXPECT_TRUE(formatAt(doc, QStringLiteral("Νίκος")).fontUnderline());
    EXPECT_FALSE(formatAt(doc, QStringLiteral("ότι")).fontUnderline());
    // The font decides how a byte is read: \'e9 is "ι" under \f0, whose charset is 161, but "é"
    // under \f1, whose charset is 0.
    EXPECT_EQ(formatAt(doc, QStringLiteral("Café")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Times New Roman")});
}

TEST(RtfReader, UnicodeEscapesSkipTheirStandIns)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const QList<Case> cases = {
        {"{\\rtf1\\ansi\\uc1 \\u913?\\u955?\\u966?\\u945?}", QStringLiteral("Αλφα")},
        {"{\\rtf1\\ansi\\ansicpg1253\\uc1 \\u-3979\\'3f x}", QString(QChar(char16_t(61557))) + QStringLiteral(" x")},
        {"{\\rtf1\\ansi\\uc2 \\u937\\'d9\\'d9 \\uc0\\u969 Z}", QStringLiteral("Ω ωZ")},
        {"{\\rtf1\\ansi{\\uc1\\u946 ?}\\u947 g}", QStringLiteral("βγ")},
        {"{\\rtf1\\ansi \\u55357?\\u56832?}", QStringLiteral("😀")},
        {"{\\rtf1\\ansi a\\~b\\emdash c\\{d\\}\\\\e\\tab f\\line g}", QStringLiteral("a b—c{d}\\e\tf\ng")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rtfToPlainText(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReader, TablesBecomeLinesWithTabsBetweenCells)
{
    // Three cells give two tabs: the last \cell of a row adds none, and \row ends the line. The
    // empty third cell of the first row still keeps its tab, so columns stay in step.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1253{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 "
        "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000"
        "\\pard\\intbl \\'cc\\'e1\\'e8\\'e7\\'f4\\'de\\'f2\\cell \\'cc\\'DC\\'e8\\'e7\\'ec\\'e1\\cell\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl A\\cell B\\cell C\\cell\\row"
        "\\pard After\\par}";
    EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("Μαθητής\tΜάθημα\t\nA\tB\tC\nAfter\n"));
}

TEST(RtfReader, WhatItDoesNotKnowIsPassedOver)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const QList<Case> cases = {
        {"{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}{\\info{\\author X}{\\title T}}"
         "{\\*\\unknowndest junk}{\\pict\\pngblip 89504e47}Text\\unknownword12  more\\par}",
         QStringLiteral("Text more\n")},
        {"{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt Link}}\\bin3 {}z}",
         QStringLiteral("Link")},
        {"{\\rtf1\\ansi{\\header Page}{\\footer F}Body}", QStringLiteral("Body")},
        {"{\\rtf1\\ansi Unclosed {\\b group", QStringLiteral("Unclosed group")},
        {"{\\rtf1\\ansi Bad escape \\'zz and end \\'", QStringLiteral("Bad escape  and end ")},
        {"{\\rtf1\\ansi Extra}}}} braces", QStringLiteral("Extra braces")},
        {"{\\rtf1\\ansi \\fs99999999999999 \\u99999999999 big}", QStringLiteral("\uFFFDig")},
        {"", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rtfToPlainText(c.rtf), c.text) << c.rtf.constData();
}

TEST(RtfReader, TextThatIsNotRtfIsShownAsGreekText)
{
    EXPECT_FALSE(looksLikeRtf("\xc3\xe5\xe9\xe1"));
    // A byte order mark, line breaks and blanks may come before the opening brace.
    EXPECT_TRUE(looksLikeRtf("\xEF\xBB\xBF\r\n {\\rtf1}"));
    EXPECT_EQ(rtfToPlainText("\xc3\xe5\xe9\xe1 \xf3\xe1\xf2\r\n"),
              QStringLiteral("Γεια σας\r\n").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace

// Text put into an RTF body kept in Windows Greek: the RTF marks escaped, Greek kept as it is,
// other characters as Unicode escapes; the reader gives every text back whole.
TEST(RtfEscapedText, KeepsGreekEscapesTheRestAndReadsBackWhole)
{
    // Numbers above 32767 are written as negative: "Ａ" is U+FF21, 65313, and 65313 - 65536 = -223.
    // The euro sign belongs to the code page and stays as it is. The space after \tab ends the
    // control word and is not text.
    const struct {
        QString text, escaped;
    } cases[] = {
        {QStringLiteral("A{B}\\C"), QStringLiteral("A\\{B\\}\\\\C")},
        {QStringLiteral("Ωmega漢"), QStringLiteral("Ωmega\\u28450?")},
        {QStringLiteral("€ Ａ"), QStringLiteral("€ \\u-223?")},
        {QStringLiteral("α\tβ"), QStringLiteral("α\\tab β")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rtfEscapedText(c.text), c.escaped) << c.text.toStdString();
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1253 " +
                               platform::os::toCodePage(rtfEscapedText(c.text), platform::os::CodePage::Windows1253) + "}";
        EXPECT_EQ(rtfToPlainText(rtf), c.text) << c.text.toStdString();
    }
}
