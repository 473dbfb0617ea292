/*
 * Turns the student card's print commands into output by three routes: report objects filled from
 * snapshot recordsets and shown in a viewer, plain text sent line by line to the current printer,
 * and a separate program started with one argument. StatementCommandsConnect ties the menu items
 * to handlers that pick up the student, the enrolment or the grid text and call the matching print
 * function. The report objects are shared by all prints, so a print sets its texts before showing
 * them. Recordsets and database stay open until the viewer returns.
 */
#include "students/statement_prints.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/printers.h"
#include "lib/stored_sql.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/os/launcher.h"
#include "platform/report/printer.h"
#include "platform/report/recordset_source.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "reports/CR_R_AitEggr.h"
#include "reports/CR_S_DEBTS.h"
#include "reports/CR_S_DEBTSSumLessons.h"
#include "reports/CR_S_PAYMENTS.h"
#include "shell/frmCRView.h"
#include "students/StudentsForm.h"
#include "students/card_grids.h"
#include "students/statements.h"
#include "students/student_entry.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::DataSource;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Printer;
using platform::report::RecordsetSource;
using platform::report::Report;
using namespace platform::ui;

namespace {

// The fixed-pitch font of the quick prints.
const QString kFixedFont = QStringLiteral("DejaVu Sans Mono");

// One instance of each report for the program: a print sets again every text it owns.
Report &applicationReport()
{
    // Built on the first call and owned here until the program ends. Whatever a print sets on the
    // report is still there at the next one.
    static const std::unique_ptr<Report> report = CR_R_AitEggrCreate();
    return *report;
}
Report &paymentsReport()
{
    static const std::unique_ptr<Report> report = CR_S_PAYMENTSCreate();
    return *report;
}
Report &debtsReport()
{
    static const std::unique_ptr<Report> report = CR_S_DEBTSCreate();
    return *report;
}
Report &debtsByReasonReport()
{
    static const std::unique_ptr<Report> report = CR_S_DEBTSSumLessonsCreate();
    return *report;
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Blocks in exec() until the operator closes the viewer. The viewer gets bare pointers to the
// report and to the local record source, so both, and the recordset under them, must live through
// that call; callers close rs only after this returns.
void viewerShow(QWidget *parent, Report &report, const QString &caption, Recordset &rs)
{
    const RecordsetSource records(rs);
    frmCRView view(parent);
    view.PrpCaption = caption;
    view.PrpReport = &report;
    view.PrpRecSet = &records;
    view.GroupTreeOff();
    view.exec();
}

// The current row's value of a field of a card data source; Null without a row.
Variant currentOf(DataSource *s, const char *field)
{
    // Having rows does not mean that one is current: the row index is used only when it is not
    // negative.
    return s->rowCount() > 0 && s->currentRow() >= 0 ? s->value(s->currentRow(), QString::fromLatin1(field))
                                                     : Variant::null();
}

// Gives 0 when no row is current or the field has no value. Callers must test for more than 0
// before going on, because ApplicationFormPrint takes 0 as all enrolments and would print the
// whole application for a missing selection.
qint64 enrolmentOf(DataSource *s)
{
    const Variant v = currentOf(s, "ETHSIA_ID");
    return v.isNull() || v.isEmpty() ? 0 : v.toInt();
}

Variant studentField(StudentsForm *f, const char *field)
{
    // The student is read from row 0 of the master source, whatever its current row is.
    return f->Dt_M_Master->rowCount() > 0 ? f->Dt_M_Master->value(0, QString::fromLatin1(field)) : Variant::null();
}

// Prints line by line, starting a new page for a line that no longer fits.
void flowPrint(Printer &p, const QString &text)
{
    QString t = text;
    // The pairs go first. If lone CRs were replaced first, each CR LF would become two breaks and
    // every line would be followed by a blank one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : t.split(QLatin1Char('\n'))) {
        // At the top of a page a line is printed even when it is taller than the page; without the
        // currentY() test such a line would leave an empty page behind it.
        if (p.isPrinting() && p.currentY() > 0 && p.currentY() + p.textHeight(line) > p.scaleHeight())
            p.newPage();
        p.print(line);
    }
}

// The question before a grid print, naming the current printer; true for Yes.
bool gridPrintAsked(long question, long title)
{
    // The name is that of Printer::current() at the time of asking, the same object GridTextPrint
    // takes afterwards.
    const QString printer = Printer::current().deviceName();
    return messageBox(GetMessage(question, {Variant(printer)}), Buttons::YesNo, Icon::Question, GetMessage(title), 2) ==
           Answer::Yes;
}

}  // namespace

