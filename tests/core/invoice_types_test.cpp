/*
 * Checks how a document type is found, how its counter hands out numbers, and how a finished
 * document is passed to the external sender program. Lookups and counting go through
 * InvoiceTypeGet(), whose action name picks the field to read or the counter to advance; the tests
 * then compare its result with the rows in the branch database. The sender tests store its path
 * and the institution's identity first, because an incomplete setup stops the hand-off. A
 * recording launcher takes the place of real starts, so program, arguments and waiting can be
 * checked.
 */
#include "core/invoice_types.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "core_state_fixture.h"
#include "two_programs.h"
#include "platform/os/codepage.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

class InvoiceTypes : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        UserActionsDBEnsure();
    }
    // Changes an existing settings row only; a name that has no row is left without effect.
    void setting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(name)});
    }
    // A document type of its own; returns its id.
    qint64 addType(const QString &code, int school, bool active, const Variant &number = Variant::null())
    {
        exec(branch_,
             QStringLiteral("INSERT INTO MDInvoiseTypes (InvoiceCode, Description, SchoolID, Active, InvoiceNumber) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {Variant(code), Variant(QStringLiteral("Τύπος σχολής %1").arg(school)), Variant(school), Variant(active),
              number});
        // The new row is taken to have the highest id, so this must run right after the insert.
        return scalar(branch_, QStringLiteral("SELECT max(InvoiceTypeID) FROM MDInvoiseTypes")).toInt();
    }
    // The institution's platform identity in the current branch database.
    static void firma(const QString &afm, const Variant &branchNumber = Variant(0))
    {
        // Written to the branch that is current in the state, not to branch_, so a test that
        // switches branches must do so before calling this. A branch number of 0 counts as given,
        // Null as missing.
        exec(State().BranchDBPath,
             QStringLiteral("UPDATE FIRMA SET myDataBranch = ?, AADEUserID = 'school-user', "
                            "AADESubscriptionKey = 'κλειδί-συνδρομής-123', AFM = ?"),
             {branchNumber, Variant(afm)});
    }
    // An existing file as the sender program.
    QString sender()
    {
        // Only the existence of the file matters, so it is never made executable: the launcher
        // records the start instead of running it. The file has no version resource, which the
        // version test uses as its first case.
        const QString program = path(QStringLiteral("bin/Parvolo"));
        QDir().mkpath(path(QStringLiteral("bin")));
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        return program;
    }
    qint64 actions(const QString &title)
    {
        // Compares the whole title, so a title with text after it is not counted.
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT count(*) FROM Actions WHERE ActionTitle = '") + title + QLatin1Char('\''))
            .toInt();
    }
};

TEST_F(InvoiceTypes, TheSchoolsOwnTypeComesBeforeTheSharedOneAndCountsOn)
{
    const qint64 own = addType(QStringLiteral("11.2"), 1, true, Variant(41));
    addType(QStringLiteral("11.2"), 2, true);  // another school's: never seen from school 1
    EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("TypeIDGet"), 0), Variant(own));
    // The counter is advanced first and then returned: 41 stored gives 42, and the row holds 42
    // afterwards.
    EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("IncrCounter"), 0), Variant(42));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = ") +
                                  QString::number(own)),
              Variant(42));
    // a counter never set starts at 1
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceNumber = NULL WHERE InvoiceTypeID = ?"),
         {Variant(own)});
    // With an id given, the code can stay empty. The Null counter is read as 0, so the first
    // number is 1.
    EXPECT_EQ(InvoiceTypeGet(QString(), QStringLiteral("IncrCounter"), qint32(own)), Variant(1));
    // the shared receipt type of the model is found by a school without its own
    State().CurrentSchoolID = 3;
    EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("TypeIDGet"), 0), Variant(1));
}

