// The certificate of studies: the history and general lessons texts (columns, wrapping, year lines),
// the average grade, the template's placeholders, the numbered certificate files read back as
// RTF, the refusals that leave nothing behind, and the certificates window driven offscreen.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "exams/certificate.h"
#include "exams/frmS_Pistop.h"
#include "lib/files.h"
#include "lib/registry.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/office/rtf_reader.h"
#include "platform/office/rtf_writer.h"
#include "platform/os/codepage.h"
#include "shell/main_commands.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/unwritable_folder.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::db::Database;

namespace {

// The SQL texts of the fixture write this number as a literal 21, so the two have to change
// together.
constexpr qint64 kEnrolment = 21;
const QString kSep = QString::fromLatin1(kCertificateSeparator);

// The plain lines of a text made of separated lines (RTF escapes left as they are).
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(kSep);
    // Only one leading empty item is removed. An empty text splits into a single empty item and so
    // gives an empty list.
    if (lines.first().isEmpty())
        lines.removeFirst();  // a row's lines each stand after a separator; a text starts with its heading
    return lines;
}

// RTF of the text with every character above 0x7f as the code page's lower-case byte escape, as
// word processors save Greek.
QByteArray rtfTemplate(const QString &body)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl{\\f0\\fnil\\fcharset161 Arial;}}\r\n\\f0 ";
    for (QChar c : body) {
        // ASCII passes through unchanged, so a body can carry control words of its own such as
        // \par. Other characters become two hex digits of code page 1253, for example Ω as \'d9.
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\'" + QByteArray::number(platform::os::codeOfChar(c), 16).rightJustified(2, '0');
    }
    return out + "}\r\n";
}

