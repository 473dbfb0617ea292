/*
 * Lays out an enrolment application as one report with a nested sub-report for the charges. The
 * report header holds the titles, logo and main text, a group per enrolment prints the lesson
 * lines, and three report-footer sections carry the charges, the declaration and the signature
 * block. Many texts are created empty under the names that the header exports, and a print fills
 * them through those names. The logo works differently: it is settled by a handler each time its
 * section is laid out.
 */
#include "reports/CR_R_AitEggr.h"

#include "reports/report_frame.h"


namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// The charges: one line a charge with its lesson, reason, date, amount, discount, net amount and
// what it still owes, and the sums of the last two.
void debtsDefine(Report &sub, int W)
{
    // The widths and the gap of 10 after each column put the left edges at 0, 1910, 4220, 5330,
    // 6390, 7100 and 8160, and the last column ends at 9210. Widening a column moves those after
    // it, so the total must still fit in W.
    const int lessonW = 1900, reasonW = 2300, dateW = 1100, amountW = 1050, discountW = 700;
    int x = 0;
    struct Column {
        const char *name, *caption, *field;
        int width;
        bool amount;
    };
    const Column columns[] = {{"fldLesson", "Μάθημα", "MAUHMA", lessonW, false},
                              {"fldReason", "Αιτία", "AITIA", reasonW, false},
                              {"fldDate", "Ημερομηνία", "HMER_XRE", dateW, false},
                              {"fldAmount", "Ποσό", "XREVSH", amountW, true},
                              {"fldDiscount", "Έκπτ. %", "DISCOUNT", discountW, true},
                              {"fldNet", "Καθαρό", "NETAMOUNT", amountW, true},
                              {"fldBalance", "Υπόλοιπο", "YPOLOIPO", amountW, true}};
    Section &rh = sub.reportHeader();
    rh.setName(QStringLiteral("SubRepDebts_Section1"));
    rh.setHeight(700);
    rh.addText(QStringLiteral("txtDebtsTitle"), QStringLiteral("Χρεώσεις"), QRect(0, 60, W, 300)).setBold(true).setPointSize(11);
    Section &d = sub.details();
    d.setName(QStringLiteral("SubRepDebts_Section3"));
    d.setHeight(250);
    // Holds the field and left edge of each column to be summed, so that the footer totals land
    // under their own columns without repeating the positions.
    QList<std::pair<QString, int>> sums;
    for (const Column &c : columns) {
        const int w = c.width;
        ReportObject &h = rh.addText(QStringLiteral("hdr") + QString::fromLatin1(c.name).mid(3), QString::fromUtf8(c.caption),
                                     QRect(x, 400, w, 250))
                              .setBold(true)
                              .setPointSize(8);
        ReportObject &f = d.addField(QString::fromLatin1(c.name), QString::fromLatin1(c.field), QRect(x, 0, w, 240)).setPointSize(8);
        // The heading is aligned together with its values. The discount is a percentage, so it
        // gets two plain decimals instead of the money format.
        if (c.amount) {
            h.setAlignment(Qt::AlignRight);
            f.setAlignment(Qt::AlignRight).setFormat(QString::fromLatin1(c.field) == QLatin1String("DISCOUNT")
                                                         ? Format::number(2)
                                                         : Format::money());
        }
        if (QString::fromLatin1(c.field) == QLatin1String("HMER_XRE"))
            f.setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
        // This must run before x moves on, as the total needs the left edge of this column: 7100
        // for the net amount and 8160 for the balance.
        if (QString::fromLatin1(c.field) == QLatin1String("NETAMOUNT") || QString::fromLatin1(c.field) == QLatin1String("YPOLOIPO"))
            sums.append({QString::fromLatin1(c.field), x});
        x += w + 10;
    }
    rh.addLine(QStringLiteral("lnDebtsHeader"), QRect(0, 670, W, 15), 15);
    sub.pageHeader().setName(QStringLiteral("SubRepDebts_Section2")).setHeight(0);
    Section &rf = sub.reportFooter();
    rf.setName(QStringLiteral("SubRepDebts_Section4"));
    rf.setHeight(400);
    rf.addLine(QStringLiteral("lnDebtsTotal"), QRect(0, 40, W, 15), 15);
    rf.addText(QStringLiteral("txtDebtsTotal"), QStringLiteral("Σύνολο"), QRect(0, 100, 2000, 250)).setBold(true).setPointSize(8);
    // The totals use amountW as their width, which is right only while the summed columns have
    // that width. The object names come from the fields, such as "sumNETAMOUNT".
    for (const auto &[field, left] : sums)
        rf.addSummary(QStringLiteral("sum") + field, SummaryOp::Sum, ValueRef::field(field), QRect(left, 100, amountW, 250))
            .setFormat(Format::money())
            .setAlignment(Qt::AlignRight)
            .setBold(true)
            .setPointSize(8);
    sub.pageFooter().setName(QStringLiteral("SubRepDebts_Section5")).setHeight(0);
}

}  // namespace

