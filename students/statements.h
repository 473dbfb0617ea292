#pragma once
// What the student card's prints are made of, without widgets: the texts of the enrolment
// application (titles, main text with its choices by sex, declaration, place and date, footer) and
// its logo, the text of the quick prints of the charges and general-lessons grids, the lessons
// line of the charges card and the command line of the lesson card program.

#include "platform/base/variant.h"
#include "reports/CR_R_AitEggr.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Variant;

class CardGrid;

// A number setting as the prints read it: missing or holding no number, it reads 0 (a yes/no setting
// is read by SettingYes of student_entry.h, missing or no yes/no reading no).
double SettingNumber(const QString &name);

// Every CR LF made a single CR (the line break of the report texts).
QString CrLfToCr(const QString &text);

// The main text of the application: the groups "{first\second}" give their first item for a male
// student (FYLO true) and their second otherwise (a group without such an item stays as written;
// items are not trimmed); "@COMPANYNAME" the company name, "@SCHOOLYEAR" the school year; CR LF
// made CR.
QString ApplicationMainText(const QString &text, const Variant &fylo, const QString &companyName,
                            const QString &schoolYear);
// The place-and-date line: "@DATE" becomes the date as dd/mm/yyyy.
QString ApplicationPlaceDate(const QString &text, const QDate &date);

// The texts that a print of the application sets. A title line that is not shown is hidden.
struct ApplicationTexts {
    QString title1, title2;
    bool title1Shown = true, title2Shown = true;
    QString mainText, declaration, placeDate, footer;
};
// The texts from the settings, the company's row (FIRMA) and today's date, for a student of that
// sex.
ApplicationTexts ApplicationTextsGet(const Variant &fylo);

// A logo name is a plain file name: no folder separator and no "..".
bool LogoNameIsPlain(const QString &name);
// The logo of the application when the settings show one and its file is found in the pictures
// folder (jpg, gif, bmp, wmf, emf, cur, ico, dib in that order), placed by the four settings in
// millimetres; nullopt otherwise.
std::optional<ApplicationLogo> ApplicationLogoFind();

// The cells of a card grid as texts, the header row first.
QList<QStringList> GridCellTexts(const CardGrid &grid);
// The text of the rough charges print: a rule of 90 dashes; every row as "|" and each cell but
// the one of column 9, spaces squeezed and padded or cut to 9 characters; a rule after the header
// row. Rows end with CR LF.
QString DebtsGridText(const QList<QStringList> &cells);
// The same for the general lessons: columns 3 to 9 only, each after "| ", of 30, 12, 11, 5, 5, 5
// and 5 characters.
QString GeneralLessonsGridText(const QList<QStringList> &cells);

// The lessons line of the charges card: the lessons joined by ", "; "" when there are none (the
// report keeps its own text then).
QString LessonListText(const QStringList &lessons);

// The one argument of the lesson card program: ten lines joined by CR LF.
struct LessonCardJob {
    QString dataFolder, branchDb;
    qint64 branchId = 0, schoolId = 0, enrolmentId = 0;
    QString printer;
};
QString LessonCardArgument(const LessonCardJob &job);

}  // namespace varto
