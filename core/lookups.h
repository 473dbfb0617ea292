#pragma once
// Single-value lookups in the branch database: the names of the teacher and of the supervising
// teacher of a teacher's lesson (K_ETHSIA), a teacher's name by code (K_MASTER), a class's name
// (LEVELS), the teacher code of a lesson and a student's record number from the student number.
//
// Names come in two forms: short, "surname first-name"; long, "surname F. first-name" with the
// first letter of the father's name. A name field without a value reads as empty text.

#include <QString>

namespace varto {

// Texts that the name lookups give when a row is missing; callers compare with them.
inline constexpr char kLessonMissing[] = "error 1";
inline constexpr char kTeacherMissing[] = "error 2";
inline constexpr char kNoTeacherName[] = "Χωρίς διδάσκοντα";
inline constexpr char kNoClassName[] = "Λάθος τάξη";

// The teacher of the lesson, long form with withFatherInitial, else short; "error 1" when the
// lesson is missing, "error 2" when its teacher is.
QString TeacherNameOfAssignment(long kEtId, bool withFatherInitial);

// The supervising teacher (EPIBLEPVN, no value counting as 0) of the lesson in the same forms;
// "%ERROR%" when the lesson or that teacher is missing.
QString SupervisorNameOfAssignment(long kEtId, bool withFatherInitial);

// The teacher of that code in the long form; "Χωρίς διδάσκοντα" when there is none.
QString TeacherNameGet(long teachCode);

// The class's name (GREEK); "Λάθος τάξη" when no class has the code.
QString ClassNameGet(const QString &classCode);

// The lesson's teacher code as stored, even when that teacher no longer exists; 0 when the
// lesson is missing or has none.
long TeacherCodeOfAssignment(long kEtId);

// The lesson's supervising teacher when it has one, else its teacher; 0 for a number below 1
// (without reading the database) and, after the lookup's message, for a missing lesson.
long SupervisorOrTeacherCode(long kEtId);

// The record number (ID) of the student with that student number; 0 when there is none.
long StudentIDByAGM(long agm);

}  // namespace varto
