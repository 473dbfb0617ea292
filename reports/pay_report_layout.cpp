/*
 * Works out teachers' pay from the records and prints it grouped by teacher and, inside, by
 * lesson, group or adjustments. PayFiguresOf computes all sums beforehand, and the report's
 * formulas only look them up by row number. PayReportCreate builds the layout over empty figures;
 * PayReportBind must then be called with the records of the run, in their printing order, before
 * the report has anything to show. TeacherNo and BlockNo are both the group keys and the indexes
 * into the figures.
 */
#include "reports/pay_report_layout.h"

#include "platform/base/greek_format.h"
#include "reports/report_frame.h"

#include <QHash>

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// Null or empty counts as zero. Each amount is rounded to cents before it is added, so a sum
// equals the sum of the rounded amounts.
Money moneyAt(const RecordSource &records, int row, const QString &field)
{
    const Variant v = records.value(row, field);
    if (v.isNull() || v.isEmpty())
        return Money();
    return v.toMoney().rounded(2);
}

// Trimming matters beyond looks, because these texts become grouping keys: a name with a stray
// space at its end still joins the same teacher.
QString textAt(const RecordSource &records, int row, const QString &field)
{
    const Variant v = records.value(row, field);
    return v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
}

double numberAt(const RecordSource &records, int row, const QString &field)
{
    const Variant v = records.value(row, field);
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// Serves as a title and as a marker: isAdjustments compares against it. Lesson and group titles
// carry a prefix of their own and so cannot equal it.
const QString kAdjustmentsTitle = QStringLiteral("Μειώσεις και επιπλέον");

// The formulas of the figures, over figures worked out for the records of one run.
void formulasInstall(Report &r, std::shared_ptr<const PayFigures> f)
{
    // Gives the block of the current row, or null when the row lies outside the figures. With the
    // empty figures of a fresh report that is the case for any row, and the block and teacher
    // formulas then return an empty Variant. The shared pointer keeps the figures alive as long as
    // a formula holds them.
    const auto block = [f](const RowContext &c) -> const PayBlock * {
        const int row = c.row();
        if (row < 0 || size_t(row) >= f->rowBlock.size())
            return nullptr;
        return &f->blocks[size_t(f->rowBlock[size_t(row)])];
    };
    // The reference to the report is used only while installing; the stored formula holds copies
    // of block and get.
    const auto blockValue = [&r, block](const char *name, std::function<Variant(const PayBlock &)> get) {
        r.setFormula(QString::fromLatin1(name), [block, get](const RowContext &c) {
            const PayBlock *b = block(c);
            return b ? get(*b) : Variant();
        });
    };
    // A group key needs a value for every row, so this gives 0 where the other block formulas give
    // an empty one.
    r.setFormula(QStringLiteral("BlockNo"), [f](const RowContext &c) {
        const int row = c.row();
        return row >= 0 && size_t(row) < f->rowBlock.size() ? Variant(qint64(f->rowBlock[size_t(row)])) : Variant(qint64(0));
    });
    blockValue("TeacherNo", [](const PayBlock &b) { return Variant(qint64(b.teacher)); });
    blockValue("BlockTitle", [](const PayBlock &b) {
        switch (b.kind) {
        case PayBlock::Kind::Group: return Variant(QStringLiteral("Ομάδα: ") + b.title);
        case PayBlock::Kind::Adjustments: return Variant(kAdjustmentsTitle);
        case PayBlock::Kind::Lesson: break;
        }
        return Variant(QStringLiteral("Μάθημα: ") + b.title);
    });
    blockValue("BlockLines", [](const PayBlock &b) { return Variant(b.lines); });
    blockValue("BlockMonth", [](const PayBlock &b) { return Variant(b.month); });
    blockValue("BlockGross", [](const PayBlock &b) { return Variant(b.gross); });
    blockValue("BlockDeductionRule", [](const PayBlock &b) {
        return Variant(QStringLiteral("Κρατήσεις (") + platform::formatNumber(b.fixed.toDouble(), 2) + QStringLiteral(" € + ") +
                       platform::formatNumber(b.percent, 2) + QStringLiteral("%)"));
    });
    // Deductions are kept as positive amounts and change sign only here and in the teacher and
    // report formulas, for print.
    blockValue("BlockDeductions", [](const PayBlock &b) { return Variant(-b.deductions); });
    blockValue("BlockNet", [](const PayBlock &b) { return Variant(b.net); });
    // Goes from row to block to teacher, so every row of a teacher gives the same figure and it
    // does not matter on which row the footer is evaluated.
    const auto teacherValue = [&r, block, f](const char *name, std::function<Variant(const PayTeacher &)> get) {
        r.setFormula(QString::fromLatin1(name), [block, f, get](const RowContext &c) {
            const PayBlock *b = block(c);
            return b ? get(f->teachers[size_t(b->teacher)]) : Variant();
        });
    };
    teacherValue("TeacherGross", [](const PayTeacher &t) { return Variant(t.gross); });
    teacherValue("TeacherDeductions", [](const PayTeacher &t) { return Variant(-t.deductions); });
    teacherValue("TeacherAdjustments", [](const PayTeacher &t) { return Variant(t.adjustments); });
    teacherValue("TeacherNet", [](const PayTeacher &t) { return Variant(t.net); });
    // The report's totals ignore the row, so they also have a value when there are no records.
    r.setFormula(QStringLiteral("ReportGross"), [f](const RowContext &) { return Variant(f->gross); });
    r.setFormula(QStringLiteral("ReportDeductions"), [f](const RowContext &) { return Variant(-f->deductions); });
    r.setFormula(QStringLiteral("ReportAdjustments"), [f](const RowContext &) { return Variant(f->adjustments); });
    r.setFormula(QStringLiteral("ReportNet"), [f](const RowContext &) { return Variant(f->net); });
}

bool isAdjustments(const RowContext &c)
{
    return c.formula(QStringLiteral("BlockTitle")).toString() == kAdjustmentsTitle;
}

// A caption and an amount formula on one line of a footer.
void amountLine(Section &s, const QString &name, const QString &caption, const QString &formula, int left, int width,
                int y, bool bold = false)
{
    // The amount takes the last 1300 twips of the width and the caption the rest, so lines with
    // the same left and width align.
    s.addText(name + QStringLiteral("Caption"), caption, QRect(left, y, width - 1300, 250)).setBold(bold);
    s.addFormula(name, formula, QRect(left + width - 1300, y, 1300, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight)
        .setBold(bold);
}

}  // namespace

// The percentage part is rounded to whole cents, with halves going to the even cent, and the fixed
// amount is added after that. A gross of 1000.00 with 5.00 fixed and 20% gives 200.00 + 5.00 =
// 205.00; a gross of 0.50 at 25% is 12.5 cents and becomes 12. A zero gross still carries the
// fixed amount.
Money PayDeduction(Money gross, Money fixed, double percent)
{
    const qint64 percentRaw = Money::fromDouble(percent).raw();  // four decimals
    // Both raw values have four decimals, so their product is far larger than the result and is
    // formed in 128 bits. The divisor takes out the percent (100), one scale (kScale) and the step
    // from four decimals to cents (100): 10000000 * 200000 / 100000000 = 20000 cents.
    const qint64 cents =
        platform::divRoundHalfEven(__int128(gross.raw()) * percentRaw, __int128(100) * Money::kScale * 100);
    return fixed + Money::fromCents(cents);
}

// Runs in two passes. The first gives each row a teacher and a block and adds up the lines; the
// second derives gross, deductions and net, which need a block's complete sum.
PayFigures PayFiguresOf(const RecordSource &records, const PayReportFields &fields)
{
    PayFigures f;
    const int n = records.rowCount();
    f.rowBlock.resize(size_t(n));
    // Teachers and blocks are numbered as they first appear in the records. As the report groups
    // by these numbers in ascending order, it keeps the order of the records. Rows without a
    // teacher share one entry with an empty name.
    QHash<QString, int> teachers;
    QHash<QString, int> blocks;
    for (int row = 0; row < n; ++row) {
        const QString teacherText = textAt(records, row, fields.teacher);
        auto t = teachers.find(teacherText);
        if (t == teachers.end()) {
            t = teachers.insert(teacherText, int(f.teachers.size()));
            f.teachers.emplace_back();
        }
        const QString mark = textAt(records, row, fields.mark);
        // Built for every row but stored only if its key is new, so the title, monthly amount and
        // rates of a block are those of its first row.
        PayBlock b;
        b.teacher = *t;
        b.title = textAt(records, row, fields.title);
        b.month = moneyAt(records, row, fields.month);
        b.fixed = moneyAt(records, row, fields.fixedDeduction);
        b.percent = numberAt(records, row, fields.percentDeduction);
        // The separator keeps neighbouring parts of the key distinct. Without it, lesson "X1" with
        // a raw monthly amount of 500000 and lesson "X" with 1500000 would both read "X1500000"
        // and fall together. The teacher's number in front keeps equal lessons of two teachers
        // apart.
        QString key = QString::number(*t) + QChar(0x1f);
        if (fields.adjustments && mark == QLatin1String("A")) {
            b.kind = PayBlock::Kind::Adjustments;
            // Adjustments bear no monthly amount and no deductions, whatever the record holds. The
            // key has no further part, so a teacher has at most one such block.
            b.month = b.fixed = Money();
            b.percent = 0;
            key += QStringLiteral("A");
        } else if (fields.adjustments && mark == QLatin1String("G")) {
            b.kind = PayBlock::Kind::Group;
            // A group is known by its id alone: lines with the same id stay together even if their
            // title or rates differ.
            key += QStringLiteral("G") + textAt(records, row, fields.id);
        } else {
            // One lesson's lines share its name and its rates.
            key += QStringLiteral("L") + b.title + QChar(0x1f) + QString::number(b.month.raw()) + QChar(0x1f) +
                   QString::number(b.fixed.raw()) + QChar(0x1f) + QString::number(b.percent, 'g', 17);
        }
        auto k = blocks.find(key);
        if (k == blocks.end()) {
            k = blocks.insert(key, int(f.blocks.size()));
            f.blocks.push_back(b);
        }
        f.rowBlock[size_t(row)] = *k;
        // Only the line amounts add up here. The monthly amount repeats on each row of a block and
        // must count once.
        f.blocks[size_t(*k)].lines += moneyAt(records, row, fields.amount);
    }
    for (PayBlock &b : f.blocks) {
        PayTeacher &t = f.teachers[size_t(b.teacher)];
        if (b.kind == PayBlock::Kind::Adjustments) {
            // Adjustments go to their own total, not into the teacher's gross, so no percentage is
            // taken from them.
            b.gross = b.net = b.lines;
            t.adjustments += b.lines;
        } else {
            // Lines of 100.00 and 50.00 with a monthly 50.00 give a gross of 200.00; with 5.00
            // fixed and 10% the deductions are 25.00 and the net 175.00. The fixed part is taken
            // once per block, not per line.
            b.gross = b.lines + b.month;
            b.deductions = PayDeduction(b.gross, b.fixed, b.percent);
            b.net = b.gross - b.deductions;
            t.gross += b.gross;
            t.deductions += b.deductions;
        }
    }
    for (PayTeacher &t : f.teachers) {
        // Continuing with one such block, 200.00 - 25.00 and adjustments of -30.00 leave 145.00.
        // Totals add the rounded block figures and are not computed afresh from the rates, so the
        // printed sums agree.
        t.net = t.gross - t.deductions + t.adjustments;
        f.gross += t.gross;
        f.deductions += t.deductions;
        f.adjustments += t.adjustments;
        f.net += t.net;
    }
    return f;
}

std::unique_ptr<Report> PayReportCreate(const QString &name, const QString &title, const std::vector<PayColumn> &columns,
                                        const PayReportFields &fields)
{
    auto r = std::make_unique<Report>(name);
    r->setTitle(title);
    r->setOrientation(Orientation::Portrait);
    const int W = r->pageSizeTwips().width() - r->margins().left() - r->margins().right();

    Section &ph = r->pageHeader();
    // Running top edge inside the page header; the column headings, the rule and the section's
    // height all follow from it.
    int y = 0;
    ph.addSpecial(QStringLiteral("txtTitle"), SpecialField::ReportTitle, QRect(0, y, W, 400)).setPointSize(14).setBold(true);
    y += 440;
    ph.addText(QString::fromLatin1(kPaySchool), QString(), QRect(0, y, W, 280)).setPointSize(10).setBold(true);
    y += 300;
    ph.addText(QString::fromLatin1(kPayHeading), QString(), QRect(0, y, W, 280)).setPointSize(10).setCanGrow(true);
    y += 360;
    Section &d = r->details();
    d.setName(QStringLiteral("Line"));
    d.setHeight(240);
    for (const PayColumn &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        ReportObject &h = ph.addText(QStringLiteral("hdr") + field, QString::fromUtf8(c.caption), QRect(c.left, y, c.width, 250))
                              .setBold(true)
                              .setPointSize(8);
        ReportObject &o = d.addField(QStringLiteral("fld") + field, field, QRect(c.left, 0, c.width, 230)).setPointSize(8);
        Format f;
        // The continue belongs to the column loop: text and date columns skip the format and the
        // right alignment set below.
        switch (c.kind) {
        case PayColumn::Kind::Text:
        case PayColumn::Kind::Date: continue;
        case PayColumn::Kind::Money:
        case PayColumn::Kind::MoneyOrBlank: f = Format::money(); break;
        case PayColumn::Kind::Hours: f = Format::number(2); break;
        }
        // A zero stays visible only in Money columns; MoneyOrBlank and Hours leave the place
        // empty.
        f.blankWhenZero = c.kind != PayColumn::Kind::Money;
        o.setFormat(f).setAlignment(Qt::AlignRight);
        h.setAlignment(Qt::AlignRight);
    }
    y += 270;
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, y, W, 15), 15);
    ph.setHeight(y + 60);

    ReportFooterAdd(*r);

    // The teacher.
    Group &teacher = r->addGroup(ValueRef::formula(QStringLiteral("TeacherNo")), Group::Order::Ascending);
    teacher.repeatHeader = true;
    Section &th = r->groupHeader(0);
    th.setName(QStringLiteral("TeacherHeader"));
    th.setHeight(360);
    th.addField(QStringLiteral("fldTeacher"), fields.teacher, QRect(0, 80, W, 270)).setBold(true).setPointSize(10);
    Section &tf = r->groupFooter(0);
    tf.setName(QStringLiteral("TeacherFooter"));
    const int half = W / 2;
    tf.addLine(QStringLiteral("lnTeacher"), QRect(half, 20, W - half, 10), 10);
    amountLine(tf, QStringLiteral("fldTeacherGross"), QStringLiteral("Μικτές αμοιβές καθηγητή"), QStringLiteral("TeacherGross"),
               half, W - half, 60);
    amountLine(tf, QStringLiteral("fldTeacherDeductions"), QStringLiteral("Κρατήσεις καθηγητή"), QStringLiteral("TeacherDeductions"),
               half, W - half, 320);
    // The net line moves down only when the adjustments line is there: it stands at 580 in a
    // footer 960 high, or at 840 in one of 1220.
    int ty = 580;
    if (fields.adjustments) {
        amountLine(tf, QStringLiteral("fldTeacherAdjustments"), QStringLiteral("Μειώσεις και επιπλέον"),
                   QStringLiteral("TeacherAdjustments"), half, W - half, ty);
        ty += 260;
    }
    amountLine(tf, QStringLiteral("fldTeacherNet"), QStringLiteral("Καθαρό πληρωτέο καθηγητή"), QStringLiteral("TeacherNet"), half,
               W - half, ty, true);
    tf.setHeight(ty + 380);

    // The lesson or group (or the absences and bonuses) inside the teacher.
    r->addGroup(ValueRef::formula(QStringLiteral("BlockNo")), Group::Order::Ascending);
    Section &bh = r->groupHeader(1);
    bh.setName(QStringLiteral("BlockHeader"));
    bh.setHeight(280);
    bh.addFormula(QStringLiteral("fldBlockTitle"), QStringLiteral("BlockTitle"), QRect(120, 20, W - 120, 250)).setBold(true);
    Section &bf = r->groupFooter(1);
    bf.setName(QStringLiteral("BlockFooter"));
    // All lines of the block footer span the last 5200 twips, so their amounts end at the right
    // margin.
    const int x = W - 5200;
    amountLine(bf, QStringLiteral("fldBlockLines"), QStringLiteral("Σύνολο γραμμών"), QStringLiteral("BlockLines"), x, 5200, 20);
    amountLine(bf, QStringLiteral("fldBlockMonth"), QStringLiteral("Μηνιαία αμοιβή"), QStringLiteral("BlockMonth"), x, 5200, 270);
    amountLine(bf, QStringLiteral("fldBlockGross"), QStringLiteral("Μικτό"), QStringLiteral("BlockGross"), x, 5200, 520);
    // The caption here is itself a formula, which amountLine cannot take, so the two parts are
    // placed by hand with the same split: 3900 for the caption and 1300 for the amount.
    bf.addFormula(QStringLiteral("fldBlockDeductionRule"), QStringLiteral("BlockDeductionRule"), QRect(x, 770, 3900, 250));
    bf.addFormula(QStringLiteral("fldBlockDeductions"), QStringLiteral("BlockDeductions"), QRect(W - 1300, 770, 1300, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    amountLine(bf, QStringLiteral("fldBlockNet"), QStringLiteral("Καθαρό"), QStringLiteral("BlockNet"), x, 5200, 1020, true);
    bf.setHeight(1330);
    // A second footer for the same group level. The two handlers below test opposite conditions,
    // so each block prints one of them: the full calculation, or a single sum for adjustments.
    Section &af = r->addSection(SectionKind::GroupFooter, QStringLiteral("AdjustmentsFooter"), 340, 1);
    amountLine(af, QStringLiteral("fldAdjustments"), QStringLiteral("Σύνολο μειώσεων και επιπλέον"), QStringLiteral("BlockLines"),
               x, 5200, 40, true);
    bf.setOnFormat([](FormatContext &c) {
        if (isAdjustments(c))
            c.suppress();
    });
    af.setOnFormat([](FormatContext &c) {
        if (!isAdjustments(c))
            c.suppress();
    });

    // The report's totals.
    Section &rf = r->reportFooter();
    rf.addLine(QStringLiteral("lnTotal"), QRect(0, 60, W, 15), 15);
    rf.addText(QStringLiteral("txtTotals"), QStringLiteral("Σύνολα μισθοδοσίας"), QRect(0, 140, half - 200, 280))
        .setBold(true)
        .setPointSize(10);
    amountLine(rf, QStringLiteral("fldReportGross"), QStringLiteral("Μικτές αμοιβές"), QStringLiteral("ReportGross"), half, W - half,
               140);
    amountLine(rf, QStringLiteral("fldReportDeductions"), QStringLiteral("Κρατήσεις"), QStringLiteral("ReportDeductions"), half,
               W - half, 400);
    // Same scheme as in the teacher's footer: the net stands at 660 or, below the adjustments, at
    // 920.
    int ry = 660;
    if (fields.adjustments) {
        amountLine(rf, QStringLiteral("fldReportAdjustments"), QStringLiteral("Μειώσεις και επιπλέον"),
                   QStringLiteral("ReportAdjustments"), half, W - half, ry);
        ry += 260;
    }
    amountLine(rf, QStringLiteral("fldReportNet"), QStringLiteral("Καθαρό πληρωτέο"), QStringLiteral("ReportNet"), half, W - half,
               ry, true);
    rf.setHeight(ry + 340);

    // Registers every formula name that the layout refers to, so the report is complete before any
    // records are bound.
    formulasInstall(*r, std::make_shared<const PayFigures>());
    return r;
}

// Installs the formulas again under the same names, now over new figures. These are a snapshot: if
// the records change or are reordered, bind again before the next run, or the row numbers will
// point to the wrong blocks. The fields should be the ones the report was created with, since they
// decide whether there is an adjustments line.
void PayReportBind(Report &report, const RecordSource &records, const PayReportFields &fields)
{
    formulasInstall(report, std::make_shared<const PayFigures>(PayFiguresOf(records, fields)));
}

}  // namespace varto
