// The main window's caption: kept while the program runs, so that a main window made later (the
// start-up sets the caption before it shows the window) takes it too.
#include "shell/MDIMain.h"
#include "shell/branch_current.h"

namespace varto {

namespace {

QString &captionText()
{
    static QString text;
    return text;
}

}  // namespace

void MainWindowCaptionSet(const QString &caption)
{
    captionText() = caption;
    if (MDIMain *main = MainWindow())
        main->setWindowTitle(caption);
}

QString MainWindowCaption()
{
    return captionText();
}

}  // namespace varto
