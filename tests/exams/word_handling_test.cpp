// Student documents from Word templates: the school's table queries (bound, read-only), the
// document of an enrolment with its name, the question when it exists, documents held open, the
// refused templates, the PDF copy through a fake converter and the PDF-only mode, the log entry,
// and the documents window driven offscreen.
#include "../platform/docx_template.h"
#include "../platform/office_files.h"

#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "exams/WordHandling.h"
#include "exams/frmS_TemplateReports.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/launcher.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "platform/ui/twips.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace varto;
using docxtemplate::para;
using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;

namespace {

// The name the helpers below use by default. Tests that need another template, such as a missing
// one, pass their own name.
const QString kTemplate = QStringLiteral("Βεβαίωση.docx");
// The document name without its suffix: the date of the fixed clock, 17 May 2024, as 24-05-17, a
// blank and the template's name. Tests add .docx, .pdf or (1).docx to it, so this constant, the
// clock in SetUp and the template name must change together.
const QString kDocName = QStringLiteral("24-05-17 Βεβαίωση");

// The converter of the installation, played in the test: it writes a PDF with the document's text,
// fails, runs past its time or writes something that is not a PDF. Everything else goes to the
// recorder below it.
class FakeConverter final : public platform::os::Launcher {
public:
    // Each mode is one result of run(). A test may switch it between two calls and keep the same
    // converter installed.
    enum class Mode { Pdf, Fail, Hang, NotPdf };
    Mode mode = Mode::Pdf;
    // The path run() compares with the requested program. It is empty until converterSet() fills
    // it, and the same path must be in the installation setting, or the conversion lands in the
    // recorder.
    QString program;
    // Members are built before the constructor body runs, so this object registers itself after
    // the recorder exists and is the launcher in force. On the way out the destructor body puts
    // the previous launcher back before the recorder is destroyed.
    testsupport::RecordingLauncher recorder;
    int runs = 0;

    FakeConverter() { previous_ = platform::os::setLauncher(this); }
    ~FakeConverter() override { platform::os::setLauncher(previous_); }

