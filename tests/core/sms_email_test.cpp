/*
 * Tests the queue of SMS recipients and the e-mail package about one student. Both fixtures work
 * on the databases of CoreStateTest and on the shared State(): the queue reads operator and branch
 * there, and the e-mail code leaves the path of its package there. EmailPackage fills a folder
 * with the e-mail program, its SQL, subject and recipient files; EmailPackageSend turns them and
 * the student's row into 000001.veml and hands the same text to the program. The tests then
 * compare the file, the recorded launch and the prompts.
 */
#include "core/sms_email.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"

#include "platform/os/clock.h"
#include "platform/os/codepage.h"

#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varto;

namespace {

class SmsQueue : public testsupport::CoreStateTest {
protected:
    // The whole table as one string, columns joined with | and rows with ;. In SQLite || with a
    // NULL gives NULL and group_concat leaves NULLs out, so a row with a NULL column would be
    // missing here.
    QString rows() const
    {
        return scalar(common_,
                      QStringLiteral("SELECT group_concat(UserID || '|' || BranchID || '|' || PhoneNumber || '|' || "
                                     "Name || '|' || Role || '|' || Query, ';') FROM SMS"))
            .toString();
    }
};

TEST_F(SmsQueue, APhoneStandsOnceInAnOperatorsQueue)
{
    State().CurrentUserID = 1;
    State().CurrentBranchID = 2;
    // Both are variables because SMSQueueAdd trims them in place: the phone comes back without the
    // outer blanks, its inner blank kept. The apostrophe in the name must reach the table
    // unchanged.
    QString phone = QStringLiteral("  +30 6912345678 "), name = QStringLiteral(" Ο'Μπράιαν  ");
    const QString query = QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=4");
    EXPECT_TRUE(SMSQueueAdd(phone, name, QStringLiteral("Σπουδαστής"), query));
    EXPECT_EQ(phone, QStringLiteral("+30 6912345678")) << "stored as typed, blanks around aside";
    EXPECT_EQ(name, QStringLiteral("Ο'Μπράιαν"));

    QString again = QStringLiteral("+30 6912345678"), other = QStringLiteral("Άλλο όνομα");
    EXPECT_FALSE(SMSQueueAdd(again, other, QStringLiteral("Καθηγητής"), QString()));
    EXPECT_EQ(rows(), QStringLiteral("1|2|+30 6912345678|Ο'Μπράιαν|Σπουδαστής|") + query);

    State().CurrentUserID = 2;
    EXPECT_TRUE(SMSQueueAdd(again, other, QStringLiteral("Καθηγητής"), QString())) << "another operator's queue";
    // a row without a phone is not tested for doubles
    QString empty, nobody = QStringLiteral("Χωρίς κινητό");
    EXPECT_TRUE(SMSQueueAdd(empty, nobody, QString(), QString()));
    EXPECT_TRUE(SMSQueueAdd(empty, nobody, QString(), QString()));
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SMS")).toInt(), 4);
}

// ---- e-mail packages ----

class EmailPackage : public testsupport::CoreStateTest {
protected:
    // The base goes first, since folder and rows below go where path() and branch_ point. Student
    // 15 has neither group nor payer, student 16 has both, so their packages differ in these
    // sections.
    void SetUp() override
    {
        CoreStateTest::SetUp();
        folder_ = path(QStringLiteral("data/Mailora"));
        QDir().mkpath(folder_);
        QFile program(folder_ + QStringLiteral("/Mailora.exe"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // @AGM@ stands for the student's number, so a package lists one of the two debts inserted
        // below, not both.
        write(QStringLiteral("SQLDebts.txt"),
              QStringLiteral("SELECT AITIA, XREVSH, HMER_XRE FROM M_DEBTS WHERE AGM=@AGM@ ORDER BY HMER_XRE"));
        write(QStringLiteral("SQLGroups.txt"), QStringLiteral("SELECT GROUP_ID FROM M_GROUPLink WHERE AGM=@AGM@"));
        // The blanks and the line end around subject and recipient are there to be trimmed;
        // neither appears in the program's argument.
        write(QStringLiteral("Subject.txt"), QStringLiteral("  Οικονομικά στοιχεία σπουδαστή \r\n"));
        write(QStringLiteral("Recipient.txt"), QStringLiteral(" grammateia@example.org "));
        // The # in the street must come out as a dash, "Οδός 5 -2", because # has a meaning in the
        // program's argument.
        exec(branch_,
             QStringLiteral(
                 "INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, MHTRVNYMO, BIRTHDATE, THLEFVNA, ODOS, TK, "
                 "POLH, AMKA, AFM) VALUES (15, 'Παπαδόπουλος', 'Νίκος', 'Γεώργιος', 'Μαρία', '2012-03-04', "
                 "'2101234567', 'Οδός 5 #2', '11111', 'Αθήνα', '01021234567', '123456789')"));
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, TaxObligedLastName, TaxObligedFirstName) "
                            "VALUES (16, 'Οικονόμου', 'Ελένη', 'Οικονόμος', 'Πέτρος')"));
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, AITIA, XREVSH, HMER_XRE) VALUES "
                            "(15, 'Δίδακτρα Σεπτεμβρίου πιάνο', 45.5, '2025-09-01'), (16, 'Άλλου', 1, '2025-09-01')"));
        exec(branch_, QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (3, 16)"));
    }
    // Replaces the file, encoded as Windows-1253. A failed ASSERT returns from this helper only:
    // in SetUp gtest then skips the test body, but a test that calls it runs on.
    void write(const QString &name, const QString &text) const
    {
        QFile f(folder_ + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::os::toCodePage(text, platform::os::CodePage::Windows1253));
    }
    QStringList packages() const { return QDir(folder_).entryList({QStringLiteral("*.veml")}, QDir::Files); }
    QByteArray packageBytes() const
    {
        QFile f(folder_ + QStringLiteral("/000001.veml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString folder_;
    testsupport::RecordingLauncher launcher_;
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2025, 10, 2), QTime(9, 30, 5))};
};

