/*
 * Turns the lines of a debt scenario into charges. The three creating routines share one path:
 * read the line or lines, fill a NewCharge, and let ChargeWriter insert it with its mark. That
 * work runs in a function handed to EnrolmentWriteRun, which supplies the database to write on.
 * DebtsFromTemplateCreate derives due dates from the scenario and adds identification codes, while
 * DebtsAddOneRecord and DebtExpressAdd make a single charge due today. Those two report a missing
 * line by returning 0 from the function and showing a message afterwards.
 */
#include "enrolment/debts_from_template.h"

#include "enrolment/enrolment_write.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/identity_codes.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <QList>
#include <QRegularExpression>

namespace varto {

using platform::Money;
using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// A line of a debt scenario, as the charges are made from it.
struct TemplateLine {
    qint64 id = 0;
    Money amount;
    int debtOrder = 0;
    // Kept as raw text, because DebtsFromTemplateCreate alone parses it; the routines that charge
    // as of today never look at it.
    QString dayMonth;
    QString comments;
    bool ordinFee = false;
    QString account;
};

// What one new charge holds; the other fields start empty (texts "", numbers 0, dates none).
struct NewCharge {
    qint64 agm = 0;
    qint64 ethsiaId = 0;
    qint64 lessonId = 0;
    QString lessonName;
    QString reason;
    Money amount;
    QDate due;
    TemplateLine line;
};

Money moneyOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? Money() : v.toMoney();
}

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

TemplateLine lineOf(const Recordset &rs)
{
    TemplateLine l;
    l.id = rs.value(QStringLiteral("TEMPL_DEBT_ID")).toInt();
    l.amount = moneyOf(rs.value(QStringLiteral("AMMOUNT")));
    const Variant order = rs.value(QStringLiteral("DEBTORDER"));
    l.debtOrder = order.isNull() ? 0 : int(order.toInt());
    l.dayMonth = textOf(rs.value(QStringLiteral("dDate")));
    l.comments = textOf(rs.value(QStringLiteral("Comments")));
    const Variant fee = rs.value(QStringLiteral("ORDIN_FEE"));
    l.ordinFee = !fee.isNull() && fee.toBool();
    l.account = textOf(rs.value(QStringLiteral("ACCOUNT_NO")));
    return l;
}

QList<TemplateLine> scenarioLines(Database &db, qint64 sceneId)
{
    // The order of this query matters: charges are created in it, and DebtExpressAdd takes its
    // first line.
    const BoundSql q = GetSQL(12, {Variant(sceneId)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    QList<TemplateLine> lines;
    while (!rs.eof()) {
        lines.append(lineOf(rs));
        rs.moveNext();
    }
    return lines;
}

// The lesson's name; a lesson that LESSONS does not hold refuses the charge.
QString lessonName(Database &db, qint64 lessonId)
{
    const BoundSql q = GetSQL(6, {Variant(lessonId)});
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    if (rs.eof())
        throw EnrolmentRefusal(5, GetMessage(5, {Variant(lessonId)}));
    return textOf(rs.value(QStringLiteral("MAUHMA")));
}

// The end of the latest money-order period, or nullopt when no run has been recorded.
std::optional<QDate> moneyOrderPeriodEnd(Database &db)
{
    // date() makes the sort go by day and not by the stored text. A value that cannot be read as a
    // date is treated below as if no run existed.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT PeriodEndDate FROM MoneyOrderActions WHERE PeriodEndDate "
                                                   "IS NOT NULL ORDER BY date(PeriodEndDate) DESC LIMIT 1"),
                                    RecordsetType::ForwardOnly);
    if (rs.eof())
        return std::nullopt;
    bool ok = false;
    const QDate end = rs.field(0).value().toDate(&ok);
    if (!ok || !end.isValid())
        return std::nullopt;
    return end;
}

QDate schoolYearStart()
{
    bool ok = false;
    const QDate start = State().SchoolYearStart.toDate(&ok);
    // An unreadable start falls back to a fixed early date instead of stopping the call. A line of
    // 15/10 then lands in 1900, unless a recorded period end moves it on.
    return ok && start.isValid() ? start : QDate(1899, 12, 30);
}

// Writes charges and their marks through statements prepared once.
class ChargeWriter {
public:
    // The insert has twelve placeholders, which add() fills in column order, so the two lists must
    // be changed together. DISCOUNT and PISTVSH start at 0 and HMER_PLHR as NULL.
    explicit ChargeWriter(Database &db)
        : insert_(db, QStringLiteral(
                          "INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, DISCOUNT, "
                          "PISTVSH, HMER_XRE, HMER_PLHR, DEBTORDER, ACCOUNT_NO, TEMPLATE_ID, ORDIN_FEE, TEACHER_CREDIT, "
                          "AR_APOD, UserPayOff, USER, Version21, Identification, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, "
                          "0, 0, ?, NULL, ?, ?, ?, ?, '', '', '', '', 0, '', 0)")),
          identification_(db, QStringLiteral("UPDATE M_DEBTS SET Identification = ? WHERE M_DEBT_ID = ?")),
          mark_(db, QStringLiteral("INSERT INTO IntegrityCheck (R, X, P) VALUES (?, 0, 0)"))
    {
    }

