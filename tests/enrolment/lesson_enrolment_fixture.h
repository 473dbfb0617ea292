#pragma once
// The enrolment data folder (enrolment_fixture.h) made ready for the enrolment dialog: classes of
// class set 1, teachers of the piano and of a lesson whose name holds a quote, a three-line
// default scenario, the registration line and a schedule row of enrolment 10, the user-action log.

#include "enrolment_fixture.h"

#include "core/user_actions.h"
#include "enrolment/lesson_enrolment.h"

namespace testsupport {

class LessonEnrolmentTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        varto::UserActionsDBEnsure();
        for (const char *sql : {
                 "UPDATE LESSONS SET CLASS_SET = 1",
                 "UPDATE M_ETHSIA SET TYPOS_EGGR = 'Αρχάριος', TROPOS_PLHR_KAUHGHTH = 1, ANEGGR = '+' WHERE ETHSIA_ID = 10",
                 "INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID, CLASS_SET) VALUES (6, 'Τραγούδι ''Τζαζ''', 'Ε', 1, 2)",
                 "INSERT INTO LEVELS (CLASSCODE, GREEK, CLASS_SET, CLASSORDER) VALUES ('Α1', 'Α΄ τάξη', 1, 1), "
                 "('Β1', 'Β΄ τάξη', 1, 2), ('ΥΚ', 'Υπό κατάταξη', 1, 9), ('Τ1', 'Πρώτη φωνής', 2, 1)",
                 "INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (3, 'Νικολάου', 'Ελένη', 'ΝΙΚΟΛΑΟΥ'), "
                 "(4, 'Βασιλείου', 'Άννα', 'ΒΑΣΙΛΕΙΟΥ')",
                 "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL) VALUES (21, 3, 'Πιάνο', 1), "
                 "(22, 4, 'Τραγούδι ''Τζαζ''', 1), (23, 4, 'Πιάνο', 2)",
                 "INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION) VALUES (1, 'Εγγραφή'), (2, 'Δόσεις')",
                 "INSERT INTO M_IST (ETHSIA_ID, AGM, INSTANCE, LINE_TYPE, TAJH) VALUES (10, 7, 100, 110, 'Α1')",
                 "INSERT INTO M_HMERES (ETHSIA_ID, AGM, Active) VALUES (10, 7, 0)",
             })
            exec(branch_, QString::fromUtf8(sql));
        line(2, 1, "01/10", "40", "73.01", "Εγγραφή");
        line(2, 2, "01/11", "60", "73.02", "Δόση Νοεμβρίου");
        line(2, 3, "01/12", "60", "73.02", "Δόση Δεκεμβρίου");
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '2' WHERE LINE_NAME = 'DefaultDebtScenario'"));
    }

    // A new enrolment of student 7 (ID 70) in the piano as the dialog would hand it over.
    varto::EnrolmentEntry newEntry() const
    {
        varto::EnrolmentEntry e;
        e.action = QStringLiteral("NEW");
        e.agm = platform::Variant(7.0);
        e.masterId = platform::Variant(qint64(70));
        e.instance = 200;
        e.lessonText = QStringLiteral("Πιάνο");
        e.lessonValue = 1;
        e.classText = QStringLiteral("Α΄ τάξη");
        e.classValue = QStringLiteral("Α1");
        e.typeText = QString::fromUtf16(varto::kTypeBeginner);
        e.statusValue = QStringLiteral("-");
        e.teacher = 21;
        e.payMode = 1;
        e.hmeg = QDate(2024, 10, 5);
        e.dmark = platform::Variant::null();
        e.ef = QStringLiteral("1");
        e.startSemester = QStringLiteral("1");
        e.sceneId = 2;
        return e;
    }
    // The correction or renewal of enrolment 10 as read now.
    varto::EnrolmentEntry storedEntry(const QString &action) const
    {
        varto::EnrolmentEntry e = newEntry();
        e.action = action;
        e.ethsiaId = 10;
        e.asRead = varto::EnrolmentRead(10);
        e.agm = platform::Variant();
        e.masterId = platform::Variant();
        e.statusValue = QStringLiteral("+");
        e.teacher.reset();
        return e;
    }
    QStringList actions() const
    {
        QStringList out;
        platform::db::Database d = platform::db::Database::openOwn(varto::State().UserActionsDBPath);
        platform::db::Recordset rs =
            d.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"), platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(QStringLiteral("ActionTitle")).toString();
        return out;
    }
};

}  // namespace testsupport
