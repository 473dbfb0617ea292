/*
 * Lays a report out into pages of positioned items. layoutReport builds the Document and a Pager,
 * then an Engine fixes record order, groups and summaries in prepare before runMain walks the
 * records and prints section after section. Each section goes through layBand, which builds a Band
 * of items relative to its corner, breaks the page when it does not fit and places it at the
 * pager's height. A sub-report runs as an Engine of its own on the same Pager, while page breaks
 * go to the main one. Handlers and formulas see the run through Ctx.
 */
#include "platform/report/layout.h"

#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/report/code39.h"

#include <QCollator>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::report {

namespace {

// One summary's running value.
class Accumulator {
public:
    explicit Accumulator(SummaryOp op = SummaryOp::Sum) : op_(op) {}

    // Null and empty values are neither added nor counted, so 10, null and 20 give a count of 2
    // and an average of 15.
    void add(const Variant &v)
    {
        if (v.isNull() || v.isEmpty())
            return;
        switch (op_) {
        case SummaryOp::Count: break;
        case SummaryOp::Sum:
        case SummaryOp::Average: {
            // Amounts are added as decimals, never as binary doubles.
            if (v.type() == Variant::Type::Int || v.type() == Variant::Type::Bool) {
                // Whole numbers and booleans leave allWhole_ set, so a sum of them comes out as an
                // integer; one value of another type turns the result into Money.
                sum_ += Money::fromUnits(v.toInt());
            } else {
                bool ok = true;
                const Money m = v.toMoney(&ok);
                if (!ok)
                    return;
                sum_ += m;
                allWhole_ = false;
            }
            break;
        }
        case SummaryOp::Min:
            if (count_ == 0 || Variant::compare(v, extreme_) < 0)
                extreme_ = v;
            break;
        case SummaryOp::Max:
            if (count_ == 0 || Variant::compare(v, extreme_) > 0)
                extreme_ = v;
            break;
        }
        ++count_;
    }

    Variant result() const
    {
        switch (op_) {
        case SummaryOp::Count: return Variant(count_);
        // With no values at all the sum is the integer 0, whereas average, minimum and maximum
        // give null.
        case SummaryOp::Sum: return allWhole_ ? Variant(qint64(sum_.raw() / Money::kScale)) : Variant(sum_);
        case SummaryOp::Average: return count_ == 0 ? Variant::null() : Variant(sum_.mulRatio(1, count_));
        case SummaryOp::Min:
        case SummaryOp::Max: return count_ == 0 ? Variant::null() : extreme_;
        }
        return Variant();
    }

private:
    SummaryOp op_;
    qint64 count_ = 0;
    Money sum_;
    bool allWhole_ = true;
    Variant extreme_;
};

// A text that does not change from one instance of its section to the next, measured once.
struct StaticText {
    QString text;
    int style = -1;
    QSize box;  // the width and the height limit it was wrapped to
    QString wrapped;
    int lines = 0;
    float width = -1;
};

// A section formatted for one record but not yet on a page, so that its height is known before the
// page break is decided. The sub-reports are only noted here and run after the band is placed.
struct Band {
    int height = 0;
    bool suppressed = false;
    std::vector<PageItem> items;  // positions relative to the band's top-left corner
    std::vector<const ReportObject *> subReports;
};

class Engine;

// The page cursor and the caches shared by a report and its sub-reports.
struct Pager {
    Document *doc = nullptr;
    // Page breaks go through this engine even when a sub-report causes them, so that the main
    // report's page headers and footers are printed.
    Engine *main = nullptr;
    QMargins margins;
    int y = 0;
    // Where the body begins, below the page header and repeated group headers; pageEmpty compares
    // against it.
    int bodyStart = 0;
    int bodyBottom = 0;
    // The detail column that the next detail band takes; 0 means that it starts a new row.
    int column = 0;
    int rowTop = 0;
    // Set by a section with newPageAfter and acted on by the next band that has something to
    // print.
    bool breakPending = false;
    // Read once for the whole run, so that all pages show the same date and time.
    QDateTime printed;
    QHash<QString, int> styleIndex;
    // Parallel to Document::styles: both grow together in styleOf and share the index.
    std::vector<QFontMetricsF> metrics;
    QHash<const ReportObject *, std::pair<int, int>> objectStyle;  // revision, style
    QHash<const ReportObject *, int> objectIndex;
    QHash<QString, int> imageIndex;
    QHash<const ReportObject *, StaticText> staticTexts;
    std::vector<std::vector<float>> charWidths;  // [style][character], -1 until measured

    // True while the page holds nothing below its headers. Page breaks are skipped then, so that
    // no page is left behind with headers alone.
    bool pageEmpty() const { return y == bodyStart && column == 0; }
    int page() const { return int(doc->pages.size()); }
};

class Ctx;

// Runs one report over its records. A position counts records in print order and a row is the
// record's number in the source; posRow_ leads from one to the other. prepare must run before
// runMain or runSub, since they read the keys, groups and summaries it fills.
class Engine {
public:
    Engine(Report &report, const RecordSource *source, Pager &pager, int x, std::vector<int> rows, bool isMain)
        : r_(report), src_(source), pg_(pager), x0_(x), isMain_(isMain), posRow_(std::move(rows))
    {
        if (src_) {
            const QStringList names = src_->fieldNames();
            for (int i = 0; i < names.size(); ++i) {
                const QString key = names.at(i).toLower();
                if (!fieldCache_.contains(key))
                    fieldCache_.insert(key, i);
            }
        }
        groups_ = r_.groupCount();
        headers_.resize(size_t(groups_));
        footers_.resize(size_t(groups_));
        for (int g = 0; g < groups_; ++g) {
            headers_[size_t(g)] = r_.sections(SectionKind::GroupHeader, g);
            footers_[size_t(g)] = r_.sections(SectionKind::GroupFooter, g);
        }
        details_ = r_.sections(SectionKind::Details);
        const auto &defs = r_.summaries();
        for (int i = 0; i < int(defs.size()); ++i)
            summaryIndex_.insert(defs[size_t(i)].name, i);
        for (const auto &d : defs)
            pageAcc_.emplace_back(d.op);
    }

