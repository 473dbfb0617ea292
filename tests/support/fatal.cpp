/*
 * Turns the fatal exit into a thrown FatalExit carrying the detail.
 */
#include "support/fatal.h"

#include "lib/fatal_error.h"

namespace testsupport {

void installFatalHook()
{
    varto::SetFatalExitHook([](const QString &detail) { throw FatalExit(detail); });
}

}  // namespace testsupport
