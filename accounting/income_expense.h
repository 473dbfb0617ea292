#pragma once
// The income and expense entry's own work, without widgets: its work database (the lines of the
// document being entered, kept apart from the branch database until the save), the amounts of a
// cash line, the document's totals, the pick lists over the grids and the e-invoice lamps.
//
// The work database lies in the SCRAP folder under "TempDB.MDB", or under the first free name
// "TempDB(1).MDB", "TempDB(2).MDB", ... when that one is taken. Each window (on any computer that
// shares the data folder) takes its own file: the name is taken in one step, never by a look and
// then a make. It is encrypted like every data file and holds two tables:
//   O_TAMEIO  the cash lines: IDTemp (counter), AITIA (the account as the list shows it),
//             ACCOUNT_NO, NetAmount, VatTypeDescription, VatTypeID, VATAmount, AMMOUNT,
//             O_APOD_ID, COMMENT, ONCREDIT, C_AMMOUNT, VATRate;
//   O_KRATHS  the withheld taxes: IDTemp, O_APOD_ID, TaxTypeDescr, TaxTypeID, UnderLyingValue,
//             TaxAmount.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QString>
#include <optional>

namespace varto {

using platform::Money;
using platform::Variant;

inline constexpr char kWorkDatabaseName[] = "TempDB.MDB";

// Makes a new, empty work database in the folder and returns its full path. A failure raises
// platform::Error whose description names the file and says why (the folder is missing, not
// writable, every name is taken).
QString WorkDatabaseCreate(const QString &folder);
// Deletes the work database; a file that cannot be deleted is named in the text log. True when
// it is gone.
bool WorkDatabaseDelete(const QString &path);

// A cash line: VAT = net × rate / 100 rounded to cents, half to the even cent, computed from the
// net amount in one step; total = VAT + net.
struct CashLineAmounts {
    Money vat;
    Money total;
};
CashLineAmounts CashLineCompute(Money net, double rate);

// The totals of the work database: the sums of the net amounts and VAT of the cash lines and of
// the withheld amounts; total = net + VAT - withheld. Empty tables give 0.
struct EntryTotals {
    Money net;
    Money vat;
    Money krat;
    Money total;
};
EntryTotals DocumentTotalsRead(const QString &workDatabase);
// "NET", "VAT", "KRAT" or "TOTAL"; any other text gives 0.
Money DocumentTotalPick(const EntryTotals &totals, const QString &which);
// A total as the totals labels show it: plain, no grouping, the decimals it has ("124", "36,5",
// "-20").
QString DocumentTotalText(Money amount);

// The statements of the pick lists (the chart of accounts of an income or of an expense, the VAT
// categories with their rates, the kinds of withholding) and the mark that joins their fields.
QString AccountsPickSql(bool income);
QString VatCategoriesPickSql();
QString TaxKindsPickSql();
// The text of an entry before its "§" (the account code, the category or kind id), trimmed.
QString PickEntryCode(const QString &entry);
// The rate after the "#" of a VAT category's entry; nullopt when the entry has none.
std::optional<double> PickEntryRate(const QString &entry);

// The e-invoice lamps of the entry window. Colours as the lamps keep them.
inline constexpr int kLampGreen = 65280;
inline constexpr int kLampRed = 255;
inline constexpr int kLampGrey = 8421504;
struct SendIndicators {
    int incomeLamp = kLampGrey;  // Shape1 (1)
    int expenseLamp = kLampGrey;  // Shape1 (2)
    int documentLamp = kLampGrey;  // Shape1 (4) and (5)
    std::optional<bool> incomeDocumentShown;  // Shape1 (4); nullopt: as it was
    std::optional<bool> expenseDocumentShown;  // Shape1 (5)
    bool hatched = false;  // the panel frame Shape1 (3)
    std::optional<bool> sendPictureShown;  // imgMyDataSend
};
SendIndicators SendIndicatorsCompute(bool senderPresent, bool incomeSendingActive, bool expensesSendingActive,
                                     bool toBeSent, bool isExpense);

// The MustSendToMyData of the document type (a value of the type list); false for no type (empty
// or 0). A type without its row shows the lookup's message and counts as not sent.
bool InvoiceTypeMustBeSent(const Variant &typeId);
// InvoiceHasCounter of the document type, the same way.
bool InvoiceTypeHasCounter(const Variant &typeId);

}  // namespace varto