    void prepare();
    void runMain();
    void runSub();
    void newPage();

    // Context access.
    Variant fieldAt(int pos, const QString &name) const;
    Variant formulaAt(const Ctx &c, const QString &name);
    Variant summaryAt(int pos, const QString &name) const;
    int rowOf(int pos) const { return pos >= 0 && pos < int(posRow_.size()) ? posRow_[size_t(pos)] : -1; }
    Report &report() const { return r_; }
    Pager &pager() const { return pg_; }

private:
    int count() const { return int(posRow_.size()); }
    int firstChangedLevel(int pos) const;
    void runRows();
    void emitAll(const std::vector<Section *> &sections, int pos, bool fixed = false);
    void layBand(Section &s, int pos, bool fixed);
    Band build(Section &s, int pos);
    void place(Band &b, int x, int y);
    void runSubReport(const ReportObject &o, int pos, int x);
    void finishPage();
    void startPage();
    void noteRow(int pos, bool placed);
    int styleOf(const ReportObject &o);
    int objectIndex(const ReportObject &o);
    QString wrap(const QString &text, int style, int width, int maxHeight, bool exact, int *lines,
                 float *measured) const;
    double widthBound(const QString &text, int style) const;
    QString specialText(const ReportObject &o, int pos, const Section &s, bool *deferred) const;
    int imageOf(const ReportObject &o, const Variant &bound, QRect *rect);
    int chartOf(const ReportObject &o, const Section &s, int pos);
    int staticHeight(const std::vector<Section *> &sections) const;

