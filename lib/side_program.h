#pragma once
// The start of every side program (the upgrade, set-up, scanner, roles, database tools and back-up
// programs): one call right after the application object is made.
//
//     int main(int argc, char *argv[])
//     {
//         platform::ui::Application app(argc, argv);
//         varto::SideProgramStart(QStringLiteral("VartoUpdate"), QStringLiteral("Varto 2000"));
//         ...
//     }
//
// It gives the program its name (its open-failure log is "<name>.OpenDBError.log" in the program
// folder, whatever the executable's file is called), Qt's own buttons and dialogs in Greek (the
// Qt translations, where installed), the prompts' title, the prompts of a test script when
// $VARTO_TEST_SCRIPT names one (platform/ui/script_file.h), and the last resort that ends the
// program through FatalError when an error escapes an event. The program folder is the
// executable's folder; $VARTO_PROGRAM_FOLDER puts it elsewhere (tests, and an installation that
// keeps its files apart from the executables).

#include <QString>

namespace varto {

void SideProgramStart(const QString &programName, const QString &promptTitle);

}  // namespace varto
