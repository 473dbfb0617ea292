/*
 * The first group of tests checks the folder kept for each student: its name is built from the
 * student's record, it is created on first use and renamed when the name changes. A folder that
 * cannot be renamed stays in use under its old name. The second group fills fee and card-reading
 * tables and checks two date calculations on them: the end of the period that a fee covers, and
 * the accepted readings between two dates. Both groups work on the branch database, but each has
 * its own rows.
 */
#include "core/person_folders.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"

#include "platform/base/error.h"

#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/unwritable_folder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace varto;

namespace {

class PersonFolders : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // The blanks around the surname must not reach the folder name.
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO) VALUES "
                                     "(15, ' Παπαδόπουλος ', 'Νίκος', 'Γεώργιος')"));
    }
    // Listing every folder lets a test tell a rename, which leaves one, from a second folder made
    // beside the first.
    QStringList folders() const
    {
        return QDir(path(QStringLiteral("data/GENF/STFOLD"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Records what would be opened on the desktop, so that a test can check it.
    testsupport::RecordingLauncher launcher_;
};

TEST_F(PersonFolders, TheFolderFollowsTheStudentsName)
{
    QString name;
    // An empty name is filled in from the student's row as surname, first name and father's name
    // in brackets. The number 15.0 has to appear as 15 in the folder name.
    const QString first = PersonFolderOpen(Variant(15.0), name, false);
    EXPECT_EQ(name, QStringLiteral("Παπαδόπουλος Νίκος (Γεώργιος)"));
    EXPECT_EQ(first, path(QStringLiteral("data/GENF/STFOLD/Παπαδόπουλος Νίκος (Γεώργιος), 001.15.{VartoFS}")));
    EXPECT_TRUE(QFileInfo(first).isDir());
    // The last argument was false, so the folder is made but not opened.
    EXPECT_EQ(launcher_.count(), 0);

    // A file inside shows later that the folder was renamed with its contents, not replaced by an
    // empty one.
    QFile file(first + QStringLiteral("/σελίδα 1.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    exec(branch_, QStringLiteral("UPDATE M_MASTER SET EPVNYMO = 'Παπαδοπούλου' WHERE AGM = 15"));
    // It must be emptied again, because a name that is not empty is taken as the caller's own and
    // the new surname would be missed.
    name.clear();
    const QString renamed = PersonFolderOpen(Variant(15), name, true);
    EXPECT_EQ(renamed, path(QStringLiteral("data/GENF/STFOLD/Παπαδοπούλου Νίκος (Γεώργιος), 001.15.{VartoFS}")));
    EXPECT_EQ(folders(), QStringList{QFileInfo(renamed).fileName()}) << "one folder, under the new name";
    EXPECT_TRUE(QFile::exists(renamed + QStringLiteral("/σελίδα 1.pdf")));
    EXPECT_EQ(launcher_.openedWithDesktop(), QStringList{renamed});

    // a name given by the caller, with characters no file name may hold
    name = QStringLiteral("  Α/Β:Γ  ");
    const QString given = PersonFolderOpen(Variant(15), name, false);
    // Outer blanks are cut and the slash and the colon each become an underscore. The caller gets
    // the cleaned name back in his variable.
    EXPECT_EQ(name, QStringLiteral("Α_Β_Γ"));
    EXPECT_EQ(QFileInfo(given).fileName(), QStringLiteral("Α_Β_Γ, 001.15.{VartoFS}"));
    EXPECT_EQ(folders().size(), 1);
}

TEST_F(PersonFolders, AnUnknownStudentGetsNoFolder)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString name;
    // Opening was asked for, but without a student row the path is empty and nothing is created or
    // opened.
    EXPECT_EQ(PersonFolderOpen(Variant(99), name, true), QString());
    EXPECT_EQ(prompts.lastText(), QStringLiteral("GETFIELD ERROR. Find=AGM=99"));
    EXPECT_EQ(name, QStringLiteral("%ERROR%"));
    EXPECT_TRUE(folders().isEmpty());
    EXPECT_EQ(launcher_.count(), 0);
}

TEST_F(PersonFolders, ARenameThatFailsKeepsTheOldFolderAndSaysSo)
{
    QString name;
    const QString old = PersonFolderOpen(Variant(15), name, false);
    exec(branch_, QStringLiteral("UPDATE M_MASTER SET EPVNYMO = 'Νέο' WHERE AGM = 15"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString kept;
    {
        // The lock lasts only to the closing brace, so the checks after it run on an unlocked
        // folder.
        testsupport::UnwritableFolder locked(path(QStringLiteral("data/GENF/STFOLD")));
        // If the folder could still be written to, the rename would succeed and the test would
        // show nothing about a failure.
        ASSERT_TRUE(locked.holds());
        name.clear();
        kept = PersonFolderOpen(Variant(15), name, false);
    }
    // The old path is returned because that folder still exists, so the caller can go on using it.
    EXPECT_EQ(kept, old);
    EXPECT_EQ(folders(), QStringList{QFileInfo(old).fileName()});
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("Νέο Νίκος (Γεώργιος), 001.15.{VartoFS}")));
    EXPECT_TRUE(prompts.lastText().contains(old));
}

// ---- fee dates and presence readings ----

class FeesAndPresences : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // Student 15 has regular fees on 1 September, 1 October, 20 October (lesson 8) and 1
        // November. The row of 15 September is deleted and that of 20 September is not a regular
        // fee.
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, LESSON_ID, HMER_XRE, ORDIN_FEE, DELETED) VALUES "
                            "(15, 7, '2025-09-01', 1, 0), (15, 7, '2025-10-01', 1, 0), (15, 8, '2025-10-20', 1, 0), "
                            "(15, 7, '2025-11-01', 1, 0), (15, 7, '2025-09-15', 1, 1), (15, 7, '2025-09-20', 0, 0), "
                            "(16, 7, '2024-02-29', 1, 0)"));
        // The IDs do not follow the dates: reading 9 is later than 10. InputTime carries a fixed
        // day, of which only the time appears in the lists.
        exec(branch_,
             QStringLiteral("INSERT INTO DCardDetect (ID, PersonAGM, Accepted, DELETED, InputDate, InputTime) VALUES "
                            "(9, 15, 1, 0, '2025-10-31', '1899-12-30 17:05:00'), "
                            "(7, 15, 1, 0, '2025-10-02', '1899-12-30 16:00:00'), "
                            "(8, 15, 0, 0, '2025-10-03', '1899-12-30 16:00:00'), "
                            "(10, 15, 1, 1, '2025-10-04', '1899-12-30 16:00:00'), "
                            "(11, 15, 1, 0, '2025-11-01', '1899-12-30 09:00:00'), "
                            "(12, 16, 1, 0, '2025-10-05', '1899-12-30 09:00:00')"));
    }
};