    Report &r_;
    const RecordSource *src_;
    Pager &pg_;
    int x0_;
    bool isMain_;
    std::vector<int> posRow_;
    QHash<QString, int> fieldCache_;  // by lower-case name
    mutable QHash<QString, int> fieldAsNamed_;  // by the names as the report spells them
    int groups_ = 0;
    std::vector<std::vector<Section *>> headers_;
    std::vector<std::vector<Section *>> footers_;
    std::vector<Section *> details_;
    std::vector<std::vector<Variant>> keys_;  // [level][pos]
    std::vector<std::vector<int>> groupOf_;  // [level][pos]: group instance
    std::vector<std::vector<std::pair<int, int>>> spans_;  // [level][instance]: first, last pos
    QHash<QString, int> summaryIndex_;
    std::vector<Variant> reportSummary_;
    std::vector<std::vector<Variant>> groupSummary_;  // [summary][instance]
    std::vector<Accumulator> pageAcc_;
    // Set while prepare runs: report and group summaries then read as empty, because their totals
    // are still being added up.
    bool precomputing_ = false;
    // How many group levels, from the outermost, have their header printed and their group still
    // open; startPage repeats headers up to this level.
    int headersOpen_ = 0;
    int curPos_ = -1;
    int lastCounted_ = -1;
    int lastPlaced_ = -1;
    int formulaDepth_ = 0;
};

// What a handler or formula sees of the report at one position. The section is null while keys,
// summaries and charts are worked out, and section() then throws.
class Ctx final : public FormatContext {
public:
    Ctx(Engine &e, int pos, Section *s) : e_(e), pos_(pos), s_(s) {}
    Variant field(const QString &name) const override { return e_.fieldAt(pos_, name); }
    Variant formula(const QString &name) const override { return e_.formulaAt(*this, name); }
    Variant summary(const QString &name) const override { return e_.summaryAt(pos_, name); }
    const Report &report() const override { return e_.report(); }
    int row() const override { return e_.rowOf(pos_); }
    // Print order, counted from 1, unlike row(): with posRow_ {4, 0, 2} position 0 has row 4 and
    // record number 1.
    int recordNumber() const override { return pos_ + 1; }
    int pageNumber() const override { return e_.pager().page(); }
    Section &section() const override
    {
        if (!s_)
            throw Error(Error::InvalidArgument, QStringLiteral("Δεν υπάρχει τρέχον τμήμα αναφοράς"));
        return *s_;
    }
    void suppress() override { suppressed_ = true; }
    bool suppressed() const { return suppressed_; }
    int pos() const { return pos_; }

private:
    Engine &e_;
    int pos_;
    Section *s_;
    bool suppressed_ = false;
};

Error unknown(const Report &r, const QString &what, const QString &name)
{
    return Error(Error::InvalidArgument,
                 QStringLiteral("Η αναφορά %1 ζητά %2 \"%3\", που δεν υπάρχει").arg(r.name(), what, name),
                 QStringLiteral("report"));
}

// The name is resolved before the row is looked at, so an unknown field throws even where there is
// no record; a known one gives null there.
Variant Engine::fieldAt(int pos, const QString &name) const
{
    // Each spelling of a name is resolved once per report.
    auto it = fieldAsNamed_.constFind(name);
    if (it == fieldAsNamed_.constEnd()) {
        const auto found = fieldCache_.constFind(name.toLower());
        if (found == fieldCache_.constEnd())
            throw unknown(r_, QStringLiteral("το πεδίο"), name);
        it = fieldAsNamed_.insert(name, found.value());
    }
    const int row = rowOf(pos);
    // A row of 0 or more exists only with a source, so src_ is not null when it is read.
    return row < 0 ? Variant::null() : src_->value(row, it.value());
}

// The depth is counted over all formulas of the engine, so a formula that reaches itself through
// another is caught too: 65 calls may nest, the next throws.
Variant Engine::formulaAt(const Ctx &c, const QString &name)
{
    const Formula *f = r_.formula(name);
    if (!f || !*f)
        throw unknown(r_, QStringLiteral("τον τύπο"), name);
    // A formula that reaches itself again would never end.
    if (formulaDepth_ > 64)
        throw Error(Error::Overflow,
                    QStringLiteral("Ο τύπος \"%1\" της αναφοράς %2 καλεί τον εαυτό του").arg(name, r_.name()));
    ++formulaDepth_;
    Variant v;
    try {
        v = (*f)(c);
    } catch (...) {
        --formulaDepth_;
        throw;
    }
    --formulaDepth_;
    return v;
}

Variant Engine::summaryAt(int pos, const QString &name) const
{
    const auto it = summaryIndex_.constFind(name);
    if (it == summaryIndex_.constEnd())
        throw unknown(r_, QStringLiteral("τη σύνοψη"), name);
    const int i = it.value();
    const SummaryDef &d = r_.summaries()[size_t(i)];
    switch (d.scope.kind) {
    // A page summary is a running value: it holds the records noted on this page so far, so its
    // full total shows in the page footer.
    case SummaryScope::Kind::Page: return pageAcc_[size_t(i)].result();
    case SummaryScope::Kind::Report: return precomputing_ ? Variant() : reportSummary_[size_t(i)];
    case SummaryScope::Kind::Group: {
        if (precomputing_)
            return Variant();
        const int level = d.scope.level;
        if (level < 0 || level >= groups_)
            throw unknown(r_, QStringLiteral("την ομάδα της σύνοψης"), name);
        if (pos < 0 || pos >= count())
            return Variant::null();
        return groupSummary_[size_t(i)][size_t(groupOf_[size_t(level)][size_t(pos)])];
    }
    }
    return Variant();
}

// Fixes what depends on all records: group keys, then print order, group instances, and report and
// group totals. The order matters, since instances are found by comparing neighbours in print
// order and totals are closed where the instance changes.
void Engine::prepare()
{
    const int n = count();
    keys_.assign(size_t(groups_), std::vector<Variant>(size_t(n)));
    precomputing_ = true;
    for (int g = 0; g < groups_; ++g) {
        const ValueRef key = r_.group(g).key;
        for (int p = 0; p < n; ++p)
            keys_[size_t(g)][size_t(p)] = Ctx(*this, p, nullptr).value(key);
    }

    bool sort = false;
    for (int g = 0; g < groups_; ++g)
        sort = sort || r_.group(g).order != Group::Order::Original;
    if (sort && n > 1) {
        QCollator collator{QLocale(QLocale::Greek, QLocale::Greece)};
        collator.setNumericMode(false);
        auto compare = [&](const Variant &a, const Variant &b) {
            if (a.isString() && b.isString())
                return collator.compare(a.toString(), b.toString());
            return Variant::compare(a, b);
        };
        // Positions are sorted instead of rows, so that the same permutation rearranges posRow_
        // and the keys. Keys B, A, B in ascending order give {1, 0, 2}.
        std::vector<int> perm(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            perm[size_t(i)] = i;
        // Outer levels decide first and levels in original order are passed over. Being stable,
        // the sort leaves records with equal keys in source order.
        std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
            for (int g = 0; g < groups_; ++g) {
                const Group::Order order = r_.group(g).order;
                if (order == Group::Order::Original)
                    continue;
                const int c = compare(keys_[size_t(g)][size_t(a)], keys_[size_t(g)][size_t(b)]);
                if (c != 0)
                    return order == Group::Order::Ascending ? c < 0 : c > 0;
            }
            return false;
        });
        std::vector<int> rows(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            rows[size_t(i)] = posRow_[size_t(perm[size_t(i)])];
        posRow_ = std::move(rows);
        for (int g = 0; g < groups_; ++g) {
            std::vector<Variant> k(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                k[size_t(i)] = keys_[size_t(g)][size_t(perm[size_t(i)])];
            keys_[size_t(g)] = std::move(k);
        }
    }

    groupOf_.assign(size_t(groups_), std::vector<int>(size_t(n), 0));
    spans_.assign(size_t(groups_), {});
    for (int p = 0; p < n; ++p) {
        // A change at one level also starts new groups at all deeper ones. Keys (A,1), (A,2),
        // (B,2) give instances 0, 0, 1 at level 0 and 0, 1, 2 at level 1: the second 2 opens a new
        // group because its outer key changed.
        const int changed = p == 0 ? 0 : firstChangedLevel(p);
        for (int g = 0; g < groups_; ++g) {
            auto &spans = spans_[size_t(g)];
            if (g >= changed)
                spans.emplace_back(p, p);
            else
                spans.back().second = p;
            groupOf_[size_t(g)][size_t(p)] = int(spans.size()) - 1;
        }
    }

    // Report and group summaries, before the first page, so that headers may show them.
    const auto &defs = r_.summaries();
    reportSummary_.assign(defs.size(), Variant());
    groupSummary_.assign(defs.size(), {});
    std::vector<Accumulator> acc;
    for (const auto &d : defs)
        acc.emplace_back(d.op);
    for (int p = 0; p < n; ++p) {
        Ctx c(*this, p, nullptr);
        for (size_t i = 0; i < defs.size(); ++i) {
            const SummaryDef &d = defs[i];
            if (d.scope.kind == SummaryScope::Kind::Page)
                continue;
            if (d.scope.kind == SummaryScope::Kind::Group) {
                if (d.scope.level < 0 || d.scope.level >= groups_)
                    throw unknown(r_, QStringLiteral("την ομάδα της σύνοψης"), d.name);
                const auto &of = groupOf_[size_t(d.scope.level)];
                // The total is pushed when the instance changes, so its place in the list equals
                // the instance number.
                if (p > 0 && of[size_t(p)] != of[size_t(p - 1)]) {
                    groupSummary_[i].push_back(acc[i].result());
                    acc[i] = Accumulator(d.op);
                }
            }
            acc[i].add(d.source.isNone() ? Variant(1) : c.value(d.source));
        }
    }
    for (size_t i = 0; i < defs.size(); ++i) {
        // The loop closes a group on meeting the next, so the last one is closed here; without
        // records there is no instance and nothing is pushed.
        if (defs[i].scope.kind == SummaryScope::Kind::Report)
            reportSummary_[i] = acc[i].result();
        else if (defs[i].scope.kind == SummaryScope::Kind::Group && n > 0)
            groupSummary_[i].push_back(acc[i].result());
    }
    precomputing_ = false;
}

// Needs a pos of at least 1. Gives the outermost level whose key differs from the position before,
// or groups_ when none does.
int Engine::firstChangedLevel(int pos) const
{
    for (int g = 0; g < groups_; ++g) {
        if (keys_[size_t(g)][size_t(pos)] != keys_[size_t(g)][size_t(pos - 1)])
            return g;
    }
    return groups_;
}

// Heights as designed; handlers may still suppress sections and texts may grow, so this is an
// estimate made before formatting.
int Engine::staticHeight(const std::vector<Section *> &sections) const
{
    int h = 0;
    for (const Section *s : sections) {
        if (!s->isSuppressed())
            h += s->height();
    }
    return h;
}

// The first page is opened here and not by startPage, because the report header stands above the
// page header on it.
void Engine::runMain()
{
    pg_.doc->pages.emplace_back();
    pg_.y = pg_.margins.top();
    pg_.bodyStart = pg_.y;
    curPos_ = count() > 0 ? 0 : -1;
    lastPlaced_ = curPos_;
    emitAll(r_.sections(SectionKind::ReportHeader), curPos_);
    emitAll(r_.sections(SectionKind::PageHeader), curPos_, true);
    pg_.bodyStart = pg_.y;
    runRows();
    emitAll(r_.sections(SectionKind::ReportFooter), count() - 1);
    finishPage();
}

// The sub-report goes on at the pager's current height; its own page header and footer sections
// are not printed.
void Engine::runSub()
{
    emitAll(r_.sections(SectionKind::ReportHeader), count() > 0 ? 0 : -1);
    runRows();
    emitAll(r_.sections(SectionKind::ReportFooter), count() - 1);
}

void Engine::runRows()
{
    const int n = count();
    for (int p = 0; p < n; ++p) {
        curPos_ = p;
        const int start = p == 0 ? 0 : firstChangedLevel(p);
        if (start < groups_) {
            // A group header never stays alone at the foot of a page: it moves on with the
            // first line of its group.
            int need = staticHeight(details_);
            for (int g = start; g < groups_; ++g)
                need += staticHeight(headers_[size_t(g)]);
            // With the body ending at 15000, y at 14500, a header of 400 and details of 300, the
            // need of 700 passes the limit and the page turns first. A pending break is left to
            // the header's own band.
            if (!pg_.pageEmpty() && !pg_.breakPending && pg_.y + need > pg_.bodyBottom)
                pg_.main->newPage();
            for (int g = start; g < groups_; ++g) {
                // Header g is not yet open while it prints, so a page break inside this step does
                // not repeat it above itself.
                headersOpen_ = g;
                emitAll(headers_[size_t(g)], p);
                headersOpen_ = g + 1;
            }
        }
        emitAll(details_, p);
        // A record whose details were all suppressed still counts in the page summaries, without a
        // page in rowPages; for a printed one this call does nothing.
        noteRow(p, false);
        const int end = p == n - 1 ? 0 : firstChangedLevel(p + 1);
        // Groups close from the innermost out, and after the last record all of them do. While a
        // footer prints, its group still counts as open, so a page break before it can repeat the
        // header.
        for (int g = groups_ - 1; g >= end; --g) {
            emitAll(footers_[size_t(g)], p);
            headersOpen_ = g;
        }
    }
}

void Engine::emitAll(const std::vector<Section *> &sections, int pos, bool fixed)
{
    for (Section *s : sections)
        layBand(*s, pos, fixed);
}

// Builds the band, turns the page when needed, moves the cursor, places the items and then runs
// the sub-reports. Fixed bands skip the page checks: they are part of turning the page, and
// another break there would recurse.
void Engine::layBand(Section &s, int pos, bool fixed)
{
    if (s.isSuppressed())
        return;
    curPos_ = pos;
    Band b = build(s, pos);
    if (b.suppressed)
        return;
    // After a page break the handlers run again: they may read the page number.
    auto breakPage = [&]() {
        pg_.main->newPage();
        curPos_ = pos;
        if (s.onFormat())
            b = build(s, pos);
        return !b.suppressed;
    };
    const bool empty = b.height == 0 && b.items.empty() && b.subReports.empty();
    if (!fixed && !empty && (pg_.breakPending || s.newPageBefore())) {
        // A break asked for by the section before waits for something to print, so that the
        // report never ends on an empty page.
        pg_.breakPending = false;
        if (!pg_.pageEmpty() && !breakPage())
            return;
    }
    const bool detail = s.kind() == SectionKind::Details;
    const bool columns = !fixed && detail && r_.detailColumns() > 1;
    // A band in a row of detail columns already begun does not break the page, as the row's top is
    // fixed. A band higher than the whole body is placed on an empty page as it is.
    if (!fixed && !(columns && pg_.column > 0) && pg_.y + b.height > pg_.bodyBottom && !pg_.pageEmpty()) {
        if (!breakPage())
            return;
    }
    int x = x0_;
    int y = pg_.y;
    if (columns) {
        if (pg_.column == 0)
            pg_.rowTop = pg_.y;
        y = pg_.rowTop;
        // Two columns 5000 wide with a gap of 200: the first band stands at x0_, the second at x0_
        // + 5200 and the same rowTop, and the counter returns to 0. The cursor goes below the
        // tallest band of the row.
        x += pg_.column * (r_.detailColumnWidth() + r_.detailColumnGap());
        pg_.column = (pg_.column + 1) % r_.detailColumns();
        pg_.y = std::max(pg_.y, y + b.height);
    } else {
        pg_.column = 0;
        pg_.y = y + b.height;
    }
    const int pageBefore = pg_.page();
    place(b, x, y);
    // Noted before the sub-reports run, since they may turn the page: the record belongs to the
    // page where its detail line starts.
    if (detail && !fixed)
        noteRow(pos, true);
    for (const ReportObject *o : b.subReports) {
        // The section's space below the sub-report. With a height of 1000 and a frame from 300 to
        // 500 the tail is 500; a sub-report that ends 900 below the band's top puts the next band
        // at 1400.
        const int tail = std::max(0, s.height() - (o->rect().top() + o->rect().height()));
        const int bandBottom = pg_.y;
        pg_.y = y + o->rect().top();
        runSubReport(*o, pos, x + o->rect().left());
        // When the page has turned, the band's old bottom belongs to an earlier page and is left
        // out.
        pg_.y = pg_.page() == pageBefore ? std::max(bandBottom, pg_.y + tail) : pg_.y + tail;
        curPos_ = pos;
    }
    if (s.newPageAfter() && !fixed)
        pg_.breakPending = true;
}

// Counts a main report's record once, into the summaries of the page that is current, and stores
// that page when its line was placed.
void Engine::noteRow(int pos, bool placed)
{
    if (!isMain_ || pos < 0 || pos == lastCounted_)
        return;
    lastCounted_ = pos;
    lastPlaced_ = pos;
    if (placed) {
        const int row = rowOf(pos);
        if (row >= 0 && row < int(pg_.doc->rowPages.size()))
            pg_.doc->rowPages[size_t(row)] = pg_.page();
    }
    const auto &defs = r_.summaries();
    Ctx c(*this, pos, nullptr);
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].scope.kind == SummaryScope::Kind::Page)
            pageAcc_[i].add(defs[i].source.isNone() ? Variant(1) : c.value(defs[i].source));
    }
}

