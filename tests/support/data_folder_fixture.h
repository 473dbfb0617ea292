#pragma once
// Whole data folders for tests, made by the same library procedure as the data-folder command
// (VartoNewData): every database of the models, encrypted with the test password, the folders of
// the layout and the first operator, whose access code is kTestOperatorCode.

#include "support/db_fixture.h"

namespace testsupport {

inline constexpr char kTestOperatorName[] = "Δοκιμαστής";
inline constexpr char kTestOperatorCode[] = "δοκιμή-42";

class DataFolderTest : public DbTest {
protected:
    // A new data folder under the temporary folder; its path.
    QString makeDataFolder(const QString &name = QStringLiteral("data")) const;
};

}  // namespace testsupport
