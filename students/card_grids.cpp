/*
 * Holds the cells of the card's grids as text with a look for each cell, and lays the four grids
 * out. CardGrid copies a data source into rows of equal length, where row 0 is the header, and
 * offers them to Qt views as a table model whose row 0 is grid row 1. A layout function then sets
 * titles, widths and looks, and replaces keys and flags in the cells by names and marks. It does
 * so inside a LayoutFrame, which holds back the change signals until the end. Because the source
 * values are overwritten in place, a layout expects freshly filled cells. The names and charge
 * marks come through CardGridLookups, so the layouts do not query the database themselves.
 */
#include "students/card_grids.h"

#include "core/lookups.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/money.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <climits>

namespace varto {

using platform::Money;

QColor GridColour(unsigned bgr)
{
    // The lowest byte is red and the third is blue, the reverse of the usual RGB notation:
    // 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// ---------------------------------------------------------------------------------------------
// The grid

CardGrid::CardGrid(QObject *parent) : QAbstractTableModel(parent)
{
    // The header row exists from the start, so code that reads cells_[0] needs no test for an
    // empty grid.
    cells_.append(QList<Cell>());
}

void CardGrid::fillFrom(platform::db::DataSource &source)
{
    // All rows are fetched first, so that the row count used below covers the whole result.
    source.fetchAll();
    QStringList header;
    for (const platform::db::FieldInfo &f : source.fields())
        header.append(f.name);
    QList<QStringList> rows;
    rows.reserve(source.rowCount());
    for (int r = 0; r < source.rowCount(); ++r) {
        QStringList line;
        line.reserve(header.size());
        for (int c = 0; c < header.size(); ++c)
            line.append(source.value(r, c).toString());
        rows.append(line);
    }
    setCells(header, rows);
}

void CardGrid::setCells(const QStringList &header, const QList<QStringList> &rows)
{
    beginResetModel();
    // Set before the lines are built, because the lambda below sizes each line by it.
    cols_ = int(header.size());
    cells_.clear();
    const auto line = [this](const QStringList &texts) {
        // Each line gets exactly cols_ cells: missing texts stay empty and surplus ones are
        // dropped. The other methods index the cells relying on this.
        QList<Cell> l(cols_);
        for (int c = 0; c < cols_ && c < texts.size(); ++c)
            l[c].text = texts[c];
        return l;
    };
    cells_.append(line(header));
    for (const QStringList &r : rows)
        cells_.append(line(r));
    // -1 stands for "no size set", and the getters return the same for a column or row that does
    // not exist.
    widths_ = QList<int>(cols_, -1);
    heights_ = QList<int>(cells_.size(), -1);
    // The first data row becomes current, or the header row 0 when there is no data.
    row_ = cells_.size() > 1 ? 1 : 0;
    col_ = 0;
    merge0_ = false;
    redraw_ = true;
    endResetModel();
    // Called after the reset has ended, so the callback finds the model in its new shape.
    if (onLayout)
        onLayout();
}

void CardGrid::setCols(int n)
{
    // A negative count is taken as 0. Added columns get empty cells and no width; removed ones
    // lose their text for good.
    n = std::max(n, 0);
    if (n == cols_)
        return;
    beginResetModel();
    for (QList<Cell> &l : cells_)
        l.resize(n);
    widths_.resize(n, -1);
    cols_ = n;
    // Keeps the current column inside the grid when it shrinks: column 5 becomes 2 when three
    // columns are left.
    col_ = std::min(col_, std::max(n - 1, 0));
    endResetModel();
}

void CardGrid::setRedraw(bool on)
{
    const bool was = redraw_;
    redraw_ = on;
    // Changes made while redraw was off are announced together, and only on the step from off to
    // on; switching on twice sends nothing more.
    if (on && !was)
        changed();
}

void CardGrid::changed()
{
    // The model does not count the header, so its last row is rows() - 2: four grid rows are model
    // rows 0 to 2. With the header alone there is no valid index to send.
    if (cols_ > 0 && rows() > 1)
        emit dataChanged(index(0, 0), index(rows() - 2, cols_ - 1));
    if (cols_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (onLayout)
        onLayout();
}

void CardGrid::setFormatString(const QString &titles)
{
    // The bar separates the titles, so a title cannot contain one. Columns without a title get an
    // empty text, and titles beyond the last column are ignored.
    const QStringList parts = titles.split(QLatin1Char('|'));
    for (int c = 0; c < cols_; ++c)
        cells_[0][c].text = c < parts.size() ? parts[c] : QString();
    if (redraw_)
        changed();
}

int CardGrid::colWidth(int c) const
{
    return c >= 0 && c < widths_.size() ? widths_[c] : -1;
}

void CardGrid::setColWidth(int c, int twips)
{
    // Stores the number without any signal; onLayout is called when changed() next runs. A column
    // outside the grid is ignored.
    if (c >= 0 && c < widths_.size())
        widths_[c] = twips;
}

int CardGrid::rowHeight(int r) const
{
    return r >= 0 && r < heights_.size() ? heights_[r] : -1;
}

void CardGrid::setRowHeight(int r, int twips)
{
    if (r >= 0 && r < heights_.size())
        heights_[r] = twips;
}

QString CardGrid::text(int r, int c) const
{
    // A position outside the grid reads as empty text, so callers may ask without testing the
    // bounds first.
    if (r < 0 || r >= rows() || c < 0 || c >= cols_)
        return QString();
    return cells_[r][c].text;
}

void CardGrid::setText(int r, int c, const QString &text)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols_)
        return;
    cells_[r][c].text = text;
    cellChanged(r, c);
}

QString CardGrid::textArray(int index) const
{
    if (cols_ <= 0 || index < 0)
        return QString();
    // Cells are numbered row by row from the header, the reverse of GridCellIndex: with 14
    // columns, index 17 is row 1, column 3.
    return text(index / cols_, index % cols_);
}

const GridCellLook &CardGrid::look(int r, int c) const
{
    static const GridCellLook none;
    if (r < 0 || r >= rows() || c < 0 || c >= cols_)
        return none;
    return cells_[r][c].look;
}

// Gives direct access to a cell's look and sends no signal, so the caller must follow with
// cellChanged or work while redraw is off. The reference must not be kept across setCells or
// setCols, which rebuild or resize the cells.
GridCellLook &CardGrid::lookOf(int r, int c)
{
    static GridCellLook scratch;
    if (r < 0 || r >= rows() || c < 0 || c >= cols_) {
        // A position outside the grid gets a shared spare look, cleared on each such call, so what
        // is written there affects no cell.
        scratch = GridCellLook();
        return scratch;
    }
    return cells_[r][c].look;
}

void CardGrid::cellChanged(int r, int c)
{
    // Silent while redraw is off, since changed() will then announce the whole grid.
    if (!redraw_ || r < 0 || r >= rows() || c < 0 || c >= cols_)
        return;
    if (r == 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
    else
        emit dataChanged(index(r - 1, c), index(r - 1, c));
}

int CardGrid::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent counts 0; the header is left out because views
    // ask for it through headerData.
    return parent.isValid() ? 0 : rows() - kFixedRows;
}

int CardGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant CardGrid::roleOf(const Cell &c, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return c.text;
    case Qt::FontRole: {
        const GridCellLook &l = c.look;
        // With nothing set no font is returned, and the view keeps its own.
        if (l.fontName.isEmpty() && l.fontSize <= 0 && !l.bold && !l.italic && !l.strikeOut)
            return QVariant();
        QFont f;
        if (!l.fontName.isEmpty())
            f.setFamilies({l.fontName});
        if (l.fontSize > 0)
            f.setPointSizeF(l.fontSize);
        // Once one font property is set, these three are set as well, even when off.
        f.setBold(l.bold);
        f.setItalic(l.italic);
        f.setStrikeOut(l.strikeOut);
        return f;
    }
    // An invalid colour means "not set" and leaves the choice to the view; layouts clear a colour
    // by assigning QColor().
    case Qt::ForegroundRole: return c.look.fore.isValid() ? QVariant(QBrush(c.look.fore)) : QVariant();
    case Qt::BackgroundRole: return c.look.back.isValid() ? QVariant(QBrush(c.look.back)) : QVariant();
    default: return QVariant();
    }
}

