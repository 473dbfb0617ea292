#pragma once
// What the student card print reads and decides without widgets: the student's names, the bar-code
// text, the valid documents of the current school, the background picture, the settings, and the
// print itself through the card report or as the card window's picture, on the printer chosen for
// the card, with the previous printer and its settings current again afterwards.

#include "platform/base/variant.h"
#include "reports/StudentCardPrint.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

namespace varto {

using platform::Variant;

inline constexpr long kMsgStudentCardNotPrinted = 1187;  // /&0/ the printer, /&1/ the reason

// "*" + branch + "-" + student number + "*".
QString StudentCardBarCodeText(qint32 branchId, const Variant &agm);

// "• " + type + " έως: " + dd/mm/yy, for the student's undeleted documents of the school whose
// expiry is at or after the moment given, earliest first.
QStringList StudentCardDocumentLines(const Variant &agm, qint32 schoolId, const QDateTime &now);

// The picture file of the setting's name in the pictures folder; "" when the name is empty, holds
// a path separator or "..", or no such file exists.
QString StudentCardPicturePath(const QString &folder, const QString &name);

// The card's texts for the student of that number (the caption of the window's hidden label): the
// names, the bar code and the documents. An unknown student leaves the names empty.
StudentCardContent StudentCardContentRead(const QString &agmText);

// The settings of the print as read at the window's load and print.
struct StudentCardSettings {
    int layout = kStudentCardLarge;
    QString imageName;
    bool direct = true;
    int offsetLeft = 0, offsetTop = 0;  // twips
};
StudentCardSettings StudentCardSettingsRead();

// The stored card printer of this computer, found among the installed ones.
QString StudentCardPrinterProposed();
// Keeps the card printer chosen on this computer.
void StudentCardPrinterKeep(const QString &deviceName);

// Prints on the named printer, made current for the print, and makes the previous printer
// current again with its settings, whatever happens. Direct: the card report; otherwise the
// picture, at the card's size. Returns the PDF file when the job went to a file ("" otherwise);
// raises platform::Error when the printer refuses the job.
QString StudentCardPrint(const QString &deviceName, const StudentCardContent &content, bool direct,
                         const QImage &windowPicture);

}  // namespace varto
