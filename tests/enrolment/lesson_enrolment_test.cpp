/*
 * Tests saving an enrolment without the window: an entry such as the dialog would hand over goes
 * into EnrolmentSave, and the outcome, the tables and the action log are checked. A save spans the
 * enrolment row, its history line, its charges and their integrity marks, and these must all be
 * stored or all be absent. Corrections and renewals carry the row as it was read, so that a row
 * changed or deleted since then is noticed. The last test covers the rules and lists behind the
 * dialog one function at a time.
 */
#include "lesson_enrolment_fixture.h"

#include "core/messages_counters.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "support/scripted_prompts.h"

#include <QFile>

using namespace varto;
using platform::Variant;

namespace {

class LessonEnrolmentSave : public testsupport::LessonEnrolmentTest {};

TEST_F(LessonEnrolmentSave, ANewEnrolmentIsStoredWithItsLineChargesMarksAndAction)
{
    const EnrolmentSaveOutcome out = EnrolmentSave(newEntry(), 1000);
    // ASSERT rather than EXPECT, because the ID used in all the queries below has meaning only
    // after a successful save.
    ASSERT_EQ(out.result, EnrolmentSaveOutcome::Saved) << out.message.toStdString();
    EXPECT_GT(out.ethsiaId, 10);
    // One charge for each of the three lines of scenario 2, which the entry names.
    EXPECT_EQ(out.charges, 3);
    // Another status chosen still stores "+"; empty texts are empty, numbers 0, dates empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT ANEGGR, XARAKTHRAS, BRANCH_CODE, SCHOOL_ID, AGM, MASTER_ID, '[' || MARK1 || ']', "
                                  "INSTANCE, LESSON_ID, MAUHMA, TAJH, KAUHGHTHS, TYPOS_EGGR, SXOL_ETOS, HMEG, EF, "
                                  "TEACH_CRED, '[' || PARAT_YPPO || ']', '[' || PARATHRHS || ']', AA, HMEJ, DMARK, "
                                  "TROPOS_PLHR_KAUHGHTH FROM M_ETHSIA WHERE ETHSIA_ID = %1")
                       .arg(out.ethsiaId)),
              QStringList{QStringLiteral("+|Ε|1|1|7|70|[ ]|200|1|Πιάνο|Α1|21|Αρχάριος|2024-2025|05/10/2024|1|0|[]|[]|0|-|-|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT LINE_TYPE, WRITEN_FROM, INSTANCE FROM M_IST WHERE ETHSIA_ID = %1").arg(out.ethsiaId)),
              QStringList{QStringLiteral("110|Εγγραφή|200")});
    // The join pairs charges with their integrity marks. Three rows with three distinct R values
    // mean one mark for each charge; a missing mark would give "2|2" and a doubled one "4|3".
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT R) FROM M_DEBTS JOIN IntegrityCheck ON R = M_DEBT_ID "
                                  "WHERE ETHSIA_ID = %1").arg(out.ethsiaId)),
              QStringList{QStringLiteral("3|3")});
    // The piano has RELATIVES '2,3', so lessons 2 and 3 are enrolled too, although lesson 3
    // belongs to school 2.
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA WHERE AGM = 7 AND XARAKTHRAS = 'Υ'")), 2) << "the related general lessons";
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Lesson NEW")});
    const QString data = scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionData FROM Actions")).toString();
    EXPECT_TRUE(data.contains(QStringLiteral(";Πιάνο;")) && data.contains(QStringLiteral(";Αρχάριος;"))) << "the row as data";
    // The logged query selects the enrolment just stored, so the row can be found again from the
    // log entry.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions")).toString(),
              QStringLiteral("SELECT * FROM M_ETHSIA WHERE ETHSIA_ID=%1").arg(out.ethsiaId));
}

