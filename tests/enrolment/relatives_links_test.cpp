/*
 * Checks the enrolments that a lesson brings along through its RELATIVES list, and the marking of
 * rows tied to an enrolment or a student. Adding reads the list of the lesson, given by number or
 * by name, and creates what the student lacks; removal marks untouched rows deleted, and a rebuild
 * adds again what the remaining enrolments still call for. The AssociatedRows functions mark rows
 * in the branch database, while deletions are also recorded in a separate user actions database.
 * That database has to be ensured before its Actions table is queried, and inside a caller's
 * transaction the recording is handed back as steps for the caller to run after the commit.
 */
#include "enrolment_fixture.h"

#include "core/user_actions.h"

using namespace varto;
using platform::Variant;

namespace {

class RelativesLinks : public testsupport::EnrolmentTest {
protected:
    // Gives one line per enrolment with its columns joined by bars, an unset column showing as a
    // dash. The order by ETHSIA_ID puts added rows last, in the order they were added.
    QStringList enrolments(qint64 agm = 7) const
    {
        return rows(QStringLiteral("SELECT LESSON_ID, MAUHMA, SCHOOL_ID, BRANCH_CODE, XARAKTHRAS, DELETED, ANEGGR FROM "
                                   "M_ETHSIA WHERE AGM = ") +
                    QString::number(agm) + QStringLiteral(" ORDER BY ETHSIA_ID"));
    }
};

TEST(RelativeLessonNumbers, WholeNumbersOnlyInTheirOrder)
{
    // Blanks are trimmed, the second 3 is dropped as a duplicate, and 0 and the empty item after
    // the last comma give nothing, which leaves 3 and 12.
    EXPECT_EQ(RelativeLessonNumbers(QStringLiteral(" 3 , 12,3,0,")), (QList<qint64>{3, 12}));
    EXPECT_EQ(RelativeLessonNumbers(QString()), QList<qint64>{});
    EXPECT_EQ(RelativeLessonNumbers(QStringLiteral("0")), QList<qint64>{});
    // An item counts whole or not at all: the first is not read as 2 because of its leading digit,
    // and the negative and the fractional number fall out too, so only 4 stays.
    EXPECT_EQ(RelativeLessonNumbers(QStringLiteral("2) OR 1=1 --,4,-5,6.5")), QList<qint64>{4});
}

TEST_F(RelativesLinks, OnlyTheMissingRelatedLessonsAreAdded)
{
    // Lesson 2 is already held, in a row without school or branch code; those two dashes in the
    // expected list show that the call leaves a held row alone.
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, LESSON_ID, MAUHMA, XARAKTHRAS) VALUES (7, 2, 'Θεωρία', 'Υ')"));
    RelativesLessonLinksAdd(Variant(1), 7);
    const QStringList first = enrolments();
    EXPECT_EQ(first, (QStringList{QStringLiteral("1|Πιάνο|1|-|Ε|0|-"), QStringLiteral("2|Θεωρία|-|-|Υ|0|-"),
                                  QStringLiteral("3|Αρμονία|2|1|Υ|0|-")}));
    RelativesLessonLinksAdd(Variant(QStringLiteral("Πιάνο")), 7);  // by name: nothing more to add
    RelativesLessonLinksAdd(Variant(5), 7);  // no related lessons
    RelativesLessonLinksAdd(Variant(QStringLiteral("Αρμονία")), 7);  // an empty list
    // Whole rows are compared, so a call that rewrote a shown column would fail here just as one
    // that added a row.
    EXPECT_EQ(enrolments(), first);
}

TEST_F(RelativesLinks, OddItemsOfTheListAreLoggedAndPassedOver)
{
    RelativesLessonLinksAdd(Variant(4), 8);  // ' 3 , x;1, '
    // The 3 is used in spite of its blanks and of the bad item after it; the blank last item adds
    // nothing.
    EXPECT_EQ(enrolments(8), QStringList{QStringLiteral("3|Αρμονία|2|1|Υ|0|-")});
    EXPECT_TRUE(logLines_.join(QLatin1Char('\n')).contains(QStringLiteral("x;1"))) << logLines_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RelativesLinks, AMissingLessonRefusesAndAddsNothing)
{
    for (const Variant &lesson : {Variant(42), Variant(QStringLiteral("Τσέλο"))}) {
        try {
            RelativesLessonLinksAdd(lesson, 7);
            // Reached only when the call returns normally; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE() << lesson.toString().toStdString();
        } catch (const EnrolmentRefusal &e) {
            EXPECT_EQ(e.messageNumber(), 5);
            EXPECT_TRUE(e.description().contains(lesson.toString()));
        }
    }
    // The one row is the enrolment the fixture starts with.
    EXPECT_EQ(enrolments().size(), 1);
}

