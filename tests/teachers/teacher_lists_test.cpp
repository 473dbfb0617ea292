// The prints of the teachers' window: the general list, the labels, the two teaching-staff lists
// and the file of a teacher's students and groups.

#include "prints_fixture.h"

#include "lib/registry.h"
#include "support/recording_launcher.h"
#include "teachers/teacher_lists.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace teachertest {
namespace {

using testsupport::RecordingLauncher;

// Common ground of the list tests: card() writes teachers whose printed address and phone follow
// from the surname, and menuItem() finds the entry whose trigger() starts a print.
// StudentsGroupsFile below builds on it too.
class TeacherLists : public TeacherPrintsTest {
protected:
    // Street and phone are built from the surname so that a test can work out what a print must
    // show. "Αλεξίου" has 7 letters, so its phone is 2310- with 7 and 11, "2310-711"; the 7 after
    // the street name is fixed and has nothing to do with the length.
    static qint32 card(const QString &surname, const QString &name, bool active, bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO K_MASTER (EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, K_MA_ACTIVE, DELETED, ODOS, TK, "
                                      "POLH, THLEFVNA) VALUES (?, ?, 'Γεώργιος', ?, ?, ?, ?, '54622', 'Θεσσαλονίκη', ?)"),
             {surname, name, TextGreekUpper(surname), active, deleted, QStringLiteral("Οδός ") + surname + QStringLiteral(" 7"),
              QStringLiteral("2310-") + QString::number(surname.size()) + QStringLiteral("11")});
        // The new row's code is read back as the highest in the table, so this has to follow the
        // insert directly and counts on codes that rise.
        return qint32(scalar(branch(), QStringLiteral("SELECT MAX(TEACH_CODE) FROM K_MASTER")).toInt());
    }
    static QAction *menuItem(frmK_Main *f, const char *name)
    {
        for (QAction *a : f->mnuPrintOutItems)
            if (a->objectName() == QLatin1String(name))
                return a;
        // ADD_FAILURE and not an ASSERT, because gtest's fatal assertions need a function that
        // returns void.
        ADD_FAILURE() << name;
        return nullptr;
    }
};

TEST_F(TeacherLists, GeneralListAndLabelsFollowTheChoiceOfActiveTeachers)
{
    // Entered out of alphabetical order, so the surname order checked below cannot come from the
    // order of entry.
    card(QStringLiteral("Ζαχαρίου"), QStringLiteral("Ελένη"), true);
    card(QStringLiteral("Αλεξίου"), QStringLiteral("Πέτρος"), true);
    card(QStringLiteral("Βλάχος"), QStringLiteral("Κώστας"), false);
    // Active and deleted at once: only the deleted mark can keep this card out, whichever choice
    // is made.
    card(QStringLiteral("Δούκας"), QStringLiteral("Άρης"), true, true);
    frmK_Main *f = open();

    // Button 1 narrows the lists to active teachers, button 0 takes in the inactive ones as well.
    // The choice has to be made before the menu entry is triggered.
    f->obActive[1]->click();
    QString text = throughViewer([&] { menuItem(f, "mnuKGen")->trigger(); });
    EXPECT_EQ(caption_, QStringLiteral("Γενικός κατάλογος διδασκόντων"));
    // Both helpers hold text by reference, so they look into whichever print was assigned to it
    // last. A negative result means the string is not there.
    const auto at = [&](const char *s) { return text.indexOf(QString::fromUtf8(s)); };
    // The \s+ takes whatever padding the layout puts before the number, and the \b keeps 2 from
    // matching the start of 20.
    const auto count = [&](int n) {
        return text.contains(QRegularExpression(QStringLiteral("Σύνολο διδασκόντων:\\s+") + QString::number(n) + QStringLiteral("\\b")));
    };
    EXPECT_GE(at("Αλεξίου"), 0) << text.toStdString();
    EXPECT_GT(at("Ζαχαρίου"), at("Αλεξίου")) << "surname order";
    EXPECT_LT(at("Βλάχος"), 0) << "not active";
    EXPECT_LT(at("Δούκας"), 0) << "deleted";
    EXPECT_GE(at("Οδός Αλεξίου 7"), 0);
    EXPECT_GE(at("2310-711"), 0);
    EXPECT_GE(at("Θεσσαλονίκη"), 0);
    EXPECT_TRUE(count(2)) << text.toStdString();

    f->obActive[0]->click();
    text = throughViewer([&] { menuItem(f, "mnuKGen")->trigger(); });
    EXPECT_GE(at("Βλάχος"), 0);
    EXPECT_LT(at("Δούκας"), 0);
    // Three of the four cards: the inactive one has joined the two active ones, the deleted one
    // stays out.
    EXPECT_TRUE(count(3));

    // The labels: every teacher's name, street, post code and town.
    text = throughViewer([&] { menuItem(f, "mnuKLabels")->trigger(); });
    EXPECT_EQ(caption_, QStringLiteral("Ετικέτες αλληλογραφίας διδασκόντων"));
    for (const char *s : {"Βλάχος Κώστας", "Οδός Βλάχος 7", "54622 Θεσσαλονίκη", "Αλεξίου Πέτρος", "Ζαχαρίου Ελένη"})
        EXPECT_GE(at(s), 0) << s << "\n" << text.toStdString();
    EXPECT_LT(at("Δούκας"), 0);
    // The labels must follow the same buttons as the general list, so the choice is switched back
    // and the labels are printed again.
    f->obActive[1]->click();
    text = throughViewer([&] { menuItem(f, "mnuKLabels")->trigger(); });
    EXPECT_LT(at("Βλάχος"), 0);
    EXPECT_GE(at("Αλεξίου Πέτρος"), 0);
}