TEST_F(InvoiceTypes, TypesThatAreNotFoundSayWhichAndGiveZero)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET Active = 0 WHERE InvoiceTypeID = 1"));
    addType(QStringLiteral("11.2"), 1, false);  // the school's own, inactive
    const struct {
        QString code;
        qint32 id;
        // The expected message also tells which key was used: a positive id is looked up and named
        // even when a code is passed, while 0 and −4 fall back to the code.
        QString message;
    } cases[] = {
        {QStringLiteral("11.2"), 0, QStringLiteral("InvoiceCode not found11.2")},  // inactive shared type too
        {QString(), 0, QStringLiteral("InvoiceCode not found")},
        {QStringLiteral("11.1"), -4, QStringLiteral("InvoiceCode not found11.1")},  // a negative id reads no rows
        {QStringLiteral("11.1"), 1, QStringLiteral("InvoiceTypeID not found1")},
        {QStringLiteral("11.1"), 999, QStringLiteral("InvoiceTypeID not found999")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts.clear();
        const Variant got = InvoiceTypeGet(c.code, QStringLiteral("IncrCounter"), c.id);
        EXPECT_EQ(got, Variant(0));
        EXPECT_TRUE(got.isNumeric());
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
    }
    // A failed lookup must not use up a number, so the counter of the inactive type is still 0.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = 1")),
              Variant(0));
}

TEST_F(InvoiceTypes, ActionsReadTheTypesFields)
{
    // Empty and Null fields are set on purpose: the empty title has to fall back to the
    // description, and the Null series has to come back as Empty.
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET DocumentTitle = '', InvoiceScriptSeries = NULL, "
                                 "VatTypeID = 1, InvoiceTextFileName = 'Απόδειξη.txt' WHERE InvoiceTypeID = 1"));
    QDir().mkpath(State().InvTemplatesFolderPath);
    const QString templatePath = State().InvTemplatesFolderPath + QStringLiteral("/Απόδειξη.txt");
    {
        // The inner block closes the file, so its text is on disk before the template actions read
        // it. It is stored in Windows-1253 and has to come back as the same Greek text.
        QFile f(templatePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::os::toCodePage(QStringLiteral("ΑΠΟΔΕΙΞΗ @NUMBER\r\nΠοσό: @AMOUNT\r\n"),
                                         platform::os::CodePage::Windows1253));
    }
    const struct {
        const char *action;
        Variant result;
    } cases[] = {
        {"DescriptionGet", "Απόδειξη Παροχής Υπηρεσιών"},
        {"DocumentTitle", "Απόδειξη Παροχής Υπηρεσιών"},  // an empty title gives the description
        {"TypeIDGet", 1},
        {"SeriesGet", "Α"},
        {"ScriptSeriesGet", Variant()},  // Null gives Empty
        {"CounterCanIncreased", true},
        {"CounterUseFromMDInvoiseTypes", true},
        {"MustSendToMyData", true},
        {"VatTypeID", "1"},
        {"VatRate", 24.0},
        {"TemplateFileNameGet", Variant(templatePath)},
        {"TemplateFileTextGet", "ΑΠΟΔΕΙΞΗ @NUMBER\r\nΠοσό: @AMOUNT\r\n"},
        {"incrcounter", Variant()},  // actions compare exactly
    };
    for (const auto &c : cases)
        EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QString::fromLatin1(c.action), 0), c.result) << c.action;

    // A VAT category without its row reads as the field lookups' error value.
    exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET VatTypeID = 42 WHERE InvoiceTypeID = 1"));
    EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("VatRate"), 0), Variant("%ERROR%"));
    // A stored file name never leads out of the templates folder.
    exec(branch_,
         QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceTextFileName = '..\\COMMON.MDB' WHERE InvoiceTypeID = 1"));
    // The refused name leaves just the folder and its slash. Reading the template text from that
    // path then has to raise an error and not return an empty template.
    EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("TemplateFileNameGet"), 0),
              Variant(State().InvTemplatesFolderPath + QLatin1Char('/')));
    EXPECT_NE(
        testsupport::errorOf([] { InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("TemplateFileTextGet"), 0); }),
        0);
}

// Run only in the child process of the next test: takes 500 numbers of the receipt type.
TEST(InvoiceTypesChild, DISABLED_TakeFiveHundredTypeNumbers)
{
    // A plain TEST without the fixture, so no SetUp() prepares a database here. The DISABLED_
    // prefix keeps it out of normal runs, and its full name is repeated as a string in the next
    // test, so both must be renamed together.
    testsupport::TakeNumbersInChild(
        [] { return InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("IncrCounter"), 0).toInt(); });
}

