#pragma once
// The import window of write-off files ("Διαγραφές χρεώσεων"): the collection import's window
// with the write-off kind (refund_import.h).

#include "payments/frmO_PaymentsInsert.h"
#include "payments/refund_import.h"

namespace varto {

class frmO_Refund : public frmO_PaymentsInsert {
public:
    explicit frmO_Refund(QWidget *parent = nullptr) : frmO_PaymentsInsert(parent, RefundImportKind()) {}

    // The line made ready for its checks; the line becomes the converted line too.
    QString DataLIneFixFormat(QString &line) const { return varto::DataLIneFixFormat(line); }
};

// Opens a new import window of write-off files modally over the parent.
void RefundsImportShow(QWidget *parent);

}  // namespace varto
