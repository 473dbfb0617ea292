#pragma once
// A data folder of one branch for the benchmarks of the main program's windows: the common and
// the branch database (P001.MDB) built from the models in the temporary folder, made the working
// state's. Returns the data folder.

#include "bench_data.h"
#include "core/working_state.h"
#include "lib/model_databases.h"
#include "lib/new_data_folder.h"

#include <QDate>
#include <QDir>
#include <QFile>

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

// A whole data folder made by the data-folder command (every database, the registry books' too),
// with its own installation settings in the temporary folder, made the working state's: branch 1,
// school 1, the school year that starts on `schoolYearStart`. Returns the data folder.
inline QString dataFolderCreateAndUse(const QTemporaryDir &tmp, const QDate &schoolYearStart)
{
    qputenv("VARTO_REGISTRY_ROOT", QFile::encodeName(tmp.filePath(QStringLiteral("registry"))));
    const QString data = tmp.filePath(QStringLiteral("data"));
    varto::NewDataFolderCreate(data, {QStringLiteral("Δοκιμαστής"), QStringLiteral("κωδικός-1")});
    varto::WorkingState &s = varto::State();
    s.setDataFolder(data);
    s.CurrentBranchID = 1;
    s.CurrentSchoolID = 1;
    s.SchoolYearStart = platform::Variant(schoolYearStart);
    return data;
}

}  // namespace bench
