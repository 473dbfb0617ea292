// The presences window: what it lists for a student or for all, its printed selection, and the
// removal of an entry; opened from the students' card and as the registry makes it.
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "students/StudentsForm.h"
#include "students/frmS_Presents.h"
#include "students/presences_list.h"
#include "students/students.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/viewer_capture.h"
#include "students/students_state.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <tuple>

using namespace varto;
using platform::Variant;

namespace {

// Seeds two students and seven presences around a clock fixed at 5 April 2024, so that the
// window's last month runs from 05/03 to 05/04. Rows 1, 2 and 7 are accepted entries of student 57
// inside it, row 2 on its very first day; row 3 lies one day too early. Row 4 is refused, row 5
// belongs to student 58 and row 6 is marked deleted, so a filter that goes missing shows up as an
// extra line.
class PresentsWindow : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        s.setPreparedFolders();
        QDir().mkpath(s.StudentFoldersPath);
        QDir().mkpath(s.PicturesFolderPath);
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserID = 1;
        UserActionsDBEnsure();
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = '0' WHERE LINE_NAME = 'SearchTimerInterval'"));
        for (const auto &[agm, surname, name] : {std::tuple{57, "Παπάς", "Νίκος"}, std::tuple{58, "Ράλλη", "Άννα"}}) {
            exec(branch_,
                 QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, THLEFVNA, EPVNYMO_INDEX) "
                                "VALUES (?, ?, ?, 'Γιώργος', '2101234567', ?)"),
                 {agm, QString::fromUtf8(surname), QString::fromUtf8(name), TextGreekUpper(QString::fromUtf8(surname))});
            // The enrolment copies MASTER_ID from the student row just inserted, so the generated
            // ID need not be known here.
            exec(branch_, QStringLiteral("INSERT INTO M_ETHSIA (AGM, MASTER_ID, SCHOOL_ID, MAUHMA, XARAKTHRAS, ANEGGR) "
                                         "SELECT AGM, ID, 1, 'Πιάνο', 'Ε', '+' FROM M_MASTER WHERE AGM = ?"),
                 {agm});
        }
        // ID, student, accepted, deleted, day, time
        exec(branch_, QStringLiteral(
                          "INSERT INTO DCardDetect (ID, PersonAGM, Accepted, DELETED, InputDate, InputTime) VALUES "
                          "(1, 57, 1, 0, '2024-04-05', '1899-12-30 18:00:00'), "
                          "(2, 57, 1, 0, '2024-03-05', '1899-12-30 10:00:00'), "
                          "(3, 57, 1, 0, '2024-03-04', '1899-12-30 10:00:00'), "
                          "(4, 57, 0, 0, '2024-04-01', '1899-12-30 11:15:00'), "
                          "(5, 58, 1, 0, '2024-04-02', '1899-12-30 12:00:00'), "
                          "(6, 57, 1, 1, '2024-04-03', '1899-12-30 12:00:00'), "
                          "(7, 57, 1, 0, '2024-04-05', '1899-12-30 08:30:00')"));
    }

    qint64 count(const QString &table) const
    {
        return scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // The list as the grid shows it: per row the visible cells joined by "|".
    static QStringList shown(const frmS_Presents &w)
    {
        // Reads the grid's model through its display text, so dates, times and the yes or no come
        // out as formatted and not as stored. Hidden columns are skipped; showing or hiding a
        // column therefore changes the strings the tests expect.
        QStringList out;
        const QAbstractItemModel *m = w.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                if (!w.DBGrid1->isColumnHidden(c))
                    cells << m->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Clicks the window's print button under the viewer capture, which leaves the report as a PDF,
    // and gives back its text. An empty string comes back when the capture fails; the caption is
    // optional.
    QString printed(frmS_Presents &w, QString *caption = nullptr)
    {
        const QString pdf = path(QStringLiteral("presents.pdf"));
        if (!testsupport::viewerCapture([&] { w.cmdPrint->click(); }, pdf, caption))
            return QString();
        // The "-" sends the text to standard output, so no text file is left beside the PDF.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Made with the fixture, before SetUp runs, and kept until the fixture goes, so opening,
    // refreshing and printing see the same day.
    platform::os::ScopedFixedClock clock_{QDateTime(QDate(2024, 4, 5), QTime(10, 0))};
};

TEST_F(PresentsWindow, TheSelectionTextAndTheBoundNumber)
{
    const QDate from(2024, 3, 5), to(2024, 4, 5);
    // The first flag asks for all students, the last one chooses accepted or refused entries. With
    // false the "57" is printed; with true, as below, the "-1" is left out and Όλοι stands in its
    // place.
    EXPECT_EQ(PresencesSelectionText(from, to, false, QStringLiteral("57"), true),
              QStringLiteral("Από: 05/03/24 μέχρις: 05/04/24. μόνο ο ΑΓΜ: 57. Αποδοχές"));
    EXPECT_EQ(PresencesSelectionText(from, to, true, QStringLiteral("-1"), false),
              QStringLiteral("Από: 05/03/24 μέχρις: 05/04/24. Όλοι. Απορρίψεις"));
    // The student number reaches the query as a bound number: any other text lists nothing.
    for (const char *text : {"57 OR 1=1", "57; DELETE FROM DCardDetect", ""}) {
        // With "57" this same range and these flags would list rows 1, 2 and 7, so an empty result
        // is due to the student text alone.
        const BoundSql q = PresencesListSql(from, to, false, QString::fromUtf8(text), true);
        EXPECT_FALSE(q.sql.contains(QStringLiteral("OR 1=1"))) << text;
        platform::db::Database db = platform::db::Database::openOwn(branch_);
        EXPECT_TRUE(db.openRecordset(q.sql, platform::db::RecordsetType::Snapshot, q.params).eof()) << text;
    }
    // Seven is the number of seeded rows, so the DELETE inside the second text was not run.
    EXPECT_EQ(count(QStringLiteral("DCardDetect")), 7);
}

TEST_F(PresentsWindow, FromTheCardItListsAndPrintsTheStudentsLastMonth)
{
    auto *main = new QMainWindow;
    testsupport::StudentsFormOpen(main);
    StudentsForm *f = StudentsFormInstance(false);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->MasterFindAgm(57));

    QStringList list;
    QString text, caption;
    // Starts as the opposite of what is expected, so the check after the trigger fails if the
    // window did not come up.
    bool optionAll = true;
    QTimer poll;
    poll.setInterval(10);
    // The window is modal and trigger() below comes back after it closes, so what has to be read
    // from it is read by this timer, from inside the window's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *w = dynamic_cast<frmS_Presents *>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Stopped before printing: events also run while the viewer is captured, and another tick
        // would enter this block again.
        poll.stop();
        list = shown(*w);
        optionAll = w->Option1[1]->isChecked();
        testsupport::saveTestPicture(w, QStringLiteral("frmS_Presents"));
        text = printed(*w, &caption);
        // Closes the modal window and so lets trigger() return; without it the test would hang.
        w->cmdEnd->click();
    });
    poll.start();
    f->MenuItem(QStringLiteral("mnuPresents"))->trigger();
    EXPECT_FALSE(optionAll);
    // Newest first, both ends of the range included, refused, deleted and other students left out.
    EXPECT_EQ(list, QStringList({QStringLiteral("57|Παπάς|Νίκος|Γιώργος|2101234567|05/04/2024|18:00:00|Ναι"),
                                 QStringLiteral("57|Παπάς|Νίκος|Γιώργος|2101234567|05/04/2024|08:30:00|Ναι"),
                                 QStringLiteral("57|Παπάς|Νίκος|Γιώργος|2101234567|05/03/2024|10:00:00|Ναι")}));
    EXPECT_EQ(caption, QStringLiteral("Παρουσίες"));
    EXPECT_TRUE(text.contains(QStringLiteral("Από: 05/03/24 μέχρις: 05/04/24. μόνο ο ΑΓΜ: 57. Αποδοχές"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("18:00:00")));
    // The two checks above prove that the print was read, so a missing surname here really means
    // the other student was left out.
    EXPECT_FALSE(text.contains(QStringLiteral("Ράλλη")));

    // The main window goes first and the form is asked for again afterwards, as it may have gone
    // with its parent; deleting a null pointer does nothing.
    delete main;
    delete StudentsFormInstance(false);
}

