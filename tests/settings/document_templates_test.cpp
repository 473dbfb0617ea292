// The document template editor: the type list, the template file kept byte for byte, the font of
// both document windows, the failures of a save, and the test print raw and on paper, on a data
// folder made as the data-folder command makes it.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/frmX_PickList.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/codepage.h"
#include "platform/report_no_printers.h"
#include "settings/document_templates.h"
#include "settings/frmT_APOD.h"
#include "support/fake_printers.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <unistd.h>

using namespace varto;
using testsupport::saveTestPicture;
using testsupport::typeText;
using platform::Variant;
using platform::ui::Icon;
namespace os = platform::os;

namespace {

// A receipt template as an operator lays it out: CR LF lines, blanks at line ends, a real "·"
// and no line end after the last line.
const QByteArray kTemplateBytes = os::toCodePage(QStringLiteral("ΑΠΟΔΕΙΞΗ Αρ. @NUM   \r\n"
                                                                "Μαθητής··: @LNAME @FNAME  \r\n"
                                                                "\r\n"
                                                                "Σύνολο:      @TOTAL €  "),
                                                 os::CodePage::Windows1253);

// A folder in which no file can be made or renamed for the rest of a scope, also for root, whose
// permission bits do not stop it: root marks it immutable, anyone else takes its write bits away.
class ImmutableFolder {
public:
    // The outcome of chattr or of the permission change is not looked at here, so a test has to
    // ask holds() before it relies on the lock. The path is kept because the destructor needs it
    // to undo the lock.
    explicit ImmutableFolder(const QString &folder) : folder_(folder)
    {
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_});
        else
            QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // The undo has to run before anything else can clear or refill the folder, and as a destructor
    // it also runs when an ASSERT leaves the test early.
    ~ImmutableFolder()
    {
        // The immutable flag goes first, because while it is set not even root can change the
        // folder's permissions. The write bit is then added to whatever bits are there, which
        // changes nothing for root, who never lost it.
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_});
        QFile::setPermissions(folder_, QFile::permissions(folder_) | QFileDevice::WriteOwner);
    }
    // Asks the file system itself instead of reading back flags: the lock holds when a new file
    // cannot be made. If the probe could be made it is removed again, so a lock that failed leaves
    // no stray file among the templates.
    bool holds() const
    {
        QFile probe(QDir(folder_).filePath(QStringLiteral(".probe")));
        const bool made = probe.open(QIODevice::WriteOnly);
        if (made)
            probe.remove();
        return !made;
    }

private:
    QString folder_;
};