    qint64 add(const NewCharge &c, bool withIdentification)
    {
        insert_.execute({Variant(c.agm), Variant(c.ethsiaId), Variant(c.lessonId), Variant(c.lessonName),
                         Variant(qint64(State().CurrentSchoolID)), Variant(c.reason), Variant(c.amount),
                         Variant(c.due), Variant(c.line.debtOrder), Variant(c.line.account), Variant(c.line.id),
                         Variant(c.line.ordinFee)});
        // The identification code is derived from this id, which exists only after the insert,
        // hence the second statement. The id is taken before the mark's insert, which could
        // replace the last inserted id.
        const qint64 id = insert_.lastInsertId();
        if (withIdentification)
            identification_.execute({Variant(DebtIdentification(id)), Variant(id)});
        // Writes the same row as IntegrityMarkAdd(), through a statement prepared once for the
        // loop; a change to one belongs in the other.
        mark_.execute({Variant(id)});
        return id;
    }

private:
    PreparedQuery insert_, identification_, mark_;
};

}  // namespace

std::optional<std::pair<int, int>> TemplateDayMonthRead(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    // " 31/4 " passes as (31, 4), since the month's length is left to TemplateDueDate(). "32/1"
    // fails here, and "5/9/2024" has already failed the pattern.
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return std::nullopt;
    return std::make_pair(day, month);
}

QDate TemplateDueDate(int day, int month, const QDate &schoolYearStart, const std::optional<QDate> &periodEnd)
{
    // The day is cut to the month's length separately for each year tried. With a start of
    // 2024-09-01, 29/2 is first 2024-02-29 and then, in the next year, 2025-02-28.
    auto inYear = [&](int year) {
        const QDate first(year, month, 1);
        return QDate(year, month, std::min(day, first.daysInMonth()));
    };
    QDate due = inYear(schoolYearStart.year());
    // With that same start, 15/10 stays at 2024-10-15, while 5/3 would be 2024-03-05 and so
    // becomes 2025-03-05. A date equal to the start is kept.
    if (due < schoolYearStart)
        due = inYear(schoolYearStart.year() + 1);
    // Applied last, to the date already placed in the school year. With a period ending
    // 2024-10-31, 15/10 becomes 2024-11-01 and 15/11 stays as it is.
    if (periodEnd && due <= *periodEnd)
        due = periodEnd->addDays(1);
    return due;
}

QString DebtIdentification(qint64 chargeId)
{
    // Charge 123 becomes "000123" before the check digit is added, while 1234567 is passed on
    // unpadded.
    QString digits = QString::number(chargeId).rightJustified(6, QLatin1Char('0'));
    return LuhnCheckDigitAppend(digits);
}

void IntegrityMarkAdd(qint64 chargeId, Database *caller)
{
    EnrolmentWriteRun(caller, [&](Database &db) {
        db.execute(QStringLiteral("INSERT INTO IntegrityCheck (R, X, P) VALUES (?, 0, 0)"), {Variant(chargeId)});
    });
}

