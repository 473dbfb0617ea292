// The Word document and rich-text writers: whole packages, text that survives as it was written
// (Greek, characters outside the Greek code page, characters that the formats escape), tab stops
// and pages.
#include "office_files.h"

#include "platform/office/docx_writer.h"
#include "platform/office/rtf_reader.h"
#include "platform/office/rtf_writer.h"
#include "platform/office/xml_text.h"
#include "support/temp_dir.h"

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace platform::office;

namespace {

// Two lines of a list and a second page: a title, then names with amounts at right tab stops.
FlowDocument sample()
{
    // The width is already the longer side. The landscape flag does not swap the two, and the DOCX
    // test expects this same width in the page size.
    FlowDocument d;
    d.title = QStringLiteral("Κατάλογος μαθητών");
    d.page.width = 16838;
    d.page.height = 11906;
    d.page.landscape = true;

    Paragraph title;
    TextRun t;
    // "&", "<" and ">" are marks in XML and must come back from the DOCX as plain text.
    t.text = QStringLiteral("Κατάλογος μαθητών & <γονέων>");
    t.bold = true;
    t.pointSize = 14;
    title.runs.push_back(t);
    d.paragraphs.push_back(title);

    // The second name holds the marks of RTF (braces and backslash), a Cyrillic letter that the
    // Greek code page lacks, and the euro sign, which it has.
    for (const char *name : {"Παπαδόπουλος Νίκος", "Ζωή {Ж} \\ €"}) {
        Paragraph p;
        p.spaceBefore = 120;
        p.minLineHeight = 260;
        p.tabs = {{1000, TabStop::Kind::Left}, {9000, TabStop::Kind::Right}};
        TextRun agm;
        agm.text = QStringLiteral("\t1234");
        TextRun rest;
        // QChar(1) is a control character that XML 1.0 forbids. Both writers are expected to drop
        // it, so neither expected list below contains it.
        rest.text = QStringLiteral("\t") + QString::fromUtf8(name) + QChar(1) + QStringLiteral("\t1.234,50");
        rest.family = QStringLiteral("DejaVu Serif");
        p.runs = {agm, rest};
        d.paragraphs.push_back(p);
    }
    Paragraph next;
    next.pageBreakBefore = true;
    TextRun end;
    end.text = QStringLiteral("Σελίδα 2");
    next.runs.push_back(end);
    d.paragraphs.push_back(next);
    return d;
}

class OfficeWriters : public testsupport::TempDirTest {};

TEST_F(OfficeWriters, DocxIsAWholePackageWithTheTextTabsAndPages)
{
    const QString file = path(QStringLiteral("κατάλογος.docx"));
    QString error;
    ASSERT_TRUE(writeDocx(sample(), file, &error)) << error.toStdString();
    ASSERT_TRUE(officefiles::zipIsWhole(file));
    // A missing entry comes back from zipEntry as empty bytes, which pugixml refuses to load, so
    // this checks that each part exists as well as that it parses.
    for (const char *part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml",
                             "docProps/core.xml"}) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string(officefiles::zipEntry(file, QString::fromLatin1(part)).constData())) << part;
    }
    EXPECT_TRUE(officefiles::zipEntry(file, QStringLiteral("docProps/core.xml")).contains("Κατάλογος μαθητών"));

    pugi::xml_document xml;
    const QByteArray main = officefiles::zipEntry(file, QStringLiteral("word/document.xml"));
    ASSERT_TRUE(xml.load_string(main.constData()));
    // pugixml knows nothing of namespaces, so the "w:" prefixes are matched letter for letter. A
    // missing child gives an empty node, and the loops below then find no paragraphs.
    const pugi::xml_node body = xml.child("w:document").child("w:body");
    QStringList paragraphs;
    int tabs = 0;
    int breaks = 0;
    for (pugi::xml_node p = body.child("w:p"); p; p = p.next_sibling("w:p")) {
        QString text;
        // Walks the pieces of each run in document order, so that a tab lands between the same
        // texts as in the source. A w:tab inside a run is a tab character; the w:tab elements
        // counted below, under w:pPr, are tab stops.
        for (pugi::xml_node r = p.child("w:r"); r; r = r.next_sibling("w:r"))
            for (pugi::xml_node piece = r.first_child(); piece; piece = piece.next_sibling()) {
                if (QLatin1String(piece.name()) == QLatin1String("w:t"))
                    text += QString::fromUtf8(piece.text().get());
                else if (QLatin1String(piece.name()) == QLatin1String("w:tab"))
                    text += QLatin1Char('\t');
            }
        paragraphs << text;
        tabs += int(std::distance(p.child("w:pPr").child("w:tabs").children("w:tab").begin(),
                                  p.child("w:pPr").child("w:tabs").children("w:tab").end()));
        breaks += p.child("w:pPr").child("w:pageBreakBefore") ? 1 : 0;
    }
    // The control character is left out; everything else, escapes included, comes back.
    EXPECT_EQ(paragraphs, (QStringList{QStringLiteral("Κατάλογος μαθητών & <γονέων>"),
                                       QStringLiteral("\t1234\tΠαπαδόπουλος Νίκος\t1.234,50"),
                                       QStringLiteral("\t1234\tΖωή {Ж} \\ €\t1.234,50"), QStringLiteral("Σελίδα 2")}));
    // Two stops in each of the two list paragraphs; the title and the last paragraph have none.
    EXPECT_EQ(tabs, 4);
    EXPECT_EQ(breaks, 1);
    const pugi::xml_node size = body.child("w:sectPr").child("w:pgSz");
    EXPECT_STREQ(size.attribute("w:orient").value(), "landscape");
    EXPECT_EQ(size.attribute("w:w").as_int(), 16838);
}

