/*
 * Fills "@name@" placeholders in the main text of a Word template with field values or tables,
 * turns automatic hyphenation on, and writes the result as a new archive. mergeDocx reads the
 * parts with libzip; mergeDocumentXml parses the main part with pugixml and lets a Merger work
 * through its paragraphs. A placeholder may be spread over several text nodes, so ParagraphText
 * joins a paragraph's text and maps positions back to the nodes. Within a paragraph the
 * replacements go from last to first, which keeps those positions valid. Other parts, such as
 * headers and footers, are copied as they are.
 */
#include "platform/office/docx_merge.h"

#include "platform/office/xml_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zip.h>

namespace platform::office {

namespace {

constexpr const char *kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char *kDocumentPart = "word/document.xml";
constexpr const char *kSettingsPart = "word/settings.xml";
// Whitespace-only text must survive parsing: a text node with a single blank is a real blank
// between two words. Comments and processing instructions are kept as well. In return, a first
// child or a sibling may be a whitespace node, so the loops over children test for elements.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr QChar kBreak = QChar(0x1);  // stands for what is not text (a tab, a break, a picture)

// The element names of the word-processing vocabulary under the prefix that the part uses.
struct Names {
    std::string prefix;
    std::string p, t, r, rPr, pPr, tab, br, cr, txbx, sectPr, tbl, body;
    explicit Names(const std::string &pre) : prefix(pre)
    {
        p = n("p"), t = n("t"), r = n("r"), rPr = n("rPr"), pPr = n("pPr"), tab = n("tab"), br = n("br"), cr = n("cr");
        txbx = n("txbxContent"), sectPr = n("sectPr"), tbl = n("tbl"), body = n("body");
    }
    std::string n(const char *local) const { return prefix.empty() ? std::string(local) : prefix + ":" + local; }
    // Looks on the root alone: a declaration xmlns:w for this namespace gives "w", what follows
    // the six characters of "xmlns:". Without such a declaration the customary "w" is taken.
    static std::string of(pugi::xml_node root)
    {
        for (pugi::xml_attribute a : root.attributes()) {
            const std::string name = a.name();
            if (name.rfind("xmlns:", 0) == 0 && std::string(a.value()) == kW)
                return name.substr(6);
        }
        return "w";
    }
};

// Empty when the node holds no text. Offsets count the UTF-16 units of this QString, not the UTF-8
// bytes of the tree, so text is cut after this conversion.
QString textOf(pugi::xml_node t)
{
    return QString::fromUtf8(t.text().get());
}

// Cuts leave blanks at the ends of text nodes ("Dear " before a name), and Word drops those unless
// xml:space is "preserve".
void setText(pugi::xml_node t, const QString &text)
{
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(xmlSafeText(text).toUtf8().constData());
}

// One paragraph's text as the reader sees it, with the text nodes that hold each part.
struct Segment {
    // Segments come in text order but may leave gaps: "ab", a tab and "cd" give segments starting
    // at 0 and 3, and position 2 is the tab's kBreak, which lies in no segment.
    pugi::xml_node node;
    int start = 0;
    int length = 0;
};
struct ParagraphText {
    QString text;
    std::vector<Segment> segments;
    // The text node and the offset in it of a position of the text (which lies in a node).
    std::pair<pugi::xml_node, int> at(int position) const
    {
        size_t lo = 0, hi = segments.size();
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (segments[mid].start <= position)
                lo = mid;
            else
                hi = mid;
        }
        return {segments[lo].node, position - segments[lo].start};
    }
    // Expects a position inside a text node, as the "@" at either end of a match is. An empty
    // segment holds no position and is passed over.
    size_t indexAt(int position) const
    {
        for (size_t i = 0; i < segments.size(); ++i)
            if (position >= segments[i].start && position < segments[i].start + segments[i].length)
                return i;
        return segments.size() - 1;
    }
};

bool oneOf(const char *name, const Names &w, std::initializer_list<const char *> locals)
{
    for (const char *l : locals)
        if (w.n(l) == name)
            return true;
    return false;
}

// Appends to pt in document order, going down through runs and other wrappers. Properties are
// skipped whole, since the tab stops in a paragraph's pPr are also elements named tab and would
// count as breaks. An element from the list below adds one kBreak, so that the texts on its two
// sides cannot join into a placeholder.
void collectText(pugi::xml_node parent, const Names &w, ParagraphText &pt)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char *name = c.name();
        if (w.t == name) {
            const QString s = textOf(c);
            pt.segments.push_back({c, int(pt.text.size()), int(s.size())});
            pt.text += s;
        } else if (w.rPr == name || w.pPr == name) {
            continue;
        } else if (w.txbx == name ||
                   oneOf(name, w, {"tab", "br", "cr", "drawing", "pict", "object", "sym", "noBreakHyphen",
                                   "softHyphen", "fldChar", "instrText", "delText", "footnoteReference",
                                   "endnoteReference", "commentReference", "ptab"})) {
            pt.text += kBreak;
        } else {
            collectText(c, w, pt);
        }
    }
}

