#pragma once
// The issue of a series of receipts for a period, opened from the student card on the shown student.
// The window stands in until the series is issued in it.

#include "lib/stand_in_dialog.h"
#include "platform/base/variant.h"

#include <QDialog>
#include <QString>

namespace varto {

using platform::Variant;

class frmO_AutoAPY : public QDialog {
public:
    explicit frmO_AutoAPY(QWidget *parent = nullptr);

    Variant Agm;  // the shown student's number, read when it opens

    StandInControls controls;
};

}  // namespace varto
