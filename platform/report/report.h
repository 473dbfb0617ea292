#pragma once
// The report model: a report definition made in code, as the system's report designers were made
// in a designer. A report has areas (report header, page header, group headers, details, group
// footers, page footer, report footer), each of one or more sections; a section holds objects
// (texts, database fields, formulas, summaries, special fields, pictures, lines, boxes, bar codes,
// charts, sub-reports). Callers change the definition before a run: texts, suppressed sections
// and objects (found by name or by numeric identifier), heights, parameters. Lengths are twips.
//
// The definition is laid out by `layoutReport` (layout.h) into pages; see docs/reports.md.

#include "platform/base/variant.h"
#include "platform/report/record_source.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPageSize>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

namespace platform::report {

// Twips: 1440 to the inch. Report settings of the system are stored in twips or in millimetres.
constexpr int kTwipsPerInch = 1440;
constexpr double kTwipsPerMm = 1440.0 / 25.4;
int mmToTwips(double mm);

class Report;
class Section;
class ReportObject;
class RowContext;
class FormatContext;

using Formula = std::function<Variant(const RowContext &)>;
using FormatHandler = std::function<void(FormatContext &)>;

// Where a value comes from: a field of the records, a formula or a summary of the report, or a
// parameter set by the caller.
struct ValueRef {
    enum class Kind { None, Field, Formula, Summary, Parameter };
    Kind kind = Kind::None;
    QString name;

    static ValueRef field(const QString &n) { return {Kind::Field, n}; }
    static ValueRef formula(const QString &n) { return {Kind::Formula, n}; }
    static ValueRef summary(const QString &n) { return {Kind::Summary, n}; }
    static ValueRef parameter(const QString &n) { return {Kind::Parameter, n}; }
    bool isNone() const { return kind == Kind::None; }
};

// How a value becomes text. Numbers use "," as the decimal mark and "." between thousands, dates
// dd/mm/yyyy, whatever the machine's locale.
struct Format {
    int decimals = -1;  // fixed decimals for numbers; -1 writes the number as it is
    bool thousands = false;  // "." between groups of thousands
    bool blankWhenZero = false;
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    std::function<QString(const Variant &)> custom;  // when set, it alone makes the text

    static Format money()
    {
        Format f;
        f.decimals = 2;
        f.thousands = true;
        return f;
    }
    static Format number(int decimals, bool thousands = false)
    {
        Format f;
        f.decimals = decimals;
        f.thousands = thousands;
        return f;
    }
    static Format date(const QString &pattern)
    {
        Format f;
        f.dateFormat = pattern;
        return f;
    }

    QString apply(const Variant &value) const;
};

enum class SummaryOp { Sum, Count, Min, Max, Average };

// Which records a summary runs over.
struct SummaryScope {
    enum class Kind { Report, Group, Page };
    Kind kind = Kind::Report;
    int level = 0;  // group level (0 = outermost) for Kind::Group

    static SummaryScope report() { return {Kind::Report, 0}; }
    static SummaryScope page() { return {Kind::Page, 0}; }
    static SummaryScope group(int level) { return {Kind::Group, level}; }
};

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };

enum class ObjectKind { Text, Field, Special, Picture, Line, Box, BarCode, Chart, SubReport };

// Values the engine knows by itself. Page number, page count and "N of M" take their text
// pattern from the object's text: "%1" is the page number, "%2" the page count (defaults
// "%1", "%2" and "%1 από %2").
enum class SpecialField {
    PageNumber,
    PageCount,
    PageNofM,
    PrintDate,  // dd/mm/yyyy, or the object's format
    PrintTime,  // HH:mm
    RecordNumber,
    GroupNumber,
    ReportTitle,
    ReportComments
};

enum class Orientation { Portrait = 1, Landscape = 2 };

struct ChartSeries {
    ChartSeries() = default;
    ChartSeries(QString l, ValueRef v, SummaryOp o = SummaryOp::Sum, QColor c = QColor())
        : label(std::move(l)), value(std::move(v)), op(o), color(c)
    {}
    QString label;
    ValueRef value;
    SummaryOp op = SummaryOp::Sum;
    QColor color;  // invalid: the engine picks one
};