// Each test starts with a signed-in user, one terminal row and an empty type table, adds the types
// it needs and then opens the editor. The font dialog is replaced by a function that answers with
// chosenFont_, so no real dialog blocks a test.
class TemplateEditorTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.TerminalName = QStringLiteral("ΤΑΜΕΙΟ");
        // The code is looked up in the new data folder and handed to VartoUserInfoGet. A failed
        // ASSERT in SetUp makes the framework skip the test body, so no test runs without a user.
        const QString code = scalar(s.CommonDBPath, QStringLiteral("SELECT USER_CODE FROM USERS WHERE USER_ID = 2")).toString();
        ASSERT_TRUE(VartoUserInfoGet(code));
        s.CurrentUserCode = code;
        exec(s.CommonDBPath, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΤΑΜΕΙΟ')"));
        // The tests choose types by their line in the pick list and compare whole lists, so rows
        // that came with the data folder would shift the lines and the counts.
        exec(s.BranchDBPath, QStringLiteral("DELETE FROM MDInvoiseTypes"));
        QDir().mkpath(path(QStringLiteral("pdf")));
        platform::report::setPdfFolder(path(QStringLiteral("pdf")));
        // The function holds a pointer to this fixture, so TearDown has to put the earlier chooser
        // back before the fixture is gone. It counts its calls and notes the font it was offered,
        // which lets a test check both without a dialog.
        savedChooser_ = TemplateFontChooserSet([this](const QFont &initial, QWidget *) {
            ++fontDialogs_;
            initialFont_ = initial;
            return chosenFont_;
        });
    }
    void TearDown() override
    {
        TemplateFontChooserSet(savedChooser_);
        platform::report::setPdfFolder(QString());
        WorkingStateTest::TearDown();
    }

    // Adds one row as the type list reads it. School 0 marks a type shared by all schools, and an
    // empty code or file name is stored as given, so a test can make rows that the list must leave
    // out.
    static void type(const QString &code, const QString &description, int school, bool active, const QString &file)
    {
        exec(State().BranchDBPath,
             QStringLiteral("INSERT INTO MDInvoiseTypes (InvoiceCode, Description, SchoolID, Active, InvoiceTextFileName) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {Variant(code), Variant(description), Variant(school), Variant(active ? 1 : 0), Variant(file)});
    }
    static QString templatePath(const QString &file) { return State().InvTemplatesFolderPath + QLatin1Char('/') + file; }
    // The file is opened without text translation, so the CR LF pairs and blanks arrive exactly as
    // given, and it is closed when f leaves the scope. A failed ASSERT only leaves this helper,
    // not the calling test.
    static void writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can
    // tell a missing file from an empty one.
    static QByteArray readFile(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Only updates, so the row must already be in the table; a name that is not there changes
    // nothing. The value is returned so that a caller can store it and keep it in one statement,
    // as the port test does.
    static QString setting(const char *name, const QString &value)
    {
        exec(State().CommonDBPath, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {Variant(value), Variant(QString::fromLatin1(name))});
        return value;
    }

    // Chooses the pick list's line (-1: Esc) when it opens; its lines go to `lines`.
    static void answerPickList(int line, QStringList *lines = nullptr, int tries = 200)
    {
        // The pick list is modal and blocks its opener, so the answer has to be armed before the
        // call that opens it. Until the list is the active modal window the timer starts itself
        // again every 10 ms, 200 times at most, which gives about two seconds. `lines` is kept as
        // a pointer, so the caller's list must live until the answer was given.
        QTimer::singleShot(10, [=] {
            auto *pick = dynamic_cast<frmX_PickList *>(QApplication::activeModalWidget());
            if (!pick) {
                if (tries > 0)
                    answerPickList(line, lines, tries - 1);
                return;
            }
            // The lines are copied before the key is sent, because the key ends the list and its
            // items may be gone afterwards.
            if (lines)
                for (int i = 0; i < pick->List1->count(); ++i)
                    lines->append(pick->List1->item(i)->text());
            if (line < 0) {
                QTest::keyClick(pick->List1, Qt::Key_Escape);
            } else {
                pick->List1->setCurrentRow(line);
                QTest::keyClick(pick->List1, Qt::Key_Return);
            }
        });
    }
    // The editor shown, with its type chosen from line `line` of the list.
    std::unique_ptr<frmT_APOD> open(int line, QStringList *lines = nullptr)
    {
        auto w = std::make_unique<frmT_APOD>();
        // Armed before show(), since showing the editor is what brings up the list.
        answerPickList(line, lines);
        w->show();
        const QString noCode = QStringLiteral("Αυτό το παραστατικό δεν έχει κωδικό!");
        // Waits up to 300 times 10 ms, about three seconds, and ends early on either outcome: a
        // code was chosen, or the message about the missing code was given. Without the second
        // condition each Esc would cost the full wait.
        for (int i = 0; i < 300 && w->chosenCode().isEmpty() && !prompts_.texts().contains(noCode); ++i)
            QTest::qWait(10);
        return w;
    }
    QStringList userActions() const
    {
        QStringList titles;
        platform::db::Database db = platform::db::Database::openOwn(State().UserActionsDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext())
            titles.append(rs.value(QStringLiteral("ActionTitle")).toString());
        return titles;
    }
    // The path of the last undo copy, after its procedure.
    static QString lastUndoCopy()
    {
        // The highest ID is the newest copy. With no row the result is "-", which is no file, so
        // reading it gives the marker of readFile and the comparison fails instead of passing by
        // chance.
        platform::db::Database db = platform::db::Database::openOwn(State().CommonDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT Procedure, GivenFileName FROM UndoFiles ORDER BY ID DESC"));
        if (rs.eof())
            return QStringLiteral("-");
        EXPECT_EQ(rs.value(QStringLiteral("Procedure")).toString(), QStringLiteral("frmT_APOD -> cmdSave_Click"));
        return State().UndoFolderPath + QLatin1Char('/') + rs.value(QStringLiteral("GivenFileName")).toString();
    }
    static QString fontRow(const char *object)
    {
        // Puts the row into one text, name/size/bold/italic, so that a test compares it at once,
        // for example "DejaVu Sans Mono/12/True/False". A row that is not there gives "-".
        platform::db::Database db = platform::db::Database::openOwn(State().CommonDBPath);
        auto rs = db.openRecordset(QStringLiteral("SELECT fName, fSize, fBold, fItalic FROM SYSTEM_Fonts WHERE OBJECT_NAME = ?"),
                                   platform::db::RecordsetType::Snapshot, {Variant(QString::fromLatin1(object))});
        return rs.eof() ? QStringLiteral("-")
                        : QStringLiteral("%1/%2/%3/%4")
                              .arg(rs.value(QStringLiteral("fName")).toString(), rs.value(QStringLiteral("fSize")).toString(),
                                   rs.value(QStringLiteral("fBold")).toString(), rs.value(QStringLiteral("fItalic")).toString());
    }

    // Answers are queued before the action that shows the message, because the message is answered
    // while that action is still running.
    testsupport::ScriptedPrompts prompts_;
    // Empty means that the operator cancelled the font dialog; a test sets it to have a font
    // chosen.
    std::optional<QFont> chosenFont_;
    QFont initialFont_;
    int fontDialogs_ = 0;

private:
    TemplateFontChooser savedChooser_;
};

TEST_F(TemplateEditorTest, TheListHoldsActiveTypesWithCodeAndFileOfTheSchoolOrOfAll)
{
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη σχολής"), 1, true, QStringLiteral("school.txt"));
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη, κοινή"), 0, true, QStringLiteral("shared.txt"));
    type(QStringLiteral("11.2"), QStringLiteral("Ανενεργή κοινή"), 0, false, QStringLiteral("a.txt"));
    type(QStringLiteral("11.3"), QStringLiteral("Κοινή χωρίς αρχείο"), 0, true, QString());
    type(QStringLiteral("11.4"), QStringLiteral("Ανενεργή της σχολής"), 1, false, QStringLiteral("b.txt"));
    type(QStringLiteral("11.5"), QStringLiteral("Της σχολής χωρίς αρχείο"), 1, true, QString());
    type(QString(), QStringLiteral("Χωρίς κωδικό"), 1, true, QStringLiteral("c.txt"));
    type(QStringLiteral("11.6"), QStringLiteral("Άλλης σχολής"), 2, true, QStringLiteral("d.txt"));
    const QStringList lines = TemplateTypeLines(State().BranchDBPath, 1);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("11.1, Απόδειξη σχολής"), QStringLiteral("11.1, Απόδειξη, κοινή")}));
    // the code is trimmed, the description is the text up to the next "," as it stands
    EXPECT_EQ(TemplateLineCode(lines.at(1)), QStringLiteral("11.1"));
    // The line is cut at its commas, so "11.1, Απόδειξη, κοινή" gives " Απόδειξη": the blank after
    // the first comma stays and the text after the second is lost.
    EXPECT_EQ(TemplateLineDescription(lines.at(1)), QStringLiteral(" Απόδειξη"));
    EXPECT_EQ(TemplateLineCode(QStringLiteral(" , Χωρίς κωδικό")), QString());
    EXPECT_EQ(TemplateRulerText().size(), 143);
}

