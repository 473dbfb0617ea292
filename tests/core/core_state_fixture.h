#pragma once
// A data folder made from the model databases (COMMON.MDB and P001.MDB) with the working state
// pointed at it: branch 1, school 1, and a common application-data folder of its own. Lines that
// the core writes to the text log are collected in logLines_.

#include "core/core_log_hook.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "support/db_fixture.h"

#include <QStringList>

namespace testsupport {

class CoreStateTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        savedState_ = varto::State();
        savedStoredSql_ = varto::StoredSqlDatabase();
        common_ = makeModelDb(QStringLiteral("COMMON"), QStringLiteral("data/COMMON.MDB"));
        branch_ = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P001.MDB"));
        PointStateAt(path(QStringLiteral("data")));
        savedHook_ = varto::SetCoreLogHook([this](const QString &line) {
            logLines_.append(line);
            return true;
        });
    }
    void TearDown() override
    {
        varto::SetCoreLogHook(savedHook_);
        varto::State() = savedState_;
        varto::SetStoredSqlDatabase(savedStoredSql_);
        DbTest::TearDown();
    }

public:
    // The working state of a program that works on the data folder (also used by child processes).
    static void PointStateAt(const QString &dataFolder)
    {
        varto::WorkingState &s = varto::State();
        s = varto::WorkingState();
        s.setDataFolder(dataFolder);
        s.CommonAppDataPath = dataFolder + QStringLiteral("/appdata/");
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
    }

protected:
    QString common_, branch_;
    QStringList logLines_;

private:
    varto::WorkingState savedState_;
    QString savedStoredSql_;
    varto::CoreLogHook savedHook_;
};

}  // namespace testsupport
