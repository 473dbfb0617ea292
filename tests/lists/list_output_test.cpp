// The student lists' outputs: the criteria description, the printed list with its running
// numbers, the labels and the attendance certificates, read back from the PDF of what the viewer
// shows (pdftotext, pdfinfo, pdfimages).
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lists/list_output.h"
#include "lists/list_sources.h"
#include "platform/db/database.h"
#include "platform/os/program_folder.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "reports/CR_R_CERT.h"
#include "reports/CR_R_LISTS1.h"
#include "reports/CR_R_LISTS2.h"
#include "shell/frmCRView.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/viewer_capture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace varto;
using platform::Variant;
using platform::db::Database;

namespace {

// The apostrophe makes an output that pastes the code unescaped into SQL fail in these tests.
const QString kUser = QStringLiteral("H1$operator'one");
// Rows listed for this second operator share the tables with kUser's and must not show up in
// kUser's outputs.
const QString kOther = QStringLiteral("operator two");

// Returns the standard output of an external tool, waiting at most 30 seconds. The exit code and
// the error output are not looked at, so a tool that cannot start gives an empty string.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What pdfinfo says of a PDF: "landscape" or "portrait" for its first page, and its page count.
QString paperOf(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+([0-9]+)")).match(info);
    // When either figure is missing, the raw pdfinfo text is returned, so that the failed
    // comparison shows what the tool printed.
    if (!size.hasMatch() || !pages.hasMatch())
        return info;
    // A page of 842 x 595 points gives "landscape", and one of 595 x 842 gives "portrait". With
    // one page the whole result is "landscape 1" or "portrait 1".
    return (size.captured(1).toDouble() > size.captured(2).toDouble() ? QStringLiteral("landscape ")
                                                                        : QStringLiteral("portrait ")) +
           pages.captured(1);
}

// Tests seed the branch database, run an output through throughViewer and read the text back from
// the PDF. The prompts are part of the fixture, so a test can also check that nothing was asked.
class ListOutputTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = kUser;
        s.SchoolYearStart = Variant(QDate(2023, 9, 1));
        // The school's name is expected in the criteria description, and the FIRMA values on the
        // certificates. Each is distinct, so a test can tell which part of the page is shown or
        // hidden.
        exec(branch(), QStringLiteral("UPDATE SCHOOLS SET NAME = 'Ωδείο Κέντρου' WHERE SCHOOL_ID = 1"));
        exec(branch(), QStringLiteral("UPDATE FIRMA SET NAME1 = 'Μουσικό Ίδρυμα', NAME2 = 'Τμήμα Νέων', "
                                      "ADDRESS = 'Οδός Μουσών 5', ADEIA = 'Άδεια 77/2001', DIRECTOR_NAME = 'Ελένη Διευθύντρια'"));
    }
    static QString branch() { return State().BranchDBPath; }

    static void student(qint64 agm, const QString &surname, const QString &name, const QString &father = QString(),
                        const QByteArray &photo = QByteArray())
    {
        // The street number is the student's AGM, so an address found in a PDF points to one
        // student.
        exec(branch(),
             QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, ODOS, TK, POLH, PHOTO) "
                            "VALUES (?, ?, ?, ?, ?, ?, '10431', 'Αθήνα', ?)"),
             {agm, surname, name, father, surname.toUpper(), QStringLiteral("Πατησίων %1").arg(agm),
              photo.isEmpty() ? Variant::null() : Variant(photo)});
    }
    // An enrolment of the student, listed for `user` with its related lessons.
    static void listed(qint64 enrolment, qint64 agm, const QString &lesson, qint64 lessonId, const QString &user = kUser,
                       const QString &sortText = QString(), double debt = 0, const QString &relatives = QString())
    {
        // The enrolment is written first, so the listing row refers to one that exists. DEBT is
        // kept on the listing row, so a student with two lessons carries it twice. `relatives`
        // takes lesson ids between commas, such as ",2,".
        enrol(enrolment, agm, lesson, lessonId);
        exec(branch(),
             QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID, Sign, TEACHER, SORTTEXT, DEBT, OTHERINFOS) "
                            "VALUES (?, ?, ?, '11', 'Παπαδόπουλος Γ. Νίκος', ?, ?, ?)"),
             {user, agm, enrolment, sortText, debt, relatives.isEmpty() ? Variant::null() : Variant(relatives)});
    }
    // Adds an enrolment without listing it, which is how a test gives a student a lesson that can
    // reach the output only as a related one.
    static void enrol(qint64 enrolment, qint64 agm, const QString &lesson, qint64 lessonId)
    {
        // OR IGNORE leaves an enrolment that is already there as it is, while the M_IST row below
        // is added on each call.
        exec(branch(),
             QStringLiteral("INSERT OR IGNORE INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, TAJH, LESSON_ID, ANEGGR, HMEG) "
                            "VALUES (?, ?, ?, 'Β', ?, '+', '2023-09-10')"),
             {enrolment, agm, lesson, lessonId});
        exec(branch(),
             QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, AGM, MAUHMA, TAJH, HMEG) VALUES (?, ?, ?, 'Β', '2023-09-10')"),
             {enrolment, agm, lesson});
    }

    // Runs the output; when the viewer shows, notes its caption, lets `inViewer` act on it, writes
    // what it shows to a PDF and closes it. The PDF's path, or "" when no viewer showed.
    QString throughViewer(const ListCriteria &c, const QString &criteriaText = QStringLiteral("Κριτήρια"),
                          const std::function<void(frmCRView &)> &inViewer = {})
    {
        // Every run writes to the same path, so the text of one run must be read before the next
        // one starts. Returning an empty string when no viewer showed keeps a test from reading
        // the PDF of an earlier run.
        const QString pdf = path(QStringLiteral("shown.pdf"));
        return testsupport::viewerCapture([&] { ListOutputRun(c, criteriaText); }, pdf, &caption_, inViewer) ? pdf : QString();
    }
    // The -layout option keeps what stands on one printed line together in the text, which the
    // checks of numbers next to names need. The last "-" sends the result to standard output.
    static QString textOf(const QString &pdf) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }
    // The criteria start from an ordering by student. Tests that need another ordering replace
    // sortOrdering afterwards.
    static ListCriteria output(int out)
    {
        ListCriteria c;
        c.output = out;
        c.sortShown = QStringLiteral("Ονοματεπώνυμο μαθητή");
        c.sortOrdering = QStringLiteral("ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA");
        return c;
    }
    // Message boxes only: the input boxes are left out, so a run with three questions and one
    // message gives a list of one.
    static QStringList messageTexts(const testsupport::ScriptedPrompts &p)
    {
        QStringList out;
        for (const auto &m : p.messages())
            out.append(m.request.text);
        return out;
    }

    testsupport::ScriptedPrompts prompts_;
    QString caption_;
};