TEST_F(InvoiceTypes, TwoProgramsNumberingOneTypeGetEachNumberOnce)
{
    EXPECT_TRUE(testsupport::EachNumberOnce(
        testsupport::NumbersOfTwoPrograms(QStringLiteral("InvoiceTypesChild.DISABLED_TakeFiveHundredTypeNumbers"), [] {
            return InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("IncrCounter"), 0).toInt();
        })));
    // 500 numbers from each program on a counter that began at 0 make 1000. If both had read 7 and
    // written 8, one step would be lost and the end value would be lower.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = 1")),
              Variant(1000));
}

TEST_F(InvoiceTypes, ANumberTakenInsideASaveCommitsOrRollsBackWithIt)
{
    // Rollback has to come first: it leaves the counter at 0, so the commit round can expect
    // number 1 again. In the other order the second round would get 2.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        platform::db::Database db = OpenDB(branch_, false, false);
        platform::db::Transaction t(db);
        // The call is not given db, yet its update must belong to the transaction opened above.
        // Otherwise the number would stay used after the rollback.
        EXPECT_EQ(InvoiceTypeGet(QStringLiteral("11.2"), QStringLiteral("IncrCounter"), 0), Variant(1));
        if (commit)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = 1")),
                  Variant(commit ? 1 : 0));
    }
}

TEST_F(InvoiceTypes, TheSenderGetsTheBranchModeDocumentAndSchool)
{
    testsupport::RecordingLauncher launcher;
    const QString program = sender();
    setting(QStringLiteral("MyDataEXEPath"), program);
    setting(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch"), QStringLiteral("True"));
    makeModelDb(QStringLiteral("P001"), QStringLiteral("data/P002.MDB"));
    // Switched before firma() and the inserts, since they write to State().BranchDBPath. The first
    // argument of the launch, P002, is this file name without its extension.
    State().setBranchDBFileName(QStringLiteral("P002.MDB"));
    State().CurrentSchoolID = 3;
    firma(QStringLiteral("099999999"), Variant::null());  // the branch's own number is not used
    exec(State().BranchDBPath,
         QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, myDataBranch) VALUES (3, 'Τρίτη', 2)"));
    exec(State().BranchDBPath, QStringLiteral("INSERT INTO O_APOD (ID, AR_APOD) VALUES (1520, 'Α-77')"));

    // FIRMA has no branch number here, so the check can pass only by taking the 2 from the row of
    // school 3.
    EXPECT_TRUE(MyDataSetupCheck());  // the branch number comes from the school
    MyDataInvoiceSend(kMyDataIncome, 1520, false);

    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().front().program, program);
    EXPECT_EQ(launcher.records().front().arguments,
              (QStringList{QStringLiteral("P002"), QStringLiteral("1"), QStringLiteral("1520"), QStringLiteral("3")}));
    // The sender is started without waiting, so saving a document does not hang on it.
    EXPECT_FALSE(launcher.records().front().waited);
    EXPECT_EQ(actions(QStringLiteral("Invoice to Mydata")), 1);
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions")),
              Variant("SELECT * FROM O_APOD WHERE ID=1520"));
    EXPECT_TRUE(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions"))
                    .toString()
                    .startsWith(QStringLiteral("1520;Α-77;")));
    // the hand-off is in the text log with its program; the credentials are nowhere
    ASSERT_EQ(logLines_.size(), 1);
    EXPECT_TRUE(logLines_.first().contains(program + QStringLiteral(" P002 1 1520 3")));
    EXPECT_FALSE(logLines_.join(QString()).contains(QStringLiteral("κλειδί")));
}

TEST_F(InvoiceTypes, SendingByHandStartsOnlyForcedHandOffs)
{
    testsupport::RecordingLauncher launcher;
    const QString program = sender();
    setting(QStringLiteral("MyDataEXEPath"), program);
    setting(QStringLiteral("MyDataSendManually"), QStringLiteral("True"));
    firma(QStringLiteral("099999999"));

    // Not forced, so manual sending holds it back: no start and no row in the action log, although
    // the setup is complete.
    MyDataInvoiceSend(kMyDataIncome, 15, false);
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_EQ(actions(QStringLiteral("Invoice to Mydata")), 0);

    MyDataInvoiceSend(kMyDataAllWaiting, 0, true);
    // No fourth argument here: the school number is passed only when the numbers are kept by
    // school, as in the test before. The document id is 0 because this mode is not about one
    // document.
    EXPECT_TRUE(launcher.launched(program, {QStringLiteral("P001"), QStringLiteral("99"), QStringLiteral("0")}));
    EXPECT_EQ(actions(QStringLiteral("Invoice to Mydata")), 1);
}