    platform::os::LaunchOutcome start(const platform::os::LaunchRequest &r) override { return recorder.start(r); }
    platform::os::LaunchOutcome run(const platform::os::LaunchRequest &r, int timeoutMs) override
    {
        // Only the configured converter is played here. Any other program is recorded, so a test
        // can look at what was launched without counting the conversion.
        if (r.program != program)
            return recorder.run(r, timeoutMs);
        ++runs;
        platform::os::LaunchOutcome o;
        o.status = platform::os::LaunchOutcome::Status::Finished;
        // The converter is called with the source document as argument 0 and the PDF to write as
        // argument 1. value() gives an empty string when an argument is missing, so a short list
        // does not crash the test.
        const QString pdf = r.arguments.value(1);
        switch (mode) {
        case Mode::Pdf: {
            QString text = QString::fromUtf8(officefiles::zipEntry(r.arguments.value(0), QStringLiteral("word/document.xml")));
            // Dropping the tags leaves the bare text with nothing between paragraphs:
            // <w:t>Νίκος</w:t> becomes Νίκος. That is enough for a search for a name, not for a
            // check of the layout.
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            // The painter is declared after the writer and so is destroyed first. Both end with
            // this block, which completes the PDF before run() returns and the caller reads it.
            QPdfWriter w(pdf);
            QPainter p(&w);
            // The font has Greek letters, which the text read back from the PDF must contain.
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
            p.drawText(QRect(0, 0, w.width(), w.height()), Qt::TextWordWrap, text);
            break;
        }
        // The program ends in the normal way but with a code other than zero, and no file is
        // written.
        case Mode::Fail: o.exitCode = 3; break;
        // The time-out is reported at once. Nothing waits for timeoutMs, so the test stays fast.
        case Mode::Hang: o.status = platform::os::LaunchOutcome::Status::TimedOut; break;
        // The run reports the same outcome as a good one and the file exists, so only a look at
        // the file's content can tell that it is not a PDF.
        case Mode::NotPdf: {
            QFile f(pdf);
            if (f.open(QIODevice::WriteOnly))
                f.write("not a pdf");
            break;
        }
        }
        return o;
    }

private:
    platform::os::Launcher *previous_ = nullptr;
};

// Needs the pdftotext program on the search path; the dash sends its text to standard output. If
// it cannot start, the result is empty and the caller's search for a name fails.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class WordHandlingTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // Comes before the paths below, which are built from DataFolderPath.
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.TemplatesFolderPath = s.DataFolderPath + QStringLiteral("/TEMPLATES");
        s.StudentFoldersPath = s.DataFolderPath + QStringLiteral("/GENF/STFOLD");
        QDir().mkpath(s.TemplatesFolderPath);
        QDir().mkpath(s.StudentFoldersPath);
        // The father's name is Null on purpose: the document test checks how an empty field is
        // printed. AGM 7 ties this student to the enrolments that follow.
        exec(State().BranchDBPath, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO) VALUES (7, 'Παπαδόπουλος', 'Νίκος', NULL)"));
        // Enrolment 21 is the one mainQuery() asks for. Enrolment 22 belongs to the same student
        // and gives the tables a second row.
        exec(State().BranchDBPath, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, HMEG, SXOL_ETOS, TAJH) "
                            "VALUES (21, 7, 'Πιάνο', 1, '2023-09-15', '2023-2024', 'Α')"));
        exec(State().BranchDBPath, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, HMEG, SXOL_ETOS, TAJH) "
                            "VALUES (22, 7, 'Θεωρία', 1, '2023-09-16', '2023-2024', 'Β')"));
        // A deleted enrolment of the same student. It must not turn up in a query that filters on
        // DELETED.
        exec(State().BranchDBPath, QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, DELETED) VALUES (23, 7, 'Σβησμένο', 1, 1)"));
        // Gathers the progress lines. A line sent with replace drops what came before it, so
        // progress_.first() is the text that last started the list afresh. The lambda holds this
        // fixture, so TearDown has to unset it.
        TemplateDebugWriterSet([this](const QString &text, bool replace) {
            if (replace)
                progress_.clear();
            progress_.append(text);
        });
        // Document names and progress lines both take the time from here: 07:45:03 gives the
        // prefix 45:03- and the date gives 24-05-17.
        clock_ = std::make_unique<platform::os::ScopedFixedClock>(QDateTime(QDate(2024, 5, 17), QTime(7, 45, 3)));
    }
    void TearDown() override
    {
        // The writer goes first because it points into this object; the real clock is back before
        // the base class tidies up.
        TemplateDebugWriterSet(nullptr);
        clock_.reset();
        WorkingStateTest::TearDown();
    }

    static QString templatePath(const QString &name = kTemplate) { return State().TemplatesFolderPath + QLatin1Char('/') + name; }
    static void templateWrite(const QByteArray &body, const QString &name = kTemplate)
    {
        // A failed ASSERT returns from this helper only. The test is marked as failed but goes on
        // with its next line.
        ASSERT_TRUE(docxtemplate::write(templatePath(name), body));
    }
    // Phrase 178 with the enrolment's number as a bound value. A test for an unknown enrolment
    // calls GetSQL itself with another number.
    static BoundSql mainQuery() { return GetSQL(178, {Variant(qint64(21))}); }
    static QString studentFolder()
    {
        // The name of the student's folder is not assumed; the first subfolder is taken, which
        // works because the tests have a single student. Before any document is made there is none
        // and the result is empty.
        const QStringList d = QDir(State().StudentFoldersPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return d.isEmpty() ? QString() : State().StudentFoldersPath + QLatin1Char('/') + d.first();
    }
    static QStringList documents()
    {
        const QString f = studentFolder();
        // Hidden files are listed too, so a test that compares the whole list also notices a lock
        // or temporary file whose name begins with a dot.
        QStringList names = f.isEmpty() ? QStringList() : QDir(f).entryList(QDir::Files | QDir::Hidden);
        std::sort(names.begin(), names.end());
        return names;
    }
    static qint64 actions()
    {
        // Counts the log entries by their title, so other actions written to the same table do not
        // disturb the number.
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = 'Έκδοση εγγράφου σπουδαστή'"))
            .toInt();
    }
    static QByteArray documentXml(const QString &name)
    {
        return officefiles::zipEntry(studentFolder() + QLatin1Char('/') + name, QStringLiteral("word/document.xml"));
    }
    void converterSet(FakeConverter &c)
    {
        // A real, executable file stands at the configured path, but its script is not run:
        // FakeConverter::run() recognises the path and answers instead.
        c.program = writeFile(QStringLiteral("bin/convert"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(c.program, QFile::permissions(c.program) | QFile::ExeOwner);
        ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kPdfConverterSetting), c.program));
        // Turns the PDF copy on. Keeping only the PDF is a separate setting, which a test adds
        // when it needs it.
        SettingPut(QStringLiteral("UserTemplateReportsExportAsPDF"), Variant(true));
    }

    QStringList progress_;
    std::unique_ptr<platform::os::ScopedFixedClock> clock_;
};