// ---- criteria description ----

TEST_F(ListOutputTest, CaptionsAreFortyCharactersWithSingleBlanks)
{
    // The two messages are changed to cover both directions: message 52 has runs of blanks and is
    // short, and message 53 is longer than a caption.
    exec(State().CommonDBPath, QStringLiteral("UPDATE SYSTEM_Messages SET message = 'Α   Β  Γ' WHERE SYS_MES_ID = 52"));
    exec(State().CommonDBPath, QStringLiteral("UPDATE SYSTEM_Messages SET message = ? WHERE SYS_MES_ID = 53"),
         {QString(45, QChar(0x03A9))});
    // The blanks shrink to one each, which leaves 5 characters, and 35 blanks fill the caption up
    // to 40. In the next check 45 characters are cut to 40.
    EXPECT_EQ(CriteriaCaption(52), QStringLiteral("Α Β Γ").leftJustified(40));
    EXPECT_EQ(CriteriaCaption(53), QString(40, QChar(0x03A9)));
    QString text = QStringLiteral("x");
    CriteriaTextAppend(text, QStringLiteral("y"));
    EXPECT_EQ(text, QStringLiteral("xy"));
}

TEST_F(ListOutputTest, TheDescriptionNamesSchoolCriteriaJoiningAndSortInOrder)
{
    ListCriteria c;
    c.allSchools = true;
    c.lit[kCritYearOfStudy] = true;
    c.yearComparison = QStringLiteral("<");
    c.yearText = QStringLiteral("3");
    // Each lit criterion adds its caption and then its value. The debt period is written with the
    // day without a leading zero and the month in words.
    c.lit[kCritOwing] = true;
    c.debtFrom = QDate(2027, 3, 1);
    c.debtTo = QDate(2027, 3, 31);
    c.lit[kCritGroups] = true;
    c.groupsExclude = true;
    c.groups = QStringLiteral(" \"Χορωδία\",");
    c.sortShown = QStringLiteral("Μάθημα");
    QString text = QStringLiteral("");
    // The description is both written into the argument and returned, and the two must agree.
    const QString whole = CriteriaTextBuild(c, text);
    EXPECT_EQ(whole, text);
    // The order is fixed: school, year of study, debt, groups, the way the criteria are joined,
    // and the sort. Message 66 stands for all schools and 49 for criteria that must all hold. The
    // group names follow exactly as given, with their leading blank and closing comma.
    EXPECT_EQ(text, CriteriaCaption(66) + CriteriaCaption(58) + QStringLiteral("<3") + CriteriaCaption(61) +
                        QStringLiteral("1, Μαρτίου 2027 - 31, Μαρτίου 2027") + CriteriaCaption(63) +
                        QStringLiteral(" \"Χορωδία\",") + GetMessage(49) + GetMessage(70, {Variant(QStringLiteral("Μάθημα"))}));
    EXPECT_EQ(CriteriaCaption(66).size(), 40);

    // "Μόνο αυτή" names the current school; "Διάζευξη" closes with 50; the teacher as shown.
    ListCriteria d;
    d.lit[kCritTeacher] = true;
    d.teacherShown = QStringLiteral("Αλεξίου Π. Μαρία");
    // With this flag the text closes with message 50 in place of 49, so exactly one of the two may
    // appear.
    d.anyCriterion = true;
    QString t;
    CriteriaTextBuild(d, t);
    EXPECT_TRUE(t.startsWith(GetMessage(65, {Variant(QStringLiteral("Ωδείο Κέντρου"))}))) << t.toStdString();
    EXPECT_TRUE(t.contains(CriteriaCaption(59) + d.teacherShown));
    EXPECT_TRUE(t.contains(GetMessage(50)));
    EXPECT_FALSE(t.contains(GetMessage(49)));
    EXPECT_TRUE(prompts_.messages().empty());
}

