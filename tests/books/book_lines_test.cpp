// The registry book's periods and lines: the semester dates, the enrolments that enter a main,
// a semester-B and a supplementary book, and what each line holds, read back from the work
// database with the sqlcipher shell.
#include "book_fixture.h"

#include "books/book_lines.h"
#include "books/book_periods.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/text_utils.h"

#include <QFile>

using namespace varto;
using booktest::BookTest;
using booktest::Enrolment;
using platform::Variant;

namespace {

class BookLines : public BookTest {
protected:
    // The input the tests start from and then change field by field. Both periods run from 1
    // September 2024 to 15 March 2025, so they reach past the end of semester A on 31 January.
    static BookBuildInput mainBookA()
    {
        BookBuildInput in;
        in.semesterA = true;
        in.currentSchoolId = 1;
        in.currentBranchId = 1;
        in.enrolledFrom = in.promotedFrom = QDate(2024, 9, 1);
        in.enrolledTo = in.promotedTo = QDate(2025, 3, 15);
        return in;
    }
    // One field of the line of the enrolment.
    static QString lineField(const QString &table, qint32 ethsiaId, const QString &field)
    {
        // The field is put into the SELECT as it stands, so a test can pass an expression such as
        // length(FNAME) or join two columns. An enrolment without a line gives an empty string
        // through value(0).
        const QStringList rows = shellRows(State().WorkDBPath, QStringLiteral("SELECT %1 FROM %2 WHERE M_ETHSIA_ETHSIA_ID = %3")
                                                                   .arg(field, table)
                                                                   .arg(ethsiaId));
        return rows.value(0);
    }
    static QStringList lineIds(const QString &table)
    {
        // Sorted by the enrolment's number, so the expected lists can be written in the order in
        // which the enrolments were added.
        return shellRows(State().WorkDBPath, QStringLiteral("SELECT M_ETHSIA_ETHSIA_ID FROM %1 ORDER BY 1").arg(table));
    }
};

QString ids(std::initializer_list<qint32> list)
{
    // Joined with a bare comma, the form the supplementary book accepts; a list with a blank after
    // the comma is refused.
    QStringList out;
    for (qint32 i : list)
        out << QString::number(i);
    return out.join(QLatin1Char(','));
}

}  // namespace

TEST_F(BookLines, EnrolmentDatesOutsideTheSemesterBecomeItsFakeDate)
{
    // limits 01/09 to 31/01, fake date 01/09, school year from 01/09/2024
    struct Case {
        QDate date, shown;
    };
    // Both limits belong to the semester: 1 September and 31 January come back unchanged. A day
    // before them (20 August) and one after them (5 February) both become 1 September.
    const Case cases[] = {{QDate(2024, 10, 15), QDate(2024, 10, 15)},
                          {QDate(2025, 1, 31), QDate(2025, 1, 31)},
                          {QDate(2024, 9, 1), QDate(2024, 9, 1)},
                          {QDate(2024, 8, 20), QDate(2024, 9, 1)},
                          {QDate(2025, 2, 5), QDate(2024, 9, 1)}};
    for (const Case &c : cases)
        EXPECT_EQ(BookEnrolmentDateGet(c.date, true), c.shown) << c.date.toString().toStdString();
    // semester B: 01/02 to 30/06, fake 01/02
    EXPECT_EQ(BookEnrolmentDateGet(QDate(2024, 10, 15), false), QDate(2025, 2, 1));
    // The right limit of semester B is included too, and it falls in 2025, the second calendar
    // year of the school year.
    EXPECT_EQ(BookEnrolmentDateGet(QDate(2025, 6, 30), false), QDate(2025, 6, 30));
}

