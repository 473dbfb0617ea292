#pragma once
// Small procedures that the forms call from their event handlers: the mouse pointer, centring,
// the guard of a critical task, the focus colours, Enter and arrows in a control array, the
// telephone number under a click, fonts of controls, list boxes, the Esc test of long loops.
//
// None handles its errors except FormCriticalTaskGuard: a control without the property used
// raises platform::Error to the caller's handler. Positions and offsets of forms and controls
// are twips; positions of mouse events are pixels, as the event handlers get them.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QTableView;
class QWidget;

namespace platform::db {
class DataSource;
}

namespace varto {

using platform::Variant;

// The program's mouse pointer before the call; with a pointer, the program's pointer becomes it
// (11 hourglass at the start of a long step, the returned value at its end).
int MousePointerSet(std::optional<int> pointer = std::nullopt);

// Every control whose kind ("TextBox", "DBCombo", ...) occurs in the filter loses the blanks
// around its text.
void FormTrimTexts(QWidget *form, const QString &typeFilter);

// A row of SYSTEM_Fonts: the font an operator chose for one control of one form.
struct FontRow {
    QString OBJECT_NAME;  // form name "." control name
    QString fName;
    double fSize = 0;
    bool fBold = false;
    bool fItalic = false;
    bool fUnderline = false;
    bool fStrike = false;
    int fWeight = 0;  // applied only when above 0
    int fCharset = -1;  // Qt's fonts cover every script; kept for the table's sake
};

// Gives the control the row's font: trimmed name, size and styles, and the weight when the row
// has one above 0.
void ControlApplyFontRow(QWidget *control, const FontRow &row);
// Gives every control of the form the font of its row: the row whose name is the form's name,
// "." and the control's name, compared in capital letters. All members of a control array share
// one row. Controls without a row keep their fonts. (FormApplyFonts reads the rows from the
// database and hands them here.)
void FormApplyFontRows(QWidget *form, const QList<FontRow> &rows);

// Centres a control in the client area of its form, or a form on its screen (an MDI child in
// its MDI area): Top = Int(H / 2) - Int(h / 2) + top offset, Left likewise, all in twips.
void ControlCenterInForm(QWidget *control, QWidget *form, bool vertical, bool horizontal, int topOffset = 0,
                         int leftOffset = 0);
void FormCenter(QWidget *form, bool vertical, bool horizontal, int topOffset = 0, int leftOffset = 0);
// For the show event of a program's centred window: at its first show (when `loaded` is still
// false, which it then becomes) the window is centred on its screen and its load handler runs
// through the handler wrapper; later shows do nothing.
void FormCenterAndLoadOnce(QWidget *form, bool &loaded, const std::function<void()> &Form_Load);

// Called from the deactivation of a form whose task must finish before anything else: when
// another window came over it, the operator is told, the other window waits (open, disabled,
// with its edits) until this form closes, and this form gets the focus back. The result is the
// name of the window that waits, or "" when nothing covered the form. Errors are ignored.
QString FormCriticalTaskGuard(QWidget *form);

// Got focus: the element turns yellow with blue text and the text of the focused control is
// selected whole. Lost focus: the element takes the colours of the operator's scheme again.
void ControlFocusHighlight(const QList<QWidget *> &controls, int index, bool gotFocus);

// Enter and arrow keys in a control array (index = position in the list). Without arrow mode,
// Enter moves to the next element by Tab (the last element stays) and is consumed (result 0).
// In arrow mode, Up moves to the previous element and Down to the next. Other keys: unchanged.
int KeyArrowsMoveInArray(const QList<QWidget *> &controls, int index, int keyCode, bool arrowMode);

// The dialable number under a click at x pixels on a label of telephone numbers: the prefix
// followed by the run of "0123456789,-" under the click, or "".
QString LabelFitAmount(QWidget *form, QLabel *label, double x, const QString &prefix);

// The message that a busy file cannot be used now.
void MsgFileBusy();

// Moves the selected items of the source to the target, from the last up (so they arrive in
// reverse order), each with its item data.
void ListBoxMoveSelected(QListWidget *target, QListWidget *source);

// Fills a list box or combo box from rows of values: one item per row, the values of every field
// but the data field joined by the separator; the data field's value (a whole number) becomes the
// item data. The data field is upper-cased in the caller's variable. The result is the number of
// rows. (ListFillFromSql reads the rows of a query and hands them here.)
int ListFillFromRows(QWidget *list, const QStringList &fieldNames, const QList<QList<Variant>> &rows,
                     const QString &separator, QString &dataField);

// Fills a list box or combo box from a query of the database, as ListFillFromRows does with the
// rows; the values fill the query's "?" parameters. The query's own errors, and a database that
// cannot be opened, reach the caller.
int ListFillFromSql(const QString &dbPath, const QString &sql, QWidget *list, const QString &separator,
                    QString &dataField, const QList<Variant> &params = {});

// Every control of the form bound to a field (DataField not "") takes that field's size in the
// data control's rows as its MaxLength; a date field gives the date length instead, unless that
// is 8. A whole-number field gives the characters of its widest value (3, 6 or 20), not its size
// in bytes, and other number fields no limit, so that no stored number is ever cut. A control that
// takes no MaxLength, or a field that the rows lack, raises to the caller.
void FormMaxLengthFromFields(QWidget *form, platform::db::DataSource *dataControl, int dateLength);

// A grid over a data source shows only the named fields, in this order, under these captions.
void GridColumnsShow(QTableView *grid, platform::db::DataSource *source, const QStringList &fields,
                     const QStringList &captions);

// Every control whose kind occurs in the filter and whose text is empty is marked unchanged, so
// that saving the bound row leaves its field as it was. Callers pass "DBCombo, TextBox" before
// they save.
void FormResetEmptyDataChanged(QWidget *form, const QString &typeFilter);

// Selects every item of a multi-selection list (a single-selection list stays as it is); the
// result is the number of items.
int ListBoxSelectAll(QListWidget *list);

}  // namespace varto
