/*
 * Turns RTF bytes into the blocks and formatted text of a QTextDocument in one forward pass.
 * Reader::run splits the input into braces, control words and plain bytes. A stack of group states
 * holds the formatting and the destination, so a closing brace restores the earlier ones. Text
 * passes through two buffers: raw bytes waiting to be decoded in one code page, then Unicode text
 * waiting in one look. The byte buffer has to be emptied before the group or look changes, or its
 * text would take the wrong formatting. Input that does not open as RTF goes in as plain text.
 */
#include "platform/office/rtf_reader.h"

#include "platform/os/codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace platform::office {

namespace {

// Where the bytes of a group go: into the document, into the name of a font table entry, or
// nowhere.
enum class Dest { Text, FontTable, Skip };

// Compared as a whole to decide whether new text can join the waiting run, so a field added here
// splits runs without further code. The defaults are what \plain returns to; 24 half points are 12
// pt.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 24;
    int font = -1;  // -1: the document's default font
    bool operator==(const CharState &) const = default;
};

// Copied on "{" and dropped on "}", so whatever is kept here ends with its group. Alignment and
// table cell counts live in Reader instead and outlast groups.
struct GroupState {
    CharState chars;
    Dest dest = Dest::Text;
    int uc = 1;  // characters that stand in for a Unicode escape, skipped after it
};

struct Font {
    QString name;
    int charset = 1;  // 1: the default character set of the document
};

// Destinations whose text is not part of what the document shows.
bool isSkippedDestination(const QByteArray &w)
{
    // Words are matched whole and by case, which is why each header and footer variant has its own
    // entry.
    static const QList<QByteArray> words = {"colortbl",
                                            "stylesheet",
                                            "info",
                                            "pict",
                                            "object",
                                            "header",
                                            "headerl",
                                            "headerr",
                                            "headerf",
                                            "footer",
                                            "footerl",
                                            "footerr",
                                            "footerf",
                                            "fldinst",
                                            "themedata",
                                            "colorschememapping",
                                            "latentstyles",
                                            "datastore",
                                            "xmlnstbl",
                                            "listtable",
                                            "listoverridetable",
                                            "rsidtbl",
                                            "generator",
                                            "pn",
                                            "footnote",
                                            "annotation",
                                            "atnid",
                                            "atnauthor",
                                            "bkmkstart",
                                            "bkmkend",
                                            "shpinst",
                                            "nonshppict",
                                            "filetbl",
                                            "revtbl",
                                            "pgdsctbl",
                                            "xe",
                                            "tc",
                                            "txe",
                                            "docvar",
                                            "userprops",
                                            "template",
                                            "mmathPr",
                                            "ftnsep",
                                            "ftnsepc",
                                            "aftnsep",
                                            "aftnsepc",
                                            "objdata",
                                            "result"};
    return words.contains(w);
}

// Maps a font's \fcharset number to a Windows code page. Charset 1 and numbers not listed fall
// back to the document's code page, so 161 gives 1253 while 1 in a 1251 document gives 1251.
int codePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 238: return 1250;
    case 163: return 1258;
    case 222: return 874;
    default: return documentCodePage;
    }
}

class Reader {
public:
    Reader(const QByteArray &data, QTextDocument *doc) : data_(data), doc_(doc), cursor_(doc) {}

    void run()
    {
        // One edit: the document lays out its text once, at the end, not after every run.
        cursor_.beginEditBlock();
        // The bottom state stands for text outside all groups. It is never popped, so group()
        // stays valid even when the input has more closing braces than opening ones.
        groups_.push_back(GroupState{});
        while (pos_ < data_.size()) {
            const char c = data_.at(pos_);
            if (c == '{') {
                ++pos_;
                // Bytes gathered so far belong to the outer group and are written before the copy
                // is pushed; on "}" they are likewise written before the pop.
                flushBytes();
                groups_.push_back(groups_.back());
            } else if (c == '}') {
                ++pos_;
                flushBytes();
                // Saves an entry whose name was not closed by ";". After a normal ";" no entry is
                // open and the call does nothing.
                if (group().dest == Dest::FontTable)
                    commitFont();
                if (groups_.size() > 1)
                    groups_.pop_back();
            } else if (c == '\\') {
                ++pos_;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Bare line breaks only wrap the RTF source; paragraphs come from \par or an
                // escaped line break.
                ++pos_;
            } else {
                ++pos_;
                if (c == '\t')
                    controlWordAction("tab", false, 0);
                else
                    byte(static_cast<unsigned char>(c));
            }
        }
        // Order matters: the bytes are decoded into the pending text first, and only then is that
        // text inserted. The last paragraph has no \par to set its alignment, so that is done
        // here.
        flushBytes();
        flushText();
        cursor_.setBlockFormat(blockFormat());
        cursor_.endEditBlock();
    }

private:
    GroupState &group() { return groups_.back(); }

