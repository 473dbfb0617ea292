/*
 * Builds the smallest package the merge tests need and saves it with libzip. write() wraps the
 * caller's body and header text in documentXml() and headerXml(), adds the fixed parts and packs
 * the six of them into one zip. The parts refer to each other by name and id, so renaming one
 * means changing the content types and relationships as well. Text goes in as given, with no
 * escaping: callers pass valid XML, or broken XML when a test wants a broken template.
 */
#pragma once
// Word templates for tests: a .docx package with the given body (the inside of w:body), a header
// part and settings, as a word processor saves them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>
#include <zip.h>

namespace docxtemplate {

// Declared on the root of both the document and the header, so that a test's body can use these
// prefixes, as in a text box, without declaring them itself.
inline const char *const kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";

// The section properties come after the body, as the last child of w:body. Their rId2 must be the
// id that kDocumentRels gives to the header part. The page size is A4 in twentieths of a point.
inline QByteArray documentXml(const QByteArray &body)
{
    // The first literal is made a QByteArray because two plain C strings can't be joined with +.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kNamespaces +
           "><w:body>" + body +
           "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/>"
           "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
}

inline QByteArray headerXml(const QByteArray &text)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:hdr ") + kNamespaces +
           "><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:hdr>";
}

// Holds doNotHyphenateCaps and no autoHyphenation, so a merge that turns hyphenation on has one
// element to remove and one to insert between its neighbours.
inline const QByteArray kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:doNotHyphenateCaps/>"
    "<w:characterSpacingControl w:val=\"doNotCompress\"/><w:compat/></w:settings>";

// The two defaults go by file extension; the document, settings and header parts need an Override
// each, or they would count as plain XML.
inline const QByteArray kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "<Override PartName=\"/word/header1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
    "</Types>";

// A reader starts from this part, which leads it to the main document.
inline const QByteArray kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Targets are relative to the word folder. rId2 is the id used by the header reference in
// documentXml().
inline const QByteArray kDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
    "Target=\"header1.xml\"/></Relationships>";

// A paragraph of one run.
inline QByteArray para(const QByteArray &text)
{
    // Without xml:space a word processor may drop spaces at either end of the text.
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Writes the package; false when it cannot be written.
inline bool write(const QString &path, const QByteArray &body, const QByteArray &headerText = "@EPVNYMO@")
{
    // Must live until zip_close(): the sources created below point into these byte arrays, and
    // libzip reads them only on closing.
    const std::vector<std::pair<const char *, QByteArray>> parts = {
        {"[Content_Types].xml", kContentTypes},        {"_rels/.rels", kPackageRels},
        {"word/_rels/document.xml.rels", kDocumentRels}, {"word/document.xml", documentXml(body)},
        {"word/settings.xml", kSettings},              {"word/header1.xml", headerXml(headerText)},
    };
    int code = 0;
    // With ZIP_TRUNCATE a file already at the path is replaced instead of gaining entries.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    // Bound by reference, because a copy made for each pass would be gone before zip_close() reads
    // its bytes.
    for (const auto &[name, bytes] : parts) {
        // The last argument, 0, tells libzip not to free the buffer, which stays owned by the
        // vector.
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!s || zip_file_add(z, name, s, ZIP_FL_ENC_UTF_8) < 0) {
            // Drops the archive without writing anything to the path.
            zip_discard(z);
            return false;
        }
    }
    // The actual writing happens here, so a full disk or an unwritable folder shows up only in
    // this result.
    return zip_close(z) == 0;
}

}  // namespace docxtemplate
