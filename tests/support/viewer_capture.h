#pragma once
// Runs a procedure that shows the report viewer modally: once the viewer has loaded, notes its
// caption, lets the test act on it, writes what it shows to a PDF and closes it. True when a
// viewer showed (the PDF is written then).

#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "shell/frmCRView.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <functional>

namespace testsupport {

inline bool viewerCapture(const std::function<void()> &procedure, const QString &pdf, QString *caption = nullptr,
                          const std::function<void(varto::frmCRView &)> &inViewer = {})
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
        if (inViewer)
            inViewer(*view);
        platform::report::writePdf(*view->CRViewer1()->document(), pdf);
        view->reject();
    });
    poll.start();
    procedure();
    return QFile::exists(pdf);
}

}  // namespace testsupport
