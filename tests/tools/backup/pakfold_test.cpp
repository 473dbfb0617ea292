/*
 * Exercises the Pakfold back-up from its one command-line argument to the removal of old copies. A
 * line "title|source folder" becomes BackUpVars; the form or BackUpMake then copies the source
 * into a dated folder of the target, and OldCopiesRemove thins out older ones. The tests drive the
 * form, the plain functions or the built program in a process of its own, and judge by the folders
 * left, the stored target, the prompts shown and the log in the program folder. The clock, the
 * free space and the prompts are replaced by scoped objects, which must live as long as the calls
 * they steer.
 */
#include "tools/backup/backup.h"
#include "tools/backup/frm_T_BackUp.h"

#include "lib/files.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/program_folder.h"
#include "platform/ui/script_file.h"
#include "support/db_fixture.h"
#include "support/fake_installation.h"
#include "support/files_under.h"
#include "support/full_disk.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/unwritable_folder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

using namespace pakfold;
using platform::db::Database;
using platform::ui::Answer;
using testsupport::ScriptedPrompts;
using testsupport::filesUnder;

namespace {

// A double, because sizes and free space are passed as doubles here and 10 * kGB would not fit a
// 32-bit int.
constexpr double kGB = 1024.0 * 1024 * 1024;
// The 31 seconds matter: the log's time shows them, while the folder name of a copy stops at the
// minute.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 31));
// The folder name that a copy made at kNow gets: 14:07:31 becomes 14.07.
const QString kCopyName = QStringLiteral("2024_03_05-14.07");

// Puts a fixed free space in place of the file system's for the life of the object.
class FreeSpace {
public:
    // SetFreeSpaceReader hands back the reader it replaces, which is kept for the destructor.
    // Objects may be nested, but must end in reverse order, or an outer reader would be put back
    // too early.
    explicit FreeSpace(std::function<double(const QString &)> reader)
        : previous_(SetFreeSpaceReader(std::move(reader)))
    {}
    // Answers the same number whatever folder is asked about.
    explicit FreeSpace(double bytes) : FreeSpace([bytes](const QString &) { return bytes; }) {}
    ~FreeSpace() { SetFreeSpaceReader(previous_); }

private:
    // The reader in force before this object; inside a nested scope it is the outer object's
    // reader.
    FreeSpaceReader previous_;
};

// Sets the access and the modification time to a whole second. For a folder, call it after its
// files are written, since a new entry moves the folder's own modification time. The assertion
// ends only this helper: after a failure the calling test runs on, already marked as failed.
void setModified(const QString &path, qint64 secondsSinceEpoch)
{
    timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Gives each test a target folder that exists and a source folder that is at first just a path,
// and reads the log that the code under test writes in the program folder.
class Pakfold : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        source_ = path(QStringLiteral("data"));
        target_ = path(QStringLiteral("backups"));
        QDir().mkpath(target_);
    }

    // A data folder of a branch database, a text file, a file in a sub-folder and what an open
    // database leaves beside it.
    void makeSource()
    {
        // The source lies under data/, so this first file also brings source_ into being.
        const QString db = makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P001.MDB"));
        // The one row of SINFO. The count of 4001 in the test with a second writer rests on it.
        exec(db, QStringLiteral("INSERT INTO SINFO (Date, text) VALUES ('2024-03-01', 'Πρώτη μέρα')"));
        writeFile(QStringLiteral("data/Σημειώσεις.txt"), QByteArray(3000, 'x'));
        writeFile(QStringLiteral("data/REPORTS/Φόρμα.rtf"), "{\\rtf1 }");
        // This file and the next two must stay out of a copy: the listing expected after a whole
        // copy names just P001.MDB, the text file and the one in REPORTS.
        writeFile(QStringLiteral("data/P001.ldb"), "");
        writeFile(QStringLiteral("data/OLD.MDB-journal"), "stale");
        writeFile(QStringLiteral("data/.instances/abc.run"), "");
    }

