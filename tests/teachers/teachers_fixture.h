/*
 * Prepares a fresh data folder and working state for each test, and gives the tests short ways to
 * put rows in and read results back. The row helpers write straight to the branch database with
 * SQL, past the checks, defaults and logging of the teachers' code, so a test's starting rows
 * leave no user actions of their own. Results are read from the branch database or from the
 * separate user actions database. The window fixture adds a window opened through the registered
 * maker. Rows and rights must be in place before it is opened if the first display is to show
 * them.
 */
#pragma once
// The teachers' tests' fixtures: a working state on a new data folder with the first branch and
// school current, rows of teachers, lessons, enrolments and absences, and the teachers' window as
// the main window's command opens it.

#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/base/variant.h"
#include "shell/main_commands.h"
#include "core/data_folder_state.h"
#include "support/typing.h"
#include "teachers/frmK_Main.h"
#include "teachers/teacher_records.h"
#include "teachers/teachers.h"

#include <QDir>
#include <QLineEdit>

namespace teachertest {

using namespace varto;
using platform::Variant;

class TeachersTest : public testsupport::WorkingStateTest {
protected:
    // The base class runs first because the steps after it work on the state it prepares. The
    // pictures folder is made only once the new data folder has set its path.
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        QDir().mkpath(s.PicturesFolderPath);
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserOperationsExcluded.clear();
    }

    static QString branch() { return State().BranchDBPath; }

    // EPVNYMO_INDEX is filled here by hand, since the search matches the folded surname and this
    // insert bypasses TeacherSave. The highest code is taken as that of the row just added.
    static qint32 addTeacher(const QString &surname, const QString &name, bool active = true)
    {
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (EPVNYMO, ONOMA, EPVNYMO_INDEX, K_MA_ACTIVE) VALUES (?, ?, ?, ?)"),
             {surname, name, TextGreekUpperOf(surname), active});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(TEACH_CODE) FROM K_MASTER")).toInt());
    }
    static QString TextGreekUpperOf(const QString &s) { return TextGreekUpper(s); }

    // TITLOS 99 and EPIBLEPVN 0 stand for a title without a row and for no supervisor, which the
    // window shows as %ERROR% and as empty text.
    static qint32 addLesson(qint32 teacher, const QString &lesson, qint32 school = 1)
    {
        exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (TEACH_CODE, MAUHMA, SCHOOL, TITLOS, EPIBLEPVN) VALUES (?, ?, ?, 99, 0)"),
             {qint64(teacher), lesson, qint64(school)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_ET_ID) FROM K_ETHSIA")).toInt());
    }

    // KAUHGHTHS takes the lesson's K_ET_ID, not the teacher's code, so an enrolment reaches its
    // teacher through the lesson row.
    static void addEnrolment(qint32 kEtId, qint32 school, const char *mark)
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA) VALUES (7, 'Μαθητής', 'Νίκος')"));
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, SCHOOL_ID, KAUHGHTHS, ANEGGR) VALUES (7, 'Πιάνο', ?, ?, ?)"),
             {qint64(school), qint64(kEtId), QString::fromLatin1(mark)});
    }

    // Absences and bonuses share K_ABSENCE and differ by the BONUS flag. The fixed amount 12.5 is
    // the "before" value the logging test looks for.
    static qint32 addAbsence(qint32 teacher, bool bonus, const QString &mauhma = QStringLiteral("Πιάνο"))
    {
        exec(branch(), QStringLiteral("INSERT INTO K_ABSENCE (TEACH_CODE, Date, \"From\", \"To\", POSON, AITIA, BONUS, MAUHMA) "
                                      "VALUES (?, '2026-10-05', '10:00', '11:00', 12.5, 'Ασθένεια', ?, ?)"),
             {qint64(teacher), bonus, mauhma});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(K_AB_ID) FROM K_ABSENCE")).toInt());
    }

    // Table and column names are joined into the text because a bound parameter cannot stand for
    // an identifier. There is no filter on DELETED, so rows marked as deleted can still be read.
    static Variant rowField(const char *table, const char *key, qint32 id, const char *name)
    {
        return scalar(branch(), QStringLiteral("SELECT ") + QString::fromLatin1(name) + QStringLiteral(" FROM ") +
                                    QString::fromLatin1(table) + QStringLiteral(" WHERE ") + QString::fromLatin1(key) +
                                    QStringLiteral(" = ") + QString::number(id));
    }
    static Variant lessonField(qint32 id, const char *name) { return rowField("K_ETHSIA", "K_ET_ID", id, name); }
    static Variant absenceField(qint32 id, const char *name) { return rowField("K_ABSENCE", "K_AB_ID", id, name); }

    static void addSchoolLesson(const char *name, qint32 school)
    {
        exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, SCHOOL_ID) VALUES (?, ?)"), {QString::fromUtf8(name), qint64(school)});
    }

    static qint32 addGroup(qint32 teacher, const char *name)
    {
        exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME, INDEX_NAME, K_MA_TEACH_CODE, SCHOOL_ID) VALUES (?, ?, ?, 1)"),
             {QString::fromUtf8(name), QString::fromUtf8(name), qint64(teacher)});
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(GROUP_ID) FROM GROUPS")).toInt());
    }

    static Variant teacherField(qint32 code, const char *field) { return rowField("K_MASTER", "TEACH_CODE", code, field); }

    // The title is placed between single quotes as it is, so it must not contain one.
    static int actions(const QString &title)
    {
        return int(scalar(State().UserActionsDBPath, QStringLiteral("SELECT COUNT(*) FROM Actions WHERE ActionTitle = '") + title +
                                                         QStringLiteral("'"))
                       .toInt());
    }
    // The newest action is the one with the highest ID, so read it before another call logs
    // something.
    static Variant lastAction(const char *field)
    {
        return scalar(State().UserActionsDBPath,
                      QStringLiteral("SELECT ") + QString::fromLatin1(field) + QStringLiteral(" FROM Actions ORDER BY ID DESC LIMIT 1"));
    }

    // The birth date is dereferenced at once, so it must be one that TeacherDateRead accepts.
    // Fields not set here let a test see the defaults of the save.
    static TeacherValues card(const QString &surname, const QString &name, const QString &birth = QStringLiteral("01/02/1980"))
    {
        TeacherValues v;
        v.insert(QStringLiteral("EPVNYMO"), Variant(surname));
        v.insert(QStringLiteral("ONOMA"), Variant(name));
        v.insert(QStringLiteral("BIRTHDATE"), Variant(*TeacherDateRead(birth)));
        v.insert(QStringLiteral("FYLO"), Variant(true));
        v.insert(QStringLiteral("K_MA_ACTIVE"), Variant(true));
        return v;
    }
};


class TeachersWindowTest : public TeachersTest {
protected:
    // The window goes before the base class tears down, so its destructor still runs within the
    // test's state. A test that opened none finds a null instance.
    void TearDown() override
    {
        if (frmK_Main *f = TeachersMainInstance())
            delete f;
        TeachersTest::TearDown();
    }

    // The window as the main window's teachers command makes it.
    static frmK_Main *open()
    {
        // Registration has to come before the lookup by name. The cast relies on the maker
        // building a frmK_Main, and the instance check matters because TearDown finds the window
        // through TeachersMainInstance.
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmK_Main"));
        EXPECT_TRUE(bool(maker));
        auto *f = static_cast<frmK_Main *>(maker(nullptr));
        EXPECT_EQ(f, TeachersMainInstance());
        f->show();
        return f;
    }

    static void type(QLineEdit *box, const QString &text)
    {
        box->clear();
        testsupport::typeText(box, text);
    }
};


}  // namespace teachertest
