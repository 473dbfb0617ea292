#pragma once
// The history of the enrolment chosen on the student card (its period, last history line and lesson),
// under the student's name line. The window stands in until the history lines are shown in it.

#include "lib/stand_in_dialog.h"
#include "platform/base/variant.h"

#include <QDialog>
#include <QString>

namespace varto {

using platform::Variant;

class frmS_History : public QDialog {
public:
    explicit frmS_History(QWidget *parent = nullptr);

    qint64 Instance = 0;  // the enrolment's period (INSTANCE)
    qint64 LastIstId = 0;  // its last history line (LASTISTID)
    QString Lesson;  // MAUHMA
    QString StudentLine;  // the card's name line

    StandInControls controls;
};

}  // namespace varto
