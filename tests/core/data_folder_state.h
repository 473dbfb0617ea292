#pragma once
// The working state pointed at a data folder of the test, and put back afterwards.

#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "support/data_folder_fixture.h"

namespace testsupport {

class WorkingStateTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        saved_ = varto::State();
        savedStoredSql_ = varto::StoredSqlDatabase();
    }
    void TearDown() override
    {
        varto::State() = saved_;
        varto::SetStoredSqlDatabase(savedStoredSql_);
        DataFolderTest::TearDown();
    }
    // Makes a whole data folder and makes it the working state's.
    QString useNewDataFolder(const QString &name = QStringLiteral("data"))
    {
        const QString folder = makeDataFolder(name);
        varto::State().setDataFolder(folder);
        return folder;
    }

private:
    varto::WorkingState saved_;
    QString savedStoredSql_;
};

}  // namespace testsupport
