/*
 * Builds the landscape registry book from a file-level column table that serves three uses: the
 * headings, the detail fields and the list of field names given to callers. Much of the page
 * header is empty text objects, which the caller finds by their constant names and fills. Hidden
 * objects are created suppressed. The detail line is laid out with fixed heights, and its parts
 * have to be moved together when a caller changes the height.
 */
#include "reports/CR_YPPOBook.h"

#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;

namespace {

// One column of the book. A width of 0 means everything from its left edge to the right margin, so
// it may only stand in the last entry.
struct Column {
    const char *object;  // the field object; its heading is "hdr" + the same name
    const char *field;
    const char *caption;
    int width;
};

// The ten fields of a line, left to right.
const Column kColumns[] = {
    {"fldAM", "AM", "Α.Μ.", 650},
    {"fldAA", "AA", "Α.Α.", 550},
    {"fldName", "NAME", "Ονοματεπώνυμο", 2700},
    {"fldFName", "FNAME", "Πατρώνυμο", 1400},
    {"fldEtosGen", "ETOSGEN", "Έτος γέν.", 800},
    {"fldAddress", "ADDRESS", "Διεύθυνση", 2500},
    {"fldHmeg", "HMEG", "Ημ. εγγραφής", 1100},
    {"fldClass", "CLASSNAME", "Τάξη", 1500},
    {"fldTeacher", "TEACHER", "Καθηγητής", 2000},
    {"fldParat", "PARAT", "Παρατηρήσεις", 0},  // the rest of the width
};

// Space between columns, added after each one in both layout loops.
constexpr int kGap = 60;
constexpr int kLineHeight = 400;  // the template's own height of a line
constexpr int kBottomHeight = 90;

}  // namespace

// Reads the names from the table that also creates the objects, so a caller that resizes the
// fields reaches exactly those of the line, from fldAM to fldParat.
QStringList BookLineFieldNames()
{
    QStringList names;
    for (const Column &c : kColumns)
        names << QString::fromLatin1(c.object);
    return names;
}