// Gives each test a new data folder with one school, one terminal, two known classes and the
// enrolment 21 of student 7. No template is written here: tests that need one call templateWrite,
// and the others rely on its absence.
class CertificateTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        useNewDataFolder();
        WorkingState &s = State();
        // The two folders created next take their paths from the state, so this call has to come
        // before them.
        s.setPreparedFolders();
        QDir().mkpath(s.ScrapFolderPath);
        QDir().mkpath(s.ReportsFolderPath);
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserCode = QStringLiteral("*NOCODE*");
        // Starts with no operation refused; the window test sets its own exclusions and clears
        // them again.
        s.CurrentUserOperationsExcluded.clear();
        // The same name goes into the state and into TERMINALS, so the terminal has a row that can
        // keep its RTFEditor setting.
        s.TerminalName = QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ-1");
        exec(s.CommonDBPath, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΜΜΑΤΕΙΑ-1')"));
        Database db = Database::open(s.BranchDBPath);
        db.execute(QStringLiteral("UPDATE SCHOOLS SET NAME = 'Ωδείο Νότου' WHERE SCHOOL_ID = 1"));
        // Β and Γ are the classes the tests add; a code outside the table, such as Ω9, is what
        // leads to the wrong class text.
        db.execute(QStringLiteral("INSERT INTO LEVELS (CLASS_SET, CLASSCODE, GREEK) VALUES (1, 'Β', 'Β τάξη'), (1, 'Γ', 'Γ τάξη')"));
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, SCHOOL_ID, TAJH, SXOL_ETOS, XARAKTHRAS) "
                                  "VALUES (21, 7, 'Πιάνο', 1, 'Γ', '2024-2025', 'Ε')"));
        // The file only has to exist under its whole path; tests that start it do so through a
        // RecordingLauncher.
        editor_ = writeFile(QStringLiteral("bin/wordproc"), "#!/bin/sh\n");
    }

    static QString branch() { return State().BranchDBPath; }
    // Adds a history line to enrolment 21 and returns its number. The start date 2023-09-05 and
    // the end date 2024-06-10 differ so that a test can see which one a line prints, and the
    // teacher's name has two blanks to be squeezed. An empty year or remark and any grade not
    // given are stored as null.
    static qint64 historyAdd(int lineType, const QString &year, const QList<Variant> &grades = {},
                             const QString &remark = QString(), const QString &from = QStringLiteral("Εξετάσεις"))
    {
        exec(branch(),
             QStringLiteral("INSERT INTO M_IST (ETHSIA_ID, LINE_TYPE, SXOL_ETOS, WRITEN_FROM, HMEG, HMEJ, TAJH, TEACH_NAME, "
                            "PARATHRHS, BAUMOS_A, BAUMOS_B, BAUMOS_C) VALUES (21, ?, ?, ?, '2023-09-05', '2024-06-10', 'Β', "
                            "'Δασκάλου  Μαρία', ?, ?, ?, ?)"),
             {Variant(lineType), year.isEmpty() ? Variant::null() : Variant(year), Variant(from),
              remark.isEmpty() ? Variant::null() : Variant(remark), grades.value(0, Variant::null()),
              grades.value(1, Variant::null()), grades.value(2, Variant::null())});
        return scalar(branch(), QStringLiteral("SELECT MAX(M_IST_ID) FROM M_IST")).toInt();
    }
    // Reads the row back with all its columns by name, the form CertificateLine takes; a test can
    // then overwrite single fields without touching the database.
    static CertificateRow historyRow(qint64 id)
    {
        Database db = Database::open(branch());
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM M_IST WHERE M_IST_ID = ?"),
                                   platform::db::RecordsetType::ForwardOnly, {Variant(id)});
        CertificateRow row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name(), rs.field(i).value());
        return row;
    }
    // The values are chosen to be awkward: a surname with the three characters RTF reserves, a
    // first name with a character outside code page 1253, and a number held as a double. FYLO
    // false leads to the feminine wording.
    static CertificateRow student()
    {
        return {{QStringLiteral("AGM"), Variant(7.0)},
                {QStringLiteral("FYLO"), Variant(false)},
                {QStringLiteral("EPVNYMO"), Variant(QStringLiteral("A{B}\\C"))},
                {QStringLiteral("ONOMA"), Variant(QStringLiteral("Ωmega漢"))},
                {QStringLiteral("PATRVNYMO"), Variant(QStringLiteral("Νίκος"))},
                {QStringLiteral("BIRTHDATE"), Variant(QDate(2010, 3, 4))},
                {QStringLiteral("POLH"), Variant(QStringLiteral("Πάτρα"))}};
    }
    static CertificateRow enrolment()
    {
        return {{QStringLiteral("ETHSIA_ID"), Variant(kEnrolment)}, {QStringLiteral("MAUHMA"), Variant(QStringLiteral("Πιάνο"))}};
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without a
    // template.
    void templateWrite(const QString &body) const
    {
        QFile f(CertificateTemplatePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtfTemplate(body));
    }
    static QStringList scrapFiles()
    {
        return QDir(State().ScrapFolderPath).entryList({QStringLiteral("PI*")}, QDir::Files, QDir::Name);
    }

    QString editor_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The texts

TEST_F(CertificateTest, AverageGradeIsDecimalHalfEvenAndMinusOneWithoutGrades)
{
    // Only grades above zero count. 8, 9, 9 give 26 / 3 = 8,67; 8 and 9 with a null give 17 / 2 =
    // 8,5; 10 with -3 and 0 stays 10. Halves go to the even cent, so 8,125 becomes 8,12 and 8,135
    // becomes 8,14. With nothing to count the result is -1.
    const struct {
        Variant a, b, c;
        const char *expected;
    } cases[] = {
        {Variant(8.0), Variant(9.0), Variant(9.0), "8,67"},  {Variant(8.0), Variant(9.0), Variant::null(), "8,5"},
        {Variant(8.125), Variant(0.0), Variant::null(), "8,12"}, {Variant(8.135), Variant::null(), Variant::null(), "8,14"},
        {Variant(10.0), Variant(-3.0), Variant(0.0), "10"},   {Variant::null(), Variant(0.0), Variant::null(), "-1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GradeText(GradesAverage(c.a, c.b, c.c)), QString::fromLatin1(c.expected)) << c.expected;

    const qint64 line = historyAdd(210, QStringLiteral("2023-2024"), {Variant(8.0), Variant(9.0), Variant(9.0)});
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET BAUMOS_A = 7.5 WHERE ETHSIA_ID = 21"));
    // The same 8, 9, 9 read from the stored line: 8,67 is 867 cents.
    EXPECT_EQ(M_GetMO(QStringLiteral("M_IST"), line), Money::fromCents(867));
    // The other two grades of the enrolment are empty, so 7,5 is divided by one and not by three.
    EXPECT_EQ(frmS_Pistop::M_GetMO(QStringLiteral("M_ETHSIA"), kEnrolment), Money::fromCents(750));
    // An unknown row gives the same -1 as a row without grades, and so does a table other than the
    // two above; neither raises an error.
    EXPECT_EQ(M_GetMO(QStringLiteral("M_IST"), 999), Money::fromUnits(-1));
    EXPECT_EQ(M_GetMO(QStringLiteral("M_MASTER"), 7), Money::fromUnits(-1));
}

TEST_F(CertificateTest, LinesPutTheirFieldsInTheirColumns)
{
    // A registration with only the second register number; an unknown class.
    CertificateRow e = historyRow(historyAdd(110, QStringLiteral("2023-2024")));
    e.insert(QStringLiteral("ARIU_MAUHT_B"), Variant(7.0));
    QStringList lines = linesOf(CertificateLine(QStringLiteral("E"), e));
    ASSERT_EQ(lines.size(), 1);
    // Positions count from 0: a blank, the kind in 11 places, the date in 9, the register numbers
    // in 12, the class in 13, and the teacher from 46 on.
    EXPECT_EQ(lines[0].mid(1, 11), QStringLiteral("Εγγραφή    "));
    // A registration prints its start date, while the exam further down prints its end date,
    // 10/06/24.
    EXPECT_EQ(lines[0].mid(12, 9), QStringLiteral("05/09/23 "));
    // The six places of the first register number stay blank when it is missing, so the second
    // keeps its column.
    EXPECT_EQ(lines[0].mid(21, 12), QStringLiteral("      β7    "));
    EXPECT_EQ(lines[0].mid(33, 13), QStringLiteral("Β τάξη       "));
    EXPECT_EQ(lines[0].mid(46), QStringLiteral("Δασκάλου Μαρία"));  // blanks squeezed, trailing ones gone
    e.insert(QStringLiteral("ARIU_MAUHT"), Variant(12.0));
    // No class with this code was added to LEVELS; the line is still made, with a fixed text in
    // the class column.
    e.insert(QStringLiteral("TAJH"), Variant(QStringLiteral("Ω9")));
    lines = linesOf(CertificateLine(QStringLiteral("E"), e));
    EXPECT_EQ(lines[0].mid(21, 11), QStringLiteral("α12   β7   "));
    EXPECT_EQ(lines[0].mid(33, 12), QStringLiteral("Λάθος τάξη  "));

    // An exam with grades 8, 9 and none; one whose grades are empty or 0.
    lines = linesOf(CertificateLine(QStringLiteral("H"), historyRow(historyAdd(210, QStringLiteral("2023-2024"),
                                                                               {Variant(8.0), Variant(9.0)}, QStringLiteral("Άριστα")))));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].left(21), QStringLiteral(" Εξετάσεις  10/06/24 "));
    // The average of the two grades, (8 + 9) / 2, is appended to the remark; the empty third grade
    // does not lower it.
    EXPECT_EQ(lines[0].mid(62), QStringLiteral("Άριστα με το βαθμό: 8,5"));
    lines = linesOf(CertificateLine(QStringLiteral("H"), historyRow(historyAdd(210, QStringLiteral("2023-2024"),
                                                                               {Variant(0.0)}, QStringLiteral("Άριστα")))));
    // A single 0 averages to -1, which means no grade, so the remark stands without the grade
    // phrase.
    EXPECT_EQ(lines[0].mid(62), QStringLiteral("Άριστα"));

    // A general lesson without grades: nothing at 40, its remark at 50.
    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, HMEJ) VALUES (30, 7, 'Θεωρία', 'Υ', '2024-05-02')"));
    CertificateRow ym{{QStringLiteral("ETHSIA_ID"), Variant(30)}, {QStringLiteral("HMEJ"), Variant(QDate(2024, 5, 2))},
                      {QStringLiteral("MAUHMA"), Variant(QStringLiteral("Θεωρία"))}, {QStringLiteral("PARATHRHS"), Variant(QStringLiteral("Καλά"))}};
    lines = linesOf(CertificateLine(QStringLiteral("YM"), ym));
    // The comment's columns 40 and 50 count from 1. The text before the gap has 17 characters, and
    // 17 + 32 = 49 is the index where the remark begins.
    EXPECT_EQ(lines[0], QStringLiteral(" 02/05/24  Θεωρία") + QString(32, QLatin1Char(' ')) + QStringLiteral("Καλά"));
    exec(branch(), QStringLiteral("UPDATE M_ETHSIA SET BAUMOS_A = 9 WHERE ETHSIA_ID = 30"));
    // The row passed in is unchanged and holds no grade; the 9 is looked up in M_ETHSIA through
    // the row's ETHSIA_ID.
    EXPECT_EQ(linesOf(CertificateLine(QStringLiteral("YM"), ym))[0].mid(39, 10), QStringLiteral("9         "));
    // An unknown kind of line gives an empty text, without even a separator.
    EXPECT_EQ(CertificateLine(QStringLiteral("X"), ym), QString());
}