// A bar chart: one group of bars per category value, one bar per series. In a group header or
// footer it covers the records of that group, elsewhere the whole report.
struct ChartSpec {
    ValueRef category;
    std::vector<ChartSeries> series;
    QString title;
};

class ReportObject {
public:
    ReportObject(ObjectKind kind, QString name, QRect rect, Section *section);
    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;
    ~ReportObject();

    ObjectKind kind() const { return kind_; }
    const QString &name() const { return name_; }
    Section *section() const { return section_; }
    // The numeric member identifier by which callers may find the object (0: none).
    int id() const { return id_; }
    ReportObject &setId(int id)
    {
        id_ = id;
        return *this;
    }

    QRect rect() const { return rect_; }
    ReportObject &setRect(const QRect &r)
    {
        rect_ = r;
        return *this;
    }
    int top() const { return rect_.top(); }
    int height() const { return rect_.height(); }
    ReportObject &setTop(int twips)
    {
        rect_.moveTop(twips);
        return *this;
    }
    ReportObject &setLeft(int twips)
    {
        rect_.moveLeft(twips);
        return *this;
    }
    ReportObject &setHeight(int twips)
    {
        rect_.setHeight(twips);
        return *this;
    }
    ReportObject &setWidth(int twips)
    {
        rect_.setWidth(twips);
        return *this;
    }

    // A suppressed object is left out of everything the report produces next.
    bool isSuppressed() const { return suppressed_; }
    ReportObject &setSuppressed(bool s)
    {
        suppressed_ = s;
        return *this;
    }

    // A screen-only object (a hint about clicking, say) belongs to the viewer's pages: prints and
    // exports leave it out (Report::setScreenOnlyLeftOut).
    bool isScreenOnly() const { return screenOnly_; }
    ReportObject &setScreenOnly(bool s)
    {
        screenOnly_ = s;
        return *this;
    }

    // Text objects: the text; special fields: the pattern. Line breaks may be "\r", "\n" or both.
    const QString &text() const { return text_; }
    ReportObject &setText(const QString &t)
    {
        text_ = t;
        return *this;
    }

    // Fields, bar codes and bound pictures: where the value comes from.
    const ValueRef &value() const { return value_; }
    ReportObject &setValue(const ValueRef &v)
    {
        value_ = v;
        return *this;
    }
    SpecialField special() const { return special_; }

    // Text appearance.
    const QFont &font() const { return font_; }
    ReportObject &setFont(const QFont &f)
    {
        font_ = f;
        ++styleRevision_;
        return *this;
    }
    ReportObject &setBold(bool b)
    {
        font_.setBold(b);
        ++styleRevision_;
        return *this;
    }
    ReportObject &setPointSize(double pt)
    {
        font_.setPointSizeF(pt);
        ++styleRevision_;
        return *this;
    }
    Qt::Alignment alignment() const { return alignment_; }
    ReportObject &setAlignment(Qt::Alignment a)
    {
        alignment_ = a;
        ++styleRevision_;
        return *this;
    }
    QColor color() const { return color_; }
    ReportObject &setColor(const QColor &c)
    {
        color_ = c;
        ++styleRevision_;
        return *this;
    }
    // Background of texts and fill of boxes; invalid: none.
    QColor fillColor() const { return fill_; }
    ReportObject &setFillColor(const QColor &c)
    {
        fill_ = c;
        ++styleRevision_;
        return *this;
    }
    // A growing text takes as many lines as its text needs and makes its section taller.
    bool canGrow() const { return canGrow_; }
    ReportObject &setCanGrow(bool g)
    {
        canGrow_ = g;
        return *this;
    }
    const Format &format() const { return format_; }
    ReportObject &setFormat(const Format &f)
    {
        format_ = f;
        return *this;
    }

    // Lines and boxes (also a frame around a text when the width is above 0).
    int lineWidth() const { return lineWidth_; }
    ReportObject &setLineWidth(int twips)
    {
        lineWidth_ = twips;
        ++styleRevision_;
        return *this;
    }
    QColor lineColor() const { return lineColor_; }
    ReportObject &setLineColor(const QColor &c)
    {
        lineColor_ = c;
        ++styleRevision_;
        return *this;
    }

