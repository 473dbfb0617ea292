/*
 * Tests the copying of setup on two levels. Some tests call the copy functions directly on a fake
 * medium and installation and compare files and log lines. Others press the start picture of the
 * window, which backs up the program folder, copies the new files, writes the log and starts the
 * main program. Prompts and launcher are replaced by recorders, made before the press, and the end
 * code tells the outcome: 0 for a finished run, 1 for one that stopped.
 */
#include "setup_fixture.h"

#include "tools/setup/setup_copy.h"

#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "support/files_under.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace novamo;
using testsupport::FakeInstallation;
using testsupport::FakeMedium;
using platform::ui::Answer;
using testsupport::RecordingLauncher;
using testsupport::ScriptedPrompts;
using testsupport::filesUnder;

namespace {

// copy() goes straight to UpdateFilesCopy, without window or back-up, and its log goes to lines_.
// startRun() takes the way through the window, where the log goes to files that logLines() reads.
class SetupCopy : public setuptest::SetupTest {
protected:
    QString backUpRoot() const { return path(QStringLiteral("appdata/KELSORIA/VARTO/VersioningBackUp")); }
    // QDir sorts by name unless told otherwise, so a plain back-up name comes before the same name
    // with _2.
    QStringList backUps() const { return QDir(backUpRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // The record carries the installed version in its third field. Tests pass another one to reach
    // steps that depend on the version, such as the copying of ACTIONS.
    InstallTarget target(const QString &record = QStringLiteral("Varto2000;x;21.4.0;y")) const
    {
        return {record, inst_->programFolder, inst_->dataFolder, false};
    }
    LogFunction collect()
    {
        // The function holds a pointer to the fixture, so it must not be used after the test has
        // ended.
        return [this](const QString &line) { lines_.append(line); };
    }
    bool copy(const CopyChoices &choices, const QString &record = QStringLiteral("Varto2000;x;21.4.0;y"))
    {
        return UpdateFilesCopy(medium_->folder, target(record), choices, collect());
    }
    QByteArray fileOf(const QString &path) const { return readFile(path); }
    // The window, its start picture pressed, every message answered with OK.
    std::unique_ptr<Form1> startRun(ScriptedPrompts &prompts) const
    {
        auto form = open();
        prompts.answerAllWith(Answer::Ok);
        form->imgGo_Click(0);
        return form;
    }

    // Grows over all copies of one test; a test that looks at a single call must clear it first or
    // search in it.
    QStringList lines_;
};

TEST_F(SetupCopy, CFCopiesTheFilesOfOneFolderExceptThePatternInAnyLetterCase)
{
    medium_->write(QStringLiteral("set/a.CONFIG"), "1");
    medium_->write(QStringLiteral("set/b.Config"), "2");
    medium_->write(QStringLiteral("set/c.txt"), "3");
    // A file one level down: CF must leave it out, since it takes the files of the folder itself
    // and not those of its subfolders.
    medium_->write(QStringLiteral("set/sub/d.txt"), "4");
    const QString dest = path(QStringLiteral("dest"));
    // The source is given as a relative path, so the working directory has to be the medium. The
    // log shows the source as it was given, not as a full path.
    QDir::setCurrent(medium_->folder);
    ASSERT_TRUE(CF(QStringLiteral("set"), dest, true, QStringLiteral("*.config"), collect()));
    EXPECT_EQ(filesUnder(dest), QStringList{QStringLiteral("c.txt")});
    // Files that the pattern excludes are logged too, with the target they would have had. The
    // pattern *.config matches both .CONFIG and .Config.
    EXPECT_EQ(lines_, (QStringList{QStringLiteral("Εξαίρεση αντιγραφής set/a.CONFIG στο ") + dest + QStringLiteral("/a.CONFIG"),
                                   QStringLiteral("Εξαίρεση αντιγραφής set/b.Config στο ") + dest + QStringLiteral("/b.Config"),
                                   QStringLiteral("Αντιγραφή αρχείου set/c.txt στο ") + dest + QStringLiteral("/c.txt")}));
    // Without creation a missing target is a failure; a missing source is passed over.
    lines_.clear();
    // The third argument is the leave to create the target folder. The reason for the failure is
    // the last line in the log.
    EXPECT_FALSE(CF(QStringLiteral("set"), path(QStringLiteral("none")), false, QString(), collect()));
    EXPECT_TRUE(lines_.last().startsWith(QStringLiteral("Copy folder Error ")));
    EXPECT_TRUE(CF(QStringLiteral("absent"), dest, false, QString(), collect()));
}

TEST_F(SetupCopy, AReadOnlyMainProgramIsReplacedAndKeepsItsExecuteBit)
{
    // The old program has no write permission, so an ordinary user could not simply write over it;
    // the copy has to get round that.
    QFile::setPermissions(mainProgram(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(copy({true, true, false, false}));
    EXPECT_EQ(fileOf(mainProgram()), fileOf(medium_->path(QStringLiteral("UPDFILES/Varto2000"))));
    const QFileDevice::Permissions p = QFileInfo(mainProgram()).permissions();
    // The new file keeps the execute bit and gains the owner's write bit, which the old one
    // lacked. The group may read it, others may not.
    EXPECT_TRUE(p & QFileDevice::ExeOwner);
    EXPECT_TRUE(p & QFileDevice::WriteOwner);
    EXPECT_TRUE(p & QFileDevice::ReadGroup);
    EXPECT_FALSE(p & QFileDevice::ReadOther);
}

TEST_F(SetupCopy, TemplatesTheSchoolChangedStayAndNewOnesAreAdded)
{
    // For InvTemplates the name alone decides: a file that is already there stays, whatever the
    // medium holds under that name.
    const QString changed = inst_->data(QStringLiteral("InvTemplates/Timologio.txt"));
    writeFile(QDir(path()).relativeFilePath(changed), "the school's own");
    medium_->write(QStringLiteral("UPDFILES/InvTemplates/Deltio.txt"), "new template");
    ASSERT_TRUE(copy({true, true, false, false}));
    EXPECT_EQ(fileOf(changed), QByteArray("the school's own"));
    EXPECT_EQ(fileOf(inst_->data(QStringLiteral("InvTemplates/Deltio.txt"))), QByteArray("new template"));
    // A template that stays is not mentioned in the log, unlike the files that CF excludes by
    // pattern.
    EXPECT_FALSE(lines_.join(QLatin1Char('\n')).contains(QStringLiteral("Timologio.txt")));
    // The log says updfiles while the folder on the medium is UPDFILES, so the source is found
    // without regard to letter case.
    EXPECT_TRUE(lines_.contains(QStringLiteral("Αντιγραφή αρχείου ./updfiles/InvTemplates/Deltio.txt στο ") +
                                inst_->data(QStringLiteral("InvTemplates/Deltio.txt"))));
    const qsizetype at = lines_.indexOf(QStringLiteral("Αντιγραφή μονο νεων.\\updfiles\\InvTemplates"));
    // indexOf gives -1 for a missing heading. Asking for more than 0 also makes sure that there is
    // a line before it to look at.
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines_.at(at - 1), QString()) << "an empty line before each heading";
}

TEST_F(SetupCopy, TheSenderIsInstalledOnceAndBackedUpOnEveryLaterUpdate)
{
    const QString config = inst_->data(QStringLiteral("MyData/Parvolo.exe.config"));
    ASSERT_TRUE(copy({true, true, false, false}));
    // On the first installation both places for the database path in the configuration are filled
    // with the data folder; the second one keeps the /log that follows it.
    EXPECT_EQ(fileOf(config), "<configuration><add key=\"db\" value=\"" + QFile::encodeName(inst_->dataFolder) +
                                  "\"/><add key=\"log\" value=\"" + QFile::encodeName(inst_->dataFolder) +
                                  "/log\"/></configuration>\n");
    // There was no sender before, so there is nothing to put aside.
    EXPECT_FALSE(QFileInfo::exists(inst_->data(QStringLiteral("MyData.old"))));

    // Other contents on the medium, so that the second copy can be told from the first.
    medium_->write(QStringLiteral("MyData/Parvolo"), "sender 2");
    ASSERT_TRUE(copy({true, true, false, false}));
    // The earlier sender is kept with its configuration, so both files must be in the back-up
    // folder.
    EXPECT_EQ(filesUnder(inst_->data(QStringLiteral("MyData.old"))),
              (QStringList{QStringLiteral("Parvolo"), QStringLiteral("Parvolo.exe.config")}));
    EXPECT_EQ(fileOf(inst_->data(QStringLiteral("MyData/Parvolo"))), QByteArray("sender 2"));
    EXPECT_TRUE(fileOf(config).contains(QFile::encodeName(inst_->dataFolder))) << "the configuration stays";
    // MyData.old is taken by now, so the third copy has to number its back-up and leave the
    // earlier one as it is.
    ASSERT_TRUE(copy({true, true, false, false}));
    EXPECT_TRUE(QFileInfo(inst_->data(QStringLiteral("MyData(1).old"))).isDir());

    // The path is written for XML, through a file that replaces the old one whole.
    const QString other = writeFile(QStringLiteral("A&B/Parvolo.exe.config"), "x=\"@MDBDBPATH@\" y=\"@MDBDBPATH@\"");
    // The path holds the five characters that XML reserves. They must be written as entities in
    // both attributes, or the configuration could no longer be read as XML.
    ASSERT_TRUE(SenderConfigurationWrite(other, QStringLiteral("/srv/A&B<'\">")));
    EXPECT_EQ(fileOf(other), QByteArray("x=\"/srv/A&amp;B&lt;&apos;&quot;&gt;\" y=\"/srv/A&amp;B&lt;&apos;&quot;&gt;\""));
    // Hidden files are listed as well, so a temporary file left behind would show up here.
    EXPECT_EQ(QDir(path(QStringLiteral("A&B"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Parvolo.exe.config")});
}

TEST_F(SetupCopy, FolderNewNameIfExistNumbersBeforeTheLastPoint)
{
    const QString old = path(QStringLiteral("MyData.old"));
    // A free name comes back unchanged.
    EXPECT_EQ(FolderNewNameIfExist(old), old);
    QDir().mkpath(old);
    EXPECT_EQ(FolderNewNameIfExist(old), path(QStringLiteral("MyData(1).old")));
    QDir().mkpath(path(QStringLiteral("MyData(1).old")));
    // The number rises until a name is free: MyData.old and MyData(1).old both exist, so the
    // result is MyData(2).old.
    EXPECT_EQ(FolderNewNameIfExist(old), path(QStringLiteral("MyData(2).old")));
}

TEST_F(SetupCopy, ActionsComeOnlyToInstallationsBelowEight)
{
    // Removes the folder first, so that whatever is found in it later must have come from the
    // copy.
    QDir(inst_->data(QStringLiteral("ACTIONS"))).removeRecursively();
    // 8.0.0 is the first version that gets no ACTIONS, and 7.9.9 just below it still does. The
    // version comes from the record passed in, not from the database.
    ASSERT_TRUE(copy({true, true, false, false}, QStringLiteral("Varto2000;x;8.0.0;y")));
    EXPECT_FALSE(QFileInfo::exists(inst_->data(QStringLiteral("ACTIONS/Glimbo/Glimbo01"))));
    ASSERT_TRUE(copy({true, true, false, false}, QStringLiteral("Varto2000;x;7.9.9;y")));
    EXPECT_EQ(fileOf(inst_->data(QStringLiteral("ACTIONS/Glimbo/Glimbo01"))), QByteArray("add-on\n"));
    EXPECT_TRUE(QFileInfo::exists(inst_->data(QStringLiteral("ACTIONS/Glimbo.DRC"))));
}

TEST_F(SetupCopy, ATerminalGetsTheMainProgramOnlyAndTheDataElsewhereIsBackedUp)
{
    setRecordVersion(QStringLiteral("6.0.0"));
    // The data folder moved elsewhere; the program folder keeps its old DB folder as well.
    const QString shared = path(QStringLiteral("shared"));
    // The data moves away and an empty DB folder takes its place, so there are two folders that
    // the back-up must keep apart.
    ASSERT_TRUE(QDir().rename(inst_->dataFolder, shared));
    QDir().mkpath(inst_->dataFolder);
    writeFile(QStringLiteral("inst/PROGRAM FILES/VARTO 2000/DB/old.txt"), "old");
    writeFile(QStringLiteral("inst/PROGRAM FILES/VARTO 2000/DBPATH.TXT"), QFile::encodeName(shared) + "\r\n");
    // Read before the run, to show afterwards that the shared data was left as it was.
    const QByteArray report = fileOf(QDir(shared).filePath(QStringLiteral("REPORTS/TEMPLATE.MDB")));

    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = open();
    // The window opens with the second button already chosen, without any click. The three boxes
    // are ticked as well, yet the files checked further down are not copied: the terminal choice
    // outweighs them.
    ASSERT_TRUE(form->opt1.at(1)->isChecked());
    for (QCheckBox *box : {form->chkToNovamo, form->chkAdd, form->chkClassChange})
        EXPECT_TRUE(box->isChecked());
    prompts.answer(Answer::Ok);
    form->imgGo_Click(0);
    ASSERT_EQ(form->endCode(), std::optional<int>(0)) << prompts.texts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(fileOf(mainProgram()), fileOf(medium_->path(QStringLiteral("UPDFILES/Varto2000"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(inst_->programFolder).filePath(QStringLiteral("Addulo"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(inst_->programFolder).filePath(QStringLiteral("Cmodel.MDB"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(shared).filePath(QStringLiteral("MyData"))));
    EXPECT_EQ(fileOf(QDir(shared).filePath(QStringLiteral("REPORTS/TEMPLATE.MDB"))), report);

    ASSERT_EQ(backUps().size(), 1);
    const QString verBU = QDir(backUpRoot()).filePath(backUps().first());
    // The old DB folder is saved in its own place within the program folder, and the shared data
    // beside it under DBFromElseWhere. Neither overwrites the other.
    EXPECT_TRUE(QFileInfo::exists(QDir(verBU).filePath(QStringLiteral("DB/old.txt"))));
    const QString copied = QDir(verBU).filePath(QStringLiteral("DBFromElseWhere/COMMON.MDB"));
    // Reading a value shows that the copied database can really be opened, which the existence of
    // the file would not.
    EXPECT_EQ(scalar(copied, QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = 'PrVersion'")).toString(),
              QStringLiteral("21.4"));
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Η βάση δεδομένων βρίσκεται αλλού")));
    EXPECT_TRUE(log.contains(QStringLiteral("Αντιγραφή του ") + shared));
}

TEST_F(SetupCopy, AWholeRunBacksUpCopiesLogsAndStartsTheMainProgram)
{
    // A version below 8, so that the ACTIONS folder is part of this run too.
    setRecordVersion(QStringLiteral("6.5.0"));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = open();
    prompts.answer(Answer::Ok);
    // The clock stays fixed until the end of the test. That gives the back-up a known name and
    // makes the second run below fall within the same second.
    const platform::os::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9)));
    form->imgGo_Click(0);
    ASSERT_EQ(form->endCode(), std::optional<int>(0)) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    // isVisibleTo asks whether the picture would show if its window did, so the test does not
    // depend on the window being on screen.
    EXPECT_TRUE(form->imgGo.at(0)->isVisibleTo(form.get()));
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().at(0).program, mainProgram());

    // The back-up holds the program folder whole, its databases opening with the key.
    EXPECT_EQ(backUps(), QStringList{QStringLiteral("VerBU_20261217§140509")});
    const QString verBU = QDir(backUpRoot()).filePath(backUps().first());
    // The list is taken after the run, so it also holds the files just copied in. The loop below
    // therefore compares one way: the back-up may hold nothing that the program folder lacks.
    QStringList before = filesUnder(inst_->programFolder);
    EXPECT_TRUE(filesUnder(verBU).contains(QStringLiteral("Varto2000")));
    EXPECT_EQ(scalar(QDir(verBU).filePath(QStringLiteral("DB/COMMON.MDB")),
                     QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = 'PrVersion'")).toString(),
              QStringLiteral("21.4"));
    // The saved program still has its old contents, so the back-up was made before the copy
    // replaced it.
    EXPECT_EQ(fileOf(QDir(verBU).filePath(QStringLiteral("Varto2000"))), QByteArray("#!/bin/sh\n"));
    for (const QString &f : filesUnder(verBU))
        EXPECT_TRUE(before.contains(f)) << f.toStdString();

    // The new files are in place.
    EXPECT_EQ(fileOf(mainProgram()), fileOf(medium_->path(QStringLiteral("UPDFILES/Varto2000"))));
    // These belong in the data folder; Addulo and Gradmend1, checked next, go to the program
    // folder.
    for (const char *f : {"REPORTS/Apodeixi.rpt", "PICT/Logo.png", "TEMPLATES/Symvasi.rtf", "ComputerInfo/Info.txt",
                          "InvTemplates/Timologio.txt", "MyData/Parvolo"})
        EXPECT_TRUE(QFileInfo::exists(inst_->data(QString::fromLatin1(f)))) << f;
    EXPECT_TRUE(QFileInfo::exists(QDir(inst_->programFolder).filePath(QStringLiteral("Addulo"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(inst_->programFolder).filePath(QStringLiteral("Gradmend1"))));
    EXPECT_TRUE(QFileInfo::exists(inst_->data(QStringLiteral("ACTIONS/Glimbo/Glimbo01"))));

    // The log: the start's lines in the start's folder, the copy's in the medium's, in order.
    const QStringList first = logLines();
    // The whole list is compared, so a line of the copy that strayed into this log would fail the
    // test.
    EXPECT_EQ(first, (QStringList{QStringLiteral("------------------"), QStringLiteral("Ξεκινάει το update"),
                                  QStringLiteral("------------------"),
                                  QStringLiteral("Εκτελείται αντίγραφο ασφαλείας τρέχουσας έκδοσης"),
                                  QStringLiteral("Αντιγραφή του ") + inst_->programFolder + QStringLiteral(" στο ") + verBU,
                                  QStringLiteral("Η αντιγραφή τελείωσε")}));
    const QStringList second = logLines(medium_->folder);
    QStringList headings;
    // Keeps the headings and passes over the lines for single files: those go on with αρχείου,
    // which none of these beginnings match. The order of the headings is the order of the copying.
    for (const QString &l : second)
        if (l.startsWith(QStringLiteral("Αντιγραφή .")) || l.startsWith(QStringLiteral("Αντιγραφή μ")) ||
            l.startsWith(QStringLiteral("Αντιγραφή MyDATA")) || l.startsWith(QStringLiteral("Διαμόρφωση")))
            headings.append(l);
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Αντιγραφή .\\updfiles"), QStringLiteral("Αντιγραφή .\\updfiles\\REPORTS"),
                                     QStringLiteral("Αντιγραφή .\\updfiles\\PICT"), QStringLiteral("Αντιγραφή .\\updfiles\\TEMPLATES"),
                                     QStringLiteral("Αντιγραφή .\\updfiles\\ComputerInfo"),
                                     QStringLiteral("Αντιγραφή μονο νεων.\\updfiles\\InvTemplates"),
                                     QStringLiteral("Αντιγραφή MyDATA για πρώτη φορά"),
                                     QStringLiteral("Διαμόρφωση MyDATA ") + inst_->data(QStringLiteral("MyData/Parvolo.exe.config")),
                                     QStringLiteral("Αντιγραφή .\\ACTIONS"), QStringLiteral("Αντιγραφή .\\ADDULO"),
                                     QStringLiteral("Αντιγραφή .\\GRADMEND")}));
    // The lines of the copy also appear in the window, down to the last heading.
    EXPECT_TRUE(form->txtProches->toPlainText().contains(QStringLiteral("Αντιγραφή .\\GRADMEND")));

    // A second run within the same second gets a folder of its own.
    ScriptedPrompts again;
    // The first window still exists; the second run goes through a window of its own and needs one
    // OK again.
    auto second_ = open();
    again.answer(Answer::Ok);
    second_->imgGo_Click(0);
    EXPECT_EQ(backUps(), (QStringList{QStringLiteral("VerBU_20261217§140509"), QStringLiteral("VerBU_20261217§140509_2")}));
}

TEST_F(SetupCopy, AFailedCopyStopsTheRunAndNamesTheBackUp)
{
    // A report file that cannot be replaced: a folder has its name.
    QDir().mkpath(inst_->data(QStringLiteral("REPORTS/Apodeixi.rpt/inside")));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = startRun(prompts);
    // The run ends with 1, but the back-up was already complete, so the last message can tell the
    // user where it lies.
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    ASSERT_EQ(backUps().size(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QDir(backUpRoot()).filePath(backUps().first()))) << prompts.lastText().toStdString();
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_TRUE(logLines(medium_->folder).last().startsWith(QStringLiteral("Copy folder Error ")));
    // PICT is copied after REPORTS, so a missing logo shows that the copying stopped at the
    // failure and did not go on with the next folder.
    EXPECT_FALSE(QFileInfo::exists(inst_->data(QStringLiteral("PICT/Logo.png")))) << "nothing after the failure";
}

TEST_F(SetupCopy, ABackUpRootThatCannotBeMadeCopiesNothing)
{
    // A file named appdata stands where the first folder of the back-up path should be, so no
    // folder can be made below it.
    writeFile(QStringLiteral("appdata"), "a file where the folder should be");
    const QByteArray program = fileOf(mainProgram());
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    auto form = startRun(prompts);
    EXPECT_EQ(form->endCode(), std::optional<int>(1));
    // The same error goes to the user and to the log in the start's folder.
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("BackUp Error ")));
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("BackUp Error ")));
    EXPECT_EQ(fileOf(mainProgram()), program);
    // The copy writes its log in the medium's folder. No lines there means that the copying never
    // began, and the unchanged main program confirms it.
    EXPECT_EQ(logLines(medium_->folder), QStringList());
    EXPECT_EQ(launcher.count(), 0);
}

}  // namespace
