/*
 * Exercises Addulo, which carries rows from an additions database into the databases of an
 * installation. The fixture builds an installation and an additions file whose table D lists the
 * actions; a run backs up the targets, performs each action not yet marked DONE, relates lessons
 * and at last writes a stamp file, which bars a second run. Most tests start the built program and
 * read its exit code, messages, databases and stamp; others use the form or AdditionsRun in this
 * process to stop or inspect a run midway. Checks that nothing changed compare digests of whole
 * folders.
 */
#include "tools/dbtools/addulo/Form1.h"
#include "tools/dbtools/addulo/addulo.h"

#include "lib/fatal_error.h"
#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/os/network.h"
#include "platform/os/clock.h"
#include "drive_walk_installation.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using platform::Variant;
using platform::db::Database;
using testsupport::FakeInstallation;
using testsupport::ScriptedPrompts;

namespace {

// Names two things: the stamp file UPD0901.TXT in the data folder and the ending of each back-up,
// as in P001.MDB.UPD0901.
const QString kStamp = QStringLiteral("UPD0901");
// Two accounts, on which the counts expected below rest, such as 2 * 4 lines for four branch
// databases.
const QString kNewAccounts = QStringLiteral("INSERT INTO NEW_ACC (KVDIKOS, PERIGRAFH) VALUES ('100', 'Δίδακτρα'), ('200', 'Εγγραφές')");

// The digests of every file under a folder, by relative name.
QMap<QString, QByteArray> folderDigests(const QString &folder)
{
    // Two of these maps are equal only when the same files exist with the same bytes, so one
    // comparison finds a changed, a new and a missing file alike.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Lock files come and go as databases are opened, the test's own readings included, and
        // would show a change where no data changed.
        const QString f = it.next();
        if (f.endsWith(QStringLiteral(".ldb")))
            continue;
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        out.insert(QDir(folder).relativeFilePath(f), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// An installation found by the walk over the drives, with the helpers to write an additions file,
// run the program and read the outcome.
class Addulo : public testsupport::DriveWalkInstallation {
protected:
    void SetUp() override
    {
        DriveWalkInstallation::SetUp();
        // The additions file is looked for in the program folder, not beside the databases.
        addFile_ = QDir(inst_->programFolder).filePath(QStringLiteral("_ADD.MDB"));
        paths_ = addulo::DatabasesPathsFind(inst_->programFolder);
        // The additions below bring their own accounts: start from an empty chart, not the starter one
        // of a new branch.
        exec(data("P001.MDB"), QStringLiteral("DELETE FROM ACCPLAN"));
    }
    void TearDown() override
    {
        // The wait hook is static and the tests' lambdas refer to their own local variables, so it
        // must be cleared before the next test.
        addulo::Form1::setWait({});
        DriveWalkInstallation::TearDown();
    }

    // The additions file as the maker ships it: a plain database with the action table D, the
    // stamp row and the statements given (source tables and rows).
    void makeAdditions(const QStringList &statements, const QString &stamp = kStamp) const
    {
        // Lets a test call this again for another case: each call starts from a new file, with no
        // DONE marks left.
        QFile::remove(addFile_);
        Database db = Database::create(addFile_, false);
        db.execute(QStringLiteral(
            "CREATE TABLE D (DoWhat TEXT(20), ToFile TEXT(255), Comment LONGTEXT, FromTable TEXT(64), ToTable TEXT(64), "
            "MatchField TEXT(64), ShowField TEXT(64), OrderToPerform INTEGER, DONE YESNO DEFAULT 0)"));
        // The stamp is bound as a value, so one with backslashes arrives unaltered. A test that
        // wants no stamp deletes this row through its statements.
        db.execute(QStringLiteral("INSERT INTO D (DoWhat, ToFile, Comment, OrderToPerform) VALUES ('PROGSTAMP', ?, 'Σφραγίδα', 0)"),
                   {Variant(stamp)});
        db.execute(QStringLiteral("CREATE TABLE NEW_ACC (KVDIKOS TEXT(50), PERIGRAFH TEXT(255))"));
        db.execute(QStringLiteral("CREATE TABLE NEW_LEVELS (CLASSCODE TEXT(3), GREEK TEXT(50))"));
        for (const QString &s : statements)
            db.execute(s);
    }
    // An "ADD" row of the action table.
    static QString addRow(const QString &toFile, const QString &comment, const QString &from, const QString &to,
                          const QString &match, const QString &show, int order)
    {
        // A null text becomes SQL NULL, which is how a row without a match field is made; an empty
        // one would become ''. Quotes inside a text are not doubled, so the texts must not hold an
        // apostrophe.
        const auto q = [](const QString &t) { return t.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + t + QLatin1Char('\''); };
        // The six texts go in with a single call, so a mark such as "%1" inside one is not filled
        // by the next. The order follows in a second call, so a text must not hold '%' before a
        // digit; "%DBPATH%" and "%PN%" do no harm.
        return QStringLiteral("INSERT INTO D (DoWhat, ToFile, Comment, FromTable, ToTable, MatchField, ShowField, "
                              "OrderToPerform) VALUES ('ADD', %1, %2, %3, %4, %5, %6, %7)")
            .arg(q(toFile), q(comment), q(from), q(to), q(match), q(show))
            .arg(order);
    }

    // Runs the built program to its end and returns its exit code; what it showed is then in
    // shown_ and what it printed in output_.
    int run() { return runProgram(QStringLiteral("Addulo"), QStringLiteral("VARTO_ADDULO_WAIT_MS")); }

    QString data(const QString &name) const { return inst_->data(name); }
    // Empty while there is no stamp, so a missing file makes the text checks fail instead of
    // stopping the test.
    QString stampText(const QString &name = kStamp + QStringLiteral(".TXT")) const
    {
        return varto::FileExists(data(name)) ? varto::TextRead(data(name)) : QString();
    }
    // The first field of each row as text, in the order of the query. The database is opened anew
    // for each call, so what it finds has been committed.
    static QStringList column(const QString &db, const QString &sql)
    {
        QStringList out;
        Database d = Database::open(db);
        platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
        {
            // NULL is told apart from an empty text, and a yes/no field comes out as 0 or 1
            // whatever the text form of a Bool may be.
            const Variant v = rs.field(0).value();
            out << (v.isNull() ? QStringLiteral("<null>")
                    : v.type() == Variant::Type::Bool ? QString::number(int(v.toBool()))
                                                      : v.toString());
        }
        return out;
    }

    QString addFile_;
    // Found once in SetUp, for the tests that call the functions directly; the program started by
    // run() finds its own.
    addulo::Paths paths_;
};

TEST_F(Addulo, FindsTheInstallationByTheDriveWalkAndFillsThePlaceholders)
{
    EXPECT_EQ(paths_.installFolder, inst_->programFolder);
    EXPECT_EQ(paths_.dataFolder, inst_->dataFolder);
    EXPECT_EQ(paths_.commonDatabase, data(QStringLiteral("COMMON.MDB")));
    EXPECT_EQ(paths_.branchDatabase, data(QStringLiteral("P001.MDB")));
    EXPECT_EQ(paths_.additionsFile, addFile_);
    // Placeholders are replaced in capitals only: "%dbpath%" stays as it is, and so does the
    // backslash after a replaced one.
    EXPECT_EQ(addulo::PathPlaceholdersExpand(paths_, QStringLiteral("%DBPATH%\\A;%VARTOPATH%;%FILECOMMON%;%dbpath%")),
              inst_->dataFolder + QStringLiteral("\\A;") + inst_->programFolder + QLatin1Char(';') +
                  data(QStringLiteral("COMMON.MDB")) + QStringLiteral(";%dbpath%"));

    // Padded to 50 with points, a longer name cut to 50.
    EXPECT_EQ(addulo::LogLinePadded(QStringLiteral("Δίδακτρα"), 12, QStringLiteral("Ενημερώθηκε")),
              QStringLiteral("Δίδακτρα....Ενημερώθηκε"));
    // Sixty letters are cut to fifty, which leaves no room for points, and the result word follows
    // at once.
    EXPECT_EQ(addulo::LogLinePadded(QString(60, QChar(u'Ψ')), 50, QStringLiteral("Προστέθηκε")),
              QString(50, QChar(u'Ψ')) + QStringLiteral("Προστέθηκε"));

    // No disk holds the installation.
    noDisks();
    // Without a drive that holds the installation the data folder is empty, and no guess takes its
    // place.
    EXPECT_EQ(addulo::DatabasesPathsFind(inst_->programFolder).dataFolder, QString());
}

TEST_F(Addulo, ListsTheBranchDatabasesButNotTheArchivesNorPathsOfTheBranchesTable)
{
    // Six files beside P001.MDB. VARTO.MDB and those of the form P and three digits are listed by
    // name alone; P01.MDB has one digit too few and no row in the table, so it is left out.
    for (const char *name : {"P002.MDB", "P003.MDB", "VARTO.MDB", "001SY07_08.MDB", "P01.MDB", "SEP.MDB"})
        QFile::copy(data("P001.MDB"), data(QString::fromLatin1(name)));
    const QString common = data(QStringLiteral("COMMON.MDB"));
    // Of these rows only SEP.MDB adds to the list. p002.mdb is P002.MDB in other letters and must
    // not come twice, the second leads out of the folder, the third is an archive and the last has
    // no file.
    for (const char *name : {"SEP.MDB", "p002.mdb", "../P001.MDB", "001SY07_08.MDB", "MISSING.MDB"})
        exec(common, QStringLiteral("INSERT INTO BRANCHES (BRANCHNAME, MDBNAME) VALUES ('x', ?)"), {Variant(QString::fromLatin1(name))});
    QStringList listed = addulo::DatabaseFilesList(inst_->dataFolder);
    // Three numbered branches, VARTO.MDB and SEP.MDB. Asserted, because the parts taken below need
    // the five.
    ASSERT_EQ(listed.size(), 5);
    EXPECT_EQ(listed.mid(3), (QStringList{QStringLiteral("VARTO.MDB"), QStringLiteral("SEP.MDB")}));
    listed = listed.mid(0, 3);
    // The order of the numbered files among themselves is not promised, so they are sorted before
    // they are compared; that they come before the other two is.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("P001.MDB"), QStringLiteral("P002.MDB"), QStringLiteral("P003.MDB")}));
}

TEST_F(Addulo, FieldsByNameAndKeysOfDigitsCompareAsText)
{
    // The key is kept as text with leading zeros, beside a number of the same value.
    const QString db = makeDb(QStringLiteral("k.MDB"), {QStringLiteral("CREATE TABLE T (CODE TEXT(10), N INTEGER, NOTE TEXT(10))"),
                                                         QStringLiteral("INSERT INTO T VALUES ('007', 7, NULL)")});
    Database d = Database::open(db);
    platform::db::Recordset rs = d.openRecordset(QStringLiteral("T"));
    // The field is found without regard to capitals.
    EXPECT_EQ(addulo::FieldValueByName(rs, QStringLiteral("code")), Variant(QStringLiteral("007")));
    // A field that holds NULL and a field that does not exist give the same empty value, so a
    // caller cannot tell them apart.
    EXPECT_TRUE(addulo::FieldValueByName(rs, QStringLiteral("NOTE")).isEmpty());
    EXPECT_TRUE(addulo::FieldValueByName(rs, QStringLiteral("NOPE")).isEmpty());
    EXPECT_TRUE(addulo::RecordExists(d, QStringLiteral("T"), QStringLiteral("CODE"), Variant(QStringLiteral("007"))));
    // '007' and '7' are different keys. A comparison as numbers would update the wrong row.
    EXPECT_FALSE(addulo::RecordExists(d, QStringLiteral("T"), QStringLiteral("CODE"), Variant(QStringLiteral("7"))));
    // The text is looked for as a value and is not read as part of the condition, which would
    // match each row.
    EXPECT_FALSE(addulo::RecordExists(d, QStringLiteral("T"), QStringLiteral("CODE"), Variant(QStringLiteral("' OR 1=1 --"))));
}

// The whole run of the program: the template for every branch database, the keyed and the keyless
// action, the back-ups, the stamp with the whole log; a second start refuses; a rerun of the same
// actions updates the keyed rows, adds the others again and keeps the first back-ups.
TEST_F(Addulo, RunsEveryActionOnceStampsAndBacksUpEveryTarget)
{
    // With P001.MDB this makes four branch databases, the 4 in the counts further down.
    for (const char *name : {"P002.MDB", "P003.MDB", "VARTO.MDB"})
        QFile::copy(data("P001.MDB"), data(QString::fromLatin1(name)));
    // An archive in the same folder: it must be neither listed nor changed, which its digest shows
    // after the run.
    QFile::copy(data("P001.MDB"), data("001SY07_08.MDB"));
    makeAdditions({kNewAccounts, QStringLiteral("CREATE TABLE NEW_HOL (HoFROM TEXT(5), HoTO TEXT(5), HoReason TEXT(255))"),
                   QStringLiteral("INSERT INTO NEW_HOL VALUES ('25/12', '26/12', 'Χριστούγεννα'), ('01/01', '01/01', 'Πρωτοχρονιά')"),
                   QStringLiteral("INSERT INTO D (DoWhat, Comment, OrderToPerform) VALUES ('SHOWCOMMENTS', 'Ενημέρωση 9.1', 0)"),
                   addRow(QStringLiteral("%PN%"), QStringLiteral("Νέοι λογαριασμοί"), QStringLiteral("NEW_ACC"),
                          QStringLiteral("ACCPLAN"), QStringLiteral("KVDIKOS"), QStringLiteral("PERIGRAFH"), 1),
                   addRow(QStringLiteral("%DBPATH%\\P001.MDB"), QStringLiteral("Αργίες"), QStringLiteral("NEW_HOL"),
                          QStringLiteral("AS_Holidays"), QString(), QStringLiteral("HoReason"), 2)});
    // Read before the run, because the rows that replace the template are expected in this same
    // order.
    const QStringList branches = addulo::DatabaseFilesList(inst_->dataFolder);
    const QByteArray archive = folderDigests(inst_->dataFolder).value(QStringLiteral("001SY07_08.MDB"));

    EXPECT_EQ(run(), 0) << output_.toStdString();
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();

    // The template became one row per branch database, with the full path, in listing order.
    QStringList expected;
    for (const QString &b : branches)
        expected << data(b);
    // Ordered by row id, that is by insertion, to show the sequence in which the template was
    // spread out.
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT ToFile FROM D WHERE FromTable = 'NEW_ACC' ORDER BY _rowid_")), expected);
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT count(*) FROM D WHERE ToFile = '%PN%'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT count(*) FROM D WHERE DoWhat = 'ADD' AND NOT DONE")), QStringList{QStringLiteral("0")});
    // The accounts reach each branch once, though the template was a single row of D.
    for (const QString &b : branches)
        EXPECT_EQ(column(data(b), QStringLiteral("SELECT PERIGRAFH FROM ACCPLAN ORDER BY KVDIKOS")),
                  (QStringList{QStringLiteral("Δίδακτρα"), QStringLiteral("Εγγραφές")}))
            << b.toStdString();
    EXPECT_EQ(column(data("P001.MDB"), QStringLiteral("SELECT HoReason FROM AS_Holidays ORDER BY HoReason")),
              (QStringList{QStringLiteral("Πρωτοχρονιά"), QStringLiteral("Χριστούγεννα")}));
    EXPECT_EQ(folderDigests(inst_->dataFolder).value(QStringLiteral("001SY07_08.MDB")), archive);

    // Every target backed up as it stood before the run, keyed as the original.
    for (const QString &b : branches) {
        // The back-up takes the whole name of the database and adds the stamp: P001.MDB becomes
        // P001.MDB.UPD0901.
        const QString copy = data(b + QStringLiteral(".UPD0901"));
        ASSERT_TRUE(QFile::exists(copy)) << b.toStdString();
        // SetUp emptied the chart, so no accounts in the back-up means that it was taken before
        // the first action wrote.
        EXPECT_EQ(column(copy, QStringLiteral("SELECT count(*) FROM ACCPLAN")), QStringList{QStringLiteral("0")});
    }

    // The stamp holds the whole log.
    const QString line = QString(50 - 8, QLatin1Char('.'));
    const QString log = stampText();
    // The heading of an action: the file's name and the comment, each on a line of its own.
    const QString firstComment = QStringLiteral("\r\n") + branches.first() + QStringLiteral("\r\nΝέοι λογαριασμοί");
    // The rule under a heading is as long as the heading's text with its line breaks counted: 2 +
    // 8 for "P001.MDB" + 2 + 16 for the comment = 28 dashes.
    const QString dashes = QString(firstComment.size(), QChar(0x2014));
    for (const QString &part :
         {QStringLiteral("Δημιουργία προσωρινού εφεδρικού αρχείου (Back Up)\r\n") + platform::os::today().toString(QStringLiteral("dd/MM/yyyy")) +
              QStringLiteral("\r\nΕνημέρωση 9.1\r\n") + firstComment + QStringLiteral("\r\n"),
          QStringLiteral("\r\n\r\n") + firstComment + QStringLiteral("\r\n") + dashes + QStringLiteral("\r\nΔίδακτρα") + line + QStringLiteral("Προστέθηκε\r\n"),
          QStringLiteral("Πρωτοχρονιά") + QString(50 - 11, QLatin1Char('.')) + QStringLiteral("Προστέθηκε\r\n")})
        EXPECT_TRUE(log.contains(part)) << part.toStdString() << "\n" << log.toStdString();
    // Two accounts in each of four databases and two holidays in one: 2 * 4 + 2 = 10 added rows.
    EXPECT_EQ(log.count(QStringLiteral("Προστέθηκε")), 2 * 4 + 2);

    // A second start: the message alone, nothing changes.
    const QMap<QString, QByteArray> before = folderDigests(inst_->dataFolder);
    // The additions file lies outside the data folder, so it needs a comparison of its own.
    const QByteArray additions = readFile(addFile_);
    // A refused second start is no failure: the exit code stays 0 and the message alone tells.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shown_, QStringList{QString::fromUtf8(addulo::kAlreadyRun)});
    EXPECT_EQ(folderDigests(inst_->dataFolder), before);
    EXPECT_EQ(readFile(addFile_), additions);

    // The same actions once more (a new stamp, not done again): the keyed rows are updated, the
    // others added again, and the new back-ups lie beside the first ones.
    exec(addFile_, QStringLiteral("UPDATE D SET DONE = 0"));
    // Changing the texts while keeping the codes separates an update from an addition: the same
    // two rows must come back with new names.
    exec(addFile_, QStringLiteral("UPDATE NEW_ACC SET PERIGRAFH = PERIGRAFH || ' νέα'"));
    // The stamp file is what bars a run. Clearing DONE alone would still end in the message.
    QFile::remove(data("UPD0901.TXT"));
    EXPECT_EQ(run(), 0) << output_.toStdString();
    for (const QString &b : branches) {
        EXPECT_EQ(column(data(b), QStringLiteral("SELECT PERIGRAFH FROM ACCPLAN ORDER BY KVDIKOS")),
                  (QStringList{QStringLiteral("Δίδακτρα νέα"), QStringLiteral("Εγγραφές νέα")}));
        // The first back-up still shows the empty chart. The new one gets "(1)" before the stamp
        // and holds the two accounts of the first run.
        EXPECT_EQ(column(data(b + QStringLiteral(".UPD0901")), QStringLiteral("SELECT count(*) FROM ACCPLAN")), QStringList{QStringLiteral("0")});
        EXPECT_EQ(column(data(b + QStringLiteral("(1).UPD0901")), QStringLiteral("SELECT count(*) FROM ACCPLAN")),
                  QStringList{QStringLiteral("2")});
    }
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();
    // Without a match field there is nothing to recognise a row by, so the two holidays are there
    // twice: 2 + 2 = 4.
    EXPECT_EQ(column(data("P001.MDB"), QStringLiteral("SELECT count(*) FROM AS_Holidays")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(stampText().count(QStringLiteral("Ενημερώθηκε")), 2 * 4);
}

TEST_F(Addulo, WithNothingLeftToAddTheStampStillComesAndNoLessonIsRelated)
{
    // A lesson table with its special lesson "Ε" but no "Υ" row, so there is nothing to relate to
    // it.
    makeAdditions({QStringLiteral("CREATE TABLE LESSONS_A (MAUHMA TEXT(50), XARAKTHRAS TEXT(1), LESSON_ID INTEGER, L_DONE YESNO DEFAULT 0)"),
                   QStringLiteral("INSERT INTO LESSONS_A VALUES ('Πιάνο', 'Ε', 1, 0)")});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();
    // With no action to perform the message of a finished run becomes the end of the stamp's text.
    EXPECT_TRUE(stampText().endsWith(QStringLiteral("\r\n\r\n") + QString::fromUtf8(addulo::kAlreadyRun) + QStringLiteral("\r\n")))
        << stampText().toStdString();
    EXPECT_FALSE(stampText().contains(QStringLiteral("Συσχέτιση")));
}

// The window closed while the third of four actions writes: the first two are done and whole,
// the third is rolled back, the fourth untouched, no stamp; the next start finishes them.
TEST_F(Addulo, AWindowClosedMidRunLeavesEveryActionWholeOrNotBegun)
{
    QStringList rows;
    // Four actions on four source tables, all into LEVELS of one database, so that what each of
    // them wrote can be told by its number.
    for (int i = 1; i <= 4; ++i) {
        rows << QStringLiteral("CREATE TABLE NEW_L%1 (CLASSCODE TEXT(3), GREEK TEXT(50))").arg(i)
             << QStringLiteral("INSERT INTO NEW_L%1 VALUES ('%1A', 'Πρώτη %1'), ('%1B', 'Δεύτερη %1')").arg(i)
             << addRow(QStringLiteral("%DBPATH%\\P001.MDB"), QStringLiteral("Ενέργεια %1").arg(i), QStringLiteral("NEW_L%1").arg(i),
                       QStringLiteral("LEVELS"), QStringLiteral("CLASSCODE"), QStringLiteral("GREEK"), i);
    }
    makeAdditions(rows);
    const QString p001 = data("P001.MDB");
    {
        // The form runs in this process here, because the moment of closing must be hit exactly;
        // no answers are scripted, as none should be asked for.
        ScriptedPrompts prompts;
        addulo::Form1 form(inst_->programFolder);
        // The hook is called at the pauses of the run. The log shows the text of a row once it is
        // handled, so the window closes after 3A and before the third action is complete.
        addulo::Form1::setWait([&](int) {
            // The first row of the third action is written, its transaction open.
            if (form.infoText().contains(QStringLiteral("Πρώτη 3")))
                form.close();
        });
        form.show();
        // Waits at most 500 * 10 ms = 5 s, so a window that does not close fails the check instead
        // of hanging the test.
        for (int i = 0; i < 500 && form.isVisible(); ++i)
            QTest::qWait(10);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.pctQuit->isVisible());
        EXPECT_EQ(prompts.count(), 0);
    }
    // The mark is set with the rows of its action: two are done, and the third lost its mark along
    // with its rows.
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT DONE FROM D WHERE DoWhat = 'ADD' ORDER BY OrderToPerform")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    // The pattern asks for a blank and one last character, as in "Πρώτη 1", which picks out the
    // rows of these actions. 3A had been written, but not committed, and is absent.
    EXPECT_EQ(column(p001, QStringLiteral("SELECT CLASSCODE FROM LEVELS WHERE GREEK LIKE '% _' ORDER BY CLASSCODE")),
              (QStringList{QStringLiteral("1A"), QStringLiteral("1B"), QStringLiteral("2A"), QStringLiteral("2B")}));
    EXPECT_FALSE(QFile::exists(data("UPD0901.TXT")));

    // The next start backs up again beside the first copy and finishes the two actions left.
    EXPECT_EQ(run(), 0) << output_.toStdString();
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT count(*) FROM D WHERE DoWhat = 'ADD' AND DONE")), QStringList{QStringLiteral("4")});
    // Four actions of two rows each. A repeated or a lost action would not give 8.
    EXPECT_EQ(column(p001, QStringLiteral("SELECT count(*) FROM LEVELS WHERE GREEK LIKE '% _'")), QStringList{QStringLiteral("8")});
    EXPECT_TRUE(QFile::exists(data("P001.MDB.UPD0901")));
    EXPECT_TRUE(QFile::exists(data("P001.MDB(1).UPD0901")));
    // The stamp belongs to the run that finished: it tells of the third action, but not of rows
    // that the interrupted run had written.
    const QString log = stampText();
    EXPECT_TRUE(log.contains(QStringLiteral("Ενέργεια 3")));
    EXPECT_FALSE(log.contains(QStringLiteral("Πρώτη 1")));
}

TEST_F(Addulo, TheWindowShowsTheLogAndTheQuitPictureAtTheEnd)
{
    makeAdditions({kNewAccounts, addRow(QStringLiteral("%DBPATH%\\P001.MDB"), QStringLiteral("Λογαριασμοί"), QStringLiteral("NEW_ACC"),
                                        QStringLiteral("ACCPLAN"), QStringLiteral("KVDIKOS"), QStringLiteral("PERIGRAFH"), 1)});
    ScriptedPrompts prompts;
    addulo::Form1 form(inst_->programFolder);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(addulo::kCaption));
    bool pictured = false;
    // Counts the waits from the moment the quit picture is shown, which happens only when the work
    // is over.
    int pauses = 0;
    // Waits during the work return at once. Of those at the end the first tries the picture's
    // light and the fifth clicks, so the rest of the pause shows whether the click is heeded.
    addulo::Form1::setWait([&](int) {
        if (!form.pctQuit->isVisible())
            return;
        ++pauses;
        if (!pictured) {
            pictured = true;
            // The pointer over the picture lights it; over the log it goes dark again.
            QEvent enter(QEvent::Enter);
            // The events are sent straight to the widgets, so the test does not depend on where
            // the real pointer is.
            QCoreApplication::sendEvent(form.pctQuit, &enter);
            EXPECT_TRUE(form.quitLit());
            testsupport::saveTestPicture(&form, QStringLiteral("Addulo_Form1"));
            // Sent to the viewport, since that is the part of a text edit that receives the
            // pointer's events.
            QCoreApplication::sendEvent(form.txtInfo->viewport(), &enter);
            EXPECT_FALSE(form.quitLit());
        } else if (pauses == 5) {
            QTest::mouseClick(form.pctQuit, Qt::LeftButton);
        }
    });
    form.show();
    for (int i = 0; i < 500 && form.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(pictured);
    EXPECT_EQ(pauses, 5);  // the click ended the reading pause
    EXPECT_EQ(prompts.count(), 0);
    // The window and the stamp file must hold the same text to the letter.
    EXPECT_EQ(form.infoText(), stampText());
    // A plain text edit gives its lines back with a bare line feed, so the stamp's line breaks are
    // brought to that form first.
    EXPECT_EQ(form.txtInfo->toPlainText(), QString(stampText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(Addulo, NamesOfTheActionTableMustExistAndNothingIsWrittenOtherwise)
{
    // Each case spoils one name and leaves the other three good: the target table, the source
    // table, the match field and the show field in turn.
    struct Case {
        const char *from, *to, *match, *show;
    } cases[] = {{"NEW_ACC", "ACCPLAN\" (x) --", "KVDIKOS", "PERIGRAFH"},
                 {"NEW_ACC; DROP TABLE D", "ACCPLAN", "KVDIKOS", "PERIGRAFH"},
                 {"NEW_ACC", "ACCPLAN", "KVDIKOS = KVDIKOS OR 1", "PERIGRAFH"},
                 {"NEW_ACC", "ACCPLAN", "KVDIKOS", "NOFIELD"}};
    for (const Case &c : cases) {
        makeAdditions({kNewAccounts, addRow(QStringLiteral("%DBPATH%\\P001.MDB"), QStringLiteral("Λογαριασμοί"), QString::fromUtf8(c.from),
                                            QString::fromUtf8(c.to), QString::fromUtf8(c.match), QString::fromUtf8(c.show), 1)});
        // Used directly with a log receiver that does nothing, so that the error can be caught by
        // its number instead of ending a program.
        addulo::AdditionsRun run(paths_, [](const QString &, bool) {});
        const int number = testsupport::errorOf([&] { run.AddActionsPerform(); });
        // A bad table and a bad field have different numbers; either is accepted here.
        EXPECT_TRUE(number == platform::db::err::TableNotFound || number == platform::db::err::ItemNotFound) << number << c.to;
        // The names are checked before the first row is written. The last case shows it best,
        // where just the field for the log is unknown and yet no account was added.
        EXPECT_EQ(column(data("P001.MDB"), QStringLiteral("SELECT count(*) FROM ACCPLAN")), QStringList{QStringLiteral("0")});
        EXPECT_EQ(column(addFile_, QStringLiteral("SELECT DONE FROM D WHERE DoWhat = 'ADD'")), QStringList{QStringLiteral("0")});
    }
}

// Lesson tables of the additions file: the "Υ" names relate to the special lesson; a missing
// name shows its message and changes nothing; a table marked done writes no line.
TEST_F(Addulo, LessonTablesRelateTheNamedLessonsToTheSpecialLesson)
{
    const QString p001 = data("P001.MDB");
    // Three lessons "Υ" with the ids 14 to 16, to be related, and three special ones "Ε" with 20
    // to 22.
    for (const char *row : {"(14, 'Αρμονία', 'Υ')", "(15, 'Αντίστιξη', 'Υ')", "(16, 'Φούγκα', 'Υ')", "(20, 'Πιάνο', 'Ε')",
                            "(21, 'Βιολί', 'Ε')", "(22, 'Κιθάρα', 'Ε')"})
        exec(p001, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS) VALUES ") + QString::fromUtf8(row));
    // A value already there, to show that a relation that fails keeps the old one and does not
    // clear it.
    exec(p001, QStringLiteral("UPDATE LESSONS SET RELATIVES = '9' WHERE MAUHMA = 'Βιολί'"));
    const QString lessonTable = QStringLiteral(
        "CREATE TABLE %1 (MAUHMA TEXT(50), XARAKTHRAS TEXT(1), LESSON_ID INTEGER, L_DONE YESNO DEFAULT 0)");
    // Three lesson tables for three outcomes. The piano's names all exist and stand out of order;
    // the violin's holds one that the branch lacks; the guitar's special row is already marked
    // done. The name of the second also shows that capitals do not matter in finding the tables.
    makeAdditions({lessonTable.arg(QStringLiteral("LESSONS_PIANO")),
                   QStringLiteral("INSERT INTO LESSONS_PIANO VALUES ('Φούγκα', 'Υ', 3, 0), ('Πιάνο', 'Ε', 0, 0), "
                                  "('Αρμονία', 'Υ', 1, 0), ('Αντίστιξη', 'Υ', 2, 0)"),
                   lessonTable.arg(QStringLiteral("Lessons_Violin")),
                   QStringLiteral("INSERT INTO Lessons_Violin VALUES ('Βιολί', 'Ε', 0, 0), ('Αρμονία', 'Υ', 1, 0), ('Ανύπαρκτο', 'Υ', 2, 0)"),
                   lessonTable.arg(QStringLiteral("LESSONS_GUITAR")),
                   QStringLiteral("INSERT INTO LESSONS_GUITAR VALUES ('Κιθάρα', 'Ε', 0, 1), ('Αρμονία', 'Υ', 1, 0)"),
                   addRow(QStringLiteral("%DBPATH%\\P001.MDB"), QStringLiteral("Μαθήματα"), QStringLiteral("LESSONS_PIANO"),
                          QStringLiteral("LESSONS"), QStringLiteral("MAUHMA"), QStringLiteral("MAUHMA"), 1)});
    EXPECT_EQ(run(), 0) << output_.toStdString();
    EXPECT_EQ(shown_, QStringList{QStringLiteral("GETFIELD ERROR. Find=MAUHMA='Ανύπαρκτο'")});
    // The piano gets the branch's ids, 14,15,16, although its rows began with the lesson of id 16.
    // The violin keeps its 9 and the guitar stays NULL.
    EXPECT_EQ(column(p001, QStringLiteral("SELECT RELATIVES FROM LESSONS WHERE XARAKTHRAS = 'Ε' ORDER BY LESSON_ID")),
              (QStringList{QStringLiteral("14,15,16"), QStringLiteral("9"), QStringLiteral("<null>")}));
    // On success each row of the table is marked, the special lesson's included.
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT L_DONE FROM LESSONS_PIANO ORDER BY LESSON_ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    // One missing name holds back the whole table, so it stays open for a later run.
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT L_DONE FROM Lessons_Violin ORDER BY LESSON_ID")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // The updated lessons kept their ids.
    EXPECT_EQ(column(p001, QStringLiteral("SELECT count(*) FROM LESSONS")), QStringList{QStringLiteral("6")});

    const QString log = stampText();
    EXPECT_EQ(log.count(QStringLiteral("Συσχέτιση προστεθέντων μαθημάτων")), 2);  // the guitar's table wrote nothing
    // The name with " - " takes 10 characters and is filled up with points to 30, not to the 50 of
    // the account lines.
    EXPECT_TRUE(log.contains(QStringLiteral("Αρμονία - ") + QString(30 - 10, QLatin1Char('.')) + QStringLiteral("Συσχετίσθηκε με το ειδικό\r\n")));
    // Only the piano's three. The violin's first lesson was found too, but gets no line, because
    // its table was not carried through.
    EXPECT_EQ(log.count(QStringLiteral("Συσχετίσθηκε")), 3);

    // A special lesson that the branch database lacks: the message, nothing written.
    addulo::AdditionsRun again(paths_, [](const QString &, bool) {});
    // Opens the piano's table again, so that the second pass has to look for its special lesson.
    exec(addFile_, QStringLiteral("UPDATE LESSONS_PIANO SET L_DONE = 0"));
    exec(p001, QStringLiteral("UPDATE LESSONS SET MAUHMA = 'Πιάνο 2' WHERE MAUHMA = 'Πιάνο'"));
    // An empty table has no "Ε" row at all, which is the second of the two messages expected
    // below.
    exec(addFile_, QStringLiteral("DELETE FROM Lessons_Violin"));
    ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok).answer(platform::ui::Answer::Ok);
    // The first message comes from writing to the branch, the second from reading the additions
    // file, and the failure of one table does not keep the next from being tried.
    again.LessonTablesRelate();
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("PUTFIELD ERROR. Find=MAUHMA='Πιάνο'"),
                                            QStringLiteral("GETFIELD ERROR. Find=XARAKTHRAS='Ε'")}));
    // The highest mark is 0, so not a single row was marked after the failed write.
    EXPECT_EQ(column(addFile_, QStringLiteral("SELECT max(L_DONE) FROM LESSONS_PIANO")), QStringList{QStringLiteral("0")});
}

TEST_F(Addulo, DeleteMeRemovesTheAdditionsFileAfterTheStamp)
{
    // The request to delete is itself a row of D, so the file must be read to its end before it
    // goes.
    makeAdditions({QStringLiteral("INSERT INTO D (DoWhat, OrderToPerform) VALUES ('DELETEME', 9)")});
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(QFile::exists(addFile_));
    EXPECT_TRUE(stampText().contains(QString::fromUtf8(addulo::kAlreadyRun)));
    // The stamp's name is known from the additions file alone, so once that is gone a new start
    // reports the missing file and not the earlier run.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shown_, QStringList{QString::fromUtf8(addulo::kAdditionsFileNotFound)});

    // Without an installation both messages come, in their order.
    noDisks();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(shown_, (QStringList{QString::fromUtf8(addulo::kDatabaseNotFound), QString::fromUtf8(addulo::kAdditionsFileNotFound)}));
}

TEST_F(Addulo, WithoutAStampRowTheProgramEndsBeforeAnyChange)
{
    // Added as a statement, it takes away the stamp row that makeAdditions has just put in.
    makeAdditions({QStringLiteral("DELETE FROM D WHERE DoWhat = 'PROGSTAMP'")});
    const QMap<QString, QByteArray> before = folderDigests(inst_->dataFolder);
    // A missing stamp row is fatal and gives 1, unlike the refusals, which end with 0.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(shown_, (QStringList{QStringLiteral("GETFIELD ERROR. Find=DoWhat='PROGSTAMP'"),
                                   QStringLiteral("No Program Stamp\r\n") + QString::fromUtf8(varto::kFatalErrorSentence)}));
    // No back-up was made either: the stamp names the back-ups, so it has to be read first.
    EXPECT_EQ(folderDigests(inst_->dataFolder), before);
}