// An ordering is recognised by its text, not run as it comes. Every shipped choice must be known,
// and the position of a choice in the list matters to the checks by index below.
TEST_F(ListOutputTest, OnlyTheOrderingsOfTheShippedSortChoicesAreKnown)
{
    const QList<ListSortChoice> choices = ListSortChoices();
    ASSERT_EQ(choices.size(), 4);
    for (const ListSortChoice &s : choices)
        EXPECT_TRUE(ListOrderingOf(s.ordering).known) << s.ordering.toStdString();
    EXPECT_EQ(ListOrderingOf(choices[0].ordering).kind, ListOrdering::ByStudent);
    EXPECT_EQ(ListOrderingOf(choices[1].ordering).kind, ListOrdering::BySortText);
    EXPECT_EQ(ListOrderingOf(choices[3].ordering).kind, ListOrdering::ByDebt);
    // The three cases are a text with a second statement, an empty one and a well-formed ordering
    // that is not among the choices. All are unknown and fall back to the ordering by student.
    for (const char *w : {"ORDER BY AGM; DELETE FROM M_MASTER", "", "ORDER BY M_MASTER.AGM"}) {
        EXPECT_FALSE(ListOrderingOf(QString::fromLatin1(w)).known) << w;
        EXPECT_EQ(ListOrderingOf(QString::fromLatin1(w)).kind, ListOrdering::ByStudent);
    }
}