    // Gives an empty text when no log has been written yet, so a test may ask before the first
    // entry.
    QString logText() const
    {
        const QString log = platform::os::joinPath(programFolder(), QLatin1String(kLogFileName));
        return varto::FileExists(log) ? varto::TextRead(log) : QString();
    }
    // The log's lines without their time.
    QStringList logLines() const
    {
        // Each entry ends with a line break, so the split leaves an empty last part, which is
        // dropped. Without a log the split of "" gives that one part alone, and the result is an
        // empty list.
        QStringList lines = logText().split(QStringLiteral("\r\n"));
        lines.removeLast();
        // Takes what follows the first "; ", so a text that holds another "; " stays whole. An
        // entry of time alone becomes an empty string, which is how the blank line before the
        // separator appears in the expected lists.
        for (QString &l : lines)
            l = l.section(QStringLiteral("; "), 1);
        return lines;
    }

    // Builds the variables from a line that is known to be good. The result of SetVars is
    // dereferenced unchecked, so a title must not hold a '|', which would make the line a bad one.
    BackUpVars vars(const QString &title = QStringLiteral("Varto")) const
    {
        return *SetVars(title + QLatin1Char('|') + source_);
    }

    QString source_;
    QString target_;
};

TEST_F(Pakfold, BadCommandLinesShowTheMessageWriteTheLogAndEnd)
{
    const platform::os::ScopedFixedClock clock(kNow);
    // An empty line, a line without '|' and a line with two of them: a good line has exactly one
    // bar between title and folder.
    for (const QString &line : {QString(), QStringLiteral("Varto C:\\DATA"), QStringLiteral("Varto|/data|more")}) {
        // The log grows from start to start. Removing it here lets the whole log of one case be
        // compared, and not just its end.
        QFile::remove(platform::os::joinPath(programFolder(), QLatin1String(kLogFileName)));
        ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        EXPECT_FALSE(PakfoldStart(line).has_value()) << line.toStdString();
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη\r\n") + line});
        // The prompt sets the refused line on a new line, the log sets it after a space. A blank
        // entry and the separator close the record of a start that failed.
        EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Εκκίνηση"),
                                           QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη ") + line,
                                           QStringLiteral("Το πρόγραμμα θα κλείσει"), QString(),
                                           QLatin1String(kSeparatorLine)}));
        EXPECT_TRUE(logText().startsWith(QStringLiteral("05/03/2024 14:07:31; Εκκίνηση\r\n")));
    }
}

// The program itself, run as the main program runs it, ends on a bad line after its message.
TEST_F(Pakfold, TheProgramEndsOnABadCommandLine)
{
    // One script and one transcript serve the three runs, with one answer for the single message
    // of each.
    const QString script = writeFile(QStringLiteral("script.txt"), "answer 1\nanswer 1\nanswer 1\n");
    // Ties the child processes to the fixture's program folder, so that logLines() below reads
    // what they logged.
    const QProcessEnvironment env = testsupport::SideProgramEnvironment(programFolder(), script);
    for (const QStringList &arguments : {QStringList{}, QStringList{QStringLiteral("Varto")},
                                         QStringList{QStringLiteral("Varto|/data|more")}}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Pakfold")), arguments);
        // Asserted, because the exit status and code mean nothing for a program that is still
        // running; the limit keeps a window that waits for an operator from holding up the tests
        // for good.
        ASSERT_TRUE(p.waitForFinished(30000)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    // The transcript gathers one line per prompt over the three processes, in the order of the
    // runs.
    const QStringList shown = QString::fromUtf8(readFile(platform::ui::scriptTranscriptPath(script)))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 3);
    // Index 1 is the run with "Varto". The text starts at the third tab-separated field, and its
    // line break is written there as a backslash and an n to keep the entry on one line.
    EXPECT_EQ(shown.at(1).section(QLatin1Char('\t'), 2), QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη\\nVarto"));
    const QStringList log = logLines();
    // Each process adds to the same log, so three starts leave three entries of either kind.
    EXPECT_EQ(log.count(QStringLiteral("Εκκίνηση")), 3);
    EXPECT_EQ(log.count(QStringLiteral("Το πρόγραμμα θα κλείσει")), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Η γραμμή παραμέτρων είναι λανθασμένη Varto|/data|more")));
}

TEST_F(Pakfold, TheTitleNamesTheCaptionAndASafeIniFile)
{
    // Blanks around the title and the folder are cut off for use, yet the log entry expected below
    // keeps the line just as it was given.
    const std::optional<BackUpVars> v = PakfoldStart(QStringLiteral("  Varto | ") + source_ + QStringLiteral("  "));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->title, QStringLiteral("Varto"));
    EXPECT_EQ(v->sourceFolder, source_);
    EXPECT_EQ(v->iniPath, QDir(programFolder()).filePath(QStringLiteral("Pakfold-Varto.INI")));
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Εκκίνηση"),
                                       QStringLiteral("Παράμετροι:   Varto | ") + source_ + QStringLiteral("  "),
                                       QStringLiteral("SetVars ολοκληρώθηκε")}));
    frm_T_BackUp form(*v);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Varto - Αντίγραφα ασφαλείας"));
    EXPECT_EQ(form.lblSourceFolder->text(), source_);

    // An operator's name can hold what no file name may: it stays in the program folder.
    EXPECT_EQ(IniPathOf(QStringLiteral("Varto_Μ/Κ")), QDir(programFolder()).filePath(QStringLiteral("Pakfold-Varto_Μ_Κ.INI")));
    // Here the check is on the folder alone: whatever "../../x" turns into as a name, no part of
    // it may lead out of the program folder.
    EXPECT_EQ(QFileInfo(IniPathOf(QStringLiteral("../../x"))).absolutePath(), programFolder());
}

