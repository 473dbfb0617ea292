#pragma once
// The main program's working state: where the data lie, which databases the procedures open, who
// works, on which branch, school and school year, and how this run is identified. Start-up fills
// it, the branch choice changes the branch and school, every other procedure reads it. Texts start
// empty, numbers 0 and flags false.
//
// The paths that derive from the data folder change only together, through setDataFolder,
// setBranchDBFileName, setRegistryBook and setPreparedFolders.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

namespace varto {

// Names in a data folder (and the program folder) that the system relies on.
inline constexpr char kFolderListFile[] = "VartoDBs.txt";
inline constexpr char kTextLogFile[] = "VartoLog.txt";
// The databases lie where a new data folder puts them (ModelDatabasePlace).

class WorkingState {
public:
    // Data folder and database paths
    QString DataFoldersListPath;
    QString DataFolderPath;
    QString CommonDBPath;
    QString BranchDBFileName;
    QString BranchDBPath;
    QString RegistryBookDBPath;
    QString UserActionsDBPath;
    QString WorkDBPath;
    QString TemplateDBPath;
    QString ReportsFolderPath;
    QString PicturesFolderPath;
    QString ScrapFolderPath;
    QString InvTemplatesFolderPath;
    QString PaymentsImportsFolderPath;
    QString RefundImportsFolderPath;
    QString ActionsFolderPath;
    QString GeneralFilesFolderPath;
    QString StudentFoldersPath;
    QString TeacherFoldersPath;
    QString InvoicesFolderPath;
    QString TemplatesFolderPath;
    QString UndoFolderPath;
    QString CommonAppDataPath;  // ends with the separator

    // Operator, branch, school and run
    QString InstanceGUID;
    QString TerminalName;
    bool StartedFromView = false;
    qint32 StartStudentID = 0;
    QString CurrentUserCode;  // USER_CODE as stored: the code's keyed hash, never the typed code
    QString CurrentUserName;
    qint32 CurrentUserID = 0;
    qint32 CurrentUserRole = 0;
    QString CurrentUserOperationsExcluded;
    qint32 CurrentBranchID = 0;
    qint32 CurrentSchoolID = 0;
    platform::Variant SchoolYearStart;

    // Values passed between forms and modes
    platform::Variant PickListResult;
    bool AutoReceiptsRunning = false;
    QString EmailPackageFilePath;

    // The folder list file beside the program.
    void setProgramFolder(const QString &programFolder);
    // The data folder and every path that start-up derives from it; the branch database keeps
    // its file name ("P001.MDB" until a branch is chosen). The common database also becomes the
    // one that holds the stored SQL texts.
    void setDataFolder(const QString &folder);
    // The current branch's database (or an earlier year's archive) in the data folder.
    void setBranchDBFileName(const QString &fileName);
    // The branch's registry-book database; an empty name keeps "YPPOBOOK.MDB".
    void setRegistryBook(const QString &fileName);
    // The paths of the folders that the start-up prepares in the data folder.
    void setPreparedFolders();
};

// The one working state of the program.
WorkingState &State();

}  // namespace varto