TEST_F(CertificateTest, LongRemarksWrapAfterSixtyTwoBlanksAndLoseNothing)
{
    // 60 characters with blanks: the break is the last blank of columns 63 to 89.
    const QString words = QStringLiteral("Προάγεται με έπαινο και ιδιαίτερη σύσταση στην επόμενη τάξη");
    ASSERT_EQ(words.size(), 59);
    // The full stop makes it 60 characters, more than two lines can hold once they break at
    // blanks.
    const QString remark = words + QLatin1Char('.');
    QStringList lines = linesOf(CertificateLine(QStringLiteral("H"), historyRow(historyAdd(210, QStringLiteral("2023-2024"), {}, remark))));
    ASSERT_EQ(lines.size(), 3);
    const QString first = lines[0].mid(62);
    EXPECT_EQ(first, QStringLiteral("Προάγεται με έπαινο και"));
    // The first piece has 23 characters. The next blank stands at index 33, after the next word,
    // and that is past the 26 places that fit, so the break could not have come later.
    EXPECT_GT(remark.indexOf(QLatin1Char(' '), first.size() + 1), 89 - 63) << "the break is the last blank that fits";
    QStringList pieces;
    for (const QString &l : lines) {
        // 89 is also the length of the dashed rule under the heading, so a wrapped remark never
        // runs beyond it.
        EXPECT_LE(l.size(), 89);
        pieces.append(l.mid(62));
    }
    EXPECT_EQ(lines[1].left(62), QString(62, QLatin1Char(' ')));
    EXPECT_EQ(lines[2].left(62), QString(62, QLatin1Char(' ')));
    // Joining with one blank gives the remark back, so the blank at each break is the only
    // character dropped.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), remark);

    // 40 characters without a blank: 88 characters, then the rest after 62 blanks.
    const QString solid = QString(40, QChar(0x03A9));
    lines = linesOf(CertificateLine(QStringLiteral("H"), historyRow(historyAdd(210, QStringLiteral("2023-2024"), {}, solid))));
    ASSERT_EQ(lines.size(), 2);
    // 62 characters of columns and 26 of the remark make 88; the remaining 14 go to the second
    // line.
    EXPECT_EQ(lines[0].size(), 88);
    EXPECT_EQ(lines[1].left(62), QString(62, QLatin1Char(' ')));
    // Joined without a blank here, since a forced break falls inside the word and drops nothing.
    EXPECT_EQ(lines[0].mid(62) + lines[1].mid(62), solid);
}