TEST_F(Pakfold, FirstStartAsksTheTargetAndTheNextStartOffersTheBackUpAtOnce)
{
    makeSource();
    const platform::os::ScopedFixedClock clock(kNow);
    const FreeSpace space(1000 * kGB);
    const BackUpVars v = vars();
    {
        frm_T_BackUp form(v);
        // Starts as true so that the later check fails not only when the form is still shown, but
        // also when the reader is never asked during the copy.
        bool shownDuringCopy = true;
        // The copy asks for the free space, which makes the reader a handy place to look at the
        // form in the middle of the work. It hides the outer fixed value until the block ends, and
        // being declared after the form it is gone before the form it refers to.
        const FreeSpace watch([&](const QString &) {
            shownDuringCopy = form.isVisible();
            return 1000 * kGB;
        });
        form.show();
        EXPECT_EQ(form.lblTargetFolder->text(), QLatin1String(kTargetPrompt));
        EXPECT_TRUE(form.lblTargetFolder->isEnabled());
        EXPECT_FALSE(form.lblDoBackUp->isVisible());

        ScriptedPrompts prompts;
        prompts.file(QString());  // cancelled: the prompt stays
        form.lblTargetFolder->click();
        EXPECT_FALSE(form.lblDoBackUp->isVisible());
        // The second choice brings a real folder, and only then does the button for the copy
        // appear.
        prompts.file(target_);
        form.lblTargetFolder->click();
        EXPECT_EQ(form.lblTargetFolder->text(), target_);
        ASSERT_TRUE(form.lblDoBackUp->isVisible());
        EXPECT_FALSE(QFile::exists(form.vars().iniPath));  // not stored before a copy
        testsupport::saveTestPicture(&form, QStringLiteral("frm_T_BackUp"));

        // Two messages are answered: the announcement before the copy and the report of success
        // after it.
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        // Return does the same as a click on lblDoBackUp; the log expected below names that label
        // as pressed.
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(form.backUpResult(), std::optional<int>(BackUpWhole));
        EXPECT_FALSE(shownDuringCopy);
        EXPECT_FALSE(form.isVisible());  // the program closes after its one copy
        // The two folder choices are not among the messages; only the two texts with an OK are.
        ASSERT_EQ(prompts.messages().size(), 2u);
        EXPECT_TRUE(prompts.messages().at(0).request.text.startsWith(
            QStringLiteral("Θα δημιουργηθεί αντίγραφο ασφαλείας\r\n")));
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αντίγραφο ασφαλείας δημιουργήθηκε επιτυχώς"));
    }

    // Every file, without the sidecars, journals and the registry of running programs.
    const QString copy = QDir(target_).filePath(kCopyName);
    EXPECT_EQ(filesUnder(copy), (QStringList{QStringLiteral("P001.MDB"), QStringLiteral("REPORTS/Φόρμα.rtf"),
                                             QStringLiteral("Σημειώσεις.txt")}));
    // Hidden entries are listed too, so a half-made or temporary folder left beside the finished
    // copy would show up.
    EXPECT_EQ(QDir(target_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{kCopyName});
    // Reading a row back shows that the copied database opens and holds its data, which a file
    // name alone would not tell.
    EXPECT_EQ(scalar(QDir(copy).filePath(QStringLiteral("P001.MDB")), QStringLiteral("SELECT text FROM SINFO")).toString(),
              QStringLiteral("Πρώτη μέρα"));
    EXPECT_EQ(readFile(QDir(copy).filePath(QStringLiteral("Σημειώσεις.txt"))), QByteArray(3000, 'x'));
    // The INI file holds the bare path of the target and nothing else, without sections or keys.
    EXPECT_EQ(varto::TextRead(v.iniPath), target_);
    const QStringList log = logLines();
    // The first entry, with nothing after its colon, comes from the cancelled choice; the second
    // from the real one.
    for (const QString &line :
         {QStringLiteral("Ο χρήστης επίλεξε διαδρομή:"), QStringLiteral("Ο χρήστης επίλεξε διαδρομή:") + target_,
          QStringLiteral("Ο χρήστης πάτησε: lblDoBackUp 'Δημιούργησε τώρα Αντίγραφο'"),
          QStringLiteral("Το αντίγραφο δημιουργήθηκε χωρίς λάθη. ") + copy,
          QStringLiteral("Αριθμός αντιγράφων που επιτρέπεται: 365"),
          QStringLiteral("Αριθμός αντιγράφων που υπάρχουν στον δίσκο: 1"), QStringLiteral("Το πρόγραμμα τελείωσε κανονικά")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QString(), QLatin1String(kSeparatorLine)}));

    // The next start finds the stored target and offers the copy at once; the target stays.
    frm_T_BackUp again(v);
    again.show();
    EXPECT_EQ(again.lblTargetFolder->text(), target_);
    // With a stored target that exists the label is switched off, so this start offers no way to
    // choose another.
    EXPECT_FALSE(again.lblTargetFolder->isEnabled());
    EXPECT_TRUE(again.lblDoBackUp->isVisible());
    EXPECT_TRUE(logLines().contains(QStringLiteral("Υπάρχει ήδη διαδρομή στο αρχείο .INI: ") + target_));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Ο φάκελος υπάρχει")));
    {
        // No answer is scripted, since quitting with Escape is expected to ask nothing.
        ScriptedPrompts none;
        QTest::keyClick(&again, Qt::Key_Escape);  // quits without a copy
    }
    EXPECT_FALSE(again.isVisible());
    // An empty result means that no copy was tried, as distinct from BackUpNotMade, which stands
    // for one that was tried and failed.
    EXPECT_EQ(again.backUpResult(), std::nullopt);
    EXPECT_TRUE(logLines().contains(QStringLiteral("Ο χρήστης πάτησε: lblQuit 'Κλείσε το πρόγραμμα'")));
}