TEST_F(LessonEnrolmentSave, ARenewalKeepsTheRowAndAddsItsPeriod)
{
    // Must come before storedEntry() reads the row; a change made after that would count as
    // someone else's and the save would be refused.
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET DMARK = '2024-06-30', HMEG = '2023-09-10' WHERE ETHSIA_ID = 10"));
    // A first set of charges, so that the renewal can be seen to add to it: 3 and 3 make the 6
    // checked below.
    ASSERT_EQ(DebtsFromTemplateCreate(7, 10, 1, 2), 3);
    EnrolmentEntry e = storedEntry(QStringLiteral("RENEW"));
    e.instance = 201;
    e.typeText = QString::fromUtf16(kTypeRenewal);
    const EnrolmentSaveOutcome out = EnrolmentSave(e, 1000);
    ASSERT_EQ(out.result, EnrolmentSaveOutcome::Saved) << out.message.toStdString();
    EXPECT_EQ(out.ethsiaId, 10);
    // The query has no condition on the ID, so its single row also proves that the renewal made no
    // second enrolment. AGM is still 7 although the entry left it empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT ETHSIA_ID, DMARK, HMEG, SXOL_ETOS, INSTANCE, TYPOS_EGGR, AGM FROM M_ETHSIA "
                                  "WHERE XARAKTHRAS = 'Ε'")),
              QStringList{QStringLiteral("10|-|05/10/2024|2024-2025|201|Επανεγγραφή (συνεχίζει)|7")});
    // The old registration line keeps period 100, and the renewal line carries the new 201.
    EXPECT_EQ(rows(QStringLiteral("SELECT LINE_TYPE, INSTANCE FROM M_IST ORDER BY M_IST_ID")),
              (QStringList{QStringLiteral("110|100"), QStringLiteral("120|201")}));
    // The fixture stored the schedule row with Active 0; renewing the enrolment switches it on
    // again.
    EXPECT_EQ(rows(QStringLiteral("SELECT Active FROM M_HMERES")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE ETHSIA_ID = 10")), 6);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 6);
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Lesson RENEW")});
}

TEST_F(LessonEnrolmentSave, ACorrectionRefreshesTheRegistrationLineAndLogsAClassChange)
{
    for (const bool changed : {false, true}) {
        // The entry is built anew in each pass because the first save changes the row; an entry
        // read before that save would be refused as changed meanwhile.
        EnrolmentEntry e = storedEntry(QStringLiteral("EDIT"));
        e.classValue = changed ? QStringLiteral("Β1") : QStringLiteral("Α1");
        e.classText = changed ? QStringLiteral("Β΄ τάξη") : QStringLiteral("Α΄ τάξη");
        e.classChanged = changed;
        e.comments = QStringLiteral("Σημείωση");
        const EnrolmentSaveOutcome out = EnrolmentSave(e, 1000);
        ASSERT_EQ(out.result, EnrolmentSaveOutcome::Saved) << out.message.toStdString();
        EXPECT_EQ(out.charges, 0);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT TAJH, COMMENTS, INSTANCE, ANEGGR FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList{QStringLiteral("Β1|Σημείωση|100|+")});
    EXPECT_EQ(rows(QStringLiteral("SELECT LINE_TYPE, TAJH FROM M_IST")), QStringList{QStringLiteral("110|Β1")})
        << "no new line; the class changed reaches the registration line";
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    // The first pass, with the class unchanged, logs one entry; the second logs the ordinary one
    // and then the class change.
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("Lesson EDIT"), QStringLiteral("Lesson EDIT"),
                                      QStringLiteral("Lesson EDIT. User changed class level directly. Β΄ τάξη")}));
}

TEST_F(LessonEnrolmentSave, AFailureAfterTheHistoryLineLeavesNothing)
{
    // The trigger makes the first insert of a charge fail, at a point where the enrolment and its
    // history line have been written. Everything written up to there has to be rolled back, and
    // the trigger's text must reach the operator inside the message.
    exec(branch_, QStringLiteral("CREATE TRIGGER no_charges BEFORE INSERT ON M_DEBTS BEGIN SELECT RAISE(ABORT, 'δίσκος πλήρης'); END"));
    const qint64 before = count(QStringLiteral("M_ETHSIA"));
    for (const QString &action : {QStringLiteral("NEW"), QStringLiteral("RENEW")}) {
        EnrolmentEntry e = action == QLatin1String("NEW") ? newEntry() : storedEntry(action);
        const EnrolmentSaveOutcome out = EnrolmentSave(e, 1000);
        EXPECT_EQ(out.result, EnrolmentSaveOutcome::Failed);
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("Η αποθήκευση του μαθήματος απέτυχε"))) << out.message.toStdString();
        EXPECT_TRUE(out.message.contains(QStringLiteral("δίσκος πλήρης")));
    }
    // From here on the tables are compared with what the fixture left: one history line, the
    // period and date of enrolment 10, the inactive schedule row, and an empty action log.
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA")), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT INSTANCE, HMEG FROM M_ETHSIA WHERE ETHSIA_ID = 10")),
              QStringList{QStringLiteral("100|10/09/2024")});
    EXPECT_EQ(count(QStringLiteral("M_IST")), 1);
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Active FROM M_HMERES")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(actions().isEmpty());
}

