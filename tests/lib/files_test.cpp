/*
 * Checks the file and path helpers on real files in a temporary folder: existence tests, listing,
 * deleting, copying, numbering, text encoding and finding programs by extension. The test program
 * can also run as a child of itself: when an environment variable asks for it, a static
 * initialiser creates numbered files and ends the process before any test starts. One test starts
 * two such children to let them compete for the same numbers. Some tests change settings of the
 * whole process, such as the program folder or environment variables, and put them back at their
 * end.
 */
#include "lib/files.h"

#include "lib/registry.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "platform/os/program_folder.h"

#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace varto;

namespace {

// Child mode of this test program: creates numbered files as a second program would, starting
// when the parent lays down the "go" file, and prints each path it got.
bool runNumberedChild()
{
    // In a normal run the variable is not set, and the function returns here at once.
    if (qgetenv("VARTO_TEST_CHILD") != "numbered")
        return false;
    const QString folder = qEnvironmentVariable("VARTO_TEST_FOLDER");
    const int count = qEnvironmentVariableIntValue("VARTO_TEST_COUNT");
    // Waits for a file that lies beside the shared folder, not in it, so that it does not count
    // among the numbered files. Both children wait for the same file and so begin at nearly the
    // same moment.
    while (!QFileInfo::exists(folder + QStringLiteral("/../go")))
        QThread::usleep(200);
    for (int i = 0; i < count; ++i) {
        // New strings for each round, because FileCreateNumbered may change its arguments; the
        // extension, for example, comes back with a dot.
        QString f = folder, prefix = QStringLiteral("N"), ext = QStringLiteral("txt");
        std::printf("%s\n", FileCreateNumbered(f, prefix, ext).toUtf8().constData());
    }
    // _Exit does not flush the output buffers, so without this the parent could miss printed
    // paths.
    std::fflush(stdout);
    std::_Exit(0);
}
// Initialised before main runs, which is how a child gets to its work without starting the test
// framework.
const bool g_numberedChild = runNumberedChild();

class FilesTest : public testsupport::TempDirTest {};

// FileExists accepts a path or a pattern that finds a file. FolderExists also says true for a
// plain file, so true does not prove that the path is a folder. Names that begin with a dot count
// as hidden and are not found, and patterns ignore letter case: *.drc finds START.DRC.
TEST_F(FilesTest, ExistenceTestsHideDotFilesAndAcceptBothSeparators)
{
    writeFile(QStringLiteral("a.txt"), "x");
    writeFile(QStringLiteral(".hidden"), "x");
    writeFile(QStringLiteral("sub/START.DRC"), "x");
    QDir(path()).mkpath(QStringLiteral(".secret"));
    const struct {
        QString path;
        bool file, folder;
    } cases[] = {
        {path(QStringLiteral("a.txt")), true, true},
        {path(QStringLiteral(".hidden")), false, false},
        {path(QStringLiteral("sub")), false, true},
        {path(QStringLiteral("sub/")), true, true},  // the listing of the folder finds its file
        {path(QStringLiteral(".secret")), false, false},
        {path(QStringLiteral("none.txt")), false, false},
        {path(QStringLiteral("sub/*.drc")), true, true},
        {path(QStringLiteral("sub/*.mdb")), false, false},
        {path(QStringLiteral("sub\\START.DRC")), true, true},
        {QString(), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << c.path.toStdString();
        EXPECT_EQ(FolderExists(c.path), c.folder) << c.path.toStdString();
    }
    EXPECT_FALSE(FileExists(Variant::null()));
    // The Fso variant differs on both points: it sees a hidden folder and refuses a file.
    EXPECT_TRUE(FolderExistsFso(path(QStringLiteral(".secret"))));
    EXPECT_FALSE(FolderExistsFso(path(QStringLiteral("a.txt"))));
}

// Mask 0 lists ordinary files, 2 adds hidden ones and 16 adds folders, in both cases on top of the
// ordinary files. If nothing matches, or the folder is missing, the list holds one empty text, so
// callers must not test for an empty list.
TEST_F(FilesTest, DirListFilesFollowsTheAttributeMask)
{
    writeFile(QStringLiteral("b.txt"), "x");
    writeFile(QStringLiteral("A.txt"), "x");
    writeFile(QStringLiteral(".h.txt"), "x");
    QDir(path()).mkpath(QStringLiteral("folder.txt"));
    const QString pattern = path(QStringLiteral("*.txt"));
    EXPECT_EQ(DirListFiles(pattern, 0), (QStringList{"A.txt", "b.txt"}));
    EXPECT_EQ(DirListFiles(pattern, 2), (QStringList{".h.txt", "A.txt", "b.txt"}));
    EXPECT_EQ(DirListFiles(pattern, 16), (QStringList{"A.txt", "b.txt", "folder.txt"}));
    EXPECT_EQ(DirListFiles(path(QStringLiteral("*.xls")), 0), QStringList{QString()});
    EXPECT_EQ(DirListFiles(path(QStringLiteral("missing/*.*")), 0), QStringList{QString()});
}

// The pattern *.tmp also removes x2.TMP, and a file that was never there counts as success.
TEST_F(FilesTest, FileKillDeletesFilesAndPatterns)
{
    writeFile(QStringLiteral("x1.tmp"), "x");
    writeFile(QStringLiteral("x2.TMP"), "x");
    writeFile(QStringLiteral("keep.txt"), "x");
    EXPECT_TRUE(FileKill(path(QStringLiteral("*.tmp"))));
    EXPECT_EQ(DirListFiles(path(QStringLiteral("*")), 0), QStringList{"keep.txt"});
    EXPECT_TRUE(FileKill(path(QStringLiteral("keep.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("keep.txt"))));
    EXPECT_TRUE(FileKill(path(QStringLiteral("never.txt"))));
}

// The copy takes over the modification time of the source, replaces a target that is read-only,
// and reports success as a sentence with both paths. Failure is reported as the text %ERROR%, so
// callers have to compare texts.
TEST_F(FilesTest, FileCopyReplaceReplacesAReadOnlyTargetWithACompleteCopy)
{
    const QString src = writeFile(QStringLiteral("src.mdb"), "new content");
    // The old content is longer than the new, so any part of it left over would show in the
    // comparison.
    const QString dst = writeFile(QStringLiteral("out/dst.mdb"), "old content that was longer");
    QFile::setPermissions(dst, QFile::ReadOwner | QFile::ReadGroup);
    const QDateTime stamp(QDate(2023, 5, 6), QTime(7, 8, 9));
    {
        // Its own block closes the file before the copy reads it.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(FileCopyReplace(src, dst), QStringLiteral("OK! File ") + src + QStringLiteral(" copied to ") + dst);
    EXPECT_EQ(readFile(dst), QByteArray("new content"));
    EXPECT_EQ(QFileInfo(dst).lastModified(), stamp);
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.mdb"})
        << "no temporary file stays behind";

    // to a new name, with the Windows separator
    EXPECT_NE(FileCopyReplace(src, path(QStringLiteral("out")) + QStringLiteral("\\fresh.mdb")),
              QStringLiteral("%ERROR%"));
    EXPECT_EQ(readFile(path(QStringLiteral("out/fresh.mdb"))), QByteArray("new content"));
}

// The target must keep its old content whether the copy fails at opening the source or in the
// middle of reading, and no half-written file may stay in the folder.
TEST_F(FilesTest, AFailedCopyLeavesTheOldTargetIntact)
{
    const QString dst = writeFile(QStringLiteral("dst.mdb"), "the old data");
    // a source that is missing, and one whose reading fails once the copy has begun
    for (const QString &source : {path(QStringLiteral("missing.mdb")), QStringLiteral("/proc/self/mem")}) {
        EXPECT_EQ(FileCopyReplace(source, dst), QStringLiteral("%ERROR%")) << source.toStdString();
        EXPECT_EQ(readFile(dst), QByteArray("the old data"));
    }
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.mdb"});
    // a target in a folder that does not exist
    EXPECT_EQ(FileCopyReplace(dst, path(QStringLiteral("no/such/x.mdb"))), QStringLiteral("%ERROR%"));
}

// The folder, prefix and extension are passed by reference and may come back changed: txt returns
// as .txt, while an empty extension stays empty and adds no dot. The file is created empty, which
// reserves its number.
TEST_F(FilesTest, FileCreateNumberedTakesTheNextFreeNumber)
{
    QString folder = path(), prefix = QStringLiteral("Q"), ext = QStringLiteral("txt");
    EXPECT_EQ(FileCreateNumbered(folder, prefix, ext), path(QStringLiteral("Q000001.txt")));
    EXPECT_EQ(ext, QStringLiteral(".txt"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Q000001.txt"))).isFile());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Q000001.txt"))).size(), 0);

    // A file takes number 2 and a folder number 3, so the calls below give 1 and then 4: names of
    // either kind are skipped.
    writeFile(QStringLiteral("R000002"), "taken");
    QDir(path()).mkpath(QStringLiteral("R000003"));
    QString noExt;
    prefix = QStringLiteral("R");
    EXPECT_EQ(FileCreateNumbered(folder, prefix, noExt), path(QStringLiteral("R000001")));
    EXPECT_EQ(FileCreateNumbered(folder, prefix, noExt), path(QStringLiteral("R000004")));
    EXPECT_TRUE(noExt.isEmpty());

    QString missing = path(QStringLiteral("nowhere")), p = QStringLiteral("Q"), e = QStringLiteral("txt");
    // A missing folder raises no error; the returned path ends in @ERROR after the prefix, so
    // callers have to look for that.
    EXPECT_EQ(FileCreateNumbered(missing, p, e), path(QStringLiteral("nowhere/Q@ERROR")));

    // A caption too long for a file name (Greek takes two bytes a letter) is shortened to fit.
    QString longPrefix = QStringLiteral("Κατάσταση οφειλών ").repeated(12) + QStringLiteral("😀 "),
            docx = QStringLiteral("docx");
    // The repeated phrase takes 34 bytes in UTF-8, so twelve of them make 408, well over the limit
    // of 255 for a file name. The prefix is cut until number and extension fit, and the caller's
    // string is changed to the shortened form.
    const QString made = FileCreateNumbered(folder, longPrefix, docx);
    ASSERT_TRUE(QFileInfo(made).isFile()) << made.toStdString();
    EXPECT_EQ(QFileInfo(made).fileName(), longPrefix + QStringLiteral("000001.docx"));
    EXPECT_LE(QFile::encodeName(QFileInfo(made).fileName()).size(), 255);
    EXPECT_TRUE(longPrefix.startsWith(QStringLiteral("Κατάσταση οφειλών Κατάσταση")));
    EXPECT_TRUE(longPrefix.endsWith(QLatin1Char(' ')));
    // QString stores UTF-16, where the emoji takes two units; the cut may not leave the first of
    // them alone in front of the final blank.
    EXPECT_FALSE(longPrefix.at(longPrefix.size() - 2).isHighSurrogate()) << "no half character";
}

// Two separate processes create 150 files each in one folder. A number found free by one can be
// taken by the other before the file is made, so finding and creating have to act as one step.
TEST_F(FilesTest, NumberedFilesFromTwoProgramsAtOnceNeverCollide)
{
    const int perChild = 150;
    QDir(path()).mkpath(QStringLiteral("shared"));
    QProcess children[2];
    for (QProcess &child : children) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VARTO_TEST_CHILD"), QStringLiteral("numbered"));
        env.insert(QStringLiteral("VARTO_TEST_FOLDER"), path(QStringLiteral("shared")));
        env.insert(QStringLiteral("VARTO_TEST_COUNT"), QString::number(perChild));
        // The environment must be set before start, since the child reads it during its own
        // start-up.
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted());
    }
    // Written once both children have started; it releases them together.
    writeFile(QStringLiteral("go"), "");
    QSet<QString> all;
    for (QProcess &child : children) {
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0);
        const QStringList got =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(got.size(), perChild);
        for (const QString &p : got) {
            EXPECT_FALSE(all.contains(p)) << "two programs got " << p.toStdString();
            all.insert(p);
        }
    }
    // 300 different paths and 300 files on disk: no number was given out twice and none was
    // reported without its file.
    EXPECT_EQ(all.size(), 2 * perChild);
    EXPECT_EQ(QDir(path(QStringLiteral("shared"))).entryList(QDir::Files).size(), 2 * perChild);
}

TEST_F(FilesTest, FileNewNameIfExistNumbersBeforeTheExtension)
{
    const QString list = writeFile(QStringLiteral("list.xls"), "x");
    EXPECT_EQ(FileNewNameIfExist(path(QStringLiteral("free.xls"))), path(QStringLiteral("free.xls")));
    EXPECT_EQ(FileNewNameIfExist(list), path(QStringLiteral("list(1).xls")));
    writeFile(QStringLiteral("list(1).xls"), "x");
    EXPECT_EQ(FileNewNameIfExist(list), path(QStringLiteral("list(2).xls")));
    const QString dotted = writeFile(QStringLiteral("a.b/list"), "x");
    EXPECT_EQ(FileNewNameIfExist(dotted), path(QStringLiteral("a.b/list(1)")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.b/list(1)")))) << "nothing is created";
}

// Just the last dot of the file name counts, so x.tar.gz has the extension gz, and dots in folder
// names are ignored. Without a separator FolderOfPath gives the whole text back, and for /x it
// gives an empty text.
TEST(PathTexts, SplitAtEitherSeparatorWithExtensionsOnlyInTheFileName)
{
    const struct {
        const char *path, *withoutExt, *name, *ext, *folder;
    } cases[] = {
        {"C:\\T\\list.xls", "C:\\T\\list", "list.xls", "xls", "C:\\T"},
        {"/home/u/x.tar.gz", "/home/u/x.tar", "x.tar.gz", "gz", "/home/u"},
        {"C:\\T\\a.b\\list", "C:\\T\\a.b\\list", "list", "", "C:\\T\\a.b"},
        {"/home/u/.config/varto", "/home/u/.config/varto", "varto", "", "/home/u/.config"},
        {"plain", "plain", "plain", "", "plain"},
        {"/x", "/x", "x", "", ""},
    };
    for (const auto &c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(FileNameWithoutExtension(p), QString::fromUtf8(c.withoutExt)) << c.path;
        EXPECT_EQ(FileNameOfPath(p), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(FileExtensionOf(p), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(FolderOfPath(p), QString::fromUtf8(c.folder)) << c.path;
    }
}

// Text is stored with one byte per character in the Greek Windows code page, so the euro sign
// becomes the single byte 80 hex. Appending adds CR LF after each text and creates the file if
// needed; a missing folder gives false.
TEST_F(FilesTest, TextFilesAreWindowsGreekWithCrLf)
{
    const QString log = path(QStringLiteral("VartoLog.txt"));
    EXPECT_TRUE(TextFileAppend(log, QStringLiteral("Γραμμή 1;€")));
    EXPECT_TRUE(TextFileAppend(log, QStringLiteral("two")));
    EXPECT_EQ(readFile(log), QByteArray("\xC3\xF1\xE1\xEC\xEC\xDE 1;\x80\r\ntwo\r\n"));
    EXPECT_EQ(TextRead(log), QStringLiteral("Γραμμή 1;€\r\ntwo\r\n"));
    EXPECT_FALSE(TextFileAppend(path(QStringLiteral("no/folder/x.txt")), QStringLiteral("x")));

    const QString bin = path(QStringLiteral("print.prn"));
    EXPECT_TRUE(FileWriteBinary(bin, QStringLiteral("Αβγ\x1b@")));
    EXPECT_EQ(readFile(bin), QByteArray("\xC1\xE2\xE3\x1b@"));
    // Takes the data first and the path second, the reverse of FileWriteBinary above. Two bytes
    // replace the first two of five, and the other three stay.
    EXPECT_TRUE(FileWriteBinaryData(QStringLiteral("XY"), bin));
    EXPECT_EQ(readFile(bin), QByteArray("XY\xE3\x1b@")) << "written from the first byte, nothing cut";

    // Caught by hand so that the error number can be checked; simply returning counts as a
    // failure.
    try {
        TextRead(path(QStringLiteral("missing.txt")));
        ADD_FAILURE() << "TextRead of a missing file raises";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.number(), platform::Error::FileNotFound);
    }
}

// The elapsed time of at least 900 ms shows that there are pauses between the tries. A caller is
// therefore held up for about a second when the path cannot be written.
TEST_F(FilesTest, FileWriteBinaryRetryGivesUpAfterTenTries)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(FileWriteBinaryRetry(path(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x")));
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_TRUE(FileWriteBinaryRetry(path(QStringLiteral("ok.txt")), QStringLiteral("x")));
}

// \'e1 and \'e2 become alpha and beta, and \'a0 becomes a non-breaking space. The same code in
// capitals and codes in the lower half, such as \'41, stay as they are.
TEST_F(FilesTest, RtfTextDecodesOnlyLowerCaseHighEscapes)
{
    const QString rtf = writeFile(QStringLiteral("t.rtf"), "{\\rtf1 \\'e1\\'e2 \\'E1 \\'41 \\'a0x}");
    EXPECT_EQ(RtfFileTextDecoded(rtf), QStringLiteral("{\\rtf1 αβ \\'E1 \\'41 \u00A0x}"));
}

// FileFindWithExtensions trims the blanks around the items of its list, so " bmp " finds logo.bmp.
// AppFileFind does not, and for the same kind of list it finds nothing.
TEST_F(FilesTest, FindingAFileAmongExtensions)
{
    writeFile(QStringLiteral("Ttable.mdb"), "x");
    writeFile(QStringLiteral("logo.bmp"), "x");
    EXPECT_EQ(FileFindWithExtensions(path(), QStringLiteral("logo"), QStringLiteral("jpg, bmp ,gif")),
              path(QStringLiteral("logo.bmp")));
    EXPECT_EQ(FileFindWithExtensions(path(), QStringLiteral("logo"), QStringLiteral("jpg")), QString());

    // The program folder is a setting of the whole process and is cleared again at the end of the
    // test. AppFileFind looks there and returns the folder with a closing slash through its second
    // argument.
    platform::os::setProgramFolder(path());
    QString folder;
    EXPECT_EQ(AppFileFind(QStringLiteral("Ttable"), folder, QStringLiteral("MDB,mdb")),
              path(QStringLiteral("Ttable.mdb")));
    EXPECT_EQ(folder, path() + QStringLiteral("/"));
    QString same = folder;
    EXPECT_EQ(AppFileFind(QStringLiteral("logo"), same, QStringLiteral("jpg, bmp")), QString())
        << "items are not trimmed";
    platform::os::setProgramFolder(QString());
}

// Files older than the given number of days are deleted, hidden and read-only ones included, and
// the result is their count. Subfolders are left alone, and a missing folder gives -1.
TEST_F(FilesTest, FolderDeleteOldFilesCountsCalendarDays)
{
    platform::os::ScopedFixedClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    // Sets the age while the file is still writable and takes away the write permission last. The
    // time of day is 23:59 while the clock stands at 9:00, so old32 is only 31 days and 9 hours
    // old. By elapsed time it would still count as 31 days; by calendar days it is 32 and has to
    // go.
    auto aged = [&](const QString &name, int days, bool readOnly = false) {
        const QString p = writeFile(name, "x");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2024, 3, 10).addDays(-days), QTime(23, 59)), QFileDevice::FileModificationTime);
        f.close();
        if (readOnly)
            QFile::setPermissions(p, QFile::ReadOwner);
        return p;
    };
    const QString keep31 = aged(QStringLiteral("keep31.bak"), 31);
    const QString old32 = aged(QStringLiteral("old32.bak"), 32);
    const QString hiddenOld = aged(QStringLiteral(".old.bak"), 40, true);
    const QString nested = aged(QStringLiteral("sub/nested.bak"), 90);
    EXPECT_EQ(FolderDeleteOldFiles(path(), 31), 2);
    EXPECT_TRUE(QFileInfo::exists(keep31));
    EXPECT_FALSE(QFileInfo::exists(old32));
    EXPECT_FALSE(QFileInfo::exists(hiddenOld));
    EXPECT_TRUE(QFileInfo::exists(nested)) << "subfolders are not entered";
    EXPECT_EQ(FolderDeleteOldFiles(path(QStringLiteral("missing")), 31), -1);
}

// Points the registry at the temporary folder of the test, so that nothing is read from or written
// to the settings of the user who runs it.
class RegistryRootTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { qputenv("VARTO_REGISTRY_ROOT", path(QStringLiteral("registry")).toUtf8()); }
    void TearDown() override { qunsetenv("VARTO_REGISTRY_ROOT"); }
};

// The registry entry is asked first, and the desktop's own assignment is used when it has none. In
// both cases just the program path is returned, without its arguments.
TEST_F(RegistryRootTest, ExtensionProgramFromTheRegistryElseFromTheDesktop)
{
    // Keeps whether a variable was set as well as its value, because an unset variable must be
    // unset again and not left behind empty.
    struct Env {
        const char *name;
        QByteArray old;
        bool had;
    } env[] = {{"XDG_DATA_HOME", {}, false},
               {"XDG_DATA_DIRS", {}, false},
               {"XDG_CONFIG_HOME", {}, false},
               {"XDG_CONFIG_DIRS", {}, false}};
    for (Env &e : env) {
        e.had = qEnvironmentVariableIsSet(e.name);
        e.old = qgetenv(e.name);
    }
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
    // the system's folders stay behind ours: they hold the list of file types
    qputenv("XDG_DATA_DIRS", path(QStringLiteral("nodata")).toUtf8() + ":/usr/local/share:/usr/share");
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("noconfig")).toUtf8());

    QString value = QStringLiteral("C:\\PROGRA~1\\WORDPAD.EXE ^.rtf");
    RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                   QStringLiteral("rtf"), value);
    // The part after the program, " ^.rtf", is cut off.
    EXPECT_EQ(ExtensionProgramGet(QStringLiteral("rtf")), QStringLiteral("C:\\PROGRA~1\\WORDPAD.EXE"));

