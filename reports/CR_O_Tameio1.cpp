/*
 * Describes the cash list by date and document as data, has CashListCreate build it, and then adds
 * one more section to the finished report. That section prints the myDATA facts under each
 * document and starts out suppressed. It relies on the order of the groups in the definition,
 * since it is attached to the second of them by index.
 */
#include "reports/CR_O_Tameio1.h"

#include "reports/cash_list_layout.h"
#include "reports/report_frame.h"

namespace varto {

using namespace platform::report;
using platform::Variant;

std::unique_ptr<Report> CR_O_Tameio1Create()
{
    CashListDefinition d{"CR_O_Tameio1", QStringLiteral("Κατάλογος οικονομικών κινήσεων"), Orientation::Landscape, {}, {}, true};
    d.columns = {{"ACCOUNT_NO", QStringLiteral("Λογαριασμός"), 1300},
                 {"ANALYSH", QStringLiteral("Ανάλυση"), 0},
                 {"AITIA", QStringLiteral("Αιτιολογία"), 0},
                 {"COMMENT", QStringLiteral("Παρατηρήσεις"), 1300},
                 {"AMMOUNT", QStringLiteral("Ποσό"), 1300, CashListColumn::Amount},
                 {"C_AMMOUNT", QStringLiteral("Επί πιστώσει"), 1300, CashListColumn::Amount},
                 {"VATAmount", QStringLiteral("ΦΠΑ"), 1100, CashListColumn::Amount},
                 {"NetAmount", QStringLiteral("Καθαρό"), 1200, CashListColumn::Amount}};
    // The date must come first and the document second: the index 1 used for the myDATA section
    // below means the document.
    d.groups = {{"DATE",
                 [](const RowContext &c) {
                     return Variant(c.field(QStringLiteral("DATE")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
                 },
                 QStringLiteral("Σύνολο ημέρας")},
                {"APOD_ID",
                 [](const RowContext &c) {
                     // The group breaks on APOD_ID, while this text shows the document's number
                     // and the student. Two documents with the same number therefore remain
                     // separate groups.
                     QString text = ReportFieldText(c, "AR_APOD") + QStringLiteral("   ") + ReportFieldText(c, "StudentInfo");
                     const Variant script = c.field(QStringLiteral("SCRIPT"));
                     // A null or empty SCRIPT counts as not handwritten; the value is read as a
                     // yes or no only after both tests.
                     if (!script.isNull() && !script.isEmpty() && script.toBool())
                         text += QStringLiteral("   (χειρόγραφο)");
                     return Variant(text);
                 },
                 QStringLiteral("Σύνολο παραστατικού")}};
    auto r = CashListCreate(d);

    // The myDATA facts of each document, under its lines.
    const int W = ReportFrameWidth(*r);
    // Added after CashListCreate, because the document's group has to exist first. A caller finds
    // the section by the name kCashListMyData.
    Section &s = r->addSection(SectionKind::GroupFooter, QString::fromLatin1(kCashListMyData), 300, 1);
    s.addText(QStringLiteral("txtMark"), QStringLiteral("MARK:"), QRect(300, 20, 700, 250)).setPointSize(7.5);
    s.addField(QStringLiteral("fldMark"), QStringLiteral("myDataMarkNumber"), QRect(1000, 20, 2000, 250)).setPointSize(7.5);
    s.addText(QStringLiteral("txtUid"), QStringLiteral("UID:"), QRect(3100, 20, 600, 250)).setPointSize(7.5);
    s.addField(QStringLiteral("fldUid"), QStringLiteral("myDataInvoiceUid"), QRect(3700, 20, 4200, 250)).setPointSize(7.5);
    // Gathers whatever applies to the document into one line. With a cancellation waiting to be
    // sent and a cancellation mark of 400 it gives "Εκκρεμεί αποστολή ακύρωσης / MARK ακύρωσης:
    // 400"; when nothing applies the text is empty.
    r->setFormula(QStringLiteral("MyDataState"), [](const RowContext &c) {
        // A flag that is null or empty counts as not set.
        const auto yes = [&](const char *f) {
            const Variant v = c.field(QString::fromLatin1(f));
            return !v.isNull() && !v.isEmpty() && v.toBool();
        };
        QStringList parts;
        if (yes("MDToBeSent"))
            parts << QStringLiteral("Εκκρεμεί αποστολή");
        if (yes("MDCancelationToBeSent"))
            parts << QStringLiteral("Εκκρεμεί αποστολή ακύρωσης");
        const QString cancelMark = ReportFieldText(c, "myDataCancellationMark");
        if (!cancelMark.isEmpty())
            parts << QStringLiteral("MARK ακύρωσης: ") + cancelMark;
        return Variant(parts.join(QStringLiteral(" / ")));
    });
    // Takes the rest of the line from 8000 on, so it depends on the landscape page being wider
    // than that.
    s.addFormula(QStringLiteral("fldMyDataState"), QStringLiteral("MyDataState"), QRect(8000, 20, W - 8000, 250)).setPointSize(7.5);
    // Hidden by default, so the plain list prints without it until a caller lifts the suppression.
    s.setSuppressed(true);
    return r;
}

}  // namespace varto
