/*
 * Prepares a data folder with a current branch, school and operator, and gives tests short helpers
 * that insert rows straight into the databases. The helpers build on each other: a lesson takes
 * the code returned by teacher, an enrolment takes a student's number and a lesson's id, and a
 * charge takes the id returned by enrol. Those that return an id read the highest one after their
 * insert, so inserts must come one at a time. throughViewer runs a procedure and turns the report
 * it shows into plain text that a test can search.
 */
#pragma once
// The financial reports' tests: a data folder with the first branch and school current, an
// operator of its own, and rows of teachers, lessons, students, enrolments, charges and documents.

#include "core/data_folder_state.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/base/variant.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <functional>

namespace financialtest {

using namespace varto;
using platform::Variant;

class FinancialReportsTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        // The order matters: the base and the new data folder come before the ids, and the
        // database paths in State() must be set before useOperator and the last UPDATE write
        // through them.
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.setPreparedFolders();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        useOperator(QStringLiteral("Γραμματεία"));
        // An empty list of excluded operations leaves the operator with nothing withheld; a test
        // that needs a refusal sets its own list.
        s.CurrentUserOperationsExcluded.clear();
        s.SchoolYearStart = Variant(QDate(2024, 9, 1));
        exec(branch(), QStringLiteral("UPDATE SCHOOLS SET NAME = 'Ωδείο Κέντρου' WHERE SCHOOL_ID = 1"));
    }

    static QString branch() { return State().BranchDBPath; }
    static QString common() { return State().CommonDBPath; }

    // A new operator (code and name alike), made the current one.
    static void useOperator(const QString &name)
    {
        exec(common(), QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME, USER_ROLE) VALUES (?, ?, 1)"), {name, name});
        // The id is given by the database, so it is read back as the highest one, that of the row
        // just inserted.
        State().CurrentUserID = qint32(scalar(common(), QStringLiteral("SELECT MAX(USER_ID) FROM USERS")).toInt());
        State().CurrentUserCode = name;
    }

    static qint32 teacher(const QString &surname, const QString &name)
    {
        // EPVNYMO_INDEX gets the surname passed through TextGreekUpper, so the row carries both
        // the surname as written and its upper-case form.
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, ?)"),
             {surname, name, TextGreekUpper(surname)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(TEACH_CODE) FROM K_MASTER")).toInt());
    }
    static qint32 lesson(qint32 teachCode, const QString &name, double cardRate = 0)
    {
        exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (TEACH_CODE, MAUHMA, SCHOOL, ANA_MAUHTH) VALUES (?, ?, 1, ?)"),
             {qint64(teachCode), name, cardRate});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_ET_ID) FROM K_ETHSIA")).toInt());
    }
    static void student(qint32 agm, const QString &surname, const QString &name, const QString &father = QStringLiteral("Γιώργος"))
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) VALUES (?, ?, ?, ?, ?)"),
             {qint64(agm), surname, name, father, TextGreekUpper(surname)});
    }

    // The defaults describe a plain enrolment, so a test names just the fields it is about.
    struct Enrolment {
        QString mark = QStringLiteral("+");
        qint32 school = 1;
        QDate enrolled = QDate(2024, 9, 1);
        int way = 1;
        bool ownRate = false;
        double ownAmount = 0;
        bool inDebt = false;
    };
    static qint32 enrol(qint32 agm, qint32 kEtId, const QString &lessonName, const Enrolment &e)
    {
        // An invalid QDate in enrolled is stored as NULL, which is how a test makes an enrolment
        // without a date.
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, SCHOOL_ID, KAUHGHTHS, ANEGGR, HMEG, TROPOS_PLHR_KAUHGHTH, "
                                      "CALC_FROM_HERE, TEACH_CRED, INDEBT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {qint64(agm), lessonName, qint64(e.school), qint64(kEtId), e.mark,
              e.enrolled.isValid() ? Variant(e.enrolled) : Variant::null(), qint64(e.way), e.ownRate, e.ownAmount, e.inDebt});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(ETHSIA_ID) FROM M_ETHSIA")).toInt());
    }

    // By default an unpaid, undiscounted fee of 100, due on 10/9/2024.
    struct Charge {
        QString reason = QStringLiteral("Δίδακτρα");
        QDate due = QDate(2024, 9, 10);
        double amount = 100;
        double discount = 0;
        double paid = 0;
        // Null is different from 0 here: it stores no teacher's credit at all, where 0 would store
        // an amount.
        Variant credit = Variant::null();
        bool fee = true;
        bool deleted = false;
    };
    static qint32 charge(qint32 enrolment, const Charge &c)
    {
        // AGM and ETHSIA_ID are copied from the enrolment's own row, so the charge cannot disagree
        // with it about the student. The enrolment must exist: for an unknown id the SELECT gives
        // no row, nothing is inserted, and the id returned below is not that of a new charge.
        exec(branch(), QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, AITIA, HMER_XRE, XREVSH, DISCOUNT, PISTVSH, TEACHER_CREDIT, "
                                      "ORDIN_FEE, DELETED) SELECT AGM, ETHSIA_ID, ?, ?, ?, ?, ?, ?, ?, ? FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
             {c.reason, c.due, c.amount, c.discount, c.paid, c.credit, c.fee, c.deleted, qint64(enrolment)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(M_DEBT_ID) FROM M_DEBTS")).toInt());
    }

    // Runs the procedure; when a viewer shows, notes its caption and gives the text of the PDF of
    // what it shows ("" when none showed).
    QString throughViewer(const std::function<void()> &procedure)
    {
        const QString pdf = path(QStringLiteral("shown.pdf"));
        if (!testsupport::viewerCapture(procedure, pdf, &caption_))
            return QString();
        QProcess p;
        // The last argument "-" sends the text to standard output, where it is read below; -layout
        // keeps the columns of the page side by side. The pdftotext program has to be on the path,
        // otherwise the text comes back empty.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits at most 30 seconds (the value is in milliseconds).
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    testsupport::ScriptedPrompts prompts_;
    QString caption_;
};

}  // namespace financialtest
