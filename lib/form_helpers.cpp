/*
 * Helpers that work on whole forms or on single controls: trimming texts, applying fonts,
 * centring, moving the focus and filling lists and grids. The form-wide ones walk the controls of
 * the form and pick them by type name, object name or data field. Positions are worked out in
 * twips and turned back into pixels only for the final move. ListFillFromSql reads its rows into
 * memory and hands them to ListFillFromRows, which builds the list lines.
 */
#include "lib/form_helpers.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_guard.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <utility>

namespace varto {

namespace ui = platform::ui;

// Returns the pointer as it was before the call, so a caller can set one and later pass the result
// back to restore it, as LabelFitAmount does. Without an argument it only reads.
int MousePointerSet(std::optional<int> pointer)
{
    const int previous = ui::screenPointer();
    if (pointer)
        ui::setScreenPointer(static_cast<qint16>(*pointer));
    return previous;
}

void FormTrimTexts(QWidget *form, const QString &typeFilter)
{
    for (QWidget *c : ui::formControls(form)) {
        const QString type = ui::controlTypeName(c);
        // The filter is searched for the type name as a piece of text, with letter case counting,
        // so one string can name several types in any order.
        if (type.isEmpty() || !typeFilter.contains(type))
            continue;
        const QString text = ui::controlText(c);
        const QString trimmed = TextTrim(text);
        // Written only when trimming changed something, so a control whose text is already trimmed
        // is not touched.
        if (trimmed != text)
            ui::setControlText(c, trimmed);
    }
}

void ControlApplyFontRow(QWidget *control, const FontRow &row)
{
    QFont f = control->font();
    f.setFamilies(QStringList{TextTrim(row.fName)});
    // A size of zero or less keeps the control's present size, since a point size must be above
    // zero.
    if (row.fSize > 0)
        f.setPointSizeF(row.fSize);
    f.setBold(row.fBold);
    f.setItalic(row.fItalic);
    f.setUnderline(row.fUnderline);
    f.setStrikeOut(row.fStrike);
    // Must follow setBold, because both set the same weight: a row with fBold true and fWeight 400
    // ends up at 400. A weight of zero or less leaves the choice to fBold. The clamp keeps to the
    // range that QFont accepts.
    if (row.fWeight > 0)
        f.setWeight(QFont::Weight(std::clamp(row.fWeight, 1, 1000)));
    control->setFont(f);
}

void FormApplyFontRows(QWidget *form, const QList<FontRow> &rows)
{
    if (rows.isEmpty())
        return;
    // Keys have the form "FORM.CONTROL", trimmed and in upper case, so letter case in the rows
    // does not matter. When two rows name the same control, the later one replaces the earlier.
    QHash<QString, FontRow> byKey;
    for (const FontRow &r : rows)
        byKey.insert(TextUpper(TextTrim(r.OBJECT_NAME)), r);
    const QString formName = form->objectName();
    for (QWidget *c : ui::formControls(form)) {
        const auto it = byKey.constFind(TextUpper(formName + QLatin1Char('.') + c->objectName()));
        if (it != byKey.constEnd())
            ControlApplyFontRow(c, *it);
    }
}

namespace {

// Int(whole / 2) - Int(part / 2) + offset, in twips, as a position in pixels.
int centred(int wholeTwips, int partTwips, int offsetTwips)
{
    // Each half is rounded down by itself before subtracting: 1001 and 400 with offset 30 give 500
    // - 200 + 30 = 330. A part larger than the whole gives a negative position, so it sticks out
    // equally on both sides.
    return int(std::floor(wholeTwips / 2.0)) - int(std::floor(partTwips / 2.0)) + offsetTwips;
}

}  // namespace

void ControlCenterInForm(QWidget *control, QWidget *form, bool vertical, bool horizontal, int topOffset, int leftOffset)
{
    // Starts from the present position, so a direction that is not asked for keeps its value and
    // its offset is ignored.
    QPoint p = control->pos();
    if (vertical)
        p.setY(ui::twipsToPixelsY(
            centred(ui::pixelsToTwipsY(form->height(), form), ui::pixelsToTwipsY(control->height(), form), topOffset),
            form));
    if (horizontal)
        p.setX(ui::twipsToPixelsX(
            centred(ui::pixelsToTwipsX(form->width(), form), ui::pixelsToTwipsX(control->width(), form), leftOffset),
            form));
    control->move(p);
}

void FormCenter(QWidget *form, bool vertical, bool horizontal, int topOffset, int leftOffset)
{
    QWidget *frame = ui::formFrame(form);
    QRect area;
    if (!frame->isWindow() && frame->parentWidget())
        area = frame->parentWidget()->rect();  // an MDI child is centred in its MDI area
    else if (QScreen *s = ui::screenOf(frame))
        area = s->geometry();
    // A top-level window is measured with its title bar and borders, which is also what pos and
    // move refer to; a child is measured by its plain geometry in the parent.
    const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    QPoint p = frame->pos();
    // The area's own corner is added because a second screen does not begin at 0: on one whose
    // left edge is at 1920, the centred distance counts from 1920.
    if (vertical)
        p.setY(area.top() + ui::twipsToPixelsY(centred(ui::pixelsToTwipsY(area.height(), frame),
                                                       ui::pixelsToTwipsY(outer.height(), frame), topOffset),
                                               frame));
    if (horizontal)
        p.setX(area.left() + ui::twipsToPixelsX(centred(ui::pixelsToTwipsX(area.width(), frame),
                                                        ui::pixelsToTwipsX(outer.width(), frame), leftOffset),
                                                frame));
    frame->move(p);
}

void FormCenterAndLoadOnce(QWidget *form, bool &loaded, const std::function<void()> &Form_Load)
{
    // The flag is set before the handler runs, so a Form_Load that leads back here does not load
    // twice. It also stays set when the handler throws.
    if (std::exchange(loaded, true))
        return;
    // Centred before loading, so a position that Form_Load sets itself is the one that remains.
    FormCenter(form, true, true);
    ui::runHandler(form, QStringLiteral("Form_Load"), Form_Load);
}

// When a window that is not modal covers the form, tells the operator, puts that window on hold
// until the form closes and brings the form back to the front. Returns the object name of the held
// window, or "" when nothing was held.
QString FormCriticalTaskGuard(QWidget *form)
{
    // The message box below changes the active window, which calls the guard again.
    static bool busy = false;
    if (busy || !form)
        return QString();
    busy = true;
    QString held;
    try {
        QWidget *cover = ui::coveringWindow(form);
        // A modal window holds the input until it closes; the form cannot take the focus from it.
        if (cover && !ui::isModalWindow(cover)) {
            ui::messageBox(QStringLiteral("Η επικάλυψη παραθύρων διαρκούσης κρίσιμης εργασίας δεν επιτρέπεται.") +
                               QLatin1Char('\n') + QStringLiteral("Η εργασία '") + cover->windowTitle() +
                               QStringLiteral("' θα μείνει σε αναμονή και θα επιστρέψετε στην εργασία '") +
                               form->windowTitle() + QStringLiteral("'"),
                           ui::Buttons::Ok);
            // Set before the window is held, so the name is returned even when one of the next two
            // calls throws.
            held = cover->objectName();
            ui::holdUntilClosed(cover, form);
            ui::activateForm(form);
        }
    } catch (...) {
        // The guard must never break the deactivation of the form it guards.
    }
    // Reached after an exception too, because the handler above swallows it; otherwise the guard
    // would stay switched off for the rest of the run.
    busy = false;
    return held;
}

void ControlFocusHighlight(const QList<QWidget *> &controls, int index, bool gotFocus)
{
    // Checked for losing the focus as well as for gaining it, so a wrong index raises the
    // subscript error in both cases.
    if (index < 0 || index >= controls.size())
        throw platform::Error(platform::Error::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                              QStringLiteral("ControlFocusHighlight"));
    QWidget *c = controls.at(index);
    if (gotFocus) {
        ui::setControlColors(c, QColor(255, 255, 0), QColor(0, 0, 255));
        // The selection goes to the widget that really has the focus, which need not be the
        // control at the index.
        if (QWidget *focused = QApplication::focusWidget())
            ui::selectAllText(focused);
    } else {
        ui::setControlColors(c, ui::windowBackgroundColor(), ui::windowTextColor());
    }
}

// Returns the key code for the caller to go on with, 0 when the key is used up. The moves are
// posted Tab keys, so the focus follows the form's tab order; the array has to list the controls
// in that same order for the end checks to fit.
int KeyArrowsMoveInArray(const QList<QWidget *> &controls, int index, int keyCode, bool arrowMode)
{
    const int last = int(controls.size()) - 1;
    switch (keyCode) {
    case ui::key::Return:
        if (arrowMode)
            return keyCode;
        // On the last control Return is used up as well, but no Tab is posted: with three
        // controls, index 2 stays where it is.
        if (index < last)
            ui::postTabKey(false);
        return 0;
    // Up and Down are passed on unchanged even when a Tab was posted, and without arrow mode they
    // do nothing else.
    case ui::key::Up:
        if (arrowMode && index >= 1)
            ui::postTabKey(true);
        return keyCode;
    case ui::key::Down:
        if (arrowMode && index < last)
            ui::postTabKey(false);
        return keyCode;
    default: return keyCode;
    }
}

// Finds the number under the horizontal position x of the label and returns it after the prefix,
// or "" when x is past the text or on a character that cannot belong to a number. The hourglass
// shows meanwhile and the former pointer is put back at the end.
QString LabelFitAmount(QWidget * /*form*/, QLabel *label, double x, const QString &prefix)
{
    // The label's own font measures the text as the label draws it.
    const int previous = MousePointerSet(ui::kPointerHourglass);
    const QString caption = label->text();
    const QFontMetricsF fm(label->font());
    const double trimmedWidth = fm.horizontalAdvance(TextTrim(caption));

    // Where the text starts inside the label.
    const QRect cr = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    // Follows QLabel's own layout: a positive indent is added as it is, and a negative one in a
    // framed label means half the width of an "x". The alignments below replace this start
    // altogether.
    double start = cr.left();
    if (label->indent() > 0)
        start += label->indent();
    else if (label->indent() < 0 && label->frameWidth() > 0)
        start += fm.horizontalAdvance(QLatin1Char('x')) / 2;
    const double fullWidth = fm.horizontalAdvance(caption);
    // QRect::right() is the last pixel inside, hence the + 1: a content 100 wide from 0 has
    // right() 99, so a text 30 wide starts at 70.
    if (label->alignment() & Qt::AlignRight)
        start = cr.right() + 1 - fullWidth;
    else if (label->alignment() & Qt::AlignHCenter)
        start = cr.left() + (cr.width() - fullWidth) / 2;
    const double rel = x - start;

    QString result;
    if (rel > trimmedWidth) {
        label->unsetCursor();
    } else {
        // Counts characters from 1 until the text up to there reaches x: with characters 10 wide
        // and rel 25, the widths 10 and 20 are too small and i stops at 3, the third character. An
        // x before the text gives the first one.
        qsizetype i = 1;
        while (i < caption.size() && fm.horizontalAdvance(caption.left(i)) < rel)
            ++i;
        static const QString dial = QStringLiteral("0123456789,-");
        // The test for an empty caption comes first, since i is 1 even then and there would be no
        // character to look at.
        if (!caption.isEmpty() && dial.contains(caption.at(i - 1))) {
            // Goes left to the start of the run, then right to its end, so any character of the
            // number gives the whole of it: in "Tel 210-123" each digit and the hyphen give
            // "210-123".
            qsizetype s = i - 1;
            while (s > 0 && dial.contains(caption.at(s - 1)))
                --s;
            qsizetype e = s;
            while (e + 1 < caption.size() && dial.contains(caption.at(e + 1)))
                ++e;
            result = prefix + caption.mid(s, e - s + 1);
        }
    }
    MousePointerSet(previous);
    return result;
}

void MsgFileBusy()
{
    ui::messageBox(QStringLiteral("Το αρχείο είναι κατειλημμένο. Η ενέργεια δεν μπορεί να γίνει αυτή τη στιγμή.") +
                       QLatin1Char('\n') + QStringLiteral("Παρακαλώ προσπαθήστε αργότερα"),
                   ui::Buttons::Ok);
}

void ListBoxMoveSelected(QListWidget *target, QListWidget *source)
{
    // Backwards, because taking a row out shifts only the rows after it, which are already done.
    // The items therefore reach the target last one first.
    for (int i = source->count() - 1; i >= 0; --i) {
        QListWidgetItem *item = source->item(i);
        if (!item->isSelected())
            continue;
        ui::listAddItem(target, item->text(), item->data(ui::kItemDataRole));
        // takeItem hands the item over to the caller, who must delete it; its text and data have
        // been passed on before that.
        delete source->takeItem(i);
    }
}

int ListFillFromRows(QWidget *list, const QStringList &fieldNames, const QList<QList<Variant>> &rows,
                     const QString &separator, QString &dataField)
{
    // The upper-case name goes back to the caller's variable. The column of that name is left out
    // of the line and becomes the item's number: with columns ID, NAME, CITY, data field "id" and
    // separator " - ", the row 5, Bolt, Volos gives the line "Bolt - Volos" with 5 behind it.
    dataField = TextUpper(dataField);
    ui::listClear(list);
    for (const QList<Variant> &row : rows) {
        QString line;
        Variant data;
        // Stops at the shorter of the two, so a row with fewer values than there are names is
        // still listed.
        for (qsizetype f = 0; f < fieldNames.size() && f < row.size(); ++f) {
            if (TextUpper(fieldNames.at(f)) == dataField) {
                data = row.at(f);
                continue;
            }
            line += NullToDefault(row.at(f)).toString() + separator;
        }
        // Takes off the separator left after the last column. The smaller length covers a line
        // with no columns at all, where nothing is there to cut.
        line.chop(std::min(line.size(), separator.size()));
        if (dataField.isEmpty())
            ui::listAddItem(list, line);
        else
            ui::listAddItem(list, line, QVariant::fromValue(NullToDefault(data).toInt()));
    }
    return int(rows.size());
}

int ListFillFromSql(const QString &dbPath, const QString &sql, QWidget *list, const QString &separator,
                    QString &dataField, const QList<Variant> &params)
{
    platform::db::Database db = OpenDB(dbPath, false, false);
    platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
    QStringList names;
    for (const platform::db::FieldInfo &f : rs.fields())
        names << f.name;
    // All values are copied out first, so the recordset and the database are already closed when
    // the list is filled and nothing stays open while its controls react.
    QList<QList<Variant>> rows;
    const int count = rs.recordCount();
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QList<Variant> values;
        values.reserve(names.size());
        for (int f = 0; f < names.size(); ++f)
            values << rs.valueAt(r, f);
        rows << values;
    }
    rs.close();
    db.close();
    return ListFillFromRows(list, names, rows, separator, dataField);
}

