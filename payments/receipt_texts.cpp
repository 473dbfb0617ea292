/*
 * Builds the printed text of receipts and of income and expense documents from a template, then
 * records it and opens its preview. Both builders follow one path: they collect header values, let
 * headerFill replace them, and pass the lines to linesFill, which also blanks the unused patterns.
 * The header pass has to come first, because the line placeholder "@VATR" also matches the start
 * of "@VATRATE". School and document figures are read from the branch database named by the
 * working state, so a document's row and cash lines must be stored before its text is built.
 */
#include "payments/receipt_texts.h"

#include "core/invoice_print.h"
#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/amount_words.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"

#include <QStringList>
#include <optional>

namespace varto {

using platform::db::RecordsetType;

// The blanks belong to the search text: the word and its blanks are replaced together by a value
// of the same width, which keeps the columns to the right in place. A template with fewer blanks
// after the word does not match.
const QString kReasonColumn = QStringLiteral("@REASON") + QString(13, QLatin1Char(' '));
const QString kLessonColumn = QStringLiteral("@LESSON") + QString(7, QLatin1Char(' '));

namespace {

const QString kAmount = QStringLiteral("@AMMOUNT");
const QString kDiscount = QStringLiteral("@DISC");
const QString kLineVat = QStringLiteral("@VATR");
const QString kLineNet = QStringLiteral("@WOVATR");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A field of a row: Null and missing give an empty text.
QString fieldText(const QMap<QString, Variant> &row, const char *name)
{
    // The exact name is tried first; the scan that ignores case runs only when it fails, since the
    // keys carry the database's own spelling of the field names.
    const QString key = QString::fromLatin1(name);
    auto it = row.constFind(key);
    if (it == row.constEnd()) {
        for (auto i = row.constBegin(); i != row.constEnd(); ++i)
            if (i.key().compare(key, Qt::CaseInsensitive) == 0) {
                it = i;
                break;
            }
    }
    return it == row.constEnd() ? QString() : NullToDefault(it.value()).toString();
}

// A number of a setting or a field, when it holds one.
std::optional<double> numberOf(const Variant &v)
{
    // No value means that nothing usable was there, which lets each caller choose between 0, an
    // empty text and leaving the figure out. Null, empty and error values are sorted out before
    // the text is parsed.
    if (v.isNumeric())
        return v.toDouble();
    if (v.isNull() || v.isEmpty() || IsErrorValue(v))
        return std::nullopt;
    return platform::parseNumber(v.toString());
}

// The student number of a row (stored as a number with a fraction part that is always 0).
qint64 studentNumberOf(const QMap<QString, Variant> &row)
{
    const std::optional<double> n = numberOf(row.value(QStringLiteral("AGM"), Variant::null()));
    return n ? qint64(*n) : 0;
}

Money totalOf(const QString &text)
{
    // Text that cannot be read as an amount counts as 0.
    return Money::fromText(text).value_or(Money());
}

// A field of a branch table's row found by its key; Null when the row is not there.
Variant branchField(const char *table, const char *key, qint64 id, const char *field)
{
    // The condition is built as key=id, for example "ID=57". An error value is turned into Null,
    // so callers have one kind of absence to handle.
    const Variant v = GetField(State().BranchDBPath, QString::fromLatin1(table),
                               QString::fromLatin1(key) + QLatin1Char('=') + QString::number(id),
                               QString::fromLatin1(field), false);
    return IsErrorValue(v) ? Variant::null() : v;
}

Variant documentField(qint64 documentId, const char *field)
{
    return branchField("O_APOD", "ID", documentId, field);
}

Variant schoolField(const char *field)
{
    return branchField("SCHOOLS", "SCHOOL_ID", State().CurrentSchoolID, field);
}

// A stored amount of the document as plain number text ("" for Null).
QString storedAmountText(const Variant &v)
{
    const std::optional<double> x = numberOf(v);
    // A stored 0 prints as "0"; only a value that holds no number prints as nothing.
    return x ? PlainNumberText(*x) : QString();
}

// The placeholders that receipts and income and expense documents share, computed from the total,
// the date and the document row.
struct CommonHeader {
    QString total, words, date, time, euro, vatRate, vatTotal, netTotal, creditStatus;
};

CommonHeader commonHeader(const QString &totalText, const QDate &date, qint64 documentId)
{
    CommonHeader h;
    Money total = totalOf(totalText);
    h.total = AmountColumnText(total, 10);
    Money forWords = total;
    h.words = AmountInWordsGreek(forWords);
    h.date = platform::formatDate(date);
    // The time is the moment the text is built, while the date is the one passed in, so the two
    // need not belong to the same day.
    h.time = platform::os::now().time().toString(QStringLiteral("HH:mm:ss"));
    // Without a usable rate the euro figure is left out: the document is stored already.
    const std::optional<double> rate = numberOf(SettingGet(QStringLiteral("EuroEqDrx")));
    // The test for 0 guards the division. A total of 100 at a rate of 4 prints 25,00; without a
    // rate the text stays empty and "@EURO" is simply removed.
    if (rate && *rate != 0)
        h.euro = AmountColumnText(total.toDouble() / *rate, 10);
    // A missing rate prints as "0", unlike the two stored amounts below, which print as nothing
    // when missing.
    h.vatRate = PlainNumberText(numberOf(schoolField("VATRate")).value_or(0));
    h.vatTotal = storedAmountText(documentField(documentId, "VATAmount"));
    h.netTotal = storedAmountText(documentField(documentId, "NetAmount"));
    // Null, a missing row and an unreadable flag all count as not on credit, so the document then
    // prints as settled.
    h.creditStatus = platform::parseBool(documentField(documentId, "ONCREDIT")).value_or(false)
                         ? QStringLiteral("Επί πιστώσει")
                         : QStringLiteral("Εξοφλήθηκε");
    return h;
}

// The header placeholders in the order they are replaced; an earlier one never matches inside a
// later one ("@VATRATE" goes before "@VATR" is looked for, "@TOTAL" is not in "@VATTOTAL").
struct HeaderValues {
    QString number, agm, firstName, lastName, fatherName, town, zip, street;
    CommonHeader common;
    QString afm, doy, taxObliged, schoolName, deducted;
};

// A value the caller left unset is an empty text and removes its placeholder. Income and expense
// documents rely on this for the student fields they do not fill.
void headerFill(DocumentTemplate &t, const HeaderValues &v)
{
    t.header(QStringLiteral("@NUM"), v.number);
    t.header(QStringLiteral("@AGM"), v.agm);
    t.header(QStringLiteral("@FNAME"), v.firstName);
    t.header(QStringLiteral("@LNAME"), v.lastName);
    t.header(QStringLiteral("@FATHERNAME"), v.fatherName);
    t.header(QStringLiteral("@TOWN"), v.town);
    t.header(QStringLiteral("@ZCODE"), v.zip);
    t.header(QStringLiteral("@STREET"), v.street);
    t.header(QStringLiteral("@TOTAL"), v.common.total);
    t.header(QStringLiteral("@DR_IN_WORDS"), v.common.words);
    t.header(QStringLiteral("@DATE"), v.common.date);
    t.header(QStringLiteral("@TIME"), v.common.time);
    t.header(QStringLiteral("@EURO"), v.common.euro);
    t.header(QStringLiteral("@AFM"), v.afm);
    t.header(QStringLiteral("@DOY"), v.doy);
    t.header(QStringLiteral("@TAXOBLIGED"), v.taxObliged);
    t.header(QStringLiteral("@SCHOOLNAME"), v.schoolName);
    t.header(QStringLiteral("@VATRATE"), v.common.vatRate);
    t.header(QStringLiteral("@VATTOTAL"), v.common.vatTotal);
    t.header(QStringLiteral("@WOVATTOTAL"), v.common.netTotal);
    t.header(QStringLiteral("@DEDUCTSUM"), v.deducted);
    t.header(QStringLiteral("@CREDITSTATUS"), v.common.creditStatus);
}

// The VAT and the amount without it of each stored line of the document, in line order.
QList<std::pair<Money, Money>> storedLineVat(qint64 documentId)
{
    QList<std::pair<Money, Money>> out;
    // An id of 0 or below is not looked up; the receipt then works out the VAT of its lines
    // itself.
    if (documentId <= 0)
        return out;
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT VATAmount, NetAmount FROM O_TAMEIO WHERE O_APOD_ID = ? ORDER BY O_TAMEIO_ID"),
                         RecordsetType::Snapshot, {Variant(documentId)});
    // The position in this list is the only link to a receipt line: the first pair belongs to the
    // first printed charge, and so on. A Null amount still adds a pair, with 0, so that later
    // pairs do not shift.
    for (; !rs.eof(); rs.moveNext())
        out.append({Money::fromDouble(numberOf(rs.field(0).value()).value_or(0)),
                    Money::fromDouble(numberOf(rs.field(1).value()).value_or(0))});
    return out;
}

// Fills the lines and blanks the rest; the text and the lines that found no place.
DocumentText linesFill(DocumentTemplate &t, const QList<QList<std::pair<QString, QString>>> &lines)
{
    DocumentText out;
    // A line without a place is counted and the loop goes on, so the count covers the whole
    // document. Blanking has to wait until the last line is in, as it wipes the patterns that
    // lines are filled into.
    for (const auto &line : lines)
        if (!t.line(line))
            ++out.linesDropped;
    t.linePlaceholdersBlank();
    out.text = t.text();
    return out;
}

void preview(const DocumentText &built, qint32 logRowId)
{
    // The warning is built only when lines were dropped: 12 lines on a template with 10 patterns
    // report 2. Otherwise the empty text means that there is nothing to warn about.
    DocumentPreviewShow(built.text, logRowId,
                        built.linesDropped > 0 ? GetMessage(kMsgTemplateLinesDropped, {Variant(built.linesDropped)})
                                               : QString());
}

}  // namespace

