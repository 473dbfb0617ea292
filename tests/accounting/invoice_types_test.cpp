/*
 * Checks the window in which invoice types are edited in a grid, first its layout and editing
 * rules as plain functions, then the window itself on a real branch database. An edit goes through
 * the grid's model into the data source and stays there until the current cell moves to another
 * row. Leaving the row writes it to the table and adds a row to the action log, or puts the old
 * values back when the table refuses. Questions and messages raised on the way are answered by
 * scripted prompts, which have to be queued before the step that raises them.
 */
#include "accounting/frmT_InvoiceSchools.h"
#include "accounting/invoice_types_grid.h"

#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"

#include "platform/db/data_source.h"
#include "platform/ui/twips.h"

#include <QListWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace testsupport {

TEST(InvoiceTypesPlaces, TheWindowIsArrangedOnlyFrom3000TwipsEachWay)
{
    const QRect list(100, 100, 3600, 6700);
    // One side at 2999 is enough for no arrangement, however large the other side is.
    EXPECT_FALSE(InvoiceTypesPlacesFor(2999, 8000, list, 800));
    EXPECT_FALSE(InvoiceTypesPlacesFor(15000, 2999, list, 800));
    const auto p = InvoiceTypesPlacesFor(15000, 9000, list, 800);
    ASSERT_TRUE(p);
    // With a margin of 100 and a frame 800 high, the frame starts at 9000 - 100 - 800 = 8100 and
    // is 15000 - 200 = 14800 wide. The list keeps its width of 3600, but its old height of 6700
    // gives way to 8000. The grid starts one margin to its right, at 100 + 3600 + 100 = 3800, and
    // is 11100 wide.
    EXPECT_EQ(p->frame, QRect(100, 9000 - 100 - 800, 14800, 800));
    EXPECT_EQ(p->list, QRect(100, 100, 3600, 9000 - 800 - 200));
    EXPECT_EQ(p->grid, QRect(3800, 100, 15000 - 100 - 3800, 9000 - 800 - 200));
}

TEST(InvoiceTypesGrid, OnlyTheKeyIsFixedAndOnlyALowerWholeCounterCounts)
{
    EXPECT_FALSE(InvoiceTypeFieldEditable(QStringLiteral("InvoiceTypeID")));
    EXPECT_TRUE(InvoiceTypeFieldEditable(QStringLiteral("InvoiceNumber")));
    // Only a typed whole number below a stored one counts as lowered. An equal or higher number, a
    // missing stored counter, an empty text and a text that is no number all give false.
    const struct {
        Variant stored, typed;
        bool lowered;
    } cases[] = {{Variant(42), Variant(QStringLiteral("40")), true},  {Variant(42), Variant(42), false},
                 {Variant(42), Variant(QStringLiteral("43")), false}, {Variant::null(), Variant(QStringLiteral("1")), false},
                 {Variant(42), Variant(QStringLiteral("")), false},   {Variant(42), Variant(QStringLiteral("x")), false}};
    for (const auto &c : cases)
        EXPECT_EQ(InvoiceCounterLowered(c.stored, c.typed), c.lowered) << c.stored.toString().toStdString() << ">"
                                                                         << c.typed.toString().toStdString();
}

