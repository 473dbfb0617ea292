// The institution and counters window: the checks of its boxes directly, and the window offscreen
// on a data folder made as the data-folder command makes it, with students and documents added
// by each test.
#include "accounting/frmT_InvoiceSchools.h"
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "settings/counters.h"
#include "settings/frmT_Counters1.h"
#include "support/modal_window.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Gives each test a new data folder, branch and school 1, and a loaded user. The tests either call
// the checks directly or type into the window, then read the prompts, the action list and the
// database.
class CountersTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        State().CurrentBranchID = 1;
        State().CurrentSchoolID = 1;
        const QString code =
            scalar(State().CommonDBPath, QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_ID = 2")).toString();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a loaded user.
        ASSERT_TRUE(VartoUserInfoGet(code));
        State().CurrentUserCode = code;
        // Every prompt gets Ok without being queued, so a refused box cannot hold up a test; the
        // tests look at the recorded messages afterwards.
        prompts_.answerAllWith(Answer::Ok);
    }

    static QString branch() { return State().BranchDBPath; }
    // Adds a student with just a number and a surname; the number is what the general register
    // check compares with.
    static void student(int agm) { exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO) VALUES (?, 'Α')"), {Variant(agm)}); }
    // A document of the branch: school, series, number, cancelled, expense.
    static void document(int school, const QString &series, const QString &number, bool cancelled = false, bool expense = false)
    {
        // AR_APOD joins series and number, so "Α" and "57" are stored as "Α57" beside the two
        // separate columns.
        exec(branch(),
             QStringLiteral("INSERT INTO O_APOD (SCHOOL_ID, Seira, Arithmos, AR_APOD, CANCELED, EXPENSE) VALUES (?, ?, ?, ?, ?, ?)"),
             {Variant(school), Variant(series), Variant(number), Variant(series + number), Variant(cancelled), Variant(expense)});
    }
    // Lists the titles of the written actions in order of ID. Each is fetched by its own query
    // with a growing OFFSET, because scalar yields a single value.
    static QStringList actions()
    {
        QStringList titles;
        const int n = scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt();
        for (int i = 0; i < n; ++i)
            titles << scalar(State().UserActionsDBPath,
                             QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID LIMIT 1 OFFSET %1").arg(i))
                          .toString();
        return titles;
    }

    // Shows the window and waits until it is active, since the boxes are checked as the focus
    // moves and focusWidget() needs an active window. The caller owns the window and destroys it
    // at the end of the test.
    std::unique_ptr<frmT_Counters1> open()
    {
        auto f = std::make_unique<frmT_Counters1>();
        f->show();
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // The operator types the text into the box and moves on to the next box.
    static void typeAndLeave(QLineEdit *box, const QString &text, QWidget *next)
    {
        // The focus change is processed before the text is selected, so that what happens on
        // entering the box cannot undo the selection.
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        // Typing nothing would leave the selected text in place, so an empty text needs clear().
        if (text.isEmpty())
            box->clear();
        else
            testsupport::typeText(box, text);
        // Moving the focus on is what sets off the check of the box just left.
        next->setFocus(Qt::TabFocusReason);
        // The second pass delivers what was queued during the first, such as a focus sent back to
        // a refused box, before the caller asks where the focus is.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // As a fixture member it outlives the window, which is local to the test, so prompts raised up
    // to the window's destruction are still answered.
    testsupport::ScriptedPrompts prompts_;
};

// The counter may equal the highest student number but not fall below it, and without students the
// limit is 0.
TEST_F(CountersTest, TheGeneralRegisterCounterStaysAboveTheStudentsNumbers)
{
    // no student: 0 and up, not below
    EXPECT_FALSE(GeneralRegisterCounterCheck(branch(), QStringLiteral("0")).refused());
    // The message parameter is the refused number itself, here -1, not the limit it fell below.
    CounterRefusal r = GeneralRegisterCounterCheck(branch(), QStringLiteral("-1"));
    EXPECT_EQ(r.message, kMsgGeneralRegisterBelowStudents);
    EXPECT_EQ(r.params.value(0).toInt(), -1);
    // Empty text, decimals, exponents and a number too large for 64 bits all get the message for
    // text that is not a whole number, not the one for a counter that is too low.
    for (const char *text : {"abc", "", "12,5", "1e3", "99999999999999999999"})
        EXPECT_EQ(GeneralRegisterCounterCheck(branch(), QString::fromLatin1(text)).message, kMsgCounterNotWholeNumber) << text;

    student(5);
    student(120);
    // 119 is above student 5 but below student 120, so the highest number decides. 120 itself
    // passes, as does 500 with blanks around it.
    r = GeneralRegisterCounterCheck(branch(), QStringLiteral("119"));
    EXPECT_EQ(r.message, kMsgGeneralRegisterBelowStudents);
    EXPECT_EQ(r.params.value(0).toInt(), 119);
    EXPECT_FALSE(GeneralRegisterCounterCheck(branch(), QStringLiteral("120")).refused());
    EXPECT_FALSE(GeneralRegisterCounterCheck(branch(), QStringLiteral(" 500 ")).refused());
    EXPECT_EQ(GetMessage(117, r.params).contains(QStringLiteral("119")), true);
}

// Runs the same documents through the three scopes of the setting: School, Branch and Global. Each
// check refuses only in the scope where its own counter is in use.
TEST_F(CountersTest, AReceiptCounterInUseStaysAtOrAboveTheHighestNumberOfItsSeries)
{
    // This UPDATE has no WHERE and so reaches every school. It has to come before the second
    // school is inserted, or that one would lose its own prefix "Γ".
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = 'Α', APOD_PREFIX2 = 'Β'"));
    exec(branch(), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME, APOD_PREFIX) VALUES (2, 'Σχολή 2', 'Γ')"));
    document(1, QStringLiteral("Α"), QStringLiteral("12"));
    document(1, QStringLiteral("Α"), QStringLiteral("57"), true);  // cancelled: its number was given all the same
    document(1, QStringLiteral("Α"), QStringLiteral("300"), false, true);  // an expense carries the supplier's number
    // "900x" is not a number and must not raise the limit, nor make the check fail.
    document(1, QStringLiteral("Α"), QStringLiteral("900x"));
    document(1, QStringLiteral("Β"), QStringLiteral("200"));
    document(2, QStringLiteral("Α"), QStringLiteral("90"));  // another school's documents
    document(2, QStringLiteral("Γ"), QStringLiteral("75"));

    SettingPut(QStringLiteral("AR_APOD"), Variant(QStringLiteral("School")));
    // Fixes branch and school 1. The prefix comes in as a QString because Greek letters do not fit
    // the Latin-1 text used for the other arguments.
    const auto school = [](const char *counter, const QString &prefix, const char *text) {
        return SchoolReceiptCounterCheck(branch(), QLatin1String(counter), 1, prefix, QLatin1String(text));
    };
    // Of the documents in series "Α", 12 and the cancelled 57 count. The expense 300, the text
    // 900x and school 2's number 90 do not, so the limit is 57 and 56 is refused.
    CounterRefusal r = school("AR_APOD", QStringLiteral("Α"), "56");
    EXPECT_EQ(r.message, kMsgReceiptCounterBelowIssued);
    // Here the first parameter is the limit, not the typed number as in the general register
    // check; the second names the series.
    EXPECT_EQ(r.params.value(0).toInt(), 57);
    EXPECT_EQ(r.params.value(1).toString(), QStringLiteral("Α"));
    EXPECT_TRUE(GetMessage(r.message, r.params).contains(QStringLiteral("57")));
    EXPECT_FALSE(school("AR_APOD", QStringLiteral("Α"), "57").refused());
    EXPECT_FALSE(school("AR_APOD", QStringLiteral("Δ"), "0").refused()) << "a new series starts anew";
    // A negative receipt counter gets the whole number message, whereas the general register check
    // calls -1 too low.
    EXPECT_EQ(school("AR_APOD", QStringLiteral("Α"), "-3").message, kMsgCounterNotWholeNumber);
    EXPECT_EQ(school("AR_APOD", QStringLiteral("Α"), "5x").message, kMsgCounterNotWholeNumber);
    // An empty school counter is accepted, unlike an empty general register counter.
    EXPECT_FALSE(school("AR_APOD", QStringLiteral("Α"), "").refused());
    // the second counter keeps the Branch scope of the new data folder: its school box is not in use
    EXPECT_FALSE(school("AR_APOD2", QStringLiteral("Β"), "1").refused());

    // the branch counter numbers the documents of every school, each with its own prefix
    SettingPut(QStringLiteral("AR_APOD"), Variant(QStringLiteral("Branch")));
    // The number 1, far below 57, now passes the school check because the school's counter is no
    // longer the one in use.
    EXPECT_FALSE(school("AR_APOD", QStringLiteral("Α"), "1").refused());
    r = BranchReceiptCounterCheck(branch(), QStringLiteral("AR_APOD"), QStringLiteral("89"));
    EXPECT_EQ(r.message, kMsgReceiptCounterBelowIssued);
    // 90 comes from school 2's document in series "Α", though that school's own prefix is "Γ",
    // whose 75 is lower. The 200 of series "Β" is left to the second counter, which reports it
    // below.
    EXPECT_EQ(r.params.value(0).toInt(), 90);
    EXPECT_FALSE(BranchReceiptCounterCheck(branch(), QStringLiteral("AR_APOD"), QStringLiteral("90")).refused());
    EXPECT_EQ(BranchReceiptCounterCheck(branch(), QStringLiteral("AR_APOD2"), QStringLiteral("199")).params.value(0).toInt(),
              200);
    SettingPut(QStringLiteral("AR_APOD"), Variant(QStringLiteral("Global")));
    EXPECT_FALSE(BranchReceiptCounterCheck(branch(), QStringLiteral("AR_APOD"), QStringLiteral("0")).refused())
        << "the common database's counter is in use";
}

TEST_F(CountersTest, VatRateTaxNumberAndActionTitles)
{
    // Both ends of the range, 0 and 100, are allowed, as is an empty rate. Comma and point both
    // work as the decimal sign.
    for (const char *good : {"", "0", "24", "24,5", "13.5", "100"})
        EXPECT_FALSE(VatRateCheck(QString::fromLatin1(good)).refused()) << good;
    for (const char *bad : {"-1", "100,01", "abc", "24%"})
        EXPECT_EQ(VatRateCheck(QString::fromLatin1(bad)).message, kMsgVatRateOutOfRange) << bad;

    // The check takes the variable itself and rewrites it without the blanks, so the same string
    // is examined afterwards.
    QString afm = QStringLiteral(" 094014298 ");
    EXPECT_TRUE(InstitutionAfmCheck(afm));
    EXPECT_EQ(afm, QStringLiteral("094014298"));
    // Differs from the number above in the last digit alone, the check digit. Weighting the first
    // eight digits by 256, 128 and so on down to 2 gives 1482, which leaves 8 when divided by 11,
    // so 8 fits and 7 does not.
    afm = QStringLiteral("094014297");
    EXPECT_FALSE(InstitutionAfmCheck(afm));
    // Blanks alone count as an empty tax number, which is accepted and returned as an empty
    // string.
    afm = QStringLiteral("   ");
    EXPECT_TRUE(InstitutionAfmCheck(afm));
    EXPECT_EQ(afm, QString());

    // The title is made of the box group, the index of the box and its text. An empty text leaves
    // the blank at the end.
    EXPECT_EQ(CountersActionTitle(2, 0, QStringLiteral("120")), QStringLiteral("Counters text2_Validate 0 120"));
    EXPECT_EQ(CountersActionTitle(3, 17, QString()), QStringLiteral("Counters text3_Validate 17 "));
}

// Changes the settings under an open window and activates it again, in both directions, to show
// that nothing is decided just once at opening.
TEST_F(CountersTest, TheWindowFollowsTheSettingsAtEveryActivation)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Στοιχεία - Μετρητές"));
    // Without a close button in the title bar the tests leave through cmdEnd, which can refuse
    // while a box is wrong.
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f->datSchools->text(), QStringLiteral("Σχολή : 1"));
    EXPECT_EQ(f->datSchools->toolTip(), QStringLiteral("< >  Προηγούμενη - Επόμενη σχολή"));
    EXPECT_EQ(f->Text1[frmT_Counters1::fAADESubscriptionKey]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->Text1[frmT_Counters1::fNAME1]->maxLength(), 255);
    EXPECT_EQ(f->Text3[frmT_Counters1::sAPOD_PREFIX]->maxLength(), 10);
    EXPECT_GE(f->Text2[frmT_Counters1::cAGM]->maxLength(), 10) << "a counter of 10000 and more fits";

    // the new data folder: no second counter, e-invoices per branch
    const auto secondShown = [&] {
        QStringList shown;
        for (QWidget *c : platform::ui::formControls(f.get()))
            if (c->property("Tag").toString() == QLatin1String("SecondCounter") && c->isVisibleTo(f.get()))
                shown << c->objectName();
        return shown;
    };
    EXPECT_TRUE(secondShown().isEmpty());
    EXPECT_TRUE(f->Text1[frmT_Counters1::fmyDataBranch]->isEnabled());
    EXPECT_FALSE(f->Text3[frmT_Counters1::smyDataBranch]->isEnabled());

    SettingPut(QStringLiteral("ApodPermitUseOfSecondCounter"), Variant(true));
    SettingPut(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch"), Variant(true));
    // Called directly in place of a real switch between windows; the stored settings take effect
    // in the window at this point.
    f->Form_Activate();
    EXPECT_EQ(secondShown().size(), 7) << secondShown().join(QLatin1Char(',')).toStdString();
    // The two myDataBranch boxes swap: the setting enables either the one of the institution or
    // the one of the school.
    EXPECT_FALSE(f->Text1[frmT_Counters1::fmyDataBranch]->isEnabled());
    EXPECT_TRUE(f->Text3[frmT_Counters1::smyDataBranch]->isEnabled());
    testsupport::saveTestPicture(f.get(), QStringLiteral("frmT_Counters1"));

    // Turning both settings off again must hide the second counter and swap the boxes back.
    SettingPut(QStringLiteral("ApodPermitUseOfSecondCounter"), Variant(false));
    SettingPut(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch"), Variant(false));
    f->Form_Activate();
    EXPECT_TRUE(secondShown().isEmpty());
    EXPECT_TRUE(f->Text1[frmT_Counters1::fmyDataBranch]->isEnabled());
    EXPECT_FALSE(f->Text3[frmT_Counters1::smyDataBranch]->isEnabled());
    f->cmdEnd->click();
    EXPECT_FALSE(f->isVisible());
}

// Takes one box through an unchanged, a too low, an unreadable and a good number, and tries to
// close the window while the box is refused.
TEST_F(CountersTest, TheGeneralRegisterBoxKeepsTheFocusUntilItsNumberIsGood)
{
    // The counter is set before the window opens so that the box starts at 120, the lowest number
    // student 120 permits.
    exec(branch(), QStringLiteral("UPDATE SYSTEM_COUNTERS SET AGM = 120"));
    student(120);
    auto f = open();
    QLineEdit *agm = f->Text2[frmT_Counters1::cAGM];
    QLineEdit *next = f->Text2[frmT_Counters1::cAR_APOD];

    // left unchanged: the action is written all the same
    typeAndLeave(agm, QStringLiteral("120"), next);
    EXPECT_TRUE(prompts_.texts().isEmpty()) << prompts_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(actions().contains(QStringLiteral("Counters text2_Validate 0 120"))) << actions().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), next);

    typeAndLeave(agm, QStringLiteral("119"), next);
    // One message in all, so the unchanged 120 before it raised none. The ASSERT also protects the
    // back() that follows.
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.lastText(), GetMessage(117, {Variant(119)}));
    EXPECT_EQ(prompts_.messages().back().request.icon, platform::ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), agm) << "the focus stays in the box";
    // click() does not move the focus, so the box is not left here; closing has to be refused by
    // the window itself.
    f->cmdEnd->click();
    EXPECT_TRUE(f->isVisible()) << "no closing over a refused box";

    typeAndLeave(agm, QStringLiteral("abc"), next);
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgCounterNotWholeNumber));
    EXPECT_EQ(QApplication::focusWidget(), agm);
    EXPECT_TRUE(f->isVisible()) << "the program goes on";

    typeAndLeave(agm, QStringLiteral("150"), next);
    EXPECT_EQ(QApplication::focusWidget(), next);
    f->cmdEnd->click();
    EXPECT_FALSE(f->isVisible());
    // Read after closing: the accepted 150 is in the database, and neither refused entry is.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT AGM FROM SYSTEM_COUNTERS")).toInt(), 150);
}