// ---- template filling ----

void DocumentTemplate::header(const QString &placeholder, const QString &value)
{
    text_.replace(placeholder, value, Qt::CaseSensitive);
}

bool DocumentTemplate::line(const QList<std::pair<QString, QString>> &placeholders)
{
    bool found = false;
    for (const auto &[placeholder, value] : placeholders) {
        // The search starts from the top for each placeholder. Filled patterns are gone from the
        // text, so the next document line lands on the next pattern without any position being
        // kept. With two patterns, a third line finds nothing and the result is false.
        const qsizetype at = text_.indexOf(placeholder, 0, Qt::CaseSensitive);
        // A template may leave out a column: its value is skipped, and the line still counts as
        // placed if another placeholder was found.
        if (at < 0)
            continue;
        text_.replace(at, placeholder.size(), value);
        found = true;
    }
    return found;
}

void DocumentTemplate::linePlaceholdersBlank()
{
    // The bare words are searched for, not the 20 and 14 character columns, because the blanks
    // after them are already in the text. This also clears a word followed by too few blanks for
    // line() to have matched it. "@VATR" does not occur inside "@WOVATR", so their order does not
    // matter.
    for (const QString &p : {QStringLiteral("@REASON"), kAmount, QStringLiteral("@LESSON"), kDiscount, kLineVat, kLineNet})
        text_.replace(p, blanks(int(p.size())), Qt::CaseSensitive);
}

