/*
 * Checks how a data folder is completed at the start and whether the places of its databases agree
 * with the working state. DataFoldersPrepare takes no arguments: the tests first point the state
 * at a folder, then compare the paths it stored with the disk and with the messages shown. The
 * cross-branch table is tested by dropping it from the common database and comparing the new one
 * with an untouched model. The last test only computes paths and needs no folder on disk.
 */
#include "lib/new_data_folder.h"
#include "core/data_folders.h"
#include "core/data_folder_state.h"
#include "lib/model_databases.h"

#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;

namespace {

class DataFolders : public testsupport::WorkingStateTest {
protected:
    // A data folder that holds only its common database.
    QString bareDataFolder()
    {
        // Nothing but COMMON.MDB is put here, so a subfolder found later must come from the code
        // under test.
        makeModelDb(QStringLiteral("COMMON"), QStringLiteral("bare/COMMON.MDB"));
        State().setDataFolder(path(QStringLiteral("bare")));
        return path(QStringLiteral("bare"));
    }
    // Each field as "name type size", then each index as "name: fields".
    static QStringList tableShape(const QString &dbPath, const QString &table)
    {
        // The shape is a list of texts, so one comparison covers names, types, sizes, indexes and
        // their order. A single column X TEXT(5) without an index gives just "X 10 5".
        const platform::db::TableDef def = platform::db::Database::open(dbPath).tableDef(table);
        QStringList shape;
        for (const auto &f : def.fields)
            shape << f.name + QLatin1Char(' ') + QString::number(int(f.type)) + QLatin1Char(' ') +
                         QString::number(f.size);
        for (const auto &i : def.indexes)
            shape << i.name + QStringLiteral(": ") + i.fields.join(QLatin1Char(','));
        return shape;
    }
    static QList<QString> folderGlobals()
    {
        const WorkingState &s = State();
        // The order matters: the tests pair item i of this list with the folder made at step i.
        return {s.TemplatesFolderPath,     s.ActionsFolderPath,  s.GeneralFilesFolderPath, s.StudentFoldersPath,
                s.TeacherFoldersPath,      s.InvoicesFolderPath, s.InvTemplatesFolderPath, s.PaymentsImportsFolderPath,
                s.RefundImportsFolderPath, s.UndoFolderPath};
    }
};

TEST_F(DataFolders, MakesTheTenFoldersButNotTheDeliveredOnes)
{
    const QString folder = bareDataFolder();
    testsupport::ScriptedPrompts prompts;
    DataFoldersPrepare();
    DataFoldersPrepare();  // a second start finds them all
    // Folders that already exist are accepted silently, otherwise the second call would have shown
    // messages.
    EXPECT_EQ(prompts.count(), 0);
    const QStringList names = DataFolderPreparedFolders();
    const QList<QString> globals = folderGlobals();
    // The loop below reads the lists by position, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(globals.size(), names.size());
    // the globals name the folders in the order the procedure makes them
    const QStringList order = {QStringLiteral("TEMPLATES"),     QStringLiteral("ACTIONS"),
                               QStringLiteral("GENF"),          QStringLiteral("GENF/STFOLD"),
                               QStringLiteral("GENF/TCFOLD"),   QStringLiteral("INVOICES"),
                               QStringLiteral("InvTemplates"),  QStringLiteral("PaymentsImports"),
                               QStringLiteral("RefundImports"), QStringLiteral("UNDO")};
    // Comparing whole lists fixes the order too: GENF comes before GENF/STFOLD and GENF/TCFOLD,
    // which lie inside it.
    EXPECT_EQ(names, order);
    for (int i = 0; i < globals.size(); ++i) {
        EXPECT_EQ(globals.at(i), folder + QLatin1Char('/') + order.at(i));
        EXPECT_TRUE(QFileInfo(globals.at(i)).isDir()) << globals.at(i).toStdString();
    }
    for (const QString &delivered : {QStringLiteral("PICT"), QStringLiteral("REPORTS"), QStringLiteral("SCRAP")})
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(delivered))) << delivered.toStdString();
}

TEST_F(DataFolders, AFileOfTheFoldersNameCountsAsPresent)
{
    const QString folder = bareDataFolder();
    // Plain files take the names of two of the folders. The preparation neither replaces them nor
    // complains, and still stores their paths, so a stored path does not prove that a folder is
    // there.
    writeFile(QStringLiteral("bare/TEMPLATES"), "x");
    writeFile(QStringLiteral("bare/UNDO"), "x");
    testsupport::ScriptedPrompts prompts;
    DataFoldersPrepare();
    EXPECT_EQ(prompts.count(), 0);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/TEMPLATES")).isFile());
    EXPECT_EQ(State().TemplatesFolderPath, folder + QStringLiteral("/TEMPLATES"));
    EXPECT_EQ(State().UndoFolderPath, folder + QStringLiteral("/UNDO"));
}

