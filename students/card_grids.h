#pragma once
// The four grids of the student card as the card lays them out: each holds the rows that its data
// source delivered, as texts, with a fixed header row 0 above the data rows (grid row 1 is the
// source's first row), and each cell has its own font, colours and marks. The layouts give the
// titles, widths and marks; the row marker shows the chosen row. No widgets here: the form shows
// a CardGrid in its table view, and tests read the cells directly.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::db {
class DataSource;
}

namespace varto {

// The look of one cell; an empty font name, a size of 0 and an invalid colour are the grid's own.
struct GridCellLook {
    QString fontName;
    double fontSize = 0;
    bool bold = false, italic = false, strikeOut = false;
    QColor fore, back;
};

// The marks that stand where the old symbol font drew its characters; the cell keeps them as text.
inline constexpr char16_t kMarkArrow[] = u"➜";  // the chosen row
inline constexpr char16_t kMarkSyllabus[] = u"☰";  // a lesson with a syllabus (the open book)
inline constexpr char16_t kMarkPencil[] = u"✎";  // an edited general lesson
inline constexpr char16_t kMarkFlag[] = u"⚑";
// The font that draws them.
inline constexpr char kMarkFont[] = "DejaVu Sans";

inline constexpr char kNoTeacherText[] = "Χωρίς διδάσκοντα";
inline constexpr char kNoResponsibleText[] = "κανένας";
inline constexpr char kOnCreditText[] = "Επί πιστώσει";

// Colours the grids use (the system's &HBBGGRR values).
QColor GridColour(unsigned bgr);
inline constexpr unsigned kGridGrey = 0xE0E0E0, kGridBlue = 0xFF0000, kGridRed = 0xFF, kGridSettled = 0x808080,
                          kGridMoneyOrder = 0xBAFFFF;

class CardGrid : public QAbstractTableModel {
public:
    static constexpr int kFixedRows = 1;

    explicit CardGrid(QObject *parent = nullptr);

    // Every row of the source as texts (header: the field names), all marks, widths and heights
    // undone, the first data row current; the source's rows are read to the end.
    void fillFrom(platform::db::DataSource &source);
    // The same from texts (a header and data rows).
    void setCells(const QStringList &header, const QList<QStringList> &rows);

    int rows() const { return int(cells_.size()); }  // with the header row
    int cols() const { return cols_; }
    void setCols(int n);  // extra columns are empty, fewer cut
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r) { row_ = r; }
    void setCol(int c) { col_ = c; }
    // The row where the selection ends: the chosen row.
    int rowSel() const { return row_; }

    // With redraw off, changes are shown together when it is switched on again.
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }
    // Titles of the header row, separated by "|".
    void setFormatString(const QString &titles);

    int colWidth(int c) const;  // twips; -1 the grid's own
    void setColWidth(int c, int twips);
    int rowHeight(int r) const;  // twips; -1 the grid's own
    void setRowHeight(int r, int twips);

    QString text(int r, int c) const;
    void setText(int r, int c, const QString &text);
    // A cell by its index row × cols + column (GridCellIndex).
    QString textArray(int index) const;
    const GridCellLook &look(int r, int c) const;
    GridCellLook &lookOf(int r, int c);  // change it, then cellChanged
    void cellChanged(int r, int c);

    // The cell at the current row and column.
    QString cellText() const { return text(row_, col_); }
    void setCellText(const QString &t) { setText(row_, col_, t); }
    GridCellLook &cell() { return lookOf(row_, col_); }

    // Equal neighbouring texts of column 0 are shown as one cell.
    bool mergeColumn0() const { return merge0_; }
    void setMergeColumn0(bool on) { merge0_ = on; }

    // Runs after every fill and every switch of redraw on, so that a view can apply widths.
    std::function<void()> onLayout;

    // The model: one row per data row; the header row is the view's header.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Cell {
        QString text;
        GridCellLook look;
    };
    QVariant roleOf(const Cell &c, int role) const;
    void changed();

    QList<QList<Cell>> cells_;
    QList<int> widths_;
    QList<int> heights_;
    int cols_ = 0;
    int row_ = 0, col_ = 0;
    bool redraw_ = true;
    bool merge0_ = false;
};

// row × columns + column: the index of a cell for the text-by-index reading.
int GridCellIndex(int row, int column, int columns);

// The row marker: the arrow in column 0 of the chosen row only (a blank in the others), and, for a
// coloured column above 0, that column red on the current row and in the window text colour on
// the others. The grid's current row and column stay.
void GridSymbolCell(CardGrid &grid, int colouredColumn);

// What the layouts look up, replaceable in tests.
struct CardGridLookups {
    // The teacher's name of a teacher's lesson, without the father's initial.
    std::function<QString(long kEtId)> teacherOfLesson;
    // The teacher's name of a teacher code, with the father's initial.
    std::function<QString(long teachCode)> teacherByCode;
    // Of the charge keys given: those paid on credit by a line that is not cancelled, and those in
    // a money-order list.
    std::function<QSet<qint64>(const QList<qint64> &charges)> onCredit;
    std::function<QSet<qint64>(const QList<qint64> &charges)> inMoneyOrders;
    bool showTeacherOnGeneralLessons = false;
};
// The lookups of the current branch database and settings.
CardGridLookups CardGridLookupsOfBranch();

// The charge keys of the branch database among those given that a cash line not cancelled pays on
// credit, and those that a money-order list holds: one query each.
QSet<qint64> ChargesOnCredit(const QString &branchDb, const QList<qint64> &charges);
QSet<qint64> ChargesInMoneyOrders(const QString &branchDb, const QList<qint64> &charges);

// The layouts of the special lessons (Grd_ETHSIA), general lessons (Grd_YPMAU), charges
// (Grd_Debts) and groups (Grd_Groups), each on the rows its source has just delivered.
void LessonsGridLayout(CardGrid &grid, const CardGridLookups &lookups);
void ExamsGridLayout(CardGrid &grid, const CardGridLookups &lookups);
void DebtsGridLayout(CardGrid &grid, const CardGridLookups &lookups);
void GroupsGridLayout(CardGrid &grid, const CardGridLookups &lookups);

// The coloured columns of the row marker: the lesson of the lessons and groups grids, the lesson of
// the general lessons grid.
inline constexpr int kLessonsMarkColumn = 2, kExamsMarkColumn = 3, kGroupsMarkColumn = 2;
// Columns of the charges grid that other windows read.
inline constexpr int kDebtLessonColumn = 0, kDebtReasonColumn = 1, kDebtDateColumn = 7, kDebtIdColumn = 9;

// A charge is settled when its balance (the text of its balance cell), to the cent, is 0,00 or
// less; a text that is no amount is not settled. The charges of earlier years take the same rule.
bool ChargeSettled(const QString &balanceText);

// A whole number read from a cell (blanks around allowed); nullopt for any other text.
std::optional<qint64> GridCellInteger(const QString &text);

}  // namespace varto
