#pragma once
// What the teachers' record dialogs share of their controls: a text box array that highlights the
// focused box and moves with Enter and the arrow keys, amount boxes that show "#,#.00" aligned
// right and "#.00" aligned left while they have the focus, label colours and the lists filled with
// ListChoice entries.

#include "teachers/teacher_lessons.h"

#include <QColor>
#include <QList>
#include <QSet>

class QComboBox;
class QDialog;
class QRect;
class QTableView;
class QLabel;
class QLineEdit;
class QWidget;

namespace platform::db {
class DataSource;
}
namespace platform::ui {
class FormBuilder;
}

namespace varto {

// Highlights the focused box of the array (ControlFocusHighlight) and lets Enter, Up and Down move
// within it (KeyArrowsMoveInArray). The boxes at the positions in amounts are amount boxes.
void EntryArrayConnect(const QList<QLineEdit *> &boxes, const QSet<int> &amounts = {});
// The same for an array of boxes of any kind (a multi-line box among them); amounts name text boxes.
void EntryArrayConnect(const QList<QWidget *> &array, const QSet<int> &amounts = {});
// An amount box shown as it is when left: "#,#.00", aligned right.
void AmountBoxShow(QLineEdit *box, bool focused);

// The text colour of a label or box.
void ForeColourSet(QWidget *w, const QColor &colour);

// The labels of an entry check: every one in the button-text colour of the form, those whose
// captions fail red.
void LabelsMarkFailing(const QList<QLabel *> &labels, const QStringList &failing);

// Fills a list with the entries (their ids as item data), behind an empty entry when emptyFirst.
void ChoicesFill(QComboBox *list, const QList<ListChoice> &choices, bool emptyFirst);
// The id of the list's chosen entry, nullopt when the list shows none (or its empty entry).
std::optional<qint32> ChoiceId(const QComboBox *list);
// Shows the entry of that id (the empty entry, or nothing, when no entry has it).
void ChoiceShow(QComboBox *list, const Variant &id);

// A read-only list of whole rows, one selected at a time, made by the builder on the page.
QTableView *GridOn(QWidget *page, const char *name, const QRect &twips, platform::ui::FormBuilder &b);
// Shows the source in the grid and keeps the grid's current row and the source's together (the
// row change runs through the form's handler wrapper).
void GridFollowSource(QWidget *form, QTableView *grid, platform::db::DataSource *source);

// After a buffered save: true when the row was saved; otherwise the message of what kept it, the
// dialog staying open for a row changed meanwhile and closing for a row gone.
bool SaveOutcomeShow(QDialog *dialog, TeacherSaveResult result, long changedMeanwhile, long gone);
// Closes the dialog once the handler under way has returned (so also from its opening work).
void DialogCloseLater(QDialog *dialog);

}  // namespace varto