// ---- printed list ----

class StudentListTest : public ListOutputTest {
protected:
    void SetUp() override
    {
        ListOutputTest::SetUp();
        // The students are added out of alphabetical order, and their AGMs do not follow the order
        // of entry, so the numbers expected on the list can come only from sorting by name:
        // Αλεξίου 1, Βλάχος 2, Γεωργίου 3.
        student(30, QStringLiteral("Γεωργίου"), QStringLiteral("Άννα"), QStringLiteral("Πέτρος"));
        student(10, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Νίκος"));
        student(20, QStringLiteral("Βλάχος"), QStringLiteral("Κώστας"), QStringLiteral("Ιωάννης"));
        student(40, QStringLiteral("Δήμου"), QStringLiteral("Ξένος"));
        listed(1, 30, QStringLiteral("Κιθάρα"), 3, kUser, QString(), 12.5);
        // Student 10 is listed with two lessons, which shows whether a number or a label is given
        // per student or per row.
        listed(2, 10, QStringLiteral("Πιάνο"), 1, kUser, QString(), 250);
        listed(3, 10, QStringLiteral("Θεωρία"), 2, kUser, QString(), 250);
        listed(4, 20, QStringLiteral("Βιολί"), 4, kUser, QString(), 0);
        // This row belongs to the other operator, so Δήμου must be missing from every output of
        // kUser.
        listed(5, 40, QStringLiteral("Τύμπανα"), 5, kOther);
    }
};

TEST_F(StudentListTest, TheListIsLandscapeTitledNumberedPerStudentAndTheOperatorsOwn)
{
    const QString criteria = QStringLiteral("Σχολή: Όλες ΚΡΙΤΗΡΙΑ-ΤΙΤΛΟΣ");
    const QString pdf = throughViewer(output(kOutList), criteria);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(caption_, QStringLiteral("Αποτελέσματα αναζήτησης"));
    EXPECT_EQ(paperOf(pdf), QStringLiteral("landscape 1"));
    const QString text = textOf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ΚΡΙΤΗΡΙΑ-ΤΙΤΛΟΣ"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Δήμου")));  // another operator's row
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Finds the first printed line with the lesson and returns its first word, the running number.
    // A lesson that is not printed gives an empty string, which matches no expected number.
    auto numberOf = [&lines](const QString &lesson) {
        for (const QString &l : lines)
            if (l.contains(lesson))
                return l.trimmed().section(QLatin1Char(' '), 0, 0);
        return QString();
    };
    EXPECT_EQ(numberOf(QStringLiteral("Πιάνο")), QStringLiteral("1°"));
    EXPECT_EQ(numberOf(QStringLiteral("Θεωρία")), QStringLiteral("1°"));  // one student, one number
    EXPECT_EQ(numberOf(QStringLiteral("Βιολί")), QStringLiteral("2°"));
    EXPECT_EQ(numberOf(QStringLiteral("Κιθάρα")), QStringLiteral("3°"));
    // The name is printed as surname, initial of the father's name, first name and AGM: Νίκος
    // gives "Ν.".
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Ν. Μαρία (10)")));
    EXPECT_TRUE(text.contains(QStringLiteral("250,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Συν. οφειλή")));
    EXPECT_TRUE(text.contains(QStringLiteral("Σύνολο γραμμών:")));
    EXPECT_TRUE(prompts_.messages().empty());
}