TEST_F(TemplateEditorTest, ATemplateComesBackByteForByteAndTheFontIsKeptForBothWindows)
{
    testsupport::FakePrinters printers({QStringLiteral("Ταμείο"), QStringLiteral("Γραφείο")}, QStringLiteral("Γραφείο"));
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη σχολής"), 1, true, QStringLiteral("school.txt"));
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη κοινή"), 0, true, QStringLiteral("shared.txt"));
    writeFile(templatePath(QStringLiteral("school.txt")), kTemplateBytes);
    writeFile(templatePath(QStringLiteral("shared.txt")), QByteArray("shared"));

    // Both lines of the code open the school's own template.
    for (int line : {1, 0}) {
        QStringList lines;
        auto w = open(line, &lines);
        EXPECT_EQ(lines.size(), 2);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Διαμόρφωση παραστατικού: ") + TemplateLineDescription(lines.at(line)));
        // The expected text goes through the same steps as the shown one: the bytes are decoded
        // from Windows-1253, made fit for the editor and then given a visible dot for each space.
        // The real "·" of the template looks like such a dot, which is why the saved bytes are
        // compared further down.
        EXPECT_EQ(w->Text1Text(), TemplateTextAsPrinted(TemplateTextForEditor(os::fromCodePage(kTemplateBytes, os::CodePage::Windows1253))));
        w->close();
    }

    auto w = open(0);
    ASSERT_EQ(prompts_.count(), 0) << prompts_.lastText().toStdString();
    // the stored printer was not installed: the current one is shown and kept at once
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Γραφείο"));
    EXPECT_EQ(scalar(State().CommonDBPath, QStringLiteral("SELECT PrinterApod FROM TERMINALS")), Variant(QStringLiteral("Γραφείο")));
    w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("Ταμείο")));
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test emits
    // it to reach the code that stores the printer.
    emit w->Combo1->activated(w->Combo1->currentIndex());
    EXPECT_EQ(scalar(State().CommonDBPath, QStringLiteral("SELECT PrinterApod FROM TERMINALS")), Variant(QStringLiteral("Ταμείο")));
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->lblRouler->text(), TemplateRulerText());
    EXPECT_EQ(w->lblRouler->font().family(), w->Text1->font().family());
    EXPECT_EQ(w->lblFontName->text(), QStringLiteral("DejaVu Sans Mono"));
    saveTestPicture(w.get(), QStringLiteral("frmT_APOD"));

    // A cancelled font dialog changes nothing but enables Save; saving then gives the same bytes.
    w->cmdFont->click();
    EXPECT_EQ(fontDialogs_, 1);
    EXPECT_EQ(initialFont_.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(w->cmdSave->isEnabled());
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    // This is the check that a dot standing for a space and a real "·" are kept apart: the first
    // must go back to a blank and the second stay, also at line ends and without a line end added
    // after the last line.
    EXPECT_EQ(readFile(templatePath(QStringLiteral("school.txt"))), kTemplateBytes);
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), GetMessage(97));
    EXPECT_EQ(prompts_.messages().back().request.icon, Icon::Information);
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // the old file went to the undo folder first
    const QString undoName = lastUndoCopy();
    EXPECT_EQ(readFile(undoName), kTemplateBytes);
    // Other titles may be in the log, so only those with "Invoice" are compared. One entry also
    // shows that opening and closing the two windows before did not log a save.
    EXPECT_EQ(userActions().filter(QStringLiteral("Invoice")), QStringList{QStringLiteral("Invoice, form saved")});

    // A typed space stays a space in the file, and a new font goes to both rows; the ruler follows.
    chosenFont_ = QFont(QStringLiteral("DejaVu Sans Mono"), 12);
    chosenFont_->setBold(true);
    chosenFont_->setUnderline(true);
    w->cmdFont->click();
    EXPECT_EQ(w->lblFontSize->text(), QStringLiteral("12"));
    EXPECT_EQ(w->lblRouler->font().pointSize(), 12);
    EXPECT_TRUE(w->lblRouler->font().bold());
    // The chosen font is underlined, but the editor does not take that over; name, size, bold and
    // italic are what the two font rows are checked for.
    EXPECT_FALSE(w->Text1->font().underline());
    w->Text1->moveCursor(QTextCursor::End);
    typeText(w->Text1, QStringLiteral(" Τέλος"));
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    // The typed text adds six bytes, one blank and five Greek letters of one byte each, straight
    // after the two blanks that already end the template.
    EXPECT_EQ(readFile(templatePath(QStringLiteral("school.txt"))),
              kTemplateBytes + os::toCodePage(QStringLiteral(" Τέλος"), os::CodePage::Windows1253));
    EXPECT_EQ(fontRow("frmT_APOD.Text1"), QStringLiteral("DejaVu Sans Mono/12/True/False"));
    EXPECT_EQ(fontRow("frmG_InvShow.Text1"), QStringLiteral("DejaVu Sans Mono/12/True/False"));
    EXPECT_EQ(readFile(templatePath(QStringLiteral("shared.txt"))), QByteArray("shared"));
}

