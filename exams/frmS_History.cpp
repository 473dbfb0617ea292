#include "exams/frmS_History.h"

#include "core/messages_counters.h"
#include "lib/text_utils.h"
#include "shell/main_commands.h"
#include "students/students.h"

#include <QMap>

namespace varto {

frmS_History::frmS_History(QWidget *parent) : QDialog(parent)
{
    const QMap<QString, Variant> e = StudentsFormCurrentEnrolment();
    Instance = NullToDefault(e.value(QStringLiteral("INSTANCE"))).toInt();
    LastIstId = NullToDefault(e.value(QStringLiteral("LASTISTID"))).toInt();
    Lesson = NullToDefault(e.value(QStringLiteral("MAUHMA"))).toString();
    StudentLine = ShownStudentGet().nameLabel;
    const QStringList lines{StudentLine, QStringLiteral("Μάθημα: ") + Lesson,
                            QStringLiteral("Περίοδος: ") + QString::number(Instance)};
    controls = StandInDialogBuild(this, "frmS_History", QStringLiteral("Ιστορικό μαθήματος"), lines,
                                  GetMessage(kMsgWindowNotBuilt, {Variant(QStringLiteral("frmS_History"))}));
}

QWidget *HistoryFormCreate(QWidget *parent)
{
    return new frmS_History(parent);
}

}  // namespace varto
