/*
 * Builds a data folder with known rows, runs enrolment code against it and reads the tables back
 * as plain text. SetUp lets the base class make the databases, then sets the school year and
 * inserts the lessons and the enrolment that tests start from. Tests add scenario lines with
 * line(), call the routine under test, and compare the stored rows through rows() and count(). The
 * clock is fixed for the life of each test, so dates that routines take from today can be compared
 * exactly.
 */
#pragma once
// A data folder of the model databases (core_state_fixture.h) set for enrolment: school year
// from 01/09/2024, today 05/10/2024, booking account "73.01", lessons with related lessons, one
// student's enrolment (ETHSIA_ID 10, period 100) and a debt scenario, and the helpers that read
// back what the routines wrote.

#include "enrolment/enrolment.h"

#include "core/core_state_fixture.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"

#include "platform/base/money.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

class EnrolmentTest : public CoreStateTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the working state and the two databases written to below come
        // from it.
        CoreStateTest::SetUp();
        varto::State().SchoolYearStart = platform::Variant(QDate(2024, 9, 1));
        // This is an UPDATE, so the BooKingCode row has to exist already; with no such row the
        // statement would change nothing and raise no error.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '73.01' WHERE LINE_NAME = 'BooKingCode'"));
        // RELATIVES takes four shapes here: a list ('2,3'), Null, empty text, and an untidy list
        // with spaces, a letter, a semicolon and a trailing comma.
        for (const char *sql : {
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (1, 'Πιάνο', 'Ε', '2,3', 1)",
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (2, 'Θεωρία', 'Υ', NULL, 1)",
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (3, 'Αρμονία', 'Υ', '', 2)",
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (4, 'Κιθάρα', 'Ε', ' 3 , x;1, ', 1)",
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES (5, 'Βιολί', 'Ε', NULL, 1)",
                 "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID, MAUHMA, INSTANCE, TAJH, KAUHGHTHS, XARAKTHRAS, "
                 "SXOL_ETOS, HMEG, EF, TYPOS_EGGR, SCHOOL_ID) VALUES (10, 7, 1, 'Πιάνο', 100, 'Α1', 0, 'Ε', '2024-2025', "
                 "'2024-09-10', 1, 'Κανονική', 1)",
             })
            exec(branch_, QString::fromUtf8(sql));
    }

    // A scenario line; its TEMPL_DEBT_ID.
    qint64 line(qint64 scene, int order, const char *dDate, const char *amount, const char *account,
                const char *comments = "Δόση")
    {
        // The amount text must parse as Money, because the result is dereferenced without a check.
        // ORDIN_FEE is 1 for each line made here.
        exec(branch_,
             QStringLiteral("INSERT INTO TEMPLATE_DEBTS (SCENAR, AMMOUNT, DEBTORDER, dDate, Comments, ORDIN_FEE, "
                            "ACCOUNT_NO) VALUES (?, ?, ?, ?, ?, 1, ?)"),
             {platform::Variant(scene), platform::Variant(*platform::Money::fromText(QString::fromLatin1(amount))),
              platform::Variant(order), platform::Variant(QString::fromUtf8(dDate)),
              platform::Variant(QString::fromUtf8(comments)), platform::Variant(QString::fromLatin1(account))});
        // The highest ID is that of the row just inserted, as long as IDs are handed out in rising
        // order and nothing else writes to the table in between.
        return scalar(branch_, QStringLiteral("SELECT max(TEMPL_DEBT_ID) FROM TEMPLATE_DEBTS")).toInt();
    }

    // The rows of the query, each row's fields joined by "|" (Null as "-", yes/no as 1 or 0,
    // amounts in Greek text, dates as dd/mm/yyyy).
    QStringList rows(const QString &sql) const
    {
        platform::db::Database d = platform::db::Database::openOwn(branch_);
        platform::db::Recordset rs = d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        QStringList out;
        while (!rs.eof()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const platform::Variant v = rs.field(i).value();
                using T = platform::Variant::Type;
                // Null and Empty print alike. A query that must tell Null from empty text can wrap
                // the column, as in '[' || X || ']': empty text gives "[]", Null stays Null and
                // gives "-".
                if (v.isNull() || v.isEmpty())
                    fields << QStringLiteral("-");
                else if (v.type() == T::Bool)
                    fields << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                else if (v.type() == T::Money)
                    fields << v.toMoney().toGreekText();
                else if (v.type() == T::Date)
                    fields << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
                else
                    fields << v.toString();
            }
            out << fields.join(QLatin1Char('|'));
            rs.moveNext();
        }
        return out;
    }
    qint64 count(const QString &table) const
    {
        // The argument is appended to the SQL as it stands, so a condition may follow the name:
        // "M_DEBTS WHERE ETHSIA_ID = 10".
        return scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // As a member it is in force before SetUp runs and until the fixture is destroyed, so the
    // setup and the test see the same 5 October 2024, 10:30.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2024, 10, 5), QTime(10, 30))};
};

}  // namespace testsupport
