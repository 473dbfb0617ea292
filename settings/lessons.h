#pragma once
// The lessons of a school (LESSONS of the branch database) as the lessons window keeps them: the
// checks of an entry, whether a lesson's name is used elsewhere, the buffered save that never
// overwrites another operator's save, the deletion, the find, the print-out lines, and the class
// sets with their levels. No widgets here: the window reads its controls and calls these.

#include "platform/base/variant.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Variant;

// A lesson's fields by name, as the window writes them.
using LessonValues = QMap<QString, Variant>;

// A field's value as its box shows it: "" for Null.
QString LessonFieldText(const Variant &value);

// The fields of LESSONS that the window shows and writes (the key aside).
QStringList LessonFields();

// What the window checks before a save, in the order it checks them.
struct LessonTableEntry {
    QString name;  // MAUHMA
    QString fullTitle;  // FULLTITLE
    QString classSet;  // CLASS_SET as the class-set box shows it
    QString kind;  // XARAKTHRAS: "Ε" special, "Υ" compulsory
    bool isNew = false;
    qint32 lessonId = 0;  // the edited lesson (not for a new one)
    QString shownName;  // the name of the lesson made current last
};
enum class LessonEntryFault { None, NameMissing, FullTitleMissing, ClassSetMissing, NameTaken };
// The catalogue message of a fault (104, 124, 121, 37), 0 for None.
int LessonEntryFaultMessage(LessonEntryFault fault);
// The first fault of the entry. The name is looked up among the school's lessons (every letter
// case and accent alike, the edited lesson left out) only for a new lesson or when the name
// differs from the shown name in more than letter case.
LessonEntryFault LessonEntryCheck(const QString &dbPath, qint32 schoolId, const LessonTableEntry &entry);

// Whether another lesson of the school has the name, in any letter case and with or without
// accents; exceptId (when above 0) is left out.
bool LessonNameTaken(const QString &dbPath, qint32 schoolId, const QString &name, qint32 exceptId);

// Whether a live enrolment, teacher's lesson or group of the branch (every school) carries the
// name, in any letter case and with or without accents. Charges are not looked at.
bool LessonIsInUse(const QString &dbPath, const QString &name);

// The text of the presences box when it is left: the digits as typed, else "0" (an empty text,
// blanks and letters alike).
QString LessonChargeEveryText(const QString &text);

enum class LessonSaveResult {
    Saved,
    ChangedMeanwhile,  // another operator saved the lesson after it was read; nothing written
    Gone,  // the lesson is no longer there; nothing written
};
struct LessonSaveOutcome {
    LessonSaveResult result = LessonSaveResult::Saved;
    qint32 lessonId = 0;
};
// Writes a lesson in one short transaction: a new one (isNew) is added and its counter becomes the
// outcome's code; otherwise the lesson lessonId is changed only while its stored fields still
// equal asRead (what the window showed when the edit began). SCHOOL_ID becomes schoolId and an
// empty RELATIVES is stored as Null. After the commit the user action "Lessons Lesson New/Edit"
// is logged with the row.
LessonSaveOutcome LessonTableSave(const QString &dbPath, qint32 schoolId, bool isNew, qint32 lessonId,
                             const LessonValues &values, const LessonValues &asRead);

// Removes the lesson's row (a real deletion), logging "Lessons Lesson to Delete" with the row
// first. False when no row has the code.
bool LessonDelete(const QString &dbPath, qint32 lessonId);

// The lesson a find text makes current among the lessons of the list (their codes in list order):
// an empty text (after trimming) the first; only digits the lesson of that code; anything else
// the first whose name begins with the text, in any letter case, the text taken literally (so
// "%" and "_" match only themselves). Nothing when no lesson fits.
std::optional<qint32> LessonFind(const QString &dbPath, qint32 schoolId, const QString &text,
                                 const QList<qint32> &listIds);

// The full names offered for a lesson of the kind: those of the school's lessons of kind "Υ";
// nothing for another kind.
QStringList FullTitleList(const QString &dbPath, const QString &kind, qint32 schoolId);

// One line of the lessons print-out: the code right-aligned in 4 (cut to 4), ") ", the name filled
// with "." to 25 (cut to 25), then recognition mark, kind and related lessons, each after a blank;
// Null fields give nothing.
QString LessonsPrintLine(const Variant &lessonId, const Variant &name, const Variant &recognised, const Variant &kind,
                         const Variant &relatives);
// Writes the school's lessons (by name, or by code) into a new file "Lessons" + six digits +
// ".TMP" of the scrap folder, one line each, Windows Greek with CR LF; the file's path, or "" when
// the school has no lesson (no file is made then).
QString LessonsPrintOut(const QString &dbPath, qint32 schoolId, bool byCode, const QString &scrapFolder);

// The levels of a class set: for each level, its code, ")", a no-break space, its name and a
// blank; "" for a set without levels.
QString ClassSetLevelsText(const QString &dbPath, qint32 classSet);
// The number of class sets (rows of LEVEL_SETS).
int ClassSetCount(const QString &dbPath);
// The highest class set number; nothing without sets.
std::optional<qint32> ClassSetHighest(const QString &dbPath);

}  // namespace varto
