/*
 * Checks how named settings are read, converted and written in the common database, and how single
 * fields of the operator's and the computer's own row are handled. A setting may have a global
 * line and one per branch; the current branch in the working state decides which is read, and the
 * line's type letter decides what kind of value comes out. Most failures are quiet: a missing name
 * gives an empty value or a log line, a missing row an error value. A value its type cannot read,
 * however, ends the program.
 */
#include "core/settings.h"

#include "lib/access_code.h"
#include "lib/db_access.h"
#include "core_state_fixture.h"
#include "support/fatal.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

class Settings : public testsupport::CoreStateTest {
protected:
    void line(const QString &name, const Variant &value, const QString &type)
    {
        exec(common_, QStringLiteral("INSERT INTO SYSTEM_ZQ (LINE_NAME, LINE_VALUE, LINE_TYPE) VALUES (?, ?, ?)"),
             {Variant(name), value, Variant(type)});
    }
    void localLine(const QString &name, int branch, const Variant &value, const QString &type)
    {
        exec(common_,
             QStringLiteral("INSERT INTO SystemLocal (LINE_NAME, BranchID, LINE_VALUE, LINE_TYPE) VALUES (?, ?, ?, ?)"),
             {Variant(name), Variant(branch), value, Variant(type)});
    }
    // Reads the stored text of the global line directly, past the branch lines and the type
    // conversion of SettingGet. The name becomes part of the statement, so it must not contain a
    // quote.
    Variant globalValue(const QString &name)
    {
        return scalar(common_, QStringLiteral("SELECT LINE_VALUE FROM SYSTEM_ZQ WHERE LINE_NAME = '") + name +
                                   QStringLiteral("'"));
    }
};

TEST_F(Settings, TheBranchsOwnLineWinsOverTheGlobalOneAndNamesIgnoreCase)
{
    line(QStringLiteral("OfficeTitle"), Variant("Κεντρικό"), QStringLiteral("S"));
    localLine(QStringLiteral("OfficeTitle"), 2, Variant("Παράρτημα Β"), QStringLiteral("S"));
    State().CurrentBranchID = 2;
    EXPECT_EQ(SettingGet(QStringLiteral("OfficeTitle")), Variant("Παράρτημα Β"));
    EXPECT_EQ(SettingGet(QStringLiteral("OFFICETITLE")), Variant("Παράρτημα Β"));
    // Branch 1 has no line of its own for this name, so the global one is used.
    State().CurrentBranchID = 1;
    EXPECT_EQ(SettingGet(QStringLiteral("officetitle")), Variant("Κεντρικό"));
    // a line of the model data folder, by another spelling of its name
    EXPECT_EQ(SettingGet(QStringLiteral("askcode")), Variant(true));
}

TEST_F(Settings, TheTypeLetterConvertsAndOnlySmallSExpandsTheMarkers)
{
    const QString data = State().DataFolderPath;
    // The letters N, B and D work in either case; only for S does the case change the result. A
    // null text becomes an empty string and an empty number 0. Dates are read day first, so 05/03
    // is 5 March. An unknown or missing letter gives an unset value, not the raw text.
    const struct {
        const char *type;
        Variant value;
        Variant expected;
    } cases[] = {
        {"s", Variant("%DBPATH%\\PICT"), Variant(data + QStringLiteral("\\PICT"))},
        {"S", Variant("%DBPATH%\\PICT"), Variant("%DBPATH%\\PICT")},
        {"s", Variant("%dbpath%\\PICT"), Variant("%dbpath%\\PICT")},  // markers are matched with case
        {"s", Variant("%DBFULLNAME%|%DBPATH%"), Variant(State().BranchDBPath + QStringLiteral("|") + data)},
        {"s", Variant("%COMMONAPPDATA%Varto"), Variant(data + QStringLiteral("/appdata/Varto"))},
        {"s", Variant::null(), Variant("")},
        {"N", Variant("12.50"), Variant(12.5)},
        {"n", Variant(""), Variant(0.0)},
        {"B", Variant("True"), Variant(true)},
        {"b", Variant("0"), Variant(false)},
        {"D", Variant("05/03/2024"), Variant(QDate(2024, 3, 5))},
        {"X", Variant("abc"), Variant()},
        {"", Variant("abc"), Variant()},
    };
    int i = 0;
    for (const auto &c : cases) {
        // A new name for each case, so that the lookup cannot find the line of an earlier one.
        const QString name = QStringLiteral("Case") + QString::number(++i);
        line(name, c.value, QString::fromLatin1(c.type));
        EXPECT_EQ(SettingGet(name), c.expected) << "case " << i << " type " << c.type;
    }
    // The same result as for an unknown type letter, so a caller cannot tell the two apart.
    EXPECT_TRUE(SettingGet(QStringLiteral("NoSuchSetting")).isEmpty());
}