TEST_F(CertificateTest, HistoryTextOpensAYearLineForEachNewSchoolYear)
{
    EXPECT_EQ(linesOf(CertificateHistoryText(kEnrolment)).size(), 2) << "the heading and the rule alone";
    // The six rows cover one case each: two rows sharing a year, a second registration code, two
    // codes that print no line, and a row without a year.
    historyAdd(110, QStringLiteral("2023-2024"));
    historyAdd(210, QStringLiteral("2023-2024"), {}, QStringLiteral("Προάγεται"));
    historyAdd(120, QStringLiteral("2024-2025"));
    historyAdd(400, QStringLiteral("2025-2026"));
    historyAdd(99, QStringLiteral("2025-2026"));
    historyAdd(310, QString(), {}, QString(), QStringLiteral("Διαγραφή"));
    const QStringList lines = linesOf(CertificateHistoryText(kEnrolment));
    ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], GetMessage(71));
    EXPECT_EQ(lines[1], QString(89, QLatin1Char('-')));
    // The row without a year was added last and yet comes first in the text, before any year line.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(" Διαγραφή"))) << "no year, no year line";
    EXPECT_EQ(lines[3], QStringLiteral("* 2023-2024"));
    // historyAdd stores Εξετάσεις as the source of this row too, so the word for a registration
    // comes from its line type and not from WRITEN_FROM.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral(" Εγγραφή")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral(" Εξετάσεις")));
    EXPECT_EQ(lines[6], QStringLiteral("* 2024-2025"));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral(" Εγγραφή")));
    EXPECT_EQ(lines[8], QStringLiteral("* 2025-2026")) << "codes 400 and 99 give only their year line";

    exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (ETHSIA_ID, AGM, MAUHMA, XARAKTHRAS, HMEJ) VALUES (30, 7, 'Θεωρία', 'Υ', '2024-05-02'), "
                                  "(31, 8, 'Ξένη', 'Υ', '2024-05-02')"));
    const QStringList general = linesOf(CertificateGeneralLessonsText(Variant(7)));
    // Heading, rule and one lesson: the lesson of student 8 stays out, and so does the main
    // enrolment 21 of student 7.
    ASSERT_EQ(general.size(), 3);
    EXPECT_EQ(general[0], GetMessage(75));
    EXPECT_TRUE(general[2].startsWith(QStringLiteral(" 02/05/24  Θεωρία")));
}

