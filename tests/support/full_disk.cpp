#include "support/full_disk.h"

#include <csignal>
#include <cstdlib>

namespace testsupport {

FileSizeLimit::FileSizeLimit(long long bytes)
{
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0)
        abort();
    rlimit limit = saved_;
    limit.rlim_cur = rlim_t(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        abort();
}

FileSizeLimit::~FileSizeLimit()
{
    if (setrlimit(RLIMIT_FSIZE, &saved_) != 0)
        abort();  // the rest of the tests could not write their files
    std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace testsupport