TEST_F(LessonEnrolmentSave, ChangedPurgedOrUnknownRowsAndEmptyListsRefuseTheSave)
{
    // Two dialogs read the same enrolment: the second save is refused.
    const EnrolmentEntry first = storedEntry(QStringLiteral("EDIT")), second = storedEntry(QStringLiteral("EDIT"));
    // This save moves the row on, while the second entry still carries the row as it was before.
    ASSERT_EQ(EnrolmentSave(first, 1000).result, EnrolmentSaveOutcome::Saved);
    EnrolmentEntry late = second;
    late.comments = QStringLiteral("άλλο");
    EnrolmentSaveOutcome out = EnrolmentSave(late, 1000);
    EXPECT_EQ(out.result, EnrolmentSaveOutcome::ChangedMeanwhile);
    EXPECT_EQ(out.message, GetMessage(kMsgEnrolmentChangedMeanwhile));

    EnrolmentEntry noClass = newEntry();
    // A reset value stands for a list with nothing picked. The message names the list by its
    // label, so the operator knows which one to fill.
    noClass.classValue.reset();
    EXPECT_EQ(EnrolmentSave(noClass, 1000).message, GetMessage(kMsgEnrolmentListEmpty, {Variant(QStringLiteral("* Τάξη"))}));
    EnrolmentEntry unknown = newEntry();
    // The lesson is looked up by its text, so a name that matches no lesson is refused even though
    // lessonValue still holds a valid ID.
    unknown.lessonText = QStringLiteral("Άρπα");
    out = EnrolmentSave(unknown, 1000);
    EXPECT_EQ(out.result, EnrolmentSaveOutcome::Refused);
    EXPECT_TRUE(out.message.contains(QStringLiteral("«Άρπα»")));

    // Read while the row still exists; after the DELETE there would be nothing to read, and the
    // case is a row that vanishes between reading and saving.
    const EnrolmentEntry gone = storedEntry(QStringLiteral("EDIT"));
    exec(branch_, QStringLiteral("DELETE FROM M_ETHSIA WHERE ETHSIA_ID = 10"));
    EXPECT_EQ(EnrolmentSave(gone, 1000).result, EnrolmentSaveOutcome::Gone);
    // Zero shows two things: the deleted enrolment was not put back by the late correction, and
    // neither of the refused new ones was stored.
    EXPECT_EQ(count(QStringLiteral("M_ETHSIA WHERE XARAKTHRAS = 'Ε'")), 0);
    EXPECT_EQ(count(QStringLiteral("M_IST WHERE LINE_TYPE <> 110")), 0);
    // The one entry comes from the first save; refused saves are not logged.
    EXPECT_EQ(actions(), QStringList{QStringLiteral("Lesson EDIT")});
}

