#pragma once
// The exams of the general lesson chosen on the student card. The window stands in until the exams
// of general lessons are recorded in it; the card is read again after it closes.

#include "lib/stand_in_dialog.h"
#include "platform/base/variant.h"

#include <QDialog>
#include <QString>

namespace varto {

using platform::Variant;

class frmS_ExamYpmau : public QDialog {
public:
    explicit frmS_ExamYpmau(QWidget *parent = nullptr);

    qint64 EnrolmentId = 0;  // ETHSIA_ID of the general lesson
    QString Lesson;  // MAUHMA

    StandInControls controls;
};

}  // namespace varto