void Engine::newPage()
{
    // The footer comes first, as bands are placed on the last page of the document and it must
    // still be the old one.
    finishPage();
    startPage();
}

void Engine::finishPage()
{
    // Footers begin at the same height however full the page is, and stand for the last record
    // noted, not the one that caused the break.
    pg_.y = pg_.bodyBottom;
    pg_.column = 0;
    emitAll(r_.sections(SectionKind::PageFooter), lastPlaced_ >= 0 ? lastPlaced_ : curPos_, true);
}

void Engine::startPage()
{
    const int pos = curPos_;
    pg_.doc->pages.emplace_back();
    pg_.y = pg_.margins.top();
    pg_.column = 0;
    pg_.breakPending = false;
    // The page totals are cleared after the footer has shown them and before the first record of
    // the new page.
    for (size_t i = 0; i < pageAcc_.size(); ++i)
        pageAcc_[i] = Accumulator(r_.summaries()[i].op);
    emitAll(r_.sections(SectionKind::PageHeader), pos, true);
    for (int g = 0; g < headersOpen_ && g < groups_; ++g) {
        if (r_.group(g).repeatHeader)
            emitAll(headers_[size_t(g)], pos, true);
    }
    pg_.bodyStart = pg_.y;
    curPos_ = pos;
}

