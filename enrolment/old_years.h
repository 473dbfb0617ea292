#pragma once
// The charges a student had in earlier school years: the year archives of the branch in the data
// folder ("<branch code>SY<yy>_<yy>.MDB"), each opened read-only, and the charges of the student in
// one of them (the window frmS_OldYearsDebts).

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace varto {

using platform::Variant;

// The caption of the window follows the student label.
inline constexpr char16_t kOldYearsCaption[] = u" - Οικονομικό ιστορικό";
// The message when the student has no charges in any archive (his number follows).
inline constexpr char16_t kOldYearsNoneText[] = u"Δεν βρέθηκαν χρεώσεις σε προηγούμενα σχολικά έτη με ΑΓΜ: ";
// The comment of a charge paid on credit.
inline constexpr char16_t kOldYearOnCreditText[] = u"Επί πιστώσει";
// The grid's header.
inline constexpr char16_t kOldYearsHeader[] =
    u"Μάθημα|Αιτία |Χρέωση| Πίστωση |Υπόλοιπο|Έκπ%|Αρ. απόδ.|Ημ. Χρέωσ.|Ημ. είσπ.|ID|Σχόλια";

// A year archive that holds charges of the student: the years as "24_25" and the file's path.
struct OldYearArchive {
    QString years;
    QString path;
};

// The archives of the branch in the folder that hold charges of the student not marked deleted,
// the years 81..99 first, then 00..80, in order. An archive whose year places are not digits, or
// that cannot be opened or read, is skipped and written to the text log.
QList<OldYearArchive> OldYearArchivesList(const QString &folder, const QString &branchCode, const Variant &agm);

// Whether the archive holds charges of the student not marked deleted (raises when it cannot be read).
bool StudentExist(const QString &archivePath, const Variant &agm);

// One charge of the archive as the grid shows it: the eleven cells (amounts "#.##0,00"), grey when
// nothing is owed (balance 0,00 or less), on credit when the archive holds a cash line of the
// charge on credit that is not cancelled (then "Επί πιστώσει" in the comments).
struct OldYearCharge {
    QStringList cells;
    bool grey = false;
    bool onCredit = false;
};
QList<OldYearCharge> OldYearChargesRead(const QString &archivePath, const Variant &agm, qint64 schoolId);

// The window for the student shown in the students' form, modal; returns once it has closed.
void OldYearsDebtsShow(QWidget *parent);

}  // namespace varto