// Opens the real window for each test. Row 0 is invoice type 1 with its counter at 42, and row 1
// is the place to go when leaving it.
class InvoiceTypesWindow : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // actions() queries the Actions table directly, so the log is prepared even for the test
        // that expects no row in it.
        UserActionsDBEnsure();
        // Written before the form is built, so that the form loads 42 and not the earlier value.
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceNumber = 42 WHERE InvoiceTypeID = 1"));
        form_ = std::make_unique<frmT_InvoiceSchools>();
        form_->show();
        // Lets the events queued by show() run, so the sizes are settled before a test records
        // them.
        QCoreApplication::processEvents();
        grid_ = form_->DBGrid1;
        source_ = form_->DATA_MDInvoiseTypes;
        // Tests edit row 0 and leave it for row 1, while stored() reads type 1 by its key. A
        // failed assertion here skips the test body.
        ASSERT_GE(source_->rowCount(), 2);
        ASSERT_EQ(source_->value(0, QStringLiteral("InvoiceTypeID")).toInt(), 1);
    }
    void TearDown() override
    {
        // The form goes before the base fixture is torn down. grid_ and source_ were taken from it
        // and must not be used afterwards.
        form_.reset();
        CoreStateTest::TearDown();
    }
    QModelIndex cell(int row, const char *field) const
    {
        return grid_->model()->index(row, source_->fieldIndex(QString::fromLatin1(field)));
    }
    // Moving the current cell to row 1 is what triggers the save, so a test has to make a cell of
    // row 0 current first.
    void leaveRow() { grid_->setCurrentIndex(cell(1, "Description")); }
    // Reads the table itself and not the data source, so it shows the old value while an edit is
    // still pending.
    Variant stored(const char *field) const
    {
        return scalar(branch_, QStringLiteral("SELECT %1 FROM MDInvoiseTypes WHERE InvoiceTypeID = 1").arg(QString::fromLatin1(field)));
    }
    int actions() const { return int(scalar(State().UserActionsDBPath, QStringLiteral("SELECT count(*) FROM Actions")).toInt()); }

    ScriptedPrompts prompts_;
    std::unique_ptr<frmT_InvoiceSchools> form_;
    QTableView *grid_ = nullptr;
    platform::db::DataSource *source_ = nullptr;
};

TEST_F(InvoiceTypesWindow, AChangedRowIsStoredAndLoggedWhenTheGridLeavesIt)
{
    EXPECT_FALSE(grid_->model()->flags(cell(0, "InvoiceTypeID")) & Qt::ItemIsEditable);
    // The model refuses the key itself, not just through the flags that stop the grid from opening
    // an editor.
    EXPECT_FALSE(grid_->model()->setData(cell(0, "InvoiceTypeID"), 99));
    EXPECT_TRUE(grid_->model()->flags(cell(0, "InvoiceSeries")) & Qt::ItemIsEditable);
    EXPECT_EQ(grid_->model()->headerData(source_->fieldIndex(QStringLiteral("InvoiceSeries")), Qt::Horizontal).toString(),
              QStringLiteral("InvoiceSeries"));

    grid_->setCurrentIndex(cell(0, "InvoiceSeries"));
    const Variant before = stored("InvoiceSeries");
    ASSERT_TRUE(grid_->model()->setData(cell(0, "InvoiceSeries"), QStringLiteral("ΝΕΑ")));
    EXPECT_EQ(stored("InvoiceSeries"), before) << "nothing stored while on the row";
    leaveRow();
    EXPECT_EQ(stored("InvoiceSeries").toString(), QStringLiteral("ΝΕΑ"));
    EXPECT_EQ(actions(), 1);
    const QString data =
        scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle || '|' || ActionData FROM Actions")).toString();
    EXPECT_TRUE(data.startsWith(QStringLiteral("Invoice type changed: 1|Before: "))) << data.toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("After: "))) << data.toStdString();
    // Looks only at the text behind "After: ", so the new value cannot be matched in the Before
    // part.
    EXPECT_TRUE(data.section(QStringLiteral("After: "), 1).contains(QStringLiteral("ΝΕΑ")));
    EXPECT_TRUE(prompts_.texts().isEmpty());
}