TEST_F(Settings, ALineItsTypeCannotReadEndsTheProgram)
{
    // The word is no readable truth value, so the conversion fails with error 13. The message is
    // answered with Ok, and the detail text of the fatal end is what the test examines.
    line(QStringLiteral("BrokenFlag"), Variant("Ναι"), QStringLiteral("B"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Ok);
    QString detail;
    EXPECT_FATAL(SettingGet(QStringLiteral("BrokenFlag")), detail);
    EXPECT_TRUE(detail.startsWith(QStringLiteral("CharToX function Error 13"))) << detail.toStdString();
}

TEST_F(Settings, AValueWrittenIsTheValueReadBackAlsoWhenTheBranchHasItsOwnLine)
{
    localLine(QStringLiteral("LastPackDate"), 3, Variant("01/01/2001"), QStringLiteral("D"));
    localLine(QStringLiteral("LastPackDate"), 4, Variant("01/01/2002"), QStringLiteral("D"));
    State().CurrentBranchID = 3;
    const QDateTime packed(QDate(2026, 5, 14), QTime(18, 30, 5));
    // The name is trimmed and matched without regard to case. The write has to reach both the
    // global line and branch 3's own one: if only the global line changed, the next read would
    // still return the old branch value from 2001.
    SettingPut(QStringLiteral(" lastpackdate "), Variant(packed));
    EXPECT_EQ(SettingGet(QStringLiteral("LastPackDate")), Variant(packed));
    // Stored as text, day first and with the time, although the branch line began as a date alone.
    EXPECT_EQ(globalValue(QStringLiteral("LastPackDate")), Variant("14/05/2026 18:30:05"));
    // another branch's own line is left alone
    State().CurrentBranchID = 4;
    EXPECT_EQ(SettingGet(QStringLiteral("LastPackDate")), Variant(QDate(2002, 1, 1)));

    // a number goes back as it was given, with its decimals
    line(QStringLiteral("RatePercent"), Variant("0"), QStringLiteral("N"));
    SettingPut(QStringLiteral("RatePercent"), Variant(12.5));
    EXPECT_EQ(SettingGet(QStringLiteral("RatePercent")), Variant(12.5));
    EXPECT_TRUE(logLines_.isEmpty());
}

TEST_F(Settings, ANameWithoutALineCreatesNothingAndIsWrittenToTheTextLog)
{
    const Variant before = scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_ZQ"));
    SettingPut(QStringLiteral("NoSuchSetting"), Variant(true));  // no prompt is scripted: none may show
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM SYSTEM_ZQ")), before);
    EXPECT_TRUE(SettingGet(QStringLiteral("NoSuchSetting")).isEmpty());
    // An assertion that stops the test, because first() below needs at least one line.
    ASSERT_EQ(logLines_.size(), 1);
    EXPECT_TRUE(logLines_.first().startsWith(QStringLiteral("SettingPut NoSuchSetting=True")))
        << logLines_.first().toStdString();
}

TEST_F(Settings, OperatorAndComputerFieldsReadAndWriteTheirOwnRow)
{
    exec(common_, QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME, LAST_BRANCH_ID) VALUES (?, 'Μαρία', 3)"),
         {Variant(AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7")))});
    // The row holds the hash of the code, so the state must hold the same hash for the lookup to
    // find it.
    State().CurrentUserCode = AccessCodeHash(QStringLiteral("ΜΑΡΙΑ-7"));
    EXPECT_EQ(UserField(QStringLiteral("LAST_BRANCH_ID")), Variant(3));
    // A second argument makes the call write the field and return the new value; the plain read
    // that follows proves that it was stored.
    EXPECT_EQ(UserField(QStringLiteral("LAST_SCHOOL_ID"), Variant(2)), Variant(2));
    EXPECT_EQ(UserField(QStringLiteral("LAST_SCHOOL_ID")), Variant(2));
    // A field without a value comes back as null, which differs from the error value given for a
    // missing row.
    EXPECT_TRUE(UserField(QStringLiteral("O_PrintAccountNo")).isNull());

    State().TerminalName = QStringLiteral("OFFICE-PC_maria");
    exec(common_,
         QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, PrinterApod) VALUES ('OFFICE-PC_maria', 'EPSON')"));
    // A second computer whose name is the beginning of the first. It shows that the full name
    // picks the row: the printer read is EPSON, and the number written below must not appear here.
    exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME, PrinterApod) VALUES ('OFFICE-PC', 'HP')"));
    EXPECT_EQ(TerminalField(QStringLiteral("PrinterApod")), Variant("EPSON"));
    EXPECT_EQ(TerminalField(QStringLiteral("MAINFORMX"), Variant(9000)), Variant(9000));
    EXPECT_TRUE(
        scalar(common_, QStringLiteral("SELECT MainFormX FROM TERMINALS WHERE COMPUTERNAME = 'OFFICE-PC'")).isNull());

    // a row that is not there, also for a name with a quote in it
    for (const QString &missing : {QStringLiteral("GONE"), QStringLiteral("O'HARA' OR ''='")}) {
        State().CurrentUserCode = missing;
        State().TerminalName = missing;
        EXPECT_TRUE(IsErrorValue(UserField(QStringLiteral("LAST_BRANCH_ID"))));
        EXPECT_TRUE(IsErrorValue(UserField(QStringLiteral("LAST_BRANCH_ID"), Variant(5))));
        EXPECT_TRUE(IsErrorValue(TerminalField(QStringLiteral("PrinterApod"))));
    }
    // The failed writes above must not have put their 5 into any user's row.
    EXPECT_EQ(scalar(common_, QStringLiteral("SELECT COUNT(*) FROM USERS WHERE LAST_BRANCH_ID = 5")), Variant(0));
}

}  // namespace
