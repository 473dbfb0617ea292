/*
 * Collects what a student's card needs and prints the card. StudentCardContentRead looks up the
 * student, builds the bar-code text and adds the document lines, while StudentCardSettingsRead
 * turns stored settings into definite values with defaults for missing ones. StudentCardPrint
 * takes that content, or a ready picture, and prints while CardPrinterRestore holds the chosen
 * printer as the current one. The database path, branch and school come from the shared State(),
 * so they must be set before the content is read.
 */
#include "students/student_card_print.h"

#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/printers.h"
#include "platform/base/error.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/report/layout.h"
#include "platform/report/printer.h"
#include "platform/report/render.h"

#include <QPrinter>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Printer;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The student number as the hidden label holds it: a number when it reads as one, else the text
// itself, bound either way.
Variant agmValue(const QString &text)
{
    bool ok = false;
    // " 1520 " and "001520" both give the number 1520; "15A", or a value beyond 64 bits, leaves ok
    // false and the text is bound as it came, untrimmed.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? Variant(n) : Variant(text);
}

// A setting in millimetres in twips; a missing or unreadable one is no margin.
int settingTwips(const char *name)
{
    const Variant v = SettingGet(QString::fromLatin1(name));
    if (v.isNull() || v.isEmpty())
        return 0;
    try {
        return MmToTwips(v);
    } catch (const platform::Error &) {
        return 0;
    }
}

// The previous printer, and the settings it had, current again when the print is over.
class CardPrinterRestore {
public:
    explicit CardPrinterRestore(const QString &deviceName)
    {
        // Keeping is switched on before the printer changes, so that it covers the previous
        // printer's settings; the destructor undoes the two steps in reverse order.
        PrinterSettingsKeep(true);
        previous_ = PrinterSetByName(Variant(deviceName));
    }
    ~CardPrinterRestore()
    {
        // A destructor is noexcept by default, so an exception leaving this one would end the
        // program, even while the print's own error is on its way to the caller.
        try {
            PrinterSetByName(Variant(previous_));
            PrinterSettingsKeep(false);
        } catch (...) {
            // The caller hears how the print went; the restore must not hide it.
        }
    }
    CardPrinterRestore(const CardPrinterRestore &) = delete;
    CardPrinterRestore &operator=(const CardPrinterRestore &) = delete;

private:
    QString previous_;
};

}  // namespace

QString StudentCardBarCodeText(qint32 branchId, const Variant &agm)
{
    // Branch 3 and number 1520 give "*3-1520*"; a null number gives "*3-*".
    return QStringLiteral("*") + QString::number(branchId) + QStringLiteral("-") + textOf(agm) + QStringLiteral("*");
}

QStringList StudentCardDocumentLines(const Variant &agm, qint32 schoolId, const QDateTime &now)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    // julianday turns both sides into numbers, so dates are not compared as text. A null
    // ExpireDate compares as null and its row is left out. The ID keeps documents with the same
    // expiry in a steady order.
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT AS_Documents.Name, M_DOCUMENTS.ExpireDate FROM AS_Documents INNER JOIN M_DOCUMENTS "
                       "ON AS_Documents.ID = M_DOCUMENTS.AS_Documents_ID "
                       "WHERE julianday(M_DOCUMENTS.ExpireDate) >= julianday(?) AND M_DOCUMENTS.AGM = ? "
                       "AND M_DOCUMENTS.SCHOOL_ID = ? AND NOT M_DOCUMENTS.DELETED "
                       "ORDER BY julianday(M_DOCUMENTS.ExpireDate), M_DOCUMENTS.ID"),
        RecordsetType::Snapshot, {Variant(now), agm, Variant(qint64(schoolId))});
    QStringList lines;
    for (; !rs.eof(); rs.moveNext()) {
        const QDate expires = rs.value(QStringLiteral("ExpireDate")).toDate();
        lines.append(QStringLiteral("• ") + textOf(rs.value(QStringLiteral("Name"))) + QStringLiteral(" έως: ") +
                     expires.toString(QStringLiteral("dd/MM/yy")));
    }
    return lines;
}

QString StudentCardPicturePath(const QString &folder, const QString &name)
{
    // Tested before the name is joined to the folder: "../x.png" or "sub/x.png" gives no picture
    // rather than a file from another folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")))
        return QString();
    const QString path = platform::os::pathInFolder(folder, name);
    return !path.isEmpty() && FileExists(Variant(path)) ? path : QString();
}