TEST_F(EmailPackage, ThePackageAndTheOneArgumentOfTheEmailProgram)
{
    // Two leftovers: sending must replace the first and remove the second, so that the folder
    // holds the last package only.
    write(QStringLiteral("000001.veml"), QStringLiteral("an earlier package"));
    write(QStringLiteral("000002.veml"), QStringLiteral("another earlier package"));
    EmailPackageSend(15);
    EXPECT_EQ(packages(), QStringList{QStringLiteral("000001.veml")});
    const QString package = folder_ + QStringLiteral("/000001.veml");
    EXPECT_EQ(
        QFile::permissions(package) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0)
        << "readable by its owner only";
    EXPECT_EQ(State().EmailPackageFilePath, package);

    const QByteArray bytes = packageBytes();
    EXPECT_FALSE(bytes.contains('\0'));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
    const QString text = platform::os::fromCodePage(bytes, platform::os::CodePage::Windows1253);
    EXPECT_EQ(platform::os::toCodePage(text, platform::os::CodePage::Windows1253), bytes) << "Windows Greek";
    // Student 15 has no payer names, so the payer line says "Ο ίδιος". Debt cells are padded or
    // cut to 15 characters with a tab between them, 45.5 gets a decimal comma and 2025-09-01
    // becomes 01/09/2025. The student is in no group, so the second query ends in "No record".
    const QString expected = QStringLiteral("Ενέργεια:\tΚαταχώρηση οικονομικών στοιχείων 02/10/2025 09:30:05\r\n") +
                             QString(80, QLatin1Char('-')) +
                             QStringLiteral("\r\n\r\n"
                                            "Ονοματεπώνυμο:\tΠαπαδόπουλος Νίκος\r\n"
                                            "Πατρώνυμο, Μητρώνυμο:\tΓεώργιος, Μαρία\r\n"
                                            "Α.Γ.Μ. Varto:\t15\r\n"
                                            "Ημ. Γεν.:\t04/03/2012\r\n"
                                            "Τηλέφωνα:\t2101234567\r\n"
                                            "Διεύθυνση:\tΟδός 5 -2-11111 Αθήνα\r\n"
                                            "Α.Μ.Κ.Α.:\t01021234567\r\n"
                                            "Α.Φ.Μ.:\t123456789\r\n"
                                            "Φορ. Υπόχρεος:\tΟ ίδιος\r\n"
                                            "\r\n\r\n"
                                            "AITIA          \tXREVSH         \tHMER_XRE       \r\n"
                                            "Δίδακτρα Σεπτεμ\t45,5           \t01/09/2025     \r\n"
                                            "\r\n\r\n"
                                            "No record\r\n");
    EXPECT_EQ(text, expected);

    ASSERT_EQ(launcher_.count(), 1);
    const testsupport::LaunchRecord &launch = launcher_.records().front();
    EXPECT_EQ(QFileInfo(launch.program).fileName(), QStringLiteral("Mailora.exe"));
    // Subject, recipient and package text travel as one argument with # between them, which is why
    // a # inside a value has to go.
    EXPECT_EQ(launch.arguments,
              QStringList{QStringLiteral("Οικονομικά στοιχεία σπουδαστή#grammateia@example.org#") + expected});
}

TEST_F(EmailPackage, ThePayerAndAGroupTable)
{
    // Student 16 has no birth date, so that label is followed by nothing. Group 3 is written
    // without the padding to 15 characters seen in the debts table.
    EmailPackageSend(16);
    const QString text = platform::os::fromCodePage(packageBytes(), platform::os::CodePage::Windows1253);
    EXPECT_TRUE(text.contains(QStringLiteral("Φορ. Υπόχρεος:\tΟικονόμος Πέτρος\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ημ. Γεν.:\t\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\nGROUP_ID\r\n3\r\n"))) << text.toStdString();
}

