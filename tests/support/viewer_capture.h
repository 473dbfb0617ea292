#pragma once
// The report viewer as tests see it: a procedure that shows a report in the viewer modally runs
// while a timer waits for the viewer to load, writes what it shows to a PDF file and closes it.
// For the tests of the main program (the viewer is the main window's).

#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "shell/frmCRView.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs the procedure; when the viewer shows, its caption goes to *caption and the pages it shows
// to the PDF file, and it is closed. True when a viewer showed.
inline bool ViewerShownToPdf(const std::function<void()> &procedure, const QString &pdf, QString *caption = nullptr)
{
    QFile::remove(pdf);
    if (caption)
        caption->clear();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *view = dynamic_cast<varto::frmCRView *>(QApplication::activeModalWidget());
        if (!view || !view->isLoaded())
            return;
        poll.stop();
        if (caption)
            *caption = view->windowTitle();
        platform::report::writePdf(*view->CRViewer1()->document(), pdf);
        view->reject();
    });
    poll.start();
    procedure();
    return QFile::exists(pdf);
}

}  // namespace testsupport
