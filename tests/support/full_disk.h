#pragma once
// A full disk for the rest of a scope: no file of this process grows beyond the given size. A
// write that crosses the limit writes what fits and fails after that (EFBIG), as a write that
// meets the end of the disk's room does; the signal that the limit would raise is ignored.

#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace testsupport