QVariant CardGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() + kFixedRows >= rows() || index.column() >= cols_)
        return QVariant();
    return roleOf(cells_[index.row() + kFixedRows][index.column()], role);
}

QVariant CardGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row 0 feeds the horizontal header; the vertical header gets no texts.
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return QVariant();
    return roleOf(cells_[0][section], role);
}

bool ChargeSettled(const QString &balanceText)
{
    const std::optional<Money> balance = Money::fromText(balanceText);
    // A text that is no amount counts as unsettled.
    if (!balance)
        return false;
    // The balance is turned into its display text and read back, so the test judges the amount as
    // the grid shows it. Zero and negative balances are settled.
    const std::optional<Money> cents = Money::fromText(balance->toGreekText());
    return cents && *cents <= Money();
}

int GridCellIndex(int row, int column, int columns)
{
    // Row 2, column 3 of 14 columns gives 31.
    return row * columns + column;
}

std::optional<qint64> GridCellInteger(const QString &text)
{
    bool ok = false;
    // Spaces around the number are accepted, but an empty text or "12,5" gives no value. Zero and
    // negative numbers do pass, unlike in cellKey.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    return std::nullopt;
}

namespace {

// A key or code read from a cell: a whole number, or 0 for a text that is none.
long cellKey(const QString &text)
{
    const std::optional<qint64> n = GridCellInteger(text);
    // Zero, negative numbers and values too large for long also give 0, which the layouts take as
    // "no key".
    return n && *n > 0 && *n <= LONG_MAX ? long(*n) : 0;
}

bool cellIsTrue(const QString &text)
{
    const QString t = text.trimmed();
    // Accepts "True" in any case or a number other than zero, with a comma or a point: "-1" and
    // "0,5" are true, "0" and an empty text are false.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && d != 0;
}

// The common frame of a layout: the columns, the titles and widths, the header row bold (and of
// that size when above 0); the current row kept.
struct LayoutFrame {
    CardGrid &grid;
    int row;
    // Works by scope: the constructor switches redraw off and the destructor switches it on again,
    // so a whole layout sends one announcement. A column count of 0 keeps the columns of the
    // source.
    LayoutFrame(CardGrid &g, int columns, const QStringList &titles, const QList<int> &widths, double headerSize)
        : grid(g), row(g.row())
    {
        if (columns > 0)
            grid.setCols(columns);
        grid.setRedraw(false);
        // The columns must be set by now, because titles and widths beyond the last column are
        // ignored.
        grid.setFormatString(titles.join(QLatin1Char('|')));
        for (int c = 0; c < widths.size(); ++c)
            grid.setColWidth(c, widths[c]);
        grid.setRowHeight(0, 350);
        for (int c = 0; c < grid.cols(); ++c) {
            GridCellLook &l = grid.lookOf(0, c);
            l.bold = true;
            if (headerSize > 0)
                l.fontSize = headerSize;
        }
    }
    ~LayoutFrame()
    {
        // The row is put back before redraw returns, so listeners already find the right current
        // row.
        grid.setRow(row);
        grid.setRedraw(true);
    }
};

// A cell in bold, of that size when above 0.
void boldCell(CardGrid &grid, int r, int c, double size = 0)
{
    // No signal is sent; the callers run inside a LayoutFrame, which announces the change at its
    // end.
    GridCellLook &l = grid.lookOf(r, c);
    l.bold = true;
    if (size > 0)
        l.fontSize = size;
}

// Names looked up once per key in a layout, cut to their first characters (0: whole).
class NameCache {
public:
    NameCache(std::function<QString(long)> lookup, int length) : lookup_(std::move(lookup)), length_(length) {}
    QString of(long key)
    {
        // Many rows share a key, so the name is looked up on its first use and later rows take the
        // stored one.
        auto it = names_.find(key);
        if (it == names_.end()) {
            const QString name = lookup_(key);
            // The shortened name is what is stored: with length 19, a name of 25 characters keeps
            // its first 19.
            it = names_.insert(key, length_ > 0 ? name.left(length_) : name);
        }
        return *it;
    }
    // The cell's key replaced by its name, or by the text for none when the key is 0.
    void nameCell(CardGrid &grid, int r, int c, const char *noneText)
    {
        // The key is overwritten by the name. A second pass would find a text that is no number
        // and write the text for none, so the cells must be freshly filled.
        const long key = cellKey(grid.text(r, c));
        grid.setText(r, c, key == 0 ? QString::fromUtf8(noneText) : of(key));
    }

private:
    std::function<QString(long)> lookup_;
    int length_;
    QHash<long, QString> names_;
};

}  // namespace

