// The dialog of a general-lesson enrolment: the row it stores when it closes, the teacher removed
// at once, and the charges of the chosen scenario with the debt editor after them.

#include "enrolment/frmS_AddDebt.h"
#include "enrolment/frmS_DebtEdit.h"

#include "enrolment_fixture.h"

#include "support/test_pictures.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace varto;
using platform::Variant;

// The fixture gives student 7 the enrolment 20, with no dates, teacher or pay mode, so the tests
// can see what the dialog fills in by itself. The single teacher has the code 3 but the lesson row
// 21.
class AddDebtTest : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        State().CurrentSchoolID = 1;
        for (const char *sql : {
                 "INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, LESSON_ID, MAUHMA, XARAKTHRAS, SXOL_ETOS, SCHOOL_ID) "
                 "VALUES (20, 7, 2, 'Θεωρία', 'Υ', '2024-2025', 1)",
                 "INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA) VALUES (3, 'Νικολάου', 'Ελένη')",
                 "INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL) VALUES (21, 3, 'Θεωρία', 1)",
                 "INSERT INTO TEMPLATE_DebtScenarios (SCENE_ID, DESCRIPTION) VALUES (1, 'Ειδικά'), (2, 'Θεωρητικά')",
             })
            exec(branch_, QString::fromUtf8(sql));
        line(1, 1, "20/10", "0", "73.02");
        // Scenario 2 has two lines against the one of scenario 1, so the number of debts shows
        // which one was charged.
        line(2, 1, "20/10", "0", "73.02", "Θεωρία 1");
        line(2, 2, "20/11", "0", "73.02", "Θεωρία 2");
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '1' WHERE LINE_NAME = 'DefaultDebtScenario'"));
        // The two defaults differ, which lets the tests see that the dialog takes this one and
        // shows scenario 2.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '2' WHERE LINE_NAME = 'YpMauDefaultDebtScenario'"));
    }
    void TearDown() override
    {
        // The dialog goes before the base fixture takes down what it works on.
        form_.reset();
        EnrolmentTest::TearDown();
    }
    frmS_AddDebt *open()
    {
        // A second call builds the new dialog first, and the assignment then deletes the former
        // one.
        form_ = std::make_unique<frmS_AddDebt>(20, QStringLiteral("Παππάς"));
        form_->show();
        QApplication::processEvents();
        return form_.get();
    }
    // Closes the dialog; the debt editor it opens is noted and closed.
    void exitNoting()
    {
        // Queued before the click, because the modal editor holds the click until it is closed;
        // the timer fires inside the editor's own event loop. If another window or none is modal,
        // nothing is noted.
        QTimer::singleShot(0, [this] {
            if (auto *editor = dynamic_cast<frmS_DebtEdit *>(QApplication::activeModalWidget())) {
                editorActions_ << editor->prpAction();
                editor->close();
            }
        });
        form_->cmdExit->click();
    }
    QStringList row() const
    {
        // The columns come back joined by bars, with dates written day first and a decimal comma.
        return rows(QStringLiteral("SELECT HMEG, DMARK, KAUHGHTHS, TROPOS_PLHR_KAUHGHTH, TEACH_CRED, CALC_FROM_HERE, "
                                   "INDEBT FROM M_ETHSIA WHERE ETHSIA_ID = 20"));
    }
    std::unique_ptr<frmS_AddDebt> form_;
    QStringList editorActions_;
};

