#include "core/working_state.h"

#include "lib/new_data_folder.h"
#include "lib/stored_sql.h"

namespace varto {

namespace {

QString inFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

QString inFolder(const QString &folder, const char *name)
{
    return inFolder(folder, QString::fromUtf8(name));
}

}  // namespace

QStringList PreparedDataFolders()
{
    return DataFolderPreparedFolders();
}

void WorkingState::setProgramFolder(const QString &programFolder)
{
    DataFoldersListPath = inFolder(programFolder, kFolderListFile);
}

void WorkingState::setDataFolder(const QString &folder)
{
    DataFolderPath = folder;
    CommonDBPath = inFolder(folder, kCommonDbFile);
    if (BranchDBFileName.isEmpty())
        BranchDBFileName = QString::fromUtf8(kDefaultBranchDbFile);
    BranchDBPath = inFolder(folder, BranchDBFileName);
    RegistryBookDBPath = inFolder(folder, kRegistryBookDbFile);
    UserActionsDBPath = inFolder(folder, kUserActionsDbFile);
    WorkDBPath = inFolder(folder, kWorkDbFile);
    TemplateDBPath = inFolder(folder, kTemplateDbFile);
    ReportsFolderPath = inFolder(folder, "REPORTS");
    PicturesFolderPath = inFolder(folder, "PICT");
    ScrapFolderPath = inFolder(folder, "SCRAP");
    InvTemplatesFolderPath = inFolder(folder, "InvTemplates");
    PaymentsImportsFolderPath = inFolder(folder, "PaymentsImports");
    RefundImportsFolderPath = inFolder(folder, "RefundImports");
    SetStoredSqlDatabase(CommonDBPath);
}

void WorkingState::setBranchDBFileName(const QString &fileName)
{
    BranchDBFileName = fileName;
    BranchDBPath = inFolder(DataFolderPath, fileName);
}

void WorkingState::setRegistryBook(const QString &fileName)
{
    RegistryBookDBPath =
        fileName.isEmpty() ? inFolder(DataFolderPath, kRegistryBookDbFile) : inFolder(DataFolderPath, fileName);
}

void WorkingState::setPreparedFolders()
{
    ActionsFolderPath = inFolder(DataFolderPath, "ACTIONS");
    GeneralFilesFolderPath = inFolder(DataFolderPath, "GENF");
    StudentFoldersPath = inFolder(DataFolderPath, "GENF/STFOLD");
    TeacherFoldersPath = inFolder(DataFolderPath, "GENF/TCFOLD");
    InvoicesFolderPath = inFolder(DataFolderPath, "INVOICES");
    TemplatesFolderPath = inFolder(DataFolderPath, "TEMPLATES");
    UndoFolderPath = inFolder(DataFolderPath, "UNDO");
}

WorkingState &State()
{
    static WorkingState state;
    return state;
}

}  // namespace varto
