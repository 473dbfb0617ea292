/*
 * Checks two ways of reading the branch database: queries saved under a name, and a search that
 * fills a list widget from an open recordset. A saved query is created, then opened with values
 * that go to its parameters by position; a failed open is shown to the user and returns a closed
 * recordset. The search reduces its key to plain capitals, compares it with the named fields and
 * stores each hit's record position in the list item. It works on the caller's recordset and key,
 * so the tests also check what is left in both.
 */
#include "core/saved_queries.h"

#include "core/core_state_fixture.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/ui/controls.h"

#include "support/scripted_prompts.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace varto;
using platform::db::Recordset;

namespace {

class SavedQueries : public testsupport::CoreStateTest {};

TEST_F(SavedQueries, NamesAreExactAndAMissingOneIsNoFailure)
{
    EXPECT_TRUE(QueryDefCreate(branch_, QStringLiteral("DebtorBalances"), QStringLiteral("SELECT AGM FROM M_MASTER")));
    EXPECT_TRUE(QueryDefExists(branch_, QStringLiteral("DebtorBalances")));
    // This check is stricter than the engine, which refuses DEBTORBALANCES below as already taken.
    // A false here therefore does not mean that the name is free to create.
    EXPECT_FALSE(QueryDefExists(branch_, QStringLiteral("debtorbalances"))) << "letter case counts";
    EXPECT_FALSE(QueryDefExists(branch_, QStringLiteral("Debtor")));

    // a taken name is the engine's refusal, raised to the caller
    EXPECT_EQ(testsupport::errorOf(
                  [&] { QueryDefCreate(branch_, QStringLiteral("DEBTORBALANCES"), QStringLiteral("SELECT 1")); }),
              platform::db::err::ObjectExists);

    // Replacing only removes the old query, and a missing one counts as success; the caller has to
    // create the new one afterwards, as the last step does.
    EXPECT_TRUE(QueryDefReplace(branch_, QStringLiteral("NoSuchQuery")));
    EXPECT_TRUE(QueryDefReplace(branch_, QStringLiteral("DebtorBalances")));
    EXPECT_FALSE(QueryDefExists(branch_, QStringLiteral("DebtorBalances")));
    // replaced: removed, then saved again with another text
    EXPECT_TRUE(
        QueryDefCreate(branch_, QStringLiteral("DebtorBalances"), QStringLiteral("SELECT ONOMA FROM M_MASTER")));
}

TEST_F(SavedQueries, ParametersAreFilledInOrderAndEmptyValuesGiveNone)
{
    // One row on each side of both ends of the period, so an end that is wrongly left out or let
    // in changes the list of numbers.
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AGM, HMER_XRE) VALUES (1, '2025-08-31'), (2, '2025-09-01'), "
                                 "(3, '2025-10-15'), (4, '2025-12-31'), (5, '2026-01-01')"));
    // p0 is used three times but takes one value, the first in the list; p1 takes the second.
    // NoStart reports whether p0 arrived as null, which the rows alone would not prove.
    ASSERT_TRUE(QueryDefCreate(branch_, QStringLiteral("FeesBetween"),
                               QStringLiteral("SELECT AGM, :p0 IS NULL AS NoStart FROM M_DEBTS WHERE "
                                              "(:p0 IS NULL OR HMER_XRE >= :p0) AND HMER_XRE <= :p1 ORDER BY AGM")));
    const auto agms = [](Recordset &rs) {  // walks to the end
        QList<int> out;
        for (; !rs.eof(); rs.moveNext())
            out << int(rs.value(QStringLiteral("AGM")).toInt());
        return out;
    };
    // dates handed year-month-day without leading zeros compare as dates
    Recordset rs = QueryDefOpen(branch_, QStringLiteral("FeesBetween"),
                                {Variant(QStringLiteral("2025-9-1")), Variant(QStringLiteral("2025-12-31"))});
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.type(), platform::db::RecordsetType::Dynaset);
    // Read before agms, which leaves the recordset at its end with no current record.
    EXPECT_EQ(rs.value(QStringLiteral("NoStart")).toInt(), 0);
    // Compared as text, "2025-10-15" would sort before "2025-9-1" and no row would pass; the three
    // hits show that the value was turned into a proper date.
    EXPECT_EQ(agms(rs), (QList<int>{2, 3, 4}));
    rs.close();

    // Zero, an empty string, null and an unset Variant must all reach the query as null. The start
    // condition then drops out and row 1 joins, while row 5 still lies after the end.
    for (const Variant &none : {Variant(0), Variant(QString()), Variant::null(), Variant()}) {
        rs = QueryDefOpen(branch_, QStringLiteral("FeesBetween"), {none, Variant(QStringLiteral("2025-12-31"))});
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.value(QStringLiteral("NoStart")).toInt(), 1) << none.typeName().toStdString();
        EXPECT_EQ(agms(rs), (QList<int>{1, 2, 3, 4}));
        rs.close();
    }
}

TEST_F(SavedQueries, AnOpenThatFailsIsShownAndGivesNoRecordset)
{
    ASSERT_TRUE(QueryDefCreate(branch_, QStringLiteral("OneParameter"), QStringLiteral("SELECT :p0 AS A")));
    testsupport::ScriptedPrompts prompts;
    // One answer for each of the two failing opens below; the count at the end confirms that each
    // showed exactly one message.
    prompts.answer(platform::ui::Answer::Ok).answer(platform::ui::Answer::Ok);
    EXPECT_FALSE(QueryDefOpen(branch_, QStringLiteral("Missing"), {}).isOpen());
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Παρουσιάστηκε σφάλμα 3265 : ")))
        << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.messages().back().request.buttons, platform::ui::Buttons::Ok);
    // a value for p1, which the query does not have
    EXPECT_FALSE(QueryDefOpen(branch_, QStringLiteral("OneParameter"), {Variant(1), Variant(2)}).isOpen());
    EXPECT_EQ(prompts.count(), 2);
}