// Paragraphs of the main text in document order; text boxes are passed over.
void collectParagraphs(pugi::xml_node parent, const Names &w, std::vector<pugi::xml_node> &out)
{
    // Paragraphs in table cells are reached by going down; a paragraph that is found is not
    // entered, so a text box inside it stays out.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (w.p == c.name())
            out.push_back(c);
        else if (w.txbx != c.name() && w.sectPr != c.name())
            collectParagraphs(c, w, out);
    }
}

// Places text in a text node between what stays before and after it; line breaks and tabs of
// the text become break and tab elements of the run.
void placeText(pugi::xml_node t, const QString &before, const QString &value, const QString &after, const Names &w)
{
    // CR LF is replaced first, or it would become two line breaks.
    QString v = value;
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    v.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The first piece goes back into t and later ones into new nodes beside it, so the value takes
    // the formatting of that run, and t still begins with `before`, which earlier matches in the
    // same node count on. With before "A ", a value of "x", newline, "y" and after " B", the run
    // gets "A x", a break and "y B".
    QString piece = before;
    pugi::xml_node current = t;
    bool first = true;
    const auto flush = [&](const std::string *separator) {
        if (first) {
            setText(current, piece);
            first = false;
        } else {
            pugi::xml_node nt = current.parent().insert_child_after(w.t.c_str(), current);
            setText(nt, piece);
            current = nt;
        }
        if (separator)
            current = current.parent().insert_child_after(separator->c_str(), current);
        piece.clear();
    };
    for (QChar c : v) {
        if (c == QLatin1Char('\n'))
            flush(&w.br);
        else if (c == QLatin1Char('\t'))
            flush(&w.tab);
        else
            piece += c;
    }
    piece += after;
    flush(nullptr);
}

void copyAttributes(pugi::xml_node from, pugi::xml_node to, bool paragraph)
{
    for (pugi::xml_attribute a : from.attributes()) {
        const std::string name = a.name();
        if (paragraph && (name == "w14:paraId" || name == "w14:textId"))
            continue;  // ids that must stay unique
        to.append_attribute(a.name()) = a.value();
    }
}

// True for names such as "w:rPr" or "w:sdtPr", whatever the prefix; false for a null node, whose
// name is empty.
bool isProperties(pugi::xml_node n)
{
    const std::string name = n.name();
    return name.size() > 2 && name.compare(name.size() - 2, 2, "Pr") == 0;
}

