// The student card's grids as laid out (titles, widths, marks, row marker) and the state of its
// popup menus, without widgets.
#include "core/core_state_fixture.h"
#include "students/card_grids.h"
#include "students/card_menus.h"

#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;

namespace {

// Row 0 is the heading row. Comparing the returned list with a literal one checks the number of
// columns as well as their captions.
QStringList titles(const CardGrid &g)
{
    QStringList t;
    for (int c = 0; c < g.cols(); ++c)
        t.append(g.text(0, c));
    return t;
}

// Columns of width 0 stay in the list, so the tests see hidden columns too, and a column added at
// the end makes the comparison fail.
QList<int> widths(const CardGrid &g)
{
    QList<int> w;
    for (int c = 0; c < g.cols(); ++c)
        w.append(g.colWidth(c));
    return w;
}

const QString kArrow = QString::fromUtf16(kMarkArrow);

// Lookups that read no database: teachers by key, marks from the sets given.
CardGridLookups fakeLookups(QSet<qint64> onCredit = {}, QSet<qint64> orders = {}, QList<qint64> *asked = nullptr)
{
    CardGridLookups l;
    // The name for key 7 is 28 characters long, so a cut shows. Other keys, 0 included, get a
    // short name; a layout that looked up key 0 would therefore print a teacher where the tests
    // expect the text for none.
    l.teacherOfLesson = [](long key) {
        return key == 7 ? QStringLiteral("Παπαδοπουλοπούλου Αικατερίνη") : QStringLiteral("Νίκου Άννα");
    };
    // Code 3 gives a name of 35 characters, longer than the groups grid shows. Code 0 would give a
    // name here as well, so the expected "κανένας" has to come from the layout and not from the
    // lookup.
    l.teacherByCode = [](long code) {
        return code == 3 ? QStringLiteral("Καραμανλίδου-Αθανασοπούλου Ε. Μαρία") : QStringLiteral("Νίκου Γ. Άννα");
    };
    // The set is captured by value, but asked is a plain pointer: the caller's list has to outlive
    // the lookups. Keys are appended, not replaced, so a layout that asked charge by charge or
    // twice would show up as a different list.
    l.onCredit = [onCredit, asked](const QList<qint64> &keys) {
        if (asked)
            asked->append(keys);
        // The answer is the part of the asked keys that is marked, never a key that was not asked
        // for.
        QSet<qint64> r;
        for (qint64 k : keys)
            if (onCredit.contains(k))
                r.insert(k);
        return r;
    };
    // Answers like onCredit but records nothing, so the number of questions about money orders is
    // not checked here.
    l.inMoneyOrders = [orders](const QList<qint64> &keys) {
        QSet<qint64> r;
        for (qint64 k : keys)
            if (orders.contains(k))
                r.insert(k);
        return r;
    };
    return l;
}

// A special-lesson row as stored SQL 2 delivers it: sign, lesson, teacher's lesson, active flag.
QStringList lessonRow(const QString &sign, const QString &lesson, const QString &teacher, const QString &active)
{
    // Fourteen fields, in the order of the grid's columns. The layout tests depend on the
    // positions: 0 is left empty for the row marker, 1 is the sign, 4 the teacher's lesson key and
    // 13 the active flag.
    return {QString(), sign, lesson, QStringLiteral("Α"), teacher, QStringLiteral("01/09/2025"), QStringLiteral("1"),
            QString(), QStringLiteral("2025-2026"), QStringLiteral("4"), QStringLiteral("12"), QStringLiteral("1"),
            QStringLiteral("31"), active};
}

// A charge row as stored SQL 16 delivers it.
QStringList chargeRow(const QString &lesson, const QString &reason, const QString &balance, const QString &id)
{
    // Eleven fields; the charge's key stands at 9 and the comment at 10. Amounts are raw text with
    // a decimal comma, such as "1234,5", so the test can see the layout turn them into "1.234,50".
    return {lesson, reason, QStringLiteral("1234,5"), QStringLiteral("20"), balance, QStringLiteral("0"), QString(),
            QStringLiteral("01/10/2025"), QString(), id, QStringLiteral("σχόλιο")};
}

}  // namespace