TEST_F(FeesAndPresences, ThePeriodOfARegularFee)
{
    // An empty lesson list means all lessons.
    struct Case {
        qint32 agm;
        QDate date;
        const char *lessons;
        QDate expected;
    };
    // A period ends the day before the next regular fee. From 1 October that fee is on 20 October,
    // giving the 19th; for lesson 7 alone it is on 1 November, giving 31 October. With no later
    // fee the result is the first fee plus a year, with no day taken off: 1 September 2025 gives 1
    // September 2026, and 29 February 2024 gives 28 February 2025. Without any regular fee the
    // date itself comes back.
    const Case cases[] = {
        {15, QDate(2025, 9, 1), "", QDate(2025, 9, 30)},  // deleted and extra charges do not count
        {15, QDate(2025, 10, 1), "", QDate(2025, 10, 19)},
        {15, QDate(2025, 10, 1), " 7 ", QDate(2025, 10, 31)},  // only the lessons listed
        {15, QDate(2025, 10, 1), "7, 8", QDate(2025, 10, 19)},
        {15, QDate(2025, 11, 1), "", QDate(2026, 9, 1)},  // the last fee: the first fee plus one year
        {15, QDate(2026, 3, 1), "", QDate(2026, 9, 1)},  // fees only before the date
        {16, QDate(2024, 2, 29), "", QDate(2025, 2, 28)},
        {17, QDate(2025, 10, 1), "", QDate(2025, 10, 1)},  // no regular fee at all
        {15, QDate(2025, 10, 1), "9", QDate(2025, 10, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextFeeDateGet(c.agm, c.date, QString::fromUtf8(c.lessons)), c.expected)
            << c.agm << " " << c.date.toString(Qt::ISODate).toStdString() << " [" << c.lessons << "]";
    // the list comes from a setting: only numbers reach the statement
    EXPECT_NE(testsupport::errorOf([] { NextFeeDateGet(15, QDate(2025, 10, 1), QStringLiteral("7) OR (1=1")); }), 0);
}

TEST_F(FeesAndPresences, PresenceReadingsInThreeForms)
{
    const QDate from(2025, 10, 1), to(2025, 10, 31);
    // Only readings 7 and 9 count: 8 was not accepted, 10 is deleted, 11 is a day too late and 12
    // belongs to another student.
    EXPECT_EQ(CardDetectionsGet(15, from, to, QStringLiteral("RECCOUNT")), Variant(2)) << "the to-date counts";
    // Each ID is followed by a comma, the last one too, and each line of the date list ends with a
    // line break.
    EXPECT_EQ(CardDetectionsGet(15, from, to, QStringLiteral("IDLIST")), Variant(QStringLiteral("7,9,")));
    EXPECT_EQ(CardDetectionsGet(15, from, to, QStringLiteral("DATELIST")),
              Variant(QStringLiteral("02/10/2025 - 16:00:00\r\n31/10/2025 - 17:05:00\r\n")));
    EXPECT_TRUE(CardDetectionsGet(15, from, to, QStringLiteral("reccount")).isEmpty()) << "modes compare exactly";

    const QDate none(2025, 12, 1);
    EXPECT_EQ(CardDetectionsGet(15, none, none, QStringLiteral("RECCOUNT")), Variant(0));
    // With no readings the known modes still give a value, 0 or an empty string; an unknown mode
    // gives an empty Variant.
    EXPECT_EQ(CardDetectionsGet(15, none, none, QStringLiteral("IDLIST")), Variant(QString()));
    EXPECT_EQ(CardDetectionsGet(15, none, none, QStringLiteral("DATELIST")), Variant(QString()));
}

}  // namespace