TEST_F(WordHandlingTest, TableQueriesAreBoundReadOnlyAndOneSelect)
{
    // Not const, because the call writes the text with its values filled in back into it. The
    // condition with + 100 compares with 21 + 100 = 121, so enrolments 21 and 22 both stay in the
    // result.
    QString q = QStringLiteral("SELECT MAUHMA, TAJH, HMEG FROM M_ETHSIA WHERE AGM = %AGM% AND SCHOOL_ID = %School% "
                               "AND ETHSIA_ID <> %ETHSIAID% + 100 AND NOT DELETED ORDER BY ETHSIA_ID");
    // Starts as Failed, so the None expected below must have been set by the call.
    TemplateQueryFault fault = TemplateQueryFault::Failed;
    // A heading line, tabs between columns, CR LF between lines and none after the last, with
    // dates as day/month/year. Enrolment 23 is missing because it is deleted.
    EXPECT_EQ(TemplateQueryRun(q, 1, 7, 21, &fault),
              QStringLiteral("MAUHMA\tTAJH\tHMEG\r\nΠιάνο\tΑ\t15/09/2023\r\nΘεωρία\tΒ\t16/09/2023"));
    EXPECT_EQ(fault, TemplateQueryFault::None);
    EXPECT_TRUE(q.contains(QStringLiteral("AGM = 7 AND SCHOOL_ID = 1 AND ETHSIA_ID <> 21 + 100"))) << q.toStdString();
    QString none = QStringLiteral("SELECT MAUHMA FROM M_ETHSIA WHERE AGM = %AGM%");
    // Student 8 does not exist. An empty result is this one text, without the column headings.
    EXPECT_EQ(TemplateQueryRun(none, 1, 8, 21), QStringLiteral("No record"));

    // The first two are turned away as not being a single SELECT, also in small letters after
    // leading blanks. The last two begin like reading statements and end as Failed.
    const struct {
        const char *sql;
        TemplateQueryFault fault;
    } writes[] = {
        {"DELETE FROM M_MASTER", TemplateQueryFault::NotOneSelect},
        {"  update M_MASTER SET EPVNYMO = 'x'", TemplateQueryFault::NotOneSelect},
        {"SELECT 1; DELETE FROM M_MASTER", TemplateQueryFault::Failed},
        {"WITH x AS (SELECT 1) DELETE FROM M_MASTER WHERE AGM = %AGM%", TemplateQueryFault::Failed},
    };
    for (const auto &w : writes) {
        QString sql = QString::fromUtf8(w.sql);
        EXPECT_EQ(TemplateQueryRun(sql, 1, 7, 21, &fault), QString()) << w.sql;
        EXPECT_EQ(fault, w.fault) << w.sql;
    }
    // The one row with its old surname shows that neither the deletes nor the update reached the
    // table.
    EXPECT_EQ(scalar(State().BranchDBPath, QStringLiteral("SELECT COUNT(*) FROM M_MASTER WHERE EPVNYMO = 'Παπαδόπουλος'")).toInt(), 1);
}

