#pragma once
// A word-processor document as the writers of this folder take it: pages of a given size and
// margins, and paragraphs of text runs whose tabs move to the paragraph's tab stops. Lengths are
// twips, as in RTF and in the Word formats, so positions measured on a laid-out page carry over
// unchanged.

#include <QColor>
#include <QMargins>
#include <QString>
#include <vector>

namespace platform::office {

struct TabStop {
    enum class Kind { Left, Center, Right };
    int position = 0;  // from the left margin
    Kind kind = Kind::Left;
};

// A piece of text in one look. A "\t" in the text moves to the paragraph's next tab stop; other
// control characters are left out by the writers.
struct TextRun {
    QString text;
    QString family;  // "" keeps the document's default font
    double pointSize = 0;  // 0 keeps the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;  // invalid: the default (black)
};

struct Paragraph {
    std::vector<TabStop> tabs;
    std::vector<TextRun> runs;
    int spaceBefore = 0;  // twips above the paragraph
    int minLineHeight = 0;  // twips; 0 lets the font decide
    bool pageBreakBefore = false;
};

struct PageSetup {
    int width = 11906;  // A4 portrait
    int height = 16838;
    bool landscape = false;
    QMargins margins{1134, 1134, 1134, 1134};  // left, top, right, bottom
};

struct FlowDocument {
    QString title;
    QString defaultFamily = QStringLiteral("DejaVu Sans");
    double defaultPointSize = 9;
    PageSetup page;
    std::vector<Paragraph> paragraphs;
};

}  // namespace platform::office