// The four rows combine sign and active flag in different ways, so that striking through (sign
// "-") and greying (flag "0") are shown to be independent. The teacher keys cover none, a long
// name, a short name and text that is no number.
TEST(CardGrids, LessonsShowEndedInactiveAndTeachers)
{
    CardGrid g;
    // The first argument is the heading row, filled with "F" so that a heading the layout failed
    // to replace would be noticed. The data rows therefore start at row 1.
    g.setCells(QStringList(14, QStringLiteral("F")),
               {lessonRow(QStringLiteral("-"), QStringLiteral("Πιάνο"), QStringLiteral("0"), QStringLiteral("1")),
                lessonRow(QStringLiteral("+"), QStringLiteral("Κιθάρα"), QStringLiteral("7"), QStringLiteral("0")),
                lessonRow(QStringLiteral("-"), QStringLiteral("Βιολί"), QStringLiteral("9"), QStringLiteral("0")),
                lessonRow(QStringLiteral("+"), QStringLiteral("Φλάουτο"), QStringLiteral("x"), QStringLiteral("1"))});
    LessonsGridLayout(g, fakeLookups());
    EXPECT_EQ(titles(g), (QStringList{"", " ", "Μάθημα", "Τάξη", "Διδάσκων", "Ημ. εγγρ. ", "εξμ ", " Διαγραφή ",
                                      "Έτος ", "Α.Α. ", "Α. Μ. ", "Αρ. ιστ. ", "", ""}));
    // The last two columns have width 0: they are hidden, but their cells remain, and the active
    // flag in column 13 still decides how the row looks.
    EXPECT_EQ(widths(g), (QList<int>{350, 300, 4000, 600, 3000, 1100, 600, 1100, 650, 800, 800, 1000, 0, 0}));
    EXPECT_EQ(g.rowHeight(0), 350);
    EXPECT_EQ(g.rowHeight(1), 600);
    EXPECT_TRUE(g.look(0, 5).bold);

    // ended: struck through, still bold
    EXPECT_TRUE(g.look(1, 2).strikeOut);
    EXPECT_TRUE(g.look(1, 2).bold);
    // An invalid colour means that the layout set none for this cell, so the ended row has no grey
    // background.
    EXPECT_FALSE(g.look(1, 2).back.isValid());
    // inactive: grey, italic, not bold
    EXPECT_FALSE(g.look(2, 2).strikeOut);
    EXPECT_FALSE(g.look(2, 2).bold);
    EXPECT_TRUE(g.look(2, 2).italic);
    // Grey belongs to the active flag "0" alone; the sign of this row is "+".
    EXPECT_EQ(g.look(2, 2).back, GridColour(0xE0E0E0));
    // both
    EXPECT_TRUE(g.look(3, 2).strikeOut && g.look(3, 2).italic && !g.look(3, 2).bold);

    // Key 0 stands for no teacher. The lookup would have returned a name for it, so this text
    // shows that its answer is not used.
    EXPECT_EQ(g.text(1, 4), QStringLiteral("Χωρίς διδάσκοντα"));
    // The 28 characters of the name are cut to 19: 17 for the surname, the space and the first
    // letter of the given name.
    EXPECT_EQ(g.text(2, 4), QStringLiteral("Παπαδοπουλοπούλου Α")) << "cut at 19 characters";
    EXPECT_EQ(g.text(3, 4), QStringLiteral("Νίκου Άννα"));
    EXPECT_EQ(g.text(4, 4), QStringLiteral("Χωρίς διδάσκοντα")) << "a key that is no number reads as none";

    // the marker on the current (first) row, its lesson red
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.text(1, 0), kArrow);
    EXPECT_EQ(g.text(2, 0), QStringLiteral(" "));
    // Colour numbers carry red in the lowest byte: 0xFF is red and 0xFF0000 is blue. A web-style
    // reading would swap the two.
    EXPECT_EQ(g.look(1, 2).fore, GridColour(0xFF));
    EXPECT_FALSE(g.look(2, 2).fore.isValid());
}

