/*
 * Turns a laid-out Document into drawing calls. writePdf and printDocument each set up a device
 * with a painter and hand both to renderPages, which scales the painter to twips and calls
 * paintPage for each page of the range. paintPage looks up the style of an item and passes it to
 * the draw function for its kind. Pen, brush and font stay on the painter from one item to the
 * next, so each draw function sets those it depends on.
 */
#include "platform/report/render.h"

#include "platform/report/code39.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace platform::report {

namespace {

// `width` is the measured width of a one-line text (-1: not known, measured here).
void drawText(QPainter &p, const ItemStyle &st, const QFontMetricsF &fm, const QRect &rect, const QString &text,
              double width)
{
    if (st.fill.isValid())
        p.fillRect(rect, st.fill);
    if (!text.isEmpty()) {
        p.setFont(st.font);
        p.setPen(st.color);
        const QStringList lines =
            text.contains(QLatin1Char('\n')) ? text.split(QLatin1Char('\n')) : QStringList(text);
        const double spacing = fm.lineSpacing();
        // The lines are aligned as one block: with a spacing of 200 in a rect 1000 high, two
        // centred lines start 300 below the top and two bottom-aligned ones 600 below it. A block
        // taller than the rect then starts above it, since the text is not clipped.
        const double total = spacing * double(lines.size());
        double top = rect.top();
        if (st.alignment & Qt::AlignVCenter)
            top += (rect.height() - total) / 2;
        else if (st.alignment & Qt::AlignBottom)
            top += rect.height() - total;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.isEmpty())
                continue;
            double x = rect.left();
            if (st.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double w = width >= 0 && lines.size() == 1 ? width : fm.horizontalAdvance(line);
                // QRect::right() is left + width - 1, so the right edge is worked out from left
                // and width.
                x = (st.alignment & Qt::AlignRight) ? rect.left() + rect.width() - w
                                                    : rect.left() + (rect.width() - w) / 2;
            }
            // drawText takes the baseline at this point, hence the ascent below the top of the
            // line.
            p.drawText(QPointF(x, top + i * spacing + fm.ascent()), line);
        }
    }
    if (st.lineWidth > 0) {
        p.setPen(QPen(st.lineColor, st.lineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
    }
}

void drawLine(QPainter &p, const ItemStyle &st, const QRect &r)
{
    p.setPen(QPen(st.lineColor, std::max(1, st.lineWidth), Qt::SolidLine, Qt::FlatCap));
    if (r.width() >= r.height()) {
        const double y = r.top() + r.height() / 2.0;
        p.drawLine(QPointF(r.left(), y), QPointF(r.left() + r.width(), y));
    } else {
        const double x = r.left() + r.width() / 2.0;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + r.height()));
    }
}