// The main query runs first, and an empty result ends the print before the charges are read or the
// shared report is touched. The report then draws on two recordsets: rs for its own records and
// debts for its subreport.
void ApplicationFormPrint(QWidget *parent, const Variant &agm, const Variant &fylo, qint64 enrolmentId)
{
    if (!OperationAllowed(29, true))
        return;
    const WorkingState &s = State();
    const qint64 school = s.CurrentSchoolID;
    Database db = OpenDB(s.BranchDBPath, false, false);
    // A negative enrolment is passed as 0, so -1 prints the same as 0: all enrolments.
    const BoundSql main = GetSQL(139, {agm, school, enrolmentId < 0 ? 0 : enrolmentId});
    Recordset rs = db.openRecordset(main.sql, RecordsetType::Snapshot, main.params);
    if (rs.eof()) {
        rs.close();
        db.close();
        messageBox(QStringLiteral("Δεν υπάρχει ενεργή δραστηριότητα/μαθήματα σε αυτή τη σχολή"), Buttons::Ok);
        return;
    }
    // Either query takes the same two parameters and feeds the same subreport, so the setting
    // changes only which charges are listed.
    const BoundSql charges = SettingYes(QStringLiteral("ApplicationForm_IncludeCreditedDebts")) ? GetSQL(177, {agm, school})
                                                                                                  : GetSQL(140, {agm, school});
    Recordset debts = db.openRecordset(charges.sql, RecordsetType::Snapshot, charges.params);
    const RecordsetSource debtRecords(debts);

    Report &r = applicationReport();
    platform::report::ReportObject *sub = r.object(QString::fromLatin1(kAppDebts));
    // Set on each print, for yes and for no, since the shared report would otherwise keep the
    // state of the print before.
    sub->setSuppressed(SettingYes(QStringLiteral("ApplicationForm_SuppressDebts")));
    sub->setSubReportSource(&debtRecords);
    const ApplicationTexts t = ApplicationTextsGet(fylo);
    r.object(QString::fromLatin1(kAppTitle1))->setText(t.title1).setSuppressed(!t.title1Shown);
    r.object(QString::fromLatin1(kAppTitle2))->setText(t.title2).setSuppressed(!t.title2Shown);
    r.object(QString::fromLatin1(kAppMainText))->setText(t.mainText);
    r.object(QString::fromLatin1(kAppDeclaration))->setText(t.declaration);
    r.object(QString::fromLatin1(kAppPlaceDate))->setText(t.placeDate);
    r.object(QString::fromLatin1(kAppFooter))->setText(t.footer);
    CR_R_AitEggrLogoFinder(r, &ApplicationLogoFind);

    viewerShow(parent, r, QStringLiteral("Αίτηση Εγγραφής"), rs);
    // The report outlives this function but debtRecords does not. Taking the source back here
    // keeps the shared report from holding a pointer to a destroyed local.
    sub->setSubReportSource(nullptr);
    debts.close();
    rs.close();
    db.close();
}

void PaymentsHistoryPrint(QWidget *parent, const Variant &agm, const QString &nameLine)
{
    // Held in an optional so that it can end before the function does: reset() drops the busy
    // pointer once the query has run, where a plain local would keep it for as long as the viewer
    // is open.
    std::optional<PointerScope> hourglass(std::in_place);
    Report &r = paymentsReport();
    r.object(QString::fromLatin1(kPaymentsStudent))->setText(nameLine);
    // Bound to the student alone; the charges statements below also bind the current school.
    const BoundSql sql = GetSQL(142, {agm});
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(sql.sql, RecordsetType::Snapshot, sql.params);
    hourglass.reset();
    viewerShow(parent, r, nameLine + QStringLiteral(" - Ιστορικό πληρωμών"), rs);
    rs.close();
    db.close();
}

// There is no test for an empty result: the viewer opens even for a student without rows. This
// print sets no text on its report, so nothing has to be reset for the next one.
void DebtsStatementPrint(QWidget *parent, const Variant &agm)
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    const BoundSql sql = GetSQL(154, {agm, qint64(State().CurrentSchoolID)});
    Recordset rs = db.openRecordset(sql.sql, RecordsetType::Snapshot, sql.params);
    viewerShow(parent, debtsReport(), QStringLiteral("Κατάσταση χρεώσεων-πιστώσεων σπουδαστή"), rs);
    rs.close();
    db.close();
}

