/*
 * Builds the paths inside the data folder and keeps them in the one object that State() hands out.
 * setDataFolder comes before the other setters except setProgramFolder, since they build on
 * DataFolderPath. A later call of it puts the registry book back to its default name and leaves
 * the paths of setPreparedFolders on the earlier folder, so setRegistryBook and setPreparedFolders
 * have to follow it again.
 */
#include "core/working_state.h"

#include "lib/model_databases.h"
#include "lib/stored_sql.h"

namespace varto {

namespace {

QString inFolder(const QString &folder, const QString &name)
{
    // The separator is always added, so an empty folder turns "UNDO" into "/UNDO", in the root of
    // the file system.
    return folder + QLatin1Char('/') + name;
}

QString inFolder(const QString &folder, const char *name)
{
    return inFolder(folder, QString::fromUtf8(name));
}

}  // namespace

void WorkingState::setProgramFolder(const QString &programFolder)
{
    DataFoldersListPath = inFolder(programFolder, kFolderListFile);
}

void WorkingState::setDataFolder(const QString &folder)
{
    DataFolderPath = folder;
    CommonDBPath = inFolder(folder, ModelDatabasePlace(QStringLiteral("COMMON")));
    // A name chosen earlier survives a change of folder: "P002.MDB" with the folder "/data/b"
    // gives "/data/b/P002.MDB".
    if (BranchDBFileName.isEmpty())
        BranchDBFileName = ModelDatabasePlace(QStringLiteral("P001"));
    BranchDBPath = inFolder(folder, BranchDBFileName);
    RegistryBookDBPath = inFolder(folder, ModelDatabasePlace(QStringLiteral("YPPOBOOK")));
    UserActionsDBPath = inFolder(folder, ModelDatabasePlace(QStringLiteral("UserActions")));
    WorkDBPath = inFolder(folder, ModelDatabasePlace(QStringLiteral("Ttable")));
    TemplateDBPath = inFolder(folder, ModelDatabasePlace(QStringLiteral("TEMPLATE")));
    ReportsFolderPath = inFolder(folder, "REPORTS");
    PicturesFolderPath = inFolder(folder, "PICT");
    ScrapFolderPath = inFolder(folder, "SCRAP");
    InvTemplatesFolderPath = inFolder(folder, "InvTemplates");
    PaymentsImportsFolderPath = inFolder(folder, "PaymentsImports");
    RefundImportsFolderPath = inFolder(folder, "RefundImports");
    // Has to follow the assignment of CommonDBPath above, or the stored SQL would still be tied to
    // the earlier folder's database.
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
        fileName.isEmpty() ? inFolder(DataFolderPath, ModelDatabasePlace(QStringLiteral("YPPOBOOK"))) : inFolder(DataFolderPath, fileName);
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
