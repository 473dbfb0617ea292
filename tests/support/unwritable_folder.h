#pragma once
// A folder that cannot be written for the rest of a scope, also when the tests run as root, whom
// permission bits do not stop: the process then takes the identity of the unprivileged user
// "nobody" until the scope ends, and the folders above it are opened for that user to pass.
// Files in the folder keep their own permissions (make a file world-writable to let the
// unprivileged identity write it).

#include <QString>

namespace testsupport {

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString &folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;
    // False when a file can still be made in the folder (the test cannot show what it meant to).
    bool holds() const { return holds_; }

private:
    QString folder_;
    bool droppedIdentity_ = false;
    bool holds_ = false;
};

}  // namespace testsupport