TEST_F(InvoiceTypesWindow, LoweringTheCounterAsksAndARefusedValueKeepsTheCell)
{
    grid_->setCurrentIndex(cell(0, "InvoiceNumber"));
    const QString description = source_->value(0, QStringLiteral("Description")).toString();
    prompts_.answer(Answer::No);
    EXPECT_FALSE(grid_->model()->setData(cell(0, "InvoiceNumber"), QStringLiteral("40")));
    ASSERT_EQ(prompts_.messages().size(), 1u);
    // The question names the description, the present counter and the typed one, here 42 and 40.
    EXPECT_EQ(prompts_.messages().front().request.text, GetMessage(1229, {Variant(description), Variant(42), Variant("40")}));
    EXPECT_EQ(prompts_.messages().front().request.defaultButton, 2);
    EXPECT_EQ(source_->value(0, QStringLiteral("InvoiceNumber")).toInt(), 42);

    // a raise asks nothing
    prompts_.clear();
    EXPECT_TRUE(grid_->model()->setData(cell(0, "InvoiceNumber"), QStringLiteral("45")));
    EXPECT_TRUE(prompts_.texts().isEmpty());
    // Drops the pending 45, so that the next refused value is again measured against 42.
    source_->revert();

    // a value the field cannot hold
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(grid_->model()->setData(cell(0, "InvoiceNumber"), QStringLiteral("σαράντα")));
    ASSERT_EQ(prompts_.texts().size(), 1);
    // The second parameter is left empty here, so only the text up to the first line break is
    // compared.
    EXPECT_TRUE(prompts_.lastText().startsWith(GetMessage(1228, {Variant("InvoiceNumber"), Variant("")}).section(QLatin1Char('\n'), 0, 0)))
        << prompts_.lastText().toStdString();
    EXPECT_EQ(source_->value(0, QStringLiteral("InvoiceNumber")).toInt(), 42);

    // Yes lowers it, stored when the row is left
    prompts_.clear();
    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(grid_->model()->setData(cell(0, "InvoiceNumber"), QStringLiteral("40")));
    leaveRow();
    EXPECT_EQ(stored("InvoiceNumber").toInt(), 40);
}

TEST_F(InvoiceTypesWindow, ARowTheTableRefusesIsPutBackWithAMessage)
{
    // The trigger aborts each UPDATE on the table, while reading and editing in the grid go on
    // working. The edit below is therefore still accepted, and the failure comes up only when the
    // row is left.
    exec(branch_, QStringLiteral("CREATE TRIGGER NoChange BEFORE UPDATE ON MDInvoiseTypes BEGIN SELECT RAISE(ABORT, 'κλειδωμένο'); END"));
    grid_->setCurrentIndex(cell(0, "InvoiceSeries"));
    const Variant before = stored("InvoiceSeries");
    ASSERT_TRUE(grid_->model()->setData(cell(0, "InvoiceSeries"), QStringLiteral("ΧΧ")));
    prompts_.answer(Answer::Ok);
    leaveRow();
    ASSERT_EQ(prompts_.texts().size(), 1);
    EXPECT_TRUE(prompts_.lastText().startsWith(GetMessage(1230, {Variant("")}).section(QLatin1Char('\n'), 0, 0)));
    EXPECT_EQ(stored("InvoiceSeries"), before);
    // After the refusal nothing is pending and the source shows the old value again, in step with
    // the table. The log gets no row, since nothing was changed.
    EXPECT_FALSE(source_->isModified());
    EXPECT_EQ(source_->value(0, QStringLiteral("InvoiceSeries")), before);
    EXPECT_EQ(actions(), 0);
}

TEST_F(InvoiceTypesWindow, BelowTheSmallestSizeNothingMoves)
{
    const QRect gridBefore = grid_->geometry();
    const QRect listBefore = form_->List_Schools->geometry();
    // 2900 twips is below the 3000 limit in width alone, and that suffices to leave grid and list
    // where they were.
    form_->resize(platform::ui::twipsToPixelsX(2900, form_.get()), platform::ui::twipsToPixelsY(9000, form_.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid_->geometry(), gridBefore);
    EXPECT_EQ(form_->List_Schools->geometry(), listBefore);
    form_->resize(platform::ui::twipsToPixelsX(18000, form_.get()), platform::ui::twipsToPixelsY(9000, form_.get()));
    QCoreApplication::processEvents();
    // Above the limit the grid takes up the extra width, while the list keeps its own and both
    // share one height.
    EXPECT_GT(grid_->width(), gridBefore.width());
    EXPECT_EQ(grid_->height(), form_->List_Schools->height());
    EXPECT_EQ(form_->List_Schools->width(), listBefore.width());
}

}  // namespace testsupport
