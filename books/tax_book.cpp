/*
 * Composes the register lines of a school's enrolments, compares them with those stored in TAXBOOK
 * and, when printing, numbers and saves them. RegisterLinesList drives a run: it lists the changed
 * lines of numbers already given, then the new ones, both through one RegisterLineComposer on one
 * connection. Every line of a run is composed by way of composed(), which notes the enrolment in
 * composingId for the error report. RegisterLineSave opens no transaction itself and relies on its
 * caller's to undo a half-done save.
 */
#include "books/tax_book.h"

#include "books/stored_query.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/os/clock.h"

#include <QCoreApplication>
#include <QHash>
#include <optional>

namespace varto {

using platform::db::Database;
using platform::db::PreparedQuery;

namespace {

RegisterComposeHook composeHook;
qint32 composingId = 0;  // the enrolment whose line is being composed

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// 15 October 2024 gives "15/10/24", eight characters that fill a date column exactly. A null,
// blank or invalid value gives "", which the callers pad to blanks.
QString shortDate(const Variant &v)
{
    if (!v.isDate() && (v.isEmpty() || v.isNull() || textOf(v).trimmed().isEmpty()))
        return QString();
    bool ok = false;
    const QDate d = v.toDate(&ok);
    return ok && d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// ISO text of a date for a bound condition; "" (no condition) for no valid date.
QString isoDate(const Variant &v)
{
    if (v.isEmpty() || v.isNull())
        return QString();
    bool ok = false;
    const QDate d = v.toDate(&ok);
    return ok && d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QString todayCondition(bool todayOnly)
{
    return todayOnly ? platform::os::now().date().toString(Qt::ISODate) : QString();
}

// Column positions of the stored texts 77 and 80.
RegisterSource sourceOf77(const QList<Variant> &r)
{
    // The braces fill RegisterSource in its declaration order, so reordering its members would
    // silently misplace values. Column 1 is skipped because it holds the register number, which
    // changedLinesList reads itself.
    return {qint32(NullToDefault(r.value(0)).toInt()), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6), r.value(7)};
}

// Text 80 has no number column, so each field after the id sits one position earlier than in text
// 77.
RegisterSource sourceOf80(const QList<Variant> &r)
{
    return {qint32(NullToDefault(r.value(0)).toInt()), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
}

QString composed(RegisterLineComposer &composer, qint32 ethsiaId)
{
    // Noted before the hook and the composer run, so that an error raised by either is reported
    // with this enrolment.
    composingId = ethsiaId;
    if (composeHook)
        composeHook(ethsiaId);
    return composer.line(ethsiaId);
}

// The stored lines of the current school by number, read once.
QHash<qint64, QString> storedLines(Database &branch)
{
    QHash<qint64, QString> lines;
    const BoundSql q = GetSQL(81, {qint64(State().CurrentSchoolID)});
    PreparedQuery read(branch, QStringLiteral("SELECT AM, PRINTEDLINE FROM (") + q.sql + QLatin1Char(')'));
    for (const QList<Variant> &r : read.rows(q.params)) {
        const qint64 am = NullToDefault(r.value(0)).toInt();
        // Should a number occur twice, the first row read wins; a plain insert would let the last
        // one replace it.
        if (!lines.contains(am))
            lines.insert(am, textOf(r.value(1)));
    }
    return lines;
}

// Composes again each enrolment that text 77 returns and keeps the lines that differ from the
// stored ones. A number with no stored row compares with an empty text, so any text composed for
// it counts as changed.
void changedLinesList(Database &branch, RegisterLineComposer &composer, bool todayOnly, bool print, QStringList &out)
{
    const QHash<qint64, QString> stored = storedLines(branch);
    // The 0 and 1 are the arguments' own positions, not query values: StoredQuery reads them to
    // learn which argument each placeholder takes. The real values come in rows().
    StoredQuery q(branch, GetSQL(77, {qint64(0), qint64(1)}));
    for (const QList<Variant> &r : q.rows({qint64(State().CurrentSchoolID), todayCondition(todayOnly)})) {
        const RegisterSource source = sourceOf77(r);
        const qint64 number = NullToDefault(r.value(1)).toInt();
        const QString line = composed(composer, source.ethsiaId);
        if (line == stored.value(number))
            continue;
        if (print)
            RegisterLineSave(branch, number, source, line);
        out << line;
        // Only a preview lets pending events run; while printing, their handlers would act inside
        // the open write transaction.
        if (!print)
            QCoreApplication::processEvents();
    }
}

void newLinesList(Database &branch, RegisterLineComposer &composer, bool todayOnly, bool print, QStringList &out)
{
    // A preview only foretells the numbers: with the counter at 41, the rows p = 0 and 1 show 42
    // and 43, and nothing is saved.
    const qint64 last = print ? 0 : NullToDefault(SchoolCounter(QStringLiteral("TAX_AM"), 0)).toInt();
    const QString from = SettingGet(QStringLiteral("TaxBookIncludeOldDebts")).toBool()
                             ? QString()
                             : isoDate(SettingGet(QStringLiteral("SchoolYearStartDate")));
    StoredQuery q(branch, GetSQL(80, {qint64(0), qint64(1), qint64(2)}));
    // The rows are all in a list before the loop starts, so the numbers written into enrolments
    // inside it cannot change what is walked.
    const QList<QList<Variant>> rows = q.rows({from, qint64(State().CurrentSchoolID), todayCondition(todayOnly)});
    for (int p = 0; p < rows.size(); ++p) {
        const RegisterSource source = sourceOf80(rows.at(p));
        // Printing numbers each line inside the run's transaction, so the number printed is the
        // one saved, whatever other computers number meanwhile.
        const qint64 number = print ? NullToDefault(SchoolCounter(QStringLiteral("TAX_AM"), 1)).toInt() : last + p + 1;
        // An enrolment without a number composes with no number column, so the number goes in
        // front. Composing must come before RegisterLineSave: after its write-back the composer
        // would add the number too, and it would show twice. A later composition from the written
        // number gives this same text, so an unchanged line is not listed again.
        const QString line = RegisterNumberText(number) + composed(composer, source.ethsiaId);
        if (print)
            RegisterLineSave(branch, number, source, line);
        out << line;
    }
}

}  // namespace

QString RegisterNumberText(qint64 number)
{
    const QString digits = QString::number(number);
    // 42 gets three blanks in front; 123456 skips the padding and keeps its six digits, which
    // moves the rest of the line one place right.
    return digits.size() >= 5 ? digits : TextPadLeft(digits, 5);
}

QString RegisterChargeText(const Variant &reason, const Money &amount, const Variant &paidOn, const Variant &receipt)
{
    // An amount of 45 becomes "45,00 " and is padded to "   45,00 "; its own last blank separates
    // it from the date.
    return TextPadRight(textOf(reason), 8) + QLatin1Char(' ') + TextPadLeft(amount.toText(2, QLatin1Char(',')) + QLatin1Char(' '), 9) +
           TextPadLeft(shortDate(paidOn), 8) + QLatin1Char(' ') + TextPadLeft(textOf(receipt), 8);
}

QString DebtsTextFormat(const QStringList &charges, int maxDebtsOnLine)
{
    const QString indent(6, QLatin1Char(' '));
    QString text;
    int count = 0;
    for (const QString &charge : charges) {
        // Breaking before a charge, not after one, leaves no empty group at the end. With 2 on a
        // line, three charges give two, a break, then one. With 0 the only break comes before the
        // first charge, since count is at least 1 from then on.
        if (count == maxDebtsOnLine) {
            text += QLatin1Char('^') + indent;
            count = 0;
        }
        text += charge;
        ++count;
    }
    return indent + text;
}

QString RegisterLineFormat(const RegisterLineFields &f, const QString &debtsText)
{
    const qint64 number = NullToDefault(f.number).toInt();
    // Empty parts leave no stray marks: no ". " without a father, no ", " without a town.
    QStringList names{textOf(f.surname).trimmed()};
    if (!textOf(f.father).trimmed().isEmpty())
        names << textOf(f.father).trimmed().left(1) + QLatin1Char('.');
    names << textOf(f.name).trimmed();
    // An empty surname or name would otherwise make the join leave a stray blank.
    names.removeAll(QString());
    const QString name = names.join(QLatin1Char(' '));
    const QString place = (textOf(f.postCode) + QLatin1Char(' ') + textOf(f.town)).trimmed();
    QString address = textOf(f.street).trimmed();
    if (!place.isEmpty())
        address += (address.isEmpty() ? QString() : QStringLiteral(", ")) + place;
    const QString five(5, QLatin1Char(' '));
    // A zero number leaves the column out instead of blanking it, so that newLinesList can put its
    // own number there.
    return (number == 0 ? QString() : RegisterNumberText(number)) + QLatin1Char(' ') + TextPadRight(name, 30) + QLatin1Char(' ') +
           TextPadRight(textOf(f.lesson), 20) + QLatin1Char(' ') + TextSqueezeSpaces(address, 40) + five +
           TextPadRight(shortDate(f.enrolled), 8) + five + TextPadRight(shortDate(f.deregistered), 8) + QLatin1Char('^') + debtsText;
}

// The 0 given to GetSQL is again the argument's position, not an enrolment; the id comes with each
// run. The queries work on the given connection, which must outlive the composer.
struct RegisterLineComposer::Impl {
    StoredQuery enrolment;
    StoredQuery charges;
    int maxDebtsOnLine;
    Impl(Database &db)
        : enrolment(db, GetSQL(79, {qint64(0)})), charges(db, GetSQL(78, {qint64(0)})),
          maxDebtsOnLine(int(SettingGet(QStringLiteral("MaxDebtsOnLine")).toInt()))
    {
    }
};

RegisterLineComposer::RegisterLineComposer(Database &branch) : d_(std::make_unique<Impl>(branch)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
RegisterLineComposer::~RegisterLineComposer() = default;

QString RegisterLineComposer::line(qint32 ethsiaId)
{
    const QList<QList<Variant>> rows = d_->enrolment.rows({qint64(ethsiaId)});
    if (rows.isEmpty())
        return QString();
    // The positions follow the column order of the stored text 79, so the two must change
    // together.
    const QList<Variant> &r = rows.first();
    RegisterLineFields f;
    f.deregistered = r.value(0);
    f.number = r.value(1);
    f.surname = r.value(2);
    f.father = r.value(3);
    f.name = r.value(4);
    f.lesson = r.value(5);
    f.street = r.value(6);
    f.postCode = r.value(7);
    f.town = r.value(8);
    f.enrolled = r.value(9);
    return RegisterLineFormat(f, debts(ethsiaId));
}

QString RegisterLineComposer::debts(qint32 ethsiaId)
{
    QStringList charges;
    const Money hundred = Money::fromUnits(100);
    for (const QList<Variant> &r : d_->charges.rows({qint64(ethsiaId)})) {
        const Money charged = NullToDefault(r.value(1)).toMoney();
        const Money discount = Money::fromDouble(NullToDefault(r.value(2)).toDouble());
        // The discount is a percentage: 50,00 with 10 gives 50 - 50 * 10 / 100 = 45,00. Rounding
        // comes last, on the whole result.
        const Money amount = (charged - charged * discount / hundred).rounded(2);
        charges << RegisterChargeText(r.value(0), amount, r.value(3), r.value(4));
    }
    return DebtsTextFormat(charges, d_->maxDebtsOnLine);
}

QString RegisterLineCompose(qint32 ethsiaId)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    return RegisterLineComposer(branch).line(ethsiaId);
}

QString DebtsTextCompose(qint32 ethsiaId)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    return RegisterLineComposer(branch).debts(ethsiaId);
}

QString PrintedLineGet(qint64 number)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    return storedLines(branch).value(number);
}

void RegisterLineSave(Database &branch, qint64 number, const RegisterSource &source, const QString &line)
{
    const qint64 school = State().CurrentSchoolID;
    QString who = textOf(source.surname) + QLatin1Char(' ') + textOf(source.name);
    const QString onomepvn = TextSqueezeSpaces(who, 50);
    const Variant when = platform::os::now();
    // One order serves both statements: school and number stand last, where the UPDATE has its
    // WHERE and the INSERT its final two columns.
    const QList<Variant> values = {source.agm, qint64(source.ethsiaId), onomepvn,
                                   source.lesson, source.enrolled, when, line, school, number};
    const bool found = PreparedQuery(branch, QStringLiteral("SELECT 1 FROM TAXBOOK WHERE SCHOOL_ID = ? AND AM = ?")).exists({school, number});
    if (found) {
        branch.execute(QStringLiteral("UPDATE TAXBOOK SET AGM = ?, ETHSIA_ID = ?, ONOMEPVN = ?, MAUHMA = ?, HMEG = ?, TIMEMARK = ?, "
                                      "PRINTEDLINE = ? WHERE SCHOOL_ID = ? AND AM = ?"),
                       values);
        return;
    }
    branch.execute(QStringLiteral("INSERT INTO TAXBOOK (AGM, ETHSIA_ID, ONOMEPVN, MAUHMA, HMEG, TIMEMARK, PRINTEDLINE, SCHOOL_ID, AM) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    // This can throw after the row is inserted, so the caller needs a transaction to take the
    // insert back.
    RegisterNumberWriteBack(branch, number, source.ethsiaId, source.instance);
}

void RegisterNumberWriteBack(Database &branch, qint64 number, qint32 ethsiaId, const Variant &instance)
{
    branch.execute(QStringLiteral("UPDATE M_ETHSIA SET AR_MHT_EF = ? WHERE ETHSIA_ID = ?"), {number, qint64(ethsiaId)});
    // Asked before the next statement, which has a count of its own. The M_IST update is not
    // checked: an instance without history rows is accepted.
    if (branch.recordsAffected() == 0)
        throw RegisterEnrolmentMissing{ethsiaId};
    branch.execute(QStringLiteral("UPDATE M_IST SET AR_MHT_EF = ? WHERE INSTANCE = ?"), {number, NullToDefault(instance)});
}

QStringList PrintedLinesList()
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    QStringList lines;
    // Schools may share a number, so the school id settles the order among equal ones.
    for (const QList<Variant> &r : PreparedQuery(branch, QStringLiteral("SELECT PRINTEDLINE FROM TAXBOOK ORDER BY AM, SCHOOL_ID")).rows({}))
        lines << textOf(r.value(0));
    return lines;
}

RegisterListResult RegisterLinesList(const RegisterListInput &in)
{
    RegisterListResult r;
    // Here todayOnly and print have no effect: the stored lines are only read.
    if (in.printed) {
        r.lines = PrintedLinesList();
        return r;
    }
    Database branch = OpenDB(State().BranchDBPath, false, false);
    // Begun before anything is read, so that comparing, numbering and saving share one
    // transaction. A preview takes none.
    std::optional<platform::db::Transaction> t =
        in.print ? TransactionBeginWithin(branch, branch.busyTimeout()) : std::optional<platform::db::Transaction>();
    if (in.print && !t) {
        r.status = RegisterListStatus::Busy;
        return r;
    }
    // Clears the id of an earlier run, so that an error before the first line does not name a
    // stale enrolment.
    composingId = 0;
    try {
        RegisterLineComposer composer(branch);
        changedLinesList(branch, composer, in.todayOnly, in.print, r.lines);
        newLinesList(branch, composer, in.todayOnly, in.print, r.lines);
        // Committing inside the try turns a failure at this point into a status as well.
        if (t)
            t->commit();
    } catch (const RegisterEnrolmentMissing &e) {
        // Dropping the uncommitted transaction rolls it back; the fresh result then discards the
        // lines collected so far, as none of them was kept.
        t.reset();
        r = RegisterListResult();
        r.status = RegisterListStatus::EnrolmentMissing;
        r.ethsiaId = e.ethsiaId;
    } catch (const platform::Error &e) {
        // A preview has nothing to undo, so its error goes on to the caller.
        if (!t)
            throw;
        t.reset();
        r = RegisterListResult();
        if (e.number() == platform::db::err::Locked) {
            r.status = RegisterListStatus::Busy;
            return r;
        }
        r.status = RegisterListStatus::ComposeFailed;
        r.ethsiaId = composingId;
        r.detail = e.description();
    }
    return r;
}

QString RegisterListFailureText(const RegisterListResult &r)
{
    switch (r.status) {
    case RegisterListStatus::Listed: return QString();
    case RegisterListStatus::Busy: return GetMessage(1070);
    case RegisterListStatus::EnrolmentMissing: return GetMessage(1068, {qint64(r.ethsiaId)});
    case RegisterListStatus::ComposeFailed: return GetMessage(1069, {qint64(r.ethsiaId), r.detail});
    }
    return QString();
}

void RegisterComposeHookSet(RegisterComposeHook hook)
{
    // An empty function switches the hook off, as composed() tests it before calling.
    composeHook = std::move(hook);
}

}  // namespace varto