    // Pictures: a fixed picture, or one read from a field that holds the picture's bytes.
    const QImage &image() const { return image_; }
    ReportObject &setImage(const QImage &img)
    {
        image_ = img;
        return *this;
    }
    bool loadImage(const QString &path);  // false (and no picture) when the file is no picture
    // Scaling factors (1 = natural size at the picture's own resolution) and cropping in twips
    // of the natural size. With both factors 0 the picture fills its rectangle.
    ReportObject &setScaling(double x, double y)
    {
        scaleX_ = x;
        scaleY_ = y;
        return *this;
    }
    ReportObject &setCropping(int left, int top, int right, int bottom)
    {
        crop_ = QMargins(left, top, right, bottom);
        return *this;
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    QMargins cropping() const { return crop_; }

    // A clickable object: the viewer reports a click on it with this payload.
    ReportObject &setClickPayload(Formula payload)
    {
        click_ = std::move(payload);
        return *this;
    }
    const Formula &clickPayload() const { return click_; }

    ChartSpec &chart() { return chart_; }
    const ChartSpec &chart() const { return chart_; }

    // Sub-reports: the embedded report, its records (not owned) and the link that picks the
    // sub-report's records for each record of the main report (none: all of them).
    Report *subReport() const { return sub_.get(); }
    ReportObject &setSubReportSource(const RecordSource *source)
    {
        subSource_ = source;
        return *this;
    }
    const RecordSource *subReportSource() const { return subSource_; }
    ReportObject &setSubReportLink(const QString &mainField, const QString &subField)
    {
        linkMain_ = mainField;
        linkSub_ = subField;
        return *this;
    }
    const QString &linkMainField() const { return linkMain_; }
    const QString &linkSubField() const { return linkSub_; }

    int styleRevision() const { return styleRevision_; }

private:
    friend class Section;
    ObjectKind kind_;
    QString name_;
    Section *section_;
    int id_ = 0;
    QRect rect_;
    bool suppressed_ = false;
    bool screenOnly_ = false;
    QString text_;
    ValueRef value_;
    SpecialField special_ = SpecialField::PageNumber;
    QFont font_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    QColor color_ = Qt::black;
    QColor fill_;
    bool canGrow_ = false;
    Format format_;
    int lineWidth_ = 0;
    QColor lineColor_ = Qt::black;
    QImage image_;
    double scaleX_ = 0;
    double scaleY_ = 0;
    QMargins crop_;
    Formula click_;
    ChartSpec chart_;
    std::unique_ptr<Report> sub_;
    const RecordSource *subSource_ = nullptr;
    QString linkMain_;
    QString linkSub_;
    int styleRevision_ = 0;
};

class Section {
public:
    Section(Report *report, SectionKind kind, int groupLevel, QString name, int height);
    Section(const Section &) = delete;
    Section &operator=(const Section &) = delete;

    Report *report() const { return report_; }
    SectionKind kind() const { return kind_; }
    int groupLevel() const { return level_; }  // group headers and footers; -1 elsewhere
    const QString &name() const { return name_; }
    Section &setName(const QString &n)
    {
        name_ = n;
        return *this;
    }

    int height() const { return height_; }
    Section &setHeight(int twips)
    {
        height_ = twips;
        return *this;
    }
    bool isSuppressed() const { return suppressed_; }
    Section &setSuppressed(bool s)
    {
        suppressed_ = s;
        return *this;
    }
    bool newPageBefore() const { return newPageBefore_; }
    Section &setNewPageBefore(bool b)
    {
        newPageBefore_ = b;
        return *this;
    }
    bool newPageAfter() const { return newPageAfter_; }
    Section &setNewPageAfter(bool b)
    {
        newPageAfter_ = b;
        return *this;
    }

    // Runs every time the section is laid out, before its objects take their values; it may
    // change objects, read the page number, or leave this one instance out.
    Section &setOnFormat(FormatHandler handler)
    {
        onFormat_ = std::move(handler);
        return *this;
    }
    const FormatHandler &onFormat() const { return onFormat_; }

