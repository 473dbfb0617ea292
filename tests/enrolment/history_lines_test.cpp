/*
 * Checks the history lines kept for an enrolment: adding one, refreshing the registration line,
 * and refusing when a needed row is missing. An added line is a copy of the enrolment at that
 * moment, so later changes reach it only through a refresh. Refusals are thrown as
 * EnrolmentRefusal with a message number, and a caller that passes its own database can undo
 * earlier lines together with the refused one.
 */
#include "enrolment_fixture.h"

using namespace varto;
using platform::Variant;

namespace {

class HistoryLines : public testsupport::EnrolmentTest {
protected:
    // Ordered by ID, so position 0 is the line added first; the tests below rely on that to find
    // the registration line.
    QStringList lines() const
    {
        return rows(QStringLiteral("SELECT LINE_TYPE, WRITEN_FROM, ETHSIA_ID, AGM, INSTANCE, MAUHMA, TAJH, SXOL_ETOS, "
                                   "TYPOS_EGGR, HMEG, EF, TEACH_NAME, NEA_TAJH FROM M_IST ORDER BY M_IST_ID"));
    }
};

TEST_F(HistoryLines, LinesCopyTheEnrolmentAndNameItsTeacher)
{
    EXPECT_GT(StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew), 0);
    StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryRenewal);
    StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromDeregistration), kHistoryDeregistration);
    // The part shared by all three lines, from ETHSIA_ID to NEA_TAJH. KAUHGHTHS is 0 in the
    // enrolment, which gives the text for "no teacher", and the final "-" is a Null NEA_TAJH.
    const QString copied = QStringLiteral("|10|7|100|Πιάνο|Α1|2024-2025|Κανονική|10/09/2024|1|Χωρίς διδάσκοντα|-");
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("110|Εγγραφή") + copied, QStringLiteral("120|Εγγραφή") + copied,
                                    QStringLiteral("310|Διαγραφή") + copied}));

    // a teacher's lesson gives the teacher's name, surname first
    exec(branch_, QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA) VALUES (3, 'Νικολάου', 'Ελένη')"));
    exec(branch_, QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA) VALUES (21, 3, 'Πιάνο')"));
    // KAUHGHTHS holds a K_ET_ID, not a teacher code: 21 leads to the K_ETHSIA row, its TEACH_CODE
    // 3 leads to K_MASTER, and the name comes from there.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 21 WHERE ETHSIA_ID = 10"));
    const qint64 id = StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryRenewal);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT TEACH_NAME FROM M_IST WHERE M_IST_ID = ") + QString::number(id))
                  .toString(),
              QStringLiteral("Νικολάου Ελένη"));
}

TEST_F(HistoryLines, ARefreshKeepsTheRegisteredClassUnlessTheClassChanged)
{
    StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew);
    StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromDeregistration), kHistoryDeregistration);
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET TAJH = 'Β2', SXOL_ETOS = '2025-2026', EF = 2 WHERE ETHSIA_ID = 10"));

    // With false, the school year and the year of study are refreshed but the class stays Α1,
    // although the enrolment now says Β2.
    UpdateStudentHist(Variant(100), false);
    EXPECT_EQ(lines().at(0),
              QStringLiteral("110|Εγγραφή|10|7|100|Πιάνο|Α1|2025-2026|Κανονική|10/09/2024|2|Χωρίς διδάσκοντα|-"));
    // The period is given as 100.0 here and as 100 above; both must find the same enrolment. With
    // true, the class is copied as well.
    UpdateStudentHist(Variant(100.0), true);
    EXPECT_EQ(lines().at(0),
              QStringLiteral("110|Εγγραφή|10|7|100|Πιάνο|Β2|2025-2026|Κανονική|10/09/2024|2|Χωρίς διδάσκοντα|-"));
    // only the registration line: the deregistration line stays as written
    EXPECT_TRUE(lines().at(1).contains(QStringLiteral("|Α1|2024-2025|")));
}

TEST_F(HistoryLines, MissingRowsRefuseAndWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void()> call;
        long message;
    };
    // The third case gets further than the second: period 100 has an enrolment, but no line has
    // been added in this test, so the registration line is what is missing.
    const Case cases[] = {
        {"no enrolment", [] { StudentHistoryAdd(77, QStringLiteral("Εγγραφή"), kHistoryNew); }, 4},
        {"no enrolment of the period", [] { UpdateStudentHist(Variant(555), true); }, kMsgInstanceMissing},
        {"no registration line", [] { UpdateStudentHist(Variant(100), true); }, kMsgRegistrationLineMissing},
        {"no period at all", [] { UpdateStudentHist(Variant::null(), true); }, kMsgInstanceMissing},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Reached when the call returns normally, so a case that fails to throw is reported by
            // name and the remaining cases still run.
            ADD_FAILURE() << c.name;
        } catch (const EnrolmentRefusal &e) {
            EXPECT_EQ(e.messageNumber(), c.message) << c.name;
            EXPECT_FALSE(e.description().isEmpty()) << c.name;
        }
    }
    EXPECT_EQ(count(QStringLiteral("M_IST")), 0);
}

TEST_F(HistoryLines, ARefusalRollsBackTheCallersWrites)
{
    {
        // Both calls write through this connection, inside the transaction. The first line is
        // added, the second call throws, and the block ends without a commit. The count is taken
        // after the block because the rollback comes when the transaction goes out of scope.
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Transaction t(db);
        StudentHistoryAdd(10, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew, &db);
        EXPECT_THROW(StudentHistoryAdd(78, QString::fromUtf8(kWrittenFromEnrolment), kHistoryNew, &db),
                     EnrolmentRefusal);
    }
    EXPECT_EQ(count(QStringLiteral("M_IST")), 0);
}

}  // namespace