QString AmountColumnText(Money amount, int width)
{
    return amount.toGreekText().rightJustified(width, QLatin1Char(' '), false);
}

QString AmountColumnText(double value, int width)
{
    return platform::formatNumber(value, 2).rightJustified(width, QLatin1Char(' '), false);
}

QString PlainNumberText(double value)
{
    return platform::joinDecimalText(platform::decimalTextOf(value), QLatin1Char(','));
}

QString SchoolYearShortText(const QDate &date)
{
    const QString year = SchoolYearOfDate(date);  // "2023-2024"
    // From "2023-2024", three characters at 2 give "23-" and two at 7 give "24", which makes "
    // 23-24" with the leading blank. The blank parts the year from the reason it is added to.
    return QLatin1Char(' ') + year.mid(2, 3) + year.mid(7, 2);
}

QString ReceiptLineReason(const ChargeRow &row, bool schoolYear)
{
    // The mark goes in front, so a part payment shows as "*" directly before the reason.
    QString reason = row.mark + row.reason;
    if (schoolYear) {
        // The row's text begins with the charge's due date.
        const std::optional<QDateTime> due = platform::parseDate(row.rowText.left(12).trimmed());
        // A date that cannot be parsed adds no year; the line prints with its reason alone.
        if (due)
            reason += SchoolYearShortText(due->date());
    }
    return TextSqueezeSpaces(reason, 20);
}

