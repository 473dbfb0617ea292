/*
 * Checks the renaming of level texts at three depths: the text function alone, the built program
 * run on an installation's databases, and the form shown inside the test process. The program
 * tests prepare the databases or the mount table, call run, and judge it by the exit code, the
 * prompts and, where levels are renamed, the files read back. The form test puts a hook in place
 * of the wait, so it can read the label at each step without real delays.
 */
#include "tools/dbtools/addulo/addulo.h"
#include "tools/dbtools/gradmend/Form1.h"
#include "tools/dbtools/gradmend/gradmend.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "drive_walk_installation.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QCryptographicHash>
#include <QLabel>
#include <gtest/gtest.h>

using platform::Variant;
using testsupport::FakeInstallation;

namespace {

// Hashes the raw bytes of the file, so a rewrite that keeps the same texts but changes the file
// still shows.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class Gradmend : public testsupport::DriveWalkInstallation {
protected:
    void TearDown() override
    {
        // The hook captures locals of the test body by reference and is held outside the form, so
        // it must be cleared before another test's form could call it.
        gradmend::Form1::setWait({});
        DriveWalkInstallation::TearDown();
    }

    // Levels as a school keeps them, with a long-text note that must never change.
    void fillLevels(const QString &db) const
    {
        exec(db, QStringLiteral("ALTER TABLE LEVELS ADD COLUMN NOTES LONGTEXT"));
        // The rows cover a match inside a longer text, a lower-case form, capitals without
        // accents, a NULL GREEK and two forms in one text. NOTES in Α1 and Α4 holds the same
        // words, so a rename that reached the long text would show.
        exec(db, QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, NOTES) VALUES "
                                "('Α1', 'Τάξη Δεξιοτεχνίας Α', 'Δεξιοτεχνίας'), ('Α2', 'πτυχίο δεξιοτεχνία', NULL), "
                                "('Α3', 'ΔΕΞΙΟΤΕΧΝΙΑΣ', NULL), ('Α4', NULL, 'δεξιοτεχνία'), ('Α5', 'Δεξιοτεχνία και δεξιοτεχνίας', NULL)"));
    }
    // NULL is written as <null> to keep it apart from an empty text: Α4 reads
    // "<null>|δεξιοτεχνία".
    QStringList levels(const QString &db) const
    {
        QStringList out;
        for (const char *code : {"Α1", "Α2", "Α3", "Α4", "Α5"})
            out << scalar(db, QStringLiteral("SELECT IFNULL(GREEK, '<null>') || '|' || IFNULL(NOTES, '<null>') FROM LEVELS WHERE CLASSCODE = '%1'")
                                  .arg(QString::fromUtf8(code)))
                       .toString();
        return out;
    }

    int run() { return runProgram(QStringLiteral("Gradmend1"), QStringLiteral("VARTO_GRADMEND_WAIT_MS")); }
};