// ---------------------------------------------------------------------------------------------
// The template

TEST_F(CertificateTest, PlaceholdersFollowTheSexAndTheListAndStayWhenUnknown)
{
    const QString words = GetMessage(72);
    // Message 72 is the comma-separated list of placeholder words that the rejoining works from;
    // the count catches a word lost or added in the message.
    EXPECT_EQ(words.split(QLatin1Char(',')).size(), 22);
    const QString text = QStringLiteral("Λ_ΟΗ Λ_ΣΠΟΥΔΑΣΤΗΣ Λ_ΕΠΩ\r\nΝΥΜΟ, Λ_ΠΑΤΡΙΔΑ λ_επωνυμο Λ_ΗΜΓΕΝ/Λ_ΕΤΟΣΓΕΝ Λ_ΓΠΑΤΡΩΝΥΜΟ");
    const QString joined = CertificatePlaceholdersRejoin(text, words);
    // Λ_ΕΠΩ and ΝΥΜΟ were parted by a line break. The word is made whole and the break moves
    // behind it, since a filling that looks for whole words would miss a split one.
    EXPECT_TRUE(joined.contains(QStringLiteral("Λ_ΕΠΩΝΥΜΟ\r\n, ")));

    CertificateRow s = student();
    // Fills the same rejoined text for each version of the row, so the results differ only by the
    // fields changed between the calls.
    const auto fill = [&](const CertificateRow &row) {
        return CertificateFill(joined, CertificatePlaceholders(row, enrolment(), Variant(QStringLiteral("Ωδείο")), {}, {}));
    };
    // FYLO false gives the feminine article and noun, the reserved characters get a backslash, and
    // the father's name turns from Νίκος to Νίκου. Λ_ΠΑΤΡΙΔΑ is not among the words and λ_επωνυμο
    // differs in case, so both stay as written.
    EXPECT_EQ(fill(s), QStringLiteral("η σπουδάστρια A\\{B\\}\\\\C\r\n, Λ_ΠΑΤΡΙΔΑ λ_επωνυμο 04/03/2010/2010 Νίκου"));
    s.insert(QStringLiteral("FYLO"), Variant(true));
    s.insert(QStringLiteral("BIRTHDATE"), Variant::null());
    // Without a birth date both the date and the year are empty, and only the slash of the
    // template remains.
    EXPECT_EQ(fill(s), QStringLiteral("ο σπουδαστής A\\{B\\}\\\\C\r\n, Λ_ΠΑΤΡΙΔΑ λ_επωνυμο / Νίκου"));

    // A value holding a placeholder's word is not filled again.
    s.insert(QStringLiteral("EPVNYMO"), Variant(QStringLiteral("Λ_ΟΝΟΜΑ")));
    // The surname's value stays as text, so inserted values are not searched again. 漢 is U+6F22,
    // decimal 28450, and is written as an RTF Unicode escape with a question mark for readers that
    // lack it, while the Greek Ω stays a plain character.
    EXPECT_EQ(CertificateFill(QStringLiteral("Λ_ΕΠΩΝΥΜΟ Λ_ΟΝΟΜΑ"), CertificatePlaceholders(s, enrolment(), Variant(), {}, {})),
              QStringLiteral("Λ_ΟΝΟΜΑ Ωmega\\u28450?"));
}