    // Objects; the font of a new text object is the report's default font.
    ReportObject &addText(const QString &name, const QString &text, const QRect &rect);
    ReportObject &addField(const QString &name, const QString &fieldName, const QRect &rect);
    ReportObject &addFormula(const QString &name, const QString &formulaName, const QRect &rect);
    ReportObject &addParameter(const QString &name, const QString &parameterName, const QRect &rect);
    // A summary shown here; its scope follows the section: a group header or footer sums its
    // group, the page footer and page header the page, anything else the whole report. The
    // summary is also known to formulas by the object's name.
    ReportObject &addSummary(const QString &name, SummaryOp op, const ValueRef &source, const QRect &rect);
    // A summary defined on the report (Report::addSummary), shown here.
    ReportObject &addSummaryValue(const QString &name, const QString &summaryName, const QRect &rect);
    ReportObject &addSpecial(const QString &name, SpecialField field, const QRect &rect);
    ReportObject &addPicture(const QString &name, const QImage &image, const QRect &rect);
    ReportObject &addPictureField(const QString &name, const QString &fieldName, const QRect &rect);
    ReportObject &addLine(const QString &name, const QRect &rect, int width = 15);
    ReportObject &addBox(const QString &name, const QRect &rect, int width = 15);
    // Code 39; the value's text, with "*" start and stop marks added when it lacks them.
    ReportObject &addBarCode(const QString &name, const ValueRef &value, const QRect &rect);
    ReportObject &addChart(const QString &name, const ChartSpec &chart, const QRect &rect);
    // The embedded report is created empty; define it through subReport().
    ReportObject &addSubReport(const QString &name, const QRect &rect);

    const std::vector<std::unique_ptr<ReportObject>> &objects() const { return objects_; }
    ReportObject *object(const QString &name) const;

private:
    ReportObject &add(ObjectKind kind, const QString &name, const QRect &rect);
    Report *report_;
    SectionKind kind_;
    int level_;
    QString name_;
    int height_;
    bool suppressed_ = false;
    bool newPageBefore_ = false;
    bool newPageAfter_ = false;
    FormatHandler onFormat_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

struct SummaryDef {
    QString name;
    SummaryOp op = SummaryOp::Sum;
    ValueRef source;  // None with Count counts records
    SummaryScope scope;
};

// Groups follow the records' own order by default: the caller's query sorts them, with the Greek
// collation of the database. Ascending and descending sort the records by the key first (texts by
// the Greek collation), keeping the records' order within a key.
struct Group {
    ValueRef key;
    enum class Order { Original, Ascending, Descending } order = Order::Original;
    bool repeatHeader = false;  // the header prints again at the top of each page the group spans
};

class Report {
public:
    explicit Report(QString name = QString());
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;
    ~Report();

    // The report's name, by which the viewer and the export know a report.
    const QString &name() const { return name_; }
    Report &setName(const QString &n)
    {
        name_ = n;
        return *this;
    }
    const QString &title() const { return title_; }
    Report &setTitle(const QString &t)
    {
        title_ = t;
        return *this;
    }
    const QString &comments() const { return comments_; }
    Report &setComments(const QString &c)
    {
        comments_ = c;
        return *this;
    }

    // Paper: size, orientation and margins (twips).
    QPageSize::PageSizeId pageSize() const { return pageSize_; }
    Report &setPageSize(QPageSize::PageSizeId id)
    {
        pageSize_ = id;
        customMm_ = QSizeF();
        return *this;
    }
    // A paper of its own size in millimetres, as portrait (cards, labels); it stands in for the
    // paper size until setPageSize is called again.
    Report &setCustomPageSizeMm(const QSizeF &mm)
    {
        customMm_ = mm;
        return *this;
    }
    QSizeF customPageSizeMm() const { return customMm_; }
    Orientation orientation() const { return orientation_; }
    Report &setOrientation(Orientation o)
    {
        orientation_ = o;
        return *this;
    }
    QMargins margins() const { return margins_; }
    Report &setMargins(const QMargins &m)
    {
        margins_ = m;
        return *this;
    }
    // The page in twips, turned as the orientation says.
    QSize pageSizeTwips() const;

    // Details in several columns, across then down (labels): count, width of a column and the
    // gap between columns.
    Report &setDetailColumns(int count, int width, int gap = 0);
    int detailColumns() const { return columns_; }
    int detailColumnWidth() const { return columnWidth_; }
    int detailColumnGap() const { return columnGap_; }