TEST_F(Pakfold, AStoredTargetThatIsGoneLetsTheOperatorChooseAgain)
{
    // The INI file names a folder that is never created, as if the target had been removed since
    // the last start.
    ASSERT_TRUE(varto::FileWriteBinary(vars().iniPath, path(QStringLiteral("gone"))));
    frm_T_BackUp form(vars());
    form.show();
    EXPECT_EQ(form.lblTargetFolder->text(), QLatin1String(kTargetPrompt));
    EXPECT_TRUE(form.lblTargetFolder->isEnabled());
    EXPECT_FALSE(form.lblDoBackUp->isVisible());
    EXPECT_FALSE(logLines().contains(QStringLiteral("Ο φάκελος υπάρχει")));
}

// The space rule: a copy needs 1024 bytes more than the source's size.
TEST_F(Pakfold, TheCopyNeedsOneKilobyteAboveTheSourceSize)
{
    // 1536 * 1024 = 1572864 bytes, which the refusal below shows as 1,5 Mbytes.
    writeFile(QStringLiteral("data/a.bin"), QByteArray(1536 * 1024, 'a'));
    const double size = 1536 * 1024;
    struct Case {
        double free;
        int result;
    };
    // The two sides of the limit: 1572864 + 1023 = 1573887 bytes are refused, 1573888 are enough.
    // The refused case must come first, because it checks that there is neither a stored target
    // nor anything in the target folder, and the case that succeeds leaves both.
    for (const Case c : {Case{size + 1023, BackUpNotMade}, Case{size + 1024, BackUpWhole}}) {
        const FreeSpace space(c.free);
        frm_T_BackUp form(vars());
        form.show();
        ScriptedPrompts prompts;
        prompts.file(target_).answer(Answer::Ok).answer(Answer::Ok);
        form.lblTargetFolder->click();
        form.lblDoBackUp->click();
        EXPECT_EQ(form.backUpResult(), std::optional<int>(c.result));
        if (c.result == BackUpNotMade) {
            ASSERT_EQ(prompts.messages().size(), 2u);
            EXPECT_EQ(prompts.lastText(),
                      QStringLiteral("Ο χώρος στον δίσκο που υποδείξατε δεν επαρκεί για το αντίγραφο ασφαλείας\r\n"
                                     "Απαιτούνται 1,5 Mbytes\r\n\r\n"
                                     "Ελευθερώστε χώρο από τον υποδειχθέντα δίσκο ή επιλέξτε άλλον δίσκο για "
                                     "αντίγραφο ασφαλείας"));
            EXPECT_TRUE(logLines().contains(
                QStringLiteral("Ο διαθέσιμος χώρος στον δίσκο δεν αρκεί BackUp size=1572864 Disk availiable size=1573887")));
            // The target is stored only once a copy stands in it, so a refused one is asked for
            // again at the next start.
            EXPECT_FALSE(QFile::exists(form.vars().iniPath));
            EXPECT_TRUE(QDir(target_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        } else {
            EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αντίγραφο ασφαλείας δημιουργήθηκε επιτυχώς"));
            EXPECT_EQ(varto::TextRead(form.vars().iniPath), target_);
            EXPECT_EQ(QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        }
    }
}

// A file whose content is not what its size said when it was copied (here a link to a file of
// the system that reports no size) makes the copy not whole: it stays, and so do the older ones.
TEST_F(Pakfold, ACopyThatDiffersFromItsSourceIsKeptAndSaidSo)
{
    writeFile(QStringLiteral("data/a.txt"), "a");
    // The link's size is reported as 0 while reading it gives text, so the copied file comes out
    // larger than its source was said to be.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/status"), QDir(source_).filePath(QStringLiteral("status.txt"))));
    // An older copy with a valid name, there to show that a copy that is not whole costs no
    // earlier one.
    writeFile(QStringLiteral("backups/2024_01_01-09.00/a.txt"), "old");
    const platform::os::ScopedFixedClock clock(kNow);
    const FreeSpace space(2048);  // room for one copy only
    frm_T_BackUp form(vars());
    form.show();
    ScriptedPrompts prompts;
    prompts.file(target_).answer(Answer::Ok).answer(Answer::Ok);
    form.lblTargetFolder->click();
    form.lblDoBackUp->click();
    EXPECT_EQ(form.backUpResult(), std::optional<int>(BackUpSizesDiffer));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Προέκυψαν λάθη κατά την αντιγραφή\r\n"
                                                 "Το μέγεθος του αντιγράφου δεν είναι ίδιο με αυτό του πρωτοτύπου"));
    // The target is remembered even so, unlike after a copy that was not made at all.
    EXPECT_EQ(varto::TextRead(form.vars().iniPath), target_);
    EXPECT_EQ(QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("2024_01_01-09.00"), kCopyName}));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Δεν είναι ίδια τα μεγέθη target και source") +
                                    QDir(target_).filePath(kCopyName)));
}

