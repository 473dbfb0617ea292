/*
 * Drives the income and expense window, where a document's lines are filled in two grids kept in a
 * work file and stored in the branch database at save. The helpers act as an operator would: they
 * go to a cell, open its list with F4 or type in its editor, and the tests then read the cells,
 * the four totals and the databases. A line must be filled in order, first the reason, then the
 * VAT category, then the net amount, and the helper that adds cash lines keeps that order. The
 * tests cover opening, the order of the cells, the totals, the choices for income, saving and a
 * work file that cannot be made.
 */
#include "accounting/frmO_EsEj.h"
#include "accounting/income_expense.h"

#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include "platform/db/data_source.h"
#include "platform/os/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

namespace {
// Shown when a cell is tried before the line's reason has been chosen.
const QString kOrder = QStringLiteral("Οι γραμμές συμπληρώνονται με την σειρά που είναι αριθμημένα τα πεδία 1. 2. 3.");
// Shown when a net amount is entered on a line that has no VAT category yet.
const QString kNoVat = QStringLiteral("Παραλείψατε την κατηγορία του Φ.Π.Α.");
}  // namespace

// Holds the scripted answers and the window, both made new for each test. The helpers that use
// form_ need open() to have been called first.
class IncomeExpenseEntry : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // The window makes its work file in this folder and cannot be used without it, as the last
        // test shows.
        QDir().mkpath(State().ScrapFolderPath);
        prompts_ = std::make_unique<ScriptedPrompts>();
        // Each message is answered with OK at once, so none of them stops a test; what was said is
        // read afterwards from prompts_.
        prompts_->answerAllWith(Answer::Ok);
    }
    void TearDown() override
    {
        // The window goes before the prompts, so a message shown while it closes still gets its
        // answer, and the state they both rest on goes last.
        form_.reset();
        prompts_.reset();
        CoreStateTest::TearDown();
    }
    frmO_EsEj &open()
    {
        form_ = std::make_unique<frmO_EsEj>();
        form_->show();
        QCoreApplication::processEvents();
        return *form_;
    }
    // The index of a field by its name, so the tests do not depend on the order of the columns. It
    // requires a grid whose model is a DataTableModel, as the cast is not checked.
    static int column(QTableView *grid, const char *field)
    {
        auto *model = static_cast<platform::db::DataTableModel *>(grid->model());
        return model->source()->fieldIndex(QString::fromLatin1(field));
    }
    // Reads the stored value from the data source and not the text the grid displays, so numbers
    // can be compared without their format.
    static Variant value(QTableView *grid, int row, const char *field)
    {
        auto *model = static_cast<platform::db::DataTableModel *>(grid->model());
        return model->source()->value(row, QString::fromLatin1(field));
    }
    static void goTo(QTableView *grid, int row, const char *field)
    {
        // The focus comes first so that the keys sent next reach the grid, then the cell they are
        // meant for is made current.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column(grid, field)));
    }
    // Presses the list button of the cell and chooses the entry that starts so.
    void choose(QTableView *grid, int row, const char *field, const QString &entryStart)
    {
        goTo(grid, row, field);
        QTest::keyClick(grid, Qt::Key_F4);
        QListWidget *list = form_->lstPopUp;
        // A failed ASSERT returns from this helper but not from the test that called it, which
        // goes on with the cell unchosen.
        ASSERT_TRUE(list->isVisible());
        // Takes the first entry with this beginning. Passing "1§" with the sign is what keeps a
        // category numbered 10 or more from matching.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(entryStart)) {
                list->setCurrentRow(i);
                QTest::keyClick(list, Qt::Key_Return);
                return;
            }
        // Reached when the loop found nothing; the list is then still open.
        FAIL() << "no entry " << entryStart.toStdString();
    }
    // Types an amount into the cell, in its editor, and ends with Enter.
    void typeAmount(QTableView *grid, int row, const char *field, const QString &amount)
    {
        goTo(grid, row, field);
        QCoreApplication::processEvents();
        // Opens the cell's editor. Where the window refuses the edit no editor appears, and the
        // check two lines below reports it.
        grid->edit(grid->currentIndex());
        // The grid deletes the editor when it closes. A QPointer then becomes null, where a plain
        // pointer would be left pointing at a deleted widget.
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
        ASSERT_FALSE(editor.isNull());
        // The typed amount has to replace the old one; without the selection it would be added to
        // the digits already there.
        editor->selectAll();
        typeText(editor, amount);
        ASSERT_FALSE(editor.isNull()) << "the editor closed while typing";
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the value be taken over and the totals follow before the caller reads them.
        QCoreApplication::processEvents();
    }
    // The four totals in the order net, VAT, withholdings and grand total, such as 100, 24, 0,
    // 124. All four are "-" while the document has no lines.
    QStringList totals() const
    {
        return {form_->Label1[2]->text(), form_->Label1[7]->text(), form_->Label1[11]->text(), form_->Label1[12]->text()};
    }
    // A cash line at the account and VAT category with the net amount.
    void cashLine(const QString &account, const QString &net, const QString &vat)
    {
        QTest::mouseClick(form_->cmdAdd[0], Qt::LeftButton);
        // A new line is added at the end, so its row is the count less one.
        const int row = form_->DataTameioTemp->rowCount() - 1;
        // Reason, category, net: the reason must come first or the other cells refuse, and the
        // category before the net avoids the message about missing VAT.
        choose(form_->DBGridO_Tameio, row, "AITIA", account);
        choose(form_->DBGridO_Tameio, row, "VatTypeDescription", vat);
        typeAmount(form_->DBGridO_Tameio, row, "NetAmount", net);
    }

    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<frmO_EsEj> form_;
};