// Splits the paragraph at an offset of one of its text nodes: what follows the point moves into a
// new paragraph right after it, with the same properties; the section break of the paragraph, if
// any, goes with the later half. Returns the new paragraph.
pugi::xml_node splitParagraph(pugi::xml_node p, pugi::xml_node t, int offset, const Names &w)
{
    // t must lie inside p, because the climb below ends only when it reaches p.
    const QString s = textOf(t);
    pugi::xml_node t2 = t.parent().insert_child_after(w.t.c_str(), t);
    setText(t, s.left(offset));
    setText(t2, s.mid(offset));
    // Climbs from the text node to the paragraph. At each level a twin of e is put right after it,
    // gets a copy of the properties and takes over what follows `cut`. That twin is then what
    // follows e, so the next level moves it along. With "abcd" cut after "ab", the run's twin
    // takes "cd", then the paragraph's twin takes the run's twin.
    pugi::xml_node cut = t;
    pugi::xml_node e = t.parent();
    for (;;) {
        pugi::xml_node e2 = e.parent().insert_child_after(e.name(), e);
        copyAttributes(e, e2, e == p);
        pugi::xml_node first = e.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        if (isProperties(first) && first != cut)
            e2.append_copy(first);
        for (pugi::xml_node n = cut.next_sibling(); n;) {
            // Fetched before the move, which gives n other siblings.
            pugi::xml_node next = n.next_sibling();
            e2.append_move(n);
            n = next;
        }
        if (e == p) {
            // A sectPr in a paragraph ends the section there. Left on the earlier half, it would
            // push the later half, and a table put between the two, into the next section.
            pugi::xml_node pPr = p.child(w.pPr.c_str());
            if (pugi::xml_node sect = pPr.child(w.sectPr.c_str()))
                pPr.remove_child(sect);
            return e2;
        }
        cut = e;
        e = e.parent();
    }
}

// Text nodes that hold nothing do not count, since the splits leave such nodes behind. A paragraph
// with a section break is not taken as empty, because removing it would join two sections.
bool paragraphEmpty(pugi::xml_node p, const Names &w)
{
    if (p.child(w.pPr.c_str()).child(w.sectPr.c_str()))
        return false;
    struct Finder : pugi::xml_tree_walker {
        const Names &w;
        bool found = false;
        explicit Finder(const Names &names) : w(names) {}
        bool for_each(pugi::xml_node &n) override
        {
            if (n.type() != pugi::node_element)
                return true;
            const char *name = n.name();
            if ((w.t == name && *n.text().get()) ||
                oneOf(name, w, {"tab", "br", "cr", "drawing", "pict", "object", "sym", "fldChar"}))
                found = true;
            return !found;
        }
    } finder(w);
    p.traverse(finder);
    return !finder.found;
}

void borders(pugi::xml_node tblPr, const Names &w)
{
    // The sides stand in the order the schema asks for. sz counts eighths of a point, so 4 is a
    // half-point line.
    pugi::xml_node b = tblPr.append_child(w.n("tblBorders").c_str());
    for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        pugi::xml_node e = b.append_child(w.n(side).c_str());
        e.append_attribute(w.n("val").c_str()) = "single";
        e.append_attribute(w.n("sz").c_str()) = "4";
        e.append_attribute(w.n("space").c_str()) = "0";
        e.append_attribute(w.n("color").c_str()) = "auto";
    }
}

// Bold in copied run properties, in the place the schema gives it.
void makeBold(pugi::xml_node rPr, const Names &w)
{
    // An old b may say "off", so both are removed before new ones go in.
    const std::string b = w.n("b"), bCs = w.n("bCs");
    for (const std::string &name : {b, bCs})
        if (pugi::xml_node old = rPr.child(name.c_str()))
            rPr.remove_child(old);
    pugi::xml_node after;
    // The schema's order is rStyle, rFonts, b, bCs, so b goes after rFonts, else after rStyle,
    // else first.
    for (const char *l : {"rFonts", "rStyle"})
        if ((after = rPr.child(w.n(l).c_str())))
            break;
    pugi::xml_node nb = after ? rPr.insert_child_after(b.c_str(), after) : rPr.prepend_child(b.c_str());
    rPr.insert_child_after(bCs.c_str(), nb);
}

