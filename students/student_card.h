#pragma once
// What the student card shows, worked out without widgets: the texts of its lines, the enrolment
// test, the public-school class, the folder mark, the layout of the students' main form in twips
// and the readings of its settings.

#include "platform/base/variant.h"

#include <QString>
#include <functional>

namespace varto {

using platform::Variant;

// The current student's field of that name (Null when it has no value).
using StudentFieldReader = std::function<Variant(const char *field)>;

// The lines of the card, as the payment dialog copies the name and address lines into a receipt.
struct StudentCardTexts {
    QString name;  // lblStudent: "<surname> <first name> (<father's name>)"
    QString address;  // LblStudentAddress
    QString phones;  // LblStudentPhone
    QString birth;  // Lbl_BirthInfo, without the public-school class
    QString profession;  // Lbl_Proffession
};
StudentCardTexts StudentCardTextsOf(const StudentFieldReader &field);

// " [ <class name> ]" of the PublicSchoolClass row of that rank in the branch database; "" for
// rank 0 or a rank that no row has.
QString PublicSchoolClassText(const Variant &classRank);

// True when stored SQL 23 gives a row for the student number: the student counts as enrolled.
bool StudentIsEnrolled(double agm);

// True when the folder holds at least one ordinary file (subfolders do not count).
bool FolderHasFiles(const QString &folder);

// The search pause of setting SearchTimerInterval in milliseconds: a missing, non-numeric or
// negative value counts as 0 (searching with Enter).
int StudentSearchPause(const Variant &setting);
// The tab that the operator's STUD_SSTab names; any value other than 0 to 5 gives tab 0.
int StudentTabOf(const Variant &stored);

// The places that the students' main form gives its controls for a window size, in twips.
struct StudentsFormLayout {
    int width = 0;  // the width laid out: at least 9000
    int tabWidth = 0, gridWidth = 0;
    int commentsWidth = 0;
    int rowTop = 0;  // top of the comments row and of the navigation area
    int tabHeight = 0;
    int nameWidth = 0;
    int folderLeft = 0;
};
StudentsFormLayout StudentsFormLayoutFor(int widthTwips, int heightTwips, int commentsLeft, int nameLeft,
                                         int folderWidth);

// The designed sizes of the photo box and the largest a photo is shown at (it is cut, not scaled).
inline constexpr int kPhotoMaxWidthTwips = 1650;
inline constexpr int kPhotoMaxHeightTwips = 1600;
// The width of the position bar's track.
inline constexpr int kPositionTrackTwips = 4245;
// The position bar's width for a place in the list (from 0) of so many students.
int StudentPositionBarWidth(int position, int count);

}  // namespace varto
