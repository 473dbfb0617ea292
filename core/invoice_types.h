#pragma once
// Document types and the hand-off of documents to the e-invoice sender.
//
// Every money document has a document type: a row of MDInvoiseTypes in the branch database with
// the platform's document code ("11.2" is the receipt for a payment), its series, a counter of
// its own, its template file and logo, its VAT category and whether its documents are sent to the
// platform. A type serves one school (SchoolID) or every school of the branch (SchoolID 0); only
// active types are found.
//
// Documents reach the platform through an outside sender program (Parvolo), started with the
// branch database's name, a mode and the document: "<MyDataEXEPath>" P001 1 1520 [school]. The
// documents, their send marks and the institution's platform identity (FIRMA) lie in the branch
// database, where the sender reads them.

#include "platform/base/variant.h"

#include <QString>

namespace platform::db {
class Database;
}

namespace varto {

using platform::Variant;

// What the callers pass as the mode of a hand-off.
inline constexpr int kMyDataIncome = 1;  // an income document
inline constexpr int kMyDataExpense = 2;  // an expense document
inline constexpr int kMyDataAllWaiting = 99;  // every document waiting to be sent (document id 0)

// Finds a document type and returns what the action asks for. With a type id of 1 or more the
// active type of that id; otherwise the active type of that code of the current school, else the
// active one shared by all schools (SchoolID 0). A type not found shows "InvoiceTypeID not found"
// or "InvoiceCode not found" followed by the id or code, and gives the whole number 0.
//
// Actions (compared exactly): "IncrCounter" raises the type's counter InvoiceNumber by one and
// gives the new number (a counter never set counts as 0; the number is read and raised in one
// write transaction, waiting for another program that holds it, so no number is given twice);
// "CounterCanIncreased" (InvoiceHasCounter and InvoiceCounterUseMine);
// "CounterUseFromMDInvoiseTypes" (InvoiceCounterUseMine); "SeriesGet" and "ScriptSeriesGet"
// (InvoiceSeries, InvoiceScriptSeries; Null gives Empty); "TemplateFileNameGet" (the template
// file in the document templates folder) and "TemplateFileTextGet" (its whole text; a missing
// file raises); "DescriptionGet"; "TypeIDGet"; "MustSendToMyData"; "DocumentTitle" (the
// Description when the title is empty); "VatTypeID" (trimmed, as text); "VatRate" (VATRate of the
// type's VAT category in MDVATypes, "%ERROR%" when the category has no row). Any other action
// gives Empty.
Variant InvoiceTypeGet(const QString &invoiceCode, const QString &action, qint32 invoiceTypeId);
// The same on the given connection of the branch database: inside a write under way there,
// "IncrCounter" raises the type's counter in that transaction, so it goes back with a rollback.
Variant InvoiceTypeGet(platform::db::Database &branch, const QString &invoiceCode, const QString &action,
                       qint32 invoiceTypeId);

// The sender program named by MyDataEXEPath when that is an absolute path of an existing file
// (no wildcards); "" otherwise.
QString MyDataSenderProgram();

// True when the sender program and the institution's platform identity are present; otherwise
// shows one line for each thing missing, followed by "Δεν θα κληθεί το Parvolo", and gives false.
// The sender program counts only as an absolute path of an existing file. The credentials are
// only tested for being there, never shown or written anywhere.
bool MyDataSetupCheck();

// Hands one document (or, with mode 99 and document id 0, every waiting one) to the sender
// program, unless the documents are sent by hand (MyDataSendManually) and the hand-off is not
// forced. The check above runs first; the hand-off is then written to the user-action log
// ("Invoice to Mydata", with the document's row) and to the text log (the program and its
// arguments), and the sender starts without being waited for.
void MyDataInvoiceSend(int mode, qint32 documentId, bool force);

// The version of the sender program: the version resource of a Windows program (one run through
// a compatibility layer), "" for a program without one, which every Linux program is, and "" when
// MyDataEXEPath names no existing file.
QString MyDataProgramVersion();

}  // namespace varto
