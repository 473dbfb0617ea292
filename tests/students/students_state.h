#pragma once

#include "core/working_state.h"

#include <QDir>

namespace testsupport {

// What the students' card needs of the working state: the data folder's sub-folders made, an
// operator with every right, and no student asked for at the start.
inline void StudentsCardStatePrepare(varto::WorkingState &s)
{
    s.setPreparedFolders();
    QDir().mkpath(s.StudentFoldersPath);
    QDir().mkpath(s.PicturesFolderPath);
    s.CurrentUserCode = QStringLiteral("*NOCODE*");
    s.CurrentUserID = 1;
    s.CurrentUserOperationsExcluded.clear();
    s.StartStudentID = 0;
    s.StartedFromView = false;
}

}  // namespace testsupport