TEST_F(InvoiceTypes, AMissingProgramOrIdentityStopsTheHandOff)
{
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    // Blanks count as no tax number. The other identity fields are filled, so the message lists
    // just the program and the tax number.
    firma(QStringLiteral("  "));
    const QString program = sender();
    const QString missing =
        QStringLiteral("Δεν βρίσκω το Parvolo.\r\nΔεν υπάρχει Α.Φ.Μ.\r\n\r\n\r\nΔεν θα κληθεί το Parvolo");
    // the sender counts only as an absolute path of an existing file
    const QStringList paths = {QString(), path(QStringLiteral("bin/Parvolo2")), QStringLiteral("bin/Parvolo"),
                               path(QStringLiteral("bin/Parv*")), path(QStringLiteral("bin"))};
    for (const QString &p : paths) {
        SCOPED_TRACE(p.toStdString());
        setting(QStringLiteral("MyDataEXEPath"), p);
        prompts.clear();
        prompts.answer(Answer::Ok);
        MyDataInvoiceSend(kMyDataIncome, 15, false);
        EXPECT_EQ(prompts.texts(), QStringList{missing});
        EXPECT_EQ(MyDataProgramVersion(), QString());
    }
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_EQ(actions(QStringLiteral("Invoice to Mydata")), 0);
    EXPECT_TRUE(logLines_.isEmpty());

    setting(QStringLiteral("MyDataEXEPath"), program);
    exec(branch_, QStringLiteral("UPDATE FIRMA SET myDataBranch = NULL, AADEUserID = NULL, AADESubscriptionKey = ' ', "
                                 "AFM = '1'"));
    prompts.clear();
    prompts.answer(Answer::Ok);
    // Everything missing is gathered into one message. The program is found this time and the tax
    // number is filled, so neither is listed, while a key of one blank counts as missing.
    EXPECT_FALSE(MyDataSetupCheck());
    EXPECT_EQ(prompts.lastText(),
              QStringLiteral("Δεν υπάρχει αρ. παραρτήματος.\r\nΔεν υπάρχει AADEUserID\r\n"
                             "Δεν υπάρχει AADESubscriptionKey\r\n\r\n\r\nΔεν θα κληθεί το Parvolo"));
}

TEST_F(InvoiceTypes, TheSendersVersionComesFromItsVersionResource)
{
    const QString program = sender();
    setting(QStringLiteral("MyDataEXEPath"), program);
    EXPECT_EQ(MyDataProgramVersion(), QString());  // a program without a version resource

    // A Windows program: "MZ", and somewhere its version block whose fixed block holds the version 2.5.0.17.
    QByteArray exe("MZ");
    exe += QByteArray(200, '\0');
    exe += QByteArray("\x5c\x03\x34\x00\x00\x00", 6);
    // The length is given because the text is full of zero bytes, and a plain C string would end
    // at the first one. It is 16 characters of two bytes, the closing zero included.
    exe += QByteArray("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32);
    // Pads to a multiple of 4 counted from the start of the block at 202, not from the start of
    // the file: 6 + 32 = 38 bytes so far, so two zeros are added.
    while ((exe.size() - 202) % 4)
        exe += '\0';
    const unsigned char fixed[] = {0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 5, 0, 2, 0, 17, 0, 0, 0};
    exe += QByteArray(reinterpret_cast<const char *>(fixed), sizeof fixed);
    // The bytes above are only the beginning of the fixed block; the zeros give it a full length
    // to read.
    exe += QByteArray(64, '\0');
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(exe);
    // Closed before the version is read, since buffered bytes might not be on disk yet.
    f.close();
    EXPECT_EQ(MyDataProgramVersion(), QStringLiteral("2.5.0.17"));

    setting(QStringLiteral("MyDataEXEPath"), QCoreApplication::applicationFilePath());
    EXPECT_EQ(MyDataProgramVersion(), QString());  // a Linux program
}

}  // namespace