TEST(CardGrids, GeneralLessonsShowMarksAndTheTeacherWhenAsked)
{
    // Fills the fields these checks depend on and leaves the others as null strings: 1 for the
    // syllabus mark, 2 for the edited mark, 13 for the flag mark and 15 for the teacher's key.
    const auto row = [](const QString &ylh, const QString &edited, const QString &flag, const QString &teacher) {
        QStringList r(16);
        r[1] = ylh;
        r[2] = edited;
        r[3] = QStringLiteral("Θεωρία");
        r[13] = flag;
        r[15] = teacher;
        return r;
    };
    CardGrid g;
    g.setCells(QStringList(16),
               {row("1", "0", "1", "7"), row("0", "1", "0", "0"), row("0", "0", "0", "5")});
    // Kept in a variable because the second half of the test switches on a setting in the same
    // lookups.
    CardGridLookups l = fakeLookups();
    ExamsGridLayout(g, l);
    EXPECT_EQ(g.cols(), 16);
    EXPECT_EQ(titles(g).mid(0, 6), (QStringList{"", " ", "  ", "Μάθημα", "Ημ. εξετ.", " σχολ. ετος "}));
    EXPECT_EQ(titles(g)[12], QStringLiteral("    Ύλη    "));
    // Columns 13 to 15 have width 0. They carry the flag and the teacher's key for the layout
    // without being shown.
    EXPECT_EQ(widths(g), (QList<int>{350, 300, 400, 3500, 1200, 1200, 500, 500, 500, 500, 500, 3000, 5000, 0, 0, 0}));
    EXPECT_EQ(g.look(0, 3).fontSize, 10);
    EXPECT_EQ(g.text(1, 1), QString::fromUtf16(kMarkSyllabus));
    // Column 2 has two places, pencil first and flag second, with a space for the one that is
    // missing. Row 1 has just the flag, so it reads space then flag; row 2 has just the pencil, so
    // it reads pencil then space.
    EXPECT_EQ(g.text(1, 2), QStringLiteral(" ") + QString::fromUtf16(kMarkFlag));
    EXPECT_EQ(g.text(2, 1), QStringLiteral(" "));
    EXPECT_EQ(g.text(2, 2), QString::fromUtf16(kMarkPencil) + QStringLiteral(" "));
    EXPECT_EQ(g.look(2, 2).fore, GridColour(0xFF0000));
    // The font is set even where the cell holds a space, so it does not depend on a mark being
    // present.
    EXPECT_EQ(g.look(2, 1).fontName, QString::fromLatin1(kMarkFont));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("Θεωρία")) << "the setting off";

    // The cells are filled again because the layout writes its marks over the raw "1" and "0"
    // values. A second run on its own output would no longer find the values it decides by.
    g.setCells(QStringList(16), {row("1", "0", "1", "7"), row("0", "1", "0", "0")});
    l.showTeacherOnGeneralLessons = true;
    ExamsGridLayout(g, l);
    // The name is joined to the lesson uncut, unlike in the lessons grid, where the same name
    // stops at 19 characters.
    EXPECT_EQ(g.text(1, 3), QStringLiteral("Θεωρία - Παπαδοπουλοπούλου Αικατερίνη"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("Θεωρία")) << "key 0";
    EXPECT_EQ(g.look(1, 3).fore, GridColour(0xFF)) << "coloured column 3";
}

