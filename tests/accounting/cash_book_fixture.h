/*
 * Gives the cash book's tests a prepared working state and short ways to fill and read its
 * databases. SetUp builds on the core fixture, then sets the folders, a user, a terminal and the
 * PDF folder; TearDown undoes the PDF folder before the core part goes. Tests then store documents
 * from Doc values and change settings, run the code under test, and read the outcome from the
 * branch database or the action log.
 */
#pragma once
// A data folder of the model databases with what the cash book's tests share: documents of the
// current school (and of another), their lines, the settings and the user-action log.

#include "../core/core_state_fixture.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "platform/report/printer.h"
#include "support/scripted_prompts.h"

#include <QDir>

namespace testsupport {

// Tests fill this by position, as in {"3", "50.00", false, true} for a document on credit, so a
// member added anywhere but at the end shifts the meaning of existing rows. A null mark is stored
// as NULL.
struct Doc {
    const char *number;
    const char *amount;
    bool expense = false;
    bool onCredit = false;
    bool canceled = false;
    bool deleted = false;
    qint32 school = 1;
    const char *date = "2025-10-01";
    const char *name = "Παπαδόπουλος Γιώργος";
    bool script = false;
    bool toBeSent = false;
    const char *mark = nullptr;
    bool checked = false;
};

class CashBookTest : public CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        varto::UserActionsDBEnsure();
        varto::WorkingState &s = varto::State();
        // Must come before the folder paths of State() are used below.
        s.setPreparedFolders();
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.TerminalName = QStringLiteral("ΤΑΜΕΙΟ");
        QDir().mkpath(s.InvoicesFolderPath);
        QDir().mkpath(path(QStringLiteral("pdf")));
        platform::report::setPdfFolder(path(QStringLiteral("pdf")));
    }
    void TearDown() override
    {
        // The PDF folder is set outside the fixture's own members, so it would otherwise still
        // point into this test's folder when the next one starts.
        platform::report::setPdfFolder(QString());
        CoreStateTest::TearDown();
    }
    // Changes an existing row of SYSTEM_ZQ; a name that is not there updates nothing and raises no
    // error.
    void setting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"),
             {platform::Variant(value), platform::Variant(name)});
    }
    // The document's ID; it gets one line of its whole amount.
    qint64 add(const Doc &d)
    {
        using platform::Variant;
        // The amount is read with a decimal point ("12.50"), whatever the locale. TIME carries the
        // day 1899-12-30, the zero day of OLE dates, so it stands for 10:30 alone.
        exec(branch_,
             QStringLiteral("INSERT INTO O_APOD (AR_APOD, AMMOUNT, EXPENSE, ONCREDIT, CANCELED, DELETED, SCHOOL_ID, DATE, "
                            "NAME, SCRIPT, MDToBeSent, myDataMarkNumber, CHECKED, TIME) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1899-12-30 10:30:00')"),
             {Variant(QString::fromUtf8(d.number)), Variant(QString::fromLatin1(d.amount).toDouble()),
              Variant(qint64(d.expense)), Variant(qint64(d.onCredit)), Variant(qint64(d.canceled)),
              Variant(qint64(d.deleted)), Variant(qint64(d.school)), Variant(QString::fromLatin1(d.date)),
              Variant(QString::fromUtf8(d.name)), Variant(qint64(d.script)), Variant(qint64(d.toBeSent)),
              d.mark ? Variant(QString::fromLatin1(d.mark)) : Variant::null(), Variant(qint64(d.checked))});
        // The newest row has the highest ID, which holds as long as nothing else inserts documents
        // between the two statements.
        const qint64 id = scalar(branch_, QStringLiteral("SELECT max(ID) FROM O_APOD")).toInt();
        exec(branch_,
             QStringLiteral("INSERT INTO O_TAMEIO (O_APOD_ID, AMMOUNT, COMMENT, AITIA) VALUES (?, ?, 'σχ', 'Δίδακτρα')"),
             {Variant(id), Variant(QString::fromLatin1(d.amount).toDouble())});
        return id;
    }
    qint64 actions(const QString &title) const
    {
        return scalar(varto::State().UserActionsDBPath,
                      QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = '%1'").arg(title))
            .toInt();
    }
    QString lastActionData() const
    {
        return scalar(varto::State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions ORDER BY ID DESC LIMIT 1"))
            .toString();
    }

    ScriptedPrompts prompts_;
};

}  // namespace testsupport