TEST_F(StudentListTest, RunningNumbersFollowTheGroupsOfTheSort)
{
    // Enrolments 1 and 4 belong to Γεωργίου and Βλάχος, and 2 and 3 to Αλεξίου, so the first group
    // holds one student and the second holds two.
    exec(branch(), QStringLiteral("UPDATE LISTLINKS SET SORTTEXT = 'Β-ομάδα' WHERE ETHSIA_ID IN (1, 4)"));
    exec(branch(), QStringLiteral("UPDATE LISTLINKS SET SORTTEXT = 'Α-ομάδα' WHERE ETHSIA_ID IN (2, 3)"));
    ListCriteria c = output(kOutList);
    c.sortOrdering = QStringLiteral("ORDER BY LISTLINKS.SORTTEXT, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA");
    const QString text = textOf(throughViewer(c));
    const qsizetype a = text.indexOf(QStringLiteral("Α-ομάδα")), b = text.indexOf(QStringLiteral("Β-ομάδα"));
    ASSERT_GE(a, 0);
    ASSERT_GT(b, a);
    // The search starts at the second heading, so a match has to lie in that group. The numbers go
    // on across groups: Αλεξίου is 1 in the first, and the second continues with 2 and 3 without
    // starting again.
    const QString second = text.mid(b);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("2°\\s+Βλάχος")).match(second).hasMatch()) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("3°\\s+Γεωργίου")).match(second).hasMatch());
}

TEST_F(StudentListTest, NumbersOnlyAndTheSuppressionSettingsHideTheirParts)
{
    ListCriteria c = output(kOutList);
    c.numOnly = true;
    const QString pdf = throughViewer(c, QStringLiteral("ΤΙΤΛΟΣ"), [](frmCRView &v) {
        // Numbers-only hides the student lines but keeps the graph, the title and the totals. The
        // graph is looked up in the laid-out document, since it cannot be recognised in the
        // extracted text.
        const auto *doc = v.CRViewer1()->document().get();
        EXPECT_FALSE(doc->itemsOf(1, QString::fromLatin1(kLists1Graph)).empty());
    });
    QString text = textOf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ΤΙΤΛΟΣ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Σύνολο γραμμών:")));
    EXPECT_FALSE(text.contains(QStringLiteral("Πιάνο")));
    EXPECT_FALSE(text.contains(QStringLiteral("Αλεξίου")));

    // Both settings are stored before the next run, which is a full list again, so what is missing
    // from it is due to the settings alone.
    SettingPut(QStringLiteral("Lists1SuppressStudentTotalDebt"), Variant(true));
    SettingPut(QStringLiteral("StudentsListSuppressGraph"), Variant(true));
    text = textOf(throughViewer(output(kOutList), QStringLiteral("ΤΙΤΛΟΣ"), [](frmCRView &v) {
        const auto *doc = v.CRViewer1()->document().get();
        EXPECT_TRUE(doc->itemsOf(1, QString::fromLatin1(kLists1Graph)).empty());
        EXPECT_TRUE(doc->itemsOf(1, QString::fromLatin1(kLists1TotalDebt)).empty());
    }));
    EXPECT_TRUE(text.contains(QStringLiteral("Πιάνο")));  // the lines are back
    EXPECT_FALSE(text.contains(QStringLiteral("Συν. οφειλή")));
    EXPECT_FALSE(text.contains(QStringLiteral("250,00")));
}