TEST_F(TeacherLists, StaffListsShowTheSchoolTheDirectorAndEachTeachersLessonsAndTitles)
{
    // An UPDATE is enough since the data folder already has an institution row; the next test
    // removes that row.
    exec(branch(), QStringLiteral("UPDATE FIRMA SET NAME1 = 'Ωδείο Αρμονία', DIRECTOR_NAME = 'Μαρία Νικολάου'"));
    exec(branch(), QStringLiteral("INSERT INTO K_RANKS (ID, RANK) VALUES (91, 'Δίπλωμα'), (92, 'Πτυχίο')"));
    // The three lessons differ in what the lists filter by: the theory lesson carries '-' in
    // ANAGNVRISM, and the guitar belongs to school 2.
    exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, SCHOOL_ID, ANAGNVRISM, XARAKTHRAS) VALUES "
                                  "('Πιάνο', 1, '+', 'Ε'), ('Θεωρία', 1, '-', 'Ε'), ('Κιθάρα', 2, '+', 'Ε')"));
    const qint32 a = card(QStringLiteral("Αλεξίου"), QStringLiteral("Πέτρος"), true);
    const qint32 b = card(QStringLiteral("Βλάχος"), QStringLiteral("Κώστας"), false);
    // TITLOS points to the K_RANKS rows above. Only the first teacher has piano with title 91, and
    // only the second has piano with title 92, so each pair of lesson and title in the print
    // identifies its teacher.
    exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (TEACH_CODE, MAUHMA, TITLOS, SCHOOL, YPPO_REGIST) VALUES "
                                  "(?, 'Πιάνο', 91, 1, 'ΥΠ-118'), (?, 'Θεωρία', 92, 1, ''), (?, 'Κιθάρα', 92, 2, ''), (?, 'Πιάνο', 92, 1, '')"),
         {qint64(a), qint64(a), qint64(a), qint64(b)});
    frmK_Main *f = open();
    // The inactive Βλάχος has to be in these prints, as the check on the second teacher's title
    // depends on him.
    f->obActive[0]->click();

    // Both lists run on the same data and differ here in the heading and in whether the lesson
    // marked '-' is listed.
    const struct {
        const char *item, *heading;
        bool theoryListed;
    } cases[] = {{"mnuYPPOTeachList", "Κατάσταση διδακτικού προσωπικού για το Υπουργείο Πολιτισμού", false},
                 {"mnuGenTeachList", "Κατάσταση διδακτικού προσωπικού", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const QString text = throughViewer([&] { menuItem(f, c.item)->trigger(); });
        // The exact comparison matters: the general heading is also the beginning of the
        // ministry's, so a search in the text alone could not tell the two apart.
        EXPECT_EQ(caption_, QString::fromUtf8(c.heading));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading)));
        EXPECT_TRUE(text.contains(QStringLiteral("Ωδείο Αρμονία")));
        EXPECT_TRUE(text.contains(QStringLiteral("Διευθυντής: Μαρία Νικολάου")));
        // The father's name is printed as stored, with "του" before it and no change of case
        // ending.
        EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Πέτρος του Γεώργιος"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Πιάνο +Δίπλωμα +ΥΠ-118"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Πιάνο +Πτυχίο")))) << "the second teacher's";
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("Θεωρία +Πτυχίο"))), c.theoryListed);
        EXPECT_FALSE(text.contains(QStringLiteral("Κιθάρα"))) << "a lesson of another school";
    }
    // The staff lists follow the choice of active teachers as well, and Βλάχος drops out.
    f->obActive[1]->click();
    const QString active = throughViewer([&] { menuItem(f, "mnuGenTeachList")->trigger(); });
    EXPECT_FALSE(active.contains(QStringLiteral("Βλάχος")));
    EXPECT_TRUE(active.contains(QStringLiteral("Αλεξίου")));
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(TeacherLists, WithoutTheInstitutionRowTheStaffListTellsAndPrintsTheErrorText)
{
    exec(branch(), QStringLiteral("DELETE FROM FIRMA"));
    // Two answers are laid ready before the print, one for each message it will show while reading
    // the absent row.
    prompts_.answer(platform::ui::Answer::Ok).answer(platform::ui::Answer::Ok);
    exec(branch(), QStringLiteral("INSERT INTO LESSONS (MAUHMA, SCHOOL_ID, ANAGNVRISM, XARAKTHRAS) VALUES ('Πιάνο', 1, '+', 'Ε')"));
    const qint32 a = card(QStringLiteral("Αλεξίου"), QStringLiteral("Πέτρος"), true);
    exec(branch(), QStringLiteral("INSERT INTO K_ETHSIA (TEACH_CODE, MAUHMA, TITLOS, SCHOOL) VALUES (?, 'Πιάνο', 1, 1)"), {qint64(a)});
    // The print is called directly, without the teachers' window, and with no parent for its
    // messages.
    const QString text = throughViewer([&] { MinistryTeacherListPrint(103, 116, false, nullptr); });
    // The print does not stop at the failed reads: the error text takes the director's place and
    // the teachers still follow.
    EXPECT_TRUE(text.contains(QStringLiteral("Διευθυντής: %ERROR%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Πέτρος")));
    ASSERT_EQ(prompts_.count(), 2) << "one message for each field read";
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("GETFIELD ERROR")));
}

