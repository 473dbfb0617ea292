#include "enrolment/message_tip.h"

#include "settings/settings.h"

namespace varto {

void MessageTipShow(const QString &text, double displaySeconds, double height, double width)
{
    auto *tip = new frmT_MessageShow;  // deletes itself when it closes
    tip->Show(text, displaySeconds, height, width);
}

}  // namespace varto
