#pragma once
// Posting of the sound lines of a collection file. Each line is one money write, whole or
// nothing: its import row (MOPaymentsImports), and either its rejection, or the amount added to
// the charge's money-order row and to the charge, the collection's receipt found or made with a
// cash line, and, for a surcharge, a new paid charge on the same receipt. The success-file line of
// each posted amount and the errors-file entries are written after the commit. A write that fails
// leaves nothing of the line, which may then be imported again.
//
// An amount is posted only when it fits both what the money-order row sent (less what was
// collected against it) and what the charge still owes now; otherwise the line is rejected as an
// over-payment and its key replaced by a GUID, so that it can be imported again later.

#include "payments/collection_import.h"
#include "payments/money_documents.h"

#include <QDate>
#include <QString>
#include <functional>

namespace varto {

// The collection that a line reports: its date, series, number and id.
struct Collection {
    QDate date;
    QString series;
    QString number;
    QString id;  // CLCID
    QString fullNumber() const { return series + number; }
};

// Runs the writes of one line of an import file as one money write. A write that fails, or that
// finds the database held by another program, leaves nothing of the line and gives it an entry in
// the errors file (message 1153) so that it may be imported again. True when it committed.
bool ImportLineWrite(const QString &errorsFile, const QString &converted, long lineNumber,
                     const std::function<void(MoneyWrite &)> &writer);

// The typed fields of the collection lines' import rows, in item order.
const QList<ImportColumn> &CollectionImportColumns();

// Posts a converted line that passed its checks (its number in state.lineNumber).
void CollectionLinePost(ImportRunState &state, const QString &converted);

// Inside the write: adds the amount paid on the charge to the collection's receipt, the one that
// the import made for the same date, number and student (not cancelled), or a new one, and writes
// its cash line. Gives the success-file line of the amount; a student that is not there gives the
// receipt the name "%ERROR%" and queues its message for after the commit.
QString O_APODAdd(MoneyWrite &w, const Collection &collection, qint64 chargeId, Money amount);

// The success-file line: the name and "-" and the student (40 wide), " - ", the cash line's
// reason (30 wide) and the amount (10 wide, on the right).
QString CollectionSuccessLine(const QString &name, qint64 agm, const QString &reason, Money amount);

}  // namespace varto