TEST_F(TemplateEditorTest, AFailedWriteKeepsTheOldFileAndItsUndoCopyAndSaveStaysOn)
{
    testsupport::FakePrinters printers({QStringLiteral("Ταμείο")});
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη"), 1, true, QStringLiteral("school.txt"));
    const QString file = templatePath(QStringLiteral("school.txt"));
    writeFile(file, kTemplateBytes);
    auto w = open(0);
    w->Text1->moveCursor(QTextCursor::End);
    typeText(w->Text1, QStringLiteral("x"));
    ASSERT_TRUE(w->cmdSave->isEnabled());

    // A character that the file's code page lacks writes nothing.
    typeText(w->Text1, QStringLiteral("Ж"));
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(1645, {Variant(QStringLiteral("Ж"))}));
    EXPECT_EQ(readFile(file), kTemplateBytes);
    // Takes the unwritable letter out again, so that the next save can fail only because of the
    // folder.
    QTest::keyClick(w->Text1, Qt::Key_Backspace);

    // The templates folder refuses new files (the rest of the data folder stays writable).
    {
        // The lock lives in its own block so that the folder takes files again before the last
        // save of the test, and before the data folder is cleared.
        ImmutableFolder locked(State().InvTemplatesFolderPath);
        // Where the lock does not take hold the save would succeed, so the test stops here instead
        // of reporting a wrong failure.
        ASSERT_TRUE(locked.holds());
        prompts_.answer(platform::ui::Answer::Ok);
        w->cmdSave->click();
    }
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Αποτυχία κατά την εγγραφή του αρχείου ") + file);
    EXPECT_EQ(readFile(file), kTemplateBytes);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->Text1->toPlainText().right(1), QStringLiteral("x"));
    // The undo copy goes to another folder than the locked one and is made before the write is
    // tried, so it is there although the save failed.
    const QString undoName = lastUndoCopy();
    EXPECT_EQ(readFile(undoName), kTemplateBytes);
    EXPECT_TRUE(userActions().contains(QStringLiteral("Invoice, File Save failed: ") + file));

    // once the folder takes files again the same Save goes through
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    EXPECT_EQ(readFile(file), kTemplateBytes + "x");
}

