#pragma once
// The selection run of the student lists: every candidate row (a student with one enrolment) is
// tested against the lit criteria, and each row that passes becomes a row of the operator's
// LISTLINKS rows in the branch database, which the list outputs read.
//
// The operator's rows are told apart by the stored code of the logged-in operator
// (State().CurrentUserCode), bound into every statement.

#include "lists/list_criteria.h"
#include "platform/base/money.h"

#include <QList>
#include <QString>
#include <functional>

namespace varto {

using platform::Money;

// Whether any criterion is lit.
bool AnyCriterionOn(const ListCriteria &criteria);

// Deletes the current operator's LISTLINKS rows.
void ListLinksClear();

// The debt band a balance is grouped under in a list sorted by debt: "Χωρίς χρέος",
// "Πιστωτικό  ", " > 10.000 €", or "> " and the band's bounds, 250 apart ("     250,00" and
// "    500,00 €").
QString DebtBandText(Money debt);

// What the window does during a run. `started` gets the number of candidate rows before the walk;
// `rowDone` gets the position reached after each row, lets the window's messages run and answers
// whether to go on (false: the operator stopped the run, the rows found so far are kept);
// `abandoned` answers whether the window went away, which ends the walk with nothing written.
struct ListRunHooks {
    std::function<void(int count)> started;
    std::function<bool(int position)> rowDone;
    std::function<bool()> abandoned;
};

struct ListRunResult {
    enum Outcome { NoCriterion, NoRows, Completed, Stopped, Abandoned };
    Outcome outcome = NoCriterion;
    int candidates = 0;  // rows walked
    int written = 0;  // LISTLINKS rows added
    QList<qint64> missingLessons;  // lessons of certificate rows that LESSONS lacks, once each
};

// The whole run: with no criterion lit nothing happens (NoCriterion). Otherwise the operator's
// rows are deleted, the candidate rows (stored text 67, limited to the current school unless
// allSchools) are walked, and the rows that pass are added together, in one transaction, after
// the walk. A walk stopped by `rowDone` keeps what it found; an abandoned one writes nothing.
ListRunResult ListSelectionRun(const ListCriteria &criteria, const ListRunHooks &hooks = {});

}  // namespace varto