// A charge can be settled, on credit and in a money-order list at the same time. The six rows fix
// which mark wins and that a key which is no number keeps the row out of the lookups without
// spoiling its display.
TEST(CardGrids, ChargesShowSettledOnCreditAndMoneyOrders)
{
    CardGrid g;
    g.setCells(QStringList(11),
               {chargeRow("Πιάνο", "Δόση 1", "0", "11"), chargeRow("Πιάνο", "Δόση 2", "0,5", "12"),
                chargeRow("Πιάνο", "Δόση 3", "0,4", "13"), chargeRow("Κιθάρα", "Δόση 1", "-3", "14"),
                chargeRow("Κιθάρα", "Δόση 2", "100", "15"), chargeRow("Κιθάρα", "Δόση 3", "0", "1 OR 1=1")});
    QList<qint64> asked;
    // Charges 11 and 15 are on credit, one with nothing owed and one with 100 owed; 12 is in a
    // money-order list.
    DebtsGridLayout(g, fakeLookups({11, 15}, {12}, &asked));
    EXPECT_EQ(titles(g), (QStringList{"Μάθημα", "Αιτία ", "Χρέωση", " Πίστωση ", "Υπόλοιπο", "Έκπ%", "Αρ. απόδ.",
                                      "Ημ. Χρέωσ.", "Ημ. είσπ.", "ID", "Σχόλια"}));
    EXPECT_EQ(widths(g), (QList<int>{1500, 2000, 900, 900, 900, 550, 1200, 1200, 1200, 0, 3000}));
    EXPECT_TRUE(g.mergeColumn0());
    EXPECT_EQ(asked, (QList<qint64>{11, 12, 13, 14, 15})) << "one question for every charge; a key that is no number is left out";

    const QColor grey = GridColour(0x808080), red = GridColour(0xFF), blue = GridColour(0xFF0000);
    // Column 0 has a style of its own, bold and blue, whatever the state of the charge; the
    // colours of the state are read from column 1.
    EXPECT_TRUE(g.look(1, 0).bold);
    EXPECT_EQ(g.look(1, 0).fore, blue);
    EXPECT_EQ(g.look(1, 1).fore, red) << "on credit wins over settled";
    // On credit also replaces the charge's own comment, which was "σχόλιο" in the raw row. Row 2
    // keeps that comment, so being in a money-order list does not touch it.
    EXPECT_EQ(g.text(1, 10), QStringLiteral("Επί πιστώσει"));
    EXPECT_EQ(g.look(2, 1).fore, QColor()) << "0,50 still owed is not settled";
    EXPECT_EQ(g.look(2, 1).back, GridColour(0xBAFFFF)) << "in a money-order list";
    EXPECT_EQ(g.text(2, 10), QStringLiteral("σχόλιο"));
    // Rounded to whole units 0,4 would become 0 and look settled, so this row rules such rounding
    // out.
    EXPECT_EQ(g.look(3, 1).fore, QColor()) << "0,40 still owed is not settled";
    EXPECT_EQ(g.look(4, 1).fore, grey) << "paid more than charged";
    // On credit is red whatever is owed: charge 15 still has a balance of 100.
    EXPECT_EQ(g.look(5, 1).fore, red);
    EXPECT_FALSE(g.look(5, 1).back.isValid());
    // The key "1 OR 1=1" was never asked about, yet the balance of 0 still makes the row grey.
    EXPECT_EQ(g.look(6, 1).fore, grey);
    EXPECT_EQ(g.text(6, 10), QStringLiteral("σχόλιο"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(g.text(1, 3), QStringLiteral("20,00"));
    EXPECT_EQ(g.text(2, 4), QStringLiteral("0,50"));
    // A negative balance keeps its sign and gets two decimals like the others.
    EXPECT_EQ(g.text(4, 4), QStringLiteral("-3,00"));
    EXPECT_EQ(g.text(1, 0), QStringLiteral("Πιάνο")) << "no marker column";

    // The limit lies at one cent: 0,004 counts as settled, 0,01 does not, and a negative balance
    // is settled. Empty or unreadable text is not settled, so an unknown balance is not shown as
    // paid.
    for (const auto &[balance, settled] : std::vector<std::pair<const char *, bool>>{
             {"0", true}, {"0,00", true}, {"0,004", true}, {"-0,01", true}, {"0,01", false}, {"0,5", false},
             {"0,499", false}, {"", false}, {"άγνωστο", false}})
        EXPECT_EQ(ChargeSettled(QString::fromUtf8(balance)), settled) << balance;
}

TEST(CardGrids, GroupsShowCategoriesAndResponsibleTeachers)
{
    CardGrid g;
    // The second field separates a category from a group. The last one is the responsible
    // teacher's code: 0, a known code and an empty text.
    g.setCells(QStringList(4), {{"", "Κατηγορία", "Χορωδία", "0"}, {"", "Ομάδα", "Ορχήστρα", "3"}, {"", "Ομάδα", "Τρίο", ""}});
    GroupsGridLayout(g, fakeLookups());
    EXPECT_EQ(titles(g), (QStringList{"", " ", "Περιγραφή", "Υπεύθυνος"}));
    EXPECT_EQ(widths(g), (QList<int>{350, 1500, 7000, 3000}));
    EXPECT_EQ(g.look(1, 1).back, GridColour(0xE0E0E0));
    EXPECT_FALSE(g.look(2, 1).back.isValid());
    EXPECT_EQ(g.text(1, 3), QStringLiteral("κανένας"));
    // The 35 characters of the name are cut to 30, and the cut falls right after a space. That
    // space is kept, so the text is not trimmed afterwards.
    EXPECT_EQ(g.text(2, 3), QStringLiteral("Καραμανλίδου-Αθανασοπούλου Ε. "));
    EXPECT_EQ(g.text(3, 3), QStringLiteral("κανένας")) << "an empty code counts as 0";
    EXPECT_TRUE(g.look(1, 0).bold);
    EXPECT_EQ(g.look(1, 0).fontSize, 10);
}

TEST(CardGrids, TheRowMarkerStandsOnTheChosenRowOnly)
{
    CardGrid g;
    // Four identical rows, so a difference between them after the call can come from nothing but
    // the chosen row.
    g.setCells(QStringList(4), {{"", "a", "b", "c"}, {"", "a", "b", "c"}, {"", "a", "b", "c"}, {"", "a", "b", "c"}});
    g.setRow(3);
    g.setCol(1);
    // The second argument is the column whose text turns red on the current row; the arrow itself
    // goes into column 0.
    GridSymbolCell(g, 2);
    for (int r = 1; r <= 4; ++r) {
        // The other rows hold a single space, not an empty text.
        EXPECT_EQ(g.text(r, 0), r == 3 ? kArrow : QStringLiteral(" ")) << r;
        EXPECT_EQ(g.look(r, 2).fore, r == 3 ? GridColour(0xFF) : QColor()) << r;
    }
    EXPECT_EQ(g.look(3, 0).fontName, QString::fromLatin1(kMarkFont));
    // The current cell must survive the marking, whether or not the marker moves it while it goes
    // through the rows.
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 1);

    // The index is row times columns plus column: 2 * 14 + 3 = 31. For row 3000 it is 42013, more
    // than a signed 16-bit number can hold.
    EXPECT_EQ(GridCellIndex(2, 3, 14), 31);
    EXPECT_EQ(GridCellIndex(3000, 13, 14), 42013) << "beyond 16 bits";
    EXPECT_EQ(g.textArray(GridCellIndex(3, 0, 4)), kArrow);
    // Index 2 * 4 + 2 = 10 has to reach the same cell as text(2, 2), so both functions count in
    // the same order.
    EXPECT_EQ(g.textArray(GridCellIndex(2, 2, 4)), QStringLiteral("b"));
    // Blanks around the number are accepted, but the whole remaining text has to be a number. An
    // empty text gives no value, which the caller can tell from 0.
    EXPECT_EQ(GridCellInteger(QStringLiteral(" 42 ")), 42);
    EXPECT_FALSE(GridCellInteger(QStringLiteral("42; DROP TABLE M_DEBTS")).has_value());
    EXPECT_FALSE(GridCellInteger(QString()).has_value());
}

// The marks of charges read from the branch database, one query each.
class ChargeMarks : public testsupport::CoreStateTest {};

TEST_F(ChargeMarks, OnCreditLinesNotCancelledAndMoneyOrders)
{
    // Charge 1 counts; 2 is cancelled and 3 is not on credit. Charge 4 has two lines, and one
    // valid on-credit line among them is enough.
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (M_DEBT_ID, ONCREDIT, CANCELED) VALUES "
                                 "(1, 1, 0), (2, 1, 1), (3, 0, 0), (4, 1, 0), (4, 0, 0)"));
    // Charge 3 is listed twice and has to come back once. Charge 9 has no line in O_TAMEIO, so the
    // two marks are found independently of each other.
    exec(branch_, QStringLiteral("INSERT INTO MoneyOrders (M_DEBT_ID) VALUES (3), (3), (9)"));
    QList<qint64> keys;
    // A list of 1200 keys checks that a long question works too, although few of the keys are
    // marked.
    for (qint64 k = 1; k <= 1200; ++k)
        keys.append(k);
    EXPECT_EQ(ChargesOnCredit(branch_, keys), (QSet<qint64>{1, 4}));
    EXPECT_EQ(ChargesInMoneyOrders(branch_, keys), (QSet<qint64>{3, 9}));
    // Charges 1 and 4 are still on credit, but the answer stays within the keys asked for.
    EXPECT_EQ(ChargesOnCredit(branch_, {2, 3}), QSet<qint64>());
    // An empty list has to give an empty set, neither an error nor the marks of the whole table.
    EXPECT_EQ(ChargesInMoneyOrders(branch_, {}), QSet<qint64>());
}