void GridSymbolCell(CardGrid &grid, int colouredColumn)
{
    const int col = grid.col(), row = grid.row();
    grid.lookOf(row, 0).fontName = QString::fromLatin1(kMarkFont);
    grid.cellChanged(row, 0);
    // The arrow goes to the row of rowSel() and the other rows get a space, which removes the
    // earlier arrow.
    for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r)
        grid.setText(r, 0, r == grid.rowSel() ? QString::fromUtf16(kMarkArrow) : QStringLiteral(" "));
    // A column of 0 or less means that no cell is coloured.
    if (colouredColumn > 0) {
        for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r) {
            // The unset colour on the other rows removes the red of the row that was current
            // before. It also removes any other text colour in that column.
            grid.lookOf(r, colouredColumn).fore = r == row ? GridColour(kGridRed) : QColor();
            grid.cellChanged(r, colouredColumn);
        }
    }
    grid.setCol(col);
    grid.setRow(row);
}

// ---------------------------------------------------------------------------------------------
// Lookups

static QSet<qint64> chargesMatching(const QString &branchDb, const QString &sqlHead, const QList<qint64> &charges)
{
    // The SQL head must end with an open "IN (", since the marks and the closing bracket are added
    // here.
    QSet<qint64> found;
    // Returns before the database is opened; no list of values could be built from nothing.
    if (charges.isEmpty())
        return found;
    platform::db::Database db = OpenDB(branchDb, false, true);
    // The engine takes at most 999 values in one statement.
    constexpr int kChunk = 500;
    // 1200 charges run as three statements of 500, 500 and 200.
    for (qsizetype from = 0; from < charges.size(); from += kChunk) {
        const qsizetype n = std::min<qsizetype>(kChunk, charges.size() - from);
        QList<platform::Variant> params;
        QStringList marks;
        for (qsizetype i = 0; i < n; ++i) {
            params.append(platform::Variant(charges[from + i]));
            marks.append(QStringLiteral("?"));
        }
        platform::db::Recordset rs = db.openRecordset(sqlHead + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                                                      platform::db::RecordsetType::Snapshot, params);
        // The set joins the parts, so a charge found in more than one of them is kept once.
        for (; !rs.eof(); rs.moveNext())
            found.insert(rs.field(0).value().toInt());
    }
    return found;
}