// The same refusal seen through the window, for a school's receipt counter and then for its VAT
// rate.
TEST_F(CountersTest, ASchoolReceiptCounterBelowItsIssuedNumbersIsRefused)
{
    // The School scope is set first; under another scope the school's counter box is not checked
    // against the issued numbers.
    SettingPut(QStringLiteral("AR_APOD"), Variant(QStringLiteral("School")));
    exec(branch(), QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = 'Α', AR_APOD = 57"));
    document(1, QStringLiteral("Α"), QStringLiteral("57"));
    auto f = open();
    QLineEdit *counter = f->Text3[frmT_Counters1::sAR_APOD];
    QLineEdit *vat = f->Text3[frmT_Counters1::sVATRate];

    typeAndLeave(counter, QStringLiteral("56"), vat);
    // The message is built from the highest issued number and the series, 57 and "Α", not from the
    // typed 56.
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgReceiptCounterBelowIssued, {Variant(57), Variant(QStringLiteral("Α"))}));
    EXPECT_EQ(QApplication::focusWidget(), counter);
    typeAndLeave(counter, QStringLiteral("57"), vat);
    EXPECT_EQ(QApplication::focusWidget(), vat);
    // The refused 56 is written to the actions as well as the accepted 57. The 6 in the title is
    // the index of the box.
    EXPECT_TRUE(actions().contains(QStringLiteral("Counters text3_Validate 6 56")));
    EXPECT_TRUE(actions().contains(QStringLiteral("Counters text3_Validate 6 57")));

    // The focus moves towards the counter, which already holds a good 57, so just the rate can
    // hold it back.
    typeAndLeave(vat, QStringLiteral("101"), counter);
    EXPECT_EQ(prompts_.lastText(), GetMessage(kMsgVatRateOutOfRange));
    EXPECT_EQ(QApplication::focusWidget(), vat);
    typeAndLeave(vat, QStringLiteral("24"), counter);
    EXPECT_EQ(QApplication::focusWidget(), counter);
    f->cmdEnd->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT AR_APOD FROM SCHOOLS WHERE SCHOOL_ID = 1")).toInt(), 57);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT VATRate FROM SCHOOLS WHERE SCHOOL_ID = 1")).toDouble(), 24.0);
}

