/*
 * Checks the move of receipt numbering from the schools and counters into the invoice types of a
 * branch. The counter scope kept in SYSTEM_ZQ decides where the last number comes from: the
 * branch's counters, the common database's counters, or each school's own row.
 * InvoicesUpdateToVersion22() makes an undo copy first, then fills or adds types, writes the
 * receipt templates as text files and marks the schools as moved. The tests set the scope, run the
 * move, often twice, and compare the types, marks, copies and log lines.
 */
#include "core/invoice_numbering_move.h"

#include "core_state_fixture.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/codepage.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace varto;
using platform::Variant;

namespace {

// The inserts below give their values in this order, so a change here has to be made in each of
// them too.
const char *const kTypeColumns =
    "InvoiceTypeID, InvoiceCode, Description, SchoolID, Active, Isexpence, InvoiceHasCounter, "
    "InvoiceCounterUseMine, InvoiceSeries, InvoiceNumber, VatTypeID";

class InvoiceNumberingMove : public testsupport::CoreStateTest {
protected:
    // Sets up the state before the move. The last numbers differ on purpose, 41 for the school, 57
    // for the branch and 900 for the common database, so the number found in a type tells which
    // source was used.
    void SetUp() override
    {
        CoreStateTest::SetUp();
        State().setPreparedFolders();
        State().CurrentUserName = QStringLiteral("Δοκιμαστής");
        for (const QString &f : {State().InvTemplatesFolderPath, State().UndoFolderPath, State().PicturesFolderPath})
            QDir().mkpath(f);
        // A branch of an earlier version: receipts numbered from the schools and the counters.
        exec(branch_, QStringLiteral("DELETE FROM MDInvoiseTypes"));
        // School 0 makes this receipt type shared by the schools. Type 8 has another code and must
        // not be given a counter.
        exec(branch_,
             QStringLiteral("INSERT INTO MDInvoiseTypes (%1) VALUES (1, '11.2', 'Απόδειξη', 0, 1, 0, 0, 0, '', "
                            "NULL, 7)")
                 .arg(QLatin1String(kTypeColumns)));
        exec(branch_, QStringLiteral("INSERT INTO MDInvoiseTypes (%1) VALUES (8, '8.2', 'Άλλο', 0, 1, 0, 0, 0, '', "
                                     "NULL, 7)")
                          .arg(QLatin1String(kTypeColumns)));
        // The spaces around the prefixes and the form text matter: the tests check where they are
        // trimmed and where they are kept.
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET NAME = 'Ωδείο Α', APOD_PREFIX = ' Α ', XAPOD_PREFIX = 'ΧΑ ', "
                                     "AR_APOD = 41, InvoiceForm = '  ΑΠΟΔΕΙΞΗ @ΑΡ@  ', ApodImageName = 'logo1.png', "
                                     "Version22 = 0 WHERE SCHOOL_ID = 1"));
        exec(branch_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = 57"));
        exec(common_, QStringLiteral("UPDATE SYSTEM_COUNTERS SET AR_APOD = 900"));
        // The logos must exist as files, as a school whose logo file is missing gets InvLogo.jpg
        // instead.
        writeFile(QStringLiteral("data/PICT/logo1.png"), "png");
        writeFile(QStringLiteral("data/PICT/InvLogo.jpg"), "jpg");
    }
    // Updates the existing row only, and has to run before the move, which reads the scope from
    // there.
    void setScope(const QString &scope)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = 'AR_APOD'"),
             {Variant(scope)});
    }
    // The second prefix is the first with a Χ in front, and the form text contains the id, so a
    // template can be traced to its school.
    void addSchool(int id, const Variant &name, const QString &prefix, int lastNumber, const QString &logo)
    {
        exec(branch_,
             QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, APOD_PREFIX, XAPOD_PREFIX, AR_APOD, InvoiceForm, "
                            "ApodImageName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {Variant(id), name, Variant(prefix), Variant(QStringLiteral("Χ") + prefix), Variant(lastNumber),
              Variant(QStringLiteral("Σχολή %1 @ΑΡ@").arg(id)), Variant(logo)});
    }
    // Each type row as "id code school active counter mine series script number image file mark".
    QStringList types() const
    {
        // Opens its own connection for each call, so it reads what the move has stored in the
        // branch database.
        auto db = platform::db::Database::open(branch_);
        auto rs = db.openRecordset(
            QStringLiteral(
                "SELECT InvoiceTypeID, InvoiceCode, SchoolID, Active, InvoiceHasCounter, InvoiceCounterUseMine, "
                "InvoiceSeries, InvoiceScriptSeries, InvoiceNumber, ImageName, InvoiceTextFileName, Version22, "
                "VatTypeID FROM MDInvoiseTypes ORDER BY InvoiceTypeID"),
            platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            // Null and empty text both come out as nothing between two bars, so the lists below
            // cannot tell them apart.
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.field(i).value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    QString templateText(const QString &name) const
    {
        // Templates are stored in Windows-1253 and have to be decoded before they are compared
        // with Greek literals.
        return platform::os::fromCodePage(readFile(QDir(State().InvTemplatesFolderPath).filePath(name)),
                                          platform::os::CodePage::Windows1253);
    }
    Variant undoCopies() const { return scalar(common_, QStringLiteral("SELECT COUNT(*) FROM UndoFiles")); }
};

TEST_F(InvoiceNumberingMove, ABranchCounterMovesIntoTheBranchsReceiptType)
{
    setScope(QStringLiteral("Branch"));
    InvoicesUpdateToVersion22();
    // The shared type itself takes over the counter, with number 57 from the branch. Under this
    // scope the prefixes keep their spaces, while the form text is trimmed in the template. Type 8
    // receives the logo but no counter.
    EXPECT_EQ(types(), (QStringList{
                           QStringLiteral("1|11.2|0|True|True|True| Α |ΧΑ |57|logo1.png|APY_AllSchool_1 .txt|True|7"),
                           QStringLiteral("8|8.2|0|True|False|False||||logo1.png||False|7"),
                       }));
    EXPECT_EQ(templateText(QStringLiteral("APY_AllSchool_1 .txt")), QStringLiteral("ΑΠΟΔΕΙΞΗ @ΑΡ@"));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(true));
    // One copy means one row in UndoFiles and one file in the undo folder.
    EXPECT_EQ(undoCopies(), Variant(1));
    EXPECT_TRUE(QFile::exists(QDir(State().UndoFolderPath).filePath(QStringLiteral("1.MDB"))));
    EXPECT_EQ(logLines_, (QStringList{QStringLiteral("V22InvoicePerBranch START. Branch:1"),
                                      QStringLiteral("V22InvoicePerBranch END. Branch:1")}));

    // A moved branch: nothing changes and no copy is made.
    const QStringList moved = types();
    InvoicesUpdateToVersion22();
    EXPECT_EQ(types(), moved);
    EXPECT_EQ(undoCopies(), Variant(1));
}