TEST_F(CertificateTest, TheDemoTemplateHoldsEveryPlaceholder)
{
    const QString demo = QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/../scripts/demo/REPORTS/PIS_01.RTF");
    ASSERT_TRUE(QFile::exists(demo)) << demo.toStdString();
    EXPECT_TRUE(platform::office::looksLikeRtf(readFile(demo)));
    // Greek in an RTF file may be stored as byte escapes, so the words are looked for in the
    // decoded text and not in the raw file.
    const QString text = RtfFileTextDecoded(demo);
    // Empty rows are enough here: the placeholder words come back whatever the values are, and
    // only the words are compared.
    for (const auto &p : CertificatePlaceholders({}, {}, Variant(), {}, {}))
        EXPECT_TRUE(text.contains(p.first)) << p.first.toStdString();
}

TEST_F(CertificateTest, CreatesNumberedWindowsGreekFilesAndOpensThem)
{
    // Gives the history text a registration and a graded exam, both looked for in the finished
    // file.
    historyAdd(110, QStringLiteral("2023-2024"));
    historyAdd(210, QStringLiteral("2023-2024"), {Variant(8.0), Variant(9.0)}, QStringLiteral("Άριστα"));
    templateWrite(QStringLiteral("Βεβαιώνεται ότι Λ_ΟΗ Λ_ΣΠΟΥΔΑΣΤΗΣ Λ_ΕΠΩΝΥΜΟ Λ_ΟΝΟΜΑ (Λ_ΑΓΜ) της Λ_ΣΧΟΛΗ\\par "
                                 "Λ_ΜΑΘΗΜΑ: Λ_ΙΣΤΟΡΙΚΟ\\par Λ_ΓΕΝΜΑΘ"));
    // Has to exist before the first certificate is made, so that the starts are recorded.
    testsupport::RecordingLauncher launcher;

    const CertificateOutcome first = CertificateCreate(student(), enrolment(), editor_);
    ASSERT_TRUE(first.made) << first.message.toStdString();
    EXPECT_TRUE(first.message.isEmpty());
    EXPECT_EQ(QFileInfo(first.path).fileName(), QStringLiteral("PI000001.RTF"));
    // The second call finds PI000001.RTF in the folder and takes the next number.
    EXPECT_EQ(QFileInfo(CertificateCreate(student(), enrolment(), editor_).path).fileName(), QStringLiteral("PI000002.RTF"));
    ASSERT_EQ(launcher.count(), 2);
    // The word processor gets the path of the finished certificate as its only argument.
    EXPECT_TRUE(launcher.launched(editor_, {first.path}));

    const QByteArray bytes = readFile(first.path);
    // The file has to hold Greek as single bytes of code page 1253; the same word in UTF-8 would
    // show as wrong letters in a reader that follows the declared code page.
    EXPECT_FALSE(bytes.contains(QStringLiteral("σπουδάστρια").toUtf8()));
    EXPECT_TRUE(bytes.contains(platform::os::toCodePage(QStringLiteral("σπουδάστρια"), platform::os::CodePage::Windows1253)));
    // Read back as a word processor would show it, the escaped braces, the backslash and the
    // Unicode character are the original text again.
    const QString plain = platform::office::rtfToPlainText(bytes);
    EXPECT_TRUE(plain.contains(QStringLiteral("Βεβαιώνεται ότι η σπουδάστρια A{B}\\C Ωmega漢 (7) της Ωδείο Νότου")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Άριστα με το βαθμό: 8,5")));
    EXPECT_TRUE(plain.contains(QStringLiteral("* 2023-2024")));
    // The heading of the general lessons is written although this test adds no such lesson.
    EXPECT_TRUE(plain.contains(GetMessage(75)));

    // A name already taken is passed over.
    const QDir scrap(State().ScrapFolderPath);
    // With the second file gone its number is free again, so numbering goes by the names present
    // in the folder and not by a running count.
    QFile::remove(scrap.filePath(QStringLiteral("PI000002.RTF")));
    EXPECT_EQ(QFileInfo(CertificateCreate(student(), enrolment(), editor_).path).fileName(), QStringLiteral("PI000002.RTF"));
    EXPECT_EQ(readFile(first.path), bytes) << "the first certificate stays as it was";
}

TEST_F(CertificateTest, RefusalsLeaveNoFileAndStartNothing)
{
    testsupport::RecordingLauncher launcher;
    const QString gone = path(QStringLiteral("bin/gone"));
    // No template exists during any of these cases, yet only the last one reports it: the rows are
    // checked first, then the word processor, then the template. The path bin/wordproc is refused
    // for not being whole.
    const struct {
        const char *what;
        CertificateRow student, enrolment;
        QString editor;
        QString message;
    } cases[] = {
        {"no student", {}, enrolment(), editor_, GetMessage(1139)},
        {"no enrolment", student(), {}, editor_, GetMessage(1139)},
        {"word processor missing", student(), enrolment(), gone, GetMessage(1144, {Variant(gone)})},
        {"word processor not by its whole path", student(), enrolment(), QStringLiteral("bin/wordproc"),
         GetMessage(1144, {Variant(QStringLiteral("bin/wordproc"))})},
        {"template missing", student(), enrolment(), editor_, GetMessage(1140, {Variant(CertificateTemplatePath())})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const CertificateOutcome o = CertificateCreate(c.student, c.enrolment, c.editor);
        EXPECT_FALSE(o.made);
        EXPECT_EQ(o.message, c.message);
    }
    // Looked at once after all the cases, since none of them may leave a file.
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(launcher.count(), 0);

    // A scrap folder that takes no file.
    templateWrite(QStringLiteral("Λ_ΕΠΩΝΥΜΟ"));
    {
        // The databases stay open across the change of identity that the lock may take.
        const Database common = Database::open(State().CommonDBPath), branchDb = Database::open(branch());
        // The lock lasts as long as this object, so the inner block ends it before the folder is
        // listed and used again.
        testsupport::UnwritableFolder locked(State().ScrapFolderPath);
        // If the folder could still be written to, the refusal below would not be put to the test,
        // so the test stops here.
        ASSERT_TRUE(locked.holds());
        const CertificateOutcome o = CertificateCreate(student(), enrolment(), editor_);
        EXPECT_FALSE(o.made);
        EXPECT_EQ(o.message, GetMessage(1142, {Variant(State().ScrapFolderPath)}));
    }
    EXPECT_TRUE(scrapFiles().isEmpty());
    EXPECT_EQ(launcher.count(), 0);

    // A word processor that does not start: the certificate stays and the operator is told.
    launcher.failToStart();
    const CertificateOutcome o = CertificateCreate(student(), enrolment(), editor_);
    // Made is true although there is a message: the two are independent, and a caller must not
    // take a message as a sign that no file exists.
    EXPECT_TRUE(o.made);
    EXPECT_EQ(o.message, GetMessage(1143, {Variant(editor_), Variant(o.path)}));
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// Opens the window the way the program does, through the registered maker, and keeps the one open
// window in form_.
class CertificateWindowTest : public CertificateTest {
protected:
    void TearDown() override
    {
        // The window goes first, while the state and databases it works with are still there for
        // its destructor.
        form_.reset();
        CertificateTest::TearDown();
    }
    // Each call replaces the window before, so a pointer from an earlier call is no longer valid
    // and has to be assigned again.
    frmS_Pistop *open()
    {
        MainWindowsRegisterAll();
        const WindowMaker maker = MainWindowMaker(QStringLiteral("frmS_Pistop"));
        EXPECT_TRUE(bool(maker));
        // The maker returns a more general type; the cast holds only as long as the name
        // frmS_Pistop is registered for this class.
        form_.reset(static_cast<frmS_Pistop *>(maker(nullptr)));
        form_->show();
        form_->activateWindow();
        // The window has to be active before keys such as Escape are sent to it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return form_.get();
    }
    static Variant setting() { return TerminalField(QStringLiteral("RTFEditor")); }
    static void registerRtfProgram(const QString &program)
    {
        // The registered value is the program followed by a caret and the extension, so the window
        // has to cut that tail off to get a path. An empty program stores an empty value, which
        // stands for nothing registered.
        QString value = program.isEmpty() ? QString() : program + QStringLiteral(" ^.rtf");
        RegStringWrite(HKEY_CURRENT_USER, QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Extensions"),
                       QStringLiteral("rtf"), value);
    }

    std::unique_ptr<frmS_Pistop> form_;
};

}  // namespace

TEST_F(CertificateWindowTest, TheWordProcessorIsTheSettingElseTheRegisteredOneElseTheDesignText)
{
    // Nothing usable: the design text, stored in the empty setting; Edit and Create disabled.
    frmS_Pistop *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Πιστοποιητικά"));
    EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
    const QString design = QString::fromLatin1(kCertificateDesignEditor);
    // The design text is compared trimmed on the screen, but the setting below has to hold it
    // exactly as it is.
    EXPECT_EQ(f->txtPath->toPlainText().trimmed(), design.trimmed());
    EXPECT_EQ(setting().toString(), design);
    // Both buttons depend on a word processor that exists, and the design text names none here.
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdCreate->isEnabled());
    testsupport::saveTestPicture(f, QStringLiteral("frmS_Pistop"));

    // A stored path that does not exist gives way to the registered program, and stays stored.
    registerRtfProgram(editor_);
    // The window is opened anew so that it looks for the word processor again.
    f = open();
    EXPECT_EQ(f->txtPath->toPlainText(), editor_);
    // Showing the registered program does not store it: the setting still holds the design text.
    EXPECT_EQ(setting().toString(), design);
    EXPECT_TRUE(f->cmdCreate->isEnabled());
    // Now both sources fail, the stored path because the file is missing and the registered one
    // because it is emptied.
    TerminalField(QStringLiteral("RTFEditor"), Variant(path(QStringLiteral("bin/gone"))));
    registerRtfProgram(QString());
    f = open();
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdCreate->isEnabled());
}

TEST_F(CertificateWindowTest, ChoosingEditingAndCreatingFollowTheRights)
{
    // A path that does not exist keeps Edit disabled until a program is chosen further down.
    TerminalField(QStringLiteral("RTFEditor"), Variant(path(QStringLiteral("bin/gone"))));
    testsupport::RecordingLauncher launcher;
    frmS_Pistop *f = open();
    {
        // Refused rights: 236 and nothing else.
        State().CurrentUserOperationsExcluded = QStringLiteral("88,89");
        testsupport::ScriptedPrompts prompts;
        prompts.answerAllWith(platform::ui::Answer::Ok);
        f->cmdWordProcessor->click();
        // Called directly because Edit is disabled at this point and a click on a disabled button
        // does nothing; the right has to be checked in the handler itself.
        f->cmdEdit_Click();
        // One message for each refused action; the texts are read next, so a wrong count stops the
        // test.
        ASSERT_EQ(prompts.count(), 2);
        for (const QString &t : prompts.texts())
            EXPECT_TRUE(t.startsWith(QStringLiteral("Δεν έχετε δικαίωμα"))) << t.toStdString();
        EXPECT_EQ(launcher.count(), 0);
        // Restores the rights, since the rest of the test uses the same window with them.
        State().CurrentUserOperationsExcluded.clear();
    }
    {
        // A stored program that is gone shows the design text; a cancelled dialog keeps it and
        // stores nothing; a chosen program is shown and stored.
        testsupport::ScriptedPrompts prompts;
        // An empty file name stands for a cancelled dialog.
        prompts.file(QString());
        f->cmdWordProcessor->click();
        EXPECT_EQ(f->txtPath->toPlainText().trimmed(), QString::fromLatin1(kCertificateDesignEditor).trimmed());
        // The design text is only shown; the missing path stays stored until a program is really
        // chosen.
        EXPECT_EQ(setting().toString(), path(QStringLiteral("bin/gone")));
        prompts.file(editor_);
        f->cmdWordProcessor->click();
        EXPECT_EQ(f->txtPath->toPlainText(), editor_);
        EXPECT_EQ(setting().toString(), editor_);
        // The chosen file exists, so Edit becomes usable at once, without opening the window
        // again.
        EXPECT_TRUE(f->cmdEdit->isEnabled());
    }
    f->cmdEdit->click();
    // Edit opens the template itself and not a certificate, so what is changed there applies to
    // later certificates.
    EXPECT_TRUE(launcher.launched(editor_, {CertificateTemplatePath()}));

    // Create: a missing template is told and makes nothing; then the certificate of the rows given.
    f->setRows(student(), enrolment());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(platform::ui::Answer::Ok);
        f->cmdCreate->click();
        EXPECT_EQ(prompts.lastText(), GetMessage(1140, {Variant(CertificateTemplatePath())}));
    }
    EXPECT_TRUE(scrapFiles().isEmpty());
    // The one start is still that of Edit; the refused certificate has added none.
    EXPECT_EQ(launcher.count(), 1);
    templateWrite(QStringLiteral("Λ_ΟΝΟΜΑ"));
    // No prompts are scripted here, because a certificate that is made and opened gives no
    // message.
    f->cmdCreate->click();
    EXPECT_EQ(scrapFiles(), QStringList{QStringLiteral("PI000001.RTF")});
    // LastCertificate gives the path of the file just made, the same one handed to the word
    // processor.
    EXPECT_TRUE(launcher.launched(editor_, {f->LastCertificate()}));
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}
