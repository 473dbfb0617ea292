/*
 * Builds a certificate that takes two detail sections per record: the body with its linked list of
 * lessons, then the signature block, after which a new page starts. Page and report headers have
 * no height, so the body begins at the top margin. Composed sentences come from formulas over the
 * record, while the institution's texts, title, period and director are empty objects to be filled
 * by name before printing.
 */
#include "reports/CR_R_CERT.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

namespace {

// Gives a field as trimmed text, with null and empty both becoming an empty string, so the
// formulas can test for a missing part with isEmpty alone.
QString text(const RowContext &c, const char *field)
{
    const Variant v = c.field(QString::fromLatin1(field));
    return v.isNull() || v.isEmpty() ? QString() : v.toString().trimmed();
}

// Lays out the list of related lessons, one line for each, under a single heading. The other
// sections get no height, so the list takes no more room inside the certificate than it needs.
void lessonsDefine(Report &sub)
{
    sub.reportHeader().setHeight(400);
    sub.reportHeader()
        .addText(QStringLiteral("txtLessons"), QStringLiteral("Παρακολουθεί επίσης τα μαθήματα:"), QRect(0, 80, 7000, 280))
        .setBold(true);
    sub.pageHeader().setHeight(0);
    sub.pageFooter().setHeight(0);
    sub.reportFooter().setHeight(0);
    Section &d = sub.details();
    d.setHeight(280);
    d.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(300, 0, 4500, 270));
    d.addField(QStringLiteral("fldClass"), QStringLiteral("TAJH"), QRect(5000, 0, 1500, 270));
}

}  // namespace

std::unique_ptr<Report> CR_R_CERTCreate()
{
    auto r = std::make_unique<Report>(QStringLiteral("CR_R_CERT"));
    r->setTitle(QStringLiteral("Ενδεικτικά φοίτησης"));
    r->setMargins(QMargins(1134, 1134, 1134, 850));
    const int W = ReportFrameWidth(*r);
    r->pageHeader().setHeight(0);
    r->reportHeader().setHeight(0);
    r->reportFooter().setHeight(0);

    // The father's name is added with its label only when there is one, so the line otherwise ends
    // after the first name.
    r->setFormula(QStringLiteral("Student"), [](const RowContext &c) {
        QString s = text(c, "EPVNYMO") + QLatin1Char(' ') + text(c, "ONOMA");
        const QString father = text(c, "PATRVNYMO");
        if (!father.isEmpty())
            s += QStringLiteral(", πατρώνυμο: ") + father;
        return Variant(s);
    });
    // Class is optional here too: lesson "Άλγεβρα" with class "Β" gives "φοιτά στο μάθημα
    // «Άλγεβρα», τάξη Β", and without a class the text ends at the closing quote.
    r->setFormula(QStringLiteral("Lesson"), [](const RowContext &c) {
        QString s = QStringLiteral("φοιτά στο μάθημα «") + text(c, "MAUHMA") + QStringLiteral("»");
        const QString cls = text(c, "TAJH");
        if (!cls.isEmpty())
            s += QStringLiteral(", τάξη ") + cls;
        return Variant(s);
    });

    // The certificate itself, ending with the related lessons, which flow below it.
    Section &d = r->details();
    d.setName(QStringLiteral("Section3"));
    d.setHeight(7400);
    // The institution's lines stop 2400 short of the right edge: 2000 for the photo and 400 of
    // space beside it.
    const int textW = W - 2400;
    // These four names are repeated in kCertFirmaTexts, through which a print can reach them, so a
    // rename must be made in both places.
    d.addText(QStringLiteral("NAME1"), QString(), QRect(0, 0, textW, 320)).setBold(true).setPointSize(13);
    d.addText(QStringLiteral("NAME2"), QString(), QRect(0, 340, textW, 280)).setPointSize(11);
    d.addText(QStringLiteral("ADDRESS"), QString(), QRect(0, 640, textW, 260));
    d.addText(QStringLiteral("ADEIA"), QString(), QRect(0, 920, textW, 260));
    d.addPictureField(QString::fromLatin1(kCertPhoto), QStringLiteral("PHOTO"), QRect(W - 2000, 0, 2000, 2400));
    d.addText(QString::fromLatin1(kCertTitle), QString(), QRect(0, 2800, W, 500))
        .setBold(true)
        .setPointSize(18)
        .setAlignment(Qt::AlignHCenter);
    d.addText(QStringLiteral("txtCertify"), QStringLiteral("Βεβαιώνεται ότι ο/η μαθητής/τρια"), QRect(0, 3700, W, 300))
        .setPointSize(12)
        .setAlignment(Qt::AlignHCenter);
    d.addFormula(QStringLiteral("fldStudent"), QStringLiteral("Student"), QRect(0, 4100, W, 360))
        .setBold(true)
        .setPointSize(14)
        .setAlignment(Qt::AlignHCenter);
    d.addField(QStringLiteral("fldAgm"), QStringLiteral("AGM"), QRect(0, 4500, W, 260))
        .setFormat(Format::number(0))
        .setAlignment(Qt::AlignHCenter);
    d.addFormula(QStringLiteral("fldLesson"), QStringLiteral("Lesson"), QRect(0, 4900, W, 320))
        .setPointSize(12)
        .setAlignment(Qt::AlignHCenter);
    d.addText(QString::fromLatin1(kCertPeriod), QString(), QRect(0, 5300, W, 320))
        .setPointSize(12)
        .setAlignment(Qt::AlignHCenter);
    // The list is the lowest object in the section: it starts at 6000 and ends at 7200, inside the
    // height of 7400.
    ReportObject &sub = d.addSubReport(QString::fromLatin1(kCertSubReport), QRect(600, 6000, W - 1200, 1200));
    sub.subReport()->setName(QString::fromLatin1(kCertSubReport));
    // The link ties the lessons to the enrolment of the current record, so each certificate lists
    // its own.
    sub.setSubReportLink(QStringLiteral("ETHSIA_ID"), QStringLiteral("LINK_ID"));
    lessonsDefine(*sub.subReport());

    // The director, then the next certificate on a new page.
    Section &sign = r->addSection(SectionKind::Details, QStringLiteral("Section4"), 1800);
    sign.addText(QStringLiteral("txtDirectorTitle"), QStringLiteral("Ο/Η Διευθυντής/ντρια"), QRect(W - 4500, 500, 4500, 300))
        .setAlignment(Qt::AlignHCenter);
    sign.addText(QString::fromLatin1(kCertDirector), QString(), QRect(W - 4500, 1300, 4500, 300))
        .setBold(true)
        .setAlignment(Qt::AlignHCenter);
    // The break belongs to the last detail section. On the body section it would send the
    // director's block to a page of its own.
    sign.setNewPageAfter(true);

    Section &pf = r->pageFooter();
    pf.setName(QString::fromLatin1(kCertFooter));
    pf.setHeight(330);
    pf.addText(QStringLiteral("txtIssued"), QStringLiteral("Ημερομηνία έκδοσης:"), QRect(0, 40, 2200, 250)).setPointSize(8);
    pf.addSpecial(QStringLiteral("txtPrinted"), SpecialField::PrintDate, QRect(2200, 40, 2000, 250)).setPointSize(8);
    return r;
}

}  // namespace varto
