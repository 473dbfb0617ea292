#pragma once
// A data folder of one branch for the benchmarks of the main program's windows: the common and
// the branch database (P001.MDB) built from the models in the temporary folder, made the working
// state's. Returns the data folder.

#include "bench_data.h"
#include "core/working_state.h"
#include "lib/model_databases.h"

#include <QDir>

namespace bench {

inline QString branchDataFolderUse(const QTemporaryDir &tmp)
{
    useInstallation(tmp);
    const QString folder = tmp.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    varto::ModelDatabaseBuild(QStringLiteral("COMMON"), folder + QStringLiteral("/COMMON.MDB"));
    varto::ModelDatabaseBuild(QStringLiteral("P001"), folder + QStringLiteral("/P001.MDB"));
    varto::WorkingState &s = varto::State();
    s.setDataFolder(folder);
    s.setBranchDBFileName(QStringLiteral("P001.MDB"));
    s.setPreparedFolders();
    s.CurrentBranchID = 1;
    return folder;
}

}  // namespace bench
