#include "payments/frmO_AutoAPY.h"

#include "core/messages_counters.h"
#include "lib/text_utils.h"
#include "shell/main_commands.h"
#include "students/students.h"

#include <QMap>

namespace varto {

frmO_AutoAPY::frmO_AutoAPY(QWidget *parent) : QDialog(parent)
{
    const ShownStudent student = ShownStudentGet();
    Agm = student.agm;
    const QStringList lines{student.nameLabel, student.agmLabel};
    controls = StandInDialogBuild(this, "frmO_AutoAPY", QStringLiteral("Μαζική έκδοση παραστατικών"), lines,
                                  GetMessage(kMsgWindowNotBuilt, {Variant(QStringLiteral("frmO_AutoAPY"))}));
}

QWidget *AutoReceiptsFormCreate(QWidget *parent)
{
    return new frmO_AutoAPY(parent);
}

}  // namespace varto