TEST_F(LessonEnrolmentSave, ALessonFoundUnderAnotherIdIsLoggedAndStoredWithTheIdFound)
{
    EnrolmentEntry e = newEntry();
    // The text says Πιάνο, which is lesson 1, while the value says 5, which is Βιολί. The text
    // decides: the save succeeds, reports the mismatch and stores 1.
    e.lessonValue = 5;
    const EnrolmentSaveOutcome out = EnrolmentSave(e, 1000);
    ASSERT_EQ(out.result, EnrolmentSaveOutcome::Saved);
    EXPECT_TRUE(out.mismatch.startsWith(QStringLiteral("Προέκυψε αναντιστοιχία μεταξύ μαθήματος και κωδικού.")));
    QFile log(TextLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();  // the log keeps the system's code page: its Latin part is compared
    // The log gives both numbers: 1 as the lesson found by its name, and 5 as the value that came
    // with the entry.
    EXPECT_TRUE(logged.contains("lLessonID:1 DBCb_LESSON.Text : ") && logged.contains(" DBCb_LESSON.BoundText: 5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LESSON_ID FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(out.ethsiaId)),
              QStringList{QStringLiteral("1")});
}

TEST_F(LessonEnrolmentSave, ExtraChargesMakeAFurtherSetAndLogIt)
{
    // The return value is the number of charges made. They go to the existing enrolment 10, with
    // no entry to save and no new history line.
    EXPECT_EQ(EnrolmentExtraChargesAdd(Variant(7.0), 10, 1, 2), 3);
    EXPECT_EQ(count(QStringLiteral("M_DEBTS WHERE ETHSIA_ID = 10")), 3);
    EXPECT_EQ(actions(), QStringList{QStringLiteral(
                             "Debt scenario added by user. cmdAddDebt_Click. AGM, ETHSIA_ID, lESSON_ID:7, 10, 1")});
}

TEST_F(LessonEnrolmentSave, TheDialogsRulesWithoutTheWindow)
{
    // required entries; a transfer needs the previous school
    QMap<QString, QString> texts{{QStringLiteral("* Μάθημα"), QStringLiteral("Πιάνο")},
                                 {QStringLiteral("* Τάξη"), QStringLiteral(" ")},
                                 {QStringLiteral("Τύπος εγγραφής"), QStringLiteral("Από Μετεγγραφή")},
                                 {QStringLiteral("Κατάσταση"), QStringLiteral("Εγγεγραμμένος")},
                                 {QStringLiteral("Ο καθηγητής αμοίβεται:"), QStringLiteral("Με το μαθητή")}};
    // The keys are the label texts, and the failing ones come back under the same names. A single
    // space counts as missing, and the previous school, absent from the map, counts as missing
    // because the type is a transfer.
    EXPECT_EQ(EnrolmentRequiredFailing(texts),
              (QStringList{QStringLiteral("* Τάξη"), QStringLiteral("Προηγούμενο εκπαιδευτήριο")}));
    // With another type the previous school is no longer required, so the class alone is left.
    texts[QStringLiteral("Τύπος εγγραφής")] = QStringLiteral("Αρχάριος");
    EXPECT_EQ(EnrolmentRequiredFailing(texts), QStringList{QStringLiteral("* Τάξη")});

    // renewal's year of study: raised once for an earlier school year only
    EXPECT_EQ(RenewalYearOfStudy(Variant(QDate(2024, 6, 20)), Variant(2.0), QDate(2024, 10, 5)), 3);
    // 10 September 2024 is already inside the school year that began on 1 September, so the year
    // stays 2; a date of 20 June gives 3. Renewing twice in one school year thus raises it once.
    EXPECT_EQ(RenewalYearOfStudy(Variant(QDate(2024, 9, 10)), Variant(2.0), QDate(2024, 10, 5)), 2);
    // A stored class of Null counts as changed whatever is chosen.
    EXPECT_TRUE(EnrolmentClassChanged(QStringLiteral("Α1"), Variant::null()));
    EXPECT_TRUE(EnrolmentClassChanged(QStringLiteral("Β1"), Variant(QStringLiteral("Α1 "))));
    EXPECT_FALSE(EnrolmentClassChanged(QStringLiteral("Α1"), Variant(QStringLiteral("Α1"))));
    // Empty text, a zero amount and text that is no number all become "0", while a real rate keeps
    // its text, decimal comma included.
    for (const auto &[typed, kept] : {std::pair{"", "0"}, {"0,00", "0"}, {"abc", "0"}, {"12,5", "12,5"}})
        EXPECT_EQ(EnrolmentRateChecked(QString::fromUtf8(typed)), QString::fromUtf8(kept)) << typed;

    const QList<EnrolmentChoice> scenes = EnrolmentScenarioChoices();
    // The result is a position in the list, not a scenario ID: scenario 2 stands second, hence 1.
    // A setting that is no number falls back to the first entry, and an empty list gives -1, which
    // Qt combo boxes take as no selection.
    EXPECT_EQ(EnrolmentDefaultScenario(scenes, Variant(QStringLiteral("2"))), 1);
    EXPECT_EQ(EnrolmentDefaultScenario(scenes, Variant(QStringLiteral("x"))), 0);
    EXPECT_EQ(EnrolmentDefaultScenario({}, Variant(QStringLiteral("2"))), -1);

    // lists: a name with a quote finds its teachers and classes
    const QString jazz = QStringLiteral("Τραγούδι 'Τζαζ'");
    const QList<EnrolmentChoice> teachers = EnrolmentTeacherChoices(jazz, 1);
    // ASSERT, because the lines below index the list and an empty one would be read out of bounds.
    ASSERT_EQ(teachers.size(), 1);
    EXPECT_EQ(teachers[0].text, QStringLiteral("Βασιλείου Άννα"));
    EXPECT_EQ(teachers[0].value.toInt(), 22);
    // Three outcomes: the lesson's own set, set 1 when no lesson is named, and no value for a name
    // that is not among the lessons the function accepts.
    EXPECT_EQ(EnrolmentLessonClassSet(jazz, 1), std::optional<qint64>(2));
    EXPECT_EQ(EnrolmentLessonClassSet(QString(), 1), std::optional<qint64>(1));
    EXPECT_EQ(EnrolmentLessonClassSet(QStringLiteral("Θεωρία"), 1), std::nullopt) << "a general lesson";
    // Set 2 has the single class Τ1; the other three are in set 1.
    EXPECT_EQ(EnrolmentClassChoices(2).size(), 1);
    // Of the six lessons, 1, 4, 5 and 6 are of kind 'Ε' at school 1. Lessons 2 and 3 are 'Υ' and
    // are not offered.
    EXPECT_EQ(EnrolmentLessonChoices(1).size(), 4);
    EXPECT_EQ(EnrolmentTypeChoices().size(), 4);
    EXPECT_EQ(EnrolmentStatusChoices().size(), 3);
    EXPECT_EQ(EnrolmentPayModeChoices().first().text, QStringLiteral("Με το μαθητή"));
}

}  // namespace