TEST_F(InvoiceNumberingMove, AGlobalCounterGivesTheCommonDatabasesLastNumber)
{
    setScope(QStringLiteral("Global"));
    InvoicesUpdateToVersion22();
    // The first type in the list is the shared one, and 900 is the common database's number, not
    // the branch's 57.
    EXPECT_TRUE(types().first().contains(QStringLiteral("|900|"))) << types().first().toStdString();
    EXPECT_EQ(V22InvoicePerSchool(), false);
}

TEST_F(InvoiceNumberingMove, ASchoolCounterGivesEverySchoolItsOwnType)
{
    setScope(QStringLiteral("School"));
    // Each school is a case of its own: 2 will have a receipt type already, 3 names a logo that
    // does not exist, 4 is called only "*" and 5 has no name. The last two must be passed over
    // without a type, mark or log line.
    addSchool(2, QStringLiteral("Ωδείο Β"), QStringLiteral("Β"), 12, QString());
    addSchool(3, QStringLiteral("Ωδείο Γ"), QStringLiteral("Γ"), 33, QStringLiteral("missing.png"));
    addSchool(4, QStringLiteral(" * "), QStringLiteral("Δ"), 44, QString());
    addSchool(5, Variant::null(), QStringLiteral("Ε"), 55, QString());
    // The space before the code must not hide that school 2 already has its receipt type;
    // otherwise it would be given a second one.
    exec(branch_, QStringLiteral("INSERT INTO MDInvoiseTypes (%1) VALUES (20, ' 11.2', 'Β', 2, 1, 0, 1, 1, 'ΒΒ', 5, 7)")
                      .arg(QLatin1String(kTypeColumns)));
    writeFile(QStringLiteral("data/PICT/logo2.png"), "png");
    exec(branch_, QStringLiteral("UPDATE SCHOOLS SET ApodImageName = 'logo2.png' WHERE SCHOOL_ID = 2"));
    State().CurrentSchoolID = 2;  // the school that is current must not lend its logo

    InvoicesUpdateToVersion22();

    // New types are numbered after the highest id, 20, and take the schools' numbers 41 and 33.
    // School 2 keeps its 5 rather than getting 12 from its row. Unlike under the branch scope, the
    // prefixes are trimmed here, and type 8 gets no logo.
    EXPECT_EQ(types(), (QStringList{
                           QStringLiteral("1|11.2|0|False|False|False||||||False|7"),  // the shared type is off
                           QStringLiteral("8|8.2|0|True|False|False||||||False|7"),
                           QStringLiteral("20| 11.2|2|True|True|True|ΒΒ||5|||False|7"),
                           QStringLiteral("21|11.2|1|True|True|True|Α|ΧΑ|41|logo1.png|APY_1.txt|True|7"),
                           QStringLiteral("22|11.2|3|True|True|True|Γ|ΧΓ|33|InvLogo.jpg|APY_3.txt|True|7"),
                       }));
    EXPECT_EQ(templateText(QStringLiteral("APY_1.txt")), QStringLiteral("ΑΠΟΔΕΙΞΗ @ΑΡ@"));
    EXPECT_EQ(templateText(QStringLiteral("APY_3.txt")), QStringLiteral("Σχολή 3 @ΑΡ@"));
    EXPECT_FALSE(QFile::exists(QDir(State().InvTemplatesFolderPath).filePath(QStringLiteral("APY_2.txt"))));
    // School 2 had nothing to move, so it is left unmarked although it does appear in the log.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT GROUP_CONCAT(SCHOOL_ID) FROM SCHOOLS WHERE Version22")),
              Variant(QStringLiteral("1,3")));
    EXPECT_EQ(logLines_,
              (QStringList{QStringLiteral("V22InvoicePerSchool START"), QStringLiteral("V22InvoicePerSchool Ωδείο Α"),
                           QStringLiteral("V22InvoicePerSchool Ωδείο Β"), QStringLiteral("V22InvoicePerSchool Ωδείο Γ"),
                           QStringLiteral("V22InvoicePerSchool END")}));
    // The current school must be the same after the move as before it.
    EXPECT_EQ(State().CurrentSchoolID, 2);
    EXPECT_EQ(undoCopies(), Variant(1));
}

