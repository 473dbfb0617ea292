#pragma once
// The start-up duties: what keeps an installation in shape without anyone having to remember it.
// They run once per start, after the login and the branch choice, before the main window.
#include <QString>

namespace varto {

// In order: the school year's name as the setting reads now (the title of the roll-over question),
// the first-use request of the school year's start date, the maker's messages, the deletion of old
// document copies (93 days), undo copies (31 days) and exit back-up copies (93 days), the periodic
// purge and compaction of the branch database, and, a year after the school year began, the offer
// of the roll-over to the new school year.
void CheckIn();

// Asks for the school year's start date until a valid date is typed (cancelling asks again); the
// setting keeps the text as typed, the working state the date, and the setting _USED becomes
// "TRUE".
void SchoolYearStartDateAsk();

// True when the wall clock has reached the setting SchoolYearStartDate plus one calendar year.
bool SchoolYearIsOver();

// When AutoPackInterval days have passed since LastPackDate and nobody has the branch database
// open: empties the SCRAP folder (only when no other instance runs, whose work files lie there),
// purges the rows marked deleted and the integrity marks of charges that are gone, compacts the
// database and notes the moment in LastPackDate. A failed compaction is reported and tried again
// at the next start.
void DatabaseAutoPack();

}  // namespace varto