void drawBox(QPainter &p, const ItemStyle &st, const QRect &r)
{
    p.setBrush(st.fill.isValid() ? QBrush(st.fill) : QBrush(Qt::NoBrush));
    // A pen of width 0 still draws a thin outline in Qt, so a box without a border needs
    // Qt::NoPen.
    if (st.lineWidth > 0)
        p.setPen(QPen(st.lineColor, st.lineWidth));
    else
        p.setPen(Qt::NoPen);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void drawBarCode(QPainter &p, const ItemStyle &st, const QRect &r, const QString &encoded)
{
    const std::vector<int> elements = code39Elements(encoded);
    int units = 0;
    for (int w : elements)
        units += w;
    if (units == 0)
        return;
    // The elements are stretched to fill the rect: 150 units in 3000 twips make a unit of 20, so
    // an element of 3 units is 60 wide. The check above keeps an empty code from dividing by zero.
    const double unit = double(r.width()) / units;
    double x = r.left();
    for (size_t i = 0; i < elements.size(); ++i) {
        const double w = elements[i] * unit;
        if (i % 2 == 0)  // bars and spaces alternate, from a bar
            p.fillRect(QRectF(x, r.top(), w, r.height()), st.color);
        x += w;
    }
}

QString shortNumber(double v)
{
    if (std::fabs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

void drawChart(QPainter &p, const ItemStyle &st, const QRect &r, const ChartData &c)
{
    p.save();
    p.setClipRect(r);
    p.setFont(st.font);
    const QFontMetricsF fm(st.font);
    const double line = fm.lineSpacing();
    // The left margin leaves room for value labels of about seven digits. The half line at the top
    // is for the label of the maximum, which is centred on the plot's upper edge.
    QRectF plot(r.left() + fm.horizontalAdvance(QStringLiteral("0000000")), r.top() + line * 0.5,
                r.width() - fm.horizontalAdvance(QStringLiteral("0000000")) - line * 0.5, r.height() - line * 0.5);
    if (!c.title.isEmpty()) {
        p.setPen(st.color);
        p.drawText(QRectF(r.left(), r.top(), r.width(), line), Qt::AlignHCenter | Qt::AlignTop, c.title);
        plot.setTop(plot.top() + line);
    }
    const bool legend = c.seriesLabels.size() > 1 || (c.seriesLabels.size() == 1 && !c.seriesLabels.first().isEmpty());
    // The category labels below the plot take 1.2 lines, and the legend under them one more.
    plot.setBottom(plot.bottom() - line * (legend ? 2.2 : 1.2));
    if (plot.width() <= 0 || plot.height() <= 0 || c.categories.isEmpty()) {
        p.restore();
        return;
    }
    // Both limits start at 0, so the zero line that the bars grow from lies inside the plot even
    // when the values are all positive or all negative.
    double maxValue = 0;
    double minValue = 0;
    for (const auto &series : c.values) {
        for (double v : series) {
            maxValue = std::max(maxValue, v);
            minValue = std::min(minValue, v);
        }
    }
    // The range is 0 only when no value differs from 0; a range of 1 then avoids a division by
    // zero in yOf.
    if (maxValue - minValue <= 0)
        maxValue = minValue + 1;
    const double span = maxValue - minValue;
    // Device y grows downwards, so larger values get a smaller y. With values from -50 to 150, the
    // zero line lies a quarter of the plot's height above its bottom.
    auto yOf = [&](double v) { return plot.bottom() - (v - minValue) / span * plot.height(); };

    p.setPen(QPen(st.color, std::max(1, st.lineWidth)));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p.drawText(QRectF(r.left(), yOf(maxValue) - line / 2, plot.left() - r.left() - line * 0.2, line),
               Qt::AlignRight | Qt::AlignVCenter, shortNumber(maxValue));
    p.drawText(QRectF(r.left(), yOf(minValue) - line / 2, plot.left() - r.left() - line * 0.2, line),
               Qt::AlignRight | Qt::AlignVCenter, shortNumber(minValue));

    const int categories = int(c.categories.size());
    const int series = int(c.values.size());
    // Bars fill 80% of a category's slot, with a tenth left free on either side: in a slot of
    // 1000, two series give bars 400 wide, the first starting at 100.
    const double slot = plot.width() / categories;
    const double barWidth = series > 0 ? slot * 0.8 / series : 0;
    for (int ci = 0; ci < categories; ++ci) {
        const double x0 = plot.left() + ci * slot + slot * 0.1;
        for (int si = 0; si < series; ++si) {
            const double v = c.values[size_t(si)][size_t(ci)];
            // A negative value hangs below the zero line, so the bar's upper edge is whichever y
            // is smaller.
            const double top = std::min(yOf(v), yOf(0));
            const double h = std::fabs(yOf(v) - yOf(0));
            p.fillRect(QRectF(x0 + si * barWidth, top, barWidth, h), c.colors[size_t(si)]);
        }
        p.setPen(st.color);
        p.drawText(QRectF(plot.left() + ci * slot, plot.bottom() + line * 0.1, slot, line),
                   Qt::AlignHCenter | Qt::AlignTop, fm.elidedText(c.categories.at(ci), Qt::ElideRight, slot));
    }
    if (legend) {
        double x = plot.left();
        const double y = plot.bottom() + line * 1.2;
        for (int si = 0; si < series; ++si) {
            p.fillRect(QRectF(x, y + line * 0.2, line * 0.6, line * 0.6), c.colors[size_t(si)]);
            x += line * 0.8;
            p.setPen(st.color);
            p.drawText(QPointF(x, y + fm.ascent()), c.seriesLabels.at(si));
            x += fm.horizontalAdvance(c.seriesLabels.at(si)) + line;
        }
    }
    p.restore();
}

bool renderPages(QPagedPaintDevice &device, QPainter &painter, const Document &doc, int from, int to)
{
    if (!painter.isActive())
        return false;
    const int last = to <= 0 ? doc.pageCount() : std::min(to, doc.pageCount());
    const double scale = device.logicalDpiX() / double(kTwipsPerInch);
    const double scaleY = device.logicalDpiY() / double(kTwipsPerInch);
    for (int page = std::max(1, from); page <= last; ++page) {
        // The painter already stands on a first page when it starts, so newPage is asked for only
        // from the second drawn page on.
        if (page > std::max(1, from) && !device.newPage())
            return false;
        // Without save and restore the scaling would multiply from page to page.
        painter.save();
        painter.scale(scale, scaleY);
        paintPage(painter, doc, page);
        painter.restore();
    }
    return true;
}

QPageLayout layoutOf(const Document &doc)
{
    // A valid custom size wins over the paper id, and ExactMatch keeps it from being swapped for a
    // standard size close to it. The size is given upright; QPageLayout turns it for landscape.
    const QPageSize paper = doc.customPaperMm.isValid()
                                ? QPageSize(doc.customPaperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                : QPageSize(doc.paperId);
    return QPageLayout(paper,
                       doc.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

void paintPage(QPainter &p, const Document &doc, int page)
{
    if (page < 1 || page > doc.pageCount())
        return;
    std::vector<std::unique_ptr<QFontMetricsF>> metrics(doc.styles.size());
    const ItemStyle fallback;
    for (const PageItem &it : doc.pages[size_t(page - 1)].items) {
        const ItemStyle &st =
            it.style >= 0 && it.style < int(doc.styles.size()) ? doc.styles[size_t(it.style)] : fallback;
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (it.style < 0)
                break;
            auto &fm = metrics[size_t(it.style)];
            if (!fm)
                fm = std::make_unique<QFontMetricsF>(st.font);
            // The stored width is not used for a deferred item; -1 makes drawText measure the text
            // that itemText returns.
            drawText(p, st, *fm, it.rect, doc.itemText(page, it), it.deferred ? -1.0 : double(it.width));
            break;
        }
        case PageItem::Kind::Line: drawLine(p, st, it.rect); break;
        case PageItem::Kind::Box: drawBox(p, st, it.rect); break;
        case PageItem::Kind::Picture:
            if (it.resource >= 0 && it.resource < int(doc.images.size()))
                p.drawImage(QRectF(it.rect), doc.images[size_t(it.resource)]);
            break;
        case PageItem::Kind::BarCode: drawBarCode(p, st, it.rect, it.text); break;
        case PageItem::Kind::Chart:
            if (it.resource >= 0 && it.resource < int(doc.charts.size()))
                drawChart(p, st, it.rect, doc.charts[size_t(it.resource)]);
            break;
        }
    }
}

bool writePdf(const Document &doc, const QString &path, int from, int to)
{
    QPdfWriter writer(path);
    // With one device unit per twip, the scale in renderPages comes to 1.
    writer.setResolution(kTwipsPerInch);
    writer.setPageLayout(layoutOf(doc));
    writer.setTitle(doc.title.isEmpty() ? doc.name : doc.title);
    writer.setCreator(QStringLiteral("Varto 2000"));
    QPainter painter(&writer);
    const bool ok = renderPages(writer, painter, doc, from, to);
    if (painter.isActive())
        painter.end();
    return ok;
}

bool printDocument(const Document &doc, QPrinter &printer, int from, int to)
{
    // Full page puts the origin at the corner of the paper instead of the printable area, which
    // matches the zero margins of layoutOf.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(doc));
    if (printer.docName().isEmpty())
        printer.setDocName(doc.title.isEmpty() ? doc.name : doc.title);
    // Creating the painter starts the print job, so the layout and the document name have to be
    // set before it.
    QPainter painter(&printer);
    const bool ok = renderPages(printer, painter, doc, from, to);
    if (painter.isActive())
        painter.end();
    return ok;
}

}  // namespace platform::report
