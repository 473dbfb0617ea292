#pragma once
// An operator who is neither root nor in the operators' group, for the rest of a scope. A test that
// runs as root takes the identity of the unprivileged user "nobody" (user, group and supplementary
// groups), so permission bits count; a test that runs as an ordinary user already is one and
// keeps its identity (it then shows the same by taking its own read permission away).

#include <QString>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Lets every user pass through the folders from the temporary folder down to `path` (and read
// them), so that a changed identity reaches what a test made there.
void letOthersReach(const QString &path);

class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;
    // True when the identity was changed (the test ran as root).
    bool switched() const { return switched_; }

private:
    bool switched_ = false;
    std::vector<gid_t> groups_;
};

}  // namespace testsupport