namespace {

// The characters a box of the field may hold: a text field's size; a whole number the digits and
// sign of its kind (its size counts bytes, and 4 characters would cut a counter of 10000 short);
// other numbers no limit.
int fieldCharacters(const platform::db::FieldInfo &f)
{
    using platform::db::FieldType;
    // The limits leave room for the longest value: 255 has 3 characters, -32768 has 6 and
    // -2147483648 has 11, well under 20. A result of 0 means no limit.
    switch (f.type) {
    case FieldType::Byte: return 3;
    case FieldType::Integer: return 6;
    case FieldType::Long: return 20;
    case FieldType::Boolean:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return 0;
    default: return f.size;
    }
}

}  // namespace

void FormMaxLengthFromFields(QWidget *form, platform::db::DataSource *dataControl, int dateLength)
{
    const QList<platform::db::FieldInfo> fields = dataControl->fields();
    for (QWidget *c : ui::formControls(form)) {
        const QString name = ui::controlDataField(c);
        if (name.isEmpty())
            continue;
        const int i = dataControl->fieldIndex(name);
        // A control bound to a field that the source lacks stops the whole run with an error; the
        // controls before it have their new lengths by then.
        if (i < 0)
            throw platform::db::dbError(platform::db::err::ItemNotFound, name);
        const platform::db::FieldInfo &f = fields.at(i);
        // With dateLength 10 a date box takes 10 characters. The value 8 gives date fields no
        // special treatment, so they get the size that the field itself reports.
        ui::setControlMaxLength(c, dateLength != 8 && f.type == platform::db::FieldType::Date ? dateLength
                                                                                              : fieldCharacters(f));
    }
}