// ---- quick search ----

class QuickSearch : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the rows go into its branch database. Ordering by
        // AGM makes the record positions 0 to 3 stand for AGM 1 to 4, which the expected positions
        // rely on. The second row has no town, so the search also meets a null field.
        CoreStateTest::SetUp();
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, POLH) VALUES "
                                     "(1, 'Παπαδόπουλος', 'Νίκος', 'Αθήνα'), (2, 'Καραγιάννης', 'Γιώργος', NULL), "
                                     "(3, 'Οικονόμου', 'Ελένη', 'Παπάγου'), "
                                     "(4, 'Αλεξανδροπουλοπαπαδοπουλάκης-Χατζηγεωργίου', 'Κωνσταντίνα-Αικατερίνη', "
                                     "'Βαρ')"));
        db_ = platform::db::Database::open(branch_);
        rs_ = db_.openRecordset(QStringLiteral("SELECT * FROM M_MASTER ORDER BY AGM"),
                                platform::db::RecordsetType::Dynaset);
    }
    void TearDown() override
    {
        // Undone in reverse: the recordset before its database, and both before the base class
        // cleans up.
        rs_.close();
        db_.close();
        CoreStateTest::TearDown();
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < list_.count(); ++i)
            out << list_.item(i)->text();
        return out;
    }
    QList<int> positions() const
    {
        QList<int> out;
        // The item data is the zero-based position of the record, which lets a chosen line be
        // traced back to its row.
        for (int i = 0; i < list_.count(); ++i)
            out << platform::ui::listItemData(&list_, i).toInt();
        return out;
    }
    platform::db::Database db_;
    Recordset rs_;
    QListWidget list_;
};

TEST_F(QuickSearch, FindsWithoutRegardToCaseAndAccentsAndWritesTheKeyBack)
{
    // Parks the recordset on position 3, so the check further down can tell whether the search
    // moved the caller's record.
    rs_.moveLast();
    QString text = QStringLiteral("  παπα  ");
    EXPECT_TRUE(SearchListFill(text, QStringLiteral("EPVNYMO,onoma,POLH"), rs_, &list_, nullptr, false));
    EXPECT_EQ(text, QStringLiteral("ΠΑΠΑ"));
    // surname Παπαδόπουλος, town Παπάγου, and the long name with "παπαδ" inside it
    EXPECT_EQ(positions(), (QList<int>{0, 2, 3}));
    // Each field is preceded by a blank, in the order of the field list; the lower case onoma
    // still finds its column.
    EXPECT_EQ(lines().first(), QStringLiteral(" Παπαδόπουλος Νίκος Αθήνα"));
    EXPECT_EQ(rs_.absolutePosition(), 3) << "the caller's record stays";

    // Latin capitals that look Greek are Greek ones
    text = QStringLiteral("KAPA");
    // The Latin P is taken as the Greek rho it resembles, so the key becomes ΚΑΡΑ and finds the
    // second surname.
    EXPECT_TRUE(SearchListFill(text, QStringLiteral("EPVNYMO"), rs_, &list_, nullptr, false));
    EXPECT_EQ(text, QStringLiteral("ΚΑΡΑ"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral(" Καραγιάννης")});
    EXPECT_EQ(positions(), QList<int>{1});

    // only the named fields are searched, blanks after the commas name no field
    text = QStringLiteral("αθηνα");
    // The blank makes " POLH" an unknown name, so the town Αθήνα is not searched. A search without
    // hits also empties the list of its earlier lines.
    EXPECT_FALSE(SearchListFill(text, QStringLiteral("EPVNYMO, POLH"), rs_, &list_, nullptr, false));
    EXPECT_EQ(list_.count(), 0);
}

TEST_F(QuickSearch, LongLinesAreShortenedInTheMiddle)
{
    QString text = QStringLiteral("χατζη");
    ASSERT_TRUE(SearchListFill(text, QStringLiteral("EPVNYMO,ONOMA,POLH"), rs_, &list_, nullptr, false));
    const QString line = lines().value(0);
    // 29 characters from the start, three dots and 28 from the end make 60. The letters searched
    // for lie in the part cut out, so the match is made on the full field and not on the shortened
    // line.
    EXPECT_EQ(line.size(), 60);
    EXPECT_TRUE(line.startsWith(QStringLiteral(" Αλεξανδροπουλοπαπαδοπουλάκης..."))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Αικατερίνη Βαρ"))) << line.toStdString();
}

TEST_F(QuickSearch, AnEmptyKeyListsAllOnlyWhenAsked)
{
    // This line shows the difference between two false results: an empty key that is not allowed
    // leaves the list alone, while a search that finds nothing clears it.
    list_.addItem(QStringLiteral("earlier line"));
    QString text = QStringLiteral("   ");
    EXPECT_FALSE(SearchListFill(text, QStringLiteral("EPVNYMO"), rs_, &list_, nullptr, false));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("earlier line")});
    EXPECT_EQ(text, QString());

    EXPECT_TRUE(SearchListFill(text, QStringLiteral("EPVNYMO"), rs_, &list_, nullptr, true));
    EXPECT_EQ(positions(), (QList<int>{0, 1, 2, 3}));
    // none of the named fields exists: nothing to list
    EXPECT_FALSE(SearchListFill(text, QStringLiteral("NOFIELD"), rs_, &list_, nullptr, true));
    EXPECT_EQ(list_.count(), 0);
}

}  // namespace
