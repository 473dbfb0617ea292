/*
 * Opens the branch database at the working state's path, and changes the mouse pointer for the
 * lifetime of a scope object.
 */
#include "enrolment/enrolment_write.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"

namespace varto {

platform::db::Database EnrolmentBranchOpen()
{
    return OpenDB(State().BranchDBPath, false, false);
}

HourglassScope::HourglassScope() : previous_(MousePointerSet(11)) {}

HourglassScope::~HourglassScope()
{
    MousePointerSet(previous_);
}

}  // namespace varto