// ---------------------------------------------------------------------------------------------
// The file of a teacher's students and groups

class StudentsGroupsFile : public TeacherLists {
protected:
    // The base SetUp() comes first because card() needs the data folder. The editor entered for
    // "txt" has "^.txt" where the file's path is to go, which the button test checks through the
    // launcher.
    void SetUp() override
    {
        TeacherLists::SetUp();
        QString editor = QStringLiteral("/usr/bin/textpad ^.txt");
        RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                       QStringLiteral("txt"), editor);
        teacher_ = card(QStringLiteral("Αλεξίου"), QStringLiteral("Πέτρος"), true);
    }

    // Enrols a student in one lesson of a teacher. The enrolment is tied to the teacher's lesson
    // row (kEtId), not to the teacher's code; mark "-" stands for a deregistered student.
    void student(qint32 agm, const QString &surname, const QString &name, const QString &lesson, qint32 kEtId,
                 const char *mark = "+", qint32 school = 1)
    {
        // OR IGNORE lets one AGM be enrolled in several lessons: the second call leaves the
        // student's row alone and adds just the enrolment.
        exec(branch(), QStringLiteral("INSERT OR IGNORE INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX) VALUES (?, ?, ?, ?)"),
             {qint64(agm), surname, name, TextGreekUpper(surname)});
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, SCHOOL_ID, KAUHGHTHS, ANEGGR) VALUES (?, ?, ?, ?, ?)"),
             {qint64(agm), lesson, qint64(school), qint64(kEtId), QString::fromLatin1(mark)});
    }
    // The group is put under teacher_ and school 1, so SetUp() must have run; kind goes to
    // Category and may be a group or a category.
    void group(const QString &name, const QString &lesson, const QString &kind)
    {
        exec(branch(), QStringLiteral("INSERT INTO GROUPS (NAME, INDEX_NAME, MAUHMA, Category, K_MA_TEACH_CODE, SCHOOL_ID) "
                                      "VALUES (?, ?, ?, ?, ?, 1)"),
             {name, TextGreekUpper(name), lesson, kind, qint64(teacher_)});
    }
    static QString scrapFile(const QString &name) { return QDir(State().ScrapFolderPath).filePath(name); }

    qint32 teacher_ = 0;
};

