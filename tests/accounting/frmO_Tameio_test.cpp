// The cash book window driven offscreen: the empty list, the markers, the kinds, the search, the
// closing of the cash, the totals' queries, the lines' locks, the menus and the main window's
// command.
#include "accounting/accounting.h"

#include "cash_book_fixture.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "payments/payments.h"
#include "platform/db/data_source.h"
#include "platform/ui/controls.h"
#include "shell/MDIMain.h"
#include "shell/main_commands.h"
#include "support/modal_window.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;
using testsupport::Doc;

namespace {

// Owns the window under test and stands in for the commands it hands to other windows.
// CashBookEntrySet keeps its entries by name outside the fixture, so what a test registers has to
// be taken out again in TearDown.
class CashBookWindow : public testsupport::CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        // Both commands get an entry, so when a test finds one of them disabled the cause is the
        // list or the current document and not a missing entry.
        CashBookEntrySet(QStringLiteral("cmdCredit"), [this](frmO_Tameio &) { ++credits_; });
        CashBookEntrySet(QStringLiteral("cmdDelete"), [](frmO_Tameio &) {});
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down what the window was opened
        // on.
        form_.reset();
        // The last two names are registered by the menu test alone; clearing all four here also
        // covers a test that stopped at an ASSERT.
        for (const char *name : {"cmdCredit", "cmdDelete", "frmO_POL1195", "frmMoneyOrders"})
            CashBookEntrySet(QString::fromLatin1(name), {});
        CashBookTest::TearDown();
    }
    // Call it after the documents are added, since the tests expect the list and totals filled on
    // opening. The window has to be shown as well: isVisible() is false for every child of a
    // hidden window, which would let the checks for hidden labels pass for nothing.
    frmO_Tameio &open()
    {
        form_ = std::make_unique<frmO_Tameio>();
        form_->resize(1000, 700);
        form_->show();
        return *form_;
    }
    QString current(const char *field) const { return form_->currentDocumentField(QString::fromLatin1(field)).toString(); }
    QColor searchBack() const { return form_->txtSearch->palette().color(QPalette::Base); }
    // Starts a new search: the old text goes, the new one is typed and Return runs it. A further
    // Return on the same text, without this helper, moves on to the next match.
    void searchFor(const QString &text)
    {
        form_->txtSearch->clear();
        testsupport::typeText(form_->txtSearch, text);
        QTest::keyClick(form_->txtSearch, Qt::Key_Return);
    }

    std::unique_ptr<frmO_Tameio> form_;
    int credits_ = 0;
};

TEST_F(CashBookWindow, AnEmptyListDisablesItsCommandsAndStillShowsTotals)
{
    // The third value makes it an expense. The window opens on income, so the list is empty while
    // the expense still counts in the totals: 0 - 7.50 = -7.50.
    add({"X1", "7.50", true});
    frmO_Tameio &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ταμείο - έσοδα"));
    EXPECT_EQ(f.Data1[0]->rowCount(), 0);
    EXPECT_FALSE(f.cmdDelete->isEnabled());
    EXPECT_FALSE(f.cmdTameioClose->isEnabled());
    EXPECT_FALSE(f.cmdCredit->isEnabled());
    EXPECT_FALSE(f.txtSearch->isVisible());
    EXPECT_FALSE(f.ImgSearch->isVisible());
    EXPECT_FALSE(f.lblSearch->isVisible());
    EXPECT_FALSE(f.Label1[5]->isVisible());
    EXPECT_EQ(f.marker6(), QString());
    EXPECT_EQ(f.Data1[1]->rowCount(), 0);
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral(",00"));
    EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("7,50"));
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("-7,50"));
    EXPECT_FALSE(f.Label1[7]->isVisible());
}

