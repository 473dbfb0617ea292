/*
 * Turns a name into a path under the test's temporary folder and has the library build the folder
 * there.
 */
#include "support/data_folder_fixture.h"

#include "lib/new_data_folder.h"

namespace testsupport {

QString DataFolderTest::makeDataFolder(const QString &name) const
{
    const QString folder = path(name);
    varto::NewDataFolderCreate(folder, {QString::fromUtf8(kTestOperatorName), QString::fromUtf8(kTestOperatorCode)});
    return folder;
}

}  // namespace testsupport