    const QFont &defaultFont() const { return defaultFont_; }
    Report &setDefaultFont(const QFont &f)
    {
        defaultFont_ = f;
        return *this;
    }

    // Areas. Each area starts with one section; more sections of an area follow in the order
    // they are added.
    Section &reportHeader() const { return *first(SectionKind::ReportHeader, -1); }
    Section &pageHeader() const { return *first(SectionKind::PageHeader, -1); }
    Section &details() const { return *first(SectionKind::Details, -1); }
    Section &pageFooter() const { return *first(SectionKind::PageFooter, -1); }
    Section &reportFooter() const { return *first(SectionKind::ReportFooter, -1); }
    Section &groupHeader(int level) const { return *first(SectionKind::GroupHeader, level); }
    Section &groupFooter(int level) const { return *first(SectionKind::GroupFooter, level); }
    Section &addSection(SectionKind kind, const QString &name, int height = 0, int groupLevel = -1);

    // A new innermost group; its header and footer sections are created empty.
    Group &addGroup(const ValueRef &key, Group::Order order = Group::Order::Original);
    int groupCount() const { return int(groups_.size()); }
    Group &group(int level) { return groups_.at(size_t(level)); }
    const Group &group(int level) const { return groups_.at(size_t(level)); }

    // Every section in print order of the areas (report header first, report footer last).
    std::vector<Section *> sections() const;
    std::vector<Section *> sections(SectionKind kind, int groupLevel = -1) const;
    Section *section(const QString &name) const;

    // Objects found by name or by numeric identifier, in any section; nullptr when none.
    ReportObject *object(const QString &name) const;
    ReportObject *objectById(int id) const;

    // Suppresses the screen-only objects (true) or brings them back (false), before the report is
    // laid out for a print or an export and after it.
    void setScreenOnlyLeftOut(bool leftOut);
    bool hasScreenOnlyObjects() const;
    // True when a screen-only object is suppressed now.
    bool isScreenOnlyLeftOut() const;

    void setFormula(const QString &name, Formula formula);
    const Formula *formula(const QString &name) const;
    void setParameter(const QString &name, const Variant &value);
    Variant parameter(const QString &name) const;  // Empty when not set
    void addSummary(const QString &name, SummaryOp op, const ValueRef &source, const SummaryScope &scope);
    const std::vector<SummaryDef> &summaries() const { return summaries_; }
    const SummaryDef *summary(const QString &name) const;

private:
    Section *first(SectionKind kind, int level) const;
    std::vector<ReportObject *> screenOnlyObjects() const;
    QString name_;
    QString title_;
    QString comments_;
    QPageSize::PageSizeId pageSize_ = QPageSize::A4;
    QSizeF customMm_;
    Orientation orientation_ = Orientation::Portrait;
    QMargins margins_{567, 567, 567, 567};
    int columns_ = 1;
    int columnWidth_ = 0;
    int columnGap_ = 0;
    QFont defaultFont_;
    std::vector<std::unique_ptr<Section>> sections_;
    std::vector<Group> groups_;
    std::vector<std::pair<QString, Formula>> formulas_;
    std::vector<std::pair<QString, Variant>> parameters_;
    std::vector<SummaryDef> summaries_;
};

// What formulas and format handlers see: the current record and the state of the run.
class RowContext {
public:
    virtual ~RowContext() = default;
    virtual Variant field(const QString &name) const = 0;
    virtual Variant formula(const QString &name) const = 0;
    virtual Variant summary(const QString &name) const = 0;
    Variant parameter(const QString &name) const { return report().parameter(name); }
    Variant value(const ValueRef &ref) const;
    virtual const Report &report() const = 0;
    // The current record as an index into the record source (-1 when there is none).
    virtual int row() const = 0;
    virtual int recordNumber() const = 0;  // 1-based, in the report's order
    virtual int pageNumber() const = 0;
};

class FormatContext : public RowContext {
public:
    virtual Section &section() const = 0;
    // Leaves this one instance of the section out.
    virtual void suppress() = 0;
    ReportObject *object(const QString &name) const { return section().object(name); }
};

}  // namespace platform::report
