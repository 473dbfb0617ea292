#pragma once
// The student's identity card as the card printer draws it: the large card (88 x 130 mm, with its
// background picture and the valid documents) or the small one (80 x 40 mm, the names and the bar
// code only). Every element stands at its place on the card plus the two margins of the settings,
// its text starting at the element's left edge; the bar code is drawn as Code 39 bars.

#include "platform/report/report.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace varto {

inline constexpr int kStudentCardLarge = 0;
inline constexpr int kStudentCardSmall = 1;

struct StudentCardContent {
    int layout = kStudentCardLarge;
    QString surname, firstName, fatherName;
    QString barCode;  // "*" branch "-" student number "*"
    QStringList documents;  // the document lines, large card only
    QImage picture;  // the background of the large card; none: nothing painted
    int offsetLeft = 0, offsetTop = 0;  // twips added to every element
};

// A card's size in millimetres and in twips.
QSizeF StudentCardSizeMm(int layout);
QSize StudentCardSizeTwips(int layout);

// The places (twips, within the card) of the card's elements by their names as the card window
// names them ("lblLastName(1)", "imgMain", "txtOtherInfos" ...), and the left of the large card's
// bar code and its letters, centred across the card.
struct StudentCardElement {
    enum Kind { Picture, Caption, Surname, FirstName, FatherName, BarCode, BarCodeLetters, Documents };
    const char *name;  // the control's name, with its index
    Kind kind;
    QRect rect;
    QString caption;  // fixed captions
    const char *fontName;  // nullptr: the window's default font
    double points;
    bool bold;
};
const std::vector<StudentCardElement> &StudentCardElements(int layout);
// The left of a label centred across a card: half the card's width (whole millimetres) in twips,
// less half the label's width.
int StudentCardCentredLeft(int layout, int labelWidth);

std::unique_ptr<platform::report::Report> StudentCardPrintCreate(const StudentCardContent &content);

}  // namespace varto