TEST_F(Addulo, TheStampAndTheTargetsMustLieInTheDataFolder)
{
    // A stamp with a folder part: the stamp file in that folder, the back-up named by its last part.
    makeAdditions({}, QStringLiteral("X\\Y"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();
    // The backslash is taken as a folder separator, and the folder X, which the test does not
    // create, is made on the way.
    EXPECT_TRUE(QFile::exists(data("X/Y.TXT")));
    // The branch database is backed up although D holds no action for it.
    EXPECT_TRUE(QFile::exists(data("P001.MDB.Y")));

    // The first case has a bad stamp and a good target, the others a good stamp and a target
    // outside the allowed folders: by climbing, by an absolute path, or by going up from a
    // placeholder, the last one even from a file.
    struct Case {
        const char *stamp;
        const char *target;
    } refused[] = {{"..\\Y", "%DBPATH%\\P001.MDB"},
                   {"Z", "%DBPATH%\\..\\..\\P001.MDB"},
                   {"Z", "/tmp/P001.MDB"},
                   {"Z", "%VARTOPATH%\\..\\P001.MDB"},
                   {"Z", "%FILECOMMON%\\..\\..\\COMMON.MDB"}};
    for (const Case &c : refused) {
        makeAdditions({kNewAccounts, addRow(QString::fromUtf8(c.target), QStringLiteral("Λογαριασμοί"), QStringLiteral("NEW_ACC"),
                                            QStringLiteral("ACCPLAN"), QString(), QStringLiteral("PERIGRAFH"), 1)},
                      QString::fromUtf8(c.stamp));
        // Taken over the whole installation and not just the data folder, because a path that
        // climbs would leave its traces outside it.
        const QMap<QString, QByteArray> before = folderDigests(inst_->root);
        // A refused path is answered with one message and an exit code of 0.
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(shown_.size(), 1) << c.target;
        EXPECT_TRUE(shown_.first().startsWith(QString::fromUtf8(addulo::kPathRefused)))
            << shown_.first().toStdString();
        EXPECT_EQ(folderDigests(inst_->root), before) << c.target;
    }

    // The program folder is allowed through "%VARTOPATH%".
    const QString own = QDir(inst_->programFolder).filePath(QStringLiteral("OWN.MDB"));
    // A database beside the program, which the listing of the data folder does not find; just the
    // action's path leads to it.
    QFile::copy(data("P001.MDB"), own);
    makeAdditions({kNewAccounts, addRow(QStringLiteral("%VARTOPATH%\\OWN.MDB"), QStringLiteral("Λογαριασμοί"), QStringLiteral("NEW_ACC"),
                                        QStringLiteral("ACCPLAN"), QString(), QStringLiteral("PERIGRAFH"), 1)},
                  QStringLiteral("W"));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(own, QStringLiteral("SELECT count(*) FROM ACCPLAN")), QStringList{QStringLiteral("2")});
    // The back-up is put beside its target, here in the program folder.
    EXPECT_TRUE(QFile::exists(own + QStringLiteral(".W")));
}

// One transaction over two files: the attached file commits and rolls back with the other.
TEST_F(Addulo, AnAttachedFileJoinsTheTransaction)
{
    // The main database, whose connection carries the transaction for both files.
    const QString a = makeDb(QStringLiteral("a.MDB"), {QStringLiteral("CREATE TABLE T (V TEXT(10))")});
    const QString plain = path(QStringLiteral("plain.MDB"));
    Database::create(plain, false).execute(QStringLiteral("CREATE TABLE U (V TEXT(10))"));
    const QString keyed = makeDb(QStringLiteral("b.MDB"), {QStringLiteral("CREATE TABLE U (V TEXT(10))")});
    // Both kinds of attached file are tried, a plain one like the additions file and a keyed one
    // like a branch database.
    for (const QString &b : {plain, keyed}) {
        Database db = Database::open(a);
        db.attach(b, QStringLiteral("other"));
        {
            // Ends without a commit, so leaving the block must undo the 'x' in both files.
            platform::db::Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO T VALUES ('x')"));
            db.execute(QStringLiteral("INSERT INTO other.U VALUES ('x')"));
        }
        {
            platform::db::Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO T VALUES ('y')"));
            db.execute(QStringLiteral("INSERT INTO other.U VALUES ('y')"));
            t.commit();
        }
        // Detached once neither transaction is open any more, and closed before the file is read
        // through a connection of its own.
        db.detach(QStringLiteral("other"));
        db.close();
        // Just 'y' is left: the 'x' of the first block did not stay behind in the attached file.
        EXPECT_EQ(column(b, QStringLiteral("SELECT group_concat(V) FROM U")), QStringList{QStringLiteral("y")});
        // Empties the main table for the second kind of file.
        exec(a, QStringLiteral("DELETE FROM T"));
    }
    EXPECT_EQ(platform::db::err::FileNotFound,
              testsupport::errorOf([&] { Database::open(a).attach(path(QStringLiteral("none.MDB")), QStringLiteral("o")); }));
}

}  // namespace