// ---- receipts ----

QMap<QString, Variant> StudentRowRead(qint64 agm)
{
    QMap<QString, Variant> row;
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE AGM = ?"),
                                                  RecordsetType::Snapshot, {Variant(agm)});
    // Each column is kept under the name the database gives it. With no such student the map stays
    // empty, and the receipt's student fields print blank.
    if (!rs.eof())
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name(), rs.field(i).value());
    return row;
}

DocumentText ReceiptTextBuild(const ReceiptInput &in)
{
    DocumentTemplate t(InvoiceTemplateTextGet(in.typeCode));
    const QMap<QString, Variant> &s = in.student;
    HeaderValues h;
    h.number = in.number;
    // The number is stored with a fraction part, so it is printed through an integer: 1234.0 gives
    // "1234". A value that is not a number prints as the text it holds.
    h.agm = numberOf(s.value(QStringLiteral("AGM"), Variant::null())) ? QString::number(studentNumberOf(s))
                                                                       : fieldText(s, "AGM");
    h.firstName = TextTrim(fieldText(s, "ONOMA"));
    h.lastName = TextTrim(fieldText(s, "EPVNYMO"));
    h.fatherName = TextTrim(fieldText(s, "PATRVNYMO"));
    h.town = TextTrim(fieldText(s, "POLH"));
    h.zip = TextTrim(fieldText(s, "TK"));
    h.street = TextTrim(fieldText(s, "ODOS"));
    // For a receipt kept elsewhere, id 0 stands in for the document. The three figures that
    // commonHeader reads from the document row are then replaced below; total, words, dates, euro
    // and VAT rate are used as it returns them.
    h.common = commonHeader(in.total, in.date, in.elsewhere ? 0 : in.documentId);
    if (in.elsewhere) {
        h.common.vatTotal = PlainNumberText(in.elsewhere->vat.toDouble());
        h.common.netTotal = PlainNumberText(in.elsewhere->net.toDouble());
        h.common.creditStatus = in.elsewhere->onCredit ? QStringLiteral("Επί πιστώσει") : QStringLiteral("Εξοφλήθηκε");
    }
    h.afm = fieldText(s, "AFM");
    h.doy = fieldText(s, "DOY");
    h.taxObliged = fieldText(s, "TaxObligedLastName") + QLatin1Char(' ') + fieldText(s, "TaxObligedFirstName");
    h.schoolName = NullToDefault(schoolField("NAME")).toString();
    // A receipt has no withheld taxes to show, so it prints a fixed word here, where an income or
    // expense document prints its withheld amount.
    h.deducted = QStringLiteral("Μηδέν");
    headerFill(t, h);

    // The VAT of each line as its cash line stored it; a receipt without stored lines (kept
    // elsewhere) works it out at the school's rate.
    const QList<std::pair<Money, Money>> stored = in.elsewhere ? QList<std::pair<Money, Money>>() : storedLineVat(in.documentId);
    const double schoolRate = numberOf(schoolField("VATRate")).value_or(0);
    const bool schoolYear = SettingGet(QStringLiteral("ApodIncludeSYinReason")).toBool();
    QList<QList<std::pair<QString, QString>>> lines;
    // Counts the selected rows only, as the index into the stored pairs. With the first and third
    // charges selected, they take pairs 0 and 1; the loop's own position would give the third
    // charge the wrong pair.
    int printed = 0;
    for (const ChargeRow &r : in.rows) {
        if (!r.selected)
            continue;
        Money vat, net;
        // Stored figures are preferred, so the paper agrees with the cash lines. Rows beyond the
        // stored ones are worked out below.
        if (printed < stored.size()) {
            vat = stored.at(printed).first;
            net = stored.at(printed).second;
        } else {
            // The net is the remainder after the VAT, not a second calculation, so the two add up
            // to the amount given: 12,40 with VAT of 2,40 leaves 10,00.
            vat = VatOfGrossAmount(r.given, schoolRate);
            net = r.given - vat;
        }
        ++printed;
        // The reason and lesson values are as wide as their placeholders, 20 and 14 characters,
        // which keeps the amounts lined up.
        lines.append({{kReasonColumn, ReceiptLineReason(r, schoolYear)},
                      {kAmount, AmountColumnText(r.given, 10)},
                      {kLessonColumn, TextPadRight(r.lesson, 14)},
                      {kDiscount, r.discountText},
                      {kLineVat, AmountColumnText(vat, 6)},
                      {kLineNet, AmountColumnText(net, 6)}});
    }
    return linesFill(t, lines);
}

