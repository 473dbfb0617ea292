// The export dialog, offscreen, driven from the viewer's export button as the operator does:
// numbered files in the scrap folder that are what their extensions say, the student list's
// screen-only object left out of the file, cancelling, a folder that takes no file, the file
// handed to the desktop and the viewer centred afterwards, and dragging the frameless dialog.
#include "viewer_fixture.h"

#include "platform/office_files.h"
#include "platform/office/rtf_reader.h"
#include "platform/report_no_printers.h"
#include "shell/frmT_ExportDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace viewertest;
using varto::frmCRView;
using varto::frmT_ExportDialog;

namespace {

// The fixture runs exports through the viewer's own button, so the dialog is created, shown and
// closed as in use. What a test then compares are the files in the scrap folder, the recorded
// messages and the files handed to the desktop.
class ExportDialogTest : public ViewerTest {
protected:
    // Presses the viewer's export button and lets `drive` work the dialog inside its modal loop.
    bool throughDialog(frmCRView &view, const std::function<void(frmT_ExportDialog &)> &drive)
    {
        // Returned to the caller so that a test whose lambda did not run fails, where its checks
        // would otherwise be skipped without a sign.
        bool driven = false;
        // Queued before the click, because the click does not return while the dialog is open. The
        // timer fires inside the dialog's own event loop, when the dialog already exists.
        QTimer::singleShot(0, &view, [&] {
            // The search relies on the dialog being a child of the viewer. If it finds none,
            // driven stays false.
            auto *dialog = view.findChild<frmT_ExportDialog *>();
            if (!dialog)
                return;
            driven = true;
            drive(*dialog);
            // A drive that leaves the dialog open would keep the modal loop running and the click
            // below from returning, so the dialog is dismissed here.
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(button(view, "btnExport"), Qt::LeftButton);
        return driven;
    }

    // Exports from a new viewer of that caption in the format of the list's row; the message
    // shown is answered.
    void exportRow(const QString &caption, int row, platform::report::Report *report = nullptr)
    {
        auto view = open(report ? report : report_.get(), caption);
        // Queued before the click, since the message comes up while throughDialog is still
        // running. It serves for success and failure alike; the callers check which text was
        // shown.
        prompts_.answer(platform::ui::Answer::Ok);
        EXPECT_TRUE(throughDialog(*view, [row](frmT_ExportDialog &d) {
            d.lstExportTypes->setCurrentRow(row);
            // Index 0 exports and index 1 cancels.
            QTest::mouseClick(d.cmdOkCancel[0], Qt::LeftButton);
        }));
    }

    // Hidden files count too: a leftover with a leading dot would otherwise go unseen, and so
    // would the export whose caption begins with "..". Sorting by name makes the order
    // predictable.
    QStringList scrapFiles() const { return QDir(scrap_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(ExportDialogTest, TheListOffersCurrentFormatsAndStartsOnTheWordDocument)
{
    auto view = open(report_.get());
    QStringList rows;
    QList<int> codes;
    QString selected;
    // The rows are gathered while the dialog lives and compared after it has closed, because its
    // widgets must not be touched from outside this lambda.
    EXPECT_TRUE(throughDialog(*view, [&](frmT_ExportDialog &d) {
        for (int i = 0; i < d.lstExportTypes->count(); ++i) {
            rows << d.lstExportTypes->item(i)->text();
            codes << d.lstExportTypes->item(i)->data(Qt::UserRole).toInt();
        }
        selected = d.lstExportTypes->currentItem()->text();
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Εξαγωγή καταλόγου σε μορφή:"));
        EXPECT_EQ(d.imgClose->toolTip(), QStringLiteral("Κλείνει το παράθυρο"));
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(d.isModal());
        // Centred on its owner.
        EXPECT_LE((d.frameGeometry().center() - view->frameGeometry().center()).manhattanLength(), 2);
    }));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Word   .DOCX"), QStringLiteral("Excel .XLSX"),
                                 QStringLiteral("Excel Tab (+)  .XLSX"), QStringLiteral("Rich Text .RTF")}));
    // The codes travel in the rows' user data, in the order of the rows. The two Excel rows share
    // an extension, so the code is what separates them.
    EXPECT_EQ(codes, (QList<int>{14, 21, 22, 4}));
    EXPECT_EQ(selected, QStringLiteral("Word   .DOCX"));
}

TEST_F(ExportDialogTest, TwoExportsOfOneCaptionGetTheNextNumbersAndAreWhatTheirExtensionsSay)
{
    // The index is the row in the dialog's list. Rows 1 and 2 both write XLSX.
    const QStringList extensions = {QStringLiteral("DOCX"), QStringLiteral("XLSX"), QStringLiteral("XLSX"),
                                    QStringLiteral("RTF")};
    for (int row = 0; row < extensions.size(); ++row) {
        // A caption for each row keeps the numbering apart: with one shared caption the second
        // Excel row would meet the files 000001 and 000002 of the first and could not start at
        // 000001.
        const QString caption = QStringLiteral("Κατάλογος %1").arg(row);
        // Each call opens a new viewer, so the second number has to continue although the first
        // viewer is gone.
        exportRow(caption, row);
        exportRow(caption, row);
        const QString first = QDir(scrap_).filePath(caption + QStringLiteral(" 000001.") + extensions.at(row));
        const QString second = QDir(scrap_).filePath(caption + QStringLiteral(" 000002.") + extensions.at(row));
        for (const QString &file : {first, second}) {
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            // RTF is text and is known by its opening mark. DOCX and XLSX are zip containers, so
            // there the whole archive is checked, which a renamed RTF file would fail.
            if (extensions.at(row) == QLatin1String("RTF"))
                EXPECT_TRUE(readFile(file).startsWith("{\\rtf1\\ansi")) << file.toStdString();
            else
                EXPECT_TRUE(officefiles::zipIsWhole(file)) << file.toStdString();
        }
        // Messages pile up over the rounds, so just the last two belong to this row; the
        // launcher's list below is cut in the same way.
        const QStringList shown = prompts_.texts().mid(prompts_.count() - 2);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Η εξαγωγή έγινε στο αρχείο: ") + first,
                                      QStringLiteral("Η εξαγωγή έγινε στο αρχείο: ") + second}));
        EXPECT_EQ(launcher_.openedWithDesktop().mid(launcher_.openedWithDesktop().size() - 2),
                  (QStringList{first, second}));
    }
    // Four rows with two exports each make 8, so no temporary file was left beside them.
    EXPECT_EQ(scrapFiles().size(), 8);
    // The Word document carries the report's Greek text.
    EXPECT_TRUE(
        QString::fromUtf8(officefiles::zipEntry(QDir(scrap_).filePath(QStringLiteral("Κατάλογος 0 000001.DOCX")),
                                                QStringLiteral("word/document.xml")))
            .contains(QStringLiteral("Αλεξίου Γιώργος")));
}