void DebtsByLessonPrint(QWidget *parent, const Variant &agm, const QString &agmLabel)
{
    const qint64 school = State().CurrentSchoolID;
    Database db = OpenDB(State().BranchDBPath, false, false);
    QStringList lessons;
    {
        // The lesson names are read to the end and their recordset closed inside this block; the
        // report's own rows come from a second query on the same connection.
        const BoundSql sql = GetSQL(152, {agm, school});
        Recordset rs = db.openRecordset(sql.sql, RecordsetType::Snapshot, sql.params);
        for (; !rs.eof(); rs.moveNext())
            lessons.append(textOf(rs.field(QStringLiteral("MAUHMA")).value()));
        rs.close();
    }
    const BoundSql sql = GetSQL(153, {agm, school});
    Recordset rs = db.openRecordset(sql.sql, RecordsetType::Snapshot, sql.params);
    Report &r = debtsByReasonReport();
    // The one report keeps what the last print set: a student without lessons gets the report's
    // own text back, never the lessons of the student printed before.
    const QString list = LessonListText(lessons);
    r.object(QString::fromLatin1(kSumLessonsLessons))
        ->setText(list.isEmpty() ? QString::fromUtf8(kSumLessonsNoLessons) : list);
    r.object(QString::fromLatin1(kSumLessonsAgm))->setText(agmLabel);
    viewerShow(parent, r, QStringLiteral("Κατάσταση χρεώσεων σπουδαστή"), rs);
    rs.close();
    db.close();
}

bool GridTextPrint(const QString &nameLine, const QStringList &lines, const QString &text, bool keepSettings)
{
    Printer &p = Printer::current();
    if (keepSettings) {
        // True keeps the settings and false gives them back. No return stands between the two
        // calls, so a print that did not start also restores them; keep it so when adding an early
        // exit.
        PrinterSettingsKeep(true);
        p.setOrientation(1);
    }
    p.setFontName(kFixedFont);
    p.setFontSize(18);
    // The dashes match the name character for character, 25 for a name of 25, which lines up only
    // in a fixed-pitch font. This first output is what starts the document, so isPrinting() can
    // tell whether the printer took the job only after it.
    flowPrint(p, QStringLiteral("\r\n") + nameLine + QStringLiteral("\r\n") + QString(nameLine.size(), QLatin1Char('-')));
    // A printer that cannot take the job starts no document: nothing more goes to it.
    const bool started = p.isPrinting();
    if (started) {
        p.setFontSize(12);
        // The lines bring their own CR LF and are joined with nothing between. After the last
        // break flowPrint still finds an empty piece, so "a", "b" print as two lines and a blank
        // one before the text.
        flowPrint(p, lines.join(QString()));
        p.setFontSize(10);
        flowPrint(p, text);
    }
    // endDoc() stands first so that it is called even when nothing started; with the operands
    // swapped, the short circuit would skip it.
    const bool printed = p.endDoc() && started;
    if (keepSettings)
        PrinterSettingsKeep(false);
    if (!printed)
        messageBox(GetMessage(1175, {Variant(p.deviceName())}), Buttons::Ok, Icon::Exclamation);
    return printed;
}

