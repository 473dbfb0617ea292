#pragma once
// The charges and credits of a student: the student under the title, then by lesson every charge
// with its date, reason, net charge, what was paid, the balance, the payment date and the
// documents that paid it, with the sums of each lesson and of all. Records: stored text 154.

#include "platform/report/report.h"

#include <memory>

namespace varto {

std::unique_ptr<platform::report::Report> CR_S_DEBTSCreate();

}  // namespace varto