TEST_F(StudentListTest, AClickOnAStudentOpensHimAndTheExportHoldsNoLink)
{
    // The environment variable and the program folder belong to the whole process, so both are
    // saved here and put back by the guard, also when an assertion ends the test early.
    const QByteArray savedTokens = qgetenv("VARTO_VIEW_TOKEN_FOLDER");
    qputenv("VARTO_VIEW_TOKEN_FOLDER", QFile::encodeName(path(QStringLiteral("tokens"))));
    const QString savedProgram = platform::os::programFolder();
    platform::os::setProgramFolder(path());
    const auto restore = qScopeGuard([&] {
        qputenv("VARTO_VIEW_TOKEN_FOLDER", savedTokens);
        platform::os::setProgramFolder(savedProgram);
    });
    testsupport::RecordingLauncher launcher;
    // It starts as false because an ASSERT inside the lambda leaves only the lambda. If the link
    // count is wrong, the check at the end of the test fails as well.
    bool exportClean = false;
    throughViewer(output(kOutList), QStringLiteral("Τ"), [&](frmCRView &v) {
        platform::report::ReportViewer *viewer = v.CRViewer1();
        const auto links = viewer->document()->itemsOf(1, QString::fromLatin1(kLists1StudentLink));
        // There is one link for each listed row of the operator, four in all, and not one per
        // student.
        ASSERT_EQ(links.size(), 4u);
        // Rows 0 and 1 are the two lessons of Αλεξίου, so links[2] is Βλάχος, AGM 20. The link's
        // centre is converted from page twips to a point on the widget, as a real click would hit
        // it.
        QTest::mouseClick(viewer->pageArea(), Qt::LeftButton, Qt::NoModifier, viewer->pointOfTwips(links[2]->rect.center()));
        // What prints or exports leaves the screen-only link out.
        v.PrpReport->setScreenOnlyLeftOut(true);
        // A second document is laid out from the same report and rows while the flag is set. The
        // flag is then cleared again, because the open viewer uses the same report object.
        auto doc = platform::report::layoutReport(*v.PrpReport, v.PrpRecSet);
        v.PrpReport->setScreenOnlyLeftOut(false);
        // Both are checked: the link object is absent, and nothing else at its former place reacts
        // to a click.
        exportClean = doc->itemsOf(1, QString::fromLatin1(kLists1StudentLink)).empty() &&
                      doc->clickableAt(1, links[0]->rect.center()) == nullptr;
    });
    ASSERT_EQ(launcher.count(), 1);
    // The click starts the program with the student's AGM as its first argument.
    EXPECT_EQ(launcher.records()[0].arguments.value(0), QStringLiteral("FROMVIEW=20"));
    EXPECT_TRUE(exportClean);
}

TEST_F(StudentListTest, NoRowsShowsMessage69AndNoViewer)
{
    // No LISTLINKS row has this code, so the operator's selection is empty although the table is
    // not.
    State().CurrentUserCode = QStringLiteral("nobody");
    prompts_.answer(platform::ui::Answer::Ok);
    EXPECT_TRUE(throughViewer(output(kOutList)).isEmpty());
    EXPECT_EQ(messageTexts(prompts_), QStringList{GetMessage(69)});
}

// ---- labels ----

TEST_F(StudentListTest, LabelsHoldNamesAndAddressesAndTheFathersNameWhenAsked)
{
    QString text = textOf(throughViewer(output(kOutLabels)));
    EXPECT_EQ(caption_, QStringLiteral("Αποτελέσματα αναζήτησης"));
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Μαρία"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Πατησίων 10")));
    EXPECT_TRUE(text.contains(QStringLiteral("10431 Αθήνα")));
    EXPECT_EQ(text.count(QStringLiteral("Αλεξίου")), 1);  // one label a student
    EXPECT_FALSE(text.contains(QStringLiteral("Δήμου")));
    // The father's name is left out as long as the setting has not been turned on.
    EXPECT_FALSE(text.contains(QStringLiteral("του Νίκου")));

    SettingPut(QStringLiteral("FatherNameOnLabels"), Variant(true));
    const QString pdf = throughViewer(output(kOutLabels));
    text = textOf(pdf);
    // The father's name is put into the genitive: Νίκος becomes "του Νίκου".
    EXPECT_TRUE(text.contains(QStringLiteral("Αλεξίου Μαρία του Νίκου"))) << text.toStdString();
    // The labels stay portrait, while the list printed from the same rows is landscape.
    EXPECT_EQ(paperOf(pdf), QStringLiteral("portrait 1"));  // its own orientation

    // Turning the setting off again checks that it is applied anew on each run and that nothing of
    // the previous run stays in the report.
    SettingPut(QStringLiteral("FatherNameOnLabels"), Variant(false));
    EXPECT_FALSE(textOf(throughViewer(output(kOutLabels))).contains(QStringLiteral("του Νίκου")));
}

