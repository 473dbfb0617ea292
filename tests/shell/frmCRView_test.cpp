// The report viewer, offscreen: load, paper orientation, the window filled by the viewer, clicks
// on the student list, the screen-only object around a print, and a report that cannot be laid out.
#include "viewer_fixture.h"

#include "platform/report_no_printers.h"
#include "platform/report/printer.h"
#include "platform/ui/pointer.h"
#include "shell/view_start.h"
#include "core/working_state.h"

#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace viewertest;
using varto::frmCRView;

namespace {

// The one-time token handed over with a start, claimed (and so removed) at once.
bool claimedToken(const QStringList &arguments)
{
    const QString prefix = QString::fromLatin1(varto::kViewTokenArgument);
    // The number of arguments is checked before the second one is read. The claim comes last and
    // succeeds once for a token, so this function cannot be called twice for the same start.
    return arguments.size() == 2 && arguments[1].startsWith(prefix) &&
           varto::ViewTokenClaim(arguments[1].mid(prefix.size())).has_value();
}

QString pdfText(const QString &file)
{
    QProcess p;
    // The dash sends the text to standard output. If the tool cannot run, the result is empty, so
    // a test for missing text should first look for text that must be there.
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ViewerTest, LoadShowsTheReportUnderItsCaptionOnTheCurrentPrinterAndFillsTheWindow)
{
    auto view = open(report_.get());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Κατάλογος μαθητών"));
    // The pointer must be back to normal once the load is over.
    EXPECT_EQ(platform::ui::screenPointer(), platform::ui::kPointerDefault);
    auto *viewer = viewerOf(*view);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->printerName(), platform::report::Printer::current().deviceName());
    EXPECT_TRUE(button(*view, "btnExport")->isVisible());
    EXPECT_TRUE(button(*view, "btnPrint")->isVisible());
    EXPECT_EQ(viewer->geometry(), view->rect());
    view->resize(500, 400);
    // Checked right after the resize, without running events in between, so the viewer has to
    // follow in the window's own resize handling.
    EXPECT_EQ(viewer->geometry(), QRect(0, 0, 500, 400));
}

TEST_F(ViewerTest, ACallerSwitchesViewerOptionsOffAfterTheMembers)
{
    frmCRView view;
    // The members come first because the first call of CRViewer1 loads the window, and the load
    // needs the report, the caption and the records. The window counts as loaded even before it is
    // shown.
    view.PrpReport = report_.get();
    view.PrpCaption = QStringLiteral("Λίστα");
    view.PrpRecSet = records_.get();
    view.CRViewer1()->setExportButtonVisible(false);  // loads the window
    EXPECT_TRUE(view.isLoaded());
    view.show();
    // A button counts as visible only in a shown window, so the check of the hidden button means
    // something only after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_FALSE(button(view, "btnExport")->isVisible());
    EXPECT_EQ(viewerOf(view)->pageCount(), 3);
}

TEST_F(ViewerTest, PaperOrientationOneAndTwoSetTheReportsOtherValuesKeepIt)
{
    using platform::report::Orientation;
    struct Case {
        short member;
        Orientation own;
        Orientation shown;
    };
    // 0, 3 and -1 keep the report's own orientation, while 1 makes it portrait and 2 landscape.
    // The cases for 1 and 2 start from the opposite value, or a setting that did nothing would
    // pass.
    const Case cases[] = {
        {0, Orientation::Landscape, Orientation::Landscape},  {3, Orientation::Landscape, Orientation::Landscape},
        {-1, Orientation::Landscape, Orientation::Landscape}, {0, Orientation::Portrait, Orientation::Portrait},
        {1, Orientation::Landscape, Orientation::Portrait},   {2, Orientation::Portrait, Orientation::Landscape},
    };
    for (const Case &c : cases) {
        // A new report for each case, as opening one may change its orientation for good.
        auto report = studentList();
        report->setOrientation(c.own);
        auto view = open(report.get(), QStringLiteral("Λίστα"), c.member);
        EXPECT_EQ(report->orientation(), c.shown) << c.member;
        EXPECT_EQ(viewerOf(*view)->document()->orientation, c.shown) << c.member;
    }
}