    // A control word or symbol; pos_ stands after the backslash.
    void controlWord()
    {
        if (pos_ >= data_.size())
            return;
        const char c = data_.at(pos_);
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < data_.size() && isLetter(data_.at(pos_)) && pos_ - start < 32)
            ++pos_;
        const QByteArray word = data_.mid(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus sign counts only when a digit follows; otherwise it is left in place as text.
        if (pos_ < data_.size() && data_.at(pos_) == '-' && pos_ + 1 < data_.size() && isDigit(data_.at(pos_ + 1))) {
            negative = true;
            ++pos_;
        }
        // Parameters are 16-bit numbers; longer runs of digits are read whole and held at a bound.
        while (pos_ < data_.size() && isDigit(data_.at(pos_))) {
            // The bound keeps the multiplication far from overflow however many digits come, and
            // the loop still consumes them all so that none shows up as text.
            param = std::min<long long>(param * 10 + (data_.at(pos_) - '0'), 1LL << 40);
            hasParam = true;
            ++pos_;
        }
        if (negative)
            param = -param;
        // One space ends the word and is not text. A second one is, so "\b  x" yields a space and
        // x.
        if (pos_ < data_.size() && data_.at(pos_) == ' ')
            ++pos_;
        controlWordAction(word, hasParam, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // Two hex digits give one byte, so \'e1 is byte 0xE1, decoded later in the font's code
            // page. An unreadable pair is consumed and dropped, and an escape cut off by the end
            // of the data ends the reading.
            if (pos_ + 2 <= data_.size()) {
                bool ok = false;
                const int code = data_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (ok)
                    byte(static_cast<unsigned char>(code));
            } else {
                pos_ = data_.size();
            }
            return;
        }
        // Marks an optional destination. The whole group is passed over, and groups opened inside
        // it inherit the state.
        case '*': group().dest = Dest::Skip; return;
        case '~': text(QChar(0x00A0)); return;
        case '_': text(QChar(0x2011)); return;
        case '-': return;  // optional hyphen: shown only where a line breaks
        case '\\':
        case '{':
        // Escaped braces and backslashes join the byte buffer, so they stay in sequence with the
        // text around them.
        case '}': byte(static_cast<unsigned char>(c)); return;
        case '\r':
        case '\n': controlWordAction("par", false, 0); return;
        default: return;
        }
    }

    void controlWordAction(const QByteArray &w, bool hasParam, long long param)
    {
        // Has to come before any state changes: in "a\b b" the a is still waiting here and must be
        // written without bold.
        flushBytes();
        GroupState &g = group();
        // A toggle is on without a number or with a nonzero one: \b and \b1 turn bold on, \b0
        // turns it off.
        const bool on = !hasParam || param != 0;
        // Handled ahead of the check for skipped groups, because the raw bytes that follow may
        // contain braces or backslashes that would upset the group stack if they were parsed.
        if (w == "bin") {
            pos_ = std::min<qsizetype>(data_.size(), pos_ + qsizetype(std::max<long long>(0, param)));
            return;
        }
        if (w == "u") {
            long long code = param < 0 ? param + 65536 : param;
            if (code < 0 || code > 0xFFFF)
                code = QChar::ReplacementCharacter;
            text(QChar(char16_t(code)));
            skipFallback(g.uc);
            return;
        }
        if (w == "uc") {
            g.uc = int(std::max<long long>(0, param));
            return;
        }
        if (w == "ansicpg") {
            if (param > 0)
                codePage_ = int(param);
            return;
        }
        if (w == "deff") {
            defaultFont_ = int(param);
            return;
        }
        if (w == "fonttbl") {
            g.dest = Dest::FontTable;
            return;
        }
        if (isSkippedDestination(w)) {
            g.dest = Dest::Skip;
            return;
        }
        // Inside the font table \f opens an entry instead of choosing a font, and other words that
        // reach this point are ignored, so they leave the text formatting alone.
        if (g.dest == Dest::FontTable) {
            if (w == "f") {
                commitFont();
                fontNumber_ = int(param);
                pendingFont_ = Font{};
            } else if (w == "fcharset") {
                pendingFont_.charset = int(param);
            }
            return;
        }
        if (g.dest == Dest::Skip)
            return;

        CharState &cs = g.chars;
        if (w == "par" || w == "sect" || w == "page") {
            // Section and page breaks are shown as the end of a paragraph, with no page division.
            endParagraph();
        } else if (w == "line") {
            text(QChar(QChar::LineSeparator));
        } else if (w == "tab") {
            text(QChar(u'\t'));
        } else if (w == "cell" || w == "nestcell") {
            // Only counts the cell. Its tab is written when more text or the end of the row shows
            // that it is needed.
            ++cellsDone_;
        } else if (w == "row" || w == "nestrow") {
            // Empty cells at the end of the row still get their tabs, so columns stay in place.
            if (cellsDone_ > 0)
                writeCellTabs(cellsDone_ - 1);
            cellsDone_ = 0;
            tabsWritten_ = 0;
            endParagraph();
        } else if (w == "pard") {
            align_ = Qt::AlignLeft;
        } else if (w == "ql") {
            align_ = Qt::AlignLeft;
        } else if (w == "qc") {
            align_ = Qt::AlignHCenter;
        } else if (w == "qr") {
            align_ = Qt::AlignRight;
        } else if (w == "qj") {
            align_ = Qt::AlignJustify;
        } else if (w == "plain") {
            cs = CharState{};
        } else if (w == "b") {
            cs.bold = on;
        } else if (w == "i") {
            cs.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" ||
                   w == "ulwave") {
            cs.underline = on;
        } else if (w == "ulnone") {
            cs.underline = false;
        } else if (w == "strike" || w == "striked") {
            cs.strike = on;
        } else if (w == "fs") {
            // Sizes outside 1 to 3999 half points are ignored and the size in force stays.
            if (param > 0 && param < 4000)
                cs.halfPoints = int(param);
        } else if (w == "f") {
            cs.font = int(param);
        } else if (w == "emdash") {
            text(QChar(0x2014));
        } else if (w == "endash") {
            text(QChar(0x2013));
        } else if (w == "bullet") {
            text(QChar(0x2022));
        } else if (w == "lquote") {
            text(QChar(0x2018));
        } else if (w == "rquote") {
            text(QChar(0x2019));
        } else if (w == "ldblquote") {
            text(QChar(0x201C));
        } else if (w == "rdblquote") {
            text(QChar(0x201D));
        }
        // Any other word changes nothing that is shown here.
    }

    // Skips the characters that stand in for a Unicode escape in readers without Unicode.
    void skipFallback(int count)
    {
        while (count > 0 && pos_ < data_.size()) {
            const char c = data_.at(pos_);
            // Braces are left for run(), since swallowing one would unbalance the group stack.
            if (c == '{' || c == '}')
                return;
            if (c == '\r' || c == '\n') {
                ++pos_;
                continue;
            }
            if (c == '\\') {
                if (pos_ + 1 < data_.size() && data_.at(pos_ + 1) == '\'') {
                    pos_ += 4;
                } else if (pos_ + 1 < data_.size() && isLetter(data_.at(pos_ + 1))) {
                    return;  // a control word ends the stand-in text
                } else {
                    pos_ += 2;
                }
            } else {
                ++pos_;
            }
            --count;
        }
        pos_ = std::min(pos_, data_.size());
    }

    // A byte of text in the code page of the current font. Bytes are gathered so that a run of
    // them is decoded at once.
    void byte(unsigned char b)
    {
        const GroupState &g = group();
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::FontTable) {
            if (b == ';')
                commitFont();
            else
                fontNameBytes_.append(char(b));
            return;
        }
        const int cp = currentCodePage();
        if (!bytes_.isEmpty() && cp != bytesCodePage_)
            flushBytes();
        bytesCodePage_ = cp;
        bytes_.append(char(b));
    }

    // Bytes are gathered only in text and every change of group or state flushes them first, so
    // they belong to the current group's text.
    void flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        const QByteArray b = bytes_;
        bytes_.clear();
        appendText(decode(b, bytesCodePage_));
    }

    QString decode(const QByteArray &b, int cp)
    {
        // Code page 1253 uses the platform's own conversion. For the others a decoder is made on
        // first use and kept; where Qt has none of that name, Latin-1 takes its place so that each
        // byte still yields a character.
        if (cp == 1253)
            return platform::os::fromCodePage(b, platform::os::CodePage::Windows1253);
        auto &decoder = decoders_[cp];
        if (!decoder) {
            decoder = std::make_unique<QStringDecoder>(QByteArray("windows-") + QByteArray::number(cp));
            if (!decoder->isValid())
                decoder = std::make_unique<QStringDecoder>(QStringConverter::Latin1);
        }
        return decoder->decode(b);
    }

    // Looks up the font in force, or the \deff font when none was chosen. A number absent from the
    // font table leaves the document's code page.
    int currentCodePage() const
    {
        int f = groups_.back().chars.font;
        if (f < 0)
            f = defaultFont_;
        const auto it = fonts_.constFind(f);
        return it == fonts_.constEnd() ? codePage_ : codePageOfCharset(it->charset, codePage_);
    }

    // Stores the open font table entry and closes it. With no entry open it returns at once, so
    // \f, ";" and "}" may each call it for the same font.
    void commitFont()
    {
        if (fontNumber_ < 0)
            return;
        Font font = pendingFont_;
        font.name = decode(fontNameBytes_, codePage_).trimmed();
        // An entry without a name never replaces a known font, but a new number is stored even so,
        // because its charset still decides how text is decoded.
        if (!font.name.isEmpty() || !fonts_.contains(fontNumber_))
            fonts_.insert(fontNumber_, font);
        fontNameBytes_.clear();
        fontNumber_ = -1;
    }

    void text(const QString &s)
    {
        if (group().dest != Dest::Text || s.isEmpty())
            return;
        // Bytes read earlier go in first, or this character would land ahead of them.
        flushBytes();
        appendText(s);
    }

    void appendText(const QString &s)
    {
        writeCellTabs(cellsDone_);
        appendRaw(s);
    }

    // One tab between each two cells of a table row, written when the next cell's text comes.
    void writeCellTabs(int upTo)
    {
        while (tabsWritten_ < upTo) {
            ++tabsWritten_;
            // Goes straight to appendRaw, as appendText would call back into this method.
            appendRaw(QStringLiteral("\t"));
        }
    }

    void appendRaw(const QString &s)
    {
        const CharState &cs = group().chars;
        // Neighbouring pieces in the same look are merged into one insertion, even across groups.
        if (!pendingText_.isEmpty() && !(cs == pendingChars_))
            flushText();
        pendingChars_ = cs;
        pendingText_ += s;
    }

    void flushText()
    {
        if (pendingText_.isEmpty())
            return;
        cursor_.insertText(pendingText_, charFormat(pendingChars_));
        pendingText_.clear();
    }

    void endParagraph()
    {
        flushBytes();
        flushText();
        // The alignment is applied when the paragraph ends, so \qc counts even after its text. The
        // new block starts with the same alignment, which lasts until \pard or another alignment
        // word.
        cursor_.setBlockFormat(blockFormat());
        cursor_.insertBlock(blockFormat());
    }

    QTextBlockFormat blockFormat() const
    {
        QTextBlockFormat f;
        f.setAlignment(align_);
        return f;
    }

    QTextCharFormat charFormat(const CharState &cs) const
    {
        QTextCharFormat f;
        f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(cs.italic);
        f.setFontUnderline(cs.underline);
        f.setFontStrikeOut(cs.strike);
        f.setFontPointSize(cs.halfPoints / 2.0);
        const int fn = cs.font < 0 ? defaultFont_ : cs.font;
        const auto it = fonts_.constFind(fn);
        // With no known name the family stays unset and the document's default font applies.
        if (it != fonts_.constEnd() && !it->name.isEmpty())
            f.setFontFamilies(QStringList{it->name});
        return f;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Held by reference, so the caller's bytes must outlive the Reader.
    const QByteArray &data_;
    QTextDocument *doc_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    std::vector<GroupState> groups_;

    int codePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, Font> fonts_;
    // Number of the font table entry being read; -1 when none is open.
    int fontNumber_ = -1;
    Font pendingFont_;
    QByteArray fontNameBytes_;

    QByteArray bytes_;
    int bytesCodePage_ = 1252;
    // Shared pointers because QHash needs values it can copy.
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;

    QString pendingText_;
    CharState pendingChars_;
    int cellsDone_ = 0;  // cells of the current table row ended so far
    int tabsWritten_ = 0;  // tabs written between them
    Qt::Alignment align_ = Qt::AlignLeft;
};

}  // namespace

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    // mid() stops at the end of the data, so short or empty input simply compares unequal.
    return data.mid(i, 5) == "{\\rtf";
}

void readRtf(const QByteArray &data, QTextDocument *document)
{
    document->clear();
    if (!looksLikeRtf(data)) {
        document->setPlainText(platform::os::fromCodePage(data, platform::os::CodePage::Windows1253));
        return;
    }
    Reader(data, document).run();
}

QString rtfToPlainText(const QByteArray &data)
{
    QTextDocument doc;
    readRtf(data, &doc);
    // Qt also turns the line separators from \line into "\n" here, and no-break spaces into
    // ordinary ones.
    return doc.toPlainText();
}

}  // namespace platform::office
