#pragma once
// The criteria of a student-list selection as plain values: what the criteria form holds when the
// operator asks for a run. The selection run works on this, never on the form's controls.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace varto {

// The twelve criteria, in the order of their lights and of the characters of LISTLINKS.Sign.
enum ListCriterion {
    kCritFirstName = 0,
    kCritSurname = 1,
    kCritBirthDate = 2,
    kCritEnrolDate = 3,
    kCritSpecialLessons = 4,
    kCritClasses = 5,
    kCritYearOfStudy = 6,
    kCritTeacher = 7,
    kCritGeneralLessons = 8,
    kCritOwing = 9,
    kCritStatus = 10,
    kCritGroups = 11,
    kCriteriaCount = 12
};

// The outputs of a run, by their option's index.
enum ListOutput {
    kOutLabels = 0,
    kOutList = 1,
    kOutCertificates = 2,
    kOutCategory = 3,
    kOutSet = 4,
    kOutSms = 5,
    kOutUserLists = 6
};

struct ListCriteria {
    std::array<bool, kCriteriaCount> lit{};  // the lights

    QString firstName, surname;  // parts of the names, as typed
    QDate birthFrom{2000, 1, 1}, birthTo{2000, 1, 1};
    QDate enrolledFrom, enrolledTo;
    QString specialLessons;  // chosen-items text: "name", per item
    QString classes;  // chosen-items text of class codes: "code", per item
    QString yearComparison = QStringLiteral("=");  // "=", ">" or "<"
    QString yearText;  // the year of study as typed (its leading number counts)
    std::optional<qint64> teacherCode;  // the chosen teacher; none matches no row
    QString generalLessons;  // chosen-items text
    QDate debtFrom, debtTo;
    QString status;  // the status item: "+ Γραμμένοι", "- Διαγραμμένοι", "? Σε αναμονή" or blank
    bool groupsExclude = false;  // "Να εξαιρεθούν" rather than "Να περιληφθούν"
    QString groups;  // chosen-items text of group names

    bool allSchools = false;  // "Όλες" rather than "Μόνο αυτή"
    bool anyCriterion = false;  // "Διάζευξη": one passed criterion is enough
    QString sortKey;  // "STUDENT", "TEACHER", "MAUHMA", "DEBT" (anything else sorts nothing)
    int output = kOutList;

    // What the outputs show of the choices.
    QString teacherShown;  // the teacher's name as the picker shows it
    QString sortShown;  // the sort choice as shown
    QString sortOrdering;  // its bound value: the ordering of the printed list
    bool numOnly = false;  // "Μόνο αριθμητικά αποτελέσματα": the list prints only its counts
};

}  // namespace varto