std::unique_ptr<Report> CR_YPPOBookCreate()
{
    auto r = std::make_unique<Report>(QString::fromLatin1(kBookReportName));
    // Page size, orientation and margins are set before the width is asked for, since the columns
    // are laid out on W.
    r->setPageSize(QPageSize::A4).setOrientation(Orientation::Landscape).setMargins(QMargins(500, 500, 500, 500));
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(8);
    r->setDefaultFont(base);
    const int W = ReportFrameWidth(*r);

    // Page header (Section5): the school, the book's number, title and print date, the picture,
    // the column headings.
    Section &ph = r->pageHeader();
    ph.setName(QString::fromLatin1(kBookPictureSection));
    // Hidden until a picture is supplied. It starts at W - 1500, and the texts of the middle block
    // end at W - 1600, which leaves 100 free between them.
    ph.addPicture(QString::fromLatin1(kBookPicture), QImage(), QRect(W - 1500, 0, 1400, 1100)).setSuppressed(true);
    ph.addText(QString::fromLatin1(kBookNameText), QString(), QRect(0, 0, 7000, 300)).setPointSize(11).setBold(true);
    ph.addText(QString::fromLatin1(kBookName2Text), QString(), QRect(0, 300, 7000, 250));
    ph.addText(QString::fromLatin1(kBookAddressText), QString(), QRect(0, 550, 7000, 250));
    ph.addText(QString::fromLatin1(kBookPhonesText), QString(), QRect(0, 800, 7000, 250));
    ph.addText(QString::fromLatin1(kBookLicenceText), QString(), QRect(0, 1050, 7000, 250));
    ph.addText(QString::fromLatin1(kBookDirectorText), QString(), QRect(0, 1300, 7000, 250));
    // Lies over the school's name at the same position, so it stays suppressed to avoid printing
    // one text on top of the other.
    ph.addText(QString::fromLatin1(kBookNameCopyText), QString(), QRect(0, 0, 7000, 250)).setSuppressed(true);
    ph.addText(QString::fromLatin1(kBookProgramText), QString(), QRect(7200, 0, W - 8800, 220))
        .setPointSize(6)
        .setAlignment(Qt::AlignRight);
    ph.addText(QStringLiteral("lblBookNumber"), QStringLiteral("Βιβλίο αρ.:"), QRect(7200, 300, 1300, 260)).setBold(true);
    ph.addText(QString::fromLatin1(kBookNumberText), QString(), QRect(8500, 300, W - 10100, 260)).setBold(true);
    ph.addText(QString::fromLatin1(kBookTitleText), QString(), QRect(7200, 600, W - 8800, 380))
        .setPointSize(13)
        .setBold(true);
    ph.addText(QString::fromLatin1(kBookPrintDateText), QString(), QRect(7200, 1050, W - 8800, 260));
    // This text and the next only carry values under a name; being suppressed, their shared corner
    // position does not matter.
    ph.addText(QString::fromLatin1(kBookDatabasePathText), QString(), QRect(0, 0, 100, 100)).setSuppressed(true);
    ph.addText(QString::fromLatin1(kBookTableNameText), QString(), QRect(0, 0, 100, 100)).setSuppressed(true);
    // The school's block ends at 1300 + 250 = 1550, so the headings start 100 below it.
    const int headY = 1650;
    int x = 0;
    for (const Column &c : kColumns) {
        // The nine fixed columns take 13200 and their gaps 540, so the remarks start at 13740 and
        // get W - 13740. The detail loop repeats this sum and must stay the same, or fields and
        // headings part.
        const int w = c.width ? c.width : W - x;
        ph.addText(QStringLiteral("hdr") + QString::fromLatin1(c.object).mid(3), QString::fromUtf8(c.caption),
                   QRect(x, headY, w, 260))
            .setBold(true);
        x += w + kGap;
    }
    ph.addLine(QStringLiteral("lnHeader"), QRect(0, headY + 290, W, 15), 15);
    // Set last, as it depends on headY: 1650 + 360 = 2010, which leaves room under the rule at
    // 1940.
    ph.setHeight(headY + 360);

    // The lessons, in the order of the records.
    r->addGroup(ValueRef::field(QStringLiteral("MAUHMA")));
    Section &gh = r->groupHeader(0);
    gh.setHeight(340);
    gh.addField(QStringLiteral("fldLesson"), QStringLiteral("MAUHMA"), QRect(0, 60, 5000, 270)).setPointSize(10).setBold(true);
    gh.addField(QStringLiteral("fldSxolh"), QStringLiteral("SXOLH"), QRect(5200, 80, 4000, 250));
    gh.addField(QStringLiteral("fldTmhma"), QStringLiteral("TMHMA"), QRect(9400, 80, 4000, 250));
    // The lesson sums are printed as one text at the end of the report, so the group footer takes
    // no space.
    r->groupFooter(0).setHeight(0);

    // The line (Section7).
    Section &d = r->details();
    d.setName(QString::fromLatin1(kBookLineSection));
    // 400 for the fields plus 90 for the text beneath them, 490 in all. For fields 600 high the
    // bottom text would have to start at 600 and the section measure 690.
    d.setHeight(kLineHeight + kBottomHeight);
    // Starts again from the left, as x was used up by the headings.
    x = 0;
    for (const Column &c : kColumns) {
        const int w = c.width ? c.width : W - x;
        ReportObject &o = d.addField(QString::fromLatin1(c.object), QString::fromLatin1(c.field), QRect(x, 0, w, kLineHeight));
        // The QByteArray makes this a comparison of letters; comparing the two char pointers
        // directly would compare addresses.
        if (QByteArray(c.field) == "HMEG")
            o.setFormat(Format::date(QStringLiteral("dd/MM/yyyy")));
        if (QByteArray(c.field) == "AM" || QByteArray(c.field) == "AA")
            o.setFormat(Format::number(0)).setAlignment(Qt::AlignRight);
        x += w + kGap;
    }
    d.addText(QString::fromLatin1(kBookLineBottom), QString(), QRect(0, kLineHeight, W, kBottomHeight));

    // The sums of the lessons, in fixed-width letters so that the dots line up.
    Section &rf = r->reportFooter();
    rf.setHeight(700);
    rf.addText(QStringLiteral("lblSums"), QStringLiteral("Σύνολα ανά μάθημα"), QRect(0, 150, 6000, 280)).setBold(true);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSizeF(8);
    // The text holds all the lessons' sums, so it may grow past its 250. It is the last object of
    // the section and has nothing below it to cover.
    rf.addText(QString::fromLatin1(kBookSumText), QString(), QRect(0, 450, 9000, 250)).setFont(mono).setCanGrow(true);

    Section &pf = r->pageFooter();
    pf.setHeight(330);
    // The two placeholders stand for the page number and the number of pages, in that order.
    pf.addSpecial(QStringLiteral("txtPage"), SpecialField::PageNofM, QRect(W - 2400, 40, 2400, 250))
        .setText(QStringLiteral("Σελίδα %1 από %2"))
        .setAlignment(Qt::AlignRight);
    return r;
}

}  // namespace varto
