#pragma once
// The teachers' prints' tests: the teachers' window fixture with a scrap folder, a fixed clock,
// scripted prompts and the text of what a report viewer shows.

#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"
#include "teachers_fixture.h"

#include "platform/os/clock.h"

#include <QProcess>
#include <functional>
#include <memory>

namespace teachertest {

class TeacherPrintsTest : public TeachersWindowTest {
protected:
    void SetUp() override
    {
        TeachersWindowTest::SetUp();
        QDir().mkpath(State().ScrapFolderPath);
        clock_ = std::make_unique<platform::os::ScopedFixedClock>(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
    }
    void TearDown() override
    {
        clock_.reset();
        TeachersWindowTest::TearDown();
    }

    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Runs the procedure; the text that the viewer showed ("" when none showed) and its caption.
    QString throughViewer(const std::function<void()> &procedure, const QString &name = QStringLiteral("shown"),
                          const std::function<void(varto::frmCRView &)> &inViewer = {})
    {
        const QString pdf = path(name + QStringLiteral(".pdf"));
        if (!testsupport::viewerCapture(procedure, pdf, &caption_, inViewer))
            return QString();
        return pdfText(pdf);
    }

    testsupport::ScriptedPrompts prompts_;
    QString caption_;
    std::unique_ptr<platform::os::ScopedFixedClock> clock_;
};

}  // namespace teachertest
