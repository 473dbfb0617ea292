#include "exams/frmS_ExamYpmau.h"

#include "core/messages_counters.h"
#include "lib/text_utils.h"
#include "shell/main_commands.h"
#include "students/students.h"

#include <QMap>

namespace varto {

frmS_ExamYpmau::frmS_ExamYpmau(QWidget *parent) : QDialog(parent)
{
    const QMap<QString, Variant> e = StudentsFormCurrentGeneralLesson();
    EnrolmentId = NullToDefault(e.value(QStringLiteral("ETHSIA_ID"))).toInt();
    Lesson = NullToDefault(e.value(QStringLiteral("MAUHMA"))).toString();
    const QStringList lines{ShownStudentGet().nameLabel, QStringLiteral("Γενικό μάθημα: ") + Lesson};
    controls = StandInDialogBuild(this, "frmS_ExamYpmau", QStringLiteral("Εξετάσεις γενικού μαθήματος"), lines,
                                  GetMessage(kMsgWindowNotBuilt, {Variant(QStringLiteral("frmS_ExamYpmau"))}));
}

QWidget *GeneralExamsFormCreate(QWidget *parent)
{
    return new frmS_ExamYpmau(parent);
}

}  // namespace varto