TEST_F(ViewerTest, AClickOnAStudentsLineStartsTheProgramOnThatStudent)
{
    const QByteArray savedTokens = qgetenv("VARTO_VIEW_TOKEN_FOLDER");
    qputenv("VARTO_VIEW_TOKEN_FOLDER", QFile::encodeName(path(QStringLiteral("tokens"))));
    const QString savedFolder = varto::State().DataFolderPath;
    varto::State().DataFolderPath = path(QStringLiteral("data"));
    // Runs also when an ASSERT leaves the test early, so the token folder and the data folder do
    // not carry over to later tests. The view is made later and therefore goes before they are
    // restored.
    const auto restore = qScopeGuard([&savedTokens, &savedFolder] {
        qputenv("VARTO_VIEW_TOKEN_FOLDER", savedTokens);
        varto::State().DataFolderPath = savedFolder;
    });
    auto view = open(report_.get());
    auto *viewer = viewerOf(*view);
    const auto names = viewer->document()->itemsOf(1, QStringLiteral("fldName"));
    // Both of the first two names are clicked below.
    ASSERT_GE(names.size(), 2u);
    // The layout is measured in twips and the mouse in points of the widget, so the centre of the
    // name is converted first.
    QTest::mouseClick(viewer->pageArea(), Qt::LeftButton, Qt::NoModifier,
                      viewer->pointOfTwips(names[0]->rect.center()));
    ASSERT_EQ(launcher_.count(), 1);
    EXPECT_EQ(launcher_.records()[0].program, platform::os::programFolder() + QStringLiteral("/Varto2000"));
    EXPECT_EQ(launcher_.records()[0].arguments.value(0), QStringLiteral("FROMVIEW=1234"));
    EXPECT_TRUE(claimedToken(launcher_.records()[0].arguments));
    EXPECT_TRUE(view->isVisible());  // the viewer stays open

    QTest::mouseClick(viewer->pageArea(), Qt::LeftButton, Qt::NoModifier,
                      viewer->pointOfTwips(names[1]->rect.center()));
    ASSERT_EQ(launcher_.count(), 2);
    // The second line gives the next student, and the start needs a new token, as the first has
    // been used up.
    EXPECT_EQ(launcher_.records()[1].arguments.value(0), QStringLiteral("FROMVIEW=1235"));
    EXPECT_TRUE(claimedToken(launcher_.records()[1].arguments));
}

TEST_F(ViewerTest, ClicksOnOtherReportsDoNothing)
{
    auto other = studentList(QStringLiteral("CR_R_LISTS2"));
    auto view = open(other.get());
    auto *viewer = viewerOf(*view);
    const auto names = viewer->document()->itemsOf(1, QStringLiteral("fldName"));
    ASSERT_FALSE(names.empty());
    QTest::mouseClick(viewer->pageArea(), Qt::LeftButton, Qt::NoModifier,
                      viewer->pointOfTwips(names[0]->rect.center()));
    // This text is well formed and starts the program from the student list, so here it is the
    // report that makes the click do nothing.
    view->CRViewer1_Clicked(QString(QChar(1)) + QStringLiteral("#1234"));
    EXPECT_EQ(launcher_.count(), 0);
}

TEST_F(ViewerTest, MalformedClickTextsOnTheStudentListDoNothing)
{
    auto view = open(report_.get());
    const QChar one(1);
    // A valid text is the character with code 1, a number sign and digits. The entries break this
    // in turn: a part left out, a second number sign, another or a doubled first character, no
    // digits, or a space among them.
    const QStringList malformed = {
        QString(),
        QStringLiteral("1234"),
        QString(one) + QStringLiteral("1234"),
        QString(one) + QStringLiteral("#12#34"),
        QStringLiteral("#1234"),
        QStringLiteral("x#1234"),
        QString(one) + QString(one) + QStringLiteral("#1234"),
        QString(QChar(2)) + QStringLiteral("#1234"),
        QString(one) + QStringLiteral("#"),
        QString(one) + QStringLiteral("#12 34"),
    };
    for (const QString &text : malformed)
        view->CRViewer1_Clicked(text);
    EXPECT_EQ(launcher_.count(), 0);
    // The valid text comes last and shows that the silence before was due to the texts and not to
    // the set-up.
    view->CRViewer1_Clicked(QString(one) + QStringLiteral("#1234"));
    EXPECT_EQ(launcher_.count(), 1);
}

