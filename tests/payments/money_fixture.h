#pragma once
// A data folder of the model databases (see core_state_fixture.h) with what the money tests
// share: the school's series, charges to pay, a document numbered and written in one money write,
// and a look at the counters.

#include "payments/payments.h"

#include "core/core_state_fixture.h"
#include "support/money_invariants.h"
#include "support/scripted_prompts.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QStringList>
#include <optional>

namespace testsupport {

class MoneyTest : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        exec(branch_, QStringLiteral("UPDATE SCHOOLS SET APOD_PREFIX = 'Β', APOD_PREFIX2 = 'Γ', XAPOD_PREFIX = 'Χ'"));
    }
    void setting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {platform::Variant(value), platform::Variant(name)});
    }
    // Receipts ("11.2") numbered by the school's counters instead of the type's own.
    void receiptsBySchool()
    {
        exec(branch_, QStringLiteral("UPDATE MDInvoiseTypes SET InvoiceCounterUseMine = 0 WHERE InvoiceCode = '11.2'"));
    }
    // A charge of the amount with its discount percent and paid part; its id.
    qint64 addCharge(const QString &amount, const QString &discount = QStringLiteral("0"),
                     const QString &paid = QStringLiteral("0"))
    {
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, ACCOUNT_NO, SCHOOL_ID) "
                            "VALUES (7, 'Πιάνο', 'Δόση', ?, ?, ?, '73.00', 1)"),
             {platform::Variant(amount.toDouble()), platform::Variant(discount.toDouble()),
              platform::Variant(paid.toDouble())});
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }
    // A receipt for the charges with the amounts given, as a payment save writes it.
    static varto::MoneyDocument receipt(const varto::DocumentNumber &n, bool onCredit = false)
    {
        varto::MoneyDocument d;
        d.number = n;
        d.date = QDate(2025, 10, 1);
        d.savedAt = QDateTime(QDate(2025, 10, 1), QTime(10, 30));
        d.name = QStringLiteral("Παπαδόπουλος Γιώργος");
        d.agm = 7;
        d.schoolId = 1;
        d.onCredit = onCredit;
        d.paymentSource = platform::Variant(onCredit ? 6 : 1);
        d.userId = 1;
        d.userName = QStringLiteral("Δοκιμαστής");
        d.typeId = platform::Variant(1);
        return d;
    }
    static varto::CashLine lineFor(qint64 charge, const char *amount, double vatRate = 0)
    {
        varto::CashLine l;
        l.chargeId = charge;
        l.account = QStringLiteral("73.00");
        l.reason = QStringLiteral("Πιάνο Δόση");
        l.amount = *platform::Money::fromText(QString::fromLatin1(amount));
        l.vatRate = vatRate;
        return l;
    }
    // The fields of the first row of the query joined by "/": amounts as "42.5", yes/no as 1 or 0,
    // dates as ISO text, Null as "-".
    static QString fields(const QString &db, const QString &sql)
    {
        platform::db::Database d = platform::db::Database::openOwn(db);
        platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const platform::Variant v = rs.field(i).value();
            using T = platform::Variant::Type;
            switch (v.type()) {
            case T::Empty:
            case T::Null: out << QStringLiteral("-"); break;
            case T::Bool: out << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0")); break;
            case T::Int:
            case T::Double:
            case T::Money: out << platform::Money::fromDouble(v.toDouble()).toSqlText(); break;
            case T::Date: out << v.toDateTime().toString(Qt::ISODate).section(QLatin1Char('T'), 0, 0); break;
            default: out << v.toString();
            }
        }
        return out.join(QLatin1Char('/'));
    }
    // Counters that numbering moves: branch AR_APOD/AR_APOD2, common AR_APOD, the receipt type's
    // own, and the AR_APOD of schools 1 and 2.
    QString counters() const
    {
        auto v = [](const QString &db, const char *sql) {
            const platform::Variant x = scalar(db, QString::fromUtf8(sql));
            return x.isNull() ? QStringLiteral("-") : x.toString();
        };
        return QStringList{v(branch_, "SELECT AR_APOD FROM SYSTEM_COUNTERS"),
                           v(branch_, "SELECT AR_APOD2 FROM SYSTEM_COUNTERS"),
                           v(common_, "SELECT AR_APOD FROM SYSTEM_COUNTERS"),
                           v(branch_, "SELECT InvoiceNumber FROM MDInvoiseTypes WHERE InvoiceTypeID = 1"),
                           v(branch_, "SELECT coalesce((SELECT AR_APOD FROM SCHOOLS WHERE SCHOOL_ID = 1), '-')"),
                           v(branch_, "SELECT coalesce((SELECT AR_APOD FROM SCHOOLS WHERE SCHOOL_ID = 2), '-')")}
            .join(QLatin1Char('/'));
    }
};

// Runs `write` with each step of the money write failing in turn (an error thrown at that step),
// calling `afterFailure(step)` after each failed run, until a run gets through every step. Gives
// the number of that last run's failing step, one past the write's steps, or nothing when that run
// did not commit.
template <class Write, class AfterFailure>
std::optional<int> EachMoneyWriteStepFailing(Write write, AfterFailure afterFailure)
{
    int failAt = 1;
    for (;; ++failAt) {
        varto::SetMoneyWriteStepHook([failAt](int step, const QString &what) {
            if (step == failAt)
                throw platform::Error(1, QStringLiteral("failed at ") + what, QStringLiteral("test"));
        });
        varto::MoneyWriteStatus status = varto::MoneyWriteStatus::Busy;
        try {
            status = write();
        } catch (const platform::Error &) {
            afterFailure(failAt);
            continue;
        }
        varto::SetMoneyWriteStepHook({});
        if (status != varto::MoneyWriteStatus::Committed)
            return std::nullopt;
        return failAt;
    }
}

}  // namespace testsupport