TEST_F(DataFolders, AFolderThatCannotBeMadeKeepsItsPathAndIsNamedToTheOperator)
{
    // The common database lies outside the missing data folder, so that it can still be opened.
    const QString common = makeModelDb(QStringLiteral("COMMON"));
    // a data folder whose parent is gone: no subfolder can be made in it
    const QString folder = path(QStringLiteral("gone/DB"));
    State().setDataFolder(folder);
    // This must follow setDataFolder, which sets CommonDBPath itself and would overwrite the
    // value.
    State().CommonDBPath = common;
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(platform::ui::Answer::Ok);
    DataFoldersPrepare();

    const QList<QString> globals = folderGlobals();
    // One message for each folder shows that a failure does not end the run: the remaining folders
    // are still tried and their paths still stored.
    ASSERT_EQ(prompts.count(), globals.size());
    for (int i = 0; i < globals.size(); ++i) {
        EXPECT_TRUE(globals.at(i).startsWith(folder + QLatin1Char('/'))) << globals.at(i).toStdString();
        EXPECT_EQ(prompts.texts().at(i),
                  QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου:\r\n") + globals.at(i));
        EXPECT_EQ(prompts.messages().at(size_t(i)).request.buttons, platform::ui::Buttons::Ok);
    }
}

TEST_F(DataFolders, TheCrossBranchStudentTableIsMadeOnlyWhenMissing)
{
    // This copy is never altered and serves as the pattern for the table made again in the other
    // one.
    const QString model = makeModelDb(QStringLiteral("COMMON"), QStringLiteral("model/COMMON.MDB"));
    const QString common = makeModelDb(QStringLiteral("COMMON"), QStringLiteral("data/COMMON.MDB"));
    exec(common, QStringLiteral("DROP TABLE UNION_STUDENTS"));
    State().setDataFolder(path(QStringLiteral("data")));

    UnionStudentsTableEnsure();
    EXPECT_EQ(tableShape(common, QStringLiteral("UNION_STUDENTS")),
              tableShape(model, QStringLiteral("UNION_STUDENTS")));
    // The row is a marker: if the second call made the table anew, the count would be 0 and not 1.
    exec(common, QStringLiteral("INSERT INTO UNION_STUDENTS (UNIONID, BRANCH) VALUES ('u1', 1)"));
    UnionStudentsTableEnsure();
    EXPECT_EQ(scalar(common, QStringLiteral("SELECT COUNT(*) FROM UNION_STUDENTS")).toInt(), 1);

    // a table of that name with other columns stays as it is
    exec(common, QStringLiteral("DROP TABLE UNION_STUDENTS"));
    // The name is in small letters here, so the check for an existing table must not depend on
    // letter case.
    exec(common, QStringLiteral("CREATE TABLE union_students (X TEXT(5))"));
    UnionStudentsTableEnsure();
    EXPECT_EQ(tableShape(common, QStringLiteral("union_students")), QStringList{QStringLiteral("X 10 5")});
}

TEST(DataFolderPlaces, TheNewFolderPutsEveryDatabaseWhereTheWorkingStateLooks)
{
    WorkingState s;
    s.setDataFolder(QStringLiteral("/srv/school/DB"));
    const QMap<QString, QString> expected = {
        {QStringLiteral("COMMON"), s.CommonDBPath},
        {QStringLiteral("P001"), s.BranchDBPath},
        {QStringLiteral("UserActions"), s.UserActionsDBPath},
        {QStringLiteral("YPPOBOOK"), s.RegistryBookDBPath},
        {QStringLiteral("Ttable"), s.WorkDBPath},
        {QStringLiteral("TEMPLATE"), s.TemplateDBPath},
    };
    // A new kind of model database without an entry in the map above fails here.
    ASSERT_EQ(QStringList(expected.keys()).size(), ModelDatabaseKinds().size());
    // P001 is compared with BranchDBPath, so a new state must point at that branch before any
    // branch has been chosen.
    for (const QString &kind : ModelDatabaseKinds())
        EXPECT_EQ(QStringLiteral("/srv/school/DB/") + ModelDatabasePlace(kind), expected.value(kind))
            << kind.toStdString();
}

}  // namespace