TEST_F(WordHandlingTest, TheDocumentOfAnEnrolmentIsMadeLoggedAndOpened)
{
    // The field @EPVNYMO@ is split over a plain and a bold run, as Word often stores it, so a
    // search within single runs would miss it. The brackets make the blank for the Null name
    // visible.
    templateWrite("<w:p><w:r><w:t>Ο @EPV</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>NYMO@ του [@PATRVNYMO@]</w:t></w:r></w:p>" +
                  para("@mathimata@") + para("@XREOSEIS@"));
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    const StudentDocumentOutcome out = ReportCreateWord(kTemplate, mainQuery());
    ASSERT_TRUE(out.made);
    EXPECT_EQ(documents(), QStringList{kDocName + QStringLiteral(".docx")});
    EXPECT_EQ(out.document, studentFolder() + QLatin1Char('/') + kDocName + QStringLiteral(".docx"));
    const QByteArray xml = documentXml(kDocName + QStringLiteral(".docx"));
    // The whole value stands in the first of the two runs, directly before the end of its text.
    EXPECT_TRUE(xml.contains("Ο Παπαδόπουλος</w:t>"));
    EXPECT_TRUE(xml.contains("[ ]")) << "a Null field is one blank";
    // One table for each of the two table fields; the one without rows is still a table.
    EXPECT_EQ(xml.count("<w:tbl>"), 2);
    EXPECT_TRUE(xml.contains("Θεωρία"));
    EXPECT_TRUE(xml.contains(">No record<")) << "no charges: a one-cell table";
    EXPECT_FALSE(xml.contains("@"));
    EXPECT_EQ(actions(), 1);
    EXPECT_EQ(launcher.openedWithDesktop(), QStringList{out.document});
    EXPECT_EQ(prompts.count(), 0);
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_EQ(progress_.first(), QStringLiteral("Παρακαλώ περιμένετε"));
    // The message names the field being filled in. Its prefix is the minutes and seconds of the
    // fixed clock.
    EXPECT_TRUE(progress_.contains(QStringLiteral("45:03-") + GetMessage(283, {Variant(QStringLiteral("@EPVNYMO@"))})));
    EXPECT_TRUE(progress_.contains(QStringLiteral("45:03-") + GetMessage(282)));

    // The same document again: No keeps the first one and numbers the new one.
    prompts.answer(Answer::No);
    const StudentDocumentOutcome again = ReportCreateWord(kTemplate, mainQuery());
    ASSERT_TRUE(again.made);
    EXPECT_EQ(prompts.messages().at(0).request.title, GetMessage(269, {Variant(kDocName + QStringLiteral(".docx"))}));
    // The bracket sorts before the full stop, so the numbered copy comes first in the list.
    EXPECT_EQ(documents(), (QStringList{kDocName + QStringLiteral("(1).docx"), kDocName + QStringLiteral(".docx")}));
    // Yes replaces it.
    prompts.answer(Answer::Yes);
    ASSERT_TRUE(ReportCreateWord(kTemplate, mainQuery()).made);
    // Still two files: the answer Yes wrote over the first document and added no third.
    EXPECT_EQ(documents().size(), 2);
    // Every document made is logged, the numbered one and the replacement included.
    EXPECT_EQ(actions(), 3);
}