QSet<qint64> ChargesOnCredit(const QString &branchDb, const QList<qint64> &charges)
{
    // Cancelled entries do not count: a charge whose credit entries are all cancelled is left out.
    return chargesMatching(branchDb,
                           QStringLiteral("SELECT DISTINCT M_DEBT_ID FROM O_TAMEIO WHERE ONCREDIT <> 0 AND CANCELED = 0 "
                                          "AND M_DEBT_ID IN ("),
                           charges);
}

QSet<qint64> ChargesInMoneyOrders(const QString &branchDb, const QList<qint64> &charges)
{
    // Unlike the credit query, this has no condition on cancelled rows: one row for the charge is
    // enough.
    return chargesMatching(branchDb, QStringLiteral("SELECT DISTINCT M_DEBT_ID FROM MoneyOrders WHERE M_DEBT_ID IN ("),
                           charges);
}

CardGridLookups CardGridLookupsOfBranch()
{
    CardGridLookups l;
    l.teacherOfLesson = [](long key) { return TeacherNameOfAssignment(key, false); };
    l.teacherByCode = [](long code) { return TeacherNameGet(code); };
    // The path and the setting below are read once and kept in the result, so after a change of
    // branch or setting the lookups must be made again.
    const QString branch = State().BranchDBPath;
    l.onCredit = [branch](const QList<qint64> &c) { return ChargesOnCredit(branch, c); };
    l.inMoneyOrders = [branch](const QList<qint64> &c) { return ChargesInMoneyOrders(branch, c); };
    l.showTeacherOnGeneralLessons = SettingGet(QStringLiteral("ShowTeacherOnGenLessonTable")).toBool();
    return l;
}