// The table in place of the paragraph `at`, with the paragraph and run properties of the
// placeholder for its cells.
void insertTable(pugi::xml_node at, const MergeTable &table, pugi::xml_node pPr, pugi::xml_node rPr, bool shaded,
                 const Names &w)
{
    // The widest row, header included, sets the number of columns, and shorter rows are filled up
    // with empty cells: a header of 2 and a row of 3 give 3. It is at least 1, as the grid width
    // is divided by it.
    int columns = int(table.header.size());
    for (const QStringList &row : table.rows)
        columns = std::max(columns, int(row.size()));
    columns = std::max(columns, 1);
    pugi::xml_node tbl = at.parent().insert_child_before(w.tbl.c_str(), at);
    pugi::xml_node tblPr = tbl.append_child(w.n("tblPr").c_str());
    pugi::xml_node width = tblPr.append_child(w.n("tblW").c_str());
    width.append_attribute(w.n("w").c_str()) = "0";
    width.append_attribute(w.n("type").c_str()) = "auto";
    // The children of tblPr must follow the schema's order: width, borders, layout.
    borders(tblPr, w);
    tblPr.append_child(w.n("tblLayout").c_str()).append_attribute(w.n("type").c_str()) = "autofit";
    pugi::xml_node grid = tbl.append_child(w.n("tblGrid").c_str());
    // Shares out 9000 twentieths of a point: 4 columns get 2250 each. The autofit layout lets Word
    // change the widths to suit the text.
    for (int c = 0; c < columns; ++c)
        grid.append_child(w.n("gridCol").c_str()).append_attribute(w.n("w").c_str()) = 9000 / columns;

    // Paragraph properties that belong to the placeholder's paragraph, not to each cell.
    pugi::xml_document cellPPr;
    if (pPr) {
        pugi::xml_node copy = cellPPr.append_copy(pPr);
        // Copied into the cells, a page break or a list number would be repeated once for each
        // cell.
        for (const char *l : {"sectPr", "pageBreakBefore", "keepNext", "framePr", "numPr"})
            if (pugi::xml_node n = copy.child(w.n(l).c_str()))
                copy.remove_child(n);
    }
    const auto addRow = [&](const QStringList &cells, bool header) {
        pugi::xml_node tr = tbl.append_child(w.n("tr").c_str());
        // tblHeader repeats the row at the top of each page that the table runs on to.
        if (header)
            tr.append_child(w.n("trPr").c_str()).append_child(w.n("tblHeader").c_str());
        for (int c = 0; c < columns; ++c) {
            pugi::xml_node tc = tr.append_child(w.n("tc").c_str());
            pugi::xml_node tcPr = tc.append_child(w.n("tcPr").c_str());
            pugi::xml_node tcW = tcPr.append_child(w.n("tcW").c_str());
            tcW.append_attribute(w.n("w").c_str()) = "0";
            tcW.append_attribute(w.n("type").c_str()) = "auto";
            if (header && shaded) {
                pugi::xml_node shd = tcPr.append_child(w.n("shd").c_str());
                shd.append_attribute(w.n("val").c_str()) = "clear";
                shd.append_attribute(w.n("color").c_str()) = "auto";
                shd.append_attribute(w.n("fill").c_str()) = "D9D9D9";
            }
            // A cell must hold a paragraph even when it has no text, so this comes before the test
            // for empty text.
            pugi::xml_node p = tc.append_child(w.p.c_str());
            if (cellPPr.first_child())
                p.append_copy(cellPPr.first_child());
            const QString text = c < cells.size() ? cells.at(c) : QString();
            if (text.isEmpty())
                continue;
            pugi::xml_node r = p.append_child(w.r.c_str());
            pugi::xml_node runPr;
            if (rPr)
                runPr = r.append_copy(rPr);
            if (header) {
                if (!runPr)
                    runPr = r.append_child(w.rPr.c_str());
                makeBold(runPr, w);
            }
            setText(r.append_child(w.t.c_str()), text);
        }
    };
    addRow(table.header, true);
    for (const QStringList &row : table.rows)
        addRow(row, false);
}

struct Entry {
    bool table = false;
    int index = 0;
};

// Positions count in the joined paragraph text: "@AB@" at its start goes from 0 to 4.
struct Match {
    int start = 0;
    int end = 0;  // past the closing "@"
    Entry entry;
};