TEST_F(TemplateEditorTest, WithoutAChosenTypeOrFileTheEditorStartsEmpty)
{
    testsupport::FakePrinters printers({QStringLiteral("Ταμείο")});
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη"), 1, true, QStringLiteral("missing.txt"));

    // Esc on the list: no code, the editor stays empty and nothing can be saved.
    prompts_.answer(platform::ui::Answer::Ok);
    auto w = open(-1);
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Αυτό το παραστατικό δεν έχει κωδικό!"));
    // Typing and the font button each enable Save when a type is chosen; without a code there is
    // no file to write to, so neither may do so here.
    typeText(w->Text1, QStringLiteral("κάτι"));
    w->cmdFont->click();
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->chosenCode().isEmpty());

    // The next activation offers the list again; a missing file is said and the editor starts empty.
    answerPickList(0);
    prompts_.answer(platform::ui::Answer::Ok);
    // Called directly in place of a real change of the active window. It offers the list again
    // because no code was chosen yet.
    w->Form_Activate();
    EXPECT_EQ(w->chosenCode(), QStringLiteral("11.1"));
    EXPECT_EQ(prompts_.lastText(), GetMessage(1644, {Variant(templatePath(QStringLiteral("missing.txt"))),
                                                      Variant(QStringLiteral("το αρχείο δεν υπάρχει"))}));
    EXPECT_EQ(w->Text1->toPlainText(), QString());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    typeText(w->Text1, QStringLiteral("@NUM"));
    prompts_.answer(platform::ui::Answer::Ok);
    w->cmdSave->click();
    // A template whose file was missing can still be saved: the save makes the file, with just the
    // four typed characters.
    EXPECT_EQ(readFile(templatePath(QStringLiteral("missing.txt"))), QByteArray("@NUM"));
}