TEST_F(Pakfold, TwoCopiesOfOneMinuteGetTwoFolders)
{
    makeSource();
    const platform::os::ScopedFixedClock clock(kNow);
    const FreeSpace space(1000 * kGB);
    // Called directly, BackUpMake shows no message on success; the announcement and the report
    // belong to the form.
    EXPECT_EQ(BackUpMake(vars(), target_), BackUpWhole);
    // Makes the source differ between the two copies, so that their contents tell which folder was
    // written when.
    QFile::remove(QDir(source_).filePath(QStringLiteral("Σημειώσεις.txt")));
    EXPECT_EQ(BackUpMake(vars(), target_), BackUpWhole);
    EXPECT_EQ(QDir(target_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{kCopyName, kCopyName + QStringLiteral("_2")}));
    // The first copy is not written into: it still holds the file the second no longer has.
    EXPECT_TRUE(QFile::exists(QDir(target_).filePath(kCopyName + QStringLiteral("/Σημειώσεις.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(target_).filePath(kCopyName + QStringLiteral("_2/Σημειώσεις.txt"))));
    // The suffix must still count as a copy's name, or such folders would escape the counting and
    // removal of old copies.
    EXPECT_TRUE(IsCopyFolderName(kCopyName + QStringLiteral("_2")));
}

TEST_F(Pakfold, AFailedCopyLeavesNothingAndSaysWhy)
{
    writeFile(QStringLiteral("data/small.txt"), "small");
    // Four times the limit set below, while small.txt fits under it.
    writeFile(QStringLiteral("data/large.bin"), QByteArray(256 * 1024, 'l'));
    // Ample space, so that the check before the copy passes and the failure comes from the writing
    // itself.
    const FreeSpace space(1000 * kGB);
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    int result = 0;
    {
        // The limit ends with this block, before the folder and the log are looked at.
        const testsupport::FileSizeLimit disk(64 * 1024);  // the target fills up at the large file
        result = BackUpMake(vars(), target_);
    }
    EXPECT_EQ(result, BackUpNotMade);
    EXPECT_TRUE(QDir(target_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_EQ(prompts.messages().at(0).request.icon, platform::ui::Icon::Critical);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το αντίγραφο ασφαλείας δεν δημιουργήθηκε: \r\n75\r\n")));
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("large.bin")));
    const QStringList log = logLines();
    // The log puts the number and the description on one line where the prompt breaks them. The
    // words between are not fixed, so just the start and the file's name are checked.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("Το αντίγραφο ασφαλείας δεν δημιουργήθηκε: 75 ")) &&
               l.contains(QStringLiteral("large.bin"));
    }));
}

TEST_F(Pakfold, AMissingFolderHasNoSize)
{
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    // A folder that cannot be found gives -1, which no real size can be, and one message that
    // repeats the call.
    EXPECT_EQ(DiskOrFolderSize(path(QStringLiteral("none")), false, false, false), -1);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("DiskOrFolderSize (") + path(QStringLiteral("none")) +
                                      QStringLiteral(", False, False)\r\n76\r\nΔεν βρέθηκε η διαδρομή"));
    writeFile(QStringLiteral("data/a"), QByteArray(1000, 'a'));
    writeFile(QStringLiteral("data/sub/b"), QByteArray(48576, 'b'));
    // 1000 + 48576 = 49576: the file in the sub-folder counts as well.
    EXPECT_EQ(DiskOrFolderSize(source_, false, false, false), 49576);
    EXPECT_GT(DiskOrFolderSize(source_, false, true, false), 0);
    EXPECT_GE(DiskOrFolderSize(source_, true, false, true), DiskOrFolderSize(source_, false, true, true));
}