// ---------------------------------------------------------------------------------------------
// Layouts

void LessonsGridLayout(CardGrid &grid, const CardGridLookups &lookups)
{
    {
        // The last two of the 14 columns have width 0 and no title; column 13 holds a flag that
        // the loop reads.
        LayoutFrame frame(grid, 14,
                          {QString(), QStringLiteral(" "), QStringLiteral("Μάθημα"), QStringLiteral("Τάξη"),
                           QStringLiteral("Διδάσκων"), QStringLiteral("Ημ. εγγρ. "), QStringLiteral("εξμ "),
                           QStringLiteral(" Διαγραφή "), QStringLiteral("Έτος "), QStringLiteral("Α.Α. "),
                           QStringLiteral("Α. Μ. "), QStringLiteral("Αρ. ιστ. "), QString(), QString()},
                          {350, 300, 4000, 600, 3000, 1100, 600, 1100, 650, 800, 800, 1000, 0, 0}, 0);
        NameCache names(lookups.teacherOfLesson, 19);
        for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r) {
            grid.setRowHeight(r, 600);
            grid.lookOf(r, 0).bold = true;
            GridCellLook &lesson = grid.lookOf(r, 2);
            lesson.bold = true;
            // A "-" in column 1 strikes the lesson out, independently of the flag tested next.
            if (grid.text(r, 1) == QLatin1String("-"))
                lesson.strikeOut = true;
            // A row whose flag is not true loses the bold set above and becomes italic on grey; a
            // strike-out stays.
            if (!cellIsTrue(grid.text(r, 13))) {
                lesson.bold = false;
                lesson.italic = true;
                lesson.back = GridColour(kGridGrey);
            }
            // Column 4 arrives as a key and leaves as a name of at most 19 characters, or as the
            // text for no teacher.
            names.nameCell(grid, r, 4, kNoTeacherText);
        }
    }
    // Runs after the frame has closed, so the current row is back in place and each changed cell
    // is announced by itself.
    GridSymbolCell(grid, kLessonsMarkColumn);
}

void ExamsGridLayout(CardGrid &grid, const CardGridLookups &lookups)
{
    {
        LayoutFrame frame(grid, 16,
                          {QString(), QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("Μάθημα"),
                           QStringLiteral("Ημ. εξετ."), QStringLiteral(" σχολ. ετος "), QStringLiteral(" Α "),
                           QStringLiteral(" Β "), QStringLiteral(" Γ "), QStringLiteral(" Δ "), QStringLiteral("Δ.Μ."),
                           QStringLiteral("Παρατηρήσεις"), QStringLiteral("    Ύλη    "), QStringLiteral(" "), QString(),
                           QString()},
                          {350, 300, 400, 3500, 1200, 1200, 500, 500, 500, 500, 500, 3000, 5000, 0, 0, 0}, 10);
        const QString zero = QStringLiteral("0");
        // Length 0 keeps the names whole, as they are added to the lesson's text.
        NameCache names(lookups.teacherOfLesson, 0);
        for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r) {
            boldCell(grid, r, 0, 10);
            grid.lookOf(r, 3).bold = true;
            grid.lookOf(r, 1).fontName = QString::fromLatin1(kMarkFont);
            grid.lookOf(r, 2).fontName = QString::fromLatin1(kMarkFont);
            grid.lookOf(r, 2).fore = GridColour(kGridBlue);
            // Only the exact text "0" leaves the cell blank; anything else, an empty text
            // included, shows the mark.
            grid.setText(r, 1, grid.text(r, 1) != zero ? QString::fromUtf16(kMarkSyllabus) : QStringLiteral(" "));
            // One cell carries two marks: the pencil for its own value, then the flag for column
            // 13, each replaced by a space when its value is "0". Column 13 itself is not changed.
            grid.setText(r, 2,
                         (grid.text(r, 2) != zero ? QString::fromUtf16(kMarkPencil) : QStringLiteral(" ")) +
                             (grid.text(r, 13) != zero ? QString::fromUtf16(kMarkFlag) : QStringLiteral(" ")));
            if (lookups.showTeacherOnGeneralLessons) {
                // The teacher's name is appended to the lesson, so a second pass would add it
                // twice. Rows without a key keep the lesson alone.
                if (const long key = cellKey(grid.text(r, 15)); key > 0)
                    grid.setText(r, 3, grid.text(r, 3) + QStringLiteral(" - ") + names.of(key));
            }
        }
    }
    GridSymbolCell(grid, kExamsMarkColumn);
}