// The name TempDB.MDB is taken beforehand, which forces the window to find another name for its
// own work file.
TEST_F(IncomeExpenseEntry, OpensOnAnExpenseWithAWorkFileOfItsOwn)
{
    // a work file left by another window stays as it was
    const QString older = QDir(State().ScrapFolderPath).filePath(QStringLiteral("TempDB.MDB"));
    {
        // The inner block closes the file, so its content is written before the window looks into
        // the folder.
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    frmO_EsEj &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Έσοδα - Έξοδα"));
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_FALSE(f.Check1->isVisible());
    EXPECT_FALSE(f.txtCreditNo->isVisible());
    EXPECT_EQ(f.DTPicker1->date(), platform::os::today());
    EXPECT_EQ(totals(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(f.Text1[1]->property("Tag").toString(), QStringLiteral("#Mandatory"));
    EXPECT_FALSE(f.Text1[5]->property("Tag").toString() == QStringLiteral("#Mandatory"));
    // the expense types of the school, the sources not on credit
    ASSERT_GT(f.DBComboInvoiceTypes->count(), 0);
    for (int i = 0; i < f.DBComboInvoiceTypes->count(); ++i)
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Isexpence FROM MDInvoiseTypes WHERE InvoiceTypeID = %1")
                                      .arg(f.DBComboInvoiceTypes->itemData(i).toInt()))
                      .toInt() != 0,
                  true);
    EXPECT_EQ(f.DBComboPaymentSources->currentText(), QStringLiteral("Μετρητά"));
    // without the sender program: grey lamps on a hatched panel
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(f.Shape1[i]->property("FillColor").toInt(), kLampGrey) << i;
    EXPECT_EQ(f.Shape1[3]->property("FillStyle").toInt(), 4);
    EXPECT_FALSE(f.imgMyDataSend->isVisible());

    // With TempDB.MDB taken, the next name gets a number in brackets.
    EXPECT_EQ(QFileInfo(f.WorkDatabasePath).fileName(), QStringLiteral("TempDB(1).MDB"));
    EXPECT_TRUE(QFile::exists(f.WorkDatabasePath));
    saveTestPicture(&f, QStringLiteral("frmO_EsEj"));
    // Esc does not end the entry; the end button does, and drops only its own file
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // Copied before the window ends, to look for the same file afterwards.
    const QString work = f.WorkDatabasePath;
    QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(work));
    // The other window's file must survive: ending removes just the file this window made.
    EXPECT_TRUE(QFile::exists(older));
    EXPECT_EQ(prompts_->count(), 0) << prompts_->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(IncomeExpenseEntry, ANewLineRefusesEveryEditUntilItsReasonIsChosen)
{
    frmO_EsEj &f = open();
    QTableView *grid = f.DBGridO_Tameio;
    // a withholding needs a cash line first
    QTest::mouseClick(f.cmdAdd[1], Qt::LeftButton);
    // With no cash line the withholding is refused and no row is added.
    EXPECT_EQ(prompts_->lastText(), QStringLiteral("Πρέπει να συμπληρώσετε μία τουλάχιστον γραμμή στην 'Ανάλυση παραστατικού"));
    EXPECT_EQ(f.DataKrathsTemp->rowCount(), 0);

    QTest::mouseClick(f.cmdAdd[0], Qt::LeftButton);
    ASSERT_EQ(f.DataTameioTemp->rowCount(), 1);
    // A new line starts at zero and not at null, so it can be added up at once.
    for (const char *field : {"NetAmount", "VATAmount", "AMMOUNT"})
        EXPECT_EQ(value(grid, 0, field).toDouble(), 0.0) << field;
    EXPECT_TRUE(value(grid, 0, "AITIA").toString().isEmpty());
    // Forgets the messages so far, so the comparisons below hold those of the new steps and no
    // others.
    prompts_->clear();
    goTo(grid, 0, "NetAmount");
    QTest::keyClick(grid, Qt::Key_1);
    EXPECT_EQ(prompts_->texts(), QStringList{kOrder});
    // Asks for the editor directly, without a key, to show that this way in is closed as well.
    grid->edit(grid->currentIndex());
    goTo(grid, 0, "VatTypeDescription");
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_FALSE(f.lstPopUp->isVisible());
    goTo(grid, 0, "AITIA");
    QTest::keyClick(grid, Qt::Key_A);
    // One message for each of the four attempts: a digit in the net amount, the direct edit, F4 on
    // the VAT category and a letter typed into the reason itself, which can only be chosen from
    // its list.
    EXPECT_EQ(prompts_->texts(), (QStringList{kOrder, kOrder, kOrder, kOrder}));
    // No editor was left open in the grid by any of the attempts.
    EXPECT_EQ(grid->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(value(grid, 0, "NetAmount").toDouble(), 0.0);

    // the reason's list: Esc hides it with nothing changed, a mouse-up without a choice keeps it
    goTo(grid, 0, "AITIA");
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(f.lstPopUp->isVisible());
    EXPECT_EQ(f.txtPopUpListTitle->text(), QStringLiteral("1. Αιτιολογία"));
    // The list covers the grid exactly for as long as a choice is being made.
    EXPECT_EQ(f.lstPopUp->geometry(), grid->geometry());
    EXPECT_TRUE(f.lstPopUp->selectedItems().isEmpty());
    QTest::keyClick(f.lstPopUp, Qt::Key_Escape);
    EXPECT_FALSE(f.lstPopUp->isVisible());
    EXPECT_TRUE(value(grid, 0, "AITIA").toString().isEmpty());
    QTest::keyClick(grid, Qt::Key_F4);
    // A point just above the lower edge of the list, meant to lie under the last entry so that the
    // click hits none.
    const QPoint below(5, f.lstPopUp->viewport()->height() - 3);
    QTest::mouseRelease(f.lstPopUp->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(f.lstPopUp->isVisible());
    EXPECT_TRUE(value(grid, 0, "AITIA").toString().isEmpty());
    // an expense is offered every account but those of income
    for (int i = 0; i < f.lstPopUp->count(); ++i)
        EXPECT_FALSE(f.lstPopUp->item(i)->text().startsWith(QStringLiteral("000.1"))) << i;
    QTest::keyClick(f.lstPopUp, Qt::Key_Escape);

    choose(grid, 0, "AITIA", QStringLiteral("620.000.001"));
    EXPECT_FALSE(f.lstPopUp->isVisible());
    // The cell keeps the chosen entry as code, § and name; ACCOUNT_NO gets the code alone.
    EXPECT_EQ(value(grid, 0, "AITIA").toString(), QStringLiteral("620.000.001§ Ενοίκια"));
    EXPECT_EQ(value(grid, 0, "ACCOUNT_NO").toString(), QStringLiteral("620.000.001"));
    // The dashes turn to zeros once the line has a reason, though it has no amount yet.
    EXPECT_EQ(totals(), (QStringList{"0", "0", "0", "0"}));
    // the net before the category: told, and the line goes on at no VAT
    prompts_->clear();
    // The message is a warning and not a refusal: the 100 is kept, VAT counts as 0 and the total
    // is 100.
    typeAmount(grid, 0, "NetAmount", QStringLiteral("100"));
    EXPECT_EQ(prompts_->texts(), QStringList{kNoVat});
    EXPECT_EQ(totals(), (QStringList{"100", "0", "0", "100"}));
    // Choosing the category afterwards computes the VAT from the net already there: 24% of 100 is
    // 24, giving 124.
    choose(grid, 0, "VatTypeDescription", QStringLiteral("1§"));
    EXPECT_EQ(value(grid, 0, "VatTypeID").toInt(), 1);
    EXPECT_EQ(value(grid, 0, "VATRate").toDouble(), 24.0);
    EXPECT_EQ(value(grid, 0, "VATAmount").toDouble(), 24.0);
    EXPECT_EQ(value(grid, 0, "AMMOUNT").toDouble(), 124.0);
    EXPECT_EQ(totals(), (QStringList{"100", "24", "0", "124"}));
    // A second choice starts again from the net and not from the earlier total: 13% of 100 is 13,
    // giving 113.
    choose(grid, 0, "VatTypeDescription", QStringLiteral("2§"));
    EXPECT_EQ(value(grid, 0, "VATAmount").toDouble(), 13.0);
    EXPECT_EQ(value(grid, 0, "AMMOUNT").toDouble(), 113.0);
    // the list opens on the category the cell holds
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_GE(f.lstPopUp->currentRow(), 0);
    EXPECT_EQ(f.lstPopUp->currentItem()->text(), value(grid, 0, "VatTypeDescription").toString());
    QTest::keyClick(f.lstPopUp, Qt::Key_Escape);
    // the work file holds what the grid shows
    EXPECT_EQ(scalar(f.WorkDatabasePath, QStringLiteral("SELECT AMMOUNT FROM O_TAMEIO")).toDouble(), 113.0);
}

TEST_F(IncomeExpenseEntry, TotalsFollowTheLinesAndTheWithholdings)
{
    frmO_EsEj &f = open();
    cashLine(QStringLiteral("620.000.001"), QStringLiteral("100"), QStringLiteral("1§"));
    cashLine(QStringLiteral("640.000.001"), QStringLiteral("50"), QStringLiteral("1§"));
    // Net 100 + 50 = 150, VAT at 24% is 24 + 12 = 36, and together they make 186.
    EXPECT_EQ(totals(), (QStringList{"150", "36", "0", "186"}));

    QTest::mouseClick(f.cmdAdd[1], Qt::LeftButton);
    ASSERT_EQ(f.DataKrathsTemp->rowCount(), 1);
    choose(f.DBGridO_KRATHS, 0, "TaxTypeDescr", QStringLiteral("1§"));
    EXPECT_EQ(value(f.DBGridO_KRATHS, 0, "TaxTypeID").toInt(), 1);
    typeAmount(f.DBGridO_KRATHS, 0, "UnderLyingValue", QStringLiteral("150"));
    typeAmount(f.DBGridO_KRATHS, 0, "TaxAmount", QStringLiteral("20"));
    // A withholding lowers the grand total: 150 + 36 - 20 = 166. Its underlying value of 150 is
    // not added anywhere.
    EXPECT_EQ(totals(), (QStringList{"150", "36", "20", "166"}));
    EXPECT_EQ(f.DocumentTotalGet(QStringLiteral("TOTAL")), 166.0);
    EXPECT_EQ(f.DocumentTotalGet(QStringLiteral("KRAT")), 20.0);

    // the kind stays while lines exist
    prompts_->clear();
    // The two kinds offer different accounts and types, so a change now could leave lines that do
    // not fit; the window refuses and stays on expense.
    QTest::mouseClick(f.Option1[0], Qt::LeftButton);
    EXPECT_EQ(prompts_->texts(),
              QStringList{QStringLiteral("Δεν μπορείτε να αλλάξετε το είδος καταχώρησης αφού έχετε συμπληρώσει πίνακες")});
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_FALSE(f.Check1->isVisible());

    // deleting the cash lines keeps the withholding
    for (int i = 0; i < 2; ++i) {
        // Row 0 both times, because the second line moves up once the first is deleted.
        goTo(f.DBGridO_Tameio, 0, "AITIA");
        QTest::mouseClick(f.cmdDelete[0], Qt::LeftButton);
    }
    EXPECT_EQ(f.DataTameioTemp->rowCount(), 0);
    EXPECT_EQ(f.DataKrathsTemp->rowCount(), 1);
    // With no cash line left the withholding alone remains, and 0 + 0 - 20 = -20 is shown as it
    // is.
    EXPECT_EQ(totals(), (QStringList{"0", "0", "20", "-20"}));

    // a new document starts empty on a new work file
    f.NewDocumentPrepare();
    // Checked before the query below, which needs an existing work file. WorkDatabasePath is read
    // again here, as it belongs to the new document.
    ASSERT_TRUE(QFile::exists(f.WorkDatabasePath));
    EXPECT_EQ(scalar(f.WorkDatabasePath, QStringLiteral("SELECT count(*) FROM O_KRATHS")).toInt(), 0);
    EXPECT_EQ(f.DataKrathsTemp->rowCount(), 0);
    EXPECT_EQ(totals(), (QStringList{"-", "-", "-", "-"}));
    QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
}

TEST_F(IncomeExpenseEntry, IncomeOffersItsAccountsAndThePrintBox)
{
    // A category with a NULL rate, added before the window opens. It serves the refusal further
    // down.
    exec(branch_, QStringLiteral("INSERT INTO MDVATypes (VatTypeID, VATRate, VATDescription, SortOrder) "
                                 "VALUES (20, NULL, 'Χωρίς συντελεστή', 0)"));
    frmO_EsEj &f = open();
    // Accepted because the document has no lines yet.
    QTest::mouseClick(f.Option1[0], Qt::LeftButton);
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_TRUE(f.Check1->isVisible());
    for (int i = 0; i < f.DBComboInvoiceTypes->count(); ++i)
        EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Isexpence FROM MDInvoiseTypes WHERE InvoiceTypeID = %1")
                                      .arg(f.DBComboInvoiceTypes->itemData(i).toInt()))
                      .toInt() != 0,
                  false);
    // the print box numbers the document: no series and number typed
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    // With the print box ticked both boxes are disabled; unticking it gives them back.
    EXPECT_FALSE(f.Text1[2]->isEnabled());
    EXPECT_FALSE(f.Text1[3]->isEnabled());
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    EXPECT_TRUE(f.Text1[3]->isEnabled());
    // on credit: the credit paper's number and the sources on credit
    QTest::mouseClick(f.chkCredit, Qt::LeftButton);
    EXPECT_TRUE(f.OnCredit);
    EXPECT_TRUE(f.txtCreditNo->isVisible());
    QTest::mouseClick(f.chkCredit, Qt::LeftButton);
    EXPECT_FALSE(f.txtCreditNo->isVisible());

    QTest::mouseClick(f.cmdAdd[0], Qt::LeftButton);
    goTo(f.DBGridO_Tameio, 0, "AITIA");
    QTest::keyClick(f.DBGridO_Tameio, Qt::Key_F4);
    ASSERT_GT(f.lstPopUp->count(), 0);
    // The reverse of the expense case: income is offered the accounts that start with 000.1 and no
    // others.
    for (int i = 0; i < f.lstPopUp->count(); ++i)
        EXPECT_TRUE(f.lstPopUp->item(i)->text().startsWith(QStringLiteral("000.1"))) << i;
    QTest::keyClick(f.lstPopUp, Qt::Key_Escape);
    choose(f.DBGridO_Tameio, 0, "AITIA", QStringLiteral("000.100.001"));
    // a category without a rate is refused
    prompts_->clear();
    // Without a rate no VAT can be computed, so the choice is turned down. Neither the description
    // nor the id is written, and the line stays as if nothing had been chosen.
    choose(f.DBGridO_Tameio, 0, "VatTypeDescription", QStringLiteral("20§"));
    ASSERT_EQ(prompts_->count(), 1);
    EXPECT_TRUE(prompts_->lastText().contains(QStringLiteral("δεν έχει συντελεστή"))) << prompts_->lastText().toStdString();
    EXPECT_TRUE(value(f.DBGridO_Tameio, 0, "VatTypeDescription").toString().isEmpty());
    EXPECT_TRUE(value(f.DBGridO_Tameio, 0, "VatTypeID").isNull());
    // typing in the list goes back to the grid
    QTest::keyClick(f.DBGridO_Tameio, Qt::Key_F4);
    ASSERT_TRUE(f.lstPopUp->isVisible());
    // An ordinary key does not search the list; it closes it.
    QTest::keyClick(f.lstPopUp, Qt::Key_X);
    EXPECT_FALSE(f.lstPopUp->isVisible());
    QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
}

TEST_F(IncomeExpenseEntry, SaveRefusesWhatIsMissingThenStoresTheDocumentAndEmptiesTheWindow)
{
    UserActionsDBEnsure();
    frmO_EsEj &f = open();
    // Tells whether a box has the red background that marks a required box left empty.
    const auto red = [&](int i) { return f.Text1[i]->palette().color(QPalette::Base) == QColor(Qt::red); };
    // nothing typed: the required boxes turn red, the address does not
    prompts_->clear();
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    // One message for all the empty boxes together, not one for each.
    EXPECT_EQ(prompts_->texts(), QStringList{GetMessage(302)});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(red(i), i != 5) << i;
    // In the order of the boxes. The second text has a space on either side to show that the save
    // trims it.
    const char *texts[] = {"Α' Αθηνών", " Ήχος Α.Ε. ", "Ζ", "12", "099999999", "Σταδίου 10"};
    for (int i = 0; i < 6; ++i)
        typeText(f.Text1[i], QString::fromUtf8(texts[i]));
    // Typing into a box takes the red away, without waiting for the next save.
    EXPECT_FALSE(red(1));
    // no line yet
    prompts_->clear();
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    // The save does not stop at the first fault here: both messages come from the one click.
    EXPECT_EQ(prompts_->texts(), (QStringList{GetMessage(305), GetMessage(307)}));
    // The spaces are gone although this save was refused, so the trimming happens before the lines
    // are checked.
    EXPECT_EQ(f.Text1[1]->text(), QStringLiteral("Ήχος Α.Ε."));

    cashLine(QStringLiteral("620.000.001"), QStringLiteral("100"), QStringLiteral("1§"));
    // Both choices are noted before the save, to compare them with what the emptied window offers.
    const QString type = f.DBComboInvoiceTypes->currentText();
    const QString source = f.DBComboPaymentSources->currentText();
    prompts_->clear();
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    EXPECT_EQ(prompts_->count(), 0) << prompts_->texts().join(QLatin1Char('|')).toStdString();
    // Joins the fields into one text. In SQL a NULL in the chain makes the whole of it NULL, so a
    // field left unset would fail the comparison too. The amount is 100 + 24 = 124, and the line's
    // reason is stored as the name alone, without the code and § that the grid showed. The inner
    // SELECT relies on there being a single line.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT NAME || '/' || AMMOUNT || '/' || EXPENSE || '/' || SCRIPT || '/' || "
                                             "(SELECT AITIA FROM O_TAMEIO) FROM O_APOD"))
                  .toString(),
              QStringLiteral("Ήχος Α.Ε./124/1/1/Ενοίκια"));
    // ready for the next document: empty boxes and lines on a new work file, the choices kept
    for (QLineEdit *box : f.Text1)
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(totals(), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(f.DataTameioTemp->rowCount(), 0);
    // The path is read from the window again, as the next document has a work file of its own.
    EXPECT_EQ(scalar(f.WorkDatabasePath, QStringLiteral("SELECT count(*) FROM O_TAMEIO")).toInt(), 0);
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_EQ(f.DBComboInvoiceTypes->currentText(), type);
    EXPECT_EQ(f.DBComboPaymentSources->currentText(), source);
    EXPECT_TRUE(f.cmdSave->isEnabled());
    QTest::mouseClick(f.cmdEnd, Qt::LeftButton);
}

TEST_F(IncomeExpenseEntry, AWorkFileThatCannotBeMadeKeepsTheWindowClosed)
{
    // A folder that is never created. It is set after SetUp made the usual one and before the
    // window is opened.
    State().ScrapFolderPath = path(QStringLiteral("data/NOSCRAP"));
    frmO_EsEj &f = open();
    // The object exists even though its window does not show, so the caller has to ask isUsable().
    EXPECT_FALSE(f.isUsable());
    ASSERT_EQ(prompts_->count(), 1);
    // The message names the full path that failed, so the operator can tell which folder is wrong.
    EXPECT_TRUE(prompts_->lastText().contains(path(QStringLiteral("data/NOSCRAP/TempDB.MDB"))))
        << prompts_->lastText().toStdString();
    // Runs the event loop for a moment, so that a hiding or showing still queued has happened
    // before the last check.
    QTest::qWait(20);
    EXPECT_FALSE(f.isVisible());
}

}  // namespace testsupport
