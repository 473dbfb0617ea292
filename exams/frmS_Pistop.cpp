#include "exams/frmS_Pistop.h"

#include "core/messages_counters.h"
#include "lib/text_utils.h"
#include "shell/main_commands.h"
#include "students/students.h"

#include <QMap>

namespace varto {

frmS_Pistop::frmS_Pistop(QWidget *parent) : QDialog(parent)
{
    const ShownStudent student = ShownStudentGet();
    Agm = student.agm;
    const QMap<QString, Variant> e = StudentsFormCurrentEnrolment();
    EnrolmentId = NullToDefault(e.value(QStringLiteral("ETHSIA_ID"))).toInt();
    Lesson = NullToDefault(e.value(QStringLiteral("MAUHMA"))).toString();
    const QStringList lines{student.nameLabel, QStringLiteral("Μάθημα: ") + Lesson};
    controls = StandInDialogBuild(this, "frmS_Pistop", QStringLiteral("Βεβαίωση σπουδών"), lines,
                                  GetMessage(kMsgWindowNotBuilt, {Variant(QStringLiteral("frmS_Pistop"))}));
}

QWidget *CertificateFormCreate(QWidget *parent)
{
    return new frmS_Pistop(parent);
}

}  // namespace varto