TEST_F(WordHandlingTest, ADocumentHeldOpenIsLeftToTheOperator)
{
    templateWrite(para("@EPVNYMO@"));
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    ASSERT_TRUE(ReportCreateWord(kTemplate, mainQuery()).made);
    // An empty file is enough, since its name alone marks the document as open: .~lock. before the
    // document's name and # after it, in the same folder.
    const QString lock = writeFile(QStringLiteral("x"), "");
    QFile::copy(lock, studentFolder() + QStringLiteral("/.~lock.") + kDocName + QStringLiteral(".docx#"));
    // Forgets the opening of the first document, so the count below covers the second attempt
    // alone.
    launcher.clear();

    // Retry looks again, finds the lock still there and asks a second time; Cancel then gives up.
    // That makes two prompts.
    prompts.answer(Answer::Retry).answer(Answer::Cancel);
    EXPECT_FALSE(ReportCreateWord(kTemplate, mainQuery()).made);
    ASSERT_EQ(prompts.count(), 2);
    EXPECT_EQ(prompts.messages().at(0).request.text,
              GetMessage(1114, {Variant(studentFolder() + QLatin1Char('/') + kDocName + QStringLiteral(".docx"))}));
    EXPECT_EQ(launcher.count(), 0) << "nothing is closed or ended";
    // The one entry is from the first document; the attempt that was given up adds none.
    EXPECT_EQ(actions(), 1);
    EXPECT_TRUE(QFile::exists(studentFolder() + QLatin1Char('/') + kDocName + QStringLiteral(".docx")));
}

TEST_F(WordHandlingTest, RefusalsLeaveNoDocumentAndNoLogEntry)
{
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    // An old binary Word template.
    writeFile(QStringLiteral("old.doc"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
    QFile::copy(path(QStringLiteral("old.doc")), templatePath(QStringLiteral("Παλιό.doc")));
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(ReportCreateWord(QStringLiteral("Παλιό.doc"), mainQuery()).made);
    EXPECT_EQ(prompts.lastText(), GetMessage(1103, {Variant(templatePath(QStringLiteral("Παλιό.doc")))}));
    // A template that is gone.
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(ReportCreateWord(QStringLiteral("Λείπει.docx"), mainQuery()).made);
    EXPECT_EQ(prompts.lastText(), GetMessage(285, {Variant(templatePath(QStringLiteral("Λείπει.docx")))}));
    // An enrolment that does not exist.
    templateWrite(para("@EPVNYMO@"));
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(ReportCreateWord(kTemplate, GetSQL(178, {Variant(qint64(999))})).made);
    EXPECT_EQ(prompts.lastText(), GetMessage(284));
    // A table query of the school that would write.
    exec(State().CommonDBPath,
         QStringLiteral("UPDATE PHRASES SET PHRASE = 'SELECT ''X'' AS Name, ''DELETE FROM M_MASTER'' AS Query' WHERE ID = 179"));
    // Phrase 179 now gives one row, the name X with a DELETE as its query. The document is refused
    // although the template has no field X, and the message names X. The changed phrase stays in
    // force, so this case comes last.
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(ReportCreateWord(kTemplate, mainQuery()).made);
    EXPECT_EQ(prompts.lastText(), GetMessage(1106, {Variant(QStringLiteral("X"))}));
    EXPECT_EQ(scalar(State().BranchDBPath, QStringLiteral("SELECT COUNT(*) FROM M_MASTER")).toInt(), 1);

    // These checks cover the four refusals together: not even a half-made file is left in the
    // student's folder.
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(actions(), 0);
    EXPECT_EQ(launcher.count(), 0);
}

TEST_F(WordHandlingTest, ThePdfCopyComesFromTheConverterAndCountsOnlyWhenItIsAPdf)
{
    templateWrite(para("@EPVNYMO@ @ONOMA@"));
    FakeConverter converter;
    converterSet(converter);
    testsupport::ScriptedPrompts prompts;
    const QString docx = kDocName + QStringLiteral(".docx"), pdf = kDocName + QStringLiteral(".pdf");

    ASSERT_TRUE(ReportCreateWord(kTemplate, mainQuery()).made);
    EXPECT_EQ(documents(), (QStringList{docx, pdf}));
    EXPECT_TRUE(pdfText(studentFolder() + QLatin1Char('/') + pdf).contains(QStringLiteral("Παπαδόπουλος")));
    // The single record is the opening of the document. The conversion is answered inside run()
    // and does not reach the recorder.
    EXPECT_EQ(converter.recorder.records().size(), 1u);
    EXPECT_TRUE(progress_.contains(QStringLiteral("45:03-") + GetMessage(288)));

    // Failing, running past its time, or writing no PDF: the cause is told and the document stays,
    // also when only the PDF was to be kept; the document is then opened.
    SettingPut(QStringLiteral("UserTemplateReportsKeepOnlyPDF"), Variant(true));
    for (FakeConverter::Mode mode : {FakeConverter::Mode::Fail, FakeConverter::Mode::Hang, FakeConverter::Mode::NotPdf}) {
        // Clears the document of the pass before. Otherwise the question about replacing it would
        // use up the prepared answer and the prompt count would be wrong.
        QDir(studentFolder()).removeRecursively();
        converter.mode = mode;
        converter.recorder.clear();
        prompts.clear();
        prompts.answer(Answer::Ok);
        ASSERT_TRUE(ReportCreateWord(kTemplate, mainQuery()).made);
        EXPECT_EQ(documents(), QStringList{docx}) << int(mode);
        ASSERT_EQ(prompts.count(), 1);
        // Message 286 takes a cause number, 4 for a failure, 5 for the time-out and 6 for a file
        // that is no PDF, and a detail text. The detail is filled with @ and the message cut
        // there, so only the part before the detail is compared.
        EXPECT_TRUE(prompts.lastText().startsWith(GetMessage(286, {Variant(qint64(mode == FakeConverter::Mode::Fail ? 4
                                                                               : mode == FakeConverter::Mode::Hang ? 5
                                                                                                                   : 6)),
                                                                    Variant(QStringLiteral("@"))})
                                                      .section(QLatin1Char('@'), 0, 0)));
        EXPECT_EQ(converter.recorder.openedWithDesktop(), QStringList{studentFolder() + QLatin1Char('/') + docx});
    }
    // Not configured.
    ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kPdfConverterSetting), QString()));
    QDir(studentFolder()).removeRecursively();
    prompts.clear();
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(ReportCreateWord(kTemplate, mainQuery()).made);
    EXPECT_TRUE(prompts.lastText().contains(GetMessage(1108)));
    EXPECT_EQ(documents(), QStringList{docx});
}

