/*
 * Holds the definition of a report and formats values as the text to show. A Report owns its
 * sections and a section owns its objects; callers get plain references and pointers to them. The
 * add functions of Section create an object and give it its content, often a ValueRef that names a
 * field, formula, parameter or summary. Formulas, parameters and summaries are kept by name on the
 * report, and RowContext::value follows a reference to the matching lookup once there is a row to
 * read.
 */
#include "platform/report/report.h"

#include "platform/base/error.h"
#include "platform/base/greek_format.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace platform::report {

int mmToTwips(double mm)
{
    // Rounds to the nearest twip: the 210 mm of A4 are about 11905.5 twips and give 11906, where a
    // plain cast would give 11905.
    return int(std::lround(mm * kTwipsPerMm));
}

namespace {

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        // A dot goes in where the number of digits still to come is a multiple of 3: 1234567 gets
        // one before the 2 (six left) and one before the 5 (three left), giving 1.234.567. The
        // input must be digits only, as every character is counted.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

}  // namespace

QString Format::apply(const Variant &value) const
{
    // A custom function comes before everything else, so it also receives Empty and Null and
    // decides itself what they show.
    if (custom)
        return custom(value);
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return QString();
    case Variant::Type::Date: {
        const QDateTime d = value.toDateTime();
        if (dateFormat == QLatin1String("dd/MM/yyyy"))
            return formatDate(d.date());
        return d.toString(dateFormat);
    }
    case Variant::Type::Int:
    case Variant::Type::Double:
    case Variant::Type::Money: {
        const bool isZero = value.type() == Variant::Type::Int     ? value.toInt() == 0
                            : value.type() == Variant::Type::Money ? value.toMoney().isZero()
                                                                   : value.toDouble() == 0.0;
        // Numbers with 0 to 4 decimals and a size below 9.0e13 take the Money route; the others
        // are formatted as text further down.
        if (decimals >= 0 && decimals <= 4 && std::fabs(value.toDouble()) < 9.0e13) {
            // Through the decimal type, so that 0.125 shown with 2 decimals is the same on
            // every page and in every total.
            const Money m = value.type() == Variant::Type::Int ? Money::fromUnits(value.toInt())
                                                               : value.toMoney().rounded(decimals);
            // The test is on the rounded amount, so 0.004 shown with 2 decimals is left blank as
            // well. The text route below tests the unrounded value instead.
            if (blankWhenZero && m.isZero())
                return QString();
            return m.toText(decimals, QLatin1Char(','), thousands ? QLatin1Char('.') : QChar());
        }
        if (blankWhenZero && isZero)
            return QString();
        QString text =
            decimals >= 0 ? QString::number(value.toDouble(), 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','))
                          : value.toString();
        if (thousands) {
            // Sign and decimals come off before the grouping and go back on afterwards:
            // -1234567,89 is split into -, 1234567 and ,89 and becomes -1.234.567,89. Left in, the
            // sign would count as a digit and -123456 would turn into -.123.456.
            const bool negative = text.startsWith(QLatin1Char('-'));
            QString body = negative ? text.mid(1) : text;
            const int comma = body.indexOf(QLatin1Char(','));
            const QString whole = comma < 0 ? body : body.left(comma);
            const QString rest = comma < 0 ? QString() : body.mid(comma);
            text = (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + rest;
        }
        return text;
    }
    default: return value.toString();
    }
}

// ---------------------------------------------------------------------------------------------

ReportObject::ReportObject(ObjectKind kind, QString name, QRect rect, Section *section)
    : kind_(kind), name_(std::move(name)), section_(section), rect_(rect)
{
    // A new object starts with the default font the report has at this moment. Without a section
    // or a report it keeps the font member's own initial value.
    if (section && section->report())
        font_ = section->report()->defaultFont();
}

ReportObject::~ReportObject() = default;

bool ReportObject::loadImage(const QString &path)
{
    QImage img;
    if (!path.isEmpty() && QFile::exists(path))
        img.load(path);
    // The image is replaced even when nothing was loaded, so an empty path or a missing file
    // clears the earlier picture and the result is false.
    image_ = img;
    return !img.isNull();
}