TEST_F(Pakfold, TheAllowedNumberOfCopiesFollowsTheFreeSpace)
{
    struct Case {
        double free;
        double size;
        int allowed;
    };
    // The results fit half of free / size, rounded with ties to the even number and capped at 365:
    // 5 / 2 = 2.5 gives 2, 7 / 2 = 3.5 gives 4, 1024 / 2 = 512 gives 365. The extra 1024 bytes
    // lift the fifth case just above 0.5, hence 1. A size of 0 gives 0 instead of a division by
    // zero.
    for (const Case c : {Case{10 * kGB, kGB, 5}, Case{1024 * kGB, kGB, 365}, Case{5 * kGB, kGB, 2},
                         Case{7 * kGB, kGB, 4}, Case{2 * kGB + 1024, 2 * kGB, 1}, Case{kGB, 0, 0}})
        EXPECT_EQ(AllowedCopies(c.free, c.size), c.allowed) << c.free << " / " << c.size;
}

TEST_F(Pakfold, OldCopiesGoOldestFirstAndOtherFoldersStay)
{
    const qint64 base = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).toSecsSinceEpoch();
    QStringList copies;
    // Seven copies, each a day newer than the one before. The second carries a "_2" and must be
    // treated like the others.
    for (int day = 1; day <= 7; ++day) {
        const QString name = QStringLiteral("2024_01_%1-09.00").arg(day, 2, 10, QLatin1Char('0')) +
                             (day == 2 ? QStringLiteral("_2") : QString());
        copies.append(name);
        writeFile(QStringLiteral("backups/") + name + QStringLiteral("/P001.MDB"), "copy");
        // Comes after the file is written, since that would otherwise leave the folder with the
        // present time.
        setModified(QDir(target_).filePath(name), base + day * 86400);
    }
    writeFile(QStringLiteral("backups/Έγγραφα/γράμμα.txt"), "keep");
    setModified(QDir(target_).filePath(QStringLiteral("Έγγραφα")), base - 86400 * 100);  // older than any copy
    // Without the filter any folder may be the oldest, and its bare name is returned. With both
    // flags set just the copies are looked at and the full path comes back.
    EXPECT_EQ(OldestSubfolderGet(target_, false), QStringLiteral("Έγγραφα"));
    EXPECT_EQ(OldestSubfolderGet(target_, true, true), QDir(target_).filePath(copies.at(0)));

    OldCopiesRemove(1024 * kGB, kGB, target_);  // 365 allowed: nothing goes
    // A size of 0 yields 0 allowed copies. Taken as a count that would delete them all, so it has
    // to mean that nothing is known.
    OldCopiesRemove(10 * kGB, 0, target_);  // no number without a size: nothing goes
    EXPECT_EQ(QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 8);

    // Ten times the size allows five. Seven are there, so the two oldest go.
    OldCopiesRemove(10 * kGB, kGB, target_);
    QStringList left = QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    // Sorted names compare by character code, which puts the Greek folder after those that begin
    // with digits.
    EXPECT_EQ(left, QStringList(copies.mid(2)) << QStringLiteral("Έγγραφα"));
    const QStringList log = logLines();
    // The count is 7, not 8: the folder of documents is not a copy and is not counted.
    EXPECT_EQ(log.mid(log.size() - 4),
              (QStringList{QStringLiteral("Αριθμός αντιγράφων που επιτρέπεται: 5"),
                           QStringLiteral("Αριθμός αντιγράφων που υπάρχουν στον δίσκο: 7"),
                           QStringLiteral("Σβήστηκε το αντίγραφο: ") + copies.at(0),
                           QStringLiteral("Σβήστηκε το αντίγραφο: ") + copies.at(1)}));
}