// ---- certificates ----

QByteArray pngPhoto()
{
    // Any picture will do here, since the tests check that an image is in the PDF and how it is
    // cropped, not what it shows.
    QImage img(120, 160, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class CertificatesTest : public ListOutputTest {
protected:
    void SetUp() override
    {
        ListOutputTest::SetUp();
        // The proposals for the questions come from these two settings. The start 15/09/2023 gives
        // 14/09/2024 as the end, a year less one day, and the period name with the two years gives
        // "Σχολικό έτος 2023-2024".
        SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(QStringLiteral("15/09/2023")));
        SettingPut(QStringLiteral("CertPeriodName"), Variant(QStringLiteral("Σχολικό έτος")));
        student(10, QStringLiteral("Αλεξίου"), QStringLiteral("Μαρία"), QStringLiteral("Νίκος"), pngPhoto());
        // The listed row names lesson 2 as related, so the certificate shows Θεωρία Μουσικής
        // although that enrolment is not listed itself.
        listed(1, 10, QStringLiteral("Πιάνο"), 1, kUser, QString(), 0, QStringLiteral(",2,"));
        enrol(2, 10, QStringLiteral("Θεωρία Μουσικής"), 2);
        // another operator lists the same student with a lesson related to Σολφέζ
        enrol(3, 10, QStringLiteral("Σολφέζ"), 6);
        // The same student and enrolment, but under the other operator and related to lesson 6. If
        // the listing rows were matched without the user code, Σολφέζ would appear on kUser's
        // certificate.
        exec(branch(), QStringLiteral("INSERT INTO LISTLINKS (USER_CODE, AGM, ETHSIA_ID, OTHERINFOS) VALUES (?, 10, 1, ',6,')"),
             {kOther});
    }
    void period(const QString &periodText = QStringLiteral("Περίοδος 2023-2024"))
    {
        // The answers are used in the order of the questions: start, end, period text. This must
        // be called before the run.
        prompts_.input(QStringLiteral("15/09/2023")).input(QStringLiteral("14/09/2024")).input(periodText);
    }
};

TEST_F(CertificatesTest, ThePeriodIsAskedWithItsProposalsAndACancelEndsSilently)
{
    period();
    const QString pdf = throughViewer(output(kOutCertificates));
    ASSERT_FALSE(pdf.isEmpty());
    // The three questions are compared as a whole list, so their order and number are checked too.
    EXPECT_EQ(prompts_.texts(), (QStringList{GetMessage(133), GetMessage(134), GetMessage(137)}));
    EXPECT_EQ(prompts_.inputDefaults(),
              (QStringList{QStringLiteral("15/09/2023"), QStringLiteral("14/09/2024"), QStringLiteral("Σχολικό έτος 2023-2024")}));

    // The first pass cancels the first box. The second gives a start date and then text that is
    // not a date, which ends the run just as a cancel does. So one box is shown in the first pass
    // and two in the second, without a message.
    for (bool secondToo : {false, true}) {
        prompts_.clear();
        if (secondToo)
            prompts_.input(QStringLiteral("01/09/2023")).input(QStringLiteral("όχι ημερομηνία"));
        else
            prompts_.cancelInput();
        EXPECT_TRUE(throughViewer(output(kOutCertificates)).isEmpty());
        EXPECT_EQ(prompts_.count(), secondToo ? 2 : 1);
        EXPECT_TRUE(prompts_.messages().empty());
    }
}

TEST_F(CertificatesTest, NoRowsAsksAllThreeBoxesThenShows69)
{
    State().CurrentUserCode = QStringLiteral("nobody");
    period();
    prompts_.answer(platform::ui::Answer::Ok);
    EXPECT_TRUE(throughViewer(output(kOutCertificates)).isEmpty());
    // Three boxes and one message: the certificates look for rows only after the questions have
    // been answered.
    EXPECT_EQ(prompts_.count(), 4);
    EXPECT_EQ(messageTexts(prompts_), QStringList{GetMessage(69)});
}

TEST_F(CertificatesTest, TheCertificateShowsTitlePeriodAndOnlyTheOperatorsRelatedLessons)
{
    // The typed text differs from the proposal, so finding it on the certificate shows that the
    // answer is printed and not the default.
    period(QStringLiteral("Περίοδος φοίτησης 2023-24"));
    const QString pdf = throughViewer(output(kOutCertificates));
    EXPECT_EQ(caption_, QStringLiteral("Αποτελέσματα αναζήτησης"));
    const QString text = textOf(pdf);
    EXPECT_TRUE(text.contains(SettingGet(QStringLiteral("CertTitleName")).toString())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Περίοδος φοίτησης 2023-24")));
    EXPECT_TRUE(text.contains(QStringLiteral("Πιάνο")));
    EXPECT_TRUE(text.contains(QStringLiteral("Θεωρία Μουσικής")));
    EXPECT_FALSE(text.contains(QStringLiteral("Σολφέζ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Μουσικό Ίδρυμα")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ελένη Διευθύντρια")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ημερομηνία έκδοσης")));
    EXPECT_EQ(paperOf(pdf), QStringLiteral("portrait 1"));  // one certificate, one page
    // the photo is hidden by default
    EXPECT_EQ(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
}

TEST_F(CertificatesTest, SettingsHideTheInstitutionFooterAndShowTheCroppedPhoto)
{
    // The institution's details, the footer and the photo are each switched by a setting of their
    // own. The director's name depends on neither of the first two and must stay.
    SettingPut(QStringLiteral("CertShowFirma"), Variant(false));
    SettingPut(QStringLiteral("CertShowFooter"), Variant(false));
    SettingPut(QStringLiteral("CertPhotoShow"), Variant(true));
    SettingPut(QStringLiteral("CertPhotoLeftCut"), Variant(2));
    SettingPut(QStringLiteral("CertPhotoRightCut"), Variant(1));
    period();
    const QString pdf = throughViewer(output(kOutCertificates));
    const QString text = textOf(pdf);
    for (const char *hidden : {"Μουσικό Ίδρυμα", "Τμήμα Νέων", "Οδός Μουσών 5", "Άδεια 77/2001", "Ημερομηνία έκδοσης"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(hidden))) << hidden;
    EXPECT_TRUE(text.contains(QStringLiteral("Ελένη Διευθύντρια")));
    // More than the two heading lines means that at least one image was drawn.
    EXPECT_GT(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    // The report object is read after the run and still holds the cropping that the run applied.
    const auto *photo = CertificatesReport().object(QString::fromLatin1(kCertPhoto));
    // The cuts are in millimetres, and a twip is 1/1440 inch: 2 / 25.4 * 1440 = 113.4 gives 113,
    // and 1 mm is 56.7, rounded to 57.
    EXPECT_EQ(photo->cropping().left(), 113);
    EXPECT_EQ(photo->cropping().right(), 57);
    // Cutting the sides must not stretch what is left of the photo, so the scale stays at 1.
    EXPECT_DOUBLE_EQ(photo->scaleX(), 1.0);
    EXPECT_EQ(CertPhotoCutTwips(2), 113);
}

TEST_F(CertificatesTest, AMissingInstitutionRowStopsWithOneMessage)
{
    exec(branch(), QStringLiteral("DELETE FROM FIRMA"));
    // Only the two dates are queued, because the run stops with message 1081 before it asks for
    // the period text.
    prompts_.input(QStringLiteral("15/09/2023")).input(QStringLiteral("14/09/2024"));
    prompts_.answer(platform::ui::Answer::Ok);
    EXPECT_TRUE(throughViewer(output(kOutCertificates)).isEmpty());
    EXPECT_EQ(messageTexts(prompts_), QStringList{GetMessage(1081)});
}

}  // namespace