// Removes the empty paragraphs left beside tables, unless one must stay: between two tables (they
// would run together) or after a table that ends its container.
void tidyAround(const std::vector<pugi::xml_node> &candidates, const Names &w)
{
    // A paragraph that holds just a table placeholder leaves an empty half on either side of the
    // table. Between ordinary paragraphs both halves go; with another table or nothing after it,
    // the later half stays.
    for (pugi::xml_node p : candidates) {
        if (!p.parent() || !paragraphEmpty(p, w))
            continue;
        pugi::xml_node prev = p.previous_sibling(), next = p.next_sibling();
        while (prev && prev.type() != pugi::node_element)
            prev = prev.previous_sibling();
        while (next && next.type() != pugi::node_element)
            next = next.next_sibling();
        const bool prevTable = prev && w.tbl == prev.name();
        const bool nextPara = next && w.p == next.name();
        const bool nextTable = next && w.tbl == next.name();
        if (prevTable && !nextPara)
            continue;
        if (prevTable && nextTable)
            continue;
        p.parent().remove_child(p);
    }
}

// Serves one document: the count and the names already told build up over its paragraphs. It holds
// a reference to the data, which must outlive it.
class Merger {
public:
    Merger(const DocxMergeData &data) : data_(data)
    {
        // Names are matched without regard to case. The first of equal names wins, and fields go
        // in before tables, so a field hides a table of the same name.
        for (int i = 0; i < data.fields.size(); ++i) {
            const QString key = data.fields.at(i).first.toCaseFolded();
            if (!entries_.contains(key))
                entries_.insert(key, {false, i});
        }
        for (int i = 0; i < data.tables.size(); ++i) {
            const QString key = data.tables.at(i).first.toCaseFolded();
            if (!entries_.contains(key))
                entries_.insert(key, {true, i});
        }
    }

    // Counts occurrences: a name used three times adds three, while `found` hears of it once.
    int replaced() const { return replaced_; }

