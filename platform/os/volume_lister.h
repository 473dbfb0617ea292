#pragma once
// For tests: a list that stands for the mounted volumes that mountedVolumes() gives (files.h), so
// that a folder can play a removable drive with a label.

#include "platform/os/files.h"

#include <QList>
#include <functional>

namespace platform::os {

// Until an empty lister is set again, mountedVolumes() gives what the lister gives. Returns the
// previous one.
using VolumeLister = std::function<QList<Volume>()>;
VolumeLister setVolumeLister(VolumeLister lister);

}  // namespace platform::os