TEST_F(AddDebtTest, ClosingUntickedStoresTheRowWithoutCharges)
{
    frmS_AddDebt *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Χρεώσεις [Παππάς Θεωρία]"));
    // The row has no dates, so the dialog offers 1 September and 30 June of the school year
    // 2024-2025.
    EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2024, 9, 1));
    EXPECT_EQ(f->DTPicker1[1]->date(), QDate(2025, 6, 30));
    EXPECT_EQ(f->DBCb_TYPOS_AMOIBHS->currentText(), QStringLiteral("Με το μαθητή")) << "the row has no pay mode";
    EXPECT_EQ(f->Dt_DebtScenes->currentText(), QStringLiteral("Θεωρητικά"));
    EXPECT_EQ(f->Label1_18->text(), QStringLiteral("Θεωρητικά"));
    EXPECT_FALSE(f->Frame2->isVisible());
    EXPECT_FALSE(f->Text1->isEnabled());
    testsupport::saveTestPicture(f, QStringLiteral("frmS_AddDebt"));

    f->DBCb_TEACHER->setCurrentIndex(f->DBCb_TEACHER->findText(QStringLiteral("Νικολάου Ελένη")));
    f->Check2->setChecked(true);
    EXPECT_TRUE(f->Text1->isEnabled());
    // An emptied rate must not stop the closing; it is stored as 0.
    f->Text1->clear();
    f->DTPicker1[0]->setDate(QDate(2024, 10, 1));
    exitNoting();
    EXPECT_FALSE(f->isVisible());
    // The teacher is stored as 21, the K_ETHSIA row, and not as the code 3. The last two values
    // follow the boxes: Check2 was ticked, Check1 was not.
    EXPECT_EQ(row(), QStringList{"01/10/2024|30/06/2025|21|1|0|1|0"});
    EXPECT_EQ(count(QStringLiteral("M_DEBTS")), 0);
    EXPECT_TRUE(editorActions_.isEmpty());
}

TEST_F(AddDebtTest, ClosingTickedChargesTheScenarioAndOpensTheDebtEditorEachTime)
{
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET HMEG = '2024-11-05', TROPOS_PLHR_KAUHGHTH = 2, TEACH_CRED = 12.5 "
                                 "WHERE ETHSIA_ID = 20"));
    // The second round opens a row that is already charged, and the scenario is charged again: 2
    // debts, then 4.
    for (int time = 1; time <= 2; ++time) {
        frmS_AddDebt *f = open();
        EXPECT_EQ(f->DTPicker1[0]->date(), QDate(2024, 11, 5)) << "the row's own date";
        EXPECT_EQ(f->DBCb_TYPOS_AMOIBHS->currentText(), QStringLiteral("Ανά ώρα"));
        f->Check1->setChecked(true);
        EXPECT_TRUE(f->Frame2->isVisible());
        exitNoting();
        EXPECT_EQ(rows(QStringLiteral("SELECT AITIA, ETHSIA_ID FROM M_DEBTS ORDER BY M_DEBT_ID")).size(), 2 * time);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT AITIA FROM M_DEBTS ORDER BY M_DEBT_ID")),
              QStringList({"Θεωρία 1", "Θεωρία 2", "Θεωρία 1", "Θεωρία 2"}));
    // One row for each of the four debts.
    EXPECT_EQ(count(QStringLiteral("IntegrityCheck")), 4);
    // No teacher was chosen, so 0 is stored, while the row's own date, pay mode 2 and rate 12,5
    // survive both closings.
    EXPECT_EQ(row(), QStringList{"05/11/2024|30/06/2025|0|2|12,5|0|1"});
    EXPECT_EQ(editorActions_, QStringList({"NEW", "NEW"}));
}

TEST_F(AddDebtTest, RemovingTheTeacherIsStoredAtOnce)
{
    exec(branch_, QStringLiteral("UPDATE M_ETHSIA SET KAUHGHTHS = 21 WHERE ETHSIA_ID = 20"));
    frmS_AddDebt *f = open();
    EXPECT_EQ(f->DBCb_TEACHER->currentText(), QStringLiteral("Νικολάου Ελένη"));
    f->cmdDelTeacher->click();
    // Read while the dialog is still open, so the change cannot come from the storing at closing.
    EXPECT_EQ(rows(QStringLiteral("SELECT KAUHGHTHS FROM M_ETHSIA WHERE ETHSIA_ID = 20")), QStringList{"0"});
    EXPECT_EQ(f->DBCb_TEACHER->currentIndex(), -1);
}

TEST(GeneralLessonRate, EmptyOrNoNumberIsZero)
{
    EXPECT_EQ(GeneralLessonRate(QString()), 0.0);
    EXPECT_EQ(GeneralLessonRate(QStringLiteral("abc")), 0.0);
    // The comma is the decimal sign, and the blanks around the number are ignored.
    EXPECT_EQ(GeneralLessonRate(QStringLiteral(" 12,5 ")), 12.5);
}

}  // namespace