void Engine::place(Band &b, int x, int y)
{
    auto &items = pg_.doc->pages.back().items;
    for (PageItem &it : b.items) {
        it.rect.translate(x, y);
        items.push_back(std::move(it));
    }
}

// With both link fields set, just the records whose field equals the main record's key are taken,
// in source order; otherwise all. Without a source the rows stay empty, and only the report header
// and footer print.
void Engine::runSubReport(const ReportObject &o, int pos, int x)
{
    Report *sub = o.subReport();
    const RecordSource *source = o.subReportSource();
    std::vector<int> rows;
    if (source) {
        const int n = source->rowCount();
        if (!o.linkMainField().isEmpty() && !o.linkSubField().isEmpty()) {
            const Variant key = fieldAt(pos, o.linkMainField());
            const int f = source->fieldIndex(o.linkSubField());
            if (f < 0)
                throw unknown(*sub, QStringLiteral("το πεδίο"), o.linkSubField());
            for (int i = 0; i < n; ++i) {
                if (source->value(i, f) == key)
                    rows.push_back(i);
            }
        } else {
            for (int i = 0; i < n; ++i)
                rows.push_back(i);
        }
    }
    Engine e(*sub, source, pg_, x, std::move(rows), false);
    e.prepare();
    e.runSub();
}

int Engine::objectIndex(const ReportObject &o)
{
    auto it = pg_.objectIndex.constFind(&o);
    if (it != pg_.objectIndex.constEnd())
        return it.value();
    const int i = int(pg_.doc->objectNames.size());
    pg_.doc->objectNames.append(o.name());
    pg_.objectIndex.insert(&o, i);
    return i;
}

