// The Word template merge: placeholders split over runs and in any letter case, the parts that are
// never searched (header, text box), tables in place of their paragraphs, values placed once and
// whole, the hyphenation settings, and the templates that are refused without leaving a file.
#include "docx_template.h"
#include "office_files.h"

#include "platform/office/docx_merge.h"
#include "support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace platform::office;
using docxtemplate::para;

namespace {

// Greek letters take two bytes each in UTF-8, so searches in the XML bytes use toUtf8().
const QString kSurname = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ");

// Counts in the raw bytes of the part, tags and attributes included, not just in the visible text.
int occurrences(const QByteArray &hay, const QByteArray &needle)
{
    return int(hay.count(needle));
}

// The text of a paragraph's runs, as a reader sees it.
QString paragraphsText(const QByteArray &xml)
{
    pugi::xml_document doc;
    // By default pugixml drops text made of spaces only; parse_ws_pcdata keeps it, so a run that
    // holds just a space still counts.
    doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    QStringList lines;
    // Takes only paragraphs directly under the body, so table cells are left out; the text of a
    // text box is still included through its enclosing paragraph.
    for (pugi::xpath_node p : doc.select_nodes("//w:body/w:p")) {
        QString line;
        for (pugi::xpath_node t : p.node().select_nodes(".//w:t"))
            line += QString::fromUtf8(t.node().text().get());
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

DocxMergeData sampleData()
{
    DocxMergeData d;
    d.fields = {{QStringLiteral("EPVNYMO"), kSurname}, {QStringLiteral("ONOMA"), QStringLiteral("Νίκος")}};
    // Tabs separate cells and line ends separate rows, so this is a heading row and two data rows
    // of two columns.
    d.tables = {{QStringLiteral("MATHIMATA"),
                 MergeTable::fromText(QStringLiteral("Μάθημα\tΤάξη\r\nΠιάνο\tΑ\r\nΘεωρία\tΒ"))}};
    return d;
}

class DocxMergeTest : public testsupport::TempDirTest {
protected:
    QString makeTemplate(const QByteArray &body, const QString &name = QStringLiteral("t.docx"))
    {
        const QString p = path(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(docxtemplate::write(p, body));
        return p;
    }
};

TEST_F(DocxMergeTest, PlaceholdersOfTheBodyAreFilledAndTheOtherPartsStayAsTheyWere)
{
    const QByteArray textBox =
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><a:graphic><a:graphicData>"
        "<wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>@EPVNYMO@</w:t></w:r></w:p></w:txbxContent></wps:txbx>"
        "</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice></mc:AlternateContent></w:r></w:p>";
    // Six placeholders are to be replaced: the surname twice, the table twice and the first name
    // twice. The text box and the unknown @ΑΓΝΩΣΤΟ@ are not among them.
    const QByteArray body =
        // Split over three runs (the first one bold), with a spelling mark between them.
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Κύριος @EPV</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
        "<w:r><w:t>NYM</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>O@ τέλος</w:t></w:r></w:p>" +
        para("@epvnymo@") + textBox + para("@MATHIMATA@") +
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Πίνακας: @Mathimata@ και @ONOMA@</w:t></w:r></w:p></w:tc></w:tr></w:tbl>" +
        para("@ΑΓΝΩΣΤΟ@ a@b @ONOMA@");
    const QString tpl = makeTemplate(body);
    const QString out = path(QStringLiteral("out.docx"));
    DocxMergeData data = sampleData();
    QStringList found;
    // The callback gets each known placeholder once, spelled as its key and in the order of first
    // appearance, although the body uses several spellings.
    data.found = [&found](const QString &p) { found.append(p); };

    const DocxMergeResult r = mergeDocx(tpl, out, data);
    // ASSERT, since everything below reads the output file.
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    ASSERT_TRUE(officefiles::zipIsWhole(out));
    const QByteArray xml = officefiles::zipEntry(out, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(officefiles::xmlIsWellFormed(xml));
    // One from the placeholder split over runs and one from the lower-case paragraph.
    EXPECT_EQ(occurrences(xml, kSurname.toUtf8()), 2);
    EXPECT_EQ(occurrences(xml, "@EPVNYMO@"), 1) << "only the text box keeps it";
    EXPECT_EQ(occurrences(xml, "@epvnymo@"), 0);
    EXPECT_EQ(occurrences(xml, "@MATHIMATA@") + occurrences(xml, "@Mathimata@"), 0);
    EXPECT_EQ(occurrences(xml, "<w:tbl>"), 3);  // two made, one of the template
    // One repeating heading row for each table the merge made; the template's own table has none.
    EXPECT_EQ(occurrences(xml, "<w:tblHeader/>"), 2);
    EXPECT_EQ(occurrences(xml, "Θεωρία"), 2);
    EXPECT_TRUE(xml.contains("<w:b/></w:rPr><w:t xml:space=\"preserve\">Κύριος " + kSurname.toUtf8() + "</w:t>"))
        << "the value takes the first run's formatting";
    const QString text = paragraphsText(xml);
    EXPECT_TRUE(text.contains(QStringLiteral("Κύριος ΠΑΠΑΔΟΠΟΥΛΟΣ τέλος"))) << text.toStdString();
    // An unknown placeholder and a lone @ stay as typed, and neither hides the real placeholder
    // after them.
    EXPECT_TRUE(text.contains(QStringLiteral("@ΑΓΝΩΣΤΟ@ a@b Νίκος")));
    EXPECT_TRUE(xml.contains("Πίνακας: </w:t>")) << "the text beside a table stays before it";
    EXPECT_TRUE(xml.contains(" και Νίκος</w:t>")) << "and after it";
    // Counts each place that was filled, so it is higher than the number of names in the found
    // list.
    EXPECT_EQ(r.replaced, 6);
    EXPECT_EQ(found, (QStringList{QStringLiteral("@EPVNYMO@"), QStringLiteral("@MATHIMATA@"), QStringLiteral("@ONOMA@")}));

    // The header and the package's other parts are copied as they were.
    for (const char *part : {"word/header1.xml", "[Content_Types].xml", "word/_rels/document.xml.rels"})
        EXPECT_EQ(officefiles::zipEntry(out, QString::fromLatin1(part)), officefiles::zipEntry(tpl, QString::fromLatin1(part)))
            << part;
    // Hyphenation on, of capitals too, in the schema's order.
    const QByteArray settings = officefiles::zipEntry(out, QStringLiteral("word/settings.xml"));
    // autoHyphenation has to stand between exactly these neighbours; appended at the end, it would
    // break the element order.
    EXPECT_TRUE(settings.contains("<w:defaultTabStop w:val=\"720\"/><w:autoHyphenation/><w:characterSpacingControl"))
        << settings.toStdString();
    // The template has this element, so its absence shows that the merge took it out.
    EXPECT_FALSE(settings.contains("doNotHyphenateCaps"));
}

TEST_F(DocxMergeTest, ValuesArePlacedOnceWholeAndAsTheDocumentsOwnText)
{
    // 300 characters, 600 bytes in UTF-8, to show that a long value is not cut.
    const QString longValue = QString(300, QChar(0x03A9));
    DocxMergeData d;
    // The value names itself and another field. Searching placed text again would loop on @A@ or
    // pull in the long value, and the count of two below would be wrong.
    d.fields = {{QStringLiteral("A"), QStringLiteral("έχει @A@ μέσα και @B@")},
                {QStringLiteral("B"), longValue},
                {QStringLiteral("C"), QStringLiteral("γραμμή 1\r\nγραμμή 2\tστήλη") + QChar(0x0007) + QStringLiteral("<&>")}};
    const QString out = path(QStringLiteral("out.docx"));
    // The second paragraph holds the same field in both letter cases, which gives the two copies
    // of the long value; the brackets of the third show that text on either side is kept.
    ASSERT_TRUE(mergeDocx(makeTemplate(para("@A@") + para("@B@ @b@") + para("[@C@]")), out, d).ok());
    const QByteArray xml = officefiles::zipEntry(out, QStringLiteral("word/document.xml"));
    ASSERT_TRUE(officefiles::xmlIsWellFormed(xml));
    const QString text = paragraphsText(xml);
    EXPECT_TRUE(text.contains(QStringLiteral("έχει @A@ μέσα και @B@"))) << "a value is not searched again";
    EXPECT_EQ(occurrences(xml, longValue.toUtf8()), 2);
    // The line end becomes w:br and the tab w:tab, each between text elements of its own. The
    // character 0x07 is not allowed in XML 1.0 and disappears, and <&> is escaped. The template's
    // closing bracket follows in the same text element.
    EXPECT_TRUE(xml.contains("γραμμή 1</w:t><w:br/><w:t xml:space=\"preserve\">γραμμή 2</w:t><w:tab/>"
                             "<w:t xml:space=\"preserve\">στήλη&lt;&amp;&gt;]</w:t>"))
        << xml.toStdString();
}

TEST_F(DocxMergeTest, TablesTakeTheirParagraphsPlaceAndAnEmptyQueryGivesOneCell)
{
    DocxMergeData d;
    d.headerShaded = true;
    // Text without a tab or a line end gives a table of one row and one cell, as a query without
    // rows would.
    d.tables = {{QStringLiteral("T"), MergeTable::fromText(QStringLiteral("No record"))},
                {QStringLiteral("U"), MergeTable::fromText(QStringLiteral("a\tb\tc\r\n1\r\n2\t3"))}};
    const QString out = path(QStringLiteral("out.docx"));
    // The last paragraph holds two placeholders with nothing between them, so its two tables must
    // be kept apart.
    ASSERT_TRUE(mergeDocx(makeTemplate(para("πριν") + para("@T@") + para("@U@@T@")), out, d).ok());
    const QByteArray xml = officefiles::zipEntry(out, QStringLiteral("word/document.xml"));
    ASSERT_TRUE(officefiles::xmlIsWellFormed(xml));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xml_node body = doc.child("w:document").child("w:body");
    QStringList shape;
    for (pugi::xml_node n : body.children())
        shape.append(QString::fromLatin1(n.name()));
    // A paragraph with nothing beside its placeholder gives way to the table; an empty one stays
    // only where two tables would run together and after the last table, before the section's end.
    EXPECT_EQ(shape.join(QLatin1Char(',')), QStringLiteral("w:p,w:tbl,w:p,w:tbl,w:p,w:tbl,w:p,w:sectPr"));
    const pugi::xpath_node_set tables = doc.select_nodes("//w:tbl");
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].node().select_nodes("w:tr").size(), 1u);
    EXPECT_EQ(tables[0].node().select_nodes(".//w:tc").size(), 1u);
    EXPECT_STREQ(tables[0].node().select_node(".//w:t").node().text().get(), "No record");
    EXPECT_EQ(tables[1].node().select_nodes("w:tr").size(), 3u);
    // The second row of U has only one value, 1, and gets two empty cells to reach the three
    // columns of its heading.
    EXPECT_EQ(tables[1].node().select_nodes("w:tr[2]/w:tc").size(), 3u) << "short rows are filled";
    EXPECT_EQ(tables[1].node().select_nodes("w:tr[1]/w:tc/w:tcPr/w:shd").size(), 3u);
    // headerShaded applies to the first row alone.
    EXPECT_EQ(tables[1].node().select_nodes("w:tr[2]/w:tc/w:tcPr/w:shd").size(), 0u);
    EXPECT_STREQ(tables[1].node().select_node("w:tblPr/w:tblW").node().attribute("w:type").value(), "auto");
    // Every cell ends in a paragraph, as the schema wants.
    for (pugi::xpath_node tc : doc.select_nodes("//w:tc"))
        EXPECT_STREQ(tc.node().last_child().name(), "w:p");
}

TEST_F(DocxMergeTest, RefusedTemplatesLeaveNoDocumentAndTheOldOneAsItWas)
{
    // The output path already holds a file, so each refusal below can be checked for leaving it
    // untouched.
    const QString out = path(QStringLiteral("out.docx"));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    // Closed before the merges, so that the text is on disk and the file is not held open.
    old.close();
    // The first two cases have the same bytes under different extensions and expect the same
    // status: the content decides, not the file name.
    const struct {
        QString name;
        QByteArray bytes;
        DocxMergeResult::Status status;
    } cases[] = {
        {QStringLiteral("old.doc"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'),
         DocxMergeResult::Status::OldWordFormat},
        {QStringLiteral("binary.docx"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'),
         DocxMergeResult::Status::OldWordFormat},
        {QStringLiteral("text.docx"), "just text", DocxMergeResult::Status::BrokenTemplate},
    };
    for (const auto &c : cases) {
        const QString tpl = writeFile(c.name, c.bytes);
        const DocxMergeResult r = mergeDocx(tpl, out, sampleData());
        EXPECT_EQ(r.status, c.status) << c.name.toStdString();
        // Checked after each case, so the one that touched the old file is known.
        EXPECT_EQ(readFile(out), QByteArray("previous"));
    }
    // A package whose main part is not XML.
    const QString bad = makeTemplate("<w:p><w:r><w:t>unclosed</w:r></w:p>", QStringLiteral("bad.docx"));
    // The zip itself is whole here and only the XML inside is malformed, so the refusal must come
    // from parsing the document part.
    EXPECT_EQ(mergeDocx(bad, out, sampleData()).status, DocxMergeResult::Status::BrokenTemplate);
    EXPECT_EQ(mergeDocx(path(QStringLiteral("none.docx")), out, sampleData()).status,
              DocxMergeResult::Status::TemplateMissing);
    EXPECT_EQ(readFile(out), QByteArray("previous"));
    // Hidden files are listed too, as a temporary file could be one. The filter keeps any name
    // that contains "out", which leaves the templates aside.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("out")),
              QStringList{QStringLiteral("out.docx")})
        << "no temporary file is left";
    // A folder that does not exist.
    EXPECT_EQ(mergeDocx(makeTemplate(para("x")), path(QStringLiteral("no/such/out.docx")), sampleData()).status,
              DocxMergeResult::Status::OutputNotWritten);
}

}  // namespace