TEST_F(BookLines, ThePrintDateIsTheSemestersEndInsideTheSchoolYear)
{
    struct Case {
        const char *setting, *value;
        bool semesterA;
        QDate printDate;
    };
    // The setting holds only day and month, and the year is found from the school year that starts
    // on 1 September 2024: 31/12 stays in 2024, while 30/06 and 31/01 fall in 2025.
    const Case cases[] = {{"SemesterA_RightLimit", "31/12", true, QDate(2024, 12, 31)},
                          {"SemesterB_RightLimit", "30/06", false, QDate(2025, 6, 30)},
                          // the model's own limit: in the next calendar year, not before the school year
                          {"SemesterA_RightLimit", "31/01", true, QDate(2025, 1, 31)}};
    for (const Case &c : cases) {
        // The setting is stored before the defaults are asked for, as they are worked out from it
        // on each call.
        SettingPut(QString::fromLatin1(c.setting), Variant(QString::fromLatin1(c.value)));
        const BookPeriodDefaults d = BookPeriodDefaultsGet(c.semesterA, 1);
        EXPECT_EQ(d.printDate, c.printDate) << c.value;
        EXPECT_EQ(d.schoolYear, QStringLiteral("2024-2025"));
        EXPECT_EQ(d.semester, c.semesterA ? QStringLiteral("A") : QStringLiteral("B"));
    }
}

TEST_F(BookLines, ASemesterBBookStartsTheDayAfterTheLatestMainBook)
{
    // No book is archived yet, so semester B falls back to the start of the school year.
    BookPeriodDefaults d = BookPeriodDefaultsGet(false, 1);
    EXPECT_EQ(d.enrolledFrom, QDate(2024, 9, 1));
    EXPECT_EQ(d.promotedFrom, QDate(2024, 9, 1));
    EXPECT_EQ(d.enrolledTo, QDate(2025, 3, 15));

    addArchivedBook(QStringLiteral("A"), QDate(2025, 1, 31));
    // This book ends later than the one of school 1. If the schools were mixed, the period would
    // start on 21 February and not on 1 February, the day after 31 January.
    addArchivedBook(QStringLiteral("A"), QDate(2025, 2, 20), 2);  // another school's book
    d = BookPeriodDefaultsGet(false, 1);
    EXPECT_EQ(d.enrolledFrom, QDate(2025, 2, 1));
    EXPECT_EQ(d.promotedFrom, QDate(2025, 2, 1));
    // semester A keeps the school year's start
    EXPECT_EQ(BookPeriodDefaultsGet(true, 1).enrolledFrom, QDate(2024, 9, 1));

    // without the registry-book database both start with the school year
    ASSERT_TRUE(QFile::remove(State().RegistryBookDBPath));
    // A missing database file is no error here: the answer is the same as with no archived book,
    // although the book of 31 January had been found a moment before.
    EXPECT_EQ(BookPeriodDefaultsGet(false, 1).enrolledFrom, QDate(2024, 9, 1));
}

