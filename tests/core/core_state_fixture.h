#pragma once
// A data folder made from the model databases (COMMON.MDB and P001.MDB) with the working state
// pointed at it: branch 1, school 1, and a common application-data folder of its own. Lines that
// the core writes to the text log are collected in logLines_.

#include "core/core_log_hook.h"
#include "core/data_folder_state.h"

#include <QStringList>

namespace testsupport {

class CoreStateTest : public WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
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
        WorkingStateTest::TearDown();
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
    varto::CoreLogHook savedHook_;
};

}  // namespace testsupport
