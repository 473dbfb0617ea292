#pragma once
// The search of the reprint window (frmO_ApodReprint) without widgets: the criteria checked and
// turned into the log query, the text a logged row prints, and the text copy of a document that
// the log does not hold.

#include "lib/stored_sql.h"

#include <QString>
#include <optional>

namespace varto {

// What the operator typed into the three boxes.
struct ReprintCriteria {
    QString studentNumber;  // AGM
    QString number;  // the document number, or part of it
    QString date;  // the issue date
};

// Removes every blank from the student number and the date (the boxes then show them so) and
// checks them: the student number empty or digits only, the date empty or a valid date.
// Nothing when a check fails (message 221); otherwise the query of the logged texts that match
// any criterion given: the student number, a document number that contains the typed text
// (matched literally) or the issue date.
std::optional<BoundSql> ReprintSearchQuery(ReprintCriteria &criteria);

// The text a logged row prints: the corrected text of its last print, or the text as created.
QString ReprintRowText(const platform::Variant &textPrinted, const platform::Variant &textCreated);

// The text copy in the folder of a document of the branch whose number is exactly the typed one
// (trimmed), named as the copies are (branch, document id, "#", number, "#", person, ".txt");
// the first such file in name order, or "" when there is none. The number is made file-name safe
// as the copies' names are, and compared as text: it never reaches another folder or a pattern.
QString ReprintTextCopyFind(const QString &folder, qint32 branchId, const QString &number);

}  // namespace varto