TEST_F(WordHandlingTest, PdfOnlyKeepsThePdfAndShowsItsFolder)
{
    templateWrite(para("@EPVNYMO@"));
    FakeConverter converter;
    converterSet(converter);
    SettingPut(QStringLiteral("UserTemplateReportsKeepOnlyPDF"), Variant(true));
    testsupport::ScriptedPrompts prompts;
    const StudentDocumentOutcome out = ReportCreateWord(kTemplate, mainQuery());
    ASSERT_TRUE(out.made);
    EXPECT_EQ(documents(), QStringList{kDocName + QStringLiteral(".pdf")});
    EXPECT_EQ(out.document, studentFolder() + QLatin1Char('/') + kDocName + QStringLiteral(".pdf"));
    // The folder is opened, not the PDF itself.
    EXPECT_EQ(converter.recorder.openedWithDesktop(), QStringList{studentFolder()});
    EXPECT_TRUE(progress_.contains(QStringLiteral("45:03-") + GetMessage(289)));
    EXPECT_EQ(actions(), 1);
}

TEST_F(WordHandlingTest, NamesAndProgressLines)
{
    EXPECT_EQ(StudentDocumentName(QDate(2024, 5, 17), QStringLiteral("Βεβαίωση.doc")), QStringLiteral("24-05-17 Βεβαίωση.doc"));
    // The hour is left out: 13:07:45 gives 07:45.
    EXPECT_EQ(TemplateDebugLine(QStringLiteral("x"), QTime(13, 7, 45)), QStringLiteral("07:45-x"));
    EXPECT_TRUE(WordLockFiles(templatePath()).isEmpty());
    writeFile(QStringLiteral("t/~$Βεβαίωση.docx"), "");
    // The document itself was never written; a lock file beside its path is enough to be found.
    EXPECT_EQ(WordLockFiles(path(QStringLiteral("t/Βεβαίωση.docx"))), QStringList{path(QStringLiteral("t/~$Βεβαίωση.docx"))});
}