void DebtsGridLayout(CardGrid &grid, const CardGridLookups &lookups)
{
    // The charges keep the columns of their source. No row marker is set afterwards, as column 0
    // holds the lesson here.
    LayoutFrame frame(grid, 0,
                      {QStringLiteral("Μάθημα"), QStringLiteral("Αιτία "), QStringLiteral("Χρέωση"),
                       QStringLiteral(" Πίστωση "), QStringLiteral("Υπόλοιπο"), QStringLiteral("Έκπ%"),
                       QStringLiteral("Αρ. απόδ."), QStringLiteral("Ημ. Χρέωσ."), QStringLiteral("Ημ. είσπ."),
                       QStringLiteral("ID"), QStringLiteral("Σχόλια")},
                      {1500, 2000, 900, 900, 900, 550, 1200, 1200, 1200, 0, 3000}, 0);
    grid.setMergeColumn0(true);
    // The marks of every charge shown come in one query each.
    QList<qint64> keys;
    for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r)
        if (const std::optional<qint64> k = GridCellInteger(grid.text(r, kDebtIdColumn)))
            keys.append(*k);
    // A lookup that is not set gives an empty set, and the grid is laid out without those marks.
    const QSet<qint64> onCredit = lookups.onCredit ? lookups.onCredit(keys) : QSet<qint64>();
    const QSet<qint64> inOrders = lookups.inMoneyOrders ? lookups.inMoneyOrders(keys) : QSet<qint64>();
    for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r) {
        GridCellLook &lesson = grid.lookOf(r, 0);
        lesson.bold = true;
        lesson.fore = GridColour(kGridBlue);
        GridCellLook &reason = grid.lookOf(r, kDebtReasonColumn);
        // The settled colour comes first because a charge on credit overrides it with red below.
        if (ChargeSettled(grid.text(r, 4)))
            reason.fore = GridColour(kGridSettled);
        if (const std::optional<qint64> k = GridCellInteger(grid.text(r, kDebtIdColumn))) {
            if (onCredit.contains(*k)) {
                reason.fore = GridColour(kGridRed);
                // The text for credit replaces the charge's own comment in the grid cell, not in
                // the database.
                grid.setText(r, 10, QString::fromUtf8(kOnCreditText));
            }
            // This sets the background and not the text colour, so it can appear together with the
            // red or the settled colour.
            if (inOrders.contains(*k))
                reason.back = GridColour(kGridMoneyOrder);
        }
        for (int c = 2; c <= 4; ++c)
            if (const std::optional<Money> m = Money::fromText(grid.text(r, c)))
                grid.setText(r, c, m->toGreekText());
    }
}

void GroupsGridLayout(CardGrid &grid, const CardGridLookups &lookups)
{
    {
        LayoutFrame frame(grid, 4,
                          {QString(), QStringLiteral(" "), QStringLiteral("Περιγραφή"), QStringLiteral("Υπεύθυνος")},
                          {350, 1500, 7000, 3000}, 10);
        // Here the key is a teacher's code and not an assignment, hence the other lookup; names
        // are cut to 30 characters.
        NameCache names(lookups.teacherByCode, 30);
        for (int r = CardGrid::kFixedRows; r < grid.rows(); ++r) {
            boldCell(grid, r, 0, 10);
            grid.lookOf(r, 2).bold = true;
            // Rows are recognised by this exact word in column 1, so a change in the source's text
            // would lose the grey.
            if (grid.text(r, 1) == QStringLiteral("Κατηγορία"))
                grid.lookOf(r, 1).back = GridColour(kGridGrey);
            names.nameCell(grid, r, 3, kNoResponsibleText);
        }
    }
    GridSymbolCell(grid, kGroupsMarkColumn);
}

}  // namespace varto