TEST_F(PresentsWindow, WithoutAStudentOnlyAllAreListedAndRefusedOnesApart)
{
    // Made without a parent, so this pointer is what deletes the window.
    std::unique_ptr<QWidget> made(PresencesFormCreate(nullptr));
    auto *w = dynamic_cast<frmS_Presents *>(made.get());
    ASSERT_NE(w, nullptr);
    w->show();
    // Option1[0] is the single student and Option1[1] all of them; with no student given, the
    // first cannot be chosen.
    EXPECT_FALSE(w->Option1[0]->isEnabled());
    EXPECT_TRUE(w->Option1[1]->isChecked());
    // Rows 1, 2, 5 and 7: accepted, not deleted and inside the month, over both students.
    EXPECT_EQ(shown(*w).size(), 4);
    EXPECT_TRUE(printed(*w).contains(QStringLiteral("Από: 05/03/24 μέχρις: 05/04/24. Όλοι. Αποδοχές")));

    w->Option1[3]->setChecked(true);
    EXPECT_EQ(shown(*w).size(), 4) << "an option alone does not rebuild the list";
    w->cmdRefresh->click();
    // Row 4 is the one refused entry, now shown with Όχι in the last column.
    EXPECT_EQ(shown(*w), QStringList({QStringLiteral("57|Παπάς|Νίκος|Γιώργος|2101234567|01/04/2024|11:15:00|Όχι")}));
    const QString text = printed(*w);
    EXPECT_TRUE(text.contains(QStringLiteral("Όλοι. Απορρίψεις"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Όχι")));
}

TEST_F(PresentsWindow, ADeletedEntryIsAskedAboutMarkedAndLogged)
{
    frmS_Presents w;
    // The label carries the student number into the window, so it is filled before show() for the
    // first list to be limited to 57.
    w.lblAgmParam->setText(QStringLiteral("57"));
    w.show();
    ASSERT_EQ(shown(w).size(), 3);
    // Row 1, counted from 0, is the second newest entry: 08:30 on 5 April, ID 7.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 1));
    {
        // Lives in a block of its own, so that it is gone before the second set of prompts is
        // made.
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::No);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(prompts.lastText(), GetMessage(1171, {Variant(QStringLiteral("57")), Variant(QStringLiteral("05/04/2024")),
                                                        Variant(QStringLiteral("08:30"))}));
        // Button 2 is No, so pressing Enter without reading keeps the entry.
        EXPECT_EQ(prompts.messages().back().request.defaultButton, 2);
    }
    EXPECT_EQ(shown(w).size(), 3);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(platform::ui::Answer::Yes);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(shown(w).size(), 2);
    EXPECT_EQ(count(QStringLiteral("DCardDetect")), 7) << "marked, not removed";
    // ID 7 is the row chosen above, so the mark went to the current row and not to the first one.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT DELETED FROM DCardDetect WHERE ID = 7")).toBool(), true);
    // The log is a database of its own; the logged query names the marked row by its ID.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions")).toString(),
              QStringLiteral("SELECT * FROM DCardDetect WHERE ID=7"));
}

}  // namespace