TEST_F(BookLines, AMainBookTakesTheEnrolmentsOfThePeriodInClassesOfStatusZero)
{
    // One Enrolment is reused, so a changed field stays changed for the next one. That is why the
    // class and later the date are put back: each enrolment left out has a single reason for it.
    Enrolment e;
    const qint32 taken = addEnrolment(e);
    e.classCode = Variant(QStringLiteral("ΑΝ"));  // status 1
    const qint32 upperClass = addEnrolment(e);
    e.classCode = Variant(QStringLiteral("Α1"));
    e.enrolled = Variant(QDate(2024, 8, 20));  // before the period
    const qint32 before = addEnrolment(e);
    e.enrolled = Variant();  // no enrolment date
    const qint32 undated = addEnrolment(e);
    e.enrolled = Variant(QDate(2024, 11, 2));
    e.school = 2;
    e.lesson = 3;
    const qint32 otherSchool = addEnrolment(e);

    QList<int> positions;
    BookBuildInput in = mainBookA();
    // The progress is told for each candidate of the school, also for those that then get no line:
    // positions 1 to 4 are reported, yet the book has one line. The date and the class are
    // therefore checked row by row.
    in.progress = [&](int position, int count, const QString &) {
        positions << position;
        EXPECT_EQ(count, 4);  // the four candidates of school 1
    };
    BookBuildResult r = MainBookLinesBuild(in);
    ASSERT_FALSE(r.table.isEmpty());
    EXPECT_TRUE(r.table.startsWith(QLatin1String("ZQ")));
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(positions, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(lineIds(r.table), QStringList{QString::number(taken)});
    Q_UNUSED(upperClass);
    Q_UNUSED(before);
    Q_UNUSED(undated);
    // The build leaves its work table to the caller, who has to drop it.
    BookWorkTableDrop(r.table);

    // all schools: no school condition
    in.progress = {};
    // The progress callback is removed first because it expects 4 candidates, a number that holds
    // only for school 1.
    in.allSchools = true;
    r = MainBookLinesBuild(in);
    EXPECT_EQ(lineIds(r.table), (QStringList{QString::number(taken), QString::number(otherSchool)}));
    // The enrolment belongs to school 2, but its line carries the school the book is made for,
    // taken from currentSchoolId.
    EXPECT_EQ(lineField(r.table, otherSchool, QStringLiteral("SchoolID")), QStringLiteral("1"));  // the current school
}

TEST_F(BookLines, ASemesterBBookAlsoTakesThePromotedAndThoseWhoseTeacherChanged)
{
    Enrolment e;
    // The first four are enrolled too early for the B period, so only a promotion or a change of
    // teacher can bring them in. Their exams are one inside the period, one before it and one
    // inside it but deleted.
    e.enrolled = Variant(QDate(2024, 10, 1));  // outside the B period below
    const qint32 promoted = addEnrolment(e);
    addExam(promoted, 210, QDate(2025, 2, 10));
    const qint32 promotedEarlier = addEnrolment(e);
    addExam(promotedEarlier, 210, QDate(2024, 12, 10));
    const qint32 deletedExam = addEnrolment(e);
    addExam(deletedExam, 210, QDate(2025, 2, 10), true);
    e.teacherLesson = 2;
    const qint32 changed = addEnrolment(e);
    // Enrolled inside the B period and with the teacher of lesson 1, so this one enters by its
    // date alone.
    e.enrolled = Variant(QDate(2025, 2, 20));
    e.teacherLesson = 1;
    const qint32 newInB = addEnrolment(e);

    BookBuildInput in = mainBookA();
    in.semesterA = false;
    // Only the starts move. The ends stay at 15 March 2025 from mainBookA, so the exam of 10
    // February counts and that of 10 December does not.
    in.enrolledFrom = in.promotedFrom = QDate(2025, 2, 1);
    QStringList asked;
    // Stands in for the comparison with the semester-A book: it reports a change for the one
    // teacher whom only the fourth enrolment has.
    in.teacherChanged = [&](double, qint32 lessonId, const QString &teacher) {
        asked << teacher;
        EXPECT_EQ(lessonId, 1);
        return teacher == QStringLiteral("Δημητρίου Νίκος");
    };
    const BookBuildResult r = MainBookLinesBuild(in);
    EXPECT_EQ(lineIds(r.table), (QStringList{QString::number(promoted), QString::number(changed), QString::number(newInB)}));
    EXPECT_EQ(asked.size(), 5);  // every row is asked, whatever the other tests gave
    // without a semester-A book no teacher has changed
    in.teacherChanged = {};
    // With an empty callback the question is skipped, and the enrolment that had entered only
    // through its teacher drops out.
    EXPECT_EQ(lineIds(MainBookLinesBuild(in).table), (QStringList{QString::number(promoted), QString::number(newInB)}));
}

TEST_F(BookLines, EachLineHoldsTheStudentTheClassTheTeacherAndTheKeys)
{
    Enrolment e;
    e.surname = QStringLiteral("Αλεξίου");
    e.name = QStringLiteral("Ιφιγένεια");
    // The doubled blanks must shrink to one. The one left at the end stays in front of the comma,
    // so the address reads "Οδός Αιόλου 5 , 10563 Αθήνα", filled with blanks to 60 characters.
    e.street = Variant(QStringLiteral("Οδός  Αιόλου  5  "));
    const qint32 id = addEnrolment(e);
    const BookBuildResult r = MainBookLinesBuild(mainBookA());
    // The shell separates the columns with "|", so splitting there works only while no value holds
    // that character.
    const QStringList row = shellRows(State().WorkDBPath, QStringLiteral("SELECT * FROM ") + r.table).value(0).split(QLatin1Char('|'));
    ASSERT_EQ(row.size(), 25);
    const qint64 agm = scalar(branch(), QStringLiteral("SELECT AGM FROM M_ETHSIA WHERE ETHSIA_ID = %1").arg(id)).toInt();
    // The values stand in the order of the table's columns, so a column added or moved breaks this
    // list. The first is the student's AGM times ten, and both come out with ".0" because the
    // shell prints floating-point numbers so. An empty QString stands for a column that prints as
    // nothing.
    const QStringList expected = {
        QString::number(agm * 10) + QStringLiteral(".0"), QString::number(agm) + QStringLiteral(".0"), QString(), QString(),
        QStringLiteral("Αλεξίου Ιφιγένεια"), TextGreekUpper(QStringLiteral("Αλεξίου Ιφιγένεια")), QStringLiteral("Γεώργιος"),
        QStringLiteral("2012"), QStringLiteral("Οδός Αιόλου 5 , 10563 Αθήνα").leftJustified(60, QLatin1Char(' ')),
        QStringLiteral("2024-10-15"), QStringLiteral("Α' Προκαταρκτική"), QStringLiteral("1"),
        QStringLiteral("Επόπτη Σοφία"),  // the supervising teacher of the lesson
        QStringLiteral("Πιάνο"), QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("Πληκτροφόρα"), QStringLiteral("Κλασικό"),
        QString(), QStringLiteral("1"), QStringLiteral("3"), QString::number(id), QStringLiteral("0"), QStringLiteral("1"),
        QStringLiteral("1")};
    EXPECT_EQ(row, expected);
}

TEST_F(BookLines, TheTeacherTextComesFromTheSupervisorTheSupervisingTeacherOrTheTeacher)
{
    EXPECT_EQ(BookLineTeacherText(QStringLiteral("  Κ. Επιβλέπων  "), 1), QStringLiteral("Κ. Επιβλέπων"));
    // Without a supervisor's name the text depends on the teacher's lesson: for 1 its supervising
    // teacher is found, for 2 the teacher. An unknown lesson gives the text "error 1" and does not
    // stop the caller.
    EXPECT_EQ(BookLineTeacherText(QString(), 1), QStringLiteral("Επόπτη Σοφία"));
    EXPECT_EQ(BookLineTeacherText(QString(), 2), QStringLiteral("Δημητρίου Νίκος"));
    EXPECT_EQ(BookLineTeacherText(QString(), 99), QStringLiteral("error 1"));
    // 61 characters go in and 50 come out, so the limit also holds for a supervisor typed by hand.
    EXPECT_EQ(BookLineTeacherText(QString(61, QChar(0x3B1)), 2).size(), 50);
}

TEST_F(BookLines, TheRemarkTellsOfTransferPlacementAndRepeatExams)
{
    Enrolment e;
    e.kind = QStringLiteral("Από Μετεγγραφή");
    e.transferFrom = Variant(QStringLiteral("Ωδείο Πατρών"));
    const qint32 transfer = addEnrolment(e);
    // Still a transfer with a source, like the one before, but with a placement exam (240). The
    // placement wins: its text replaces that of the transfer, and its date replaces the enrolment
    // date in HMEG.
    const qint32 placed = addEnrolment(e);
    addExam(placed, 240, QDate(2024, 11, 20));
    e.kind = QStringLiteral("Νέα εγγραφή");
    const qint32 twoRepeats = addEnrolment(e);
    // Two repeat exams fall in semester A and one in semester B, so the same enrolment reads ΕΕ2
    // in the first book and ΕΕ1 in the second.
    addExam(twoRepeats, 220, QDate(2024, 12, 5));
    addExam(twoRepeats, 220, QDate(2025, 1, 10));
    addExam(twoRepeats, 220, QDate(2025, 2, 10));  // semester B
    e.kind = QStringLiteral("Από Μετεγγραφή");
    e.transferFrom = Variant();
    const qint32 nullSource = addEnrolment(e);
    e.kind = QStringLiteral("Νέα εγγραφή");
    e.remark = Variant(QStringLiteral("Δική του παρατήρηση"));
    const qint32 ownRemark = addEnrolment(e);
    addExam(ownRemark, 240, QDate(2024, 10, 30));

    BookBuildResult r = MainBookLinesBuild(mainBookA());
    EXPECT_EQ(lineField(r.table, transfer, QStringLiteral("PARAT")), QStringLiteral("μετεγγραφή από: Ωδείο Πατρών"));
    EXPECT_EQ(lineField(r.table, placed, QStringLiteral("PARAT || '|' || HMEG")),
              QStringLiteral("Με κατάταξη στις 20/11/2024|2024-11-20"));
    // The brackets make the two blanks at the end of the text visible, which the comparison would
    // otherwise hide from a reader.
    EXPECT_EQ(lineField(r.table, twoRepeats, QStringLiteral("'[' || PARAT || ']'")), QStringLiteral("[ΕΕ2  ]"));
    EXPECT_EQ(lineField(r.table, nullSource, QStringLiteral("PARAT")), QStringLiteral("μετεγγραφή από: "));
    // The own remark replaces the automatic text, but the date still comes from the placement
    // exam.
    EXPECT_EQ(lineField(r.table, ownRemark, QStringLiteral("PARAT || '|' || HMEG")), QStringLiteral("Δική του παρατήρηση|2024-10-30"));
    BookWorkTableDrop(r.table);

    // the automatic text joins the own remark, shortened in the middle to 250 characters
    SettingPut(QStringLiteral("YppoBookAddAutoCommentsAlways"), Variant(QStringLiteral("True")));
    const QString longRemark = QString(240, QChar(0x3C0));
    // The own remark of 240 characters, a blank and the automatic text of 27 make 268, which is
    // over the limit of 250. The cut falls in the middle, so the start of the remark and the date
    // at the end both survive.
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET PARAT_YPPO = ? WHERE ETHSIA_ID = ?"), {longRemark, qint64(placed)});
    r = MainBookLinesBuild(mainBookA());
    const QString parat = lineField(r.table, placed, QStringLiteral("PARAT"));
    EXPECT_EQ(parat.size(), 250);
    EXPECT_TRUE(parat.startsWith(QString(120, QChar(0x3C0)))) << parat.toStdString();
    EXPECT_TRUE(parat.contains(QStringLiteral("...")));
    EXPECT_TRUE(parat.endsWith(QStringLiteral("20/11/2024")));
    // With the setting on, the automatic text is joined to the own remark with a blank even when
    // that remark is empty, hence the blank in front.
    EXPECT_EQ(lineField(r.table, transfer, QStringLiteral("PARAT")), QStringLiteral(" μετεγγραφή από: Ωδείο Πατρών"));

    // semester B counts the repeat exams of its own months
    BookBuildInput b = mainBookA();
    b.semesterA = false;
    // The setting is still on, which explains the leading blank. The enrolment enters through its
    // enrolment date, since the periods of mainBookA are unchanged.
    EXPECT_EQ(lineField(MainBookLinesBuild(b).table, twoRepeats, QStringLiteral("'[' || PARAT || ']'")), QStringLiteral("[ ΕΕ1  ]"));
}

TEST_F(BookLines, LongAndEmptyPartsOfTheStudentAreCutOrCountAsEmpty)
{
    Enrolment e;
    // Surname, blank and name make 70 + 1 + 49 = 120 characters, which are cut to 100; the
    // father's 40 are cut to 30.
    e.surname = QString(70, QChar(0x3AC));  // "ά"
    e.name = QString(49, QChar(0x3B2));
    e.father = Variant(QString(40, QChar(0x3B3)));
    const qint32 longName = addEnrolment(e);
    e.surname = QStringLiteral("Νικολάου");
    e.name = QString();
    e.father = Variant();
    e.birth = Variant();
    e.street = Variant(QString(70, QLatin1Char('x')));
    e.town = Variant();
    const qint32 emptyParts = addEnrolment(e);

    const BookBuildResult r = MainBookLinesBuild(mainBookA());
    const QString name = lineField(r.table, longName, QStringLiteral("NAME"));
    EXPECT_EQ(name.size(), 100);
    // The index name is the upper-case form of the name after the cut, so both end at the same
    // letter.
    EXPECT_EQ(lineField(r.table, longName, QStringLiteral("NAME_INDEX")), TextGreekUpper(name));
    EXPECT_EQ(lineField(r.table, longName, QStringLiteral("length(FNAME)")), QStringLiteral("30"));
    // An empty first name still leaves the blank after the surname. A null father and a null birth
    // date become empty text and do not turn the joined string into NULL.
    EXPECT_EQ(lineField(r.table, emptyParts, QStringLiteral("'[' || NAME || '|' || FNAME || '|' || ETOSGEN || ']'")),
              QStringLiteral("[Νικολάου ||]"));
    EXPECT_EQ(lineField(r.table, emptyParts, QStringLiteral("ADDRESS")), QString(60, QLatin1Char('x')));
}

TEST_F(BookLines, AnEnrolmentWithoutAClassStopsTheWholeBookAndLeavesNoTable)
{
    QList<qint32> enrolled;
    // The bad enrolment is the tenth of twenty, so lines have already been made when the build
    // meets it. The whole table must go, not just the one line.
    for (int i = 1; i <= 20; ++i) {
        Enrolment e;
        e.surname = QStringLiteral("Μαθητής%1").arg(i);
        if (i == 10)
            e.classCode = Variant();
        enrolled << addEnrolment(e);
    }
    const QStringList before = workTables();
    BookBuildResult r = MainBookLinesBuild(mainBookA());
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.table.isEmpty());
    EXPECT_EQ(r.stopLesson, QStringLiteral("Πιάνο"));
    // The list counts from zero, so enrolled[9] is the tenth. The text names the enrolment and its
    // surname, which lets the user find the record that stopped the book.
    EXPECT_EQ(r.stopProgress, QString::number(enrolled[9]) + QStringLiteral("-Μαθητής10"));
    EXPECT_EQ(workTables(), before);

    // a class code that no class has stops it the same way
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET TAJH = 'ΧΧ' WHERE ETHSIA_ID = ?"), {qint64(enrolled[9])});
    r = MainBookLinesBuild(mainBookA());
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(workTables(), before);
}

