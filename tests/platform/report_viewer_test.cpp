// The report viewer, offscreen: clicks on clickable objects, page moves, zoom, export and print.
#include "report_no_printers.h"
#include "report_sample.h"

#include "platform/report/printer.h"
#include "platform/report/viewer.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The viewer gets plain pointers to the report and the source. It is declared after them and so
// destroyed before them; keep this order.
class ReportViewerTest : public testsupport::TempDirTest {
protected:
    void SetUp() override
    {
        source_ = reportsample::payments(200);
        report_ = reportsample::paymentsReport();
        viewer_.resize(900, 700);
        viewer_.setReport(report_.get(), source_.get());
        viewer_.show();
        // Mouse and key events are sent to the window, so the tests wait until it is really on the
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer_));
    }

    // Finds a button by its Qt object name. An unknown name gives a null pointer, so renaming a
    // button in the viewer means changing these tests too.
    QToolButton *button(const char *name) { return viewer_.findChild<QToolButton *>(QString::fromLatin1(name)); }
    QString pageLabel() { return viewer_.findChild<QLabel *>(QStringLiteral("lblPage"))->text(); }

    std::unique_ptr<MemorySource> source_;
    std::unique_ptr<Report> report_;
    ReportViewer viewer_;
};

TEST_F(ReportViewerTest, ClickOnAClickableObjectReportsItsPayload)
{
    QSignalSpy clicks(&viewer_, &ReportViewer::objectClicked);
    viewer_.showPage(2);
    const auto doc = viewer_.document();
    const auto names = doc->itemsOf(2, QStringLiteral("fldName"));
    ASSERT_FALSE(names.empty());
    // Index 2 is the third record on the page. The same index in the lists of fldId and fldAmount
    // below stands for the same line, which ties the payload to its record.
    const PageItem *third = names[2];
    // pointOfTwips turns a place in the layout into a point of the page area, so the test needs to
    // know neither the zoom nor the screen resolution.
    QTest::mouseClick(viewer_.pageArea(), Qt::LeftButton, Qt::NoModifier, viewer_.pointOfTwips(third->rect.center()));
    ASSERT_EQ(clicks.count(), 1);
    // The payload of the student's line: the character with code 1, "#" and the line's number.
    const QString id = doc->itemsOf(2, QStringLiteral("fldId"))[2]->text;
    EXPECT_EQ(clicks.at(0).at(0).toString().toStdString(),
              (QString(QChar(1)) + QStringLiteral("#") + id).toStdString());
    EXPECT_EQ(clicks.at(0).at(1).toString().toStdString(), "fldName");
    // The amount beside it is no clickable object.
    const PageItem *amount = doc->itemsOf(2, QStringLiteral("fldAmount"))[2];
    QTest::mouseClick(viewer_.pageArea(), Qt::LeftButton, Qt::NoModifier, viewer_.pointOfTwips(amount->rect.center()));
    // The count stays at 1, so the click on the amount sent no signal.
    EXPECT_EQ(clicks.count(), 1);

    // The same object at another zoom.
    viewer_.setZoom(2.0);
    // The place in twips is the same as before, but its point is worked out again for the new
    // zoom.
    QTest::mouseClick(viewer_.pageArea(), Qt::LeftButton, Qt::NoModifier, viewer_.pointOfTwips(third->rect.center()));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toString(), clicks.at(0).at(0).toString());
}

TEST_F(ReportViewerTest, PagesMoveByButtonsAndKeysAndZoomChangesTheSize)
{
    const int pages = viewer_.pageCount();
    // With at least three pages the second, the last and the one before the last are not all the
    // same, so each move below can be told apart.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pageLabel().toStdString(), QStringLiteral("Σελίδα 1 από %1").arg(pages).toStdString());
    EXPECT_FALSE(button("btnPrevious")->isEnabled());
    QTest::mouseClick(button("btnNext"), Qt::LeftButton);
    EXPECT_EQ(viewer_.currentPage(), 2);
    QTest::mouseClick(button("btnLast"), Qt::LeftButton);
    EXPECT_EQ(viewer_.currentPage(), pages);
    EXPECT_FALSE(button("btnNext")->isEnabled());
    QTest::keyClick(&viewer_, Qt::Key_PageUp);
    EXPECT_EQ(viewer_.currentPage(), pages - 1);
    QTest::keyClick(&viewer_, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer_.currentPage(), 1);

    // Taken before the key press, to show that the page area itself grows and not just the zoom
    // number.
    const int width = viewer_.pageArea()->width();
    QTest::keyClick(&viewer_, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer_.zoom(), 1.25);
    EXPECT_GT(viewer_.pageArea()->width(), width);
    auto *zoom = viewer_.findChild<QComboBox *>(QStringLiteral("cmbZoom"));
    EXPECT_EQ(zoom->currentText().toStdString(), "125%");
}

TEST_F(ReportViewerTest, ExportButtonLeavesTheWorkToTheCaller)
{
    // The spy must exist before the click, since it records only the signals sent after it was
    // made.
    QSignalSpy exports(&viewer_, &ReportViewer::exportRequested);
    QTest::mouseClick(button("btnExport"), Qt::LeftButton);
    EXPECT_EQ(exports.count(), 1);
    viewer_.setExportButtonVisible(false);
    EXPECT_FALSE(button("btnExport")->isVisible());
}

TEST_F(ReportViewerTest, RefreshShowsWhatTheCallerSuppressed)
{
    viewer_.showPage(3);
    // The text must be there first, or its absence after the refresh would prove nothing. contains
    // compares whole object texts here, not parts of them.
    ASSERT_TRUE(viewer_.document()->pageTexts(3).contains(QStringLiteral("ΟΘΟΝΗ")));
    report_->objectById(reportsample::kScreenOnlyId)->setSuppressed(true);
    // The suppression is set on the report behind the viewer's back; refresh brings it into the
    // document shown and must keep the reader on page 3.
    viewer_.refresh();
    EXPECT_EQ(viewer_.currentPage(), 3);
    EXPECT_FALSE(viewer_.document()->pageTexts(3).contains(QStringLiteral("ΟΘΟΝΗ")));
}

TEST_F(ReportViewerTest, PrintWithoutPrintersGoesToThePdfFileTheOperatorNames)
{
    testsupport::ScriptedPrompts prompts;
    const QString file = path(QStringLiteral("αναφορά"));
    // The answer to the file question is set before the click, because the print button asks for
    // the name while the click is handled.
    prompts.file(file);
    {
        // The printers are gone only for the click. The old printer system is back at the end of
        // the block, before the file is checked.
        reportsample::NoPrinters none;
        QTest::mouseClick(button("btnPrint"), Qt::LeftButton);
    }
    // The operator's name had no extension, so the viewer must have added ".pdf".
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral(".pdf")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file + QStringLiteral(".pdf")});
    info.waitForFinished();
    // The \b keeps a count of 7 from matching a file of 70 pages.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(viewer_.pageCount()))));
    // One question in all: the name of the file.
    EXPECT_EQ(prompts.count(), 1);
}

}  // namespace
