/*
 * Builds an RTF file in memory from a FlowDocument and saves it in one step. The paragraphs are
 * written first into a separate body, and the fonts and colours met there are numbered in Tables.
 * Only then can the header with the finished tables be put in front. All text goes through two
 * escaping passes, which leave pure ASCII output.
 */
#include "platform/office/rtf_writer.h"

#include "platform/os/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace platform::office {

namespace {

// Text in the document's code page: the characters of Windows Greek as its byte escapes, the
// others already as Unicode escapes.
QByteArray escaped(const QString &text)
{
    // The first pass already escaped RTF's own characters and those outside the code page. What is
    // still above 0x7F has a one-byte code: 0xE1 comes out as \'e1.
    const QString plain = rtfEscapedText(text);
    QByteArray out;
    out.reserve(plain.size() + 8);
    for (QChar c : plain) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            out += "\\'";
            out += QByteArray::number(platform::os::codeOfChar(c), 16).rightJustified(2, '0');
        }
    }
    return out;
}

// Gives each distinct font and colour a number on first use and the same number afterwards.
// header() lists only what was registered before it is called.
class Tables {
public:
    int font(const QString &family)
    {
        const int i = int(fonts_.indexOf(family));
        if (i >= 0)
            return i;
        fonts_.append(family);
        return int(fonts_.size()) - 1;
    }
    // 0 is the reader's automatic colour.
    int color(const QColor &c)
    {
        if (!c.isValid())
            return 0;
        const QRgb rgb = c.rgb();
        const int i = int(colors_.indexOf(rgb));
        // Numbers are one above the list index, because the lone ";" that opens \colortbl takes
        // entry 0.
        if (i >= 0)
            return i + 1;
        colors_.append(rgb);
        return int(colors_.size());
    }
    QByteArray header() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset161 " + escaped(fonts_.at(i)) + ";}";
        out += "}\r\n{\\colortbl;";
        for (QRgb rgb : colors_)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                   QByteArray::number(qBlue(rgb)) + ';';
        out += "}\r\n";
        return out;
    }

private:
    QStringList fonts_;
    QList<QRgb> colors_;
};

int halfPoints(double pointSize)
{
    return int(std::lround(pointSize * 2));
}

}  // namespace

QString rtfEscapedText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\t')) {
            // The space ends the control word; without it a following "le" would read as \table.
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80 || platform::os::codeOfChar(c) >= 0x80) {
            out += c;
        } else {
            // Signed 16-bit numbers, one "?" for readers that skip them.
            out += QStringLiteral("\\u") + QString::number(int(qint16(u))) + QLatin1Char('?');
        }
    }
    return out;
}

QByteArray rtfBytes(const FlowDocument &document)
{
    Tables tables;
    // Registered first so that the default family is font 0, as \deff0 declares.
    tables.font(document.defaultFamily);
    QByteArray body;
    for (const Paragraph &p : document.paragraphs) {
        // Clears the tabs, spacing and look of the paragraph before, which RTF would otherwise
        // carry on.
        body += "\\pard\\plain";
        if (p.pageBreakBefore)
            body += "\\pagebb";
        body += "\\sb" + QByteArray::number(std::max(0, p.spaceBefore)) + "\\sa0";
        // In RTF a positive \sl with \slmult0 is a minimum height, so taller text still gets its
        // room.
        if (p.minLineHeight > 0)
            body += "\\sl" + QByteArray::number(p.minLineHeight) + "\\slmult0";
        for (const TabStop &t : p.tabs) {
            // The kind must come before the \tx it applies to: a right stop at 2000 is
            // "\tqr\tx2000". Left stops need no word.
            if (t.kind == TabStop::Kind::Right)
                body += "\\tqr";
            else if (t.kind == TabStop::Kind::Center)
                body += "\\tqc";
            body += "\\tx" + QByteArray::number(std::max(0, t.position));
        }
        body += ' ';
        for (const TextRun &r : p.runs) {
            body += "{\\f" + QByteArray::number(tables.font(r.family.isEmpty() ? document.defaultFamily : r.family));
            // Sizes are whole half points: 9 pt gives \fs18, and 9.75 pt is rounded to \fs20.
            body += "\\fs" + QByteArray::number(halfPoints(r.pointSize > 0 ? r.pointSize : document.defaultPointSize));
            if (r.bold)
                body += "\\b";
            if (r.italic)
                body += "\\i";
            if (r.underline)
                body += "\\ul";
            if (const int c = tables.color(r.color); c > 0)
                body += "\\cf" + QByteArray::number(c);
            // The space keeps the text apart from the last control word, and the brace ends this
            // run's look.
            body += ' ' + escaped(r.text) + '}';
        }
        body += "\\par\r\n";
    }

    const PageSetup &pg = document.page;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1253\\deff0\\deflang1032\\uc1\r\n";
    out += tables.header();
    if (!document.title.isEmpty())
        out += "{\\info{\\title " + escaped(document.title) + "}}\r\n";
    out += "\\paperw" + QByteArray::number(pg.width) + "\\paperh" + QByteArray::number(pg.height);
    out += "\\margl" + QByteArray::number(pg.margins.left()) + "\\margr" + QByteArray::number(pg.margins.right());
    out += "\\margt" + QByteArray::number(pg.margins.top()) + "\\margb" + QByteArray::number(pg.margins.bottom());
    if (pg.landscape)
        out += "\\landscape";
    out += "\r\n\\sectd";
    if (pg.landscape)
        out += "\\lndscpsxn";
    out += "\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

bool writeRtf(const FlowDocument &document, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit(), so after a failed open or write an existing
    // file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(rtfBytes(document)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace platform::office