// ---------------------------------------------------------------------------------------------
// Menus

TEST(CardMenus, StatesAndCaptionsFollowTheCurrentRows)
{
    // The base input, with a student, a lesson, a general lesson and a group present. The cases
    // below start from a copy of it and change a few fields, so a difference in the menus can be
    // traced to those fields.
    CardMenuInput full;
    full.student = true;
    full.lessonRow = true;
    // The blanks around the name are deliberate: the captions show the trimmed name between their
    // marks.
    full.lessonName = QStringLiteral("  Πιάνο ");
    full.aneggr = QStringLiteral("+");
    // The exam that can be cancelled. Null and 0 both mean that there is none, and each has its
    // own case.
    full.lastIstId = qint64(5);
    full.generalRow = true;
    full.generalName = QStringLiteral(" Θεωρία ");
    full.generalActive = true;
    full.generalInDebt = true;
    full.generalEdited = false;
    full.groupRow = true;
    // Too long for the caption, which keeps the first 15 characters, "Ορχήστρα νέων τ", and adds
    // three dots.
    full.groupName = QStringLiteral("Ορχήστρα νέων του ωδείου");
    full.charges = true;
    full.expressScenario = true;
    full.autoReceipts = true;

    // The three maps name just the items a case is about. An empty map checks nothing; it does not
    // claim that there are no such items.
    struct Case {
        const char *what;
        std::function<void(CardMenuInput &)> change;
        QHash<QString, bool> enabled;
        QHash<QString, bool> visible;
        QHash<QString, QString> captions;
    };
    const std::vector<Case> cases{
        {"enrolled",
         [](CardMenuInput &) {},
         {{"Renewal", false}, {"Book_Off", true}, {"mnuAitEgrOneLesson", true}, {"mnuCardLessonPrint", true},
          {"mnuCancelExam", true}, {"mnu_Std_YpMau_Destroy", false}, {"mnuAitEggr", true},
          {"mnuAitEggrOneYpLesson", true}, {"mnuAutoAPY", true}, {"cmdHmAdd", true}, {"mnuStudPayment", true}},
         {{"mnuDebtExpress", true}, {"mnuDebtExpressYpMath", true}},
         {{"mnu_YPMAU_LessonName", " ° Θεωρία °  (με χρέωση)"}, {"mnu_Std_YpMau_Active", "Απενεργοποίηση"},
          {"mnuLessonName", "••• Πιάνο •••"}, {"mnuGroupName", "• Ορχήστρα νέων τ..."}}},
        {"ended",
         [](CardMenuInput &in) { in.aneggr = QStringLiteral("-"); },
         {{"Renewal", true}, {"Book_Off", false}, {"mnuAitEgrOneLesson", false}, {"mnuCardLessonPrint", false}},
         {},
         {}},
        {"another sign",
         [](CardMenuInput &in) { in.aneggr = QStringLiteral("?"); },
         {{"Renewal", true}, {"Book_Off", true}, {"mnuAitEgrOneLesson", true}, {"mnuCardLessonPrint", false}},
         {},
         {}},
        {"edited, not in debt, inactive",
         [](CardMenuInput &in) {
             in.generalEdited = true;
             in.generalInDebt = false;
             // A Null active flag reads as inactive, so the caption offers to activate the lesson.
             in.generalActive = Variant::null();
         },
         {{"mnu_Std_YpMau_Destroy", true}, {"mnuAitEggrOneYpLesson", false}, {"mnuAitEggr", false}},
         {},
         {{"mnu_YPMAU_LessonName", " § Θεωρία § "}, {"mnu_Std_YpMau_Active", "Ενεργοποίηση"}}},
        {"enrolled by stored SQL 23",
         [](CardMenuInput &in) {
             in.generalInDebt = false;
             // Rows from the stored query open mnuAitEggr even though the lesson is not in debt;
             // either of the two is enough.
             in.enrolledRows = true;
         },
         {{"mnuAitEggr", true}},
         {},
         {}},
        {"last exam Null", [](CardMenuInput &in) { in.lastIstId = Variant::null(); }, {{"mnuCancelExam", false}}, {}, {}},
        {"last exam 0", [](CardMenuInput &in) { in.lastIstId = qint64(0); }, {{"mnuCancelExam", false}}, {}, {}},
        {"no general lessons",
         [](CardMenuInput &in) {
             // Without a row, the active and in-debt values must have no effect. They are set to
             // true here so that a rule which looked at them alone would enable something and
             // fail.
             in.generalRow = false;
             in.generalActive = true;
             in.generalInDebt = true;
         },
         {{"mnu_Std_YpMau_Active", false}, {"mnu_Std_YpMau_exams", false}, {"mnuAddYpMauDebt", false},
          {"mnu_Std_YpMau_Destroy", false}, {"mnuYmAbcense", false}, {"mnuYmPresence", false},
          {"mnuStudReportFromY", false}, {"mnuAitEggrOneYpLesson", false}, {"mnuAitEggr", false}, {"cmdHmAdd", true}},
         {{"mnuDebtExpressYpMath", false}, {"mnuDebtExpress", true}},
         {{"mnu_YPMAU_LessonName", "« Άκυρο »"}, {"mnu_Std_YpMau_Active", ""}}},
        {"no express scenario",
         [](CardMenuInput &in) { in.expressScenario = false; },
         {},
         {{"mnuDebtExpress", false}, {"mnuDebtExpressYpMath", false}},
         {}},
        {"nothing at all",
         [](CardMenuInput &in) { in = CardMenuInput(); },
         {{"EditStudent", false}, {"mnuGroups", false}, {"EditLesson", false}, {"mnuCancelExam", false},
          {"Renewal", false}, {"Book_Off", false}, {"mnuStudPayment", false}, {"mnuGroupDelete", false},
          {"cmdHmAdd", false}, {"mnuAutoAPY", false}},
         {{"mnuDebtExpress", false}},
         {{"mnuLessonName", "« Χωρίς μάθημα »"}, {"mnuGroupName", "« Άκυρο »"}}},
    };
    for (const Case &c : cases) {
        CardMenuInput in = full;
        c.change(in);
        const CardMenuStates s = CardMenusFor(in);
        for (auto it = c.enabled.cbegin(); it != c.enabled.cend(); ++it) {
            // Reading a missing key from a const QHash gives false, so without this check an item
            // that was never decided would pass as disabled.
            ASSERT_TRUE(s.enabled.contains(it.key())) << c.what << " " << it.key().toStdString();
            EXPECT_EQ(s.enabled[it.key()], it.value()) << c.what << " " << it.key().toStdString();
        }
        for (auto it = c.visible.cbegin(); it != c.visible.cend(); ++it)
            EXPECT_EQ(s.visible.value(it.key(), true), it.value()) << c.what << " " << it.key().toStdString();
        for (auto it = c.captions.cbegin(); it != c.captions.cend(); ++it)
            EXPECT_EQ(s.captions.value(it.key()), it.value()) << c.what << " " << it.key().toStdString();
        // the express items are hidden, never disabled
        EXPECT_FALSE(s.enabled.contains(QStringLiteral("mnuDebtExpress"))) << c.what;
        EXPECT_FALSE(s.enabled.contains(QStringLiteral("mnuDebtExpressYpMath"))) << c.what;
    }
}

