/*
 * Supplies the rows and the layout of one report as two separate objects. The link between them is
 * by name: the fields and formulas of studentList() read columns that students() declares, so a
 * column renamed in one must be renamed in the other. Everything is inline, so several test files
 * can include it, and each call hands the caller a new object to own.
 */
#pragma once
// A small student list for the viewer's tests, as the student list report is made: each student's
// name is a clickable object whose text is the character with code 1, "#" and the student number,
// and a hint for the screen is the screen-only object.

#include "platform/report/report.h"

#include <memory>

namespace viewertest {

using namespace platform::report;
using platform::Money;
using platform::Variant;

inline const QString kHint = QStringLiteral("Κλικ στο όνομα ανοίγει την καρτέλα του μαθητή");
inline constexpr int kHintId = 16460;  // the screen-only object

// Students numbered from 1234 up, with names, a telephone number with a leading zero, a balance
// and a remark; `count` rows.
inline std::unique_ptr<MemorySource> students(int count)
{
    // The index runs round at i % 5, so row 5 has the same surname and first name as row 0; only
    // AGM and the other values built from i tell them apart.
    static const char *surnames[] = {"Παπαδόπουλος", "Κωνσταντίνου", "Αλεξίου", "Γεωργίου", "Δημητρίου"};
    static const char *names[] = {"Νίκος", "Ελένη", "Γιώργος", "Μαρία", "Σοφία"};
    auto src =
        std::make_unique<MemorySource>(QStringList{"AGM", "EPVNYMO", "ONOMA", "TEL", "YPOLOIPO", "EGGRAFH", "SXOLIA"});
    for (int i = 0; i < count; ++i) {
        // Values stand in the order of the column list above. Row 0 has balance 1234.50 and row 1
        // has 1235.50; the day goes back to 1 at row 28, which keeps it valid for September. The
        // telephone is a text, since a number would lose its leading zero.
        src->addRow({Variant(1234 + i), Variant(QString::fromUtf8(surnames[i % 5])),
                     Variant(QString::fromUtf8(names[i % 5])), Variant(QStringLiteral("0210%1").arg(5550000 + i)),
                     Variant(Money::fromCents(123450 + i * 100)),
                     Variant(QDateTime(QDate(2024, 9, 1 + i % 28), QTime(0, 0))),
                     Variant(i == 0   ? QStringLiteral("=1+1")
                             : i == 1 ? QStringLiteral("@ΣΗΜΕΙΩΣΗ")
                                      : QString())});
    }
    return src;
}

inline std::unique_ptr<Report> studentList(const QString &name = QStringLiteral("CR_R_LISTS1"))
{
    auto r = std::make_unique<Report>(name);
    r->setTitle(QStringLiteral("Κατάλογος μαθητών"));
    // Usable width in twips. The balance column hangs from the right edge at W - 1800 and the
    // telephone column ends at 5200 + 1800 = 7000, so they stay clear of each other while W is at
    // least 8800.
    const int W = r->pageSizeTwips().width() - r->margins().left() - r->margins().right();

    Section &ph = r->pageHeader();
    ph.setHeight(1000);
    ph.addSpecial(QStringLiteral("txtTitle"), SpecialField::ReportTitle, QRect(0, 0, W, 400))
        .setPointSize(14)
        .setBold(true);
    ph.addText(QStringLiteral("txtHint"), kHint, QRect(0, 400, W, 250)).setId(kHintId).setScreenOnly(true);
    ph.addText(QStringLiteral("hdrAgm"), QStringLiteral("Α.Μ."), QRect(0, 700, 900, 250)).setBold(true);
    ph.addText(QStringLiteral("hdrName"), QStringLiteral("Ονοματεπώνυμο"), QRect(1000, 700, 4000, 250)).setBold(true);
    ph.addText(QStringLiteral("hdrTel"), QStringLiteral("Τηλέφωνο"), QRect(5200, 700, 1800, 250)).setBold(true);
    ph.addText(QStringLiteral("hdrBalance"), QStringLiteral("Υπόλοιπο"), QRect(W - 1800, 700, 1800, 250))
        .setBold(true)
        .setAlignment(Qt::AlignRight);

    Section &d = r->details();
    d.setHeight(260);
    d.addField(QStringLiteral("fldAgm"), QStringLiteral("AGM"), QRect(0, 0, 900, 250));
    // The formula is named here but set further down, so the two names must match.
    d.addFormula(QStringLiteral("fldName"), QStringLiteral("FullName"), QRect(1000, 0, 4000, 250))
        .setClickPayload([](const RowContext &c) {
            // QChar(1) is the control character, not the digit 1. Student 1234 gives that
            // character followed by #1234, taken from the row and not from the name shown.
            return Variant(QString(QChar(1)) + QStringLiteral("#") + c.field(QStringLiteral("AGM")).toString());
        });
    d.addField(QStringLiteral("fldTel"), QStringLiteral("TEL"), QRect(5200, 0, 1800, 250));
    d.addField(QStringLiteral("fldBalance"), QStringLiteral("YPOLOIPO"), QRect(W - 1800, 0, 1800, 250))
        .setFormat(Format::money())
        .setAlignment(Qt::AlignRight);
    r->setFormula(QStringLiteral("FullName"), [](const RowContext &c) {
        return Variant(c.field(QStringLiteral("EPVNYMO")).toString() + QLatin1Char(' ') +
                       c.field(QStringLiteral("ONOMA")).toString());
    });

    Section &pf = r->pageFooter();
    pf.setHeight(300);
    pf.addSpecial(QStringLiteral("txtPage"), SpecialField::PageNofM, QRect(0, 0, W, 250))
        .setText(QStringLiteral("Σελίδα %1 από %2"))
        .setAlignment(Qt::AlignHCenter);
    return r;
}

}  // namespace viewertest