// The checks run from the program's setting to its path, its file and the printer's name. The
// first that fails shows its own message and returns, so the program is started only with all four
// in order.
void LessonCardPrint(qint64 enrolmentId)
{
    const QString program = textOf(SettingGet(QStringLiteral("dKartinoExeFullName"))).trimmed();
    if (program.isEmpty()) {
        messageBox(GetMessage(249), Buttons::Ok);
        return;
    }
    // Only a program named by its whole path is started, never one found through the current folder.
    if (!QFileInfo(program).isAbsolute()) {
        messageBox(GetMessage(1176, {Variant(program)}), Buttons::Ok);
        return;
    }
    if (!FileExists(Variant(program))) {
        messageBox(GetMessage(250, {Variant(program)}), Buttons::Ok);
        return;
    }
    QString stored = textOf(TerminalField(QStringLiteral("PrinterStudentCard")));
    // The text "%ERROR%" counts as no stored printer, so that it is never taken for a printer's
    // name.
    if (stored == QLatin1String("%ERROR%"))
        stored.clear();
    QString marker = textOf(SettingGet(QStringLiteral("Sys_RDPPrinterAdditionalStringStartBy")));
    if (marker.isEmpty())
        marker = QStringLiteral(" (");
    const QString printer = PrinterNameResolve(stored, marker);
    if (printer.trimmed().isEmpty()) {
        messageBox(GetMessage(248), Buttons::Ok);
        return;
    }
    const WorkingState &s = State();
    const QString argument = LessonCardArgument(
        {s.DataFolderPath, s.BranchDBPath, s.CurrentBranchID, s.CurrentSchoolID, enrolmentId, printer});
    // Logged before the start, so the log shows the attempt even if starting fails. Only the
    // program's path is written, not the argument.
    CoreLogWrite(QStringLiteral("Lesson card: starting ") + program);
    // The whole job is one element of the argument list, line breaks included, so spaces in its
    // paths do not divide it.
    platform::os::launcher().start({program, {argument}, QString()});
}

void StatementCommandsConnect(StudentsForm *f)
{
    // The handlers are stored and run after this function has returned, so they capture the form
    // pointer and the application lambda by value, never by reference.
    const auto on = [f](const char *item, auto handler) {
        const QString name = QString::fromLatin1(item);
        connectHandler(f->MenuItem(name), &QAction::triggered, f, item, handler);
    };
    // Only the presence of a student is tested here, because ApplicationFormPrint checks the
    // operation itself. The other reports leave that check to their handlers below.
    const auto application = [f](qint64 enrolment) {
        if (f->Dt_M_Master->rowCount() > 0)
            ApplicationFormPrint(f, studentField(f, "AGM"), studentField(f, "FYLO"), enrolment);
    };
    on("mnuAitEggr", [application] { application(0); });
    // Without a current enrolment the command does nothing, where passing 0 on would print them
    // all.
    on("mnuAitEgrOneLesson", [f, application] {
        if (const qint64 e = enrolmentOf(f->Dt_M_ETHSIA); e > 0)
            application(e);
    });
    on("mnuAitEggrOneYpLesson", [f, application] {
        if (const qint64 e = enrolmentOf(f->Dt_M_YPMAU); e > 0)
            application(e);
    });
    on("mnuStudOldYearPayments", [f] {
        if (OperationAllowed(55, true) && f->Dt_M_Master->rowCount() > 0)
            PaymentsHistoryPrint(f, studentField(f, "AGM"), f->lblStudent->text());
    });
    on("mnuPrintDebtOfficial", [f] {
        if (OperationAllowed(57, true) && f->Dt_M_Master->rowCount() > 0)
            DebtsStatementPrint(f, studentField(f, "AGM"));
    });
    on("mnuPrintDebtSumLesson", [f] {
        if (OperationAllowed(58, true) && f->Dt_M_Master->rowCount() > 0)
            DebtsByLessonPrint(f, studentField(f, "AGM"), f->Lbl_AGMNumber->text());
    });
    on("mnuPrintDebt", [f] {
        // The right is checked before the question, so an operator without it is not asked about
        // the printer.
        if (!OperationAllowed(56, true) || !gridPrintAsked(144, 145))
            return;
        const QString crlf = QStringLiteral("\r\n");
        // The text comes from the labels and the grid as they stand on the form, without a new
        // query. Each line adds its own CR LF because GridTextPrint puts nothing between them.
        GridTextPrint(f->lblStudent->text(),
                      {f->LblStudentAddress->text() + crlf, f->LblStudentPhone->text() + crlf, f->Lbl_BirthInfo->text() + crlf},
                      DebtsGridText(GridCellTexts(*f->GridOf(f->Grd_Debts))), true);
    });
    on("mnuPrintYpMau", [f] {
        if (!OperationAllowed(49, true) || !gridPrintAsked(171, 172))
            return;
        // With keepSettings false the page orientation stays as the printer has it.
        GridTextPrint(f->lblStudent->text(), {GetMessage(173) + QStringLiteral("\r\n")},
                      GeneralLessonsGridText(GridCellTexts(*f->GridOf(f->Grd_YPMAU))), false);
    });
    on("mnuCardLessonPrint", [f] {
        if (const qint64 e = enrolmentOf(f->Dt_M_ETHSIA); e > 0)
            LessonCardPrint(e);
    });
}

}  // namespace varto