    void mergeBody(pugi::xml_node body, const Names &w)
    {
        // The paragraphs are gathered before the first change, so those made by a split are not
        // visited again, and an "@" brought in by a value is not taken for a placeholder.
        std::vector<pugi::xml_node> paragraphs;
        collectParagraphs(body, w, paragraphs);
        std::vector<pugi::xml_node> besideTables;
        for (pugi::xml_node p : paragraphs)
            mergeParagraph(p, w, besideTables);
        // Comes last, because whether an empty paragraph may go depends on neighbours that a later
        // merge can still turn into tables.
        tidyAround(besideTables, w);
    }

private:
    // Names that are not in the data stay in the text. In "x@y @NAME@", with NAME known, the first
    // pair encloses "y ", which is unknown, so the search goes on from its closing "@" at 4 and
    // finds the match from 4 to 10.
    std::vector<Match> matchesOf(const QString &s)
    {
        std::vector<Match> out;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype i = s.indexOf(QLatin1Char('@'), pos);
            if (i < 0)
                break;
            const qsizetype j = s.indexOf(QLatin1Char('@'), i + 1);
            if (j < 0)
                break;
            const QString name = s.mid(i + 1, j - i - 1);
            // An empty name ("@@") or one that spans a tab, a break or a picture is not looked up.
            auto it = name.isEmpty() || name.contains(kBreak) ? entries_.cend() : entries_.constFind(name.toCaseFolded());
            if (it == entries_.cend()) {
                pos = j;  // the closing "@" may open the next placeholder
                continue;
            }
            out.push_back({int(i), int(j + 1), *it});
            pos = j + 1;
        }
        return out;
    }

    // Reports the name as the data spells it, not as the template does.
    void tell(const Entry &e)
    {
        const QString &name = e.table ? data_.tables.at(e.index).first : data_.fields.at(e.index).first;
        if (told_.contains(name.toCaseFolded()))
            return;
        told_.insert(name.toCaseFolded());
        if (data_.found)
            data_.found(QLatin1Char('@') + name + QLatin1Char('@'));
    }

    void mergeParagraph(pugi::xml_node p, const Names &w, std::vector<pugi::xml_node> &besideTables)
    {
        // pt shows the paragraph as it was before the first replacement. Its positions stay true
        // for the text before the match being worked on, while textOf reads what a node holds now.
        ParagraphText pt;
        collectText(p, w, pt);
        if (!pt.text.contains(QLatin1Char('@')))
            return;
        const std::vector<Match> matches = matchesOf(pt.text);
        for (const Match &m : matches)
            tell(m.entry);
        // From the last to the first, so that the positions of the earlier ones stay where they are.
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            const Match &m = *it;
            ++replaced_;
            // The closing "@" is looked up, not the position past it, which may belong to the next
            // node or to none.
            const size_t a = pt.indexAt(m.start), b = pt.indexAt(m.end - 1);
            const Segment &sa = pt.segments[a], &sb = pt.segments[b];
            if (!m.entry.table) {
                const QString value = data_.fields.at(m.entry.index).second;
                const QString textA = textOf(sa.node);
                const QString textB = textOf(sb.node);
                const int offA = m.start - sa.start, offB = m.end - sb.start;
                // "Dear @N@!" in one node: the match goes from 5 to 8, so "Dear " and "!" stay
                // around the value.
                if (a == b) {
                    placeText(sa.node, textA.left(offA), value, textA.mid(offB), w);
                } else {
                    // Over several nodes the value takes the formatting of the first, the middle
                    // ones are emptied and the last keeps its tail. With "x @NA", "M" and "E@ y"
                    // the match goes from 2 to 8 and the last node starts at 6, so offB is 2 and "
                    // y" stays.
                    placeText(sa.node, textA.left(offA), value, QString(), w);
                    for (size_t k = a + 1; k < b; ++k)
                        setText(pt.segments[k].node, QString());
                    setText(sb.node, textB.mid(offB));
                }
                continue;
            }
            pugi::xml_node run = sa.node.parent();
            pugi::xml_document keep;  // the placeholder's properties, before the splits move them
            // Null when the text does not sit directly in a run or the run has no properties;
            // insertTable allows for that, as it does for a null pPr.
            pugi::xml_node rPr = w.r == run.name() ? keep.append_copy(run.child(w.rPr.c_str())) : pugi::xml_node();
            const pugi::xml_node pPr = keep.append_copy(p.child(w.pPr.c_str()));
            const auto [endNode, endOffset] = std::pair{sb.node, m.end - sb.start};
            // The end is split off first, since a split at the start could move the text that
            // endNode and endOffset point to. "A @T@ B" becomes "A ", "@T@" and " B"; the table
            // goes in before the middle paragraph, which is then removed. p remains the first
            // part, so earlier matches still find their nodes in it.
            pugi::xml_node after = splitParagraph(p, endNode, endOffset, w);
            pugi::xml_node middle = splitParagraph(p, sa.node, m.start - sa.start, w);
            insertTable(middle, data_.tables.at(m.entry.index).second, pPr, rPr, data_.headerShaded, w);
            middle.parent().remove_child(middle);
            besideTables.push_back(after);
            besideTables.push_back(p);
        }
    }

    const DocxMergeData &data_;
    QHash<QString, Entry> entries_;
    QSet<QString> told_;
    int replaced_ = 0;
};

QByteArray serialize(const pugi::xml_document &doc)
{
    struct Sink final : pugi::xml_writer {
        QByteArray bytes;
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } sink;
    // The tree already holds the whitespace of the source, so the raw format adds no indents or
    // line breaks of its own.
    doc.save(sink, "", pugi::format_raw, pugi::encoding_utf8);
    return sink.bytes;
}

// The elements of the settings that the schema places after automatic hyphenation.
const char *const kAfterAutoHyphenation[] = {
    "consecutiveHyphenLimit", "hyphenationZone", "doNotHyphenateCaps", "showEnvelope", "summaryLength",
    "clickAndTypeStyle", "defaultTableStyle", "evenAndOddHeaders", "bookFoldRevPrinting", "bookFold",
    "bookFoldPrinting", "bookFoldPrintingSheets", "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing",
    "displayHorizontalDrawingGridEvery", "displayVerticalDrawingGridEvery", "doNotUseMarginsForDrawingGridOrigin",
    "drawingGridHorizontalOrigin", "drawingGridVerticalOrigin", "doNotShadeFormData", "noPunctuationKerning",
    "characterSpacingControl", "printTwoOnOne", "strictFirstAndLastChars", "noLineBreaksAfter",
    "noLineBreaksBefore", "savePreviewPicture", "doNotValidateAgainstSchema", "saveInvalidXml",
    "ignoreMixedContent", "alwaysShowPlaceholderText", "doNotDemarcateInvalidXml", "saveXmlDataOnly",
    "useXSLTWhenSaving", "saveThroughXslt", "showXMLTags", "alwaysMergeEmptyNamespace", "updateFields",
    "hdrShapeDefaults", "footnotePr", "endnotePr", "compat", "docVars", "rsids", "mathPr", "attachedSchema",
    "themeFontLang", "clrSchemeMapping", "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures",
    "forceUpgrade", "captions", "readModeInkLockDown", "smartTagType", "schemaLibrary", "shapeDefaults",
    "doNotEmbedSmartTags", "decimalSymbol", "listSeparator"};

