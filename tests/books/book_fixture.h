/*
 * Prepares the databases that the registry book tests work on and gives them helpers to add rows
 * and read them back. SetUp fixes the clock, creates the folder, fills the shared working state
 * and then inserts the reference rows. The helpers take their database paths from that state at
 * each call, so they can be used only after SetUp. addEnrolment returns the id that addExam needs.
 * Archived books go to a separate registry database, and shellRows reads encrypted databases from
 * outside the program.
 */
#pragma once
// A data folder for the registry books: two schools, classes of status 0 and 1, lessons with their
// book order, faculty and department, teachers with supervisors, Greek students (accents, empty
// parts), enrolments, exam lines and charges. The school year starts on 01/09/2024 and today is
// 15/03/2025. Rows are added by small helpers, so each test states the data that matters to it.

#include "core/data_folder_state.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "platform/base/variant.h"
#include "platform/db/key.h"
#include "platform/os/clock.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <optional>

namespace booktest {

using platform::Variant;

// An enrolment of the fixture, with what most tests change.
struct Enrolment {
    // A null QString is stored as NULL in the surname and name columns, while an empty but not
    // null one stays an empty text. The Variant fields go through nullable(), which makes no such
    // difference.
    QString surname = QStringLiteral("Παπαδοπούλου");
    QString name = QStringLiteral("Ελένη");
    Variant father = Variant(QStringLiteral("Γεώργιος"));
    Variant birth = Variant(QDate(2012, 5, 4));
    Variant street = Variant(QStringLiteral("Ερμού 12"));
    Variant postCode = Variant(QStringLiteral("10563"));
    Variant town = Variant(QStringLiteral("Αθήνα"));
    Variant classCode = Variant(QStringLiteral("Α1"));
    Variant enrolled = Variant(QDate(2024, 10, 15));
    // Written to the enrolment as given and not taken from the lesson. A test that picks lesson 3
    // has to set school 2 itself if the two are to agree.
    qint32 school = 1;
    qint32 lesson = 1;  // LESSONS row: 1 Πιάνο (school 1), 2 Βιολί (school 1), 3 Κιθάρα (school 2)
    qint32 teacherLesson = 1;  // K_ETHSIA row: 1 teacher 1 supervised by 3, 2 teacher 2 alone
    QString kind = QStringLiteral("Νέα εγγραφή");
    Variant transferFrom;
    Variant remark;
    Variant supervisor;
};

class BookTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // Starts before the data folder is made, so whatever asks this clock while the folder is
        // being created already sees 15/03/2025.
        clock_.emplace(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
        useNewDataFolder();
        varto::WorkingState &s = varto::State();
        QDir().mkpath(s.PicturesFolderPath);
        QDir().mkpath(s.ScrapFolderPath);
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        s.CurrentUserOperationsExcluded.clear();
        // The start of the school year is held twice, in the working state and as a setting
        // written as text. A test that moves it should change both, or the two will disagree.
        s.SchoolYearStart = Variant(QDate(2024, 9, 1));
        s.PickListResult = Variant(QString());
        varto::SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(QStringLiteral("01/09/2024")));
        referenceRows();
    }
    void TearDown() override
    {
        // Released before the base class cleans up, in the reverse order of SetUp.
        clock_.reset();
        WorkingStateTest::TearDown();
    }

    static QString branch() { return varto::State().BranchDBPath; }

    static void referenceRows()
    {
        const QString b = branch();
        // Only school 2 is inserted. The lessons and enrolments of school 1 rely on the school
        // that the new data folder already has.
        exec(b, QStringLiteral("INSERT INTO SCHOOLS (SCHOOL_ID, NAME) VALUES (2, 'Σχολή Πειραιά')"));
        // The doubled quotes are SQL escapes: 'Α'' τάξη' is stored with one apostrophe. ΑΝ is the
        // only class here with STATUS 1.
        exec(b, QStringLiteral("INSERT INTO LEVELS (CLASSCODE, GREEK, STATUS, CLASS_SET, CLASSORDER, FULL_NAME) VALUES "
                               "('Α1', 'Α'' Προκαταρκτική', 0, 1, 1, 'Α'' τάξη Προκαταρκτικής'), "
                               "('Β1', 'Β'' Προκαταρκτική', 0, 1, 2, 'Β'' τάξη Προκαταρκτικής'), "
                               "('ΑΝ', 'Ανώτερη', 1, 1, 9, 'Ανώτερη τάξη')"));
        // Lessons 1 and 2 name each other in RELATIVES and lesson 3 names none, so both situations
        // are at hand.
        exec(b, QStringLiteral("INSERT INTO LESSONS (LESSON_ID, MAUHMA, XARAKTHRAS, SCHOOL_ID, BOOK_ORDER, SXOLH, TMHMA, RELATIVES) VALUES "
                               "(1, 'Πιάνο', 'Ε', 1, 1, 'Πληκτροφόρα', 'Κλασικό', '2'), "
                               "(2, 'Βιολί', 'Ε', 1, 2, 'Έγχορδα', 'Κλασικό', '1'), "
                               "(3, 'Κιθάρα', 'Ε', 2, 3, 'Έγχορδα', 'Σύγχρονο', NULL)"));
        exec(b, QStringLiteral("INSERT INTO K_MASTER (TEACH_CODE, EPVNYMO, ONOMA, PATRVNYMO) VALUES "
                               "(1, 'Μουσικού', 'Άννα', 'Ιωάννης'), (2, 'Δημητρίου', 'Νίκος', 'Πέτρος'), "
                               "(3, 'Επόπτη', 'Σοφία', 'Κώστας')"));
        // EPIBLEPVN holds the TEACH_CODE of the supervisor: teacher 1 is under teacher 3, and 0
        // means that there is none.
        exec(b, QStringLiteral("INSERT INTO K_ETHSIA (K_ET_ID, TEACH_CODE, MAUHMA, SCHOOL, EPIBLEPVN) VALUES "
                               "(1, 1, 'Πιάνο', 1, 3), (2, 2, 'Βιολί', 1, 0)"));
    }

    // Adds the student and the enrolment; the enrolment's id.
    static qint32 addEnrolment(const Enrolment &e)
    {
        const QString b = branch();
        // Every call makes a new student, even for the same name. An empty table gives 101, the
        // next call 102, and the enrolment's INSTANCE is ten times that, such as 1010.
        const qint64 agm = scalar(b, QStringLiteral("SELECT IFNULL(MAX(AGM), 100) + 1 FROM M_MASTER")).toInt();
        exec(b, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, BIRTHDATE, ODOS, TK, POLH) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {agm, e.surname.isNull() ? Variant::null() : Variant(e.surname), e.name.isNull() ? Variant::null() : Variant(e.name),
              nullable(e.father), nullable(e.birth), nullable(e.street), nullable(e.postCode), nullable(e.town)});
        // The name is copied from LESSONS into the enrolment and the charge, so e.lesson has to be
        // one of the reference rows.
        const QString lessonName = scalar(b, QStringLiteral("SELECT MAUHMA FROM LESSONS WHERE LESSON_ID = %1").arg(e.lesson)).toString();
        exec(b, QStringLiteral("INSERT INTO M_ETHSIA (AGM, INSTANCE, LESSON_ID, MAUHMA, TAJH, HMEG, SXOL_ETOS, SCHOOL_ID, ANEGGR, "
                               "TYPOS_EGGR, METEGGRAFH, KAUHGHTHS, SUPERVISOR, PARAT_YPPO, LASTISTID, XARAKTHRAS) "
                               "VALUES (?, ?, ?, ?, ?, ?, '2024-2025', ?, '+', ?, ?, ?, ?, ?, 0, 'Ε')"),
             {agm, agm * 10, qint64(e.lesson), lessonName, nullable(e.classCode), nullable(e.enrolled), qint64(e.school), e.kind,
              nullable(e.transferFrom), qint64(e.teacherLesson), nullable(e.supervisor), nullable(e.remark)});
        const qint32 id = qint32(scalar(b, QStringLiteral("SELECT MAX(ETHSIA_ID) FROM M_ETHSIA")).toInt());
        // Each enrolment also gets one charge of 45 dated 2024-10-01. Tests that count or sum
        // charges have to allow for it.
        exec(b, QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, LESSON_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, PISTVSH, HMER_XRE) "
                               "VALUES (?, ?, ?, ?, ?, 'Δίδακτρα Οκτωβρίου', 45, 0, '2024-10-01')"),
             {agm, qint64(id), qint64(e.lesson), lessonName, qint64(e.school)});
        return id;
    }

    // An exam line of the enrolment: 210 promotion, 220 repeat exam, 240 placement.
    static void addExam(qint32 ethsiaId, int lineType, const QDate &date, bool deleted = false)
    {
        // INSTANCE is copied from the enrolment by the SELECT, so an id that does not exist adds
        // no line and raises no error. The enrolment's LASTISTID stays 0; a test that needs it
        // must set it.
        exec(branch(), QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, INSTANCE, LINE_TYPE, HMEJ, DELETED) "
                                      "SELECT ETHSIA_ID, INSTANCE, ?, ?, ? FROM M_ETHSIA WHERE ETHSIA_ID = ?"),
             {qint64(lineType), date, deleted, qint64(ethsiaId)});
    }

    // A main book archived in the registry-book database.
    static void addArchivedBook(const QString &semester, const QDate &to, qint32 school = 1, bool child = false)
    {
        // Adds the REGIST row alone, without a table of lines, so it suits tests that only look at
        // which books exist. Two calls for the same semester get the same TableName. From and To
        // are quoted because they are SQL keywords.
        exec(varto::State().RegistryBookDBPath,
             QStringLiteral("INSERT INTO REGIST (TableName, Title, SchoolYear, BranchID, SchoolID, Semester, \"From\", \"To\", IsChild) "
                            "VALUES (?, 'Μαθητολόγιο 2024-2025', '2024-2025', 1, ?, ?, '2024-09-01', ?, ?)"),
             {QStringLiteral("001") + semester + QStringLiteral("-2025/02/01-10:00:00"), qint64(school), semester, to, child});
    }

    // An archived book: its REGIST row and its table of lines (the 25 fields of a book line).
    struct ArchivedLine {
        ArchivedLine(const Variant &instance, qint32 am, qint32 aa, const QString &name = QStringLiteral("Παπαδοπούλου Ελένη"))
            : instance(instance), am(am), aa(aa), name(name)
        {
        }
        Variant instance;
        qint32 am = 0;
        qint32 aa = 0;
        QString name;
        QString lesson = QStringLiteral("Πιάνο");
        Variant page;
    };
    // Both id and table have to differ between the books of one test, since the id is written as
    // given and the table is really created.
    struct ArchivedBookRow {
        qint32 id = 1;
        QString table = QStringLiteral("001A-2025/02/01-10:00:00");
        QString semester = QStringLiteral("A");
        QString schoolYear = QStringLiteral("2024-2025");
        qint32 school = 1;
        Variant shortOrder = Variant(1);
        bool schoolsAll = false;
        bool child = false;
        qint32 parent = 0;  // 0: the book itself
        bool locked = false;
        Variant to = Variant(QDate(2025, 1, 31));
        QList<ArchivedLine> lines;
    };
    static void addBook(const ArchivedBookRow &b)
    {
        const QString reg = varto::State().RegistryBookDBPath;
        // A parent of 0 is replaced by the book's own id, so book 1 is stored with ParentID 1. The
        // semester is the Latin A in its column, but the title shows the Greek letter.
        exec(reg,
             QStringLiteral("INSERT INTO REGIST (ID, TableName, Title, SchoolYear, BranchID, SchoolID, ShortOrder, Semester, SchoolsAll, "
                            "\"From\", \"To\", Stamp, \"User\", PrintDate, SumText, IsChild, ParentID, ParentTableName, CertifiedLocked) "
                            "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, '2024-09-01', ?, '2025-02-01 10:00:00', 'Δοκιμαστής', "
                            "'Σάββατο, 1 Φεβρουαρίου 2025', 'Πιάνο....1', ?, ?, ?, ?)"),
             {b.id, b.table, QStringLiteral("Μαθητολόγιο %1' εξαμήνου %2  ").arg(b.semester == QLatin1String("A") ? QStringLiteral("Α") : QStringLiteral("Β"), b.schoolYear),
              b.schoolYear, b.school, b.shortOrder, b.semester, b.schoolsAll, nullable(b.to), b.child, b.parent ? b.parent : b.id,
              b.table, b.locked});
        // The table name contains hyphens, slashes and colons, so it works only inside the square
        // brackets, here and in the insert below.
        exec(reg, QStringLiteral("CREATE TABLE [%1] (INSTANCE_ID DOUBLE, AGM DOUBLE, AA INTEGER, AM INTEGER, NAME TEXT(100), "
                                 "NAME_INDEX TEXT(100), FNAME TEXT(30), ETOSGEN TEXT(4), ADDRESS TEXT(60), HMEG DATETIME, "
                                 "CLASSNAME TEXT(50), CLASSORDER INTEGER, TEACHER TEXT(50), MAUHMA TEXT(50), PARAT TEXT(250), "
                                 "LESSONORDER INTEGER, SXOLH TEXT(50), TMHMA TEXT(50), PAGENO INTEGER, LessonID INTEGER DEFAULT 0, "
                                 "K_MASTER_TEACH_CODE INTEGER DEFAULT 0, M_ETHSIA_ETHSIA_ID INTEGER DEFAULT 0, "
                                 "M_ETHSIA_LASTISTID INTEGER DEFAULT 0, BranchID INTEGER DEFAULT 0, SchoolID INTEGER DEFAULT 0)")
                           .arg(b.table));
        // Only the fields that the tests set are filled. The others stay NULL or at their default
        // of 0, and LESSONORDER is 1 on each line.
        for (const ArchivedLine &l : b.lines)
            exec(reg, QStringLiteral("INSERT INTO [%1] (INSTANCE_ID, AM, AA, NAME, MAUHMA, PAGENO, LESSONORDER) VALUES (?, ?, ?, ?, ?, ?, 1)").arg(b.table),
                 {l.instance, l.am, l.aa, l.name, l.lesson, nullable(l.page)});
    }

    // The rows of a query on an encrypted database, read by the sqlcipher shell with the
    // installation key: one list of fields (joined by "|") per row.
    static QStringList shellRows(const QString &db, const QString &sql)
    {
        QProcess p;
        p.start(QStringLiteral("sqlcipher"), {db});
        // Without the shell a single explaining row is returned instead of an empty list, so a
        // test that expects no rows fails with a readable reason.
        if (!p.waitForStarted())
            return {QStringLiteral("sqlcipher did not start")};
        const QByteArray key = platform::db::detail::rawKey();
        // The key has to come first and the page size before anything is read, or the file cannot
        // be decrypted. The query is given without its final semicolon, which is added here.
        p.write("PRAGMA key = \"" + key + "\";\nPRAGMA cipher_page_size = 4096;\n.headers off\n.mode list\n" + sql.toUtf8() +
                ";\n.quit\n");
        p.closeWriteChannel();
        p.waitForFinished(20000);
        // Empty lines are dropped, so a row whose only field is empty is not returned, and a field
        // that contains a line break becomes two rows.
        QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Setting the key makes the shell answer "ok", which is not a row of the query. A real row
        // that reads just "ok" would be removed with it.
        rows.removeAll(QStringLiteral("ok"));
        return rows;
    }

    static QStringList workTables()
    {
        return shellRows(varto::State().WorkDBPath,
                         QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'ZQ%' ORDER BY name"));
    }

private:
    static Variant nullable(const Variant &v) { return v.isEmpty() ? Variant::null() : v; }
    // Optional, so that the fixed time begins in SetUp and ends in TearDown instead of lasting as
    // long as the test object.
    std::optional<platform::os::ScopedFixedClock> clock_;
};

}  // namespace booktest
