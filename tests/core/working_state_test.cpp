/*
 * Checks that a new WorkingState is blank and that its setters work out the file paths again from
 * the folders and file names they are given. The paths are compared as text. Setting the data
 * folder also changes the program-wide database for stored SQL, so the test of the paths has to
 * put that back.
 */
#include "lib/new_data_folder.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"

#include <gtest/gtest.h>

using namespace varto;

namespace {

TEST(WorkingState, StartsEmptyZeroAndFalse)
{
    const WorkingState s;
    EXPECT_TRUE(s.DataFolderPath.isEmpty());
    EXPECT_TRUE(s.CommonDBPath.isEmpty());
    EXPECT_TRUE(s.CurrentUserCode.isEmpty());
    EXPECT_EQ(s.StartStudentID, 0);
    EXPECT_EQ(s.CurrentBranchID, 0);
    EXPECT_FALSE(s.StartedFromView);
    EXPECT_FALSE(s.AutoReceiptsRunning);
    EXPECT_TRUE(s.SchoolYearStart.isEmpty());
}

TEST(WorkingState, PathsDeriveFromTheDataFolderAndChangeTogether)
{
    // Kept here because setDataFolder below points the shared value at the new COMMON.MDB; the
    // last line restores it for later tests.
    const QString before = StoredSqlDatabase();
    WorkingState s;
    s.setProgramFolder(QStringLiteral("/opt/varto"));
    s.setDataFolder(QStringLiteral("/srv/school/DB"));
    const struct {
        QString actual;
        const char *expected;
    } paths[] = {
        {s.DataFoldersListPath, "/opt/varto/VartoDBs.txt"},
        {s.CommonDBPath, "/srv/school/DB/COMMON.MDB"},
        {s.BranchDBFileName, "P001.MDB"},
        {s.BranchDBPath, "/srv/school/DB/P001.MDB"},
        {s.RegistryBookDBPath, "/srv/school/DB/YPPOBOOK.MDB"},
        {s.UserActionsDBPath, "/srv/school/DB/UserActions.MDB"},
        {s.WorkDBPath, "/srv/school/DB/SCRAP/Ttable.mdb"},
        {s.TemplateDBPath, "/srv/school/DB/REPORTS/TEMPLATE.MDB"},
        {s.ReportsFolderPath, "/srv/school/DB/REPORTS"},
        {s.PicturesFolderPath, "/srv/school/DB/PICT"},
        {s.ScrapFolderPath, "/srv/school/DB/SCRAP"},
        {s.InvTemplatesFolderPath, "/srv/school/DB/InvTemplates"},
        {s.PaymentsImportsFolderPath, "/srv/school/DB/PaymentsImports"},
        {s.RefundImportsFolderPath, "/srv/school/DB/RefundImports"},
    };
    for (const auto &p : paths)
        EXPECT_EQ(p.actual.toStdString(), p.expected);
    EXPECT_EQ(StoredSqlDatabase(), s.CommonDBPath);
    EXPECT_TRUE(s.UndoFolderPath.isEmpty());  // until the start-up prepares the folders

    s.setPreparedFolders();
    EXPECT_EQ(s.StudentFoldersPath.toStdString(), "/srv/school/DB/GENF/STFOLD");
    EXPECT_EQ(s.UndoFolderPath.toStdString(), "/srv/school/DB/UNDO");
    EXPECT_EQ(DataFolderPreparedFolders().size(), 10);

    s.setBranchDBFileName(QStringLiteral("001SY24_25.MDB"));
    EXPECT_EQ(s.BranchDBPath.toStdString(), "/srv/school/DB/001SY24_25.MDB");
    // The branch file name chosen above outlives the change of folder, so just the folder part of
    // BranchDBPath differs.
    s.setDataFolder(QStringLiteral("/home/x/DB"));
    EXPECT_EQ(s.BranchDBPath.toStdString(), "/home/x/DB/001SY24_25.MDB");
    s.setRegistryBook(QStringLiteral("YPPOBOOK2.MDB"));
    EXPECT_EQ(s.RegistryBookDBPath.toStdString(), "/home/x/DB/YPPOBOOK2.MDB");
    // An empty name brings back the default file, YPPOBOOK.MDB, in the current data folder.
    s.setRegistryBook(QString());
    EXPECT_EQ(s.RegistryBookDBPath.toStdString(), "/home/x/DB/YPPOBOOK.MDB");
    SetStoredSqlDatabase(before);
}

}  // namespace