TEST_F(TemplateEditorTest, TheTestPrintGoesRawToThePortOrOnPaperWithDots)
{
    type(QStringLiteral("11.1"), QStringLiteral("Απόδειξη"), 1, true, QStringLiteral("school.txt"));
    writeFile(templatePath(QStringLiteral("school.txt")), kTemplateBytes);
    const QString shown = TemplateTextAsPrinted(TemplateTextForEditor(os::fromCodePage(kTemplateBytes, os::CodePage::Windows1253)));
    {
        testsupport::FakePrinters printers({QStringLiteral("Ταμείο")});
        setting("ApodPrintDirect", QStringLiteral("True"));
        // The port is a plain file in the test folder, so what would go to the printer can be read
        // back as bytes.
        const QString port = setting("ApodPrinterPort", path(QStringLiteral("lp0")));
        auto w = open(0);
        EXPECT_TRUE(w->fraFont->isHidden());
        EXPECT_TRUE(w->Combo1->isHidden());
        EXPECT_EQ(w->fraPrinter->title(), QStringLiteral("Εκτυπωτής: ") + port);
        w->cmdPrint->click();
        // The raw print takes the text with its dots and encodes it for the DOS Greek code page,
        // unlike the template file, which is Windows-1253.
        EXPECT_EQ(readFile(port), os::toCodePage(shown, os::CodePage::Dos737));
        EXPECT_TRUE(readFile(port).contains(char(0xFA)));  // the dots of the spaces
        setting("ApodPrintDirect", QStringLiteral("False"));
    }

    // No printer: the window still opens, says so, and the test print becomes a PDF.
    reportsample::NoPrinters none;
    prompts_.answer(platform::ui::Answer::Ok);
    auto w = open(0);
    ASSERT_GE(prompts_.count(), 1);
    EXPECT_EQ(prompts_.texts().first(), GetMessage(111));
    EXPECT_EQ(prompts_.messages().front().request.icon, Icon::Critical);
    EXPECT_FALSE(w->Combo1->isEnabled());
    EXPECT_EQ(w->chosenCode(), QStringLiteral("11.1"));
    w->cmdPrint->click();
    const QStringList pdfs = QDir(path(QStringLiteral("pdf"))).entryList(QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QProcess p;
    // The -layout option keeps the blanks and columns of the page, and "-" sends the text to
    // standard output, where the test reads it.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path(QStringLiteral("pdf/")) + pdfs.first(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The template has "@NUM" followed by three blanks, so three dots must follow it on paper;
    // blanks at a line end are printed too. In the next check the two real dots stay and the blank
    // after the colon becomes a third.
    EXPECT_TRUE(text.contains(QStringLiteral("ΑΠΟΔΕΙΞΗ·Αρ.·@NUM···"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Μαθητής··:·@LNAME"))) << text.toStdString();
}

}  // namespace