int Engine::styleOf(const ReportObject &o)
{
    auto it = pg_.objectStyle.constFind(&o);
    // A handler may change the look between two records; the revision then differs and the style
    // is worked out again.
    if (it != pg_.objectStyle.constEnd() && it.value().first == o.styleRevision())
        return it.value().second;
    ItemStyle st;
    QFont f = o.font();
    double pt = f.pointSizeF();
    // A font sized in pixels has no point size; at 0.75 points to a pixel 16 pixels make 12
    // points, which become 240 twips below.
    if (pt <= 0)
        pt = f.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(pt * 20))));
    f.setHintingPreference(QFont::PreferNoHinting);
    st.font = f;
    st.color = o.color();
    st.fill = o.fillColor();
    st.alignment = o.alignment();
    st.lineWidth = o.lineWidth();
    st.lineColor = o.lineColor();
    // The key covers the attributes of the style, so equal looks share one entry. An attribute
    // added to ItemStyle must join it, or different looks would merge.
    const QString key = f.toString() + QLatin1Char('|') + QString::number(st.color.rgba()) + QLatin1Char('|') +
                        (st.fill.isValid() ? QString::number(st.fill.rgba()) : QString()) + QLatin1Char('|') +
                        QString::number(int(st.alignment)) + QLatin1Char('|') + QString::number(st.lineWidth) +
                        QLatin1Char('|') + QString::number(st.lineColor.rgba());
    int index = pg_.styleIndex.value(key, -1);
    if (index < 0) {
        index = int(pg_.doc->styles.size());
        pg_.doc->styles.push_back(st);
        pg_.metrics.emplace_back(f);
        pg_.styleIndex.insert(key, index);
    }
    pg_.objectStyle.insert(&o, {o.styleRevision(), index});
    return index;
}

// An upper bound of a text's width from its characters' own widths (with room for kerning), or
// -1 for a text with characters that shaping may join or move (other scripts, combining marks,
// controls): such texts are measured whole.
double Engine::widthBound(const QString &text, int style) const
{
    constexpr char16_t kSimple = 0x800;  // Latin, Greek, Cyrillic and their neighbours
    if (pg_.charWidths.size() <= size_t(style))
        pg_.charWidths.resize(size_t(style) + 1);
    std::vector<float> &widths = pg_.charWidths[size_t(style)];
    if (widths.empty())
        widths.assign(kSimple, -1.0f);
    const QFontMetricsF &fm = pg_.metrics[size_t(style)];
    // Ten characters of 100 twips in a font of size 200 give 1000 plus 0.1 * 200 * 10, so 1200.
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= kSimple || (u >= 0x300 && u < 0x370))
            return -1;
        float &w = widths[u];
        if (w < 0)
            w = float(fm.horizontalAdvance(c));
        sum += w;
    }
    // kerning moves a pair by a small part of the font's size, mostly closer
    return sum + 0.1 * double(pg_.doc->styles[size_t(style)].font.pixelSize()) * double(text.size());
}

// The text broken into the lines that fit the width (at most the lines that fit maxHeight).
// `exact`: a one-line text is measured exactly and its width given in `measured` (else -1).
QString Engine::wrap(const QString &text, int style, int width, int maxHeight, bool exact, int *lines,
                     float *measured) const
{
    const QFontMetricsF &fm = pg_.metrics[size_t(style)];
    const double spacing = fm.lineSpacing();
    // At least one line is allowed even where the height is too small. The 0.01 forgives rounding:
    // 480 at a spacing of 240.5 is 1.996 and still gives two lines.
    const int maxLines = maxHeight == INT_MAX ? INT_MAX : std::max(1, int(maxHeight / spacing + 0.01));
    *measured = -1;
    QString t = text;
    if (t.contains(QLatin1Char('\r'))) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (!t.contains(QLatin1Char('\n'))) {
        // When the bound fits, the text does too and measuring is saved; a caller that needs the
        // exact width skips this.
        const double bound = exact ? -1 : widthBound(t, style);
        if (bound >= 0 && bound <= width) {
            *lines = t.isEmpty() ? 0 : 1;
            return t;
        }
        const double w = fm.horizontalAdvance(t);
        if (w <= width) {
            *measured = float(w);
            *lines = t.isEmpty() ? 0 : 1;
            return t;
        }
    }
    QStringList out;
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        if (int(out.size()) >= maxLines)
            break;
        if (fm.horizontalAdvance(para) <= width) {
            out.append(para);
            continue;
        }
        QTextLayout layout(para, pg_.doc->styles[size_t(style)].font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid() || int(out.size()) >= maxLines)
                break;
            line.setLineWidth(width);
            QString piece = para.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            out.append(piece);
        }
        layout.endLayout();
    }
    *lines = int(out.size());
    return out.join(QLatin1Char('\n'));
}

QString Engine::specialText(const ReportObject &o, int pos, const Section &s, bool *deferred) const
{
    *deferred = false;
    switch (o.special()) {
    // Page numbers are left as patterns because the page count is known only when all pages are
    // laid out.
    case SpecialField::PageNumber:
    case SpecialField::PageCount:
    case SpecialField::PageNofM: *deferred = true; return o.text();
    case SpecialField::PrintDate:
    case SpecialField::PrintTime: return o.format().apply(Variant(pg_.printed));
    case SpecialField::RecordNumber: return pos >= 0 ? QString::number(pos + 1) : QString();
    case SpecialField::GroupNumber: {
        // A section outside the groups shows the innermost one. The number runs through the whole
        // report and does not start again inside an outer group.
        const int level = s.groupLevel() >= 0 ? s.groupLevel() : groups_ - 1;
        if (level < 0 || pos < 0 || pos >= count())
            return QString();
        return QString::number(groupOf_[size_t(level)][size_t(pos)] + 1);
    }
    case SpecialField::ReportTitle: return r_.title();
    case SpecialField::ReportComments: return r_.comments();
    }
    return QString();
}