TEST_F(CashBookWindow, MarkersKindsAndActivationFollowTheCurrentDocument)
{
    Doc handwritten{"Β1", "10.00"};
    handwritten.script = true;
    add(handwritten);
    add({"Β2", "20.00", false, true});  // on credit, the last one
    add({"Χ1", "3.00", true});
    add({"Β9", "99.00", false, false, false, false, 2});  // another school
    Doc waiting{"Β3", "1.00"};
    waiting.toBeSent = true;
    // Belongs to school 2 and so stays out of the list, yet lights the waiting marker, which looks
    // at the whole branch.
    waiting.school = 2;
    add(waiting);
    frmO_Tameio &f = open();
    ASSERT_EQ(f.Data1[0]->rowCount(), 2);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β2")) << "the last document";
    EXPECT_TRUE(f.cmdCredit->isEnabled());
    EXPECT_TRUE(f.Label1[5]->isVisible());
    EXPECT_EQ(f.marker6(), QStringLiteral("7"));
    EXPECT_TRUE(f.Label1[7]->isVisible()) << "a document of the branch waits for myDATA";
    EXPECT_EQ(f.Data1[1]->rowCount(), 1);
    f.cmdCredit->click();
    EXPECT_EQ(credits_, 1);
    testsupport::saveTestPicture(&f, QStringLiteral("frmO_Tameio"));

    // Selecting a row in the grid moves the current document, and the credit command and both
    // markers must change with it.
    f.DBGrid1[0]->selectRow(0);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β1"));
    EXPECT_FALSE(f.cmdCredit->isEnabled());
    EXPECT_FALSE(f.Label1[5]->isVisible());
    EXPECT_EQ(f.marker6(), QStringLiteral("2"));

    f.Option1[1]->click();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ταμείο - έξοδα"));
    ASSERT_EQ(f.Data1[0]->rowCount(), 1);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Χ1"));
    // Β1 alone makes up the 10,00: Β2 is on credit, and Β9 and Β3 belong to the other school.
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("10,00")) << "totals are both kinds' whatever is shown";
    f.Option1[0]->click();
    EXPECT_EQ(f.Data1[0]->rowCount(), 2);
    // Leaves the window on expenses first, so that the activation is seen to bring back income and
    // the last document.
    f.Option1[1]->click();
    f.Form_Activate();
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ταμείο - έσοδα"));
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β2"));

    // The pending marker hands every waiting document over, forced, on Retry only.
    prompts_.answer(Answer::Cancel);
    f.Label1_Click(7);
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].request.title, GetMessage(300));
    EXPECT_EQ(prompts_.messages()[0].request.buttons, platform::ui::Buttons::RetryCancel);
}

TEST_F(CashBookWindow, SearchMovesThroughMatchesTurnsGreyAndStartsOver)
{
    // The last three values are school, date and name. 5 occurs in two numbers and one name, so
    // the walk below is Β15, Β25, Β30, nothing, then Β15 again.
    add({"Β15", "1.00", false, false, false, false, 1, "2025-10-01", "Άλφα"});
    add({"Β25", "1.00", false, false, false, false, 1, "2025-10-02", "Βήτα"});
    add({"Β30", "1.00", false, false, false, false, 1, "2025-10-03", "Γιώργος 5"});
    frmO_Tameio &f = open();
    // Β30 is current on opening, yet the first match is Β15: new text is looked for from the first
    // document on.
    searchFor(QStringLiteral("5"));
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β15"));
    EXPECT_EQ(searchBack(), QColor(0xFF, 0xFF, 0xFF));
    QTest::keyClick(f.txtSearch, Qt::Key_Return);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β25"));
    QTest::keyClick(f.txtSearch, Qt::Key_Return);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β30")) << "no later number holds 5, a later name does";
    QTest::keyClick(f.txtSearch, Qt::Key_Return);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β30")) << "nothing found: the document stays";
    // Grey marks the failed search and also means that the next Return begins at the top again.
    EXPECT_EQ(searchBack(), QColor(0xE0, 0xE0, 0xE0));
    QTest::keyClick(f.txtSearch, Qt::Key_Return);
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β15"));
    // The box is trimmed, and lower-case γ finds the stored capital Γ.
    searchFor(QStringLiteral("  γιώργος "));
    EXPECT_EQ(f.txtSearch->text(), QStringLiteral("γιώργος"));
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β30"));
    // Compares the line's document key with the current ID, so a search that moved the document
    // without reloading the lines would fail here.
    EXPECT_EQ(f.Data1[1]->value(0, QStringLiteral("O_APOD_ID")).toInt(),
              f.currentDocumentField(QStringLiteral("ID")).toInt()) << "the lines follow";
    // A date is typed as day/month/year and matches the stored 2025-10-02.
    searchFor(QStringLiteral("02/10/2025"));
    EXPECT_EQ(current("AR_APOD"), QStringLiteral("Β25"));
}

