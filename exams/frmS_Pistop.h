#pragma once
// The certificate of studies of the shown student in the enrolment chosen on the card. The window
// stands in until the certificate is built in it.

#include "lib/stand_in_dialog.h"
#include "platform/base/variant.h"

#include <QDialog>
#include <QString>

namespace varto {

using platform::Variant;

class frmS_Pistop : public QDialog {
public:
    explicit frmS_Pistop(QWidget *parent = nullptr);

    QString M_GetMO;  // set by the caller before it is shown
    Variant Agm;  // the student's number
    qint64 EnrolmentId = 0;  // ETHSIA_ID
    QString Lesson;  // MAUHMA

    StandInControls controls;
};

}  // namespace varto
