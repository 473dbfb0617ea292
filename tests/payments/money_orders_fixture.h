#pragma once
// A data folder with students and charges for the money-order runs: the operator, the prepared
// folders and the user-action log of a working program.

#include "money_fixture.h"
#include "payments/money_orders.h"

#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "lib/windows_processes.h"
#include "platform/os/codepage.h"
#include "core/working_state.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// Valid Greek tax numbers (check digit right).
inline constexpr char kAfmA[] = "123456783";
inline constexpr char kAfmB[] = "090000045";

class MoneyOrdersTest : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        varto::UserActionsDBEnsure();
        varto::WorkingState &s = varto::State();
        s.setPreparedFolders();
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        QDir().mkpath(s.ScrapFolderPath);
        QDir().mkpath(s.UndoFolderPath);
    }
    void student(int agm, const char *afm, const char *last, const char *first, const char *taxLast = "",
                 const char *taxFirst = "")
    {
        using platform::Variant;
        exec(branch_,
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, AFM, TaxObligedLastName, TaxObligedFirstName) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {Variant(agm), Variant(QString::fromUtf8(last)), Variant(QString::fromUtf8(first)),
              Variant(QString::fromUtf8(afm)), Variant(QString::fromUtf8(taxLast)), Variant(QString::fromUtf8(taxFirst))});
    }
    // A charge of the student due on the date; its key.
    qint64 charge(int agm, const char *due, double amount, double discount = 0, double paid = 0,
                  const char *reason = "Δόση")
    {
        using platform::Variant;
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, MAUHMA, AITIA, XREVSH, DISCOUNT, PISTVSH, HMER_XRE, SCHOOL_ID) "
                            "VALUES (?, 'Πιάνο', ?, ?, ?, ?, ?, 1)"),
             {Variant(agm), Variant(QString::fromUtf8(reason)), Variant(amount), Variant(discount), Variant(paid),
              Variant(QString::fromLatin1(due))});
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }
    static varto::MoneyOrderRunInput october()
    {
        return {varto::MoneyOrderPeriodOf(QDate(2025, 10, 15)), QStringLiteral("  Οκτώβριος  "), 1,
                QStringLiteral("Δοκιμαστής")};
    }
    qint64 count(const QString &sql) const { return scalar(branch_, sql).toInt(); }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file of the program's text files (Windows Greek) as text.
    static QString fileText(const QString &path)
    {
        return platform::os::fromCodePage(bytes(path), platform::os::CodePage::Windows1253);
    }

    ScriptedPrompts prompts_;
};

}  // namespace testsupport