TEST_F(BookLines, ASupplementaryBookTakesEveryChosenEnrolmentAndNothingElse)
{
    Enrolment e;
    const qint32 a = addEnrolment(e);
    e.classCode = Variant(QStringLiteral("ΑΝ"));
    // From here on the class has status 1 and the date lies a year before the period, so a main
    // book would refuse both of the next two. One is chosen and enters, the other is not and stays
    // out.
    e.enrolled = Variant(QDate(2023, 10, 1));
    const qint32 b = addEnrolment(e);
    const qint32 c = addEnrolment(e);
    BookBuildInput in = mainBookA();
    // The numbers are given in reverse, which makes no difference to the lines found.
    in.chosenEnrolments = ids({c, a});
    BookBuildResult r = SupplementaryBookLinesBuild(in);
    EXPECT_EQ(lineIds(r.table), (QStringList{QString::number(a), QString::number(c)}));
    Q_UNUSED(b);

    const QStringList before = workTables();
    // The list becomes part of a statement, so only numbers joined by bare commas pass. A refused
    // list gives a result without a table and leaves the work database as it was.
    for (const QString &bad : {QStringLiteral("1) OR (1=1"), QStringLiteral("1,,2"), QStringLiteral(""),
                               QStringLiteral("Supplementary"), QStringLiteral("1, 2")}) {
        in.chosenEnrolments = bad;
        r = SupplementaryBookLinesBuild(in);
        EXPECT_TRUE(r.table.isEmpty()) << bad.toStdString();
        EXPECT_FALSE(BookChosenEnrolmentsValid(bad));
    }
    EXPECT_EQ(workTables(), before);
    // This list is well formed but matches no enrolment. The result is again without a table, so a
    // caller cannot tell the two cases apart by the table name alone.
    in.chosenEnrolments = QStringLiteral("999");
    EXPECT_TRUE(SupplementaryBookLinesBuild(in).table.isEmpty());
    EXPECT_EQ(workTables(), before);
}