    EXPECT_EQ(ExtensionProgramGet(QStringLiteral("vartonone")), QString())
        << "neither the registry nor the desktop names one";
    // The way through the desktop files: doc leads to the type application/msword, mimeapps.list
    // assigns writer.desktop to it, and the Exec line there names this program. The arguments
    // --view %U are dropped from the result.
    const QString program = writeFile(QStringLiteral("bin/writer"), "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(QStringLiteral("config/mimeapps.list"), "[Default Applications]\napplication/msword=writer.desktop;\n");
    writeFile(QStringLiteral("data/applications/writer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Writer\nExec=" + program.toUtf8() + " --view %U\n");
    EXPECT_EQ(ExtensionProgramGet(QStringLiteral("doc")), program);

    for (const Env &e : env) {
        if (e.had)
            qputenv(e.name, e.old);
        else
            qunsetenv(e.name);
    }
}

// Number 2 is the temporary folder, and a number beyond the known ones gives an empty text instead
// of an error. An unknown volume label likewise gives an empty text.
TEST(SpecialFolders, FileSystemObjectFolders)
{
    EXPECT_EQ(FsoSpecialFolderPath(2), QDir::tempPath());
    EXPECT_FALSE(FsoSpecialFolderPath(0).isEmpty());
    EXPECT_FALSE(FsoSpecialFolderPath(1).endsWith(QLatin1Char('/')));
    EXPECT_EQ(FsoSpecialFolderPath(3), QString());
    EXPECT_EQ(DriveLetterOfVolume(QStringLiteral("#no such label#"), -1), QString());
}

}  // namespace