// Each case spoils one thing and expects the same outcome: one prompt that names the trouble, no
// launch, and the old package byte for byte. Nothing may therefore overwrite 000001.veml until
// both queries have passed.
TEST_F(EmailPackage, NothingIsSentWhenSomethingIsMissingOrWrong)
{
    const QString before = QStringLiteral("the last package sent");
    write(QStringLiteral("000001.veml"), before);
    struct Case {
        const char *name;
        std::function<void()> arrange;
        qint32 agm;
        const char *shown;
    };
    const QString debtsSql = QStringLiteral("SELECT AITIA FROM M_DEBTS WHERE AGM=@AGM@");
    // "SELECT 1; DELETE ..." begins with a valid SELECT, so it is refused only if the whole text
    // is examined and not just its first word.
    const std::vector<Case> cases = {
        {"missing file", [&] { QFile::remove(folder_ + QStringLiteral("/Recipient.txt")); }, 15, "Recipient.txt"},
        {"unknown student", [] {}, 99, "Α.Γ.Μ. 99"},
        {"failing query", [&] { write(QStringLiteral("SQLDebts.txt"), QStringLiteral("SELECT NOFIELD FROM M_DEBTS")); },
         15, "SQLDebts.txt δεν εκτελέστηκε"},
        {"a command", [&] { write(QStringLiteral("SQLGroups.txt"), QStringLiteral("DELETE FROM M_MASTER")); }, 15,
         "SQLGroups.txt πρέπει να έχει ένα μόνο ερώτημα SELECT"},
        {"two statements",
         [&] { write(QStringLiteral("SQLGroups.txt"), QStringLiteral("SELECT 1; DELETE FROM M_MASTER")); }, 15,
         "SQLGroups.txt πρέπει"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, which may have removed or replaced one of these files; its
        // error would otherwise show up in the next case.
        write(QStringLiteral("Recipient.txt"), QStringLiteral("grammateia@example.org"));
        write(QStringLiteral("SQLDebts.txt"), debtsSql);
        write(QStringLiteral("SQLGroups.txt"), QStringLiteral("SELECT GROUP_ID FROM M_GROUPLink WHERE AGM=@AGM@"));
        c.arrange();
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        EmailPackageSend(c.agm);
        ASSERT_EQ(prompts.count(), 1);
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το e-mail δεν στάλθηκε")))
            << prompts.lastText().toStdString();
        EXPECT_TRUE(prompts.lastText().contains(QString::fromUtf8(c.shown))) << prompts.lastText().toStdString();
        EXPECT_EQ(launcher_.count(), 0);
        EXPECT_EQ(packageBytes(), before.toLatin1()) << "the last package stays as it was";
    }
    // Students 15 and 16 are both still there, so neither DELETE was carried out.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 2);
}

TEST_F(EmailPackage, APackageTooLongForOneArgumentStaysInTheFolder)
{
    // hex() writes two characters per byte, so 70000 zero bytes give a value of 140000 characters,
    // and the package grows past kMaxProgramArgumentBytes.
    write(QStringLiteral("SQLGroups.txt"), QStringLiteral("SELECT hex(zeroblob(70000)) AS Pages"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    EmailPackageSend(15);
    EXPECT_EQ(launcher_.count(), 0);
    ASSERT_EQ(prompts.count(), 1);
    EXPECT_TRUE(prompts.lastText().contains(QString::number(kMaxProgramArgumentBytes)))
        << prompts.lastText().toStdString();
    EXPECT_TRUE(prompts.lastText().contains(folder_ + QStringLiteral("/000001.veml")));
    EXPECT_GT(packageBytes().size(), 140000);
}

// The call without a file adds to the file of the call before, because the path is kept in
// State(). Each # becomes a dash: "#1 # 2" is written as "-1 - 2".
TEST(EmailPackageLineTest, LabelTabAndValueWithoutHashes)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/package.veml");
    const QString kept = State().EmailPackageFilePath;
    EXPECT_TRUE(EmailPackageLine(QStringLiteral("Διεύθυνση"), QStringLiteral("#1 # 2"), file));
    EXPECT_TRUE(EmailPackageLine(QStringLiteral("Τηλέφωνα"), QStringLiteral("210")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::os::fromCodePage(f.readAll(), platform::os::CodePage::Windows1253),
              QStringLiteral("Διεύθυνση:\t-1 - 2\r\nΤηλέφωνα:\t210\r\n"));
    // State() outlives this test and dir is deleted at its end, so the old path is put back.
    State().EmailPackageFilePath = kept;
}

}  // namespace
