/*
 * Builds a one-page report for a student's card from a table of placed elements and the content of
 * one student. StudentCardPrintCreate picks the table and the card size by layout, gives the whole
 * card to the report header, then lays down pictures first and texts and bars after them. The
 * texts are copied from the content while the report is built, but the bars read theirs from the
 * report parameter "BarCode", which is set at the end. Positions are in twips, the page size in
 * millimetres.
 */
#include "reports/StudentCardPrint.h"

#include "lib/numbers_dates.h"

#include <cmath>

namespace varto {

using platform::report::Report;
using platform::report::ReportObject;
using Element = StudentCardElement;

namespace {

const char kArial[] = "Arial";
const char kTimes[] = "Times New Roman";
const char kSegoe[] = "Segoe UI";
// The window's default font, which the letters under the bar code keep.
const char kDefaultFont[] = "DejaVu Sans";
constexpr double kDefaultPoints = 8;

// The lower rows touch without overlapping: the bars end at 3840 + 720 = 4560, where their letters
// begin, and the letters end at 4755, above the documents at 4920. Moving one row means checking
// its neighbours.
std::vector<Element> largeCard()
{
    const QString surname = QStringLiteral("Επώνυμο:"), name = QStringLiteral("Όνομα:"),
                  father = QStringLiteral("Πατρώνυμο:");
    return {
        {"imgMain", Element::Picture, {0, 0, 4995, 7300}, {}, nullptr, 0, false},
        {"lblText(3)", Element::Caption, {240, 2520, 1335, 255}, surname, kArial, 11.25, true},
        {"lblText(4)", Element::Caption, {240, 2880, 1335, 255}, name, kArial, 11.25, true},
        {"lblText(5)", Element::Caption, {240, 3240, 1335, 255}, father, kArial, 11.25, true},
        {"lblLastName(1)", Element::Surname, {1800, 2520, 3015, 255}, {}, kTimes, 12, true},
        {"lblFirstName(1)", Element::FirstName, {1800, 2880, 3015, 255}, {}, kTimes, 12, true},
        {"lblFatherName(1)", Element::FatherName, {1800, 3240, 3015, 255}, {}, kTimes, 12, true},
        {"lblBarCode(1)", Element::BarCode, {StudentCardCentredLeft(kStudentCardLarge, 2985), 3840, 2985, 720}, {},
         nullptr, 48, false},
        {"lblBarCodeLetters(1)", Element::BarCodeLetters,
         {StudentCardCentredLeft(kStudentCardLarge, 1245), 4560, 1245, 195}, {}, kDefaultFont, kDefaultPoints, false},
        {"txtOtherInfos", Element::Documents, {240, 4920, 4575, 2175}, {}, kSegoe, 9.75, false},
    };
}

// There is no Picture or Documents row here, so a picture or document lines in the content have no
// effect on the small card.
std::vector<Element> smallCard()
{
    return {
        {"lblText(0)", Element::Caption, {240, 120, 1335, 255}, QStringLiteral("Επώνυμο:"), kArial, 11.25, true},
        {"lblText(1)", Element::Caption, {240, 480, 1335, 255}, QStringLiteral("Όνομα:"), kArial, 11.25, true},
        {"lblText(2)", Element::Caption, {240, 840, 1335, 255}, QStringLiteral("Πατρώνυμο:"), kArial, 11.25, true},
        {"lblLastName(0)", Element::Surname, {1680, 120, 2775, 255}, {}, kTimes, 12, true},
        {"lblFirstName(0)", Element::FirstName, {1680, 480, 2775, 255}, {}, kTimes, 12, true},
        {"lblFatherName(0)", Element::FatherName, {1680, 840, 2775, 255}, {}, kTimes, 12, true},
        {"lblBarCode(0)", Element::BarCode, {120, 1320, 4275, 495}, {}, nullptr, 36, false},
        {"lblBarCodeLetters(0)", Element::BarCodeLetters, {1290, 1800, 2175, 165}, {}, kDefaultFont, kDefaultPoints,
         false},
    };
}

// Picture and BarCode fall to the default, but the print loop deals with both kinds before it asks
// for a text. An empty document list gives an empty text.
QString textOf(const Element &e, const StudentCardContent &c)
{
    switch (e.kind) {
    case Element::Caption: return e.caption;
    case Element::Surname: return c.surname;
    case Element::FirstName: return c.firstName;
    case Element::FatherName: return c.fatherName;
    case Element::BarCodeLetters: return c.barCode;
    case Element::Documents: return c.documents.join(QStringLiteral("\r\n"));
    default: return QString();
    }
}

}  // namespace

QSizeF StudentCardSizeMm(int layout)
{
    // Any layout value other than kStudentCardSmall counts as the large card, here and in the
    // other functions that take a layout, so size and elements agree.
    return layout == kStudentCardSmall ? QSizeF(80, 40) : QSizeF(88, 130);
}

QSize StudentCardSizeTwips(int layout)
{
    return layout == kStudentCardSmall ? QSize(4535, 2268) : QSize(4988, 7370);
}

int StudentCardCentredLeft(int layout, int labelWidth)
{
    // Half the large card is 88 / 2 = 44 mm, about 2494 twips. A label 2985 wide loses 2985 / 2 =
    // 1492 in whole numbers, so its left is near 1002.
    const int halfCard = int(std::trunc(StudentCardSizeMm(layout).width() / 2));
    return MmToTwips(Variant(qint64(halfCard))) - labelWidth / 2;
}

const std::vector<StudentCardElement> &StudentCardElements(int layout)
{
    // Both tables are built at the first call and kept until the program ends, so the returned
    // reference stays valid and callers share the same rows.
    static const std::vector<Element> large = largeCard();
    static const std::vector<Element> small = smallCard();
    return layout == kStudentCardSmall ? small : large;
}

std::unique_ptr<Report> StudentCardPrintCreate(const StudentCardContent &c)
{
    const int layout = c.layout == kStudentCardSmall ? kStudentCardSmall : kStudentCardLarge;
    auto r = std::make_unique<Report>(QStringLiteral("StudentCardPrint"));
    r->setTitle(QStringLiteral("Κάρτα σπουδαστή"));
    r->setCustomPageSizeMm(StudentCardSizeMm(layout));
    r->setMargins(QMargins(0, 0, 0, 0));
    const QSize card = StudentCardSizeTwips(layout);
    // Other sections would take room on a page that is exactly as large as the card, so all are
    // flattened before the report header gets the full height.
    for (auto *s : r->sections())
        s->setHeight(0);
    auto &body = r->reportHeader();
    body.setHeight(card.height());
    // The offset moves the elements but does not enlarge the card. On the large card the documents
    // end at 4920 + 2175 = 7095 of 7370 twips, which leaves 275 for a downward shift.
    const QPoint offset(c.offsetLeft, c.offsetTop);
    // Pictures first, so that the texts lie over them.
    for (const Element &e : StudentCardElements(layout)) {
        if (e.kind == Element::Picture && !c.picture.isNull() && e.rect.width() > 1)
            body.addPicture(QString::fromLatin1(e.name), c.picture, e.rect.translated(offset));
    }
    for (const Element &e : StudentCardElements(layout)) {
        const QString name = QString::fromLatin1(e.name);
        const QRect at = e.rect.translated(offset);
        if (e.kind == Element::Picture)
            continue;
        if (e.kind == Element::BarCode) {
            body.addBarCode(name, platform::report::ValueRef::parameter(QStringLiteral("BarCode")), at);
            continue;
        }
        ReportObject &o = body.addText(name, textOf(e, c), at);
        QFont f(QString::fromLatin1(e.fontName ? e.fontName : kDefaultFont));
        // QFont needs a point size above zero, hence the fallback.
        f.setPointSizeF(e.points > 0 ? e.points : kDefaultPoints);
        f.setBold(e.bold);
        o.setFont(f);
        o.setAlignment(Qt::AlignLeft | Qt::AlignTop);  // text starts at the element's left edge
    }
    // The name must match the one the bar code element refers to.
    r->setParameter(QStringLiteral("BarCode"), Variant(c.barCode));
    return r;
}

}  // namespace varto
