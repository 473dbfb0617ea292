// The upgrade program: brings every database of the installation to the model files of its
// working folder (Pmodel.mdb, Cmodel.mdb, Tmodel.mdb, YPPOBOOK_MODEL.MDB). It takes no command
// line; start it with its own folder, where the models lie, as the current folder. Exit code 0
// after a whole run, 1 otherwise.

#include "tools/upgrade/frmMain.h"

#include "lib/side_program.h"

#include "platform/ui/application.h"
#include "platform/ui/prompts.h"

#include <QDir>

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QStringLiteral("VartoUpdate"), QStringLiteral("Varto 2000"));
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("VARTO_UPDATE_WAIT_MS", &ok);
    if (ok)
        upgrade::frmMain::setWaitMs(wait);

    const std::optional<upgrade::InstallationPaths> paths = upgrade::DatabasesLocate();
    if (!paths) {
        platform::ui::messageBox(QString::fromUtf8(upgrade::kInstallationNotFound), platform::ui::Buttons::Ok);
        return 1;
    }
    upgrade::frmMain form(*paths, QDir::currentPath());
    form.exec();
    return form.runWhole() ? 0 : 1;
}