int Engine::imageOf(const ReportObject &o, const Variant &bound, QRect *rect)
{
    // Bound pictures are decoded for each record and stored without a key; the object's own
    // picture is stored once per image and cropping.
    const bool isBound = !o.value().isNone();
    QImage img = isBound ? QImage::fromData(bound.toBytes()) : o.image();
    if (img.isNull())
        return -1;
    const QMargins crop = o.cropping();
    const QString key = isBound ? QString()
                                : QStringLiteral("%1|%2|%3|%4|%5")
                                      .arg(img.cacheKey())
                                      .arg(crop.left())
                                      .arg(crop.top())
                                      .arg(crop.right())
                                      .arg(crop.bottom());
    double dpiX = img.dotsPerMeterX() * 0.0254;
    double dpiY = img.dotsPerMeterY() * 0.0254;
    if (dpiX < 1)
        dpiX = 96;
    if (dpiY < 1)
        dpiY = 96;
    if (!crop.isNull()) {
        // The cropping is in twips: 720 at 96 dpi cuts 48 pixels.
        const int l = int(crop.left() * dpiX / kTwipsPerInch);
        const int t = int(crop.top() * dpiY / kTwipsPerInch);
        const int rgt = int(crop.right() * dpiX / kTwipsPerInch);
        const int b = int(crop.bottom() * dpiY / kTwipsPerInch);
        const QRect keep(l, t, img.width() - l - rgt, img.height() - t - b);
        if (keep.width() <= 0 || keep.height() <= 0)
            return -1;
        img = img.copy(keep);
    }
    // The size comes from the cropped picture: 96 pixels at 96 dpi and a scale of 0.5 give 720
    // twips. It is set before the lookup below, because a known image needs its rectangle too.
    if (o.scaleX() > 0 && o.scaleY() > 0) {
        rect->setWidth(int(std::lround(img.width() * kTwipsPerInch / dpiX * o.scaleX())));
        rect->setHeight(int(std::lround(img.height() * kTwipsPerInch / dpiY * o.scaleY())));
    }
    if (!key.isEmpty()) {
        const int known = pg_.imageIndex.value(key, -1);
        if (known >= 0)
            return known;
    }
    const int index = int(pg_.doc->images.size());
    pg_.doc->images.push_back(img);
    if (!key.isEmpty())
        pg_.imageIndex.insert(key, index);
    return index;
}

int Engine::chartOf(const ReportObject &o, const Section &s, int pos)
{
    const ChartSpec &spec = o.chart();
    int first = 0;
    int last = count() - 1;
    const int level = s.groupLevel();
    // The chart covers all records unless its section belongs to a group; then it takes the group
    // around pos.
    if (level >= 0 && level < groups_ && pos >= 0 && pos < count()) {
        const auto span = spans_[size_t(level)][size_t(groupOf_[size_t(level)][size_t(pos)])];
        first = span.first;
        last = span.second;
    }
    ChartData data;
    data.title = spec.title;
    std::vector<std::vector<Accumulator>> acc(spec.series.size());
    QHash<QString, int> categoryIndex;
    const Format plain;
    for (int p = first; p <= last; ++p) {
        Ctx c(*this, p, nullptr);
        const QString category = plain.apply(c.value(spec.category));
        int ci = categoryIndex.value(category, -1);
        if (ci < 0) {
            ci = int(data.categories.size());
            categoryIndex.insert(category, ci);
            data.categories.append(category);
            // Every series gets an accumulator for the new category, so ci is valid in all of
            // them.
            for (size_t si = 0; si < spec.series.size(); ++si)
                acc[si].emplace_back(spec.series[si].op);
        }
        for (size_t si = 0; si < spec.series.size(); ++si) {
            const ChartSeries &ser = spec.series[si];
            acc[si][size_t(ci)].add(ser.value.isNone() ? Variant(1) : c.value(ser.value));
        }
    }
    static const QColor palette[] = {QColor(0x2f, 0x5f, 0x9f), QColor(0xc0, 0x50, 0x40), QColor(0x50, 0x9f, 0x50),
                                     QColor(0xd0, 0x9a, 0x30), QColor(0x80, 0x60, 0xa0), QColor(0x40, 0x90, 0xa0)};
    for (size_t si = 0; si < spec.series.size(); ++si) {
        data.seriesLabels.append(spec.series[si].label);
        data.colors.push_back(spec.series[si].color.isValid() ? spec.series[si].color : palette[si % 6]);
        std::vector<double> values;
        for (const Accumulator &a : acc[si])
            values.push_back(a.result().toDouble());
        data.values.push_back(std::move(values));
    }
    const int index = int(pg_.doc->charts.size());
    pg_.doc->charts.push_back(std::move(data));
    return index;
}