// Texts from outside (a pasted name, a value read from a file) may hold characters that XML cannot.
QString hostileText()
{
    // Builds "Άννα", a tab and an emoji with unwanted characters wedged between the two "ν", so a
    // correct filter joins the halves again.
    QString t = QStringLiteral("Άν");
    // U+1FFFF and U+10FFFE take two QChars each, so the filter has to judge whole pairs and still
    // keep the emoji's pair. XML 1.0 forbids only some of these: U+FDD0, U+007F, U+0085 and the
    // two above are merely discouraged, yet xmlSafeText is expected to drop them too.
    for (char32_t c :
         {U'\uFFFF', U'\uFFFE', U'\uFDD0', U'\u0001', U'\u001F', U'\u007F', U'\u0085', U'\U0001FFFF', U'\U0010FFFE'})
        t += QString::fromUcs4(&c, 1);
    // The next character is a letter, not the second half of a pair; only the lone half may go,
    // and the "ν" after it must stay.
    t += QChar(0xD800);  // half a pair
    t += QStringLiteral("να\t😀");
    return t;
}

TEST_F(OfficeWriters, CharactersThatXmlCannotCarryAreLeftOut)
{
    EXPECT_EQ(xmlSafeText(hostileText()), QStringLiteral("Άννα\t😀"));
    // Carriage return and line feed are allowed in XML and pass through unchanged.
    EXPECT_EQ(xmlSafeText(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));

    // Only the package check needs xmllint; the two expectations above have already run when the
    // test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // The document title ends up in docProps/core.xml and the first run in word/document.xml, so
    // both parts read below carry the text.
    FlowDocument d = sample();
    d.title = hostileText();
    d.paragraphs.front().runs.front().text = hostileText();
    const QString file = path(QStringLiteral("hostile.docx"));
    ASSERT_TRUE(writeDocx(d, file));
    for (const char *part : {"word/document.xml", "docProps/core.xml"}) {
        const QByteArray xml = officefiles::zipEntry(file, QString::fromLatin1(part));
        EXPECT_TRUE(xml.contains("Άννα"));
        EXPECT_TRUE(officefiles::xmlIsWellFormed(xml)) << part;
    }
}

TEST_F(OfficeWriters, DocxReplacesAFileAndReportsAFolderThatIsNotThere)
{
    // The target exists already as an empty file, so success here means that it was replaced by a
    // whole package.
    const QString file = writeFile(QStringLiteral("report 000001.DOCX"), QByteArray());
    ASSERT_TRUE(writeDocx(sample(), file));
    EXPECT_TRUE(officefiles::zipIsWhole(file));

    QString error;
    // The parent folder does not exist: the writer has to return false and fill in the message,
    // not create the folder.
    EXPECT_FALSE(writeDocx(sample(), path(QStringLiteral("missing/report.docx")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(OfficeWriters, RtfKeepsGreekInTheCodePageAndReadsBackAsWritten)
{
    const QByteArray rtf = rtfBytes(sample());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1253"));
    // Greek letters as byte escapes of the code page ("Κ" is 0xCA), a letter outside it as a
    // Unicode escape.
    EXPECT_TRUE(rtf.contains("\\'ca\\'e1\\'f4"));
    EXPECT_TRUE(rtf.contains("\\u1046?"));
    EXPECT_TRUE(rtf.contains("\\landscape"));
    // \tqr sets the kind of the next stop, so it has to come directly before its \tx.
    EXPECT_TRUE(rtf.contains("\\tqr\\tx9000"));
    EXPECT_EQ(rtf.count("\\pagebb"), 1);
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is seven-bit text";

    // Empty parts are skipped because the text may end in a newline, so this comparison would not
    // notice blank paragraphs either.
    EXPECT_EQ(rtfToPlainText(rtf).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Κατάλογος μαθητών & <γονέων>"),
                           QStringLiteral("\t1234\tΠαπαδόπουλος Νίκος\t1.234,50"),
                           QStringLiteral("\t1234\tΖωή {Ж} \\ €\t1.234,50"), QStringLiteral("Σελίδα 2")}));

    const QString file = path(QStringLiteral("κατάλογος.rtf"));
    ASSERT_TRUE(writeRtf(sample(), file));
    // The file must equal the bytes made earlier, so the output may not depend on when it is
    // written.
    EXPECT_EQ(readFile(file), rtf);
}

}  // namespace
