// The scanner program: scans one picture at a time and saves it into a folder, or lets the
// operator cut a part out of it and hands that part back to the program that started it.
//
// Usage: Scanvelo ["mode;folder;kind;crop width;crop height;file name;message" [hand-off file]]

#include "lib/side_program.h"
#include "platform/ui/application.h"
#include "tools/scanner/frmScanner.h"
#include "tools/scanner/scanvelo_start.h"

int main(int argc, char *argv[])
{
    platform::ui::Application app(argc, argv);
    varto::SideProgramStart(QStringLiteral("Scanvelo"), QString::fromLatin1(scanvelo::kProgramTitle));
    int exitCode = 0;
    if (!scanvelo::ScanveloStart(app.arguments().mid(1), &exitCode))
        return exitCode;
    return app.exec();
}