TEST_F(Pakfold, ACopyThatCannotBeRemovedStopsTheRemovalAndSaysSo)
{
    const qint64 base = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).toSecsSinceEpoch();
    // Full rights for everybody, given to the folders around the locked one, so that the lock
    // below is the one obstacle to the deletion.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList copies;
    for (int day = 1; day <= 3; ++day) {
        copies.append(QStringLiteral("2024_01_0%1-09.00").arg(day));
        writeFile(QStringLiteral("backups/") + copies.last() + QStringLiteral("/REPORTS/a.rtf"), "copy");
        for (const QString &folder : {copies.last() + QStringLiteral("/REPORTS"), copies.last()})
            QFile::setPermissions(QDir(target_).filePath(folder), open);
        setModified(QDir(target_).filePath(copies.last()), base + day * 86400);
    }
    QFile::setPermissions(target_, open);
    QFile::setPermissions(programFolder(), open);
    ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    {
        // Removing a file needs the right to write in its folder, so a.rtf inside the oldest copy
        // cannot go, and neither can the copy.
        const testsupport::UnwritableFolder locked(QDir(target_).filePath(copies.at(0) + QStringLiteral("/REPORTS")));
        // Without a lock that really holds, the deletion would succeed and the test would say
        // nothing about failures.
        ASSERT_TRUE(locked.holds());
        OldCopiesRemove(3 * kGB, kGB, target_);  // one allowed: two should go
    }
    EXPECT_EQ(QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot), copies);  // stopped at the first
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Δεν σβήστηκε το αντίγραφο: \r\n75\r\n")));
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("Δεν σβήστηκε το αντίγραφο: 75 ")));
}

TEST_F(Pakfold, OldestSubfolderOfNothingIsEmpty)
{
    EXPECT_EQ(OldestSubfolderGet(path(QStringLiteral("none")), true), QString());
    // A plain file in the folder is no sub-folder, so the answer stays empty.
    writeFile(QStringLiteral("backups/file.txt"), "x");
    EXPECT_EQ(OldestSubfolderGet(target_, true), QString());
    for (const char *name : {"b", "a"})
        QDir(target_).mkdir(QLatin1String(name));
    // Both get the same second, so the times cannot decide between them.
    setModified(QDir(target_).filePath(QStringLiteral("a")), 1700000000);
    setModified(QDir(target_).filePath(QStringLiteral("b")), 1700000000);
    EXPECT_EQ(OldestSubfolderGet(target_, false), QStringLiteral("a"));  // a tie: the first found
}

