/*
 * Runs the VartoUpdate program as a child process against throwaway installations and judges it by
 * its exit code, the prompts it recorded and the databases it leaves behind. A test lays out an
 * installation, ages or spoils its databases, calls run, and then compares schemas, single values
 * or file hashes. run leaves the merged output and the prompt transcript in two members, so they
 * must be read before the next run replaces them. One disabled test serves as a second process
 * that holds the folder's instance lock. The last part builds the program's window inside the test
 * process instead.
 */
#include "tools/upgrade/upgrade_run.h"

#include "lib/registry.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/instance_registry.h"
#include "platform/ui/script_file.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"

#include <QCryptographicHash>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

using platform::Variant;
using platform::db::Database;
using testsupport::FakeInstallation;

namespace {

// Tests take this before a run and again after it: an equal hash shows that the program left the
// file byte for byte as it was, or put it back so.
QByteArray sha256(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Tables, fields (declared type, required, default, key) and indexes of a database, one line each.
QStringList schemaOf(const QString &path)
{
    QStringList lines;
    Database db = Database::open(path, false, true);
    for (const QString &table : db.tableNames()) {
        const auto def = db.tableDef(table);
        // The three-argument arg call fills %1 to %3 in one pass; each later call takes the lowest
        // marker left, so %4 is required, %5 the default and %6 the key position. Reordering the
        // calls would mix up the columns.
        for (const auto &f : def.fields)
            lines << QStringLiteral("%1.%2 %3 %4 %5 %6").arg(def.name, f.name, f.declared).arg(f.required).arg(f.defaultValue).arg(f.keyPosition);
        // The joined fields keep their order, so an index on (A,B) differs from one on (B,A).
        for (const auto &i : def.indexes)
            lines << QStringLiteral("%1 index %2 (%3) %4").arg(def.name, i.name, i.fields.join(QLatin1Char(','))).arg(i.unique);
    }
    // Sorted so that two databases compare equal whatever the order of their tables, fields and
    // indexes: a field added at the end of a table is no difference.
    lines.sort();
    return lines;
}

class VartoUpdate : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        qputenv("VARTO_MOUNT_TABLE", QFile::encodeName(writeFile(QStringLiteral("mounts"), QByteArray())));
    }
    void TearDown() override
    {
        // The variable belongs to the whole test process, unlike the settings run gives to the
        // child alone. Left set, it would hand a later test the path of this test's file.
        qunsetenv("VARTO_MOUNT_TABLE");
        DbTest::TearDown();
    }
    // Runs the program from the installation's working folder; its exit code. The prompts it
    // showed are in shown_.
    int run(const FakeInstallation &inst)
    {
        const QString script = QDir(inst.root).filePath(QStringLiteral("script.txt"));
        // A test may run the program twice on one installation; without these removals the prompts
        // of the first run could be read as those of the second.
        QFile::remove(script);
        QFile::remove(platform::ui::scriptTranscriptPath(script));
        // writeFile takes names relative to the test folder, so the absolute script path is turned
        // back into a relative one.
        writeFile(QDir(tmp_.path()).relativeFilePath(script), "# every message is answered with its default button\n");
        QProcess p;
        QProcessEnvironment env = inst.environment(script);
        env.insert(QStringLiteral("VARTO_UPDATE_WAIT_MS"), QStringLiteral("0"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(inst.workFolder);
        // Error output joins standard output, so the one readAll below catches both for the
        // failure messages.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QDir(FakeInstallation::binFolder()).filePath(QStringLiteral("VartoUpdate")), {});
        // After two minutes the child counts as hung and is killed when p goes out of scope.
        // output_ and shown_ then still hold the values of an earlier run.
        if (!p.waitForFinished(120000))
            return -1;
        output_ = QString::fromLocal8Bit(p.readAll());
        shown_ = QString::fromUtf8(readFile(platform::ui::scriptTranscriptPath(script)));
        // An exit code means something only after a normal exit, so a crash gives -1. That also
        // satisfies a test that merely expects a code other than 0, which is why those tests check
        // the message too.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    static void execIn(const QString &db, const QStringList &statements)
    {
        // One connection serves the whole list and ends with this call, before the program is
        // started on the file. The statements run in the given order.
        Database d = Database::open(db);
        for (const QString &s : statements)
            d.execute(s);
    }
    static void setVersion(const FakeInstallation &inst, const QString &version)
    {
        // Changes an existing PrVersion row only; in a database without that row the statement
        // would update nothing and the case would run with no version set.
        exec(inst.data(QStringLiteral("COMMON.MDB")), QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'PrVersion'"),
             {Variant(version)});
    }
    // A branch database as an older version left it: tables and fields missing or extra, lists
    // empty, an account without its e-invoice classification, a long name.
    void makeOld(const QString &db) const
    {
        // Each statement prepares a later check. The dropped tables and index must come back, and
        // OLDF and ACCPLAN_Old must go, for the schema to equal the model's. The emptied lists
        // show which versions get them refilled. The two card rows test the joining of date and
        // time: person 7 has a readable date and a time stored on the day 1899-12-30, person 8 has
        // a word in place of the date.
        execIn(db, {"DROP TABLE MDTaxTypes", "DROP TABLE AS_PaymentSources", "ALTER TABLE M_MASTER ADD COLUMN OLDF TEXT(5)",
                    "DROP INDEX KVDIKOS", "CREATE INDEX ACCPLAN_Old ON ACCPLAN (PERIGRAFH)", "DELETE FROM MDInvoiseTypes",
                    "DELETE FROM MDVATypes", "DELETE FROM MDTaxTypeCodeList", "DELETE FROM MDTaxTypesCategories",
                    "INSERT INTO ACCPLAN (KVDIKOS, PERIGRAFH) VALUES ('000.100.01', 'Δίδακτρα')",
                    "INSERT INTO DCardDetect (PersonAGM, InputDate, InputTime) VALUES (7, '2024-03-05', '1899-12-30 08:15:00')",
                    "INSERT INTO DCardDetect (PersonAGM, InputDate, InputTime) VALUES (8, 'χθες', '08:15')"});
        exec(db, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO) VALUES (1, ?)"), {Variant(longName)});
    }
    // Expected values come from the models beside the program, not from the copies in the work
    // folder, because a successful run deletes those copies.
    static QString model(const QString &name) { return QDir(FakeInstallation::binFolder()).filePath(name); }

    QString output_, shown_;
    // Eighty letters outside ASCII, so that a name cut short or damaged in its encoding while its
    // table is rebuilt no longer compares equal.
    const QString longName = QString(80, QChar(u'Ψ'));
};

TEST_F(VartoUpdate, BringsEveryDatabaseToItsModelWithTheFixUpsOfItsVersion)
{
    // The fix-ups depend on the version upgraded from: 20.9 gets the lists and the document types,
    // 21.0 the document types alone, the later two neither. 21.10 must rank after 21.5; read as
    // the decimal number 21.1 it would rank before it and could be given document types again.
    struct Case {
        const char *version;
        bool lists;  // e-invoice lists and chart defaults
        bool documentTypes;
    } cases[] = {{"20.9", true, true}, {"21.0", false, true}, {"21.5", false, false}, {"21.10", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        FakeInstallation inst(path(QString::fromLatin1(c.version)));
        setVersion(inst, QString::fromLatin1(c.version));
        const QStringList branches{inst.data("P001.MDB"), inst.data("P002.MDB"), inst.data("001SY24_25.MDB")};
        // Both copies are made before makeOld touches the first file, so the three branches start
        // out the same. QFile::copy does not overwrite an existing target.
        QFile::copy(branches.at(0), branches.at(1));
        QFile::copy(branches.at(0), branches.at(2));
        for (const QString &b : branches)
            makeOld(b);
        // Fatal on purpose: the checks below would only repeat the failure of a run that did not
        // finish. It also ends the loop, so later versions are not tried.
        ASSERT_EQ(run(inst), 0) << output_.toStdString() << shown_.toStdString();
        // A successful upgrade asks and reports nothing.
        EXPECT_EQ(shown_, QString());

        const QStringList branchModel = schemaOf(model(QStringLiteral("Pmodel.mdb")));
        // VARTO.MDB follows the branch model as well, but makeOld never put rows into it, so the
        // loop leaves it after the schema check.
        for (const QString &b : branches + QStringList{inst.data("VARTO.MDB")}) {
            SCOPED_TRACE(b.toStdString());
            EXPECT_EQ(schemaOf(b), branchModel);
            if (b.endsWith(QLatin1String("VARTO.MDB")))
                continue;
            EXPECT_EQ(scalar(b, "SELECT EPVNYMO FROM M_MASTER WHERE AGM = 1").toString(), longName);
            // Compares two booleans, so it fails both ways: when 20.9 gets no rows and when a
            // later version gets some. The table itself returns for each version, since the schema
            // check above needs it.
            EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM MDTaxTypes").toInt() > 0, c.lists);
            EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM MDVATypes").toInt() > 0, c.lists);
            // COALESCE makes a missing classification an empty text, which is what the versions
            // after 20.9 must still show for this account.
            EXPECT_EQ(scalar(b, "SELECT COALESCE(myDataCode, '') FROM ACCPLAN WHERE KVDIKOS = '000.100.01'").toString(),
                      c.lists ? QStringLiteral("E3_561_003") : QString());
            EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM MDInvoiseTypes").toInt() > 0, c.documentTypes);
            // Unlike the lists above, the payment sources get their six coded rows whatever the
            // version.
            EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM AS_PaymentSources WHERE MyDataCode <> ''").toInt(), 6);
            // The day comes from InputDate and the time of day from InputTime: 2024-03-05 and
            // 1899-12-30 08:15 give 2024-03-05 08:15.
            EXPECT_EQ(scalar(b, "SELECT InTimeDT FROM DCardDetect WHERE PersonAGM = 7").toDateTime(),
                      QDateTime(QDate(2024, 3, 5), QTime(8, 15)));
            // An unreadable date leaves the field null and does not stop the upgrade.
            EXPECT_TRUE(scalar(b, "SELECT InTimeDT FROM DCardDetect WHERE PersonAGM = 8").isNull());
        }
        EXPECT_EQ(schemaOf(inst.data("COMMON.MDB")), schemaOf(model(QStringLiteral("Cmodel.mdb"))));
        // The common database must end up with the version its model carries, so that a next run
        // no longer takes it for an old one.
        EXPECT_EQ(scalar(inst.data("COMMON.MDB"), "SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = 'PrVersion'").toString(),
                  scalar(model(QStringLiteral("Cmodel.mdb")), "SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = 'PrVersion'").toString());
        // the models went, the copies stay
        for (const QString &m : FakeInstallation::modelFileNames())
            EXPECT_FALSE(QFileInfo::exists(QDir(inst.workFolder).filePath(m))) << m.toStdString();
        // One run makes one folder of copies, shared by all its databases.
        EXPECT_EQ(QDir(inst.data("UNDO")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    }
}

// With no branch model in the work folder the other databases must stay identical byte for byte,
// and no VARTO.MDB may appear.
TEST_F(VartoUpdate, OnlyTheCommonModelChangesOnlyTheCommonDatabaseAndTheRtfFilesGo)
{
    FakeInstallation inst(path(QStringLiteral("i")), {true, false});
    inst.copyModels({QStringLiteral("Cmodel.mdb")});
    writeFile(QStringLiteral("keep"), QByteArray());
    // The path must match the work folder of the installation made under "i". With this mark
    // present the program keeps the model, as the last check shows.
    writeFile(QStringLiteral("i/work/DoNotDeleteModels.txt"), "");
    // Greek and Latin file names, to show that the removal copes with both.
    for (const char *rtf : {"Μαθητολόγια.rtf", "Κατατακτήριες.rtf", "Contract.rtf", "CV.rtf"})
        writeFile(QDir(path()).relativeFilePath(QDir(inst.programFolder).filePath(QString::fromUtf8(rtf))), "{\\rtf1}");
    const QStringList others{inst.data("P001.MDB"), inst.data("YPPOBOOK.MDB"), inst.data("REPORTS/TEMPLATE.MDB")};
    QList<QByteArray> before;
    for (const QString &o : others)
        before << sha256(o);
    ASSERT_EQ(run(inst), 0) << output_.toStdString() << shown_.toStdString();
    for (int i = 0; i < others.size(); ++i)
        EXPECT_EQ(sha256(others.at(i)), before.at(i)) << others.at(i).toStdString();
    EXPECT_FALSE(QFileInfo::exists(inst.data("VARTO.MDB")));
    EXPECT_EQ(QDir(inst.programFolder).entryList({QStringLiteral("*.rtf")}, QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo::exists(QDir(inst.workFolder).filePath(QStringLiteral("Cmodel.mdb"))));  // kept by the mark
}

TEST_F(VartoUpdate, ABranchNamedOnlyInBranchesIsUpgraded)
{
    FakeInstallation inst(path(QStringLiteral("i")));
    // The name does not follow the P001 pattern, so the row in BRANCHES is what leads the program
    // to this file.
    QFile::copy(inst.data("P001.MDB"), inst.data("Branch3.MDB"));
    makeOld(inst.data("Branch3.MDB"));
    exec(inst.data("COMMON.MDB"), QStringLiteral("INSERT INTO BRANCHES (BRANCHNAME, MDBNAME) VALUES ('Τρίτο', 'Branch3.MDB')"));
    // A row that points out of the data folder must not make the run fail.
    exec(inst.data("COMMON.MDB"), QStringLiteral("INSERT INTO BRANCHES (BRANCHNAME, MDBNAME) VALUES ('Έξω', '../P001.MDB')"));
    ASSERT_EQ(run(inst), 0) << output_.toStdString() << shown_.toStdString();
    EXPECT_EQ(schemaOf(inst.data("Branch3.MDB")), schemaOf(model(QStringLiteral("Pmodel.mdb"))));
}

// Run only in the child process of the next test: an instance of the main program on a folder.
TEST(VartoUpdateChild, DISABLED_RegisteredInstance)
{
    // The lock lasts as long as this variable, that is until the parent sends a line or closes the
    // input.
    platform::os::RegistryLock lock = platform::os::registerInstance(qEnvironmentVariable("VARTO_CHILD_FOLDER"), QStringLiteral("child"));
    // endl also flushes; without that the line could stay in the pipe's buffer while the parent
    // waits for it.
    std::cout << (lock.isHeld() ? "registered" : "refused") << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

// Two refusals, each with its own message, and in both the files must stay as they were, including
// the models needed for another try.
TEST_F(VartoUpdate, RefusedWhileTheMainProgramRunsOnTheFolderOrWithoutAnInstallation)
{
    FakeInstallation inst(path(QStringLiteral("i")));
    QMap<QString, QByteArray> before;
    for (const QString &f : QDir(inst.dataFolder).entryList({QStringLiteral("*.MDB")}, QDir::Files))
        before[f] = sha256(inst.data(f));
    {
        testsupport::ChildTest child(QStringLiteral("VartoUpdateChild.DISABLED_RegisteredInstance"),
                                     {{QStringLiteral("VARTO_CHILD_FOLDER"), inst.dataFolder}});
        // The program may start only once the child holds the lock; started earlier, it could find
        // the folder free and upgrade it.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("registered"))) << child.output().toStdString();
        EXPECT_NE(run(inst), 0);
        EXPECT_TRUE(shown_.contains(QStringLiteral("είναι ανοικτό"))) << shown_.toStdString();
        // The empty line ends the child's getline, so it returns and gives up the lock before the
        // files are compared.
        child.writeLine(QString());
        child.finish();
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        EXPECT_EQ(sha256(inst.data(it.key())), it.value()) << it.key().toStdString();
    // The refusal comes before the copies are made, so no folder for them may exist.
    EXPECT_EQ(QDir(inst.data("UNDO")).entryList({QStringLiteral("VartoUpdate_*")}, QDir::Dirs), QStringList());
    EXPECT_TRUE(QFileInfo::exists(QDir(inst.workFolder).filePath(QStringLiteral("Pmodel.mdb"))));

    // no installation at all: the message, nothing touched
    QString gone;
    varto::RegStringWrite(varto::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kelsoria\\Varto 2000\\Application"),
                          QStringLiteral("FolderPath"), gone);
    FakeInstallation none(path(QStringLiteral("none")), {false, true});
    EXPECT_NE(run(none), 0);
    EXPECT_TRUE(shown_.contains(QStringLiteral("Δεν είναι δυνατός ο εντοπισμός"))) << shown_.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none.data("VARTO.MDB")));
    EXPECT_TRUE(QFileInfo::exists(QDir(none.workFolder).filePath(QStringLiteral("Pmodel.mdb"))));
}

// The first branch can be upgraded and the second cannot, so the run has to undo finished work as
// well as the step that failed.
TEST_F(VartoUpdate, AFailureInTheSecondBranchPutsEveryDatabaseBack)
{
    FakeInstallation inst(path(QStringLiteral("i")));
    QFile::copy(inst.data("P001.MDB"), inst.data("P002.MDB"));
    for (const QString &b : {inst.data("P001.MDB"), inst.data("P002.MDB")})
        makeOld(b);
    // P002 holds two students of one number; the model's unique index refuses them
    exec(inst.data("P002.MDB"), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO) VALUES (1, 'Δεύτερος')"));
    // Changes the work folder's copy of the model, which the program reads; the model beside the
    // program stays as it is for the other tests.
    execIn(QDir(inst.workFolder).filePath(QStringLiteral("Pmodel.mdb")), {"CREATE UNIQUE INDEX M_MASTER_AGMOne ON M_MASTER (AGM)"});
    // Taken after all the preparation above, since makeOld and the inserts change the files too.
    QMap<QString, QByteArray> before;
    for (const QString &f : QDir(inst.dataFolder).entryList({QStringLiteral("*.MDB")}, QDir::Files))
        before[f] = sha256(inst.data(f));
    ASSERT_NE(run(inst), 0) << output_.toStdString();
    EXPECT_TRUE(shown_.contains(QStringLiteral("P002.MDB"))) << shown_.toStdString();
    // Both lists are in name order, as QMap sorts its keys and QDir sorts by name unless told
    // otherwise.
    EXPECT_EQ(QDir(inst.dataFolder).entryList({QStringLiteral("*.MDB")}, QDir::Files), before.keys());  // no VARTO.MDB left
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        EXPECT_EQ(sha256(inst.data(it.key())), it.value()) << it.key().toStdString();
    for (const QString &m : FakeInstallation::modelFileNames())
        EXPECT_TRUE(QFileInfo::exists(QDir(inst.workFolder).filePath(m))) << m.toStdString();
}

TEST_F(VartoUpdate, BookTablesTakeTheTemplateAndOldBooksLoseTheirLinks)
{
    FakeInstallation inst(path(QStringLiteral("i")));
    const QString books = inst.data("YPPOBOOK.MDB");
    const QString fields = QStringLiteral("(ID INTEGER PRIMARY KEY AUTOINCREMENT, AGM INTEGER, LessonID INTEGER, "
                                          "K_MASTER_TEACH_CODE INTEGER, M_ETHSIA_LASTISTID INTEGER, M_ETHSIA_ETHSIA_ID INTEGER, "
                                          "BranchID INTEGER, SchoolID INTEGER, Extra TEXT(5))");
    // The date in the table name decides: the book of 9 April 2018 loses its links, the one of 10
    // April keeps them. The names hold blanks and slashes, hence the quotes in the SQL.
    const QString older = QStringLiteral("001A-2018/04/09 10:00"), newer = QStringLiteral("002A-2018/04/10 09:00");
    for (const QString &t : {older, newer}) {
        execIn(books, {"CREATE TABLE \"" + t + "\" " + fields});
        exec(books, "INSERT INTO \"" + t + "\" (AGM, LessonID, K_MASTER_TEACH_CODE, M_ETHSIA_LASTISTID, M_ETHSIA_ETHSIA_ID, BranchID, SchoolID) VALUES (5, 1, 2, 3, 4, 5, 6)");
    }
    exec(books, "INSERT INTO REGIST (ID, TableName, Title, ShortOrder) VALUES (1, ?, 'Μαθητολόγιο 2017-2018', -1)", {Variant(older)});
    exec(books, "INSERT INTO REGIST (ID, ParentID, ParentTableName, TableName, Title, ShortOrder) VALUES (2, 1, ?, ?, 'Συμπληρωματικό 2017-2018', 3)",
         {Variant(older), Variant(newer)});
    exec(books, "INSERT INTO REGIST (ID, TableName, Title, ShortOrder) VALUES (3, 'DEL004B-2019/01/01 08:00', 'Διαγραμμένο 2018-2019', 2)");
    ASSERT_EQ(run(inst), 0) << output_.toStdString() << shown_.toStdString();

    EXPECT_EQ(scalar(books, "SELECT LessonID + K_MASTER_TEACH_CODE + M_ETHSIA_LASTISTID + M_ETHSIA_ETHSIA_ID + BranchID + SchoolID FROM \"" + older + "\"").toInt(), 0);
    // The six links were stored as 1 to 6, and 1+2+3+4+5+6 = 21.
    EXPECT_EQ(scalar(books, "SELECT LessonID + K_MASTER_TEACH_CODE + M_ETHSIA_LASTISTID + M_ETHSIA_ETHSIA_ID + BranchID + SchoolID FROM \"" + newer + "\"").toInt(), 21);
    {
        Database db = Database::open(books);
        for (const QString &t : {older, newer})
            EXPECT_EQ(db.tableDef(t).fields.size(), Database::open(model(QStringLiteral("Tmodel.mdb")), false, true).tableDef(QStringLiteral("YPPO_BOOK")).fields.size());
    }
    // The parent columns have no COALESCE: in SQL a null there makes the whole joined text null,
    // so a row left without a parent fails the comparison.
    const auto row = [&](int id) {
        return scalar(books, QStringLiteral("SELECT ParentID || '|' || ParentTableName || '|' || COALESCE(SchoolYear, '') || '|' || "
                                            "COALESCE(BranchID, '') || '|' || COALESCE(SchoolID, '') FROM REGIST WHERE ID = %1").arg(id))
            .toString();
    };
    // A main book becomes its own parent and takes its school year from the end of its title.
    EXPECT_EQ(row(1), "1|" + older + "|2017-2018|1|0");
    EXPECT_EQ(row(2), "1|" + older + "|||");  // a supplementary book keeps its main book
    // The entry is completed although the test made no table of that name.
    EXPECT_EQ(row(3), QStringLiteral("3|DEL004B-2019/01/01 08:00|2018-2019|4|2"));
}

}  // namespace

#include "support/test_pictures.h"
#include "tools/upgrade/frmMain.h"
#include "tools/upgrade/structure_upgrade.h"

#include <QLabel>
#include <QPushButton>

namespace {

TEST(VartoUpdateWindow, ShowsItsPicturesProgressLineAndHiddenButtons)
{
    // The form is never shown, so isVisible would be false for its children; isHidden tells which
    // of them were hidden on purpose.
    upgrade::frmMain form(upgrade::InstallationPaths{}, QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("* Varto * Μετατροπή αρχείων"));
    EXPECT_EQ(form.findChildren<QLabel *>(QStringLiteral("PicMain")).size(), 5);
    EXPECT_EQ(form.cmbStart->text(), QStringLiteral("ΕΚΚΙΝΗΣΗ"));
    EXPECT_EQ(form.cmbCancel->text(), QStringLiteral("ΑΚΥΡΟ"));
    EXPECT_TRUE(form.cmbStart->isHidden());
    form.ShowPic(2);
    // A free function that is not handed the form, yet reaches its label, so the form must exist
    // before the call.
    upgrade::ProgressShow(QStringLiteral("/data/P001.MDB"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("/data/P001.MDB"));
    EXPECT_FALSE(form.PicMain.at(2)->isHidden());
    EXPECT_TRUE(form.PicMain.at(0)->isHidden());
    EXPECT_FALSE(testsupport::saveTestPicture(&form, QStringLiteral("VartoUpdate_frmMain")).isEmpty());
}

}  // namespace