TEST_F(RelativesLinks, RemovalLeavesTouchedRowsAndARebuildBringsBackTheRest)
{
    // lesson 6 names 2, 3, 7, 8, 9; the student holds each in a state of its own
    exec(branch_, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, RELATIVES, SCHOOL_ID) VALUES "
                                 "(6, 'Φλάουτο', 'Ε', '2,3,7,8,9', 1), (7, 'Σολφέζ', 'Υ', NULL, 1), "
                                 "(8, 'Ιστορία', 'Υ', NULL, 1), (9, 'Χορωδία', 'Υ', NULL, 1)"));
    exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, LESSON_ID, MAUHMA, XARAKTHRAS) VALUES (7, 6, 'Φλάουτο', 'Ε')"));
    // Creates the rows for 2, 3, 7, 8 and 9 that the updates below then mark.
    RelativesLessonLinksAdd(Variant(6), 7);
    // Each of the four updates gives one row a different reason to survive the removal: 7 is
    // edited, 8 manual, 9 in debt and 3 has a KAUHGHTHS. Only lesson 2 stays untouched.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET EDITED = 1 WHERE LESSON_ID = 7"));
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET MANUAL = 1 WHERE LESSON_ID = 8"));
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET INDEBT = 1 WHERE LESSON_ID = 9"));
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 21 WHERE LESSON_ID = 3"));
    // the flute enrolment ends: its related rows go, the piano's (2, 3) come back as new rows
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET ANEGGR = '-' WHERE LESSON_ID = 6"));
    RelativesLessonLinksRemove(Variant(6), 7);
    // Removal does not erase the row: lesson 2 remains with DELETED 1 and ANEGGR X.
    EXPECT_EQ(rows(QStringLiteral("SELECT LESSON_ID, DELETED, ANEGGR FROM M_ETHSIA WHERE AGM = 7 AND XARAKTHRAS = 'Υ' "
                                  "ORDER BY ETHSIA_ID")),
              (QStringList{QStringLiteral("2|1|X"), QStringLiteral("3|0|-"), QStringLiteral("7|0|-"),
                           QStringLiteral("8|0|-"), QStringLiteral("9|0|-")}));
    // The piano still names lesson 2, so it is added again. The deleted row is not revived: 2
    // comes last by ETHSIA_ID, and the four surviving rows are not doubled.
    RelativesLessonLinksRebuild(7);
    EXPECT_EQ(rows(QStringLiteral("SELECT LESSON_ID FROM M_ETHSIA WHERE AGM = 7 AND XARAKTHRAS = 'Υ' AND NOT DELETED "
                                  "ORDER BY ETHSIA_ID")),
              (QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                           QStringLiteral("2")}));
}

TEST_F(RelativesLinks, AssociatedRowsOfAnEnrolmentOrAStudent)
{
    UserActionsDBEnsure();
    for (const char *sql : {"INSERT INTO M_DEBTS (AGM, ETHSIA_ID, AITIA) VALUES (7, 10, 'α'), (7, 10, 'β'), "
                            "(7, 10, 'γ'), (7, 11, 'δ'), (8, 12, 'ε')",
                            "INSERT INTO M_HMERES (AGM, ETHSIA_ID, Active) VALUES (7, 10, 1), (7, 11, 1)"})
        exec(branch_, QString::fromUtf8(sql));

    // Takes the three charges of enrolment 10; δ belongs to the same student but to enrolment 11
    // and must stay.
    AssociatedRowsDelete(QStringLiteral("M_DEBTS"), 10);
    EXPECT_EQ(rows(QStringLiteral("SELECT group_concat(AITIA, '') FROM M_DEBTS WHERE DELETED")),
              QStringList{QStringLiteral("αβγ")});
    // Three rows deleted by one call make one action, whose data holds the values of all three.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt(), 1);
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionTitle FROM Actions")).toString(),
              QStringLiteral("Deleted Associated M_DEBTS"));
    const QString data = scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions")).toString();
    for (const char *reason : {";α;", ";β;", ";γ;"})
        EXPECT_TRUE(data.contains(QString::fromUtf8(reason))) << data.toStdString();
    EXPECT_FALSE(data.contains(QStringLiteral(";δ;")));

    // Enrolment 999 matches no row, so δ can only go through the student number; ε of student 8
    // stays. The lower-case table name is accepted as well.
    AssociatedRowsDelete(QStringLiteral("m_debts"), 999, 7);  // the student's rows, whatever the enrolment
    EXPECT_EQ(rows(QStringLiteral("SELECT group_concat(AITIA, '') FROM M_DEBTS WHERE NOT DELETED")),
              QStringList{QStringLiteral("ε")});

    AssociatedRowsDeactivate(QStringLiteral("M_HMERES"), 10);
    EXPECT_EQ(rows(QStringLiteral("SELECT group_concat(Active, '') FROM M_HMERES")), QStringList{QStringLiteral("01")});
    // With a student given, enrolment 0 does not narrow the choice: the row just switched off
    // comes back on and the other stays on.
    AssociatedRowsActivate(QStringLiteral("M_HMERES"), 0, 7);
    EXPECT_EQ(rows(QStringLiteral("SELECT group_concat(Active, '') FROM M_HMERES")), QStringList{QStringLiteral("11")});

    // The table name is checked against what the function allows, so an existing table such as
    // M_MASTER is refused just like text that is no table name.
    for (const char *table : {"M_MASTER", "M_DEBTS; DROP TABLE M_IST", ""})
        EXPECT_THROW(AssociatedRowsDelete(QString::fromUtf8(table), 10), EnrolmentRefusal) << table;
    // Two deletions, two actions: neither the activation calls nor the refusals have added one.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt(), 2);
}

TEST_F(RelativesLinks, InACallersWriteTheActionWaitsForItsCommit)
{
    UserActionsDBEnsure();
    exec(branch_, QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID) VALUES (7, 10)"));
    // Collects the recordings. Written at once, they would stand for deletions that a rollback
    // could still undo.
    AfterCommitSteps after;
    {
        platform::db::Database db = platform::db::Database::open(branch_);
        platform::db::Transaction t(db);
        AssociatedRowsDelete(QStringLiteral("M_DEBTS"), 10, std::nullopt, &db, &after);
        AssociatedRowsDelete(QStringLiteral("M_IST"), 10, std::nullopt, &db, &after);
        t.commit();
    }
    // The commit alone records nothing; the steps take effect only when the caller runs them.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt(), 0);
    EXPECT_EQ(after.size(), 2);
    for (const auto &step : after)
        step();
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE DELETED")), 1);
}

}  // namespace