Section::Section(Report *report, SectionKind kind, int groupLevel, QString name, int height)
    : report_(report), kind_(kind), level_(groupLevel), name_(std::move(name)), height_(height)
{}

ReportObject &Section::add(ObjectKind kind, const QString &name, const QRect &rect)
{
    // Each object has its own allocation, so the returned reference stays good when the list
    // grows, and o->section pointers of other objects are not disturbed.
    objects_.push_back(std::make_unique<ReportObject>(kind, name, rect, this));
    return *objects_.back();
}

ReportObject &Section::addText(const QString &name, const QString &text, const QRect &rect)
{
    return add(ObjectKind::Text, name, rect).setText(text);
}

ReportObject &Section::addField(const QString &name, const QString &fieldName, const QRect &rect)
{
    return add(ObjectKind::Field, name, rect).setValue(ValueRef::field(fieldName));
}

ReportObject &Section::addFormula(const QString &name, const QString &formulaName, const QRect &rect)
{
    return add(ObjectKind::Field, name, rect).setValue(ValueRef::formula(formulaName));
}

ReportObject &Section::addParameter(const QString &name, const QString &parameterName, const QRect &rect)
{
    return add(ObjectKind::Field, name, rect).setValue(ValueRef::parameter(parameterName));
}

ReportObject &Section::addSummary(const QString &name, SummaryOp op, const ValueRef &source, const QRect &rect)
{
    // The section decides what the summary runs over: a group section its own group level, a page
    // section the page, and any other section, details included, the whole report.
    SummaryScope scope = SummaryScope::report();
    if (kind_ == SectionKind::GroupHeader || kind_ == SectionKind::GroupFooter)
        scope = SummaryScope::group(level_);
    else if (kind_ == SectionKind::PageHeader || kind_ == SectionKind::PageFooter)
        scope = SummaryScope::page();
    // Object and summary share one name, and the report keeps one definition per name. Using the
    // same name in another section therefore replaces the op, source and scope that the first
    // object refers to; addSummaryValue shows an existing summary without redefining it.
    report_->addSummary(name, op, source, scope);
    return addSummaryValue(name, name, rect);
}

ReportObject &Section::addSummaryValue(const QString &name, const QString &summaryName, const QRect &rect)
{
    return add(ObjectKind::Field, name, rect).setValue(ValueRef::summary(summaryName));
}

ReportObject &Section::addSpecial(const QString &name, SpecialField field, const QRect &rect)
{
    ReportObject &o = add(ObjectKind::Special, name, rect);
    o.special_ = field;
    switch (field) {
    // The texts are patterns in which %1 holds the place of the page number and %2 that of the
    // page count, so page 3 of 12 reads 3 από 12.
    case SpecialField::PageNumber: o.text_ = QStringLiteral("%1"); break;
    case SpecialField::PageCount: o.text_ = QStringLiteral("%2"); break;
    case SpecialField::PageNofM: o.text_ = QStringLiteral("%1 από %2"); break;
    case SpecialField::PrintTime: o.format_.dateFormat = QStringLiteral("HH:mm"); break;
    default: break;
    }
    return o;
}

ReportObject &Section::addPicture(const QString &name, const QImage &image, const QRect &rect)
{
    return add(ObjectKind::Picture, name, rect).setImage(image);
}

ReportObject &Section::addPictureField(const QString &name, const QString &fieldName, const QRect &rect)
{
    return add(ObjectKind::Picture, name, rect).setValue(ValueRef::field(fieldName));
}

ReportObject &Section::addLine(const QString &name, const QRect &rect, int width)
{
    return add(ObjectKind::Line, name, rect).setLineWidth(width);
}

ReportObject &Section::addBox(const QString &name, const QRect &rect, int width)
{
    return add(ObjectKind::Box, name, rect).setLineWidth(width);
}

ReportObject &Section::addBarCode(const QString &name, const ValueRef &value, const QRect &rect)
{
    return add(ObjectKind::BarCode, name, rect).setValue(value);
}

ReportObject &Section::addChart(const QString &name, const ChartSpec &chart, const QRect &rect)
{
    ReportObject &o = add(ObjectKind::Chart, name, rect);
    o.chart_ = chart;
    return o;
}