TEST_F(ViewerTest, AProgramThatCannotStartIsReported)
{
    auto view = open(report_.get());
    // The failure and the answer are arranged before the click, because the message appears during
    // the call.
    launcher_.failToStart();
    prompts_.answer(platform::ui::Answer::Ok);
    view->CRViewer1_Clicked(QString(QChar(1)) + QStringLiteral("#1234"));
    EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Δεν ήταν δυνατή η εκκίνηση του προγράμματος")));
}

TEST_F(ViewerTest, APrintLeavesTheScreenOnlyObjectOutUntilTheViewerCloses)
{
    auto *hint = report_->objectById(viewertest::kHintId);
    auto view = open(report_.get());
    // The object must be visible at first, or its absence from the print would prove nothing.
    EXPECT_TRUE(hintShown(*view));
    const QString pdf = path(QStringLiteral("print.pdf"));
    // Without a printer the print goes to a PDF, and this is the answer to the question for its
    // name.
    prompts_.file(pdf);
    {
        // There are no printers while this object lives, so the click has to come inside the
        // block.
        reportsample::NoPrinters none;
        QTest::mouseClick(button(*view, "btnPrint"), Qt::LeftButton);
    }
    const QString printed = pdfText(pdf);
    // A name that must be printed is looked for first, since an empty text would pass the next
    // check.
    EXPECT_TRUE(printed.contains(QStringLiteral("Αλεξίου Γιώργος")));
    EXPECT_FALSE(printed.contains(QStringLiteral("Κλικ στο όνομα")));
    EXPECT_TRUE(hint->isSuppressed());
    // The object stays off the screen after the print; closing the viewer is what brings it back.
    EXPECT_FALSE(hintShown(*view));

    view->close();
    EXPECT_FALSE(hint->isSuppressed());
}

TEST_F(ViewerTest, APrintOfAReportWithoutScreenOnlyObjectsLeavesItsObjectsAlone)
{
    auto other = studentList(QStringLiteral("CR_O_Tameio1"));
    // The same object is now an ordinary one, so it has to be printed and must not be left
    // suppressed.
    other->objectById(viewertest::kHintId)->setScreenOnly(false);
    auto view = open(other.get());
    prompts_.file(path(QStringLiteral("other.pdf")));
    {
        reportsample::NoPrinters none;
        QTest::mouseClick(button(*view, "btnPrint"), Qt::LeftButton);
    }
    EXPECT_TRUE(pdfText(path(QStringLiteral("other.pdf"))).contains(QStringLiteral("Κλικ στο όνομα")));
    EXPECT_FALSE(other->objectById(viewertest::kHintId)->isSuppressed());
}

TEST_F(ViewerTest, AReportThatCannotBeLaidOutIsReported)
{
    // The records have no such field, so the layout fails while the window loads.
    report_->details().addField(QStringLiteral("fldMissing"), QStringLiteral("NO_SUCH_FIELD"), QRect(0, 0, 500, 250));
    // Queued before the window opens, as the message comes up during the load.
    prompts_.answer(platform::ui::Answer::Ok);
    auto view = open(report_.get());
    EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Η αναφορά δεν μπορεί να εμφανιστεί:")));
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("NO_SUCH_FIELD")));
    // The pointer has to be reset on the failing path too, and the viewer stays without pages.
    EXPECT_EQ(platform::ui::screenPointer(), platform::ui::kPointerDefault);
    EXPECT_EQ(viewerOf(*view)->pageCount(), 0);
}

}  // namespace
