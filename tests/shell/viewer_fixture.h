#pragma once

#include "core/working_state.h"
// The report viewer's test set-up: a program folder and program name of the test's own, a scrap
// folder, the student list over a few pages, prompts answered by script and a launcher that
// records.

#include "platform/student_list_report.h"

#include "platform/os/program_folder.h"
#include "platform/report/viewer.h"
#include "shell/frmCRView.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QTest>
#include <QToolButton>

namespace viewertest {

class ViewerTest : public testsupport::TempDirTest {
protected:
    void SetUp() override
    {
        previousFolder_ = platform::os::programFolder();
        previousName_ = platform::os::programName();
        platform::os::setProgramFolder(path());
        platform::os::setProgramName(QStringLiteral("Varto2000"));
        scrap_ = path(QStringLiteral("SCRAP"));
        QDir().mkpath(scrap_);
        previousScrap_ = varto::State().ScrapFolderPath;
        varto::State().ScrapFolderPath = scrap_;
        records_ = students(120);
        report_ = studentList();
    }
    void TearDown() override
    {
        varto::State().ScrapFolderPath = previousScrap_;
        platform::os::setProgramFolder(previousFolder_);
        platform::os::setProgramName(previousName_);
    }

    // A viewer shown as the callers show it, without its modal loop.
    std::unique_ptr<varto::frmCRView> open(platform::report::Report *report,
                                           const QString &caption = QStringLiteral("Κατάλογος μαθητών"),
                                           short orientation = 0)
    {
        auto view = std::make_unique<varto::frmCRView>();
        view->PrpReport = report;
        view->PrpCaption = caption;
        view->PrpRecSet = records_.get();
        view->PrpPaperOrient = orientation;
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    static platform::report::ReportViewer *viewerOf(varto::frmCRView &view)
    {
        return view.findChild<platform::report::ReportViewer *>(QStringLiteral("CRViewer1"));
    }
    static QToolButton *button(varto::frmCRView &view, const char *name)
    {
        return view.findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Whether the screen shows the hint of the student list on its first page.
    static bool hintShown(varto::frmCRView &view) { return viewerOf(view)->document()->pageTexts(1).contains(kHint); }

    QString scrap_;
    QString previousScrap_;
    std::unique_ptr<MemorySource> records_;
    std::unique_ptr<Report> report_;
    testsupport::ScriptedPrompts prompts_;
    testsupport::RecordingLauncher launcher_;

private:
    QString previousFolder_;
    QString previousName_;
};

}  // namespace viewertest