void FormResetEmptyDataChanged(QWidget *form, const QString &typeFilter)
{
    for (QWidget *c : ui::formControls(form)) {
        const QString type = ui::controlTypeName(c);
        if (type.isEmpty() || !typeFilter.contains(type))
            continue;
        // Only controls left empty lose their changed mark; one with text keeps it, whatever it
        // was.
        if (ui::controlText(c).isEmpty())
            ui::setControlDataChanged(c, false);
    }
}

int ListBoxSelectAll(QListWidget *list)
{
    // Only the two modes that allow several rows are selected. The result is the number of rows in
    // the list in any mode, not the number selected.
    const auto mode = list->selectionMode();
    if (mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection)
        list->selectAll();
    return list->count();
}

// Hides every column, then shows the named ones in the order given. The captions go by position,
// so there must be one for each field, also for those that the source lacks and that are skipped.
void GridColumnsShow(QTableView *grid, platform::db::DataSource *source, const QStringList &fields,
                     const QStringList &captions)
{
    QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < source->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    for (int i = 0; i < fields.size(); ++i) {
        const int c = source->fieldIndex(fields[i]);
        if (c < 0)
            continue;
        grid->setColumnHidden(c, false);
        grid->model()->setHeaderData(c, Qt::Horizontal, captions[i]);
        // moveSection wants places on the screen, not column numbers, hence visualIndex. Going
        // from left to right keeps what is already placed: a later column comes from further right
        // and is put in after the earlier ones.
        header->moveSection(header->visualIndex(c), i);
    }
}

}  // namespace varto