TEST_F(StudentsGroupsFile, WithoutStudentsOrGroupsOnlyTheFrameIsWritten)
{
    // The frame is 80 characters wide. The time stamp has 19 characters, so 61 spaces before it
    // bring it flush with the right edge. The "Γ." in the first line is the initial of the
    // father's name that card() writes.
    const QString rule(80, QLatin1Char('_'));
    EXPECT_EQ(StudentsGroupsLines(teacher_, 1, platform::os::now()),
              QStringList({QStringLiteral("Αλεξίου Γ. Πέτρος"), rule, QString(), rule,
                           QString(61, QLatin1Char(' ')) + QStringLiteral("15/03/2024 09:05:07")}));
    EXPECT_EQ(StudentsGroupsLines(9999, 1, platform::os::now()).first(), QStringLiteral("Χωρίς διδάσκοντα"));
}

TEST_F(StudentsGroupsFile, TheButtonWritesNumberedFilesInTheGreekCodePageAndOpensThem)
{
    const qint32 piano = addLesson(teacher_, QStringLiteral("Πιάνο"));
    const qint32 theory = addLesson(teacher_, QStringLiteral("Θεωρία της Μουσικής και Αρμονία για προχωρημένους"));
    // 45 characters of name: cut to 40.
    student(1, QStringLiteral("Παπαγεωργοπουλοκωνσταντινίδης"), QStringLiteral("Χαράλαμπος-Ιωάν"), QStringLiteral("Πιάνο"), piano);
    student(2, QStringLiteral("Βου"), QStringLiteral("Άννα"), QStringLiteral("Θεωρία της Μουσικής και Αρμονία για προχωρημένους"), theory);
    student(3, QStringLiteral("Γκίκας"), QStringLiteral("Νώντας"), QStringLiteral("Πιάνο"), piano, "-");  // deregistered
    student(4, QStringLiteral("Δάρας"), QStringLiteral("Ίων"), QStringLiteral("Πιάνο"), piano, "+", 2);  // another school
    // One entry of each kind, and the category has an empty lesson, so the golden file shows how
    // both are written.
    group(QStringLiteral("Χορωδία παίδων"), QStringLiteral("Φωνητική"), QStringLiteral("Ομάδα"));
    group(QStringLiteral("Αρχάριοι"), QString(), QStringLiteral("Κατηγορία"));

    // Made before the clicks, so that the launches are recorded here and can be checked
    // afterwards.
    RecordingLauncher launcher;
    frmK_Main *f = open();
    ASSERT_TRUE(f->cmdPrintStudGroup->isEnabled());
    f->cmdPrintStudGroup->click();
    // The second click must take the next number and leave the first file in place.
    f->cmdPrintStudGroup->click();

    const QString first = scrapFile(QStringLiteral("STGR000001.TXT"));
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(scrapFile(QStringLiteral("STGR000002.TXT"))));
    // The file is turned from CP1253 into UTF-8 by an outside tool, so the check does not lean on
    // the program's own conversion.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1253"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), first});
    ASSERT_TRUE(iconv.waitForFinished(10000));
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/teachers/golden/students_groups.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte for byte, so spacing and line ends count as well as the words.
    EXPECT_EQ(iconv.readAllStandardOutput(), golden.readAll());

    ASSERT_EQ(launcher.count(), 2);
    // "^.txt" in the editor entry has been replaced by the full path of the file, passed as a
    // single argument.
    EXPECT_TRUE(launcher.launched(QStringLiteral("/usr/bin/textpad"), {first}));
    // The editor is started without waiting for it, so the window stays usable while the file is
    // open.
    EXPECT_FALSE(launcher.records().front().waited);
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(StudentsGroupsFile, AFileThatCannotBeMadeIsToldAndNothingStarts)
{
    RecordingLauncher launcher;
    // The folder is changed only after SetUp(), and it does not exist, so the file cannot be
    // created in it.
    State().ScrapFolderPath = path(QStringLiteral("no/such/folder"));
    prompts_.answer(platform::ui::Answer::Ok);
    StudentsGroupsTextPrint(teacher_, nullptr);
    // The editor must not be opened on a file that was not written.
    EXPECT_EQ(launcher.count(), 0);
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("Δεν ήταν δυνατό να δημιουργηθεί"))) << prompts_.lastText().toStdString();
}

}  // namespace
}  // namespace teachertest