// The handler runs first because it may change what is read below: texts, looks and suppression.
// Then the visible objects become items, and growth is settled at the end.
Band Engine::build(Section &s, int pos)
{
    Band b;
    Ctx c(*this, pos, &s);
    if (s.onFormat()) {
        s.onFormat()(c);
        if (c.suppressed() || s.isSuppressed()) {
            b.suppressed = true;
            return b;
        }
    }
    struct Growth {
        int bottom;
        int by;
    };
    std::vector<Growth> grown;
    // The designed top of each item in b.items, kept in step with it; skipped objects and
    // sub-reports enter neither.
    std::vector<int> tops;
    b.items.reserve(s.objects().size());
    for (const auto &op : s.objects()) {
        const ReportObject &o = *op;
        if (o.isSuppressed())
            continue;
        PageItem it;
        it.rect = o.rect();
        switch (o.kind()) {
        case ObjectKind::Text:
        case ObjectKind::Field:
        case ObjectKind::Special: {
            it.kind = PageItem::Kind::Text;
            it.style = styleOf(o);
            bool deferred = false;
            QString text;
            if (o.kind() == ObjectKind::Text)
                text = o.text();
            else if (o.kind() == ObjectKind::Field)
                text = o.format().apply(c.value(o.value()));
            else
                text = specialText(o, pos, s, &deferred);
            if (deferred) {
                it.deferred = true;
                it.text = text;
                break;
            }
            int lines = 0;
            const int maxHeight = o.canGrow() ? INT_MAX : o.rect().height();
            const bool exact = pg_.doc->styles[size_t(it.style)].alignment & (Qt::AlignRight | Qt::AlignHCenter);
            if (o.kind() == ObjectKind::Text) {
                // A label: wrapped and measured once while its text, style and size stay.
                StaticText &known = pg_.staticTexts[&o];
                const QSize box(o.rect().width(), maxHeight);
                if (known.style != it.style || known.box != box || known.text != text) {
                    known.text = text;
                    known.style = it.style;
                    known.box = box;
                    known.wrapped = wrap(text, it.style, box.width(), maxHeight, true, &known.lines, &known.width);
                }
                it.text = known.wrapped;
                it.width = known.width;
                lines = known.lines;
            } else {
                it.text = wrap(text, it.style, o.rect().width(), maxHeight, exact, &lines, &it.width);
            }
            if (o.canGrow()) {
                // Three lines at 240.5 need 722 twips, rounded up. In a rectangle of 240 that is a
                // growth of 482.
                const int needed = int(std::ceil(lines * pg_.metrics[size_t(it.style)].lineSpacing()));
                if (needed > it.rect.height()) {
                    grown.push_back({o.rect().top() + o.rect().height(), needed - it.rect.height()});
                    it.rect.setHeight(needed);
                }
            }
            break;
        }
        case ObjectKind::Line:
            it.kind = PageItem::Kind::Line;
            it.style = styleOf(o);
            break;
        case ObjectKind::Box:
            it.kind = PageItem::Kind::Box;
            it.style = styleOf(o);
            break;
        case ObjectKind::Picture: {
            it.kind = PageItem::Kind::Picture;
            const Variant bound = o.value().isNone() ? Variant() : c.value(o.value());
            it.resource = imageOf(o, bound, &it.rect);
            if (it.resource < 0)
                continue;
            break;
        }
        case ObjectKind::BarCode:
            it.kind = PageItem::Kind::BarCode;
            it.style = styleOf(o);
            it.text = code39Text(c.value(o.value()).toString());
            break;
        case ObjectKind::Chart:
            it.kind = PageItem::Kind::Chart;
            it.style = styleOf(o);
            it.resource = chartOf(o, s, pos);
            break;
        case ObjectKind::SubReport: b.subReports.push_back(&o); continue;
        }
        it.object = objectIndex(o);
        if (o.clickPayload())
            it.payload = o.clickPayload()(c).toString();
        tops.push_back(o.rect().top());
        b.items.push_back(std::move(it));
    }
    // Objects below a text that grew move down with it.
    if (!grown.empty()) {
        for (size_t i = 0; i < b.items.size(); ++i) {
            int shift = 0;
            // The largest growth above an object moves it, not the sum: side-by-side texts that
            // grow by 240 and 480 push what lies below them down by 480. An object that starts
            // above the designed bottom stays.
            for (const Growth &g : grown) {
                if (tops[i] >= g.bottom)
                    shift = std::max(shift, g.by);
            }
            b.items[i].rect.translate(0, shift);
        }
    }
    // The section keeps its designed height even when its objects end higher, and grows when one
    // reaches lower.
    b.height = s.height();
    for (const PageItem &it : b.items)
        b.height = std::max(b.height, it.rect.top() + it.rect.height());
    return b;
}

}  // namespace

std::shared_ptr<Document> layoutReport(Report &report, const RecordSource *source)
{
    auto doc = std::make_shared<Document>();
    doc->name = report.name();
    doc->title = report.title();
    doc->pageSize = report.pageSizeTwips();
    doc->paperId = report.pageSize();
    doc->customPaperMm = report.customPageSizeMm();
    doc->orientation = report.orientation();
    const int n = source ? source->rowCount() : 0;
    doc->rowPages.assign(size_t(n), 0);

    Pager pg;
    pg.doc = doc.get();
    pg.margins = report.margins();
    pg.printed = platform::os::now();
    // Footer space is reserved once, from the designed heights, before any handler runs.
    int footer = 0;
    for (const Section *s : report.sections(SectionKind::PageFooter)) {
        if (!s->isSuppressed())
            footer += s->height();
    }
    pg.bodyBottom = doc->pageSize.height() - pg.margins.bottom() - footer;
    // When margins and footer leave no room for a body, the whole page height is used.
    if (pg.bodyBottom <= pg.margins.top())
        pg.bodyBottom = doc->pageSize.height();

    std::vector<int> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rows[size_t(i)] = i;
    Engine e(report, source, pg, pg.margins.left(), std::move(rows), true);
    // Must be set before the run, since page breaks go through it.
    pg.main = &e;
    e.prepare();
    e.runMain();
    return doc;
}

}  // namespace platform::report