void ReceiptPrint(const ReceiptInput &in)
{
    const DocumentText built = ReceiptTextBuild(in);
    if (in.elsewhere) {
        // The callback may be unset, and calling an empty std::function would throw. It runs
        // before the preview, which is modal, so the text is handed over even while the window is
        // still open.
        if (in.elsewhere->textKept)
            in.elsewhere->textKept(built.text);
        preview(built, -1);
        return;
    }
    // The record is made while the arguments are evaluated, before the preview opens, and its row
    // ID is what the preview stamps at each print. For an id of -1000 or below the result is -1,
    // and the preview has no row to stamp.
    preview(built, DocumentTextRecord(built.text, in.documentId, studentNumberOf(in.student)));
}

// ---- income and expense documents ----

DocumentText IncomeExpenseTextBuild(const IncomeExpenseInput &in)
{
    DocumentTemplate t(InvoiceTemplateTextGet(in.typeCode));
    HeaderValues h;
    h.number = in.number;
    // These documents have one name, so it goes into the last name's placeholder; the first name
    // and father's name are removed as empty.
    h.lastName = in.payerName;
    h.street = in.address;
    h.common = commonHeader(in.total, in.date, in.documentId);
    h.afm = in.afm;
    h.doy = in.doy;
    h.deducted = PlainNumberText(in.withheld.toDouble());
    headerFill(t, h);

    QList<QList<std::pair<QString, QString>>> lines;
    for (const IncomeExpenseLine &l : in.lines) {
        QString separator = QStringLiteral("§");
        // The reason holds several items parted by "§", and only the second is printed: "A§B"
        // gives "B".
        QString reason = TextTrim(ListItemGet(l.reason, 2, separator));
        // There is no lesson or discount on these lines, so blanks of the same width take their
        // places and the columns after them stay aligned.
        lines.append({{kReasonColumn, TextSqueezeSpaces(reason, 20)},
                      {kAmount, AmountColumnText(l.amount, 10)},
                      {kLessonColumn, blanks(14)},
                      {kDiscount, blanks(5)},
                      {kLineVat, AmountColumnText(l.vatRate, 6)},
                      {kLineNet, AmountColumnText(l.netAmount, 6)}});
    }
    return linesFill(t, lines);
}

void IncomeExpenseDocumentPrint(const IncomeExpenseInput &in)
{
    const DocumentText built = IncomeExpenseTextBuild(in);
    // There is no student behind these documents, so the record carries person number 0.
    preview(built, DocumentTextRecord(built.text, in.documentId, 0));
}

// ---- records ----

qint32 DocumentTextRecord(const QString &text, qint64 documentId, qint64 personNumber)
{
    // The limit itself is included: -1000 is left out and -999 is recorded. The result -1 is the
    // value the preview takes as no row.
    if (documentId <= -1000)
        return -1;
    const WorkingState &s = State();
    const QString journal = QStringList{QString::number(s.CurrentBranchID),
                                        QStringLiteral("0"),
                                        QString::number(documentId),
                                        QString::number(personNumber),
                                        platform::formatDateTime(platform::os::now()),
                                        QStringLiteral("Unknown")}
                                .join(QLatin1Char(';'));
    // The journal line comes first, then the text copy, and the database row last, since its ID is
    // the result the caller needs.
    TextFileAppend(platform::os::joinPath(s.DataFolderPath, QStringLiteral("ApodPrinted.txt")), journal);
    InvoiceTextFileWrite(s.CurrentBranchID, qint32(documentId), qint32(personNumber), text);
    return InvoicePrintedLog(text, qint32(documentId), qint32(personNumber), 0, QString(), QString());
}

}  // namespace varto