TEST_F(InvoiceNumberingMove, ASchoolThatHadItsOwnTypeLeavesTheMarkOffButNothingMovesTwice)
{
    setScope(QStringLiteral("School"));
    // The only named school already has its own receipt type, so there is no number left to move.
    exec(branch_, QStringLiteral("INSERT INTO MDInvoiseTypes (%1) VALUES (20, '11.2', 'Α', 1, 1, 0, 1, 1, 'ΑΑ', 5, 7)")
                      .arg(QLatin1String(kTypeColumns)));
    InvoicesUpdateToVersion22();  // only the shared type is switched off
    EXPECT_EQ(undoCopies(), Variant(1));
    // The mark stays off, so it cannot be what stops the second run; that run has to see from the
    // types that nothing is left to do.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(false));
    const QStringList after = types();
    // Emptied so that the check below sees only what the second run writes.
    logLines_.clear();
    InvoicesUpdateToVersion22();  // nothing left to do: no copy, no lines
    EXPECT_EQ(types(), after);
    EXPECT_EQ(undoCopies(), Variant(1));
    EXPECT_TRUE(logLines_.isEmpty());
}

TEST_F(InvoiceNumberingMove, WithoutAnUndoCopyNothingMovesUntilACopySucceeds)
{
    setScope(QStringLiteral("Branch"));
    // Without its folder the undo copy cannot be written, and the move must stop before it changes
    // anything.
    QDir(State().UndoFolderPath).removeRecursively();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        InvoicesUpdateToVersion22();
        EXPECT_TRUE(prompts.texts()
                        .join(QLatin1Char('\n'))
                        .contains(QStringLiteral("Αποτυχία δημιουργίας αρχείου επαναφοράς")));
    }
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(false));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT InvoiceHasCounter FROM MDInvoiseTypes WHERE InvoiceTypeID = 1")),
              Variant(false));
    // The failed run left the school unmarked, so once the folder is back a plain second call does
    // the whole move.
    QDir().mkpath(State().UndoFolderPath);
    InvoicesUpdateToVersion22();
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Version22 FROM SCHOOLS WHERE SCHOOL_ID = 1")), Variant(true));
}

// Run only in the child process of the next test: moves when told to.
TEST(InvoiceNumberingMoveChild, DISABLED_MoveWhenTold)
{
    // The child is a process with a state of its own and learns the data folder from the
    // environment, so the two programs share nothing but the files.
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    State().setPreparedFolders();
    // std::endl flushes the line; left in the buffer, it would keep the parent waiting while the
    // child waits for its input.
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    InvoicesUpdateToVersion22();
    std::cout << "moved" << std::endl;
}

TEST_F(InvoiceNumberingMove, TwoProgramsMakingTheBranchCurrentAtOnceMoveItOnce)
{
    setScope(QStringLiteral("School"));
    addSchool(2, QStringLiteral("Ωδείο Β"), QStringLiteral("Β"), 12, QString());
    // The child starts up fully before it is told to go, so that its start-up time does not keep
    // the two moves from overlapping.
    testsupport::ChildTest child(QStringLiteral("InvoiceNumberingMoveChild.DISABLED_MoveWhenTold"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    child.writeLine(QStringLiteral("go"));
    // Runs while the child may be moving the same branch. Which of the two comes first is left
    // open; the counts below have to hold either way.
    InvoicesUpdateToVersion22();
    ASSERT_TRUE(child.waitForLine(QStringLiteral("moved"))) << child.output().toStdString();
    // The child must have ended well before the rows are counted, or its changes could still be
    // under way.
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MDInvoiseTypes WHERE SchoolID = 1")), Variant(1));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MDInvoiseTypes WHERE SchoolID = 2")), Variant(1));
    // The two types from SetUp and one for each of the two schools make 4; a move done twice would
    // give more.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM MDInvoiseTypes")), Variant(4));
}

}  // namespace
