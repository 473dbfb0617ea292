#pragma once
// The presences list: one line per presence entry with the student's number, names and phones,
// the day and time of entry and whether it was accepted; under the title the text object that
// tells the selection (dates, students, accepted or refused). Records: stored text 148, newest
// first, as the presences window lists them.

#include "platform/report/report.h"

#include <memory>

namespace varto {

// The text object that carries the selection.
inline constexpr char kPresentsSelection[] = "txtSelection";

std::unique_ptr<platform::report::Report> CR_S_PRESENTSCreate();

// "Ναι" for a yes, "Όχι" for a no (a Null is no), as the list and the report show acceptance.
QString PresenceAcceptedText(const platform::Variant &value);

}  // namespace varto