int DebtsFromTemplateCreate(qint64 agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId, Database *caller)
{
    const HourglassScope hourglass;
    // One handle on the common database for the call: the setting and the stored texts share it.
    const Database common = OpenDB(State().CommonDBPath, false, false);
    const Variant bookingSetting = SettingGet(QStringLiteral("BooKingCode"));
    // An empty or missing setting names no booking account: no line is a booking line then.
    const QString booking = bookingSetting.isString() ? bookingSetting.toString().trimmed() : QString();
    return EnrolmentWriteRun(caller, [&](Database &db) {
        const QList<TemplateLine> lines = scenarioLines(db, sceneId);
        if (lines.isEmpty())
            return 0;
        // Every line's due day is checked before anything is written.
        const QDate start = schoolYearStart();
        const std::optional<QDate> periodEnd = moneyOrderPeriodEnd(db);
        // Runs parallel to lines: the due date at position i belongs to the line at position i in
        // the writing loop.
        QList<QDate> dues;
        for (const TemplateLine &l : lines) {
            const auto dayMonth = TemplateDayMonthRead(l.dayMonth);
            if (!dayMonth)
                throw EnrolmentRefusal(kMsgTemplateDateInvalid,
                                       GetMessage(kMsgTemplateDateInvalid,
                                                  {Variant(l.id), Variant(l.comments), Variant(l.dayMonth)}));
            dues.append(TemplateDueDate(dayMonth->first, dayMonth->second, start, periodEnd));
        }
        // Stays true when no booking account is set, which gives all lines the amount 0 below.
        bool booked = true;
        if (!booking.isEmpty()) {
            // Asked once, before the loop inserts anything. Asked again per line, it could find a
            // booking charge made by this very call and turn later booking lines to 0.
            const BoundSql q = GetSQL(13, {Variant(agm), Variant(booking)});
            booked = !db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params).eof();
        }
        // One object serves all the lines: the loop replaces line, amount, due date and reason,
        // while student, enrolment and lesson stay.
        NewCharge c;
        c.agm = agm;
        c.ethsiaId = ethsiaId;
        c.lessonId = lessonId;
        c.lessonName = lessonName(db, lessonId);
        ChargeWriter writer(db);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            c.line = lines.at(i);
            // Take a booking line of 50 and another line of 30: a student without an earlier
            // booking charge gets 50 and 0, one who has it gets 0 and 0.
            c.amount = !booked && c.line.account == booking ? c.line.amount : Money();
            c.due = dues.at(i);
            c.reason = c.line.comments;
            writer.add(c, true);
        }
        return int(lines.size());
    });
}

qint64 DebtsAddOneRecord(qint64 ethsiaId, qint64 templDebtId, const QString &reason, Money amount, Database *caller)
{
    const HourglassScope hourglass;
    // The return type is spelled out because the plain 0 and the qint64 from add() would otherwise
    // deduce different types.
    const qint64 id = EnrolmentWriteRun(caller, [&](Database &db) -> qint64 {
        Recordset line = db.openRecordset(QStringLiteral("SELECT * FROM TEMPLATE_DEBTS WHERE TEMPL_DEBT_ID = ?"),
                                          RecordsetType::ForwardOnly, {Variant(templDebtId)});
        // A missing line ends the function normally with 0, whereas a missing enrolment throws.
        if (line.eof())
            return 0;
        Recordset enrolment = db.openRecordset(QStringLiteral("SELECT AGM, LESSON_ID FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
                                               RecordsetType::ForwardOnly, {Variant(ethsiaId)});
        if (enrolment.eof())
            throw EnrolmentRefusal(4, GetMessage(4, {Variant(ethsiaId)}));
        NewCharge c;
        c.line = lineOf(line);
        c.agm = enrolment.value(QStringLiteral("AGM")).toInt();
        // A null lesson becomes 0, and lessonName() then refuses the charge if its query finds no
        // such lesson.
        c.lessonId = enrolment.value(QStringLiteral("LESSON_ID")).isNull()
                         ? 0
                         : enrolment.value(QStringLiteral("LESSON_ID")).toInt();
        c.ethsiaId = ethsiaId;
        c.lessonName = lessonName(db, c.lessonId);
        // The line's own amount wins: a line of 50 with 80 given charges 50, a line of 0 charges
        // 80.
        c.amount = c.line.amount.isZero() ? amount : c.line.amount;
        c.due = platform::os::today();
        c.reason = reason.isEmpty() ? c.line.comments : reason;
        return ChargeWriter(db).add(c, false);
    });
    // The box opens after EnrolmentWriteRun() has returned, so the write function is not held up
    // waiting for the operator. A caller that passed its database may still have its transaction
    // open.
    if (id == 0)
        platform::ui::messageBox(QStringLiteral("DebtsAddOneRecord. Δεν βρέθηκε TEMPL_DEBT_ID:") +
                                 QString::number(templDebtId));
    return id;
}

qint64 DebtExpressAdd(qint64 agm, qint64 ethsiaId, qint64 lessonId, qint64 sceneId, Money amount, Database *caller)
{
    const HourglassScope hourglass;
    const qint64 id = EnrolmentWriteRun(caller, [&](Database &db) -> qint64 {
        const QList<TemplateLine> lines = scenarioLines(db, sceneId);
        if (lines.isEmpty())
            return 0;
        NewCharge c;
        // The first line supplies order, account, fee flag and comments. Its AMMOUNT and day are
        // ignored, so an unreadable day does not stop an express charge.
        c.line = lines.first();
        c.agm = agm;
        c.ethsiaId = ethsiaId;
        c.lessonId = lessonId;
        c.lessonName = lessonName(db, lessonId);
        c.amount = amount;
        c.due = platform::os::today();
        c.reason = c.line.comments;
        return ChargeWriter(db).add(c, false);
    });
    if (id == 0)
        platform::ui::messageBox(QStringLiteral("Δεν υπάρχει express template"));
    return id;
}

}  // namespace varto