TEST_F(CashBookWindow, ClosingAsksLogsAndTheTotalsFollowTheSetting)
{
    add({"Β1", "10.00"});
    add({"Β2", "20.00", false, true});
    frmO_Tameio &f = open();
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("10,00"));
    setting(QStringLiteral("IncludeOnCreditInCash"), QStringLiteral("True"));
    f.TotalsRefresh();
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("30,00"));

    prompts_.answer(Answer::No);
    f.cmdTameioClose->click();
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT SUM(CHECKED) FROM O_APOD")).toInt(), 0);
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_EQ(prompts_.messages()[0].request.title, GetMessage(42));
    EXPECT_EQ(prompts_.messages()[0].request.defaultButton, 2);
    prompts_.answer(Answer::Yes);
    f.cmdTameioClose->click();
    // The paid Β1 is marked and the credit Β2 is not, even though the setting now counts Β2 in the
    // totals.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT group_concat(CHECKED) FROM O_APOD")).toString(), QStringLiteral("1,0"));
    EXPECT_EQ(actions(QStringLiteral("Tameio Κλείσιμο")), 1);
    EXPECT_EQ(f.Data1[0]->rowCount(), 2) << "the list shows the kind again";

    // With operation 102 excluded the click brings one message naming the operation, in place of
    // the question. The earlier messages are cleared so that the count starts from zero.
    State().CurrentUserOperationsExcluded = QStringLiteral("102");
    prompts_.clear();
    prompts_.answer(Answer::Ok);
    f.cmdTameioClose->click();
    ASSERT_EQ(prompts_.messages().size(), 1u);
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("102")));
}

