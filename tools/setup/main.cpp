// Novamo, the set-up program of a new version: started by hand from the update medium (the
// folder that holds it, Operations.txt and the update folders), without a command line. Exit
// code 0 after a whole run or a close, 1 when it stopped.

#include "tools/setup/Form1.h"

#include "lib/side_program.h"
#include "platform/os/program_folder.h"
#include "platform/ui/application.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    varto::SideProgramStart(QString::fromLatin1(novamo::kProgramName), QString::fromLatin1(novamo::kProgramName));
    novamo::Form1 form(platform::os::programFolder());
    if (!form.Form_Load())
        return form.endCode().value_or(1);
    form.show();
    const int code = app.exec();
    return form.endCode().value_or(code);
}
