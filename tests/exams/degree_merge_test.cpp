// The documents of the degree titles: the merge data file DEGREE.TXT byte for byte (code page,
// CR LF, quotes, the committee, the related lessons, the exam lines and their classes), the
// document filled from the same lines, the two buttons of the titles window with their refusals,
// and two programs making documents of two students at once.
#include "../platform/docx_template.h"
#include "../platform/office_files.h"

#include "core/data_folder_state.h"
#include "core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "exams/degree_merge.h"
#include "exams/frmS_Titles.h"
#include "lib/registry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "shell/main_commands.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <iostream>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::ui::Answer;

namespace {

// Values under this key are named by extension and hold the program with a "^.docx" pattern where
// the document goes. The button tests write "docx" and "doc" here to decide which program the
// titles window finds.
const QString kExtensionsKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions");

// The path is put together at each call, so it follows the scrap folder that the fixture, or the
// child program, has set by then.
QString scrapFile(const QString &name) { return platform::os::joinPath(State().ScrapFolderPath, name); }
QString degreeFile() { return scrapFile(QStringLiteral("DEGREE.TXT")); }

// A file that cannot be opened reads as empty, so a missing DEGREE.TXT fails the comparisons with
// real content. The open has no text flag, which keeps the CR LF pairs as they are on disk.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString documentText(const QString &path)
{
    return QString::fromUtf8(officefiles::zipEntry(path, QStringLiteral("word/document.xml")));
}

// The sample template of the docs: placeholders of the title, the committee, a lesson and the sex.
bool sampleTemplateWrite(const QString &name)
{
    // A placeholder is the name of a merge line between two @. SEX is the odd one: its line is
    // "SEX","MAIL","-", so @SEX@ is filled from the second part and not from the third.
    return docxtemplate::write(platform::os::joinPath(State().ReportsFolderPath, name),
                               docxtemplate::para("Τίτλος του @STUDENTNAME@ (@SEX@)") + docxtemplate::para("@MEMBER1@") +
                                   docxtemplate::para("@LESSON1@: @RANK1@") + docxtemplate::para("Βαθμός @DEGREERANKNO@"));
}

// A title of the student with its committee and related lessons, and the exam lines of the
// enrolment: two in the title's school year (the later one counts), one of another year and a
// deleted one, both later.
void titleDataAdd(const QString &b)
{
    const auto exec = [&](const QString &sql, const QList<Variant> &params = {}) {
        Database db = Database::open(b);
        db.execute(sql, params);
    };
    exec(QStringLiteral("INSERT INTO LEVELS (CLASSCODE, FULL_NAME) VALUES ('Χ1', 'Πρώτη τάξη')"));
    exec(QStringLiteral("INSERT INTO LEVELS (CLASSCODE, FULL_NAME) VALUES ('Χ2', 'Δεύτερη τάξη')"));
    // One kind for each way a template can turn out: 3 has a good .docx, 4 names a path outside
    // the reports folder, 5 a file that no test writes, 6 an old .doc. The refusal test goes
    // through 4, 5 and 6.
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (3, 'Πτυχίο', 'Πτυχίου', 'PTYXIO.docx')"));
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (4, 'Δίπλωμα', 'Διπλώματος', '../x.docx')"));
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (5, 'Βεβαίωση', 'Βεβαίωσης', 'MISSING.docx')"));
    exec(QStringLiteral("INSERT INTO AS_DEGREES (ID, DEGREE, GDEGREE, DOCFILE) VALUES (6, 'Παλαιό', 'Παλαιού', 'OLD.doc')"));
    // The values are picked for their conversions: REGNUMBER holds a double quote, MEMBERS has
    // uneven spaces round its commas, LESSONS has "|" between items and "\" between lesson and
    // rank. INSTITUTE is left out so that it reads as Null.
    exec(QStringLiteral(
        "INSERT INTO GRADUATES (ID, CREATED, LASTEDITED, AGM, ETHSIA_ID, SCHOOL_ID, SCHOOL_NAME, SNUM, STUDENTNAME, "
        "FATHERNAMEG, DEGREE, DEGREEID, REGNUMBER, DEGREERANK, DEGREERANKNO, MEMBERS, LESSONS, EXAMSDATE, DEXAMSDATE, "
        "SchoolYear, Period, CONFIRMED, COMMENTS) VALUES (1, '2025-03-31 10:30:00', '2025-03-31', 7, 21, 1, 'Σχολή', 42, "
        "'Παπαδόπουλος Νίκος', 'Γιώργου', 'Πτυχίο', 3, '12\"Α\"', 'Άριστα', 8.5, 'Α, Β ,Γ', 'Θεωρία\\Άριστα|Αρμονία\\-', "
        "'31 Μαρτίου 2025', '2025-03-31', '2024-2025', 'Χειμερινής', 1, 'μακρύ σχόλιο')"));
    // AGM is fixed to 7, the student of title 1. The other thirteen columns are bound in the order
    // named here, so each list below must keep that order.
    const QString line = QStringLiteral(
        "INSERT INTO M_IST (AGM, INSTANCE, LINE_TYPE, SXOL_ETOS, HMEJ, TAJH, NEA_TAJH, BAUMOS_A, BAUMOS_B, BAUMOS_C, RANK, "
        "PARATHRHS, PARATHRHS2, DELETED) VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The row that must win. Its Null BAUMOS_C and PARATHRHS2 give an empty POINT3 and COMMENT2,
    // and the quotes in its comment must come out as apostrophes.
    exec(line, {3.0, 210, "2024-2025", "2025-03-30", "Χ1", "Χ2", 8.5, 9.0, Variant::null(), "Α", "καλή \"φωνή\"",
                Variant::null(), false});
    exec(line, {3.0, 210, "2024-2025", "2025-01-10", "Χ1", "Χ1", 1.0, 1.0, 1.0, "Γ", "πρώτη", "", false});
    exec(line, {3.0, 210, "2025-2026", "2025-10-10", "Χ2", "Χ2", 2.0, 2.0, 2.0, "Γ", "άλλο έτος", "", false});
    exec(line, {3.0, 220, "2024-2025", "2025-06-10", "Χ2", "Χ2", 3.0, 3.0, 3.0, "Γ", "σβησμένη", "", true});
    // The latest row of 2024-2025 and not deleted, so only its line type, 120 and not 210, keeps
    // it out. Were it taken, DATEOFEXAM would be 11/06/2025 and not 30/03/2025.
    exec(line, {3.0, 120, "2024-2025", "2025-06-11", "Χ2", "Χ2", 4.0, 4.0, 4.0, "Γ", "εγγραφή", "", false});
}

// FYLO decides the first line of the file: true gives MAIL, false gives FEMAIL.
TitleValues student(bool male = true) { return {{QStringLiteral("AGM"), Variant(7.0)}, {QStringLiteral("FYLO"), Variant(male)}}; }
// Instance 3 is the one that the M_IST rows carry. Another number, such as 9, gives an enrolment
// without exam lines.
TitleValues enrolment(double instance = 3) { return {{QStringLiteral("ETHSIA_ID"), Variant(qint64(21))}, {QStringLiteral("INSTANCE"), Variant(instance)}}; }

// The title row as the titles window reads it (its query's fields in order, with their values).
DegreeTitleRows titleRows(qint64 id, bool male = true, double instance = 3)
{
    // Fields and values are parallel lists, joined by index, and the order of the table's columns
    // becomes the order of the merge lines. The row must exist. Student and enrolment are not
    // looked up from it: title 2 also gets AGM 7 and instance 3, so the two titles differ only by
    // their own fields.
    DegreeTitleRows t;
    Database db = Database::open(State().BranchDBPath);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM GRADUATES WHERE ID = ?"), RecordsetType::Snapshot, {Variant(id)});
    t.fields = rs.fields();
    for (int i = 0; i < t.fields.size(); ++i)
        t.values.append(rs.field(i).value());
    t.student = student(male);
    t.enrolment = enrolment(instance);
    return t;
}

QStringList names(const QList<MergeFileLine> &lines)
{
    QStringList n;
    for (const MergeFileLine &l : lines)
        n.append(l.name);
    return n;
}

class DegreeMergeTest : public testsupport::WorkingStateTest {
protected:
    // The order matters: titleDataAdd writes to the database that BranchDBPath names, so the new
    // data folder has to be in place first.
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        State().CurrentBranchID = 1;
        State().CurrentSchoolID = 1;
        titleDataAdd(State().BranchDBPath);
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL, while the value is
    // bound. Rows already read by titleRows do not change; read them again after this call.
    static void titleSet(const QString &field, const Variant &value)
    {
        exec(State().BranchDBPath, QStringLiteral("UPDATE GRADUATES SET ") + field + QStringLiteral(" = ? WHERE ID = 1"), {value});
    }
};

}  // namespace

TEST_F(DegreeMergeTest, TheFileIsGreekCodePageWithCrLfAndQuotesTurnedIntoApostrophes)
{
    // Only the value has its quotes turned into apostrophes. The name A"B keeps its own, and a
    // null value still gives an empty pair of quotes.
    EXPECT_EQ(MergeLine(QStringLiteral("R"), QStringLiteral("A\"B"), QStringLiteral("12\"Α\"")),
              QStringLiteral("\"R\",\"A\"B\",\"12'Α'\"\r\n"));
    EXPECT_EQ(MergeLine(QStringLiteral("R"), QStringLiteral("X"), QString()), QStringLiteral("\"R\",\"X\",\"\"\r\n"));

    const DegreeMergeData data = DegreeMergeLinesBuild(titleRows(1));
    const DegreeFileWrite w = DegreeMergeFileWrite(data);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(w.path, degreeFile());
    const QByteArray bytes = fileBytes(degreeFile());
    EXPECT_EQ(bytes, platform::os::toCodePage(MergeFileText(data.lines), platform::os::CodePage::Windows1253));
    EXPECT_TRUE(bytes.startsWith("\"SEX\",\"MAIL\",\"-\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return. With the next check,
    // one CR LF for each merge line, they also show that no value brings a line break of its own.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), data.lines.size());
    EXPECT_TRUE(bytes.contains("\"R\",\"REGNUMBER\",\"12'\xC1'\"\r\n"));  // Α is one byte, C1
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(State().ScrapFolderPath).entryList({QStringLiteral("*DEGREE*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("DEGREE.TXT")});

    // The fields of the row in order, long texts left out; numbers, dates and yes/no as text.
    const QStringList fieldLines = names(data.lines).mid(1, names(data.lines).indexOf(QStringLiteral("MEMBER1")) - 1);
    // The list was cut from index 1, after the SEX line, up to the line before MEMBER1. With
    // MEMBER1 at index 30, that would be 29 names, indexes 1 to 29.
    EXPECT_EQ(fieldLines.first(), QStringLiteral("ID"));
    EXPECT_EQ(fieldLines.last(), QStringLiteral("DELETED"));
    for (const char *memo : {"MEMBERS", "LESSONS", "COMMENTS"})
        EXPECT_FALSE(fieldLines.contains(QString::fromLatin1(memo))) << memo;
    const auto value = [&](const char *name) {
        for (const MergeFileLine &l : data.lines)
            if (l.name == QLatin1String(name))
                return l.value;
        return QStringLiteral("<none>");
    };
    // A whole number has no decimals and 8.5 takes a decimal comma. A date shows its time only
    // where it has one: CREATED keeps 10:30:00, DEXAMSDATE is the day alone.
    EXPECT_EQ(value("AGM"), QStringLiteral("7"));
    EXPECT_EQ(value("DEGREERANKNO"), QStringLiteral("8,5"));
    EXPECT_EQ(value("CREATED"), QStringLiteral("31/03/2025 10:30:00"));
    EXPECT_EQ(value("DEXAMSDATE"), QStringLiteral("31/03/2025"));
    EXPECT_EQ(value("CONFIRMED"), QStringLiteral("True"));
    EXPECT_EQ(value("DELETED"), QStringLiteral("False"));
    EXPECT_EQ(value("INSTITUTE"), QString());  // Null
    EXPECT_EQ(value("SNUM"), QStringLiteral("42"));

    // The tail: committee, related lessons, the exam lines of the later row of the year.
    const QString tail = QStringLiteral(
        "\"R\",\"MEMBER1\",\"Α\"\r\n\"R\",\"MEMBER2\",\"Β\"\r\n\"R\",\"MEMBER3\",\"Γ\"\r\n"
        "\"R\",\"LESSON1\",\"Θεωρία\"\r\n\"R\",\"RANK1\",\"Άριστα\"\r\n"
        "\"R\",\"LESSON2\",\"Αρμονία\"\r\n\"R\",\"RANK2\",\"-\"\r\n"
        "\"R\",\"COMMENT1\",\"καλή 'φωνή'\"\r\n\"R\",\"COMMENT2\",\"\"\r\n\"R\",\"DATEOFEXAM\",\"30/03/2025\"\r\n"
        "\"R\",\"CURLEVEL\",\"Πρώτη τάξη\"\r\n\"R\",\"NEWLEVEL\",\"Δεύτερη τάξη\"\r\n"
        "\"R\",\"POINT1\",\"8,5\"\r\n\"R\",\"POINT2\",\"9\"\r\n\"R\",\"POINT3\",\"\"\r\n\"R\",\"POINTRANK\",\"Α\"\r\n");
    // "Α, Β ,Γ" is cut at the commas and trimmed to three members. The lessons are cut first at
    // "|" and then at "\", so "Αρμονία\-" gives LESSON2 and a RANK2 of "-". On failure the last
    // 600 characters are shown.
    EXPECT_TRUE(MergeFileText(data.lines).endsWith(tail)) << MergeFileText(data.lines).right(600).toStdString();
    EXPECT_TRUE(data.missingLevels.isEmpty());
    // The exam lines asked for alone, by instance and school year, must be the same text as the
    // end of the whole file, from COMMENT1 on.
    EXPECT_EQ(ExamMergeLines(Variant(3.0), QStringLiteral("2024-2025")), tail.mid(tail.indexOf(QStringLiteral("\"R\",\"COMMENT1\""))));

    // A female student; pressing again with other values leaves only the second file's lines.
    titleSet(QStringLiteral("MEMBERS"), Variant(QStringLiteral("Δ")));
    // The first file had MEMBER2 and MEMBER3 and this one has a single member, so a line left over
    // from the longer file would show in the comparison below.
    const DegreeMergeData second = DegreeMergeLinesBuild(titleRows(1, false));
    ASSERT_TRUE(DegreeMergeFileWrite(second).ok);
    const QString text = platform::os::fromCodePage(fileBytes(degreeFile()), platform::os::CodePage::Windows1253);
    EXPECT_EQ(text, MergeFileText(second.lines));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"SEX\",\"FEMAIL\",\"-\"\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("MEMBER2")));
}

TEST_F(DegreeMergeTest, CommitteesLessonsAndExamRowsGiveTheirLines)
{
    // The cases turn on one source of lines at a time, and the last one joins a member to a
    // lesson. An empty committee gives no line at all, while "Α,Β," gives three, the last one
    // empty.
    struct Case {
        const char *members, *lessons;
        double instance;  // 9: an enrolment without exam rows
        QStringList tail;  // the names after the fields
    } cases[] = {
        {"Α, Β ,Γ", "", 9, {"MEMBER1", "MEMBER2", "MEMBER3"}},
        {"Α,Β,", "", 9, {"MEMBER1", "MEMBER2", "MEMBER3"}},
        {"", "Θεωρία\\Άριστα|Αρμονία\\-", 9, {"LESSON1", "RANK1", "LESSON2", "RANK2"}},
        {"", "", 9, {}},
        {"", "", 3, {"COMMENT1", "COMMENT2", "DATEOFEXAM", "CURLEVEL", "NEWLEVEL", "POINT1", "POINT2", "POINT3", "POINTRANK"}},
        {"Α", "Χωρίς βαθμό", 9, {"MEMBER1", "LESSON1", "RANK1"}},
    };
    for (const Case &c : cases) {
        titleSet(QStringLiteral("MEMBERS"), Variant(QString::fromUtf8(c.members)));
        titleSet(QStringLiteral("LESSONS"), Variant(QString::fromUtf8(c.lessons)));
        const DegreeMergeData d = DegreeMergeLinesBuild(titleRows(1, true, c.instance));
        // DELETED is the last field of the row, so the names after it are those of the committee,
        // the lessons and the exam, in that order.
        const QStringList all = names(d.lines);
        EXPECT_EQ(all.mid(all.indexOf(QStringLiteral("DELETED")) + 1), c.tail) << c.members << " / " << c.lessons;
        // The text is wrapped in QByteArray because == between two char pointers would compare
        // addresses and not letters.
        if (QByteArray(c.members) == "Α,Β,") {
            EXPECT_EQ(d.lines.last().value, QString()) << "a trailing comma gives an empty last member";
        }
        if (QByteArray(c.lessons) == "Χωρίς βαθμό") {
            EXPECT_EQ(d.lines.at(d.lines.size() - 2).value, QStringLiteral("Χωρίς βαθμό"));
            EXPECT_EQ(d.lines.last().value, QString()) << "an item without a backslash has no rank";
        }
    }

    // A class code that LEVELS lacks, or an empty one: an empty name, and the code told once.
    exec(State().BranchDBPath, QStringLiteral("UPDATE M_IST SET TAJH = '', NEA_TAJH = 'ZZ' WHERE HMEJ = '2025-03-30'"));
    QStringList missing;
    const QList<MergeFileLine> exam = ExamMergeItems(Variant(3.0), QStringLiteral("2024-2025"), &missing);
    // The checks below read indexes 3 and 4, so a shorter list has to stop the test here. Before
    // them stand COMMENT1, COMMENT2 and DATEOFEXAM.
    ASSERT_EQ(exam.size(), 9);
    EXPECT_EQ(exam.at(3), (MergeFileLine{QStringLiteral("R"), QStringLiteral("CURLEVEL"), QString()}));
    EXPECT_EQ(exam.at(4), (MergeFileLine{QStringLiteral("R"), QStringLiteral("NEWLEVEL"), QString()}));
    // An empty class code counts as missing just like an unknown one. The current level comes
    // first and the new level second.
    EXPECT_EQ(missing, (QStringList{QString(), QStringLiteral("ZZ")}));
    // A year without exam rows gives no text at all, not nine lines with empty values.
    EXPECT_TRUE(ExamMergeLines(Variant(3.0), QStringLiteral("2030-2031")).isEmpty());
}

TEST_F(DegreeMergeTest, TheDocumentHoldsTheTitlesValuesUnderANewName)
{
    ASSERT_TRUE(sampleTemplateWrite(QStringLiteral("PTYXIO.docx")));
    const QString templ = platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("PTYXIO.docx"));
    const DegreeMergeData data = DegreeMergeLinesBuild(titleRows(1));
    const DegreeDocument first = DegreeDocumentWrite(templ, data);
    ASSERT_TRUE(first.ok) << first.why.toStdString();
    // The name is SNUM, a space and STUDENTNAME. A second document of the same title gets "(1)"
    // before the extension.
    EXPECT_EQ(first.path, scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος.docx")));
    const QString xml = documentText(first.path);
    for (const char *part : {"Τίτλος του Παπαδόπουλος Νίκος (MAIL)", "Α", "Θεωρία: Άριστα", "Βαθμός 8,5"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
    // An @ still in the text would mean a placeholder that was not filled.
    EXPECT_FALSE(xml.contains(QLatin1Char('@')));

    // The name is never overwritten.
    const DegreeDocument second = DegreeDocumentWrite(templ, data);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.path, scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος(1).docx")));
    EXPECT_FALSE(documentText(first.path).isEmpty());

    // A template that is no .docx package: nothing is left, the reason is given.
    QFile broken(platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("BROKEN.docx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a package");
    broken.close();
    // The plain name and "(1)" are taken by now, so "(2)" is the name that a half-made document
    // would have got. That is why its absence is checked.
    const DegreeDocument bad = DegreeDocumentWrite(broken.fileName(), data);
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.why.isEmpty());
    EXPECT_FALSE(QFile::exists(scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος(2).docx"))));
}

// ---------------------------------------------------------------------------------------------
// Two programs at once

namespace {
constexpr int kDocumentsEach = 15;

// Makes the documents of one student's title and counts those that hold that student only.
int documentsOfOneStudent(qint64 id, const QString &own, const QString &other)
{
    // Each round builds the lines, writes DEGREE.TXT and makes a document from the same data in
    // memory. The other program may replace DEGREE.TXT between the two writes without mixing the
    // students. A failed file or document is not counted, so a result below kDocumentsEach tells
    // of any failure.
    const QString templ = platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("PTYXIO.docx"));
    int count = 0;
    for (int i = 0; i < kDocumentsEach; ++i) {
        const DegreeMergeData data = DegreeMergeLinesBuild(titleRows(id));
        if (!DegreeMergeFileWrite(data).ok)
            continue;
        const DegreeDocument doc = DegreeDocumentWrite(templ, data);
        const QString xml = doc.ok ? documentText(doc.path) : QString();
        if (xml.contains(own) && !xml.contains(other))
            ++count;
    }
    return count;
}
}  // namespace

// GoogleTest passes over DISABLED_ tests in a normal run; this one is started by name from the
// test below. It works on the parent's data folder, taken from the environment. "ready" lets the
// parent begin its own documents, and std::endl flushes each line so that the waiting parent sees
// it at once.
TEST(DegreeMergeChild, DISABLED_MakeDocuments)
{
    testsupport::CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    std::cout << "ready" << std::endl;
    std::cout << "own " << documentsOfOneStudent(2, QStringLiteral("Ιωάννου Μαρία"), QStringLiteral("Παπαδόπουλος Νίκος")) << std::endl;
}

TEST_F(DegreeMergeTest, TwoProgramsMakingTwoStudentsTitlesEachGetTheirOwn)
{
    ASSERT_TRUE(sampleTemplateWrite(QStringLiteral("PTYXIO.docx")));
    // The child asks for title 2 as soon as it runs, so the row has to be there before it starts.
    // MEMBERS and LESSONS stay unset; the student's name is what tells the documents apart.
    exec(State().BranchDBPath, QStringLiteral("INSERT INTO GRADUATES (ID, AGM, SNUM, STUDENTNAME, SchoolYear) "
                                              "VALUES (2, 8, 43, 'Ιωάννου Μαρία', '2024-2025')"));
    testsupport::ChildTest child(QStringLiteral("DegreeMergeChild.DISABLED_MakeDocuments"),
                                 {{QStringLiteral("VARTO_CHILD_DATA"), State().DataFolderPath}});
    ASSERT_TRUE(child.waitForLine(QStringLiteral("ready"))) << child.output().toStdString();
    // The parent makes its fifteen documents while the child makes its own, both in one scrap
    // folder and over one DEGREE.TXT. Only after that does it wait for the child's count.
    EXPECT_EQ(documentsOfOneStudent(1, QStringLiteral("Παπαδόπουλος Νίκος"), QStringLiteral("Ιωάννου Μαρία")), kDocumentsEach);
    ASSERT_TRUE(child.waitForLine(QStringLiteral("own "), 60000)) << child.output().toStdString();
    EXPECT_TRUE(child.output().contains(QStringLiteral("own ") + QString::number(kDocumentsEach))) << child.output().toStdString();
    ASSERT_TRUE(child.finish()) << child.output().toStdString();
    // Fifteen from each program make 30 files. If both had ever taken the same free name, one
    // document would have replaced another and there would be fewer.
    EXPECT_EQ(QDir(State().ScrapFolderPath).entryList({QStringLiteral("*.docx")}, QDir::Files).size(), 2 * kDocumentsEach);
    // DEGREE.TXT is one whole file of one of them.
    const QString text = platform::os::fromCodePage(fileBytes(degreeFile()), platform::os::CodePage::Windows1253);
    // Which program writes last is not fixed, so the text of either title will do, but a mix of
    // the two matches neither.
    EXPECT_TRUE(text == MergeFileText(DegreeMergeLinesBuild(titleRows(1)).lines) ||
                text == MergeFileText(DegreeMergeLinesBuild(titleRows(2)).lines));
}

// ---------------------------------------------------------------------------------------------
// The titles window's buttons

namespace {

// The desktop's lists of programs are the test's own (empty) folders, so only the registry value
// names a program.
class NoDesktopPrograms {
public:
    // Each variable gets a folder of its own name under the given one. Whether it was set is kept
    // beside its value, because qgetenv gives an empty value for an unset variable too.
    explicit NoDesktopPrograms(const QString &folder)
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, (folder + QLatin1Char('/') + QString::fromLatin1(name)).toUtf8());
        }
    }
    // A variable that was not set before is removed again, not left as an empty one, so later
    // tests find the environment as it was.
    ~NoDesktopPrograms()
    {
        for (const Saved &s : saved_) {
            if (s.had)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool had;
    };
    QList<Saved> saved_;
};

class DegreeButtonsTest : public DegreeMergeTest {
protected:
    void SetUp() override
    {
        // The base makes the data folder first, since the templates below go into its reports
        // folder. The program is a script that must be executable to be accepted, though the tests
        // record its start instead of running it.
        DegreeMergeTest::SetUp();
        desktop_ = std::make_unique<NoDesktopPrograms>(path(QStringLiteral("xdg")));
        program_ = writeFile(QStringLiteral("bin/writer"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner);
        programSet(program_ + QStringLiteral(" ^.docx"));
        // The window offers button 5 while a program opens ".doc" files.
        QString doc = program_ + QStringLiteral(" ^.doc");
        RegStringWrite(HKEY_CURRENT_USER, kExtensionsKey, QStringLiteral("doc"), doc);
        ASSERT_TRUE(sampleTemplateWrite(QStringLiteral("PTYXIO.docx")));
        QFile old(platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("OLD.doc")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\xD0\xCF\x11\xE0");
    }
    // The window goes first, while its database and folders are still there, then the environment
    // is put back, and the base ends last.
    void TearDown() override
    {
        form_.reset();
        desktop_.reset();
        DegreeMergeTest::TearDown();
    }
    static void programSet(QString value) { RegStringWrite(HKEY_CURRENT_USER, kExtensionsKey, QStringLiteral("docx"), value); }

    // The window has no parent, so form_ alone owns it, and the returned pointer is good until
    // TearDown or the next open(). The rows are set before the window is shown.
    frmS_Titles *open()
    {
        MainWindowsRegisterAll();
        form_.reset(static_cast<frmS_Titles *>(MainWindowMaker(QStringLiteral("frmS_Titles"))(nullptr)));
        form_->setRows(student(), enrolment());
        form_->show();
        return form_.get();
    }
    // The name must be one of the combo's texts: findText gives -1 for another, and that index
    // clears the choice.
    void kind(const char *name) { form_->DBCombo1->setCurrentIndex(form_->DBCombo1->findText(QString::fromUtf8(name))); }

    QString program_;
    std::unique_ptr<NoDesktopPrograms> desktop_;
    std::unique_ptr<frmS_Titles> form_;
};

}  // namespace

TEST_F(DegreeButtonsTest, TheDocumentIsMadeAndOpenedAndTheTemplateOpensAlone)
{
    frmS_Titles *f = open();
    ASSERT_EQ(f->CurrentTitleId(), 1);
    EXPECT_EQ(f->DBCombo1->currentText(), QStringLiteral("Πτυχίο"));
    ASSERT_TRUE(f->cmdBut[1]->isEnabled());
    // The launcher has to exist before the click: it records the start that the button asks for,
    // with program, arguments and whether it was waited for.
    testsupport::RecordingLauncher launcher;
    {
        testsupport::ScriptedPrompts prompts;
        f->cmdBut[1]->click();
        EXPECT_EQ(prompts.count(), 0) << prompts.lastText().toStdString();
    }
    const QString doc = scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος.docx"));
    ASSERT_EQ(launcher.count(), 1);
    ASSERT_TRUE(f->cmdBut[5]->isEnabled());
    EXPECT_EQ(launcher.records().at(0).program, program_);
    // The "^.docx" of the registry value is replaced by the full path, passed as a single argument
    // although the name has spaces in it.
    EXPECT_EQ(launcher.records().at(0).arguments, QStringList{doc});
    EXPECT_FALSE(launcher.records().at(0).waited);
    const QString xml = documentText(doc);
    EXPECT_TRUE(xml.contains(QStringLiteral("Τίτλος του Παπαδόπουλος Νίκος (MAIL)")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Θεωρία: Άριστα")));
    const QByteArray bytes = fileBytes(degreeFile());
    EXPECT_TRUE(bytes.startsWith("\"SEX\",\"MAIL\",\"-\"\r\n"));
    EXPECT_FALSE(bytes.contains("COMMENTS"));
    EXPECT_TRUE(bytes.contains("\"R\",\"MEMBER3\""));

    // Button 5: the program on the template itself, and no merge file.
    QFile::remove(degreeFile());
    // The merge file is gone and the records are emptied, so what is found after the click comes
    // from button 5 alone.
    launcher.clear();
    f->cmdBut[5]->click();
    ASSERT_EQ(launcher.count(), 1);
    EXPECT_EQ(launcher.records().at(0).program, program_);
    EXPECT_EQ(launcher.records().at(0).arguments,
              QStringList{platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("PTYXIO.docx"))});
    EXPECT_FALSE(QFile::exists(degreeFile()));
    testsupport::saveTestPicture(f, QStringLiteral("frmS_Titles_document"));
}

TEST_F(DegreeButtonsTest, RefusalsStartNothingAndWriteNothing)
{
    frmS_Titles *f = open();
    testsupport::RecordingLauncher launcher;
    struct Case {
        const char *kind;
        const char *program;  // the registry value; nullptr keeps the good one
        QString message;
    } cases[] = {
        {"Βεβαίωση", nullptr, GetMessage(128, {Variant(QStringLiteral("MISSING.docx"))})},
        {"Δίπλωμα", nullptr, GetMessage(1118, {Variant(QStringLiteral("../x.docx"))})},
        {"Παλαιό", nullptr,
         GetMessage(1103, {Variant(platform::os::joinPath(State().ReportsFolderPath, QStringLiteral("OLD.doc")))})},
        {"Πτυχίο", "", GetMessage(127)},
        {"Πτυχίο", "writer ^.docx", GetMessage(1120, {Variant(QStringLiteral("writer")), Variant(QStringLiteral("docx"))})},
        {"Βεβαίωση", "", GetMessage(128, {Variant(QStringLiteral("MISSING.docx"))})},  // the template is told first
    };
    for (const Case &c : cases) {
        // nullptr puts the good program back, while an empty string is written as it stands and
        // means that no program is set.
        programSet(c.program ? QString::fromUtf8(c.program) : program_ + QStringLiteral(" ^.docx"));
        kind(c.kind);
        for (int button : {1, 5}) {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(Answer::Ok);
            // The handler is called directly because click() does nothing on a disabled button,
            // and the refusal must hold whatever state the window has given the button.
            f->cmdBut_Click(button);
            EXPECT_EQ(prompts.lastText(), c.message) << c.kind << " " << button;
        }
    }
    EXPECT_EQ(launcher.count(), 0);
    EXPECT_FALSE(QFile::exists(degreeFile()));
    EXPECT_TRUE(QDir(State().ScrapFolderPath).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());

    // A kind that has gone from the kinds since the window read them.
    kind("Πτυχίο");
    // The combo still shows the old name, but the kind is looked up again at the click and no
    // longer found. The last case left the program empty, so the good one is set again below;
    // otherwise another refusal could come first.
    exec(State().BranchDBPath, QStringLiteral("UPDATE AS_DEGREES SET DEGREE = 'Άλλο' WHERE ID = 3"));
    programSet(program_ + QStringLiteral(" ^.docx"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdBut_Click(1);
        EXPECT_EQ(prompts.lastText(), GetMessage(1119, {Variant(QStringLiteral("Πτυχίο"))}));
    }
    EXPECT_EQ(launcher.count(), 0);
}

TEST_F(DegreeButtonsTest, FailuresAfterTheChecksAreTold)
{
    frmS_Titles *f = open();
    testsupport::RecordingLauncher launcher;
    // A program that does not start: told, the document stays.
    launcher.failToStart();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdBut[1]->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(1121, {Variant(program_)}));
    }
    EXPECT_TRUE(QFile::exists(scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος.docx"))));

    // A class missing from LEVELS: one warning naming it, then the document as usual.
    exec(State().BranchDBPath, QStringLiteral("UPDATE M_IST SET NEA_TAJH = 'ZZ' WHERE HMEJ = '2025-03-30'"));
    launcher.clear();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok);
        f->cmdBut[1]->click();
        EXPECT_EQ(prompts.count(), 1);
        // The missing code is named between « and ». The warning does not stop the work: the
        // launcher still counts one start.
        EXPECT_EQ(prompts.lastText(), GetMessage(1123, {Variant(QStringLiteral("«ZZ»"))}));
    }
    EXPECT_EQ(launcher.count(), 1);

    // DEGREE.TXT that cannot be written: told, and nothing is made or started.
    QFile::remove(degreeFile());
    // A folder with the file's own name cannot be replaced by a file, which makes the write fail.
    // The file from the clicks before has to be removed first, or mkdir would fail.
    ASSERT_TRUE(QDir().mkdir(degreeFile()));
    launcher.clear();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(Answer::Ok).answer(Answer::Ok);
        f->cmdBut[1]->click();
        // The second value of the message is not known to the test, so "x" stands in its place and
        // only the first 40 characters are compared.
        EXPECT_TRUE(prompts.lastText().startsWith(GetMessage(1122, {Variant(degreeFile()), Variant(QStringLiteral("x"))}).left(40)))
            << prompts.lastText().toStdString();
    }
    EXPECT_EQ(launcher.count(), 0);
    // The two clicks before made the plain name and "(1)", so a document made in spite of the
    // failure would be "(2)".
    EXPECT_FALSE(QFile::exists(scrapFile(QStringLiteral("42 Παπαδόπουλος Νίκος(2).docx"))));
}