TEST_F(CashBookWindow, OnlyTheUnlockedTextColumnOfTheLinesEdits)
{
    add({"Β1", "10.00"});
    setting(QStringLiteral("TameioCommentLocked"), QStringLiteral("True"));
    frmO_Tameio &f = open();
    QTableView *lines = f.DBGrid1[1];
    const auto cell = [&](const char *field) {
        return lines->model()->index(0, f.Data1[1]->fieldIndex(QString::fromLatin1(field)));
    };
    for (const char *field : {"AMMOUNT", "COMMENT"}) {
        lines->setCurrentIndex(cell(field));
        lines->edit(cell(field));
        // edit() creates its line edit as a descendant of the table, so finding none means that
        // the cell stayed closed.
        EXPECT_EQ(lines->findChild<QLineEdit *>(), nullptr) << field;
    }
    lines->setCurrentIndex(cell("AITIA"));
    lines->edit(cell("AITIA"));
    auto *editor = lines->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 60);
    editor->setText(QStringLiteral("Δίδακτρα Οκτωβρίου"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits through a queued call
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AITIA FROM O_TAMEIO")).toString(), QStringLiteral("Δίδακτρα Οκτωβρίου"));
    EXPECT_EQ(f.Data1[1]->value(0, QStringLiteral("AITIA")).toString(), QStringLiteral("Δίδακτρα Οκτωβρίου"));
    EXPECT_EQ(actions(QStringLiteral("Tameio Διόρθωση γραμμής")), 1);

    // With the reason locked too, no column is left to edit; the activation picks the setting up
    // and switches selection off.
    setting(QStringLiteral("TameioReasonLocked"), QStringLiteral("True"));
    f.Form_Activate();
    EXPECT_EQ(lines->selectionMode(), QAbstractItemView::NoSelection) << "no cell marker";
}

TEST_F(CashBookWindow, MenusFollowTheirEntriesRightsAndSetting)
{
    add({"Β17", "10.00"});
    int statements = 0;
    CashBookEntrySet(QStringLiteral("frmO_POL1195"), [&](frmO_Tameio &) { ++statements; });
    CashBookEntrySet(QStringLiteral("frmMoneyOrders"), [](frmO_Tameio &) {});
    frmO_Tameio &f = open();
    EXPECT_TRUE(f.mnuPOL1195->isEnabled());
    EXPECT_FALSE(f.mnuToAccReport->isEnabled()) << "not in the program yet";
    EXPECT_FALSE(f.mnuMoneyOrders->isEnabled()) << "MOEnableMenu is off";
    EXPECT_FALSE(f.mnuPaymentsInput->isEnabled());
    // Stays excluded for the statements menu, which ignores it, and for the first try at the
    // reprint, which it stops.
    State().CurrentUserOperationsExcluded = QStringLiteral("104");
    f.mnuPOL1195->trigger();
    EXPECT_EQ(statements, 1) << "no rights check";

    setting(QStringLiteral("MOEnableMenu"), QStringLiteral("True"));
    // Loading again reads the setting. Of the menus checked here, only the one with both the
    // setting and an entry is enabled.
    f.Form_Load();
    EXPECT_TRUE(f.mnuMoneyOrders->isEnabled());
    EXPECT_FALSE(f.mnuRefundsInput->isEnabled()) << "its window is not in the program yet";

    prompts_.answer(Answer::Ok);
    f.mnuTofrmO_ApodReprint->trigger();
    ASSERT_EQ(prompts_.messages().size(), 1u) << "operation 104 refused";
    State().CurrentUserOperationsExcluded.clear();
    bool shown = false;
    // The handler is set before the menu is triggered, because the modal dialog holds trigger()
    // until it closes. The dialog opens with the current document's number.
    testsupport::whileModal<frmO_ApodReprint>(
        [&](frmO_ApodReprint &r) {
            shown = true;
            EXPECT_EQ(r.Text1[1]->text(), QStringLiteral("Β17"));
            r.cmdEnd->click();
        },
        [](frmO_ApodReprint &r) { r.reject(); });
    f.mnuTofrmO_ApodReprint->trigger();
    // Without this check the test would pass when the dialog never opened, as the expectations
    // inside the handler would not run.
    EXPECT_TRUE(shown);
}

TEST_F(CashBookWindow, TheMainWindowsCommandChecksOperationFive)
{
    State().TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ");
    State().CurrentUserCode = BuiltInUserCode();
    exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΦΕΙΟ')"));
    // The duties hook is swapped for one that does nothing and put back at the end, since it
    // outlives the test.
    const DutiesHook previous = SetDutiesHook([] {});
    MainWindowRegister(QStringLiteral("frmO_Tameio"), [](QWidget *parent) { return CashBookCreate(parent); });
    {
        // The inner block destroys the main window, with the cash book inside it, before its
        // creator is unregistered and the hook restored.
        MDIMain main;
        main.Form_Load();
        QAction *command = main.findChild<QAction *>(QStringLiteral("mnuTameio"));
        ASSERT_NE(command, nullptr);
        State().CurrentUserOperationsExcluded = QStringLiteral("5");
        prompts_.answerAllWith(Answer::Ok);
        command->trigger();
        EXPECT_TRUE(main.MDIArea->subWindowList().isEmpty());
        State().CurrentUserOperationsExcluded.clear();
        command->trigger();
        ASSERT_EQ(main.MDIArea->subWindowList().size(), 1);
        EXPECT_NE(dynamic_cast<frmO_Tameio *>(main.MDIArea->subWindowList()[0]->widget()), nullptr);
    }
    MainTargetUnregister(QStringLiteral("frmO_Tameio"));
    SetDutiesHook(previous);
}

}  // namespace