// In a second process: adds ten rows per transaction to the database, one transaction after the
// other, until told to stop.
TEST(PakfoldWriter, DISABLED_WritesTenRowsATime)
{
    // The parent passes the database and the path of the stop file through the environment. The
    // DISABLED_ prefix keeps the endless loop out of an ordinary run, where nobody would set them.
    Database db = Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    const QString stop = qEnvironmentVariable("VARTO_CHILD_STOP");
    int transactions = 0;
    while (!QFile::exists(stop)) {
        platform::db::Transaction t(db);
        for (int i = 0; i < 10; ++i)
            db.execute(QStringLiteral("INSERT INTO SINFO (Date, text) VALUES ('2024-03-02', ?)"),
                       {QStringLiteral("γραμμή ").repeated(40)});
        t.commit();
        // Said once, after the first commit, so that the parent begins its copy only when rows are
        // really arriving. The flush of endl matters, because a pipe would otherwise hold the word
        // back.
        if (++transactions == 1)
            std::cout << "ready" << std::endl;
        QThread::msleep(5);  // as a program does between its saves: readers get their turn
    }
    std::cout << "done " << transactions << std::endl;
}

TEST_F(Pakfold, ADatabaseIsCopiedWholeWhileAnotherProgramWritesIt)
{
    makeSource();
    const QString db = QDir(source_).filePath(QStringLiteral("P001.MDB"));
    {
        // 4000 long rows give the copy enough to do for the writer to get in between. The block
        // closes this connection before the second process starts.
        Database big = Database::open(db);
        platform::db::Transaction t(big);
        for (int i = 0; i < 4000; ++i)
            big.execute(QStringLiteral("INSERT INTO SINFO (Date, text) VALUES ('2024-03-01', ?)"),
                        {QStringLiteral("κείμενο ").repeated(100)});
        t.commit();
    }
    // Just the path for now; the file itself is written later and is the sign for the writer to
    // end.
    const QString stop = path(QStringLiteral("stop"));
    testsupport::ChildTest writer(QStringLiteral("PakfoldWriter.DISABLED_WritesTenRowsATime"),
                                  {{QStringLiteral("VARTO_CHILD_DB"), db}, {QStringLiteral("VARTO_CHILD_STOP"), stop}});
    ASSERT_TRUE(writer.waitForLine(QStringLiteral("ready"))) << writer.output().toStdString();
    const FreeSpace space(1000 * kGB);
    const double before = scalar(db, QStringLiteral("SELECT count(*) FROM SINFO")).toDouble();
    const int result = BackUpMake(vars(), target_);
    // Leaves the writer time for further transactions, so that the count grows even when the copy
    // itself was quick.
    QTest::qWait(200);
    const double after = scalar(db, QStringLiteral("SELECT count(*) FROM SINFO")).toDouble();
    writeFile(QStringLiteral("stop"), "");
    // Waits for the writer to end before the results are judged, so no second process is left
    // working on the database.
    ASSERT_TRUE(writer.finish()) << writer.output().toStdString();

    EXPECT_EQ(result, BackUpWhole);
    EXPECT_GT(after, before);  // the writer went on around the copy
    const QStringList copies = QDir(target_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QDir(target_).filePath(copies.at(0) + QStringLiteral("/P001.MDB"));
    EXPECT_FALSE(QFile::exists(platform::db::lockFilePath(copy)));
    EXPECT_TRUE(Database::isSound(copy));
    EXPECT_TRUE(Database::open(copy, false, true).isEncrypted());
    const qint64 copied = scalar(copy, QStringLiteral("SELECT count(*) FROM SINFO")).toInt();
    // Rows committed before the copy began must be in it; later ones may be.
    EXPECT_GE(copied, before);
    // 4001 rows were there at first and each transaction adds ten: a copy of 4131 rows leaves 0,
    // one that caught four rows of an open transaction, 4135, leaves 4.
    EXPECT_EQ((copied - 4001) % 10, 0) << copied;  // whole transactions only
}

}  // namespace