std::unique_ptr<Report> CR_R_AitEggrCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_R_AitEggr"));
    r->setTitle(QStringLiteral("Αίτηση Εγγραφής"));
    r->setMargins(QMargins(1134, 850, 1134, 850));
    const int W = ReportFrameWidth(*r);
    r->pageHeader().setName(QStringLiteral("Section1")).setHeight(0);

    // Titles, the logo, the heading and the main text.
    Section &top = r->reportHeader();
    top.setName(QString::fromLatin1(kAppLogoSection));
    top.setHeight(2500);
    // The picture starts hidden and without an image; the handler set at the end of this function
    // decides whether it shows.
    top.addPicture(QString::fromLatin1(kAppLogo), QImage(), QRect(0, 0, 1500, 1000)).setSuppressed(true);
    top.addText(QString::fromLatin1(kAppTitle1), QString(), QRect(0, 0, W, 380))
        .setBold(true)
        .setPointSize(14)
        .setAlignment(Qt::AlignHCenter);
    top.addText(QString::fromLatin1(kAppTitle2), QString(), QRect(0, 400, W, 320)).setPointSize(11).setAlignment(Qt::AlignHCenter);
    top.addText(QStringLiteral("txtHeading"), QStringLiteral("ΑΙΤΗΣΗ ΕΓΓΡΑΦΗΣ"), QRect(0, 1100, W, 420))
        .setBold(true)
        .setPointSize(16)
        .setAlignment(Qt::AlignHCenter);
    top.addText(QString::fromLatin1(kAppMainText), QString(), QRect(0, 1700, W, 300)).setPointSize(11).setCanGrow(true);
    top.addText(QStringLiteral("txtLessonsTitle"), QStringLiteral("Μαθήματα εγγραφής"), QRect(0, 2150, W, 300))
        .setBold(true)
        .setPointSize(11);

    // One line an enrolment.
    r->setFormula(QStringLiteral("LessonLine"), [](const RowContext &c) {
        // Each optional part brings its own comma and label, so a missing one leaves no stray
        // punctuation. With lesson "Άλγεβρα", class "Β" and no school year or date, the line is "•
        // Άλγεβρα, τάξη Β".
        QString s = QStringLiteral("• ") + ReportFieldText(c, "MAUHMA");
        const QString cls = ReportFieldText(c, "TAJH");
        if (!cls.isEmpty())
            s += QStringLiteral(", τάξη ") + cls;
        const QString year = ReportFieldText(c, "SXOL_ETOS");
        if (!year.isEmpty())
            s += QStringLiteral(", σχολικό έτος ") + year;
        // The value is kept as a Variant because the date format is applied to it, not to its
        // text. Null and empty are both ruled out first.
        const Variant enrolled = c.field(QStringLiteral("HMEG"));
        if (!enrolled.isNull() && !enrolled.isEmpty())
            s += QStringLiteral(", εγγραφή ") + Format::date(QStringLiteral("dd/MM/yyyy")).apply(enrolled);
        return Variant(s);
    });
    // The records repeat an enrolment for each of its charges, so the lesson is printed from the
    // group header and the details get no height. An enrolment with three charges thus gives one
    // lesson line, not three.
    r->addGroup(ValueRef::field(QStringLiteral("ETHSIA_ID")));
    Section &lesson = r->groupHeader(0);
    lesson.setName(QStringLiteral("Section3"));
    lesson.setHeight(300);
    lesson.addFormula(QStringLiteral("fldLessonLine"), QStringLiteral("LessonLine"), QRect(200, 0, W - 200, 280)).setPointSize(10);
    r->groupFooter(0).setHeight(0);
    r->details().setName(QStringLiteral("Section4")).setHeight(0);

    // The charges.
    Section &debts = r->reportFooter();
    debts.setName(QStringLiteral("Section5"));
    debts.setHeight(1400);
    // The sub-report's inner report takes the same name as the object that holds it. It is laid
    // out with the full W because the object spans the whole width.
    ReportObject &sub = debts.addSubReport(QString::fromLatin1(kAppDebts), QRect(0, 200, W, 1100));
    sub.subReport()->setName(QString::fromLatin1(kAppDebts));
    debtsDefine(*sub.subReport(), W);

    Section &declaration = r->addSection(SectionKind::ReportFooter, QStringLiteral("SectionPersonalDataDeclaration"), 500);
    declaration.addText(QString::fromLatin1(kAppDeclaration), QString(), QRect(0, 150, W, 300)).setPointSize(8).setCanGrow(true);

    Section &end = r->addSection(SectionKind::ReportFooter, QStringLiteral("Section6"), 2300);
    end.addText(QString::fromLatin1(kAppPlaceDate), QString(), QRect(W - 5000, 300, 5000, 300)).setAlignment(Qt::AlignHCenter);
    end.addText(QStringLiteral("txtSignature"), QStringLiteral("Ο/Η αιτών/ούσα"), QRect(W - 5000, 700, 5000, 300))
        .setAlignment(Qt::AlignHCenter);
    end.addText(QString::fromLatin1(kAppFooter), QString(), QRect(0, 1900, W, 280))
        .setPointSize(8)
        .setAlignment(Qt::AlignHCenter)
        .setCanGrow(true);
    r->pageFooter().setHeight(0);
    // Installs the handler with an empty finder, so a report whose caller supplies none still
    // formats with the logo hidden. It comes after the header section was named, since the
    // function finds that section by name.
    CR_R_AitEggrLogoFinder(*r, {});
    return r;
}

// The report must have a section with the logo section's name and the logo object in it, as
// CR_R_AitEggrCreate makes them. The finder is copied into the handler, so whatever it refers to
// must live until the report has been formatted for the last time.
void CR_R_AitEggrLogoFinder(Report &report, std::function<std::optional<ApplicationLogo>()> finder)
{
    report.section(QString::fromLatin1(kAppLogoSection))->setOnFormat([finder](FormatContext &c) {
        ReportObject *logo = c.object(QString::fromLatin1(kAppLogo));
        // Hiding comes first because the same object is used again at each layout; otherwise a
        // logo shown earlier would stay when the finder now gives none.
        logo->setSuppressed(true);
        const std::optional<ApplicationLogo> found = finder ? finder() : std::nullopt;
        // An empty finder, an empty answer and a file that does not load all end here with the
        // logo hidden. The place is set and the logo shown only after a successful load.
        if (!found || !logo->loadImage(found->path))
            return;
        logo->setRect(found->twips);
        logo->setSuppressed(false);
    });
}

}  // namespace varto