bool hyphenationOn(const QByteArray &in, QByteArray &out, QString *detail)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(in.constData(), size_t(in.size()), kParseOptions, pugi::encoding_utf8);
    if (!r) {
        if (detail)
            *detail = QStringLiteral("%1: %2").arg(QString::fromLatin1(kSettingsPart), QString::fromUtf8(r.description()));
        return false;
    }
    pugi::xml_node root = doc.document_element();
    const Names w(Names::of(root));
    if (pugi::xml_node caps = root.child(w.n("doNotHyphenateCaps").c_str()))
        root.remove_child(caps);
    pugi::xml_node autoH = root.child(w.n("autoHyphenation").c_str());
    if (!autoH) {
        // The schema fixes the order of the settings, so a new element goes before the first one
        // listed as coming after it, or at the end when there is none.
        pugi::xml_node before;
        for (pugi::xml_node c = root.first_child(); c && !before; c = c.next_sibling())
            for (const char *l : kAfterAutoHyphenation)
                if (w.n(l) == c.name()) {
                    before = c;
                    break;
                }
        autoH = before ? root.insert_child_before(w.n("autoHyphenation").c_str(), before)
                       : root.append_child(w.n("autoHyphenation").c_str());
    }
    // An element already there may carry a value that says "off"; without attributes it means
    // "on".
    autoH.remove_attributes();
    out = serialize(doc);
    return true;
}

struct ZipCloser {
    void operator()(zip_t *z) const
    {
        // Discarding drops changes not yet written, so an early return from mergeDocx writes
        // nothing to the output path.
        if (z)
            zip_discard(z);
    }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

bool readEntry(zip_t *archive, zip_int64_t index, QByteArray &out)
{
    zip_stat_t st;
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!f)
        return false;
    out.resize(qsizetype(st.size));
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    // A short read, or the -1 of a failed one, counts as failure.
    return n == zip_int64_t(st.size);
}

QString zipOpenError(int code)
{
    // A failed zip_open leaves a code but no archive to ask for the message. The message is copied
    // before zip_error_fini can free it.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return why;
}

bool oldWordFile(const QString &path)
{
    // The suffix alone decides, whatever the content. A file that cannot be opened passes as not
    // old, and mergeDocx then gets the error from zip_open.
    if (QFileInfo(path).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0)
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");  // the binary formats' compound file
}

}  // namespace

MergeTable MergeTable::fromText(const QString &text)
{
    MergeTable t;
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = s.split(QLatin1Char('\n'));
    // Tabs part the cells, and the first line is the header. A newline at the end adds a row with
    // one empty cell, and an empty text gives a header with one empty cell.
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        if (i == 0)
            t.header = cells;
        else
            t.rows.append(cells);
    }
    return t;
}

bool mergeDocumentXml(const QByteArray &in, const DocxMergeData &data, QByteArray &out, int *replaced, QString *detail)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(in.constData(), size_t(in.size()), kParseOptions, pugi::encoding_utf8);
    if (!r) {
        if (detail)
            *detail = QStringLiteral("%1: %2").arg(QString::fromLatin1(kDocumentPart), QString::fromUtf8(r.description()));
        return false;
    }
    pugi::xml_node root = doc.document_element();
    const Names w(Names::of(root));
    pugi::xml_node body = root.child(w.body.c_str());
    if (!body) {
        if (detail)
            *detail = QStringLiteral("%1: no body").arg(QString::fromLatin1(kDocumentPart));
        return false;
    }
    Merger m(data);
    m.mergeBody(body, w);
    if (replaced)
        *replaced = m.replaced();
    out = serialize(doc);
    return true;
}