ReportObject &Section::addSubReport(const QString &name, const QRect &rect)
{
    ReportObject &o = add(ObjectKind::SubReport, name, rect);
    // A subreport is a complete Report owned by its object, with standard sections of its own. It
    // takes over the parent's default font before any object is added to it, because objects pick
    // up their font when they are made.
    o.sub_ = std::make_unique<Report>(name);
    o.sub_->setDefaultFont(report_->defaultFont());
    return o;
}

ReportObject *Section::object(const QString &name) const
{
    for (const auto &o : objects_) {
        if (o->name() == name)
            return o.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

Report::Report(QString name) : name_(std::move(name))
{
    defaultFont_ = QFont(QStringLiteral("DejaVu Sans"));
    defaultFont_.setPointSizeF(9);
    // Every report starts with these five sections. They get the group level -1, and first() and
    // sections() find them only under that level.
    addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"));
    addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"));
    addSection(SectionKind::Details, QStringLiteral("Details"));
    addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"));
    addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"));
}

Report::~Report() = default;

QSize Report::pageSizeTwips() const
{
    // A valid custom size wins over the standard page size. Both are taken as upright and swapped
    // for landscape, so A4 gives 11906 x 16838 in portrait and 16838 x 11906 in landscape.
    const QSizeF mm = customMm_.isValid() ? customMm_ : QPageSize(pageSize_).size(QPageSize::Millimeter);
    QSize tw(mmToTwips(mm.width()), mmToTwips(mm.height()));
    if (orientation_ == Orientation::Landscape)
        tw.transpose();
    return tw;
}

Report &Report::setDetailColumns(int count, int width, int gap)
{
    columns_ = qMax(1, count);
    columnWidth_ = width;
    columnGap_ = gap;
    return *this;
}

Section &Report::addSection(SectionKind kind, const QString &name, int height, int groupLevel)
{
    const bool grouped = kind == SectionKind::GroupHeader || kind == SectionKind::GroupFooter;
    // A level passed for a section that is not a group header or footer is dropped and stored as
    // -1, which the lookups by kind and level rely on.
    sections_.push_back(std::make_unique<Section>(this, kind, grouped ? groupLevel : -1, name, height));
    return *sections_.back();
}

Group &Report::addGroup(const ValueRef &key, Group::Order order)
{
    // The level is the group's index, taken before the group is added, so the first group has
    // level 0. The section names count from 1: level 0 gets GroupHeader1 and GroupFooter1.
    const int level = int(groups_.size());
    groups_.push_back(Group{key, order, false});
    addSection(SectionKind::GroupHeader, QStringLiteral("GroupHeader%1").arg(level + 1), 0, level);
    addSection(SectionKind::GroupFooter, QStringLiteral("GroupFooter%1").arg(level + 1), 0, level);
    return groups_.back();
}

Section *Report::first(SectionKind kind, int level) const
{
    for (const auto &s : sections_) {
        if (s->kind() == kind && s->groupLevel() == level)
            return s.get();
    }
    // Asking for a kind and level that do not exist is an error here, whereas section() answers an
    // unknown name with nullptr.
    throw Error(Error::SubscriptOutOfRange, QStringLiteral("Report %1 has no such section").arg(name_));
}

std::vector<Section *> Report::sections(SectionKind kind, int groupLevel) const
{
    std::vector<Section *> out;
    for (const auto &s : sections_) {
        if (s->kind() == kind && s->groupLevel() == groupLevel)
            out.push_back(s.get());
    }
    return out;
}

std::vector<Section *> Report::sections() const
{
    std::vector<Section *> out;
    auto append = [&](SectionKind k, int level) {
        for (Section *s : sections(k, level))
            out.push_back(s);
    };
    // Group headers run from the outermost group inwards and the footers back out: two groups give
    // GroupHeader1, GroupHeader2, Details, GroupFooter2, GroupFooter1. The page footer comes last,
    // after the report footer. Sections of the same kind and level keep the order in which they
    // were added.
    append(SectionKind::ReportHeader, -1);
    append(SectionKind::PageHeader, -1);
    for (int g = 0; g < groupCount(); ++g)
        append(SectionKind::GroupHeader, g);
    append(SectionKind::Details, -1);
    for (int g = groupCount() - 1; g >= 0; --g)
        append(SectionKind::GroupFooter, g);
    append(SectionKind::ReportFooter, -1);
    append(SectionKind::PageFooter, -1);
    return out;
}

Section *Report::section(const QString &name) const
{
    for (const auto &s : sections_) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

ReportObject *Report::object(const QString &name) const
{
    // Sections are searched in the order they were added, so when two of them hold an object of
    // the same name, the earlier section's object is found.
    for (const auto &s : sections_) {
        if (ReportObject *o = s->object(name))
            return o;
    }
    return nullptr;
}

std::vector<ReportObject *> Report::screenOnlyObjects() const
{
    std::vector<ReportObject *> found;
    for (const auto &s : sections_)
        for (const auto &o : s->objects())
            if (o->isScreenOnly())
                found.push_back(o.get());
    return found;
}

void Report::setScreenOnlyLeftOut(bool leftOut)
{
    // This sets the ordinary suppressed flag, so passing false also brings back a screen-only
    // object that was suppressed separately.
    for (ReportObject *o : screenOnlyObjects())
        o->setSuppressed(leftOut);
}

bool Report::hasScreenOnlyObjects() const
{
    return !screenOnlyObjects().empty();
}

bool Report::isScreenOnlyLeftOut() const
{
    const auto objects = screenOnlyObjects();
    // One suppressed object is enough for true; a report without screen-only objects gives false.
    return std::any_of(objects.begin(), objects.end(), [](const ReportObject *o) { return o->isSuppressed(); });
}

ReportObject *Report::objectById(int id) const
{
    // An id of 0 stands for no object and finds nothing, even if an object carries it.
    if (id == 0)
        return nullptr;
    for (const auto &s : sections_) {
        for (const auto &o : s->objects()) {
            if (o->id() == id)
                return o.get();
        }
    }
    return nullptr;
}

void Report::setFormula(const QString &name, Formula formula)
{
    // A formula with a known name is replaced in place, so objects that refer to it by name use
    // the new one without being changed.
    for (auto &f : formulas_) {
        if (f.first == name) {
            f.second = std::move(formula);
            return;
        }
    }
    formulas_.emplace_back(name, std::move(formula));
}

const Formula *Report::formula(const QString &name) const
{
    for (const auto &f : formulas_) {
        // The pointer leads to the report's stored formula, not to a copy, so a later setFormula
        // for this name changes what it points to.
        if (f.first == name)
            return &f.second;
    }
    return nullptr;
}

void Report::setParameter(const QString &name, const Variant &value)
{
    for (auto &p : parameters_) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    parameters_.emplace_back(name, value);
}

Variant Report::parameter(const QString &name) const
{
    for (const auto &p : parameters_) {
        if (p.first == name)
            return p.second;
    }
    // A parameter that was not set reads as Empty, which a caller cannot tell from one that was
    // set to Empty.
    return Variant();
}

void Report::addSummary(const QString &name, SummaryOp op, const ValueRef &source, const SummaryScope &scope)
{
    for (auto &s : summaries_) {
        if (s.name == name) {
            // The whole definition is replaced, scope included, while its place in the list stays
            // the same.
            s = SummaryDef{name, op, source, scope};
            return;
        }
    }
    summaries_.push_back(SummaryDef{name, op, source, scope});
}

const SummaryDef *Report::summary(const QString &name) const
{
    for (const auto &s : summaries_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

Variant RowContext::value(const ValueRef &ref) const
{
    switch (ref.kind) {
    case ValueRef::Kind::Field: return field(ref.name);
    case ValueRef::Kind::Formula: return formula(ref.name);
    case ValueRef::Kind::Summary: return summary(ref.name);
    case ValueRef::Kind::Parameter: return parameter(ref.name);
    // An object without a value source ends up here and reads as Empty, which Format::apply shows
    // as no text unless a custom function is set.
    case ValueRef::Kind::None: break;
    }
    return Variant();
}

}  // namespace platform::report
