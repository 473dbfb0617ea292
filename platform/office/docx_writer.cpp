/*
 * Writes a FlowDocument as a .docx package: a zip of six parts, three built from the document and
 * three fixed. writeDocx builds them in memory and hands them to libzip, which writes the file
 * when the archive is closed. documentXml goes down from paragraphs to runs to the pieces of text
 * between tabs, while stylesXml holds the defaults for runs that set no family or size. Document
 * text passes through utf8 on its way into a part. The order in which elements are appended
 * matters, because the WordprocessingML schema fixes it.
 */
#include "platform/office/docx_writer.h"

#include "platform/office/xml_text.h"

#include <QFile>
#include <cmath>
#include <pugixml.hpp>
#include <zip.h>

namespace platform::office {

namespace {

// pugixml treats "w:p" as a plain name and knows no namespaces, so the "w:" prefix used throughout
// has a meaning only because the root element binds it to this URI.
constexpr const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Filters before converting, so a control character in the text cannot make the whole part
// unreadable. Escaping of "&" and "<" is left to pugixml when it saves.
std::string utf8(const QString &text)
{
    return xmlSafeText(text).toStdString();
}

void attr(pugi::xml_node node, const char *name, const QString &value)
{
    node.append_attribute(name).set_value(utf8(value).c_str());
}

void attr(pugi::xml_node node, const char *name, long long value)
{
    node.append_attribute(name).set_value(value);
}

// Must come first in the part, hence prepend_child. With a declaration already in the document,
// pugixml adds none of its own on saving.
void declare(pugi::xml_document &doc)
{
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
}

// A part of the word-processing vocabulary: its declaration and root element.
pugi::xml_node wordPart(pugi::xml_document &doc, const char *root)
{
    declare(doc);
    pugi::xml_node node = doc.append_child(root);
    node.append_attribute("xmlns:w") = kW;
    return node;
}

// Collects the output in memory; pugixml may call write several times for one document, so each
// block is appended. format_raw adds no indentation or line breaks between the elements.
QByteArray serialize(const pugi::xml_document &doc)
{
    struct Sink final : pugi::xml_writer {
        QByteArray bytes;
        void write(const void *data, size_t size) override
        {
            bytes.append(static_cast<const char *>(data), qsizetype(size));
        }
    } sink;
    doc.save(sink, "", pugi::format_raw, pugi::encoding_utf8);
    return sink.bytes;
}

// Word stores font sizes in half points: 10.5 pt becomes 21. Sizes between the steps are rounded,
// so 11.25 pt gives 22.5 and is stored as 23.
int halfPoints(double pointSize)
{
    return int(std::lround(pointSize * 2));
}

// Word picks one of these four fonts by the kind of character, so all four are set to keep a run
// of mixed scripts in one family.
void fonts(pugi::xml_node rPr, const QString &family)
{
    pugi::xml_node f = rPr.append_child("w:rFonts");
    for (const char *a : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
        attr(f, a, family);
}

// Run properties in the order the schema gives them.
void runProperties(pugi::xml_node run, const TextRun &r)
{
    // A run that sets nothing gets no w:rPr and takes the defaults of stylesXml. An empty family,
    // a size of zero or less and an invalid colour each mean "not set".
    if (r.family.isEmpty() && r.pointSize <= 0 && !r.bold && !r.italic && !r.underline && !r.color.isValid())
        return;
    pugi::xml_node rPr = run.append_child("w:rPr");
    if (!r.family.isEmpty())
        fonts(rPr, r.family);
    // Bold, italic and size each have a second element ending in "Cs" for complex scripts such as
    // Arabic; without it such text would miss the formatting.
    if (r.bold) {
        rPr.append_child("w:b");
        rPr.append_child("w:bCs");
    }
    if (r.italic) {
        rPr.append_child("w:i");
        rPr.append_child("w:iCs");
    }
    // QColor::name gives "#ff8000" while Word wants "FF8000", so the "#" is cut off.
    if (r.color.isValid())
        attr(rPr.append_child("w:color"), "w:val", r.color.name().mid(1).toUpper());
    if (r.pointSize > 0) {
        attr(rPr.append_child("w:sz"), "w:val", halfPoints(r.pointSize));
        attr(rPr.append_child("w:szCs"), "w:val", halfPoints(r.pointSize));
    }
    if (r.underline)
        attr(rPr.append_child("w:u"), "w:val", QStringLiteral("single"));
}

void addText(pugi::xml_node run, const QString &text)
{
    // Keeps empty w:t elements out when a tab starts or ends the text or follows another tab.
    if (text.isEmpty())
        return;
    pugi::xml_node t = run.append_child("w:t");
    // Without this, Word drops spaces at the ends of the piece, and words beside a tab or in
    // neighbouring runs could close up.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(utf8(text).c_str());
}

void paragraph(pugi::xml_node body, const Paragraph &p)
{
    pugi::xml_node para = body.append_child("w:p");
    // The children follow the schema's order: page break, tabs, spacing.
    pugi::xml_node pPr = para.append_child("w:pPr");
    if (p.pageBreakBefore)
        pPr.append_child("w:pageBreakBefore");
    if (!p.tabs.empty()) {
        pugi::xml_node tabs = pPr.append_child("w:tabs");
        for (const TabStop &t : p.tabs) {
            pugi::xml_node tab = tabs.append_child("w:tab");
            attr(tab, "w:val",
                 t.kind == TabStop::Kind::Right    ? QStringLiteral("right")
                 : t.kind == TabStop::Kind::Center ? QStringLiteral("center")
                                                   : QStringLiteral("left"));
            // Positions are in twentieths of a point, from the left indent side of the text;
            // negative ones are moved to 0.
            attr(tab, "w:pos", std::max(0, t.position));
        }
    }
    pugi::xml_node spacing = pPr.append_child("w:spacing");
    attr(spacing, "w:before", std::max(0, p.spaceBefore));
    attr(spacing, "w:after", 0);
    // "atLeast" lets a line grow for taller text but not shrink below the given height. With no
    // minimum, the single line spacing from stylesXml applies.
    if (p.minLineHeight > 0) {
        attr(spacing, "w:line", p.minLineHeight);
        attr(spacing, "w:lineRule", QStringLiteral("atLeast"));
    }
    for (const TextRun &r : p.runs) {
        pugi::xml_node run = para.append_child("w:r");
        runProperties(run, r);
        // A tab is an element of its own in Word, so the text is cut at each one: "a\t\tb" becomes
        // w:t "a", w:tab, w:tab, w:t "b", all within one run and its formatting.
        QString piece;
        for (QChar c : r.text) {
            if (c == QLatin1Char('\t')) {
                addText(run, piece);
                piece.clear();
                run.append_child("w:tab");
            } else {
                piece.append(c);
            }
        }
        // The text after the last tab, or the whole text when it has none.
        addText(run, piece);
    }
}

QByteArray documentXml(const FlowDocument &d)
{
    pugi::xml_document doc;
    pugi::xml_node body = wordPart(doc, "w:document").append_child("w:body");
    for (const Paragraph &p : d.paragraphs)
        paragraph(body, p);
    // A document without paragraphs still gets an empty one, so the body has a place for text.
    if (d.paragraphs.empty())
        body.append_child("w:p");
    // The section properties must be the last child of the body; they apply to all the paragraphs
    // before them.
    pugi::xml_node sect = body.append_child("w:sectPr");
    pugi::xml_node size = sect.append_child("w:pgSz");
    attr(size, "w:w", d.page.width);
    attr(size, "w:h", d.page.height);
    // The orientation is only a mark and does not swap the sides: width and height are written as
    // they are given.
    if (d.page.landscape)
        attr(size, "w:orient", QStringLiteral("landscape"));
    pugi::xml_node mar = sect.append_child("w:pgMar");
    attr(mar, "w:top", d.page.margins.top());
    attr(mar, "w:right", d.page.margins.right());
    attr(mar, "w:bottom", d.page.margins.bottom());
    attr(mar, "w:left", d.page.margins.left());
    attr(mar, "w:header", 0);
    attr(mar, "w:footer", 0);
    attr(mar, "w:gutter", 0);
    return serialize(doc);
}

// Holds what runs and paragraphs inherit. Character defaults come before paragraph defaults, and
// both before the styles, as the schema demands.
QByteArray stylesXml(const FlowDocument &d)
{
    pugi::xml_document doc;
    pugi::xml_node root = wordPart(doc, "w:styles");
    pugi::xml_node defaults = root.append_child("w:docDefaults");
    pugi::xml_node rPr = defaults.append_child("w:rPrDefault").append_child("w:rPr");
    fonts(rPr, d.defaultFamily);
    attr(rPr.append_child("w:sz"), "w:val", halfPoints(d.defaultPointSize));
    attr(rPr.append_child("w:szCs"), "w:val", halfPoints(d.defaultPointSize));
    pugi::xml_node lang = rPr.append_child("w:lang");
    attr(lang, "w:val", QStringLiteral("el-GR"));
    attr(lang, "w:eastAsia", QStringLiteral("el-GR"));
    attr(lang, "w:bidi", QStringLiteral("ar-SA"));
    pugi::xml_node spacing = defaults.append_child("w:pPrDefault").append_child("w:pPr").append_child("w:spacing");
    attr(spacing, "w:after", 0);
    // With the rule "auto" the value counts in 240ths of a line, so 240 is single spacing.
    attr(spacing, "w:line", 240);
    attr(spacing, "w:lineRule", QStringLiteral("auto"));
    pugi::xml_node normal = root.append_child("w:style");
    attr(normal, "w:type", QStringLiteral("paragraph"));
    // Marks this as the style of paragraphs that name none, which is how paragraph() writes them.
    attr(normal, "w:default", 1);
    attr(normal, "w:styleId", QStringLiteral("Normal"));
    attr(normal.append_child("w:name"), "w:val", QStringLiteral("Normal"));
    normal.append_child("w:qFormat");
    return serialize(doc);
}

QByteArray coreXml(const FlowDocument &d)
{
    pugi::xml_document doc;
    declare(doc);
    pugi::xml_node root = doc.append_child("cp:coreProperties");
    root.append_attribute("xmlns:cp") = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
    root.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
    root.append_attribute("xmlns:dcterms") = "http://purl.org/dc/terms/";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    if (!d.title.isEmpty())
        root.append_child("dc:title").text().set(utf8(d.title).c_str());
    return serialize(doc);
}

// Tells the reader the type of each part. The names must match those in writeDocx, here with a
// leading slash; the .rels parts are covered by their extension.
const QByteArray kContentTypes = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>");

// The entry point of the package: a reader finds the main document through this relationship.
// Targets are relative to the package root.
const QByteArray kPackageRels =
    QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"word/document.xml\"/>"
                      "<Relationship Id=\"rId2\" "
                      "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
                      "Target=\"docProps/core.xml\"/>"
                      "</Relationships>");

// Targets here are relative to the folder of document.xml, so "styles.xml" means word/styles.xml.
const QByteArray kDocumentRels =
    QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                      "Target=\"styles.xml\"/>"
                      "</Relationships>");

// Copies the message, because libzip's text belongs to the archive and is gone once that is
// discarded.
QString zipError(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

}  // namespace

// Gives the main part alone, the same bytes that writeDocx stores, without touching the disk.
QByteArray docxDocumentXml(const FlowDocument &document)
{
    return documentXml(document);
}

// Returns false with the reason in error, which may be null; on success error is left as it was.
bool writeDocx(const FlowDocument &document, const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The parts must outlive the archive: libzip reads them when the archive is closed.
    const std::vector<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml", kContentTypes},   {"_rels/.rels", kPackageRels},
        {"docProps/core.xml", coreXml(document)}, {"word/_rels/document.xml.rels", kDocumentRels},
        {"word/styles.xml", stylesXml(document)}, {"word/document.xml", documentXml(document)},
    };
    int code = 0;
    // ZIP_TRUNCATE ignores the contents of an existing file, so none of its old entries are
    // carried over.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failed open leaves no archive to ask, so the message is made from the code. It is copied
    // before zip_error_fini releases it.
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(why);
    }
    for (const auto &[name, bytes] : parts) {
        // The last argument, 0, leaves the buffer's ownership with parts; libzip neither copies
        // nor frees it.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            const QString why = zipError(archive);
            // zip_file_add takes over the source only when it succeeds; after a failure it must be
            // freed here.
            if (source)
                zip_source_free(source);
            // Releases the archive without writing anything to the path.
            zip_discard(archive);
            return fail(why);
        }
    }
    // The data is written only now, so a full disk or a denied write shows up here. A failed close
    // leaves the archive open, and it still has to be discarded.
    if (zip_close(archive) < 0) {
        const QString why = zipError(archive);
        zip_discard(archive);
        return fail(why);
    }
    return true;
}

}  // namespace platform::office