DocxMergeResult mergeDocx(const QString &templatePath, const QString &outputPath, const DocxMergeData &data)
{
    using S = DocxMergeResult::Status;
    DocxMergeResult result;
    const auto fail = [&result](S status, const QString &detail) {
        result.status = status;
        result.detail = detail;
        return result;
    };
    if (!QFileInfo(templatePath).isFile())
        return fail(S::TemplateMissing, templatePath);
    // Tested before zip_open, which would report such a file as one more broken archive.
    if (oldWordFile(templatePath))
        return fail(S::OldWordFormat, templatePath);

    int code = 0;
    Zip in(zip_open(QFile::encodeName(templatePath).constData(), ZIP_RDONLY, &code));
    if (!in)
        return fail(S::BrokenTemplate, zipOpenError(code));
    const zip_int64_t docIndex = zip_name_locate(in.get(), kDocumentPart, 0);
    if (docIndex < 0)
        return fail(S::BrokenTemplate, QStringLiteral("no %1").arg(QString::fromLatin1(kDocumentPart)));
    // libzip does not copy these buffers: zip_source_buffer points to them, and zip_close reads
    // them. So they, and `in`, from which the other entries are read, must live until `out` is
    // closed or discarded; declared before `out`, they are destroyed after it.
    QByteArray documentIn, documentOut, settingsOut;
    if (!readEntry(in.get(), docIndex, documentIn))
        return fail(S::BrokenTemplate, QString::fromUtf8(zip_strerror(in.get())));
    QString why;
    if (!mergeDocumentXml(documentIn, data, documentOut, &result.replaced, &why))
        return fail(S::BrokenTemplate, why);
    const zip_int64_t settingsIndex = zip_name_locate(in.get(), kSettingsPart, 0);
    // A template without a settings part is merged all the same, and its hyphenation is left
    // alone.
    if (settingsIndex >= 0) {
        QByteArray settingsIn;
        if (!readEntry(in.get(), settingsIndex, settingsIn))
            return fail(S::BrokenTemplate, QString::fromUtf8(zip_strerror(in.get())));
        if (!hyphenationOn(settingsIn, settingsOut, &why))
            return fail(S::BrokenTemplate, why);
    }

    // libzip writes the archive under a temporary name in the output's folder and renames it into
    // place when it is complete; a failure removes the temporary file.
    Zip out(zip_open(QFile::encodeName(outputPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!out)
        return fail(S::OutputNotWritten, zipOpenError(code));
    const zip_int64_t count = zip_get_num_entries(in.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(in.get(), zip_uint64_t(i), 0);
        if (!name)
            return fail(S::BrokenTemplate, QString::fromUtf8(zip_strerror(in.get())));
        zip_source_t *source = nullptr;
        if (i == docIndex)
            source = zip_source_buffer(out.get(), documentOut.constData(), zip_uint64_t(documentOut.size()), 0);
        else if (i == settingsIndex)
            source = zip_source_buffer(out.get(), settingsOut.constData(), zip_uint64_t(settingsOut.size()), 0);
        else
            source = zip_source_zip(out.get(), in.get(), zip_uint64_t(i), 0, 0, -1);
        // zip_file_add takes over the source when it succeeds; when it fails, the source still
        // belongs to this function and must be freed here.
        if (!source || zip_file_add(out.get(), name, source, 0) < 0) {
            const QString e = QString::fromUtf8(zip_strerror(out.get()));
            if (source)
                zip_source_free(source);
            return fail(S::OutputNotWritten, e);
        }
    }
    if (zip_close(out.get()) < 0)
        return fail(S::OutputNotWritten, QString::fromUtf8(zip_strerror(out.get())));
    // A successful close has freed the archive, so `out` must let go of it or would discard it a
    // second time. After a failed close `out` still owns the archive and discards it.
    out.release();
    return result;
}

}  // namespace platform::office