TEST_F(WordHandlingTest, TheDocumentsWindowListsTheTemplatesAndMakesTheChosenOne)
{
    testsupport::RecordingLauncher launcher;
    testsupport::ScriptedPrompts prompts;
    {
        // An empty folder: the window says so each time it is shown.
        frmS_TemplateReports empty;
        empty.setProperty("FilePath", State().TemplatesFolderPath);
        empty.setProperty("FilePattern", QStringLiteral("*.doc;*.docx"));
        prompts.answer(Answer::Ok);
        // Showing the window fills the list and raises the message, so the properties and the
        // answer must be in place before this call.
        empty.show();
        EXPECT_EQ(prompts.lastText(), GetMessage(274));
        EXPECT_EQ(prompts.messages().back().request.title, GetMessage(273));
    }
    templateWrite(para("@EPVNYMO@"));
    writeFile(QStringLiteral("other.txt"), "");
    QFile::copy(path(QStringLiteral("other.txt")), State().TemplatesFolderPath + QStringLiteral("/άλλο.txt"));
    frmS_TemplateReports w;
    w.setWindowTitle(QStringLiteral("Παπαδόπουλος Νίκος"));
    w.setProperty("FilePath", State().TemplatesFolderPath);
    w.setProperty("FilePattern", QStringLiteral("*.doc;*.docx"));
    const BoundSql q = mainQuery();
    // The window takes its query in two parts: the text through this box and the bound values, in
    // the same order, through a property.
    w.txtMainQuery->setPlainText(q.sql);
    QVariantList values;
    for (const Variant &v : q.params)
        values.append(v.toQVariant());
    w.setProperty("MainQueryParameters", values);
    w.show();
    // The .txt file in the same folder is left out by the pattern.
    ASSERT_EQ(w.flb->count(), 1);
    EXPECT_EQ(w.flb->item(0)->text(), kTemplate);
    EXPECT_FALSE(w.txtMainQuery->isVisible());
    EXPECT_EQ(w.imgFolder->toolTip(), QStringLiteral("Φάκελος προτύπων αρχείων"));

    // Enter on no chosen template does nothing; on the template it asks and makes the document.
    QTest::keyClick(w.flb, Qt::Key_Return);
    // The one prompt counted is that of the empty window above, as the prompts were not cleared.
    EXPECT_EQ(prompts.count(), 1);
    w.flb->setCurrentRow(0);
    prompts.answer(Answer::Yes);
    // The key is handled before this call returns, so the question is answered and the document
    // made by the next line.
    QTest::keyClick(w.flb, Qt::Key_Return);
    // The question is also the last prompt, so no error message followed it.
    EXPECT_EQ(prompts.lastText(), GetMessage(272, {Variant(kTemplate)}));
    EXPECT_EQ(documents(), QStringList{kDocName + QStringLiteral(".docx")});
    // The window accepts input again once the document is made.
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.txtDebug->toPlainText().contains(GetMessage(281)));
    testsupport::saveTestPicture(&w, QStringLiteral("frmS_TemplateReports"));

    // Smaller than its least size, it grows back.
    w.resize(100, 100);
    // Lets the window react to the new size before it is measured.
    QApplication::processEvents();
    EXPECT_GE(w.width(), platform::ui::twipsToPixelsX(kTemplateReportsMinWidth, &w));
    EXPECT_GE(w.height(), platform::ui::twipsToPixelsY(kTemplateReportsMinHeight, &w));
    // The folder button opens the templates folder; Esc closes the window.
    w.imgFolder->click();
    // The last opening is checked because the document made above was opened through the same
    // launcher.
    EXPECT_EQ(launcher.openedWithDesktop().last(), State().TemplatesFolderPath);
    QTest::keyClick(w.flb, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
