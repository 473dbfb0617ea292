#pragma once
// A laid-out report: pages of positioned items in twips. The viewer, the printer, PDF files and
// the exports all draw or read this one layout, so what the operator sees is what prints.

#include "platform/report/report.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QRect>
#include <QStringList>
#include <vector>

namespace platform::report {

// How an item looks. Fonts carry their size as a pixel size in twips, so that measuring and
// drawing agree on every device.
struct ItemStyle {
    QFont font;
    QColor color = Qt::black;
    QColor fill;  // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int lineWidth = 0;
    QColor lineColor = Qt::black;
};

struct ChartData {
    QString title;
    QStringList categories;
    QStringList seriesLabels;
    std::vector<QColor> colors;
    std::vector<std::vector<double>> values;  // [series][category]
};

struct PageItem {
    enum class Kind : quint8 { Text, Line, Box, Picture, BarCode, Chart };
    Kind kind = Kind::Text;
    // The text is a pattern that takes the page number (%1) and the page count (%2) when drawn.
    bool deferred = false;
    int style = -1;  // index into Document::styles
    int resource = -1;  // pictures: index into images; charts: into charts
    int object = -1;  // index into Document::objectNames: the report object it came from
    QRect rect;  // twips from the page's top-left corner
    QString text;  // texts: lines separated by '\n'; bar codes: the text with its start/stop marks
    QString payload;  // clickable objects: what a click reports
    // Texts of one line that the layout measured (right-aligned and centred ones): their width in
    // twips, so that drawing places them without measuring again; -1 when not known.
    float width = -1;
};

struct Page {
    std::vector<PageItem> items;
};

class Document {
public:
    QString name;  // the report's name
    QString title;
    QSize pageSize;  // twips, turned as the orientation says
    QPageSize::PageSizeId paperId = QPageSize::A4;
    QSizeF customPaperMm;  // valid: a paper of this size (portrait) instead of paperId
    Orientation orientation = Orientation::Portrait;
    std::vector<Page> pages;
    std::vector<ItemStyle> styles;
    std::vector<QImage> images;
    std::vector<ChartData> charts;
    QStringList objectNames;
    // For each record of the source, the page of its detail line (0: not printed).
    std::vector<int> rowPages;

    int pageCount() const { return int(pages.size()); }
    // 1-based page of a record's detail line; 0 when it was not printed.
    int pageOfRow(int row) const;
    // The text an item shows on its page (1-based), page numbers filled in.
    QString itemText(int page, const PageItem &item) const;
    // The texts of a page in layout order.
    QStringList pageTexts(int page) const;
    // The items of a page made from the named object.
    std::vector<const PageItem *> itemsOf(int page, const QString &objectName) const;
    // The clickable item at a point of a page (twips), nullptr when there is none.
    const PageItem *clickableAt(int page, const QPoint &twips) const;
    QString objectName(const PageItem &item) const;
};

}  // namespace platform::report
