// The one place where the work areas plug their windows and procedures into the main window's
// commands. An area that builds a window of the command table (shell/main_commands.cpp) adds one
// line here, with the maker from its public header:
//
//     MainWindowRegister(QStringLiteral("frmK_Main"), [](QWidget *parent) { return TeachersMainCreate(parent); });
//
// A command whose window is not registered says that the window is not in the program yet.
#include "accounting/accounting.h"
#include "books/books.h"

#include "exams/exams.h"
#include "lists/lists.h"
#include "payments/payments.h"
#include "settings/settings.h"
#include "shell/frmT_BranchSelect.h"
#include "shell/frmT_Info.h"
#include "shell/main_commands.h"
#include "shell/menu_reports.h"
#include "students/students.h"
#include "teachers/teachers.h"

#include <QWidget>

namespace varto {

// Pairs each window name with a maker that takes the parent widget, and each procedure name with a
// function that takes nothing, while the Install calls let an area do its own set-up. The names
// are the keys by which the commands find their windows, so a changed spelling here has to be
// matched on the command's side.
void MainWindowsRegisterAll()
{
    // Lives for the whole run, so a second call returns before anything is registered or installed
    // twice. The test and the set are separate plain steps, which suits calls from one thread.
    static bool done = false;
    if (done)
        return;
    // Set before the work rather than after it, so a call made from inside one of the
    // registrations below returns at once instead of starting the list again.
    done = true;
    // The lambda captures nothing and only runs when the command asks for the window. Registering
    // therefore builds no widget and reads no data.
    MainWindowRegister(QStringLiteral("StudentsForm"),
                       [](QWidget *parent) { return StudentsFormCreate(parent); });
    // This window and the next have no maker function: their classes are built directly, which is
    // why their own headers are included above.
    MainWindowRegister(QStringLiteral("frmT_BranchSelect"), [](QWidget *parent) { return new frmT_BranchSelect(parent); });
    MainWindowRegister(QStringLiteral("frmT_Info"), [](QWidget *parent) { return new frmT_Info(parent); });
    // Registered as a procedure because it gives back no widget. The report functions find the
    // main window themselves, so no parent is passed.
    MainProcedureRegister(QStringLiteral("IncomeForecastPrint"), [] { IncomeForecastPrint(); });
    MainProcedureRegister(QStringLiteral("ExamListSpecialPrint"), [] { ExamListSpecialPrint(); });
    MainProcedureRegister(QStringLiteral("ExamListGeneralPrint"), [] { ExamListGeneralPrint(); });
    MainWindowRegister(QStringLiteral("frmK_Main"), [](QWidget *parent) { return TeachersMainCreate(parent); });
    MainWindowRegister(QStringLiteral("frmSET_Gen"), [](QWidget *parent) { return SetsWindowCreate(parent); });
    MainWindowRegister(QStringLiteral("frmR_Lists"), [](QWidget *parent) { return StudentListsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmR_Book1"), [](QWidget *parent) { return frmR_Book1Create(parent); });
    MainWindowRegister(QStringLiteral("frmT_Various"), [](QWidget *parent) { return VariousFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmS_Titles"), [](QWidget *parent) { return TitlesFormCreate(parent); });
    // The Install calls stand between the registrations and run in the order written, once per run
    // thanks to the guard at the top.
    ReceiptPrinterInstall();
    MainWindowRegister(QStringLiteral("frmGR_Main"), [](QWidget *parent) { return GroupsMainCreate(parent); });
    MainWindowRegister(QStringLiteral("frmT_Counters1"), [](QWidget *parent) { return Counters1FormCreate(parent); });
    // Hands the printing of the book form over as a function: the caller passes the open form by
    // reference and a table name, and gets BookPrint's result back.
    BookPrintProcedureSet([](frmR_Book1 &form, const QString &table) { return BookPrint(form, table); });
    MainWindowRegister(QStringLiteral("frmS_TemplateReports"),
                       [](QWidget *parent) { return StudentDocumentsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmT_Lessons"), [](QWidget *parent) { return LessonsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmO_EsEj"), [](QWidget *parent) { return IncomeExpenseEntryCreate(parent); });
    MainWindowRegister(QStringLiteral("frmO_Tameio"), [](QWidget *parent) { return CashBookCreate(parent); });
    MainWindowRegister(QStringLiteral("frmT_APOD"), [](QWidget *parent) { return TemplateEditorCreate(parent); });
    DocumentCancelInstall();
    MainWindowRegister(QStringLiteral("frmR_TaxBook"), [](QWidget *parent) { return frmR_TaxBookCreate(parent); });
    MainWindowRegister(QStringLiteral("frmStudExams"), [](QWidget *parent) { return StudentExamsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmS_Presents"), [](QWidget *parent) { return PresencesFormCreate(parent); });
    MoneyOrdersInstall();
    CreditSettleInstall();
    CollectionImportInstall();
    FeeStatementInstall();
    MainWindowRegister(QStringLiteral("frmO_Ofeiles"), [](QWidget *parent) { return DebtsListFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmO_Genika"), [](QWidget *parent) { return FinancialPictureFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmR_ProfitCalc1"), [](QWidget *parent) { return ProfitFormCreate(parent); });
    RefundImportInstall();
    AccReportInstall();
    MainWindowRegister(QStringLiteral("frmT_Accounts"), [](QWidget *parent) { return AccountsFormCreate(parent); });
    // Goes in as a procedure although its name looks like a window's. A procedure receives no
    // parent, hence the nullptr.
    MainProcedureRegister(QStringLiteral("frmT_InvoiceSchools"), [] { InvoiceSchoolsShow(nullptr); });
    MainWindowRegister(QStringLiteral("frmS_History"), [](QWidget *parent) { return HistoryFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmS_ExamYpmau"), [](QWidget *parent) { return GeneralExamsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmS_Pistop"), [](QWidget *parent) { return CertificateFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmO_AutoAPY"), [](QWidget *parent) { return AutoReceiptsFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmR_Absences"), [](QWidget *parent) { return AbsencesLogFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmCO_MAIN"), [](QWidget *parent) { return PartnersFormCreate(parent); });
    // A key of its own beside frmO_EsEj, with a different maker, so replacing one entry leaves the
    // other as it is.
    MainWindowRegister(QStringLiteral("frmO_EsEj_Old"), [](QWidget *parent) { return OldEntryFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmT_SMSFolder"), [](QWidget *parent) { return SmsFolderFormCreate(parent); });
    MainWindowRegister(QStringLiteral("frmT_WebMessages"), [](QWidget *parent) { return WebMessagesFormCreate(parent); });
}

}  // namespace varto