StudentCardContent StudentCardContentRead(const QString &agmText)
{
    const WorkingState &s = State();
    StudentCardContent c;
    const Variant agm = agmValue(agmText);
    // Starts as the number asked for, so the bar code still has one when no row is found; a found
    // row replaces it with the number as stored.
    Variant storedAgm = agm;
    {
        Database db = OpenDB(s.BranchDBPath, false, true);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT AGM, EPVNYMO, ONOMA, PATRVNYMO FROM M_MASTER WHERE AGM = ?"),
                                        RecordsetType::Snapshot, {agm});
        if (!rs.eof()) {
            storedAgm = rs.value(QStringLiteral("AGM"));
            c.surname = textOf(rs.value(QStringLiteral("EPVNYMO")));
            c.firstName = textOf(rs.value(QStringLiteral("ONOMA")));
            c.fatherName = textOf(rs.value(QStringLiteral("PATRVNYMO")));
        }
    }
    c.barCode = StudentCardBarCodeText(s.CurrentBranchID, storedAgm);
    c.documents = StudentCardDocumentLines(agm, s.CurrentSchoolID, platform::os::now());
    return c;
}

StudentCardSettings StudentCardSettingsRead()
{
    StudentCardSettings out;
    const Variant layout = SettingGet(QStringLiteral("StudentCardFormType"));
    // Only an exact match selects the small card; a missing setting or another number gives the
    // large one.
    out.layout = !layout.isNull() && !layout.isEmpty() && layout.toDouble() == kStudentCardSmall ? kStudentCardSmall
                                                                                                   : kStudentCardLarge;
    out.imageName = textOf(SettingGet(QStringLiteral("StudentCardImageName")));
    const Variant direct = SettingGet(QStringLiteral("StudentCardPrintMethodDirect"));
    // A missing setting means direct printing; only a stored value that reads as false selects the
    // picture.
    out.direct = direct.isNull() || direct.isEmpty() || direct.toBool();
    out.offsetLeft = settingTwips("StudentCardOffsetLeft");
    out.offsetTop = settingTwips("StudentCardOffsetTop");
    return out;
}

QString StudentCardPrinterProposed()
{
    QString stored = textOf(TerminalField(QStringLiteral("PrinterStudentCard")));
    if (IsErrorValue(Variant(stored)))
        stored.clear();
    QString marker = textOf(SettingGet(QStringLiteral("Sys_RDPPrinterAdditionalStringStartBy")));
    if (marker.isEmpty())
        marker = QStringLiteral(" (");
    return PrinterNameResolve(stored, marker);
}

void StudentCardPrinterKeep(const QString &deviceName)
{
    TerminalField(QStringLiteral("PrinterStudentCard"), Variant(deviceName));
}

QString StudentCardPrint(const QString &deviceName, const StudentCardContent &content, bool direct,
                         const QImage &windowPicture)
{
    // Must come before Printer::current(), which would otherwise give the previous printer. As the
    // first local it is destroyed last, after the job and after the returned file name has been
    // taken.
    const CardPrinterRestore restore(deviceName);
    Printer &p = Printer::current();
    const QString refused = QStringLiteral("Ο εκτυπωτής δεν δέχτηκε την εκτύπωση.");
    if (direct) {
        auto report = StudentCardPrintCreate(content);
        const auto doc = platform::report::layoutReport(*report, nullptr);
        QString pdf;
        std::unique_ptr<QPrinter> job = p.openJob(report->title(), &pdf);
        if (!platform::report::printDocument(*doc, *job))
            throw platform::Error(platform::Error::InvalidArgument, refused, QStringLiteral("StudentCardPrint"));
        return pdf;
    }
    const QSize card = StudentCardSizeTwips(content.layout);
    p.setCurrentX(0);
    p.setCurrentY(0);
    p.paintPicture(windowPicture, 0, 0, card.width(), card.height());
    // A job that is not under way, or that cannot be ended, is dropped with killDoc before the
    // error is raised.
    if (!p.isPrinting() || !p.endDoc()) {
        p.killDoc();
        throw platform::Error(platform::Error::InvalidArgument, refused, QStringLiteral("StudentCardPrint"));
    }
    return p.lastOutputFile();
}

}  // namespace varto
