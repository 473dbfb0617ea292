#pragma once
// The day's statistics kept when the last running program closes: a short text table of the
// enrolments per lesson of the current branch (stored texts 121 and 125), stored in SINFO of the
// branch database, one row per day. The statistics print program reads these texts by date.

#include <QString>

namespace varto {

// The text of the day as it stands now:
//   the moment "dd/mm/yyyy - hh:mm:ss"
//   40 "-"
//   per lesson: the lesson padded with "." to 40, the count padded with blanks to 4
//   an empty line, then "ΣΥΝΟΛΟ" padded with "_" to 40 and the total padded to 4 (no line end;
//   left out when text 125 gives no row)
// Lines end with CR LF; longer values are cut. A lesson without a value is "", a count 0.
QString StatisticsText();

// Stores the text as today's row of SINFO, replacing an earlier text of the same day. When
// today's row is locked by someone else, the lock's message is shown and the row is left alone.
void StatisticsWriteOnExit();

}  // namespace varto