TEST(CardMenus, TheChargeTipTellsItsPeriodOnlyWithADate)
{
    ChargeTipInput in;
    in.reason = QStringLiteral("Δόση 1");
    in.receipts = QStringLiteral("Α12, 20");
    in.chargeDate = QDate(2025, 10, 1);
    in.nextDate = QDate(2025, 10, 31);
    // This list ends with its own line break, which becomes part of the blank line before the
    // receipts.
    in.presenceList = QStringLiteral("02/10/2025 - 17:00:00\r\n");
    EXPECT_EQ(ChargeTipText(in), QStringLiteral("Δόση 1\r\n\r\nπαρουσίες από: 01/10/2025 μέχρι: 31/10/2025\r\n\r\n"
                                                "02/10/2025 - 17:00:00\r\n\r\nΑποδείξεις:\r\nΑ12, 20"));
    in.presencesShown = true;
    in.presences = QStringLiteral("02/10/2025-17:00:00");
    // Without a charge date the period line disappears together with its list, although nextDate
    // and presenceList are still filled. The other block, switched on by presencesShown, needs no
    // date.
    in.chargeDate.reset();
    EXPECT_EQ(ChargeTipText(in), QStringLiteral("Δόση 1\r\n\r\nΠαρουσίες που δημιούργησαν την χρέωση:\r\n"
                                                "02/10/2025-17:00:00\r\n\r\n\r\nΑποδείξεις:\r\nΑ12, 20"));
}