TEST_F(CountersTest, TheTaxNumberIsStoredTrimmedAndTheKeyIsNeverWrittenOut)
{
    auto f = open();
    QLineEdit *afm = f->Text1[frmT_Counters1::fAFM];
    QLineEdit *doy = f->Text1[frmT_Counters1::fDOY];
    // A wrong check digit keeps the focus in the box; emptying the box is a way out of it.
    typeAndLeave(afm, QStringLiteral("094014297"), doy);
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Ο Α.Φ.Μ. δεν είναι σωστός"));
    EXPECT_EQ(QApplication::focusWidget(), afm);
    typeAndLeave(afm, QString(), doy);
    EXPECT_EQ(QApplication::focusWidget(), doy) << "an empty tax number is accepted";
    typeAndLeave(afm, QStringLiteral(" 094014298 "), doy);
    // The box itself shows the trimmed number, not just the stored record.
    EXPECT_EQ(afm->text(), QStringLiteral("094014298"));
    EXPECT_EQ(QApplication::focusWidget(), doy);

    // A recognisable text, so that a search for a part of it finds any trace in the actions, the
    // log or the prompts.
    const QString key = QStringLiteral("s3cr3t-api-key-7781");
    typeAndLeave(f->Text1[frmT_Counters1::fAADESubscriptionKey], key, afm);
    f->cmdEnd->click();
    ASSERT_FALSE(f->isVisible());
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT AFM FROM FIRMA")).toString(), QStringLiteral("094014298"));
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT AADESubscriptionKey FROM FIRMA")).toString(), key);
    // ActionData may be NULL, and joining NULL to a text gives NULL, which LIKE does not match.
    // Without coalesce a title containing the key could slip past the count.
    EXPECT_EQ(scalar(State().UserActionsDBPath,
                     QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle || coalesce(ActionData, '') LIKE '%s3cr3t%'"))
                  .toInt(),
              0);
    QFile log(TextLogPath());
    // A log that does not exist cannot be opened and passes too; the content is read only when the
    // opening succeeds.
    EXPECT_FALSE(log.open(QIODevice::ReadOnly) && log.readAll().contains("s3cr3t"));
    for (const QString &text : prompts_.texts())
        EXPECT_FALSE(text.contains(key));
}

// The copy changes the boxes alone; the record of the school is written when the window moves to
// another school.
TEST_F(CountersTest, TheCopyFillsTheSchoolsDetailsStoredWhenTheSchoolChanges)
{
    exec(branch(), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Σχολή 2')"));
    exec(branch(), QStringLiteral("UPDATE FIRMA SET NAME1 = 'Ωδείο Ήχος', NAME2 = 'Μουσική σχολή', ADDRESS = 'Οδός 1', "
                                  "PHONES = '2101234567', ADEIA = 'Α-15', DIRECTOR_NAME = 'Μ. Παππά'"));
    auto f = open();
    f->cmdCopyMainRecords->click();
    EXPECT_EQ(f->Text3[frmT_Counters1::sNAME1]->text(), QStringLiteral("Ωδείο Ήχος"));
    EXPECT_EQ(f->Text3[frmT_Counters1::sDIRECTOR_NAME]->text(), QStringLiteral("Μ. Παππά"));
    // The boxes are already filled, but the school's record still has NULL.
    EXPECT_TRUE(scalar(branch(), QStringLiteral("SELECT NAME1 FROM SCHOOLS WHERE SCHOOL_ID = 1")).isNull()) << "not yet";

    f->cmdSchoolNext->click();
    EXPECT_EQ(f->datSchools->text(), QStringLiteral("Σχολή : 2"));
    // School 2 was inserted without details, so an empty box shows that the copied text did not
    // carry over to it.
    EXPECT_TRUE(f->Text3[frmT_Counters1::sNAME1]->text().isEmpty());
    const QStringList fields = {QStringLiteral("NAME1"), QStringLiteral("NAME2"), QStringLiteral("ADDRESS"),
                                QStringLiteral("PHONES"), QStringLiteral("ADEIA"), QStringLiteral("DIRECTOR_NAME")};
    // Column names cannot be bound as parameters, so each goes into the query text. All six copied
    // columns of school 1 are compared with those of the institution.
    for (const QString &field : fields)
        EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT ") + field + QStringLiteral(" FROM SCHOOLS WHERE SCHOOL_ID = 1")).toString(),
                  scalar(branch(), QStringLiteral("SELECT ") + field + QStringLiteral(" FROM FIRMA")).toString())
            << field.toStdString();
    f->cmdSchoolFirst->click();
    EXPECT_EQ(f->datSchools->text(), QStringLiteral("Σχολή : 1"));
    f->cmdEnd->click();
}

// First the right is taken away and no window may appear, then it is given back and the types
// window is worked through while it is modal.
TEST_F(CountersTest, TheDocumentTypesOpenOnlyWithTheirRight)
{
    auto f = open();
    State().CurrentUserOperationsExcluded = QStringLiteral("142");
    f->cmdInvoiceSchools->click();
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("142"))) << prompts_.lastText().toStdString();
    // The top-level widgets include hidden ones, so this also rules out a window that was created
    // but not shown.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<frmT_InvoiceSchools *>(w), nullptr) << "nothing opens";

    State().CurrentUserOperationsExcluded.clear();
    // Two more schools for the list: one named ' * ', which adds no entry beyond the three
    // expected, and one whose name sorts before "Σχολή 1" although its id is higher.
    exec(branch(), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, ' * ')"));
    exec(branch(), QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (3, 'Άλφα')"));
    // Set inside the callback. Without it the test would pass over all the checks in there if the
    // window did not open.
    bool shown = false;
    // Arranged before the click, because the click does not return while the modal window is open.
    testsupport::whileModal<frmT_InvoiceSchools>(
        [&](frmT_InvoiceSchools &types) {
            shown = true;
            EXPECT_EQ(types.windowTitle(), QStringLiteral("Παραστατικά"));
            QStringList items;
            for (int i = 0; i < types.List_Schools->count(); ++i)
                items << types.List_Schools->item(i)->text();
            EXPECT_EQ(items, (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Σχολή 1"), QString::fromUtf8(kInvoiceTypesCommonEntry)}));
            // The common entry, last in the list, is selected at the start, so the table first
            // shows the types with SchoolID 0.
            EXPECT_EQ(types.List_Schools->currentRow(), 2);
            const int common = types.DATA_MDInvoiseTypes->rowCount();
            EXPECT_GT(common, 0);
            EXPECT_EQ(common, scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM MDInvoiseTypes WHERE SchoolID = 0")).toInt());
            // a change made in place is stored when the window closes
            types.DATA_MDInvoiseTypes->setValue(0, QStringLiteral("InvoiceSeries"), Variant(QStringLiteral("ΝΕΑ")));
            testsupport::saveTestPicture(&types, QStringLiteral("frmT_InvoiceSchools"));
            // Row 0 is "Άλφα", which has no types of its own. The table is then empty and does not
            // fall back to the common types.
            types.List_Schools->setCurrentRow(0);
            EXPECT_EQ(types.DATA_MDInvoiseTypes->rowCount(), 0) << "a school without its own types";
            types.cmdExit->click();
        },
        [](frmT_InvoiceSchools &types) { types.reject(); });
    f->cmdInvoiceSchools->click();
    EXPECT_TRUE(shown);
    // Exactly one row carries the new series, so the edit reached the database and touched just
    // the row it was made in.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT COUNT(*) FROM MDInvoiseTypes WHERE InvoiceSeries = 'ΝΕΑ'")).toInt(), 1);
    f->cmdEnd->click();
}

}  // namespace