TEST_F(ExportDialogTest, FilesOfEarlierSessionsAreSkippedNotOverwritten)
{
    // The file is there before the program has exported anything, so the free number must come
    // from looking at the folder: 000001 is taken and the export goes to 000002.
    const QString earlier = writeFile(QStringLiteral("SCRAP/Κατάλογος μαθητών 000001.RTF"), "earlier");
    exportRow(QStringLiteral("Κατάλογος μαθητών"), 3);
    EXPECT_EQ(readFile(earlier), QByteArray("earlier"));
    EXPECT_TRUE(QFileInfo::exists(QDir(scrap_).filePath(QStringLiteral("Κατάλογος μαθητών 000002.RTF"))));
}

TEST_F(ExportDialogTest, TheStudentListIsExportedWithoutItsScreenOnlyObjectWhichComesBackAfterwards)
{
    auto *hint = report_->objectById(viewertest::kHintId);
    auto view = open(report_.get());
    // A print has hidden the object on the screen too.
    prompts_.file(path(QStringLiteral("print.pdf")));
    {
        // The printer-less state lasts for this block, so that the print goes to the PDF file
        // queued above and the later export is not affected.
        reportsample::NoPrinters none;
        QTest::mouseClick(button(*view, "btnPrint"), Qt::LeftButton);
    }
    // Both conditions must hold before the export; otherwise the checks at the end would pass
    // without anything having been brought back.
    ASSERT_TRUE(hint->isSuppressed());
    ASSERT_FALSE(hintShown(*view));

    prompts_.answer(platform::ui::Answer::Ok);
    // The same viewer is used again and not exportRow, which would open a new one and lose the
    // hidden state the print left on the screen.
    EXPECT_TRUE(throughDialog(*view, [](frmT_ExportDialog &d) {
        d.lstExportTypes->setCurrentRow(3);
        QTest::mouseClick(d.cmdOkCancel[0], Qt::LeftButton);
    }));
    // The file is turned into plain text first, since Greek letters in RTF are commonly written as
    // escapes and a search in the raw bytes could miss them. That matters most for the check that
    // the hint is absent.
    const QString text = platform::office::rtfToPlainText(
        readFile(QDir(scrap_).filePath(QStringLiteral("Κατάλογος μαθητών 000001.RTF"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Γιώργος")));
    EXPECT_FALSE(text.contains(kHint));
    // Both sides are checked: the flag on the report object and what the viewer draws.
    EXPECT_FALSE(hint->isSuppressed());
    EXPECT_TRUE(hintShown(*view));
}

TEST_F(ExportDialogTest, CancelCloseAndEnterWriteNothing)
{
    auto view = open(report_.get());
    const std::vector<std::function<void(frmT_ExportDialog &)>> ways = {
        [](frmT_ExportDialog &d) { QTest::mouseClick(d.cmdOkCancel[1], Qt::LeftButton); },
        [](frmT_ExportDialog &d) { QTest::mouseClick(d.imgClose, Qt::LeftButton); },
        // Enter presses the default button, which cancels.
        [](frmT_ExportDialog &d) { QTest::keyClick(d.lstExportTypes, Qt::Key_Return); },
        [](frmT_ExportDialog &d) { QTest::keyClick(d.lstExportTypes, Qt::Key_Escape); },
    };
    // One viewer serves the four ways in turn, so this also shows that the export button works
    // again after a dialog was dismissed.
    for (const auto &way : ways) {
        bool closed = false;
        EXPECT_TRUE(throughDialog(*view, [&](frmT_ExportDialog &d) {
            way(d);
            // Taken inside the lambda, right after the action: throughDialog dismisses a dialog
            // that is still open, so a look afterwards would find it closed in any case.
            closed = !d.isVisible();
        }));
        EXPECT_TRUE(closed);
    }
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(prompts_.count(), 0);
    EXPECT_EQ(launcher_.count(), 0);
}

TEST_F(ExportDialogTest, AFolderThatTakesNoFileIsReportedAndNothingOpens)
{
    const QString missing = path(QStringLiteral("NOSCRAP"));
    // Changed after the set-up, so the export is sent to a folder that was not created. The last
    // check makes sure that the export does not create it either.
    varto::State().ScrapFolderPath = missing;
    exportRow(QStringLiteral("Κατάλογος"), 0);
    EXPECT_EQ(prompts_.lastText(),
              QStringLiteral("Δεν ήταν δυνατή η δημιουργία αρχείου εξαγωγής στον φάκελο: ") + missing);
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ExportDialogTest, AFailedExportLeavesNoFileBehind)
{
    // The added field names a column that the records do not have, which makes the run fail after
    // the dialog has already accepted the format.
    report_->details().addField(QStringLiteral("fldMissing"), QStringLiteral("NO_SUCH_FIELD"), QRect(0, 0, 500, 250));
    frmCRView view;
    view.PrpReport = report_.get();
    view.PrpCaption = QStringLiteral("Κατάλογος");
    view.PrpRecSet = records_.get();
    prompts_.answer(platform::ui::Answer::Ok);  // the viewer cannot show it either
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The dialog is built by hand and not shown. Form_Load therefore has to be called here, after
    // the report is set and before the export runs, and ReportExportRun can be asked directly for
    // its result.
    frmT_ExportDialog dialog(&view);
    dialog.PrpReportToExport = report_.get();
    dialog.Form_Load();
    prompts_.answer(platform::ui::Answer::Ok);
    // An empty file name is the sign of failure; on that path nothing may stay in the folder and
    // nothing may go to the desktop.
    EXPECT_TRUE(dialog.ReportExportRun().isEmpty());
    EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Η εξαγωγή στο αρχείο ")));
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(launcher_.count(), 0);
}

TEST_F(ExportDialogTest, ACaptionNeverLeadsOutOfTheScrapFolder)
{
    exportRow(QStringLiteral("../Οφειλές 01/09/2024"), 3);
    // The three slashes become underscores while the dots stay, so "../Οφειλές 01/09/2024" ends as
    // one plain file name. It starts with a dot, which is why scrapFiles lists hidden files.
    EXPECT_EQ(scrapFiles(), QStringList{QStringLiteral(".._Οφειλές 01_09_2024 000001.RTF")});
}

TEST_F(ExportDialogTest, TheViewerIsCentredWhenTheDesktopOpensTheFileAndLeftWhereItIsWhenNot)
{
    auto view = open(report_.get());
    // Moved to the corner so that centring shows as a change of position.
    view->move(0, 0);
    // The refusal is expected to cover the next start alone: the second export below runs without
    // a reset and must be opened.
    launcher_.failToStart();
    prompts_.answer(platform::ui::Answer::Ok);
    // No row is picked, so the export uses the one the list starts on.
    throughDialog(*view, [](frmT_ExportDialog &d) { QTest::mouseClick(d.cmdOkCancel[0], Qt::LeftButton); });
    EXPECT_EQ(scrapFiles().size(), 1);
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    EXPECT_EQ(prompts_.count(), 1);  // a desktop that cannot open the file shows nothing

    prompts_.answer(platform::ui::Answer::Ok);
    throughDialog(*view, [](frmT_ExportDialog &d) { QTest::mouseClick(d.cmdOkCancel[0], Qt::LeftButton); });
    EXPECT_EQ(scrapFiles().size(), 2);
    const QPoint screenCentre = view->screen()->geometry().center();
    // A few pixels of play cover rounding and the window frame.
    EXPECT_LE((view->frameGeometry().center() - screenCentre).manhattanLength(), 4);
}

TEST_F(ExportDialogTest, PressingOnTheHeadingOrTheBackgroundDragsTheDialog)
{
    auto view = open(report_.get());
    EXPECT_TRUE(throughDialog(*view, [](frmT_ExportDialog &d) {
        // The casts give the label and the image one common type, which the braced list needs.
        for (QWidget *handle : {static_cast<QWidget *>(d.Label1), static_cast<QWidget *>(d.Image1)}) {
            // Read anew for each handle, because the first drag has already moved the dialog by
            // (30, 20).
            const QPoint start = d.pos();
            const QPoint at(4, 4);
            const QPoint global = handle->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            // A move is caused by no button, so the button is NoButton and the left one appears
            // among those held. The global point shifts by (30, 20), and the dialog must follow by
            // exactly that.
            QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 20), global + QPoint(30, 20), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, 20), global + QPoint(30, 20),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &release);
            EXPECT_EQ(d.pos(), start + QPoint(30, 20));
        }
    }));
}

}  // namespace