TEST_F(Gradmend, TheFourReplacementsInTheirOrder)
{
    // The longer form has to be replaced before the shorter one it contains; the other way round,
    // "δεξιοτεχνίας" would end as "διπλώματοςς". Unaccented capitals match nothing and stay as
    // they are.
    const struct {
        const char *text, *renamed;
    } cases[] = {{"Τάξη Δεξιοτεχνίας Α", "Τάξη Διπλώματος Α"},
                 {"δεξιοτεχνίας", "διπλώματος"},
                 {"Δεξιοτεχνία", "Διπλώματος"},
                 {"η δεξιοτεχνία, η δεξιοτεχνία", "η διπλώματος, η διπλώματος"},
                 {"ΔΕΞΙΟΤΕΧΝΙΑΣ", "ΔΕΞΙΟΤΕΧΝΙΑΣ"},
                 {"Διπλώματος", "Διπλώματος"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(gradmend::LevelTextRenamed(QString::fromUtf8(c.text)), QString::fromUtf8(c.renamed)) << c.text;
}

// The program itself: every branch database renamed, texts of other kinds and the year archive
// left alone, and a second run changes nothing.
TEST_F(Gradmend, RenamesTheLevelsOfEveryBranchDatabaseOnce)
{
    const QString p001 = inst_->data(QStringLiteral("P001.MDB"));
    fillLevels(p001);
    // Copied after the rows are in, so the databases start with equal levels and one expected list
    // serves them all.
    for (const char *name : {"P002.MDB", "VARTO.MDB", "001SY07_08.MDB"})
        QFile::copy(p001, inst_->data(QString::fromLatin1(name)));
    const QByteArray archive = digest(inst_->data(QStringLiteral("001SY07_08.MDB")));
    const QStringList before = levels(p001);

    EXPECT_EQ(run(), 0) << output_.toStdString();
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(QLatin1Char('|')).toStdString();
    const QStringList renamed{QStringLiteral("Τάξη Διπλώματος Α|Δεξιοτεχνίας"), QStringLiteral("πτυχίο διπλώματος|<null>"),
                              QStringLiteral("ΔΕΞΙΟΤΕΧΝΙΑΣ|<null>"), QStringLiteral("<null>|δεξιοτεχνία"),
                              QStringLiteral("Διπλώματος και διπλώματος|<null>")};
    for (const char *name : {"P001.MDB", "P002.MDB", "VARTO.MDB"})
        EXPECT_EQ(levels(inst_->data(QString::fromLatin1(name))), renamed) << name;
    EXPECT_EQ(levels(inst_->data(QStringLiteral("001SY07_08.MDB"))), before);
    EXPECT_EQ(digest(inst_->data(QStringLiteral("001SY07_08.MDB"))), archive);

    // Taken between the two runs: the second must leave the bytes as they are, not only the texts.
    QMap<QString, QByteArray> after;
    for (const char *name : {"P001.MDB", "P002.MDB", "VARTO.MDB"})
        after.insert(QString::fromLatin1(name), digest(inst_->data(QString::fromLatin1(name))));
    EXPECT_EQ(run(), 0);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(digest(inst_->data(it.key())), it.value()) << it.key().toStdString();
    // The capitals in Α3 and the words in NOTES are still there, yet the direct call returns 0.
    EXPECT_EQ(gradmend::LevelsRename(p001), 0);
}

TEST_F(Gradmend, TheWindowNamesEachDatabaseAndClosesByItself)
{
    QFile::copy(inst_->data(QStringLiteral("P001.MDB")), inst_->data(QStringLiteral("P002.MDB")));
    testsupport::ScriptedPrompts prompts;
    gradmend::Form1 form(inst_->programFolder);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(gradmend::kCaption));
    QStringList shown;
    // Set before the form is shown, so that no step uses the real wait. The label is read while
    // the form waits, which gives one entry in shown for each wait.
    gradmend::Form1::setWait([&](int ms) {
        EXPECT_EQ(ms, 1000);
        shown << form.Label1->text();
        if (shown.size() == 1)
            testsupport::saveTestPicture(&form, QStringLiteral("Gradmend1_Form1"));
    });
    form.show();
    // qWait runs the event loop the form needs to work and close. The loop gives up after 300
    // turns of 10 ms, about 3 seconds.
    for (int i = 0; i < 300 && form.isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form.isVisible());
    // Compares order as well as names, so the form must go through the files just as the list
    // gives them.
    EXPECT_EQ(shown, addulo::DatabaseFilesList(inst_->dataFolder));
    EXPECT_EQ(form.renamed(), shown);

    // A database without LEVELS stops the program with the engine's message.
    platform::db::Database::open(inst_->data(QStringLiteral("P002.MDB"))).execute(QStringLiteral("DROP TABLE LEVELS"));
    EXPECT_EQ(testsupport::errorOf([&] { gradmend::LevelsRename(inst_->data(QStringLiteral("P002.MDB"))); }),
              platform::db::err::TableNotFound);
}

TEST_F(Gradmend, WithoutAnInstallationItShowsTheMessageAndEnds)
{
    // The installation's folder stays on disk; only the mount table that led to it is replaced.
    noDisks();
    EXPECT_EQ(run(), 0);
    // Comparing the whole list also requires that the message is shown exactly once, with no other
    // prompt.
    EXPECT_EQ(shown_, QStringList{QString::fromUtf8(addulo::kDatabaseNotFound)});
}

}  // namespace
